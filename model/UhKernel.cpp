#include "model/UhKernel.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#define KONTI_AVX2 1
#else
#define KONTI_AVX2 0
#endif

namespace konti {

namespace {
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
constexpr int SpinLimit = 2000;
} // namespace

void TBarrier::ArriveAndWait() {
    const unsigned gen = generation_.load(std::memory_order_acquire);
    if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
        arrived_.store(0, std::memory_order_relaxed);
        generation_.store(gen + 1, std::memory_order_release);
        generation_.notify_all();
        return;
    }
    for (int s = 0; s < SpinLimit; ++s) {
        if (generation_.load(std::memory_order_acquire) != gen)
            return;
        Pause();
    }
    while (generation_.load(std::memory_order_acquire) == gen)
        generation_.wait(gen, std::memory_order_acquire);
}

namespace {
struct TMocnina {
    static constexpr double p = 0.333;
    std::array<double, 2047> dvojka{}; // 2^(p (e - 1023)) for the biased exponent e
    std::array<double, 128> stred{}, inverze{}, mocnina{}; // c, 1 / c, c^p
    TMocnina() {
        for (int e = 1; e < 2047; ++e)
            dvojka[static_cast<std::size_t>(e)] = std::pow(2.0, p * (e - 1023));
        for (std::size_t k = 0; k < 128; ++k) {
            stred[k] = 1.0 + (static_cast<double>(k) + 0.5) / 128.0;
            inverze[k] = 1.0 / stred[k];
            mocnina[k] = std::pow(stred[k], p);
        }
    }
};
} // namespace

double Mocnina0333(double x) {
    static const TMocnina t;
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto e = static_cast<std::size_t>(bits >> 52); // with the sign: x < 0 gives e > 2047
    if (e < 1 || e > 2046)
        return std::pow(x, TMocnina::p);
    const auto k = static_cast<std::size_t>(bits >> 45) & 127;
    const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
    const double u = (m - t.stred[k]) * t.inverze[k];
    constexpr double p = TMocnina::p;
    const double rada =
        1.0 +
        p * u *
            (1.0 + (p - 1.0) / 2.0 * u * (1.0 + (p - 2.0) / 3.0 * u * (1.0 + (p - 3.0) / 4.0 * u)));
    return t.dvojka[e] * t.mocnina[k] * rada;
}

std::vector<double> Sklony(const std::vector<double>& Hv) {
    std::vector<double> r(Hv.size(), 0.0);
    for (std::size_t a = 0; a + 1 < Hv.size(); ++a) {
        const double d = Hv[a + 1] - Hv[a];
        r[a] = d == 0.0 ? 0.0 : 1.0 / d;
    }
    return r;
}

double TeplotaHledani(const double* Hv, const double* r, double H, double Tg, double Tminimalni) {
    if (H <= 0.0)
        return Tminimalni;
    const int i = IndexOdhadu(Tg);
    if (Hv[i] >= H) {
        for (int m = i; m >= 1; --m)
            if (Hv[m] < H)
                return m + (H - Hv[m]) * r[m];
        return i;
    }
    for (int m = i + 1; m <= TabulkaMax; ++m)
        if (H <= Hv[m])
            return (m - 1) + (H - Hv[m - 1]) * r[m - 1];
    return Tminimalni;
}

} // namespace konti

// Geometric factors of one row class (which of dy_j, dz_k are halved), per node i where
// they depend on dx_i (halved at the centre plane and the narrow side).
struct TKontiKernel::TRadek {
    double Gx = 0;              // toward i+1: dy_j dz_k / dx
    std::vector<double> Gy;     // toward j+1: dx_i dz_k / dy
    std::vector<double> GyFace; // small- or large-radius face area dx_i dz_k
    std::vector<double> Gz;     // toward k+1: dx_i dy_j / dz
    std::vector<double> ZAdv;   // Gz v dz: advective outflow toward k+1 per unit enthalpy
    std::vector<double> ZEnd;   // -dx_i dy_j v: outflow at the last slice
    std::vector<double> ZIn;    // dx_i dy_j v: inflow at slice 0
    std::vector<double> V;      // cell volume dx_i dy_j dz_k
    std::vector<double> dtV;    // dt / V of the current step
};

// What the two passes over one row read and write; pointers at the row's node i = 0.
struct TKontiKernel::TRowArgs {
    const double* To;
    const double* Ho;
    double* Tn;
    double* Hn;
    std::size_t nextRow, plane; // offsets of the neighbours j+1 and k+1
    const double* lam;          // λ[n], λ[n+1] - λ[n] interleaved
    const double* Hv;
    const double* sklon;
    double Gx; // the row class's factors (see TRadek)
    const double* Gy;
    const double* Gz;
    const double* ZAdv;
    const double* ZEnd;
    const double* dtV;
    double* fx;         // fx[i]: flux from node i toward i+1 (fx[nw-1]: narrow side); fx[-1] = -0
    double* yf;         // per i: flux toward j+1 of the row before, replaced by this row's
    double* zf;         // per i: flux toward k+1 of the slice before, replaced by this slice's
    const double* face; // per i: flux through the row's radius face (face rows only)
    double TCast, Hcast, Tmin, HvMax;
    bool firstSlice;
};

