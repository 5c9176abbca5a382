/*
 * Blends rows of 32-bit pixels (alpha in the top byte, then red, green, blue) onto a canvas row:
 * pictures with a tint, flat colours, and colours through a coverage mask. The reference functions
 * define the exact result in plain integer arithmetic, and the vector versions have to reproduce
 * it bit for bit. Each vector loop handles whole groups and passes the leftover pixels to the next
 * narrower version, ending at the reference. Kernels lists the versions this CPU can run, and the
 * public functions call the last one listed.
 */
#include "engine/render/PixelBlend.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GLIMMER_X86_KERNELS 1
#endif

namespace engine::pixels {

// --- the reference

namespace {

// round(a * b / 255) for bytes, exactly.
std::uint32_t Mul(std::uint32_t a, std::uint32_t b) {
    // Adding t >> 8 turns the division by 256 into one by 255. For 255 * 255, t is 65153: a bare
    // shift would give 254, while 65153 + 254 = 65407 shifts down to 255.
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

// Source-over with straight alpha: the source colours are not premultiplied. The tint's alpha
// scales the source alpha before anything else, so a pixel faded to zero is skipped without
// touching the canvas.
void BlendRowReference(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint) {
    const bool plain = tint.Plain();
    for (int x = 0; x < n; ++x) {
        std::uint32_t s = src[x];
        const std::uint32_t a = Mul(s >> 24, tint.a);
        if (a == 0) continue;
        if (!plain) s = (Mul((s >> 16) & 0xFF, tint.r) << 16) | (Mul((s >> 8) & 0xFF, tint.g) << 8) | Mul(s & 0xFF, tint.b);
        if (a == 255) {
            dst[x] = 0xFF000000u | (s & 0x00FFFFFFu);
            continue;
        }
        // Two channels per 32-bit lane: src * a + dst * (255 - a) + 128
        // stays below 65536, so the lanes never carry into each other.
        const std::uint32_t ia = 255 - a;
        const std::uint32_t d = dst[x];
        // Red sits in the upper 16 bits and blue in the lower; the next line does the same with
        // alpha and green. The source's alpha lane is 255 * a rather than a * a, so the canvas
        // alpha moves towards 255.
        const std::uint32_t srcRB = (((s >> 16) & 0xFF) * a << 16) | ((s & 0xFF) * a);
        const std::uint32_t srcAG = ((255u * a) << 16) | (((s >> 8) & 0xFF) * a);
        std::uint32_t rb = (d & 0x00FF00FFu) * ia + srcRB + 0x00800080u;
        std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + srcAG + 0x00800080u;
        // The rounding of Mul on both lanes at once. The masks drop the bits that the shift moves
        // from the upper lane into the lower. With a = 128, 200 over 100 gives 25600 + 12700 + 128
        // = 38428, which comes out as 150.
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        dst[x] = rb | (ag << 8);
    }
}

// The same blend as BlendRowReference with one colour for the whole row, so the colour's share is
// computed once outside the loop.
void FillRowReference(std::uint32_t* dst, int n, Tint colour) {
    const std::uint32_t a = colour.a;
    if (a == 0) return;
    if (a == 255) {
        const std::uint32_t px = 0xFF000000u | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
        for (int x = 0; x < n; ++x) dst[x] = px;
        return;
    }
    const std::uint32_t ia = 255 - a;
    const std::uint32_t srcRB = ((std::uint32_t{colour.r} * a) << 16) | (std::uint32_t{colour.b} * a);
    const std::uint32_t srcAG = ((255u * a) << 16) | (std::uint32_t{colour.g} * a);
    for (int x = 0; x < n; ++x) {
        const std::uint32_t d = dst[x];
        std::uint32_t rb = (d & 0x00FF00FFu) * ia + srcRB + 0x00800080u;
        std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + srcAG + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        dst[x] = rb | (ag << 8);
    }
}

// The coverage byte serves as the pixel's alpha. Two formulas are in use, and both round down,
// unlike the blends above, so they must not be merged with those or with each other.
void CoverRowReference(std::uint32_t* dst, const std::uint8_t* coverage, int n, Tint colour) {
    if (colour.Plain() && colour.a == 255) {
        // Untinted, SDL blends white with 8-bit shifts, every channel alike.
        for (int x = 0; x < n; ++x) {
            const std::uint32_t a = coverage[x];
            // This early out and the next change the result and cannot be dropped: the formula
            // below would turn a canvas 255 into 254 at zero coverage, and would give 254 instead
            // of 255 at full coverage.
            if (a == 0) continue;
            if (a == 255) {
                dst[x] = 0xFFFFFFFFu;
                continue;
            }
            const std::uint32_t d = dst[x];
            const std::uint32_t s = (255 * a) >> 8;
            const std::uint32_t ia = 255 - a;
            std::uint32_t out = 0;
            // Each sum is at most a + (255 - a) = 255, so no channel carries into its neighbour.
            // Coverage 128 over a white canvas gives 127 + 126 = 253.
            for (int shift = 0; shift < 32; shift += 8) out |= (s + ((((d >> shift) & 0xFF) * ia) >> 8)) << shift;
            dst[x] = out;
        }
        return;
    }
    // Tinted: the alpha is scaled, the colour premultiplied, then blended,
    // each step divided by 255 and rounded down.
    for (int x = 0; x < n; ++x) {
        const std::uint32_t a = coverage[x] * std::uint32_t{colour.a} / 255;
        if (a == 0) continue;
        const std::uint32_t ia = 255 - a;
        const std::uint32_t d = dst[x];
        auto channel = [&](std::uint32_t c, int shift) {
            // Colour and canvas are rounded down separately. With a = 128, 200 over 100 gives 100
            // + 49 = 149, where the rounded blend gives 150.
            const std::uint32_t s = a < 255 ? c * a / 255 : c;
            return (s + ((d >> shift) & 0xFF) * ia / 255) << shift;
        };
        dst[x] = ((a + (d >> 24) * ia / 255) << 24) | channel(colour.r, 16) | channel(colour.g, 8) | channel(colour.b, 0);
    }
}

#ifdef GLIMMER_X86_KERNELS

// The vector versions work on 16-bit lanes, one per channel (B, G, R, A as
// the bytes lie in memory). They take no branches per pixel: with a = 0 the
// sum gives the canvas pixel back unchanged and with a = 255 the source, so
// the reference's early outs are not needed for equal results; whole groups
// of transparent (or, untinted, opaque) pixels are still skipped or copied.

namespace {

// --- SSE2: four pixels at a time (part of every x86-64 CPU)

__m128i Div255(__m128i t) { return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8); }

// Two pixels, widened: source-over of s (its alpha lane already tinted) onto d.
__m128i Over(__m128i s, __m128i d) {
    const __m128i k255 = _mm_set1_epi16(255);
    // Copies lane 3 of each half, the pixel's alpha, into all four of its lanes. This has to come
    // before the alpha lanes of s are overwritten with 255.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), alphaLanes);  // the canvas alpha goes towards 255
    // The two weights add up to 255, so the sum with rounding is at most 65153 and fits an
    // unsigned 16-bit lane; the low half that mullo keeps is the whole product.
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k255, a)), _mm_mullo_epi16(s, a)),
                                    _mm_set1_epi16(128));
    return Div255(t);
}

