/*
 * Pulls blocks from the reader, checks the raw bytes when asked, normalises their line breaks into
 * pending_ and hands the decoded bytes to the writer, all on the calling thread. The buffers are
 * made by the first decode and reused by later ones, so a decoder can run one decode at a time.
 */
#include "StreamDecoder.h"

#include "Encoding.h"
#include "Text.h"

#include <algorithm>
#include <optional>

namespace sorvinta {

StreamDecoder::StreamDecoder(const DecodeIndex& index, std::size_t inputBlock)
    : index_(index), inputBlock_(std::max<std::size_t>(inputBlock, 1)) {}

void StreamDecoder::decode(const ReadBlock& read, const WriteBlock& write,
                           const StreamProgress& progress, const std::string* invalidUtf8Name) {
    if (!input_) {
        input_ = std::unique_ptr<char[]>(new char[inputBlock_]);
        // A text never grows in decoding: what waits is at most a cut reference
        // and a normalised block, every lone break of which may have become two bytes.
        out_ = std::unique_ptr<char[]>(
            new char[index_.longestReference() + 2 * inputBlock_ + DecodeIndex::Slack]);
    }
    std::optional<Utf8StreamCheck> check;
    if (invalidUtf8Name != nullptr && index_.encoding() == TextEncoding::Utf8)
        check.emplace(*invalidUtf8Name);
    LineBreakNormalizer normalizer;
    std::uint64_t bytesRead = 0;
    // An earlier decode that ended in an exception may have left text here.
    pending_.clear();
    while (!normalizer.ended()) {
        const std::size_t got = read(input_.get(), inputBlock_);
        if (got == 0)
            break;
        bytesRead += got;
        const std::string_view block(input_.get(), got);
        if (check)
            check->feed(block);
        normalizer.feed(block, pending_);
        decodePending(write, false);
        if (progress)
            progress(bytesRead);
    }
    if (check)
        check->finish();
    // No further block can complete a cut reference now, so the rest is decoded as it stands.
    decodePending(write, true);
}

void StreamDecoder::decodePending(const WriteBlock& write, bool last) {
    const DecodeIndex::Step step = index_.decodeInto(pending_, out_.get(), !last);
    const auto length = static_cast<std::size_t>(step.end - out_.get());
    // What was not consumed moves to the front, where the next block is appended to it.
    pending_.erase(0, step.consumed);
    if (length > 0)
        write(std::string_view(out_.get(), length));
}

} // namespace sorvinta
