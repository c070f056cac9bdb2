// The time step's sweep eight nodes at a time with AVX-512 (F, DQ, VL; this unit is compiled
// with those and run only where the processor has them), the table look-ups by loads and
// shuffles (UhKernelAvx512Gather.cpp: by gather instructions).
// GCC 12 warns inside its own AVX-512 intrinsics, which start from an undefined vector; the
// warning is kept for the same code in the other instruction sets' units.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#if defined(__x86_64__)
#include "model/UhKernelSweep.h"

#include <immintrin.h>

namespace konti::avx512 {
namespace {

#include "model/UhKernelVec8.h"

// The table look-ups by loads of each lane's entries and shuffles.
struct Vec8 : Vec8Ops {
    static V Lookup(const double* p, I n) {
        alignas(32) int x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), n);
        return _mm512_setr_pd(p[x[0]], p[x[1]], p[x[2]], p[x[3]], p[x[4]], p[x[5]], p[x[6]],
                              p[x[7]]);
    }
    static __m256d Two(const double* p0, const double* p1) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p0)), _mm_loadu_pd(p1), 1);
    }
    static V Join(__m256d lo, __m256d hi) {
        return _mm512_insertf64x4(_mm512_castpd256_pd512(lo), hi, 1);
    }
    static void Pairs(const double* p, I n, V& first, V& second) {
        alignas(32) int x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), n);
        const V a = Join(Two(p + x[0], p + x[2]), Two(p + x[4], p + x[6]));
        const V b = Join(Two(p + x[1], p + x[3]), Two(p + x[5], p + x[7]));
        first = _mm512_unpacklo_pd(a, b);
        second = _mm512_unpackhi_pd(a, b);
    }
    // p[n .. n+3] of each lane (one entry beyond the three), transposed: rows 0|2, 1|3, 4|6,
    // 5|7 side by side, unpacked, and their 128-bit quarters picked in lane order.
    static void Triples(const double* p, I n, V& a, V& b, V& c) {
        alignas(32) int x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), n);
        auto row = [&](int l) { return _mm256_loadu_pd(p + x[l]); };
        const V r02 = Join(row(0), row(2)), r13 = Join(row(1), row(3));
        const V r46 = Join(row(4), row(6)), r57 = Join(row(5), row(7));
        const V t0 = _mm512_unpacklo_pd(r02, r13), t1 = _mm512_unpackhi_pd(r02, r13);
        const V t2 = _mm512_unpacklo_pd(r46, r57), t3 = _mm512_unpackhi_pd(r46, r57);
        a = _mm512_shuffle_f64x2(t0, t2, 0x88);
        b = _mm512_shuffle_f64x2(t1, t3, 0x88);
        c = _mm512_shuffle_f64x2(t0, t2, 0xDD);
    }
};

// The tail of a run with at most four nodes left takes one group of four.
#include "model/UhKernelVec4.h"

} // namespace
} // namespace konti::avx512

#define KONTI_ISA avx512
#define KONTI_VEC Vec8
#define KONTI_VEC_HALF Vec4
#include "model/UhKernelSweepBody.h"
#endif
