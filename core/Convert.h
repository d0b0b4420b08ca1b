// The conversion of a text: every character the table lists becomes
// "&#x" + its code + ";", every other character is copied.
//
//   Text out = ConvertText(text, table, [&](int percent) { bar.setValue(percent); });
//
// The progress callback is called exactly once per character, before that
// character, with the whole number nearest to k * 100 / n (halves go up); never
// for an empty text. It is a template parameter so that a cheap callback inlines.
#pragma once

#include "ConvTable.h"
#include "ConvertTables.h"
#include "Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvinta {

// The ways the conversion can run on this machine. Every path gives the same
// bytes; they differ in speed only. Scalar is plain C++ and runs anywhere; on
// x86-64, Sse2 (every such CPU) and Avx2 look at 16 or 32 bytes at a time.
enum class ConvertPath { Scalar, Sse2, Avx2 };

// The paths this CPU can run, slowest first; the last one is the default.
std::vector<ConvertPath> SupportedConvertPaths();

// Every conversion from now on takes this path, for tests and benchmarks that
// compare the paths. A path this CPU cannot run is ignored.
void UseConvertPath(ConvertPath path);
ConvertPath CurrentConvertPath();

// "scalar", "sse2" or "avx2".
const char* ConvertPathName(ConvertPath path);

// What LookupCode gives for every byte value, worked out once per conversion,
// together with each byte's replacement in the output.
class CodeIndex {
public:
    explicit CodeIndex(const ConvTable& table);

    // The code of a character, as LookupCode would give it; nullptr for none.
    const std::string* code(unsigned char c) const { return listed_[c] ? &codes_[c] : nullptr; }

    // The length of the conversion of bytes.
    std::size_t convertedSize(std::string_view bytes) const;

    // Room convertInto may write past the end of the conversion while it works.
    static constexpr std::size_t Slack = 8;

    // Writes the conversion of bytes at dst, which must have room for
    // convertedSize(bytes) + Slack bytes; gives the end of what was written.
    char* convertInto(std::string_view bytes, char* dst) const;

private:
    std::array<bool, 256> listed_{};
    std::array<std::string, 256> codes_;
    detail::ConvertTables tables_;
};

// The progress value before the k-th of n characters (1 <= k <= n).
constexpr int ProgressPercent(std::uint64_t k, std::uint64_t n) {
    return static_cast<int>((200 * k + n) / (2 * n));
}

// The last position k (<= n) whose progress value is still percent.
constexpr std::uint64_t LastPositionWithPercent(int percent, std::uint64_t n) {
    const std::uint64_t bound = (2 * n * (static_cast<std::uint64_t>(percent) + 1) - n - 1) / 200;
    return bound < n ? bound : n;
}

struct NoProgress {
    void operator()(int) const {}
};

// Converts text with an index made beforehand, reporting progress per character.
template <class Progress>
Text ConvertText(std::string_view text, const CodeIndex& index, Progress&& progress) {
    Text result;
    const std::uint64_t n = text.size();
    if (n == 0)
        return result;
    const std::size_t total = index.convertedSize(text);
    result.resize(total + CodeIndex::Slack);
    char* dst = result.data();
    // Characters come in runs that share one progress value; each run reports
    // its value once per character and is then converted in one go.
    std::uint64_t k = 1;
    while (k <= n) {
        const int percent = ProgressPercent(k, n);
        const std::uint64_t last = LastPositionWithPercent(percent, n);
        for (std::uint64_t i = k; i <= last; ++i)
            progress(percent);
        dst = index.convertInto(text.substr(k - 1, last - k + 1), dst);
        k = last + 1;
    }
    result.resize(total);
    return result;
}

template <class Progress>
Text ConvertText(std::string_view text, const ConvTable& table, Progress&& progress) {
    return ConvertText(text, CodeIndex(table), std::forward<Progress>(progress));
}

inline Text ConvertText(std::string_view text, const ConvTable& table) {
    return ConvertText(text, table, NoProgress{});
}

} // namespace sorvinta