void BlendRowSse2(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint) {
    // Only an untinted, unfaded row may copy opaque pixels as they are; any other tint has to go
    // through the multiplication.
    const bool copyOpaque = tint.Plain() && tint.a == 255;
    const bool tinted = !copyOpaque;
    const __m128i tintLanes = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i k128 = _mm_set1_epi16(128);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        // All 16 mask bits set means all four alphas are zero. No tint can raise a zero alpha, so
        // this holds before tinting.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        if (copyOpaque && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        // Interleaving with zero widens bytes to 16-bit lanes: lo holds pixels 0 and 1, hi holds 2
        // and 3.
        __m128i lo = _mm_unpacklo_epi8(s, zero);
        __m128i hi = _mm_unpackhi_epi8(s, zero);
        if (tinted) {
            // Mul on eight lanes; the alpha is scaled by the tint's alpha in the same step.
            lo = Div255(_mm_add_epi16(_mm_mullo_epi16(lo, tintLanes), k128));
            hi = Div255(_mm_add_epi16(_mm_mullo_epi16(hi, tintLanes), k128));
        }
        lo = Over(lo, _mm_unpacklo_epi8(d, zero));
        hi = Over(hi, _mm_unpackhi_epi8(d, zero));
        // The lanes are already within 0 to 255, so the saturating pack only narrows them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
    // Finishes the last zero to three pixels, and does the whole row when n is below 4.
    BlendRowReference(dst + x, src + x, n - x, tint);
}