// Per-thread flux carry-over buffers, and the first diverging node of the current chunk.
struct alignas(64) TKontiKernel::TThreadWork {
    double* zFlux = nullptr;                   // per (j, i): flux that slice k-1 formed toward k
    double* yFlux = nullptr;                   // per i: flux that row j-1 formed toward j
    double* xFlux = nullptr;                   // -0, then fx[0..nw-1] of the current row
    std::array<double*, SideCount> faceFlux{}; // face fluxes of the current slice
    double* sideT = nullptr;                   // per j: temperature of the narrow-side node
    // The buffers above, each with a cache line of padding either side, so that no two
    // threads write to the same line.
    std::vector<double> store;

    void Allocate(std::size_t plane, std::size_t nw, std::size_t nh) {
        constexpr std::size_t pad = 8;
        const std::size_t sizes[] = {plane, nw, nw + 1, nw, nw, nh, nh};
        std::size_t total = 0;
        for (std::size_t n : sizes)
            total += n + 2 * pad;
        store.assign(total, 0.0);
        double* p = store.data();
        double** into[] = {&zFlux,         &yFlux, &xFlux, &faceFlux[MalyR], &faceFlux[VelkyR],
                           &faceFlux[Bok], &sideT};
        for (std::size_t b = 0; b < std::size(sizes); ++b) {
            *into[b] = p + pad;
            p += sizes[b] + 2 * pad;
        }
        xFlux[0] = -0.0; // its negative is the +0 flux through the centre plane
    }
    std::size_t bad = std::numeric_limits<std::size_t>::max();
    double badH = 0.0;
};

namespace {
constexpr std::size_t NoNode = std::numeric_limits<std::size_t>::max();
constexpr int ChunksPerThread = 8;

// First node of a row whose enthalpy left the table, and that enthalpy.
struct TRowBad {
    int i = -1;
    double H = 0.0;
    void Note(int node, double h) {
        if (i < 0) {
            i = node;
            H = h;
        }
    }
};

using TRowArgs = TKontiKernel::TRowArgs;

// konti::Vodivost on the interleaved table.
inline double Vodivost(const double* lam, double T) {
    const int n = static_cast<int>(T);
    return lam[2 * n] + (T - n) * lam[2 * n + 1];
}

// Conduction G λ(mean T) (Tb - Ta) from node a toward node b.
inline double Vedeni(double G, const double* lam, double Ta, double Tb) {
    return G * Vodivost(lam, (Ta + Tb) * 0.5) * (Tb - Ta);
}

// Flux toward the next slice: conduction minus the upwind advective outflow.
inline double TokDolu(double Gz, double ZAdv, const double* lam, double Tc, double Td, double Hc) {
    return Vedeni(Gz, lam, Tc, Td) - ZAdv * Hc;
}

void XPassScalar(const TRowArgs& r, int from, int to) {
    for (int i = from; i < to; ++i)
        r.fx[i] = Vedeni(r.Gx, r.lam, r.To[i], r.To[i + 1]);
}

// Node i of the row: its six fluxes in a fixed order, the update and the inverse.
template <int JKind, bool LastSlice>
inline void NodeScalar(const TRowArgs& r, int i, TRowBad& bad) {
    const double Tc = r.To[i], Hc = r.Ho[i];
    const double fxFrom = -r.fx[i - 1], fxTo = r.fx[i];
    double fyFrom, fyTo;
    if constexpr (JKind == 0)
        fyFrom = r.face[i];
    else
        fyFrom = -r.yf[i];
    if constexpr (JKind == 2) {
        fyTo = r.face[i];
    } else {
        fyTo = Vedeni(r.Gy[i], r.lam, Tc, r.To[i + r.nextRow]);
        r.yf[i] = fyTo;
    }
    const double fzFrom = -r.zf[i];
    double fzTo;
    if constexpr (LastSlice) {
        fzTo = r.ZEnd[i] * Hc;
    } else {
        fzTo = TokDolu(r.Gz[i], r.ZAdv[i], r.lam, Tc, r.To[i + r.plane], Hc);
        r.zf[i] = fzTo;
    }
    const double R = fxFrom + fxTo + fyFrom + fyTo + fzFrom + fzTo;
    double Hnew = Hc + R * r.dtV[i];
    if (!(Hnew >= 0.0 && Hnew <= r.HvMax)) [[unlikely]]
        bad.Note(i, Hnew);
    double Tnew = konti::TeplotaSklon(r.Hv, r.sklon, Hnew, Tc, r.Tmin);
    if (Tnew > r.TCast) {
        Tnew = r.TCast;
        Hnew = r.Hcast;
    }
    if (r.firstSlice)
        Tnew = r.TCast;
    r.Tn[i] = Tnew;
    r.Hn[i] = Hnew;
}

template <int JKind, bool LastSlice> TRowBad RowScalar(const TRowArgs& args, int nw) {
    const TRowArgs r = args; // a local copy: the stores below cannot change it
    XPassScalar(r, 0, nw - 1);
    TRowBad bad;
    for (int i = 0; i < nw; ++i)
        NodeScalar<JKind, LastSlice>(r, i, bad);
    return bad;
}

#if KONTI_AVX2
// The same operations as the scalar functions above, in the same order, on four nodes
// i .. i+3; no FMA (contraction is off), so every lane has the bits of the scalar path.
#define KONTI_TARGET_AVX2 __attribute__((target("avx2")))

KONTI_TARGET_AVX2 inline __m256d Neg4(__m256d x) {
    return _mm256_xor_pd(x, _mm256_set1_pd(-0.0));
}

// The four whole-degree indices of T (truncated), for scalar loads.
struct TIndex4 {
    alignas(16) int n[4];
};
KONTI_TARGET_AVX2 inline TIndex4 Index4(__m128i n) {
    TIndex4 x;
    _mm_store_si128(reinterpret_cast<__m128i*>(x.n), n);
    return x;
}

// Pairs p[n], p[n+1] at the four indices: first and second members as two vectors.
KONTI_TARGET_AVX2 inline void Pairs4(const double* p, const TIndex4& x, __m256d& first,
                                     __m256d& second) {
    const __m256d a = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + x.n[0])),
                                           _mm_loadu_pd(p + x.n[2]), 1);
    const __m256d b = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + x.n[1])),
                                           _mm_loadu_pd(p + x.n[3]), 1);
    first = _mm256_unpacklo_pd(a, b);
    second = _mm256_unpackhi_pd(a, b);
}

