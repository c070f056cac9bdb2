// The sweep of a run of slices (the whole of the time step's work but the hand-over between
// threads), written once over a small set of vector operations and compiled once per
// instruction set: a unit defines KONTI_ISA (its namespace) and KONTI_VEC, the name of a
// struct in an unnamed namespace of konti::KONTI_ISA with the operations on its vectors,
// then includes this file (without KONTI_VEC the build takes one node at a time). `Lane`,
// below, is the same set on one double; every group of `Vec` makes the same IEEE operations
// in the same order as `Lane` does on each of its lanes (no FMA: contraction is off), so
// every instruction set gives the same bits.
//
// Everything but Sweep has internal linkage, and nothing here calls an inline function of
// another header: no function compiled for one instruction set can be taken by the linker
// for a unit compiled for another.
//
// A slice starts with the fluxes through its three faces (radiation, convection, imposed
// flux). A row is then done in two passes: the fluxes toward i+1, then every node (its y and
// z fluxes, the update and the inverse), a vector of nodes at a time; the last group of a
// row overlaps the group before instead of a tail, where the row is long enough.

#include "model/UhKernel.h"
#include "model/UhKernelSweep.h"

namespace konti::KONTI_ISA {

namespace {

// The vector operations on one double.
struct Lane {
    using V = double;
    using M = bool;
    using I = int;
    static constexpr int W = 1;
    static constexpr unsigned All = 1;