void FillRowSse2(std::uint32_t* dst, int n, Tint c) {
    if (c.a == 0 || c.a == 255) {
        FillRowReference(dst, n, c);  // nothing, or a plain store the compiler vectorises
        return;
    }
    // The terms below reach 255 * 254 + 128 = 64898, beyond a signed short. The casts keep the 16
    // bits, and the additions and logical shifts treat them as unsigned.
    const short a = c.a;
    const __m128i ia = _mm_set1_epi16(static_cast<short>(255 - a));
    // The colour's share plus the rounding term, per channel: alpha towards 255.
    const __m128i add = _mm_set_epi16(static_cast<short>(255 * a + 128), static_cast<short>(c.r * a + 128),
                                      static_cast<short>(c.g * a + 128), static_cast<short>(c.b * a + 128),
                                      static_cast<short>(255 * a + 128), static_cast<short>(c.r * a + 128),
                                      static_cast<short>(c.g * a + 128), static_cast<short>(c.b * a + 128));
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i lo = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia), add));
        const __m128i hi = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia), add));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
    FillRowReference(dst + x, n - x, c);
}

// floor(x / 255) for x below 65535, as SDL's blitter divides.
__m128i Div255Down(__m128i x) {
    // The added 1 makes exact multiples come out right: 255 gives 256 >> 8 = 1, while 254 gives
    // 255 >> 8 = 0. The largest product, 65025, gives 65280 >> 8 = 255.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Has to follow both formulas of CoverRowReference, including their rounding down, so Div255 with
// its rounding to nearest cannot be used here.
void CoverRowSse2(std::uint32_t* dst, const std::uint8_t* coverage, int n, Tint c) {
    const bool plain = c.Plain() && c.a == 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi16(255);
    // The tint per channel, alpha as 255 so that the alpha lane works out to A.
    const __m128i colour = _mm_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b);
    const __m128i alphaMod = _mm_set1_epi16(c.a);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        std::uint32_t bits;
        // memcpy reads four coverage bytes at any alignment.
        std::memcpy(&bits, coverage + x, 4);
        if (bits == 0) continue;
        // Only full coverage in plain white may be stored outright; a tinted row still needs its
        // colour and alpha worked in.
        if (plain && bits == 0xFFFFFFFFu) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_set1_epi32(-1));
            continue;
        }
        // Each pixel's coverage in all four of its bytes, then widened like the canvas.
        __m128i cov = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bits)), zero);
        // Now each pixel's coverage is alone in a 32-bit lane. The two shifts below spread it:
        // 0x40 becomes 0x4040, then 0x40404040.
        cov = _mm_unpacklo_epi16(cov, zero);
        cov = _mm_or_si128(cov, _mm_slli_epi32(cov, 8));
        cov = _mm_or_si128(cov, _mm_slli_epi32(cov, 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        __m128i out[2];
        // The first half covers pixels 0 and 1, the second 2 and 3, each widened to 16 bits per
        // channel.
        for (int half = 0; half < 2; ++half) {
            const __m128i a = half == 0 ? _mm_unpacklo_epi8(cov, zero) : _mm_unpackhi_epi8(cov, zero);
            const __m128i dw = half == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            if (plain) {
                // White: (255 a >> 8) + (d (255 - a) >> 8), but SDL leaves a
                // pixel of no coverage alone and makes a full one white.
                const __m128i blend = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(k255, a), 8),
                                                    _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(k255, a)), 8));
                // The masks replace the reference's branches. A group can mix empty, partial and
                // full pixels, so the blend is computed for all lanes and then kept only where
                // neither mask is set.
                const __m128i none = _mm_cmpeq_epi16(a, zero);
                const __m128i full = _mm_cmpeq_epi16(a, k255);
                __m128i r = _mm_andnot_si128(_mm_or_si128(none, full), blend);
                r = _mm_or_si128(r, _mm_and_si128(none, dw));
                out[half] = _mm_or_si128(r, _mm_and_si128(full, k255));
            } else {
                // No masks are needed here: an alpha of 0 leaves the canvas value exact, and 255
                // leaves exactly the colour, because Div255Down is exact on multiples of 255.
                const __m128i alpha = Div255Down(_mm_mullo_epi16(a, alphaMod));
                // In the alpha lane the colour is 255, so s is the scaled alpha itself, as in the
                // reference.
                const __m128i s = Div255Down(_mm_mullo_epi16(colour, alpha));
                out[half] = _mm_add_epi16(s, Div255Down(_mm_mullo_epi16(dw, _mm_sub_epi16(k255, alpha))));
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(out[0], out[1]));
    }
    CoverRowReference(dst + x, coverage + x, n - x, c);
}

// --- AVX2: eight pixels at a time, where the CPU has it

#define GLIMMER_AVX2 __attribute__((target("avx2")))