KONTI_TARGET_AVX2 inline __m256d Vodivost4(const double* lam, __m256d T) {
    const __m128i n = _mm256_cvttpd_epi32(T);
    const __m256d frac = _mm256_sub_pd(T, _mm256_cvtepi32_pd(n));
    __m256d l, d;
    Pairs4(lam, Index4(_mm_add_epi32(n, n)), l, d);
    return _mm256_add_pd(l, _mm256_mul_pd(frac, d));
}

KONTI_TARGET_AVX2 inline __m256d Vedeni4(__m256d G, const double* lam, __m256d Ta, __m256d Tb) {
    const __m256d mean = _mm256_mul_pd(_mm256_add_pd(Ta, Tb), _mm256_set1_pd(0.5));
    return _mm256_mul_pd(_mm256_mul_pd(G, Vodivost4(lam, mean)), _mm256_sub_pd(Tb, Ta));
}

// konti::TeplotaSklon on four lanes. The table entries around the rounded guess (the old
// temperature) are loaded before the new enthalpy is known; the lanes whose enthalpy is
// not next to the guess take the search.
KONTI_TARGET_AVX2 inline __m256d Teplota4(const TRowArgs& r, __m256d H, __m256d Tg) {
    const __m256d round = _mm256_set1_pd(0x1.8p52), one = _mm256_set1_pd(1.0);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d g = _mm256_sub_pd(_mm256_add_pd(Tg, round), round);
    const __m256d inTable =
        _mm256_and_pd(_mm256_cmp_pd(g, two, _CMP_GE_OQ),
                      _mm256_cmp_pd(g, _mm256_set1_pd(konti::TabulkaMax - 1), _CMP_LE_OQ));
    const __m256d gs = _mm256_blendv_pd(two, g, inTable); // a safe index in every lane
    const TIndex4 x = Index4(_mm_sub_epi32(_mm256_cvttpd_epi32(gs), _mm_set1_epi32(1)));
    // Hv[g-1 .. g+2] of each lane, transposed to Hv[g-1], Hv[g], Hv[g+1] over the lanes.
    const __m256d w0 = _mm256_loadu_pd(r.Hv + x.n[0]), w1 = _mm256_loadu_pd(r.Hv + x.n[1]);
    const __m256d w2 = _mm256_loadu_pd(r.Hv + x.n[2]), w3 = _mm256_loadu_pd(r.Hv + x.n[3]);
    const __m256d t0 = _mm256_unpacklo_pd(w0, w1), t1 = _mm256_unpackhi_pd(w0, w1);
    const __m256d t2 = _mm256_unpacklo_pd(w2, w3), t3 = _mm256_unpackhi_pd(w2, w3);
    const __m256d below = _mm256_permute2f128_pd(t0, t2, 0x20);
    const __m256d atG = _mm256_permute2f128_pd(t1, t3, 0x20);
    const __m256d above = _mm256_permute2f128_pd(t0, t2, 0x31);
    __m256d rBelow, rAt;
    Pairs4(r.sklon, x, rBelow, rAt);

    const __m256d down = _mm256_cmp_pd(atG, H, _CMP_GE_OQ); // interval g-1 .. g, else g .. g+1
    const __m256d a = _mm256_sub_pd(gs, _mm256_and_pd(down, one));
    const __m256d lo = _mm256_blendv_pd(atG, below, down);
    const __m256d hi = _mm256_blendv_pd(above, atG, down);
    const __m256d slope = _mm256_blendv_pd(rAt, rBelow, down);
    const __m256d found = _mm256_and_pd(
        _mm256_and_pd(inTable, _mm256_cmp_pd(H, _mm256_setzero_pd(), _CMP_GT_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(lo, H, _CMP_LT_OQ), _mm256_cmp_pd(H, hi, _CMP_LE_OQ)));
    __m256d T = _mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(H, lo), slope));
    const int hits = _mm256_movemask_pd(found);
    if (hits != 0xF) [[unlikely]] {
        alignas(32) double t[4], h[4], tg[4];
        _mm256_store_pd(t, T);
        _mm256_store_pd(h, H);
        _mm256_store_pd(tg, Tg);
        for (int l = 0; l < 4; ++l)
            if (!(hits >> l & 1))
                t[l] = konti::TeplotaHledani(r.Hv, r.sklon, h[l], tg[l], r.Tmin);
        T = _mm256_load_pd(t);
    }
    return T;
}

