// The conversion of a stream of any length, block by block: the same bytes as
// ConvertText(NormalizeEditorText(bytes), table) (or ConvertUtf8Text for a
// UTF-8 text), in memory that does not grow with the input.
//
//   InputFile in("page.wml");
//   SafeFileWriter out("Ready/page.wml");
//   StreamConverter(index).convert(in.reader(), [&](std::string_view b) { out.write(b); });
//   out.commit();
//
// Reading, converting and writing overlap: while one block is being converted,
// the blocks converted before it are written by a second thread.
#pragma once

#include "Convert.h"
#include "FileDescriptor.h"
#include "Text.h"
#include "Utf8Convert.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvinta {

// Fills dst with up to capacity bytes of the input; gives how many, 0 at its end.
using ReadBlock = std::function<std::size_t(char* dst, std::size_t capacity)>;
// Takes the next piece of the output; throws when it cannot be written.
using WriteBlock = std::function<void(std::string_view bytes)>;
// Told the number of input bytes read so far, after each block.
using StreamProgress = std::function<void(std::uint64_t bytesRead)>;

struct StreamBlockSizes {
    std::size_t input = 1 << 20;  // bytes read at a time
    std::size_t output = 1 << 20; // bytes written at a time (at least one character's replacement)
};

class UnconvertedFinder;
class WritePipeline;

// What a conversion does beside converting.
struct StreamOptions {
    // When given, a UTF-8 text with a byte of no valid sequence fails with
    // "Invalid UTF-8 in <name> at byte N" (N counted from 1 in what read
    // gave); without one such a byte is copied as it is.
    const std::string* invalidUtf8Name = nullptr;
    // When given, told the text as it is converted, to count the
    // characters left as they are; made for the converter's encoding.
    UnconvertedFinder* unconverted = nullptr;
};

class StreamConverter {
public:
    // Windows-1251 texts.
    explicit StreamConverter(const CodeIndex& index, StreamBlockSizes sizes = {});
    // UTF-8 texts: the same bytes as ConvertUtf8Text(NormalizeEditorText(bytes)).
    explicit StreamConverter(const Utf8CodeIndex& index, StreamBlockSizes sizes = {});

    // Converts everything read gives (up to its first NUL: nothing after it is
    // read) and hands the output to write in order, from the calling thread or a
    // helper thread, one call at a time. An exception thrown by read or write ends
    // the conversion and comes out of convert; no block queued after it is written.
    void convert(const ReadBlock& read, const WriteBlock& write,
                 const StreamProgress& progress = {}, StreamOptions options = {});

    // One piece of output on its way to the writer.
    struct OutputBlock {
        std::unique_ptr<char[]> bytes; // room for the block plus CodeIndex::Slack
        std::size_t length = 0;
    };

private:
    void convertInto(const ReadBlock& read, const StreamProgress& progress, WritePipeline& pipeline,
                     OutputBlock& out);
    // Converts as much of rest as surely fits into out; gives the bytes taken.
    // Unless rest is the last of the text, a UTF-8 sequence cut at its end waits.
    // An invalid byte of a strict conversion throws, naming where it stood.
    std::size_t convertPart(std::string_view rest, OutputBlock& out, bool last);
    [[noreturn]] void failAtInvalidByte() const;

    const CodeIndex* index_ = nullptr; // one of the two
    const Utf8CodeIndex* utf8_ = nullptr;
    bool atStart_ = true; // of the text: its byte-order mark stays
    std::string carry_;   // a UTF-8 sequence cut by the end of a block
    StreamOptions options_;
    std::uint64_t rawBefore_ = 0; // bytes read before the last block
    std::size_t lastGot_ = 0;     // the last block's size
    std::string blockCarry_;      // the sequence carried into the last block
    StreamBlockSizes sizes_;
    std::size_t longestReplacement_ = 1;
    std::unique_ptr<char[]> input_;
    std::string normalized_;
    std::vector<OutputBlock> spareBlocks_;
};

// An input file opened for reading, with its size for progress displays.
class InputFile {
public:
    // Throws "Cannot open file <path>" when it cannot be opened for reading (also
    // for a directory); a later read failure throws the same.
    explicit InputFile(const std::string& path);
    // Standard input, named in errors as given; it stays open after the file.
    static InputFile standardInput(const std::string& name);

    // The size of a regular file; 0 for a pipe or a terminal.
    std::uint64_t size() const { return size_; }

    std::size_t read(char* dst, std::size_t capacity);
    ReadBlock reader() {
        return [this](char* dst, std::size_t capacity) { return read(dst, capacity); };
    }

private:
    InputFile() = default;

    FileDescriptor owned_; // none for standard input
    int fd_ = -1;
    std::string name_;
    std::uint64_t size_ = 0;
};

// Writes every byte to a descriptor (standard output); throws "Stream write error".
void WriteAllTo(int fd, std::string_view bytes);

} // namespace sorvinta