// The target attribute allows AVX2 instructions in this function alone, so the rest of the file
// still runs on CPUs without them. Functions marked this way may only be reached after the CPU
// check in Kernels.
GLIMMER_AVX2 __m256i Div255x8(__m256i t) {
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Over for four widened pixels. The shuffles work inside each 128-bit half, so every pixel still
// gets its own alpha.
GLIMMER_AVX2 __m256i Over8(__m256i s, __m256i d) {
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    s = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, s), alphaLanes);
    const __m256i t = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(k255, a)), _mm256_mullo_epi16(s, a)),
        _mm256_set1_epi16(128));
    return Div255x8(t);
}

// Follows BlendRowSse2 step by step with twice the width; a change to one has to be made in the
// other. A row of 15 pixels is done as 8 here, 4 in SSE2 and 3 in the reference.
GLIMMER_AVX2 void BlendRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint) {
    const bool copyOpaque = tint.Plain() && tint.a == 255;
    const bool tinted = !copyOpaque;
    const __m256i tintLanes = _mm256_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a,
                                               tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k128 = _mm256_set1_epi16(128);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i alpha = _mm256_and_si256(s, alphaBits);
        // With 32 bytes compared, a full match sets all 32 mask bits, which is -1 as an int.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        if (copyOpaque && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        // unpack and pack both work within each 128-bit half, so the
        // pixels come back in their order.
        __m256i lo = _mm256_unpacklo_epi8(s, zero);
        __m256i hi = _mm256_unpackhi_epi8(s, zero);
        if (tinted) {
            lo = Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(lo, tintLanes), k128));
            hi = Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(hi, tintLanes), k128));
        }
        lo = Over8(lo, _mm256_unpacklo_epi8(d, zero));
        hi = Over8(hi, _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_packus_epi16(lo, hi));
    }
    BlendRowSse2(dst + x, src + x, n - x, tint);
}

GLIMMER_AVX2 void FillRowAvx2(std::uint32_t* dst, int n, Tint c) {
    if (c.a == 0 || c.a == 255) {
        FillRowReference(dst, n, c);
        return;
    }
    const short a = c.a;
    const __m256i ia = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m128i add4 = _mm_set_epi16(static_cast<short>(255 * a + 128), static_cast<short>(c.r * a + 128),
                                       static_cast<short>(c.g * a + 128), static_cast<short>(c.b * a + 128),
                                       static_cast<short>(255 * a + 128), static_cast<short>(c.r * a + 128),
                                       static_cast<short>(c.g * a + 128), static_cast<short>(c.b * a + 128));
    // Both 128-bit halves hold two pixels in the same channel order, so they share the same
    // constants.
    const __m256i add = _mm256_broadcastsi128_si256(add4);
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        const __m256i lo = Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia), add));
        const __m256i hi = Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia), add));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_packus_epi16(lo, hi));
    }
    FillRowSse2(dst + x, n - x, c);
}

#undef GLIMMER_AVX2

}  // namespace

#endif  // GLIMMER_X86_KERNELS

// The list is built on the first call and does not change afterwards. Order matters: the reference
// comes first and the preferred version last, because Fastest takes the last entry.
std::span<const Kernel> Kernels() {
    static const std::vector<Kernel> kernels = [] {
        std::vector<Kernel> k{{"reference", &BlendRowReference, &FillRowReference, &CoverRowReference}};
#ifdef GLIMMER_X86_KERNELS
        k.push_back({"sse2", &BlendRowSse2, &FillRowSse2, &CoverRowSse2});
        __builtin_cpu_init();
        // Corners are small: their SSE2 loop is as fast as wider code would be.
        if (__builtin_cpu_supports("avx2")) k.push_back({"avx2", &BlendRowAvx2, &FillRowAvx2, &CoverRowSse2});
#endif
        return k;
    }();
    return kernels;
}

namespace {

// The reference stays valid because the list it points into is static and is not modified after it
// is built. The choice is made once per process, not per row.
const Kernel& Fastest() {
    static const Kernel& best = Kernels().back();
    return best;
}

}  // namespace

// This and the two functions below go through the chosen kernel's pointers, so the CPU is not
// examined again for each row.
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint) { Fastest().blend(dst, src, n, tint); }

void FillRow(std::uint32_t* dst, int n, Tint colour) { Fastest().fill(dst, n, colour); }

void CoverRow(std::uint32_t* dst, const std::uint8_t* coverage, int n, Tint colour) {
    Fastest().cover(dst, coverage, n, colour);
}

}  // namespace engine::pixels