// Stores v at p, keeping the lanes of p that keep marks.
KONTI_TARGET_AVX2 inline void Store4(double* p, __m256d v, __m256d keep, bool partial) {
    _mm256_storeu_pd(p, partial ? _mm256_blendv_pd(v, _mm256_loadu_pd(p), keep) : v);
}

// Nodes i .. i+3 of the row. The first `skip` of them are already updated (the last group
// of a row whose length is not a multiple of four overlaps the group before); their lanes
// are computed from partly updated carry-overs and thrown away.
template <int JKind, bool LastSlice>
KONTI_TARGET_AVX2 inline void Nodes4(const TRowArgs& r, int i, int skip, TRowBad& bad) {
    const bool partial = skip > 0;
    const __m256d keep =
        _mm256_cmp_pd(_mm256_set_pd(3.0, 2.0, 1.0, 0.0), _mm256_set1_pd(skip), _CMP_LT_OQ);
    const __m256d Tc = _mm256_loadu_pd(r.To + i), Hc = _mm256_loadu_pd(r.Ho + i);
    const __m256d fxFrom = Neg4(_mm256_loadu_pd(r.fx + i - 1));
    const __m256d fxTo = _mm256_loadu_pd(r.fx + i);
    __m256d fyFrom, fyTo;
    if constexpr (JKind == 0)
        fyFrom = _mm256_loadu_pd(r.face + i);
    else
        fyFrom = Neg4(_mm256_loadu_pd(r.yf + i));
    if constexpr (JKind == 2) {
        fyTo = _mm256_loadu_pd(r.face + i);
    } else {
        fyTo = Vedeni4(_mm256_loadu_pd(r.Gy + i), r.lam, Tc, _mm256_loadu_pd(r.To + i + r.nextRow));
        Store4(r.yf + i, fyTo, keep, partial);
    }
    const __m256d fzFrom = Neg4(_mm256_loadu_pd(r.zf + i));
    __m256d fzTo;
    if constexpr (LastSlice) {
        fzTo = _mm256_mul_pd(_mm256_loadu_pd(r.ZEnd + i), Hc);
    } else {
        fzTo = _mm256_sub_pd(
            Vedeni4(_mm256_loadu_pd(r.Gz + i), r.lam, Tc, _mm256_loadu_pd(r.To + i + r.plane)),
            _mm256_mul_pd(_mm256_loadu_pd(r.ZAdv + i), Hc));
        Store4(r.zf + i, fzTo, keep, partial);
    }
    __m256d R = _mm256_add_pd(fxFrom, fxTo);
    R = _mm256_add_pd(R, fyFrom);
    R = _mm256_add_pd(R, fyTo);
    R = _mm256_add_pd(R, fzFrom);
    R = _mm256_add_pd(R, fzTo);
    __m256d Hnew = _mm256_add_pd(Hc, _mm256_mul_pd(R, _mm256_loadu_pd(r.dtV + i)));
    const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(Hnew, _mm256_setzero_pd(), _CMP_GE_OQ),
                                     _mm256_cmp_pd(Hnew, _mm256_set1_pd(r.HvMax), _CMP_LE_OQ));
    if (const int out = ~(_mm256_movemask_pd(ok) | _mm256_movemask_pd(keep)) & 0xF) [[unlikely]] {
        alignas(32) double h[4];
        _mm256_store_pd(h, Hnew);
        const int l = std::countr_zero(static_cast<unsigned>(out));
        bad.Note(i + l, h[l]);
    }
    __m256d Tnew = Teplota4(r, Hnew, Tc);
    const __m256d TCast = _mm256_set1_pd(r.TCast);
    const __m256d hot = _mm256_cmp_pd(Tnew, TCast, _CMP_GT_OQ);
    Tnew = _mm256_blendv_pd(Tnew, TCast, hot);
    Hnew = _mm256_blendv_pd(Hnew, _mm256_set1_pd(r.Hcast), hot);
    if (r.firstSlice)
        Tnew = TCast;
    Store4(r.Tn + i, Tnew, keep, partial);
    Store4(r.Hn + i, Hnew, keep, partial);
}

