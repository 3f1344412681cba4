// CRC-32 of the zip format for the parts the server writes. zlib works through a table
// a few bytes at a time; where the processor multiplies without carries (PCLMULQDQ,
// every x86-64 processor since 2010) the bulk is folded 64 bytes a step instead, as in
// Intel's "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ Instruction",
// and zlib finishes the last few bytes.

#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "zip_writer.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORVENDA_FOLDED_CRC 1
#endif

namespace orv::word {
namespace {

#ifdef ORVENDA_FOLDED_CRC
#define ORVENDA_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

ORVENDA_FOLD_TARGET __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One 128-bit lane moved on by the distance `k` stands for, plus the next data.
ORVENDA_FOLD_TARGET __m128i step(__m128i lane, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// The CRC register, from `crc`, after `size` more bytes (a multiple of 16, at
// least 64). The constants are powers of x modulo the zip polynomial, bit-reflected.
ORVENDA_FOLD_TARGET std::uint32_t fold(const unsigned char* data, std::size_t size,
                                       std::uint32_t crc) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        x1 = step(x1, k1k2, load(data));
        x2 = step(x2, k1k2, load(data + 16));
        x3 = step(x3, k1k2, load(data + 32));
        x4 = step(x4, k1k2, load(data + 48));
    }
    x1 = step(x1, k3k4, x2);
    x1 = step(x1, k3k4, x3);
    x1 = step(x1, k3k4, x4);
    for (; size >= 16; data += 16, size -= 16) x1 = step(x1, k3k4, load(data));

    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), x2);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mask32), poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}
#endif

}  // namespace

std::uint32_t crc32Of(std::string_view bytes) {
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    uLong crc = crc32_z(0, nullptr, 0);
#ifdef ORVENDA_FOLDED_CRC
    const std::size_t folded = size & ~std::size_t{15};
    if (folded >= 64 && canFold()) {
        crc = ~fold(data, folded, ~static_cast<std::uint32_t>(crc)) & 0xFFFFFFFFu;
        data += folded;
        size -= folded;
    }
#endif
    return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

}  // namespace orv::word
