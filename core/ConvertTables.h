// What every conversion path reads: each byte's replacement, worked out once
// per table, in the forms the paths need. Internal to the core.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sorvinta::detail {

// Consecutive byte values whose replacements all have one length other than 1.
// The vector paths find a byte's length by comparing it with these runs, which
// needs no table lookup per byte.
struct LengthRun {
    unsigned char first = 0;
    unsigned char last = 0;
    std::uint32_t extra = 0; // the replacement's length minus 1
};

// More runs than this and the vector paths leave the table to the scalar one:
// every run costs a few instructions per block of bytes.
inline constexpr std::size_t MaxLengthRuns = 8;

struct ConvertTables {
    std::array<std::string, 256> replacement; // "&#x" + code + ";" or the byte itself
    std::array<std::uint32_t, 256> length{};  // replacement[c].size()
    // With every replacement at most 8 bytes long (codes of up to four
    // characters, the usual table): each one padded with zeros to 8 bytes, so
    // that every byte costs one fixed-size copy, and the lengths as bytes.
    bool allShort = true;
    std::array<std::uint64_t, 256> padded{};
    std::array<std::uint8_t, 256> shortLength{};
    // The byte values whose replacement is longer than the byte, as runs.
    std::array<LengthRun, MaxLengthRuns> runs{};
    std::size_t runCount = 0;
    bool runsFit = true; // false: more than MaxLengthRuns runs
};

} // namespace sorvinta::detail
