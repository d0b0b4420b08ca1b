// The decoding of a stream of any length, block by block: the same bytes as
// DecodeText(NormalizeEditorText(bytes), index), in memory that does not grow
// with the input. A reference cut by the end of a block waits for the next one.
//
//   InputFile in("page-ref.wml");
//   StreamDecoder(index).decode(in.reader(), [&](std::string_view b) { out.write(b); });
#pragma once

#include "Decode.h"
#include "StreamConverter.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sorvinta {

class StreamDecoder {
public:
    // The input is five times its decoding, so it is read in blocks small
    // enough for the processor's cache: the kernel's copy into the block, the
    // line breaks' pass and the decoding then stay in it (1 MiB blocks took
    // 0.60 s for a 541 MB input, 64 KiB blocks 0.45 s).
    explicit StreamDecoder(const DecodeIndex& index, std::size_t inputBlock = 64 << 10);

    // Decodes everything read gives, up to its first NUL (nothing after it is
    // read), and hands the output to write in order. With invalidUtf8Name, a
    // UTF-8 text with a byte of no valid sequence fails with "Invalid UTF-8 in
    // <name> at byte N" before anything of its block is written. An exception
    // thrown by read or write ends the decoding and comes out of decode.
    void decode(const ReadBlock& read, const WriteBlock& write, const StreamProgress& progress = {},
                const std::string* invalidUtf8Name = nullptr);

private:
    // Decodes pending_ into out_ and writes it; unless last, a reference cut at
    // its end stays in pending_.
    void decodePending(const WriteBlock& write, bool last);

    const DecodeIndex& index_;
    std::size_t inputBlock_;
    std::unique_ptr<char[]> input_;
    std::string pending_; // normalised, not yet decoded: a cut reference, then the block
    std::unique_ptr<char[]> out_;
};

} // namespace sorvinta