// Fluxes toward i+1 of nodes at .. at+3.
KONTI_TARGET_AVX2 inline void XGroup4(const TRowArgs& r, __m256d Gx, int at) {
    _mm256_storeu_pd(
        r.fx + at, Vedeni4(Gx, r.lam, _mm256_loadu_pd(r.To + at), _mm256_loadu_pd(r.To + at + 1)));
}

template <int JKind, bool LastSlice>
KONTI_TARGET_AVX2 TRowBad RowAvx2(const TRowArgs& args, int nw) {
    const TRowArgs r = args; // a local copy: the stores below cannot change it
    int i = 0;
    const __m256d Gx = _mm256_set1_pd(r.Gx);
    for (; i + 4 <= nw - 1; i += 4)
        XGroup4(r, Gx, i);
    if (i < nw - 1) {
        if (nw - 1 >= 4)
            XGroup4(r, Gx, nw - 5); // overlaps the group before: the same values again
        else
            XPassScalar(r, i, nw - 1);
    }
    TRowBad bad;
    for (i = 0; i + 4 <= nw; i += 4)
        Nodes4<JKind, LastSlice>(r, i, 0, bad);
    if (i < nw) {
        if (nw >= 4)
            Nodes4<JKind, LastSlice>(r, nw - 4, i - (nw - 4), bad);
        else
            for (; i < nw; ++i)
                NodeScalar<JKind, LastSlice>(r, i, bad);
    }
    return bad;
}
#endif

// Face nodes: the coefficient from the face maps and the flux through the face area.
struct TFaceArgs {
    const double* Ts; // node temperatures
    double Ta;        // ambient of the face in this slice
    const double* q;  // imposed flux
    const double* alfa;
    const double* mez; // konti::MezKonvekce of alfa
    const double* area;
    double* out;
};

void FaceScalar(const TFaceArgs& f, int from, int n) {
    for (int i = from; i < n; ++i)
        f.out[i] = f.area[i] *
                   konti::AlfaPovrchuRychle(f.Ts[i], f.Ta, f.q[i], f.alfa[i], f.mez[i]) *
                   (f.Ta - f.Ts[i]);
}

#if KONTI_AVX2
// konti::AlfaPovrchuRychle on four face nodes, the same operations lane by lane; the power
// of the natural convection only for the lanes that need it, one at a time.
KONTI_TARGET_AVX2 inline __m256d AlfaPovrchu4(__m256d Ts, __m256d Ta, __m256d q, __m256d alfa,
                                              __m256d mez) {
    const __m256d zero = _mm256_setzero_pd(), hundredth = _mm256_set1_pd(0.01);
    const __m256d kelvin = _mm256_set1_pd(273.15);
    const __m256d imposed = _mm256_cmp_pd(q, zero, _CMP_GT_OQ);
    const int anyImposed = _mm256_movemask_pd(imposed);
    __m256d hq = zero;
    if (anyImposed) {
        const __m256d d = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(Ta, Ts));
        hq = _mm256_blendv_pd(_mm256_div_pd(q, d), zero, _mm256_cmp_pd(d, zero, _CMP_EQ_OQ));
    }

    const __m256d a = _mm256_mul_pd(_mm256_add_pd(Ts, kelvin), hundredth);
    const __m256d b = _mm256_mul_pd(_mm256_add_pd(Ta, kelvin), hundredth);
    const __m256d eps = _mm256_sub_pd(
        _mm256_add_pd(_mm256_set1_pd(0.78828571429), _mm256_mul_pd(_mm256_set1_pd(3.375e-4), Ts)),
        _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(4.017857143e-7), Ts), Ts));
    const __m256d quotient = _mm256_mul_pd(
        _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b)), _mm256_add_pd(a, b)),
        hundredth);
    __m256d hrad = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(eps, _mm256_set1_pd(5.67)), quotient),
                                 _mm256_set1_pd(50.0));
    hrad = _mm256_blendv_pd(hrad, zero, _mm256_cmp_pd(Ts, Ta, _CMP_LT_OQ));

    __m256d conv = alfa;
    const __m256d power =
        _mm256_andnot_pd(imposed, _mm256_cmp_pd(_mm256_sub_pd(Ts, Ta), mez, _CMP_NLE_UQ));
    if (const int lanes = _mm256_movemask_pd(power)) {
        alignas(32) double c[4], ts[4], ta[4];
        _mm256_store_pd(c, alfa);
        _mm256_store_pd(ts, Ts);
        _mm256_store_pd(ta, Ta);
        for (int l = 0; l < 4; ++l)
            if (lanes >> l & 1) {
                const double hconv = konti::AlfaKonvekce(ts[l], ta[l]);
                c[l] = c[l] > hconv ? c[l] : hconv;
            }
        conv = _mm256_load_pd(c);
    }
    const __m256d h = _mm256_add_pd(hrad, conv);
    return anyImposed ? _mm256_blendv_pd(h, hq, imposed) : h;
}