    static V Load(const double* p) { return *p; }
    static void Store(double* p, V v) { *p = v; }
    static V Set(double x) { return x; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
    static V Div(V a, V b) { return a / b; }
    static V Neg(V a) { return -a; }
    static V Abs(V a) { return __builtin_fabs(a); }
    static M Lt(V a, V b) { return a < b; }
    static M Le(V a, V b) { return a <= b; }
    static M Gt(V a, V b) { return a > b; }
    static M Ge(V a, V b) { return a >= b; }
    static M Eq(V a, V b) { return a == b; }
    static M NotLe(V a, V b) { return !(a <= b); }
    static M And(M a, M b) { return a && b; }
    static M AndNot(M a, M b) { return !a && b; }
    static V Select(M m, V yes, V no) { return m ? yes : no; }
    static unsigned Bits(M m) { return m ? 1u : 0u; }
    static M First(int count) { return count > 0; }
    static I Trunc(V x) { return static_cast<int>(x); }
    static V ToDouble(I n) { return n; }
    static I Plus(I n, int c) { return n + c; }
    static I Twice(I n) { return n + n; }
    static void Spill(V v, double* out) { *out = v; }
    static V Fill(const double* in) { return *in; }
    // p[n], p[n+1] per lane.
    static void Pairs(const double* p, I n, V& first, V& second) {
        first = p[n];
        second = p[n + 1];
    }
    // p[n], p[n+1], p[n+2] per lane.
    static void Triples(const double* p, I n, V& a, V& b, V& c) {
        a = p[n];
        b = p[n + 1];
        c = p[n + 2];
    }
};

#ifndef KONTI_VEC
using Vec = Lane; // the one-node-at-a-time build
#else
using Vec = KONTI_VEC;
#endif

// The tables and limits of the step, copied into each row's arguments: a local copy cannot
// be changed by the stores of the row, so its members stay in registers.
struct TTabulky {
    const double* lam; // λ[n], λ[n+1] - λ[n] interleaved
    const double* Hv;
    const double* sklon;
    double TCast, Hcast, Tmin, HvMax;
};

// What the two passes over one row read and write; pointers at the row's node i = 0.
struct TRow {
    const double* To;
    const double* Ho;
    double* Tn;
    double* Hn;
    std::size_t nextRow, plane; // offsets of the neighbours j+1 and k+1
    TTabulky t;
    double Gx; // the row class's factors (see TRadekGeo)
    const double* Gy;
    const double* Gz;
    const double* ZAdv;
    const double* ZEnd;
    const double* dtV;
    double* fx;         // fx[i]: flux from node i toward i+1 (fx[nw-1]: narrow side); fx[-1] = -0
    double* yf;         // per i: flux toward j+1 of the row before, replaced by this row's
    double* zf;         // per i: flux toward k+1 of the slice before, replaced by this slice's
    const double* face; // per i: flux through the row's radius face (face rows only)
    bool firstSlice;
};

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

#ifdef KONTI_VEC_HALF
using Half = KONTI_VEC_HALF; // a narrower vector for short tails (AVX-512: four nodes)
#else
using Half = Lane;
#endif

// The group that ends a run of n nodes whose full groups stopped at `done` < n: a group of
// Half::W nodes where no more than that is left (the tail of a 20-node row on AVX-512), else
// a full group overlapping the one before; its first node. Fewer than O::W nodes in all: -1
// (the caller goes one node at a time).
template <class O> inline int TailStart(int n, int done, bool& half) {
    half = Half::W > 1 && n - done <= Half::W && n >= Half::W;
    if (half)
        return n - Half::W;
    return n >= O::W ? n - O::W : -1;
}

// Calls group.operator()<O>(i) on groups of O::W nodes covering 0..n-1. Where n is not a
// multiple of the width, the last group (of O::W or Half::W nodes) overlaps the one before
// (so a group must write only what it computes from data it does not write), or, for fewer
// than O::W nodes, one node at a time.
template <class O, class Group> inline void Groups(int n, Group&& group) {
    int i = 0;
    for (; i + O::W <= n; i += O::W)
        group.template operator()<O>(i);
    if (i < n) {
        bool half = false;
        const int t = TailStart<O>(n, i, half);
        if (half)
            group.template operator()<Half>(t);
        else if (t >= 0)
            group.template operator()<O>(t);
        else
            for (; i < n; ++i)
                group.template operator()<Lane>(i);
    }
}

// Conductivity at T, linear between whole degrees (λ and Δλ interleaved).
template <class O> inline typename O::V Vodivost(const double* lam, typename O::V T) {
    const typename O::I n = O::Trunc(T);
    typename O::V l, dl;
    O::Pairs(lam, O::Twice(n), l, dl);
    return O::Add(l, O::Mul(O::Sub(T, O::ToDouble(n)), dl));
}

// Conduction G λ(mean T) (Tb - Ta) from node a toward node b.
template <class O>
inline typename O::V Vedeni(typename O::V G, const double* lam, typename O::V Ta,
                            typename O::V Tb) {
    const typename O::V mean = O::Mul(O::Add(Ta, Tb), O::Set(0.5));
    return O::Mul(O::Mul(G, Vodivost<O>(lam, mean)), O::Sub(Tb, Ta));
}

// Flux toward the next slice: conduction minus the upwind advective outflow.
template <class O>
inline typename O::V TokDolu(typename O::V Gz, typename O::V ZAdv, const double* lam,
                             typename O::V Tc, typename O::V Td, typename O::V Hc) {
    return O::Sub(Vedeni<O>(Gz, lam, Tc, Td), O::Mul(ZAdv, Hc));
}

// The inverse of the enthalpy table: the interval next to the rounded guess (the old
// temperature) is checked first, and the lanes whose enthalpy is not there take the search.
template <class O>
inline typename O::V Teplota(const TTabulky& d, typename O::V H, typename O::V Tg) {
    using V = typename O::V;
    const V round = O::Set(0x1.8p52), one = O::Set(1.0), two = O::Set(2.0), zero = O::Set(0.0);
    const V g = O::Sub(O::Add(Tg, round), round); // nearest whole degree, ties to even
    const typename O::M inTable = O::And(O::Ge(g, two), O::Le(g, O::Set(TabulkaMax - 1)));
    const V gs = O::Select(inTable, g, two); // a safe index in every lane
    const typename O::I n = O::Plus(O::Trunc(gs), -1);
    V below, atG, above, rBelow, rAt;
    O::Triples(d.Hv, n, below, atG, above);
    O::Pairs(d.sklon, n, rBelow, rAt);
    const typename O::M down = O::Ge(atG, H); // interval g-1 .. g, else g .. g+1
    const V a = O::Sub(gs, O::Select(down, one, zero));
    const V lo = O::Select(down, below, atG);
    const V hi = O::Select(down, atG, above);
    const V slope = O::Select(down, rBelow, rAt);
    const typename O::M found =
        O::And(O::And(inTable, O::Gt(H, zero)), O::And(O::Lt(lo, H), O::Le(H, hi)));
    V T = O::Add(a, O::Mul(O::Sub(H, lo), slope));
    const unsigned hits = O::Bits(found);
    if (hits != O::All) [[unlikely]] {
        alignas(64) double t[O::W], h[O::W], tg[O::W];
        O::Spill(T, t);
        O::Spill(H, h);
        O::Spill(Tg, tg);
        for (int l = 0; l < O::W; ++l)
            if (!(hits >> l & 1u))
                t[l] = TeplotaHledani(d.Hv, d.sklon, h[l], tg[l], d.Tmin);
        T = O::Fill(t);
    }
    return T;
}

// Stores v at p, keeping the lanes of p that keep marks.
template <class O>
inline void StoreKeep(double* p, typename O::V v, typename O::M keep, bool partial) {
    O::Store(p, partial ? O::Select(keep, O::Load(p), v) : v);
}

// Nodes i .. i+W-1 of the row: their six fluxes in a fixed order, the update and the
// inverse. The first `skip` of them are already updated (the last group of a row overlaps
// the group before); their lanes are computed from partly updated carry-overs and thrown
// away.
template <class O, int JKind, bool LastSlice>
inline void Nodes(const TRow& r, int i, int skip, TRowBad& bad) {
    using V = typename O::V;
    const TTabulky& d = r.t;
    const bool partial = skip > 0;
    const typename O::M keep = O::First(skip);
    const V Tc = O::Load(r.To + i), Hc = O::Load(r.Ho + i);
    const V fxFrom = O::Neg(O::Load(r.fx + i - 1));
    const V fxTo = O::Load(r.fx + i);
    V fyFrom, fyTo;
    if constexpr (JKind == 0)
        fyFrom = O::Load(r.face + i);
    else
        fyFrom = O::Neg(O::Load(r.yf + i));
    if constexpr (JKind == 2) {
        fyTo = O::Load(r.face + i);
    } else {
        fyTo = Vedeni<O>(O::Load(r.Gy + i), d.lam, Tc, O::Load(r.To + i + r.nextRow));
        StoreKeep<O>(r.yf + i, fyTo, keep, partial);
    }
    const V fzFrom = O::Neg(O::Load(r.zf + i));
    V fzTo;
    if constexpr (LastSlice) {
        fzTo = O::Mul(O::Load(r.ZEnd + i), Hc);
    } else {
        fzTo = TokDolu<O>(O::Load(r.Gz + i), O::Load(r.ZAdv + i), d.lam, Tc,
                          O::Load(r.To + i + r.plane), Hc);
        StoreKeep<O>(r.zf + i, fzTo, keep, partial);
    }
    V R = O::Add(fxFrom, fxTo);
    R = O::Add(R, fyFrom);
    R = O::Add(R, fyTo);
    R = O::Add(R, fzFrom);
    R = O::Add(R, fzTo);
    V Hnew = O::Add(Hc, O::Mul(R, O::Load(r.dtV + i)));
    const typename O::M ok = O::And(O::Ge(Hnew, O::Set(0.0)), O::Le(Hnew, O::Set(d.HvMax)));
    if (const unsigned out = ~(O::Bits(ok) | O::Bits(keep)) & O::All) [[unlikely]] {
        alignas(64) double h[O::W];
        O::Spill(Hnew, h);
        const int l = __builtin_ctz(out);
        bad.Note(i + l, h[l]);
    }
    V Tnew = Teplota<O>(d, Hnew, Tc);
    const V TCast = O::Set(d.TCast);
    const typename O::M hot = O::Gt(Tnew, TCast);
    Tnew = O::Select(hot, TCast, Tnew);
    Hnew = O::Select(hot, O::Set(d.Hcast), Hnew);
    if (r.firstSlice)
        Tnew = TCast;
    StoreKeep<O>(r.Tn + i, Tnew, keep, partial);
    StoreKeep<O>(r.Hn + i, Hnew, keep, partial);
}

template <int JKind, bool LastSlice> TRowBad Row(const TRow& args, int nw) {
    const TRow r = args; // a local copy: the stores below cannot change it
    Groups<Vec>(nw - 1, [&r]<class O>(int i) {
        O::Store(r.fx + i,
                 Vedeni<O>(O::Set(r.Gx), r.t.lam, O::Load(r.To + i), O::Load(r.To + i + 1)));
    });
    TRowBad bad;
    int i = 0;
    for (; i + Vec::W <= nw; i += Vec::W)
        Nodes<Vec, JKind, LastSlice>(r, i, 0, bad);
    if (i < nw) {
        bool half = false;
        const int t = TailStart<Vec>(nw, i, half);
        if (half)
            Nodes<Half, JKind, LastSlice>(r, t, i - t, bad);
        else if (t >= 0)
            Nodes<Vec, JKind, LastSlice>(r, t, i - t, bad);
        else
            for (; i < nw; ++i)
                Nodes<Lane, JKind, LastSlice>(r, i, 0, bad);
    }
    return bad;
}

// Coefficient of face nodes: h = q / |Ta - Ts| for an imposed flux q > 0 (0 at Ts = Ta),
// otherwise radiation plus the larger of α and natural convection; the power of the
// convection only for the lanes that need it (Ts - Ta above MezKonvekce of α).
template <class O>
inline typename O::V AlfaPovrchu(typename O::V Ts, typename O::V Ta, typename O::V q,
                                 typename O::V alfa, typename O::V mez) {
    using V = typename O::V;
    const V zero = O::Set(0.0), hundredth = O::Set(0.01), kelvin = O::Set(273.15);
    const typename O::M imposed = O::Gt(q, zero);
    const unsigned anyImposed = O::Bits(imposed);
    V hq = zero;
    if (anyImposed) {
        const V dT = O::Abs(O::Sub(Ta, Ts));
        const typename O::M same = O::Eq(dT, zero);
        hq = O::Select(same, zero, O::Div(q, O::Select(same, O::Set(1.0), dT)));
    }
    const V a = O::Mul(O::Add(Ts, kelvin), hundredth);
    const V b = O::Mul(O::Add(Ta, kelvin), hundredth);
    const V eps = O::Sub(O::Add(O::Set(0.78828571429), O::Mul(O::Set(3.375e-4), Ts)),
                         O::Mul(O::Mul(O::Set(4.017857143e-7), Ts), Ts));
    const V quotient = O::Mul(O::Mul(O::Add(O::Mul(a, a), O::Mul(b, b)), O::Add(a, b)), hundredth);
    V hrad = O::Add(O::Mul(O::Mul(eps, O::Set(5.67)), quotient), O::Set(50.0));
    hrad = O::Select(O::Lt(Ts, Ta), zero, hrad);
    V conv = alfa;
    const typename O::M power = O::AndNot(imposed, O::NotLe(O::Sub(Ts, Ta), mez));
    if (const unsigned lanes = O::Bits(power)) {
        alignas(64) double c[O::W], ts[O::W], ta[O::W];
        O::Spill(alfa, c);
        O::Spill(Ts, ts);
        O::Spill(Ta, ta);
        for (int l = 0; l < O::W; ++l)
            if (lanes >> l & 1u) {
                const double hconv = ts[l] >= ta[l] ? 0.84 * Mocnina0333(ts[l] - ta[l]) : 0.0;
                c[l] = c[l] > hconv ? c[l] : hconv;
            }
        conv = O::Fill(c);
    }
    const V h = O::Add(hrad, conv);
    return anyImposed ? O::Select(imposed, hq, h) : h;
}

// Face nodes of one face of a slice: the flux through the face area.
struct TFaceArgs {
    const double* Ts; // node temperatures
    double Ta;        // ambient of the face in this slice
    const double* q;  // imposed flux
    const double* alfa;
    const double* mez;
    const double* area;
    double* out;
};

void Face(const TFaceArgs& f, int n) {
    Groups<Vec>(n, [&f]<class O>(int i) {
        const typename O::V Ts = O::Load(f.Ts + i), Ta = O::Set(f.Ta);
        const typename O::V h =
            AlfaPovrchu<O>(Ts, Ta, O::Load(f.q + i), O::Load(f.alfa + i), O::Load(f.mez + i));
        O::Store(f.out + i, O::Mul(O::Mul(O::Load(f.area + i), h), O::Sub(Ta, Ts)));
    });
}

const TRadekGeo& Radek(const TKontiKrok& d, int k, int j) {
    const int kh = (k == 0 || k == d.nz - 1) ? 1 : 0;
    const int jh = (j == 0 || j == d.nh - 1) ? 1 : 0;
    return d.radky[kh * 2 + jh];
}

std::size_t Index(const TKontiKrok& d, int i, int j, int k) {
    return (static_cast<std::size_t>(k) * static_cast<std::size_t>(d.nh) +
            static_cast<std::size_t>(j)) *
               static_cast<std::size_t>(d.nw) +
           static_cast<std::size_t>(i);
}

// Fluxes through the three faces of slice k from the old temperatures.
void FaceFluxes(const TKontiKrok& d, const TKontiBuffers& w, int k) {
    const int nw = d.nw, nh = d.nh;
    const auto kk = static_cast<std::size_t>(k);
    auto run = [&](int f, const double* Ts, const double* area, int n) {
        const std::size_t at = kk * static_cast<std::size_t>(n);
        Face({Ts, d.tokoli[f][kk], d.tok[f] + at, d.alfa[f] + at, d.mez[f] + at, area,
              w.faceFlux[f]},
             n);
    };
    run(MalyR, d.T + Index(d, 0, 0, k), Radek(d, k, 0).GyFace, nw);
    run(VelkyR, d.T + Index(d, 0, nh - 1, k), Radek(d, k, nh - 1).GyFace, nw);
    for (int j = 0; j < nh; ++j)
        w.sideT[j] = d.T[Index(d, nw - 1, j, k)];
    const bool kHalf = k == 0 || k == d.nz - 1;
    run(Bok, w.sideT, d.bokPlocha[kHalf ? 1 : 0], nh);
}

// The fluxes into slice k through its upper interface, as slice k-1 forms them (at slice 0
// the inflow at casting enthalpy, stored negated as if formed by a slice above).
void InterfaceFluxes(const TKontiKrok& d, const TKontiBuffers& w, int k) {
    const int nw = d.nw;
    for (int j = 0; j < d.nh; ++j) {
        double* zf = w.zFlux + static_cast<std::size_t>(j) * static_cast<std::size_t>(nw);
        if (k == 0) {
            const TRadekGeo& c = Radek(d, 0, j);
            for (int i = 0; i < nw; ++i)
                zf[i] = -(c.ZIn[i] * d.Hcast);
            continue;
        }
        const TRadekGeo& c = Radek(d, k - 1, j);
        const std::size_t n0 = Index(d, 0, j, k - 1);
        const double* T = d.T + n0;
        const double* H = d.H + n0;
        const std::size_t plane = d.plane;
        Groups<Vec>(nw, [&]<class O>(int i) {
            O::Store(zf + i, TokDolu<O>(O::Load(c.Gz + i), O::Load(c.ZAdv + i), d.lam,
                                        O::Load(T + i), O::Load(T + i + plane), O::Load(H + i)));
        });
    }
}

// The rows of slice k, after its face fluxes: the row arguments are set up once and moved
// along from row to row.
template <bool LastSlice>
void SweepSlice(const TKontiKrok& d, const TKontiBuffers& w, int k, TKontiVybocen& first) {
    const int nw = d.nw, nh = d.nh;
    const std::size_t n0 = Index(d, 0, 0, k);
    TRow r{d.T + n0,
           d.H + n0,
           d.Tn + n0,
           d.Hn + n0,
           static_cast<std::size_t>(nw),
           d.plane,
           {d.lam, d.Hv, d.sklon, d.TCast, d.Hcast, d.Tmin, d.HvMax},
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
           k == 0};
    auto rowClass = [&r](const TRadekGeo& c) {
        r.Gx = c.Gx;
        r.Gy = c.Gy;
        r.Gz = c.Gz;
        r.ZAdv = c.ZAdv;
        r.ZEnd = c.ZEnd;
        r.dtV = c.dtV;
    };
    const TRadekGeo& face = Radek(d, k, 0);
    const TRadekGeo& inner = Radek(d, k, nh / 2); // any row but the two face rows
    for (int j = 0; j < nh; ++j) {
        r.fx[nw - 1] = w.faceFlux[Bok][j];
        TRowBad bad;
        if (j == 0) {
            rowClass(face);
            bad = Row<0, LastSlice>(r, nw);
            rowClass(inner);
        } else if (j < nh - 1) {
            bad = Row<1, LastSlice>(r, nw);
        } else {
            rowClass(face);
            r.face = w.faceFlux[VelkyR];
            bad = Row<2, LastSlice>(r, nw);
        }
        if (bad.i >= 0 && first.node == TKontiVybocen::Zadny) {
            first.node = n0 + static_cast<std::size_t>(j * nw + bad.i);
            first.H = bad.H;
        }
        r.To += nw;
        r.Ho += nw;
        r.Tn += nw;
        r.Hn += nw;
        r.zf += nw;
    }
}

} // namespace

TKontiVybocen Sweep(const TKontiKrok& d, const TKontiBuffers& w, int kBegin, int kEnd) {
    TKontiVybocen first{};
    if (kBegin >= kEnd)
        return first;
    InterfaceFluxes(d, w, kBegin);
    for (int k = kBegin; k < kEnd; ++k) {
        FaceFluxes(d, w, k);
        if (k == d.nz - 1)
            SweepSlice<true>(d, w, k, first);
        else
            SweepSlice<false>(d, w, k, first);
    }
    return first;
}

} // namespace konti::KONTI_ISA
