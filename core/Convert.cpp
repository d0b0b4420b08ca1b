/*
 * Works out the replacement of every byte value once, then measures and converts texts through one
 * of several interchangeable paths. The CodeIndex constructor picks the codes out of the table and
 * fills the lookup tables that all paths read. The chosen path is one atomic shared by the whole
 * process, and each call of convertedSize or convertInto reads it anew.
 */
#include "Convert.h"

#include "ConvertPaths.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace sorvinta {

namespace {

// The runs of byte values that share a replacement length other than 1, in
// order; runsFit says whether there were few enough for the vector paths.
void findLengthRuns(detail::ConvertTables& t) {
    for (int c = 0; c < 256; ++c) {
        const std::uint32_t length = t.length[c];
        if (length == 1)
            continue;
        // Neighbouring bytes with equal lengths grow one run: if only 0xE0 to 0xE3 are listed,
        // with 8-byte replacements, the result is one run with extra 7. A gap or another length
        // starts a new run.
        const bool extendsLast = t.runCount > 0 && t.runs[t.runCount - 1].last + 1 == c &&
                                 t.runs[t.runCount - 1].extra + 1 == length;
        if (extendsLast) {
            t.runs[t.runCount - 1].last = static_cast<unsigned char>(c);
            continue;
        }
        // The runs found so far stay in the table but are incomplete, so they may be used only
        // while runsFit is true.
        if (t.runCount == detail::MaxLengthRuns) {
            t.runsFit = false;
            return;
        }
        const auto byte = static_cast<unsigned char>(c);
        t.runs[t.runCount++] = detail::LengthRun{byte, byte, length - 1};
    }
}

void fillTables(detail::ConvertTables& t, const std::array<bool, 256>& listed,
                const std::array<std::string, 256>& codes) {
    for (std::size_t c = 0; c < 256; ++c) {
        std::string& r = t.replacement[c];
        // The code "0430" gives "&#x0430;", exactly 8 bytes; a five-character code gives 9 and
        // clears allShort.
        r = listed[c] ? "&#x" + codes[c] + ";" : std::string(1, static_cast<char>(c));
        t.length[c] = static_cast<std::uint32_t>(r.size());
        if (r.size() > sizeof(std::uint64_t)) {
            t.allShort = false;
            // This byte's shortLength and padded entries stay 0, so those arrays are valid only
            // while allShort is true.
            continue;
        }
        t.shortLength[c] = static_cast<std::uint8_t>(r.size());
        std::memcpy(&t.padded[c], r.data(), r.size());
    }
    // Needs the lengths of all 256 values, hence after the loop.
    findLengthRuns(t);
}

ConvertPath bestPath() {
#if SORVINTA_X86_PATHS
    return detail::CpuHasAvx2() ? ConvertPath::Avx2 : ConvertPath::Sse2;
#else
    return ConvertPath::Scalar;
#endif
}

std::atomic<ConvertPath>& currentPath() {
    // Being a function's static, it is set up on first use, so the CPU is asked for the default
    // only once.
    static std::atomic<ConvertPath> path{bestPath()};
    return path;
}

} // namespace

std::vector<ConvertPath> SupportedConvertPaths() {
    std::vector<ConvertPath> paths{ConvertPath::Scalar};
#if SORVINTA_X86_PATHS
    paths.push_back(ConvertPath::Sse2);
    if (detail::CpuHasAvx2())
        paths.push_back(ConvertPath::Avx2);
#endif
    return paths;
}

void UseConvertPath(ConvertPath path) {
    const std::vector<ConvertPath> supported = SupportedConvertPaths();
    if (std::find(supported.begin(), supported.end(), path) != supported.end())
        currentPath().store(path);
}

ConvertPath CurrentConvertPath() {
    // Relaxed order is enough because no other data is published through this value.
    return currentPath().load(std::memory_order_relaxed);
}

const char* ConvertPathName(ConvertPath path) {
    switch (path) {
    case ConvertPath::Sse2:
        return "sse2";
    case ConvertPath::Avx2:
        return "avx2";
    case ConvertPath::Scalar:
        break;
    }
    return "scalar";
}

CodeIndex::CodeIndex(const ConvTable& table) {
    // One pass finds, for each character, the first line that is that one
    // character and whose next line is long enough: exactly the line
    // LookupCode's walk would stop at. A UTF-8 table's characters serve through
    // their Windows-1251 bytes; one that Windows-1251 lacks serves none here.
    const std::vector<std::u32string> lines = table.characterLines();
    const std::size_t n = lines.size();
    // Written as k + 1 < n because n - 1 would wrap round for an empty table.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (lines[k].size() != 1 || lines[k + 1].size() < 2)
            continue;
        const int byte = UnicodeToCp1251(lines[k][0]);
        // The negative check must come first, since byte is then used as an index; a byte already
        // listed keeps its earlier code.
        if (byte < 0 || listed_[byte])
            continue;
        listed_[byte] = true;
        codes_[byte] = EncodeCp1251(lines[k + 1]);
    }
    fillTables(tables_, listed_, codes_);
}

std::size_t CodeIndex::convertedSize(std::string_view bytes) const {
    switch (CurrentConvertPath()) {
#if SORVINTA_X86_PATHS
    case ConvertPath::Avx2:
        return detail::Avx2ConvertedSize(tables_, bytes);
    case ConvertPath::Sse2:
        return detail::Sse2ConvertedSize(tables_, bytes);
#endif
    default:
        return detail::ScalarConvertedSize(tables_, bytes);
    }
}

// Gives the place where the next piece goes, so a text can be converted in pieces; each piece
// overwrites whatever the one before wrote past its end.
char* CodeIndex::convertInto(std::string_view bytes, char* dst) const {
    switch (CurrentConvertPath()) {
#if SORVINTA_X86_PATHS
    case ConvertPath::Avx2:
        return detail::Avx2ConvertInto(tables_, bytes, dst);
    case ConvertPath::Sse2:
        return detail::Sse2ConvertInto(tables_, bytes, dst);
#endif
    default:
        return detail::ScalarConvertInto(tables_, bytes, dst);
    }
}

} // namespace sorvinta