KONTI_TARGET_AVX2 void FaceAvx2(const TFaceArgs& f, int n) {
    const __m256d Ta = _mm256_set1_pd(f.Ta);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d Ts = _mm256_loadu_pd(f.Ts + i);
        const __m256d h = AlfaPovrchu4(Ts, Ta, _mm256_loadu_pd(f.q + i),
                                       _mm256_loadu_pd(f.alfa + i), _mm256_loadu_pd(f.mez + i));
        _mm256_storeu_pd(f.out + i, _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(f.area + i), h),
                                                  _mm256_sub_pd(Ta, Ts)));
    }
    FaceScalar(f, i, n);
}
#endif

bool HasAvx2() {
#if KONTI_AVX2
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
} // namespace

TKontiKernel::TKontiKernel(const TKontiSit& sit, int threads)
    : sit_(sit), threads_(std::clamp(threads, 1, std::max(1, sit.nz))),
      plane_(static_cast<std::size_t>(sit.nw) * static_cast<std::size_t>(sit.nh)) {
    const std::size_t n = sit_.Pocet();
    T_.assign(n, 0.0);
    H_.assign(n, 0.0);
    Tnew_.assign(n, 0.0);
    Hnew_.assign(n, 0.0);
    for (int f = 0; f < SideCount; ++f) {
        const std::size_t nodes = static_cast<std::size_t>(f == Bok ? sit_.nh : sit_.nw);
        const std::size_t count = nodes * static_cast<std::size_t>(sit_.nz);
        alfa_[f].assign(count, 0.0);
        tok_[f].assign(count, 0.0);
        mez_[f].assign(count, -INFINITY);
        tokoli_[f].assign(static_cast<std::size_t>(sit_.nz), 0.0);
    }
    BuildCoefficients();
    SetSimd(true);
    chunks_ = threads_ == 1 ? 1 : std::min(sit_.nz, ChunksPerThread * threads_);
    chunkBad_.assign(static_cast<std::size_t>(chunks_), {NoNode, 0.0});
    const auto nw = static_cast<std::size_t>(sit_.nw);
    for (int t = 0; t < threads_; ++t) {
        auto w = std::make_unique<TThreadWork>();
        w->Allocate(plane_, nw, static_cast<std::size_t>(sit_.nh));
        work_.push_back(std::move(w));
    }
    if (threads_ > 1) {
        start_ = std::make_unique<konti::TBarrier>(threads_);
        done_ = std::make_unique<konti::TBarrier>(threads_);
        for (int t = 1; t < threads_; ++t)
            workers_.emplace_back([this, t] { WorkerLoop(t); });
    }
}

TKontiKernel::~TKontiKernel() {
    if (!workers_.empty()) {
        quit_ = true;
        start_->ArriveAndWait();
        workers_.clear(); // joins
    }
}

bool TKontiKernel::SetSimd(bool on) {
    simd_ = on && HasAvx2();
    return simd_;
}

void TKontiKernel::WorkerLoop(int t) {
    for (;;) {
        start_->ArriveAndWait();
        if (quit_)
            return;
        SweepChunks(t);
        done_->ArriveAndWait();
    }
}

void TKontiKernel::BuildCoefficients() {
    const double dx = sit_.dx(), dy = sit_.dy(), dz = sit_.dz;
    const auto nw = static_cast<std::size_t>(sit_.nw);
    radky_.assign(4, TRadek{});
    for (int kh = 0; kh < 2; ++kh) {
        const double dzk = kh ? dz / 2.0 : dz;
        bokPlocha_[static_cast<std::size_t>(kh)].assign(static_cast<std::size_t>(sit_.nh), 0.0);
        for (int j = 0; j < sit_.nh; ++j) {
            const double dyj = (j == 0 || j == sit_.nh - 1) ? dy / 2.0 : dy;
            bokPlocha_[static_cast<std::size_t>(kh)][static_cast<std::size_t>(j)] = dyj * dzk;
        }
    }
    for (int kh = 0; kh < 2; ++kh) {
        const double dzk = kh ? dz / 2.0 : dz;
        for (int jh = 0; jh < 2; ++jh) {
            const double dyj = jh ? dy / 2.0 : dy;
            TRadek& c = radky_[static_cast<std::size_t>(kh * 2 + jh)];
            c.Gx = dyj * dzk / dx;
            for (auto* a : {&c.Gy, &c.GyFace, &c.Gz, &c.ZAdv, &c.ZEnd, &c.ZIn, &c.V, &c.dtV})
                a->assign(nw, 0.0);
            for (std::size_t i = 0; i < nw; ++i) {
                const double dxi = (i == 0 || i == nw - 1) ? dx / 2.0 : dx;
                c.Gy[i] = dxi * dzk / dy;
                c.GyFace[i] = dxi * dzk;
                c.Gz[i] = dxi * dyj / dz;
                c.V[i] = dxi * dyj * dzk;
            }
        }
    }
    UpdateAdvection();
}

void TKontiKernel::UpdateAdvection() {
    const double dx = sit_.dx(), dy = sit_.dy();
    const auto nw = static_cast<std::size_t>(sit_.nw);
    for (int kh = 0; kh < 2; ++kh)
        for (int jh = 0; jh < 2; ++jh) {
            TRadek& c = radky_[static_cast<std::size_t>(kh * 2 + jh)];
            const double dyj = jh ? dy / 2.0 : dy;
            for (std::size_t i = 0; i < nw; ++i) {
                const double dxi = (i == 0 || i == nw - 1) ? dx / 2.0 : dx;
                const double area = dxi * dyj / 1.0; // Gz at the two ends, where c = 1
                c.ZAdv[i] = c.Gz[i] * v_ * sit_.dz;
                c.ZEnd[i] = -area * v_;
                c.ZIn[i] = area * v_;
            }
        }
}

