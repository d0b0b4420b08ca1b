// The vector paths for x86-64: SSE2 looks at 16 bytes at a time, AVX2 at 32.
// A block of bytes that the table leaves alone is copied in one store. In any
// other block each byte's length is found by comparing the block with the
// table's length runs; the lengths give every replacement's offset at once,
// and then each byte's replacement is copied as one 8-byte word.
//
// Both paths are the same block logic (ConvertBlocks.inc) over a small type of
// byte operations, so they cannot drift apart. The AVX2 copy is built for AVX2
// by a pragma around it, so that this file is built for any x86-64 and that
// code runs only where the CPU has it.
#include "ConvertPaths.h"

#if SORVINTA_X86_PATHS

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace sorvinta::detail {

namespace {

std::uint64_t loadWord(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Copies the replacements of two bytes: the low two bytes of chars, at the
// offsets in the low two bytes of starts. Taking both from the low 16 bits
// lets the compiler use the byte halves of the register.
[[gnu::always_inline]] inline void emitTwo(const std::uint64_t* padded, unsigned chars,
                                           unsigned starts, char* dst) {
    std::memcpy(dst + (starts & 0xFF), &padded[chars & 0xFF], 8);
    std::memcpy(dst + (starts >> 8), &padded[chars >> 8], 8);
}

// Copies the replacements of the eight bytes of chars (the first byte lowest),
// whose lengths (1 to 8) are the bytes of lengths; gives the end of the output.
[[gnu::always_inline]] inline char* emitEight(const std::uint64_t* padded, std::uint64_t chars,
                                              std::uint64_t lengths, char* dst) {
    // Byte k of the product is the sum of lengths 0..k, at most 64: no carries.
    const std::uint64_t ends = lengths * 0x0101010101010101u;
    const std::uint64_t starts = ends << 8;
    emitTwo(padded, chars & 0xFFFF, starts & 0xFFFF, dst);
    emitTwo(padded, (chars >> 16) & 0xFFFF, (starts >> 16) & 0xFFFF, dst);
    emitTwo(padded, (chars >> 32) & 0xFFFF, (starts >> 32) & 0xFFFF, dst);
    emitTwo(padded, chars >> 48, starts >> 48, dst);
    return dst + (ends >> 56);
}

} // namespace

// ---- SSE2: every x86-64 has it ----

namespace {
namespace sse2 {

struct Vector {
    using Vec = __m128i;
    static constexpr std::size_t Width = 16;
    static Vec load(const unsigned char* p) {
        return _mm_loadu_si128(reinterpret_cast<const Vec*>(p));
    }
    static void store(char* p, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), v); }
    static Vec splat(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }
    static Vec zero() { return _mm_setzero_si128(); }
    static Vec add(Vec a, Vec b) { return _mm_add_epi8(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
    static Vec min(Vec a, Vec b) { return _mm_min_epu8(a, b); }
    static Vec equal(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static Vec both(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec either(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static bool allSet(Vec mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static bool noneSet(Vec mask) { return _mm_movemask_epi8(mask) == 0; }
    // Adds the bytes of v, by eights, into the 64-bit lanes of sums.
    static Vec addBytes(Vec sums, Vec v) { return _mm_add_epi64(sums, _mm_sad_epu8(v, zero())); }
    static std::uint64_t total(Vec sums) {
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
               static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    static void words(Vec v, std::uint64_t* out) {
        _mm_storeu_si128(reinterpret_cast<Vec*>(out), v);
    }
};

#include "ConvertBlocks.inc"

} // namespace sse2
} // namespace

// ---- AVX2: every function from here to the pop below, the entry points too, is built for it ----

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {
namespace avx2 {

struct Vector {
    using Vec = __m256i;
    static constexpr std::size_t Width = 32;
    static Vec load(const unsigned char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p));
    }
    static void store(char* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v); }
    static Vec splat(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }
    static Vec zero() { return _mm256_setzero_si256(); }
    static Vec add(Vec a, Vec b) { return _mm256_add_epi8(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
    static Vec min(Vec a, Vec b) { return _mm256_min_epu8(a, b); }
    static Vec equal(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static Vec both(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec either(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static bool allSet(Vec mask) { return _mm256_movemask_epi8(mask) == -1; }
    static bool noneSet(Vec mask) { return _mm256_movemask_epi8(mask) == 0; }
    static Vec addBytes(Vec sums, Vec v) {
        return _mm256_add_epi64(sums, _mm256_sad_epu8(v, zero()));
    }
    static std::uint64_t total(Vec sums) {
        alignas(32) std::uint64_t lanes[4];
        _mm256_store_si256(reinterpret_cast<Vec*>(lanes), sums);
        return lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
    static void words(Vec v, std::uint64_t* out) {
        _mm256_storeu_si256(reinterpret_cast<Vec*>(out), v);
    }
};

#include "ConvertBlocks.inc"

} // namespace avx2
} // namespace

std::size_t Avx2ConvertedSize(const ConvertTables& t, std::string_view bytes) {
    return avx2::convertedSize(t, bytes);
}

char* Avx2ConvertInto(const ConvertTables& t, std::string_view bytes, char* dst) {
    return avx2::convertInto(t, bytes, dst);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

std::size_t Sse2ConvertedSize(const ConvertTables& t, std::string_view bytes) {
    return sse2::convertedSize(t, bytes);
}

char* Sse2ConvertInto(const ConvertTables& t, std::string_view bytes, char* dst) {
    return sse2::convertInto(t, bytes, dst);
}

bool CpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

} // namespace sorvinta::detail

#endif // SORVINTA_X86_PATHS