void TKontiKernel::UpdateStep(double dt) {
    if (dt == dt_)
        return;
    dt_ = dt;
    for (TRadek& c : radky_)
        for (std::size_t i = 0; i < c.V.size(); ++i)
            c.dtV[i] = dt / c.V[i];
}

const TKontiKernel::TRadek& TKontiKernel::Radek(int k, int j) const {
    const int kh = (k == 0 || k == sit_.nz - 1) ? 1 : 0;
    const int jh = (j == 0 || j == sit_.nh - 1) ? 1 : 0;
    return radky_[static_cast<std::size_t>(kh * 2 + jh)];
}

void TKontiKernel::SetMaterial(const TSolverMaterialTables& tables) {
    const std::vector<double>& lam = tables.Vodivost;
    vodivost_.assign(2 * lam.size(), 0.0);
    for (std::size_t n = 0; n < lam.size(); ++n) {
        vodivost_[2 * n] = lam[n];
        vodivost_[2 * n + 1] = n + 1 < lam.size() ? lam[n + 1] - lam[n] : 0.0;
    }
    Hv_ = tables.Hv;
    sklon_ = konti::Sklony(Hv_);
    HvMax_ = Hv_.back();
    Hv_.push_back(HvMax_); // for the four-entry windows of the inverse at Hv[1600]
}

void TKontiKernel::SetCasting(double TCast, double Hcast, double v) {
    TCast_ = TCast;
    Hcast_ = Hcast;
    v_ = v;
    UpdateAdvection();
}

void TKontiKernel::SetFaces(const TKontiOkraje& okraje) {
    for (int f = 0; f < SideCount; ++f) {
        const int nodes = f == Bok ? sit_.nh : sit_.nw;
        for (int k = 0; k < sit_.nz; ++k) {
            const auto& a = okraje.PoleAlfa[f][static_cast<std::size_t>(k)];
            const auto& q = okraje.PoleToku[f][static_cast<std::size_t>(k)];
            for (int n = 0; n < nodes; ++n) {
                const std::size_t at = static_cast<std::size_t>(k * nodes + n);
                alfa_[f][at] = a[static_cast<std::size_t>(n)];
                tok_[f][at] = q[static_cast<std::size_t>(n)];
                mez_[f][at] = konti::MezKonvekce(alfa_[f][at]);
            }
            tokoli_[f][static_cast<std::size_t>(k)] = okraje.Tokoli[f][static_cast<std::size_t>(k)];
        }
    }
}

void TKontiKernel::SetEnthalpy(std::span<const double> H, double Tg) {
    std::copy(H.begin(), H.end(), H_.begin());
    for (std::size_t n = 0; n < H_.size(); ++n)
        T_[n] = konti::Teplota(Hv_.data(), H_[n], Tg, Tminimalni_);
}

bool TKontiKernel::Step(double dt) {
    UpdateStep(dt);
    std::fill(T_.begin(), T_.begin() + static_cast<std::ptrdiff_t>(plane_), TCast_);
    nextChunk_.store(0, std::memory_order_relaxed);
    if (threads_ > 1) {
        start_->ArriveAndWait();
        SweepChunks(0);
        done_->ArriveAndWait();
    } else {
        SweepChunks(0);
    }
    for (const auto& [n, H] : chunkBad_) { // the first in sweep order
        if (n != NoNode) {
            const auto nw = static_cast<std::size_t>(sit_.nw);
            divergence_ = {true, static_cast<int>(n % nw), static_cast<int>(n / nw % sit_.nh),
                           static_cast<int>(n / plane_), H};
            return false;
        }
    }
    divergence_ = {};
    T_.swap(Tnew_);
    H_.swap(Hnew_);
    return true;
}

void TKontiKernel::InterfaceFluxes(TThreadWork& w, int k) {
    const int nw = sit_.nw, nh = sit_.nh;
    for (int j = 0; j < nh; ++j) {
        double* zf = w.zFlux + static_cast<std::size_t>(j * nw);
        if (k == 0) {
            // Inflow at casting enthalpy, stored negated as if formed by a slice above.
            const TRadek& c = Radek(0, j);
            for (int i = 0; i < nw; ++i)
                zf[i] = -(c.ZIn[static_cast<std::size_t>(i)] * Hcast_);
            continue;
        }
        const TRadek& c = Radek(k - 1, j);
        for (int i = 0; i < nw; ++i) {
            const std::size_t n = sit_.Index(i, j, k - 1);
            const auto ii = static_cast<std::size_t>(i);
            zf[i] = TokDolu(c.Gz[ii], c.ZAdv[ii], vodivost_.data(), T_[n], T_[n + plane_], H_[n]);
        }
    }
}

// Takes chunks of slices until none is left: a thread that has lost its core for a while
// holds up only its current chunk. Which thread sweeps a chunk does not change the field.
void TKontiKernel::SweepChunks(int t) {
    TThreadWork& w = *work_[static_cast<std::size_t>(t)];
    for (;;) {
        const int c = nextChunk_.fetch_add(1, std::memory_order_relaxed);
        if (c >= chunks_)
            return;
        const auto nz = static_cast<long long>(sit_.nz);
        w.bad = NoNode;
        SweepSlices(w, static_cast<int>(nz * c / chunks_),
                    static_cast<int>(nz * (c + 1) / chunks_));
        chunkBad_[static_cast<std::size_t>(c)] = {w.bad, w.badH};
    }
}

void TKontiKernel::SweepSlices(TThreadWork& w, int kBegin, int kEnd) {
    if (kBegin >= kEnd)
        return;
    InterfaceFluxes(w, kBegin);
    for (int k = kBegin; k < kEnd; ++k) {
        FaceFluxes(w, k);
        if (k == sit_.nz - 1)
            SweepSlice<true>(w, k);
        else
            SweepSlice<false>(w, k);
    }
}

// Fluxes through the three faces of slice k from the old temperatures.
void TKontiKernel::FaceFluxes(TThreadWork& w, int k) {
    const int nw = sit_.nw, nh = sit_.nh;
    const auto kk = static_cast<std::size_t>(k);
    auto run = [&](int f, const double* Ts, const double* area, int n) {
        const std::size_t at = kk * static_cast<std::size_t>(n);
        const TFaceArgs a{
            Ts,   tokoli_[f][kk], tok_[f].data() + at, alfa_[f].data() + at, mez_[f].data() + at,
            area, w.faceFlux[f]};
#if KONTI_AVX2
        if (simd_)
            return FaceAvx2(a, n);
#endif
        FaceScalar(a, 0, n);
    };
    run(MalyR, T_.data() + sit_.Index(0, 0, k), Radek(k, 0).GyFace.data(), nw);
    run(VelkyR, T_.data() + sit_.Index(0, nh - 1, k), Radek(k, nh - 1).GyFace.data(), nw);
    for (int j = 0; j < nh; ++j)
        w.sideT[static_cast<std::size_t>(j)] = T_[sit_.Index(nw - 1, j, k)];
    const bool kHalf = k == 0 || k == sit_.nz - 1;
    run(Bok, w.sideT, bokPlocha_[kHalf ? 1 : 0].data(), nh);
}

// The rows of slice k, after its face fluxes: the row arguments are set up once and moved
// along from row to row.
template <bool LastSlice> void TKontiKernel::SweepSlice(TThreadWork& w, int k) {
    const int nw = sit_.nw, nh = sit_.nh;
    const std::size_t n0 = sit_.Index(0, 0, k);
    TRowArgs r{T_.data() + n0,
               H_.data() + n0,
               Tnew_.data() + n0,
               Hnew_.data() + n0,
               static_cast<std::size_t>(nw),
               plane_,
               vodivost_.data(),
               Hv_.data(),
               sklon_.data(),
               0.0,
               nullptr,
               nullptr,
               nullptr,
               nullptr,
               nullptr,
               w.xFlux + 1,
               w.yFlux,
               w.zFlux,
               w.faceFlux[MalyR],
               TCast_,
               Hcast_,
               Tminimalni_,
               HvMax_,
               k == 0};
    auto rowClass = [&r](const TRadek& c) {
        r.Gx = c.Gx;
        r.Gy = c.Gy.data();
        r.Gz = c.Gz.data();
        r.ZAdv = c.ZAdv.data();
        r.ZEnd = c.ZEnd.data();
        r.dtV = c.dtV.data();
    };
    auto row = [&](auto kind) {
        constexpr int JKind = decltype(kind)::value;
#if KONTI_AVX2
        return simd_ ? RowAvx2<JKind, LastSlice>(r, nw) : RowScalar<JKind, LastSlice>(r, nw);
#else
        return RowScalar<JKind, LastSlice>(r, nw);
#endif
    };
    const TRadek& face = Radek(k, 0);
    const TRadek& inner = Radek(k, nh / 2); // any row but the two face rows
    for (int j = 0; j < nh; ++j) {
        r.fx[nw - 1] = w.faceFlux[Bok][static_cast<std::size_t>(j)];
        TRowBad bad;
        if (j == 0) {
            rowClass(face);
            bad = row(std::integral_constant<int, 0>{});
            rowClass(inner);
        } else if (j < nh - 1) {
            bad = row(std::integral_constant<int, 1>{});
        } else {
            rowClass(face);
            r.face = w.faceFlux[VelkyR];
            bad = row(std::integral_constant<int, 2>{});
        }
        if (bad.i >= 0 && w.bad == NoNode) {
            w.bad = n0 + static_cast<std::size_t>(j * nw + bad.i);
            w.badH = bad.H;
        }
        r.To += nw;
        r.Ho += nw;
        r.Tn += nw;
        r.Hn += nw;
        r.zf += nw;
    }
}
