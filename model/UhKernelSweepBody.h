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
// for a unit compiled for another (a test lists the symbols each unit defines).
//
// A slice starts with the fluxes through its three faces (radiation, convection, imposed
// flux). The slice's nodes are contiguous, so it is then swept as one run of nodes, not row
// by row (a row of 20 nodes would leave lanes idle): one pass forms the fluxes toward i+1 and
// j+1, the next updates every node (its z fluxes, the update and the inverse), a vector of
// nodes at a time; the last group of a run overlaps the group before instead of a tail, where
// the run is long enough.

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
    // The bits of a double as an unsigned integer, and back.
    using U = unsigned long long;
    static U AsBits(V x) { return __builtin_bit_cast(U, x); }
    static V FromBits(U u) { return __builtin_bit_cast(double, u); }
    template <int S> static U ShiftRight(U u) { return u >> S; }
    static U AndBits(U u, U c) { return u & c; }
    static U OrBits(U u, U c) { return u | c; }
    static I Narrow(U u) { return static_cast<int>(u); } // u below 2^31
    // p[n] per lane.
    static V Lookup(const double* p, I n) { return p[n]; }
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

// The tables and limits of the step, copied into each slice's arguments: a local copy cannot
// be changed by the stores of the sweep, so its members stay in registers.
struct TTabulky {
    const double* lam; // λ[n], λ[n+1] - λ[n] interleaved
    const double* Hv;
    const double* sklon;
    double TCast, Hcast, Tmin, HvMax;
};

// What the update of a slice's nodes reads and writes; pointers at the slice's node 0, and
// nodes numbered p = j * nw + i within the slice.
struct TRez {
    const double* To;
    const double* Ho;
    double* Tn;
    double* Hn;
    std::size_t plane; // offset of the neighbour k+1
    int nw;
    TTabulky t;
    TRezGeo g;
    const double* xFrom;
    const double* xTo;
    const double* yf; // flux toward j+1 (see TKontiBuffers)
    double* zf;       // flux from the slice before, replaced by this slice's toward k+1
    bool firstSlice;
};

// First node of a slice whose enthalpy left the table, and that enthalpy.
struct TRezBad {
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
// Half::W nodes where no more than that is left (the tail of a 220-node slice on AVX-512), else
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

// Nodes p .. p+W-1 of the slice: their six fluxes in a fixed order, the update and the
// inverse. The first `skip` of them are already updated (the last group of a slice overlaps
// the group before); their lanes are computed from a partly updated carry-over and thrown
// away.
template <class O, bool LastSlice> inline void Nodes(const TRez& r, int p, int skip, TRezBad& bad) {
    using V = typename O::V;
    const TTabulky& d = r.t;
    const bool partial = skip > 0;
    const typename O::M keep = O::First(skip);
    const V Tc = O::Load(r.To + p), Hc = O::Load(r.Ho + p);
    const V fxFrom = O::Load(r.xFrom + p);
    const V fxTo = O::Load(r.xTo + p);
    const V fyFrom = O::Neg(O::Load(r.yf + p - r.nw));
    const V fyTo = O::Load(r.yf + p);
    const V fzFrom = O::Neg(O::Load(r.zf + p));
    V fzTo;
    if constexpr (LastSlice) {
        fzTo = O::Mul(O::Load(r.g.ZEnd + p), Hc);
    } else {
        fzTo = TokDolu<O>(O::Load(r.g.Gz + p), O::Load(r.g.ZAdv + p), d.lam, Tc,
                          O::Load(r.To + p + r.plane), Hc);
        StoreKeep<O>(r.zf + p, fzTo, keep, partial);
    }
    V R = O::Add(fxFrom, fxTo);
    R = O::Add(R, fyFrom);
    R = O::Add(R, fyTo);
    R = O::Add(R, fzFrom);
    R = O::Add(R, fzTo);
    V Hnew = O::Add(Hc, O::Mul(R, O::Load(r.g.dtV + p)));
    const typename O::M ok = O::And(O::Ge(Hnew, O::Set(0.0)), O::Le(Hnew, O::Set(d.HvMax)));
    if (const unsigned out = ~(O::Bits(ok) | O::Bits(keep)) & O::All) [[unlikely]] {
        alignas(64) double h[O::W];
        O::Spill(Hnew, h);
        const int l = __builtin_ctz(out);
        bad.Note(p + l, h[l]);
    }
    V Tnew = Teplota<O>(d, Hnew, Tc);
    const V TCast = O::Set(d.TCast);
    const typename O::M hot = O::Gt(Tnew, TCast);
    Tnew = O::Select(hot, TCast, Tnew);
    Hnew = O::Select(hot, O::Set(d.Hcast), Hnew);
    if (r.firstSlice)
        Tnew = TCast;
    StoreKeep<O>(r.Tn + p, Tnew, keep, partial);
    StoreKeep<O>(r.Hn + p, Hnew, keep, partial);
}

// Every node of the slice (n of them), a vector at a time.
template <bool LastSlice> TRezBad UpdateNodes(const TRez& args, int n) {
    const TRez r = args; // a local copy: the stores below cannot change it
    TRezBad bad;
    int p = 0;
    for (; p + Vec::W <= n; p += Vec::W)
        Nodes<Vec, LastSlice>(r, p, 0, bad);
    if (p < n) {
        bool half = false;
        const int t = TailStart<Vec>(n, p, half);
        if (half)
            Nodes<Half, LastSlice>(r, t, p - t, bad);
        else if (t >= 0)
            Nodes<Vec, LastSlice>(r, t, p - t, bad);
        else
            for (; p < n; ++p)
                Nodes<Lane, LastSlice>(r, p, 0, bad);
    }
    return bad;
}

// x^0.333 per lane as konti::Mocnina0333 computes it, the same operations in the same order;
// the lanes whose x it sends to pow take it from pow. Only the lanes of `lanes` are wanted.
template <class O>
inline typename O::V Mocnina(const TMocninaTabulky& t, typename O::V x, unsigned lanes) {
    using V = typename O::V;
    const typename O::U bits = O::AsBits(x);
    const typename O::I e = O::Narrow(O::template ShiftRight<52>(bits)); // with the sign
    const V ed = O::ToDouble(e);
    const typename O::I k = O::Narrow(O::AndBits(O::template ShiftRight<45>(bits), 127));
    const V m =
        O::FromBits(O::OrBits(O::AndBits(bits, 0x000FFFFFFFFFFFFFULL), 0x3FF0000000000000ULL));
    const V u = O::Mul(O::Sub(m, O::Lookup(t.stred, k)), O::Lookup(t.inverze, k));
    constexpr double p = MocninaExponent;
    const V one = O::Set(1.0);
    V rada = O::Add(one, O::Mul(O::Set((p - 3.0) / 4.0), u));
    rada = O::Add(one, O::Mul(O::Mul(O::Set((p - 2.0) / 3.0), u), rada));
    rada = O::Add(one, O::Mul(O::Mul(O::Set((p - 1.0) / 2.0), u), rada));
    rada = O::Add(one, O::Mul(O::Mul(O::Set(p), u), rada));
    V r = O::Mul(O::Mul(O::Lookup(t.dvojka, e), O::Lookup(t.mocnina, k)), rada);
    const typename O::M table = O::And(O::Ge(ed, one), O::Le(ed, O::Set(2046.0)));
    if (const unsigned odd = lanes & ~O::Bits(table) & O::All) [[unlikely]] {
        alignas(64) double v[O::W], xs[O::W];
        O::Spill(r, v);
        O::Spill(x, xs);
        for (int l = 0; l < O::W; ++l)
            if (odd >> l & 1u)
                v[l] = __builtin_pow(xs[l], p);
        r = O::Fill(v);
    }
    return r;
}

// Coefficient of face nodes: h = q / |Ta - Ts| for an imposed flux q > 0 (0 at Ts = Ta),
// otherwise radiation plus the larger of α and natural convection; the power of the
// convection only for the lanes that need it (Ts - Ta above MezKonvekce of α).
template <class O>
inline typename O::V AlfaPovrchu(const TMocninaTabulky& moc, typename O::V Ts, typename O::V Ta,
                                 typename O::V q, typename O::V alfa, typename O::V mez) {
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
        const typename O::M warmer = O::Ge(Ts, Ta);
        const V hpow =
            O::Mul(O::Set(0.84), Mocnina<O>(moc, O::Sub(Ts, Ta), lanes & O::Bits(warmer)));
        const V hconv = O::Select(warmer, hpow, zero);
        conv = O::Select(power, O::Select(O::Gt(alfa, hconv), alfa, hconv), alfa);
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
    TMocninaTabulky moc;
};

void Face(const TFaceArgs& f, int n) {
    Groups<Vec>(n, [&f]<class O>(int i) {
        const typename O::V Ts = O::Load(f.Ts + i), Ta = O::Set(f.Ta);
        const typename O::V h = AlfaPovrchu<O>(f.moc, Ts, Ta, O::Load(f.q + i), O::Load(f.alfa + i),
                                               O::Load(f.mez + i));
        O::Store(f.out + i, O::Mul(O::Mul(O::Load(f.area + i), h), O::Sub(Ta, Ts)));
    });
}

const TRezGeo& Rez(const TKontiKrok& d, int k) {
    return d.rezy[(k == 0 || k == d.nz - 1) ? 1 : 0];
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
              w.faceFlux[f], d.moc},
             n);
    };
    const double* faceArea = Rez(d, k).faceArea;
    run(MalyR, d.T + Index(d, 0, 0, k), faceArea, nw);
    run(VelkyR, d.T + Index(d, 0, nh - 1, k), faceArea, nw);
    for (int j = 0; j < nh; ++j)
        w.sideT[j] = d.T[Index(d, nw - 1, j, k)];
    const bool kHalf = k == 0 || k == d.nz - 1;
    run(Bok, w.sideT, d.bokPlocha[kHalf ? 1 : 0], nh);
}

// The fluxes into slice k through its upper interface, as slice k-1 forms them (at slice 0
// the inflow at casting enthalpy, stored negated as if formed by a slice above).
void InterfaceFluxes(const TKontiKrok& d, const TKontiBuffers& w, int k) {
    const int n = d.nw * d.nh;
    double* zf = w.zFlux;
    if (k == 0) {
        const double* ZIn = Rez(d, 0).ZIn;
        for (int p = 0; p < n; ++p)
            zf[p] = -(ZIn[p] * d.Hcast);
        return;
    }
    const TRezGeo& g = Rez(d, k - 1);
    const std::size_t n0 = Index(d, 0, 0, k - 1);
    const double* T = d.T + n0;
    const double* H = d.H + n0;
    const std::size_t plane = d.plane;
    Groups<Vec>(n, [&]<class O>(int p) {
        O::Store(zf + p, TokDolu<O>(O::Load(g.Gz + p), O::Load(g.ZAdv + p), d.lam, O::Load(T + p),
                                    O::Load(T + p + plane), O::Load(H + p)));
    });
}

// The fluxes toward i+1 and j+1 of every node of slice k. Each flux toward i+1 is also stored
// negated as the flux from i of the node after; the narrow side's face flux ends each row, and
// the first node of a row takes +0 from the centre plane. The fluxes toward j+1 of the last row
// are the large-radius face's, and the small-radius face's, negated, stand before the first
// row as if formed by a row before it.
void XYFluxes(const TKontiKrok& d, const TKontiBuffers& w, int k) {
    const int nw = d.nw, inner = (d.nh - 1) * d.nw;
    const double* T = d.T + Index(d, 0, 0, k);
    const TRezGeo& g = Rez(d, k);
    double* xTo = w.xTo;
    double* xFrom = w.xFrom;
    double* yf = w.yFlux;
    auto x = [&]<class O>(int p, typename O::V Tc) {
        const typename O::V f = Vedeni<O>(O::Load(g.Gx + p), d.lam, Tc, O::Load(T + p + 1));
        O::Store(xTo + p, f);
        O::Store(xFrom + p + 1, O::Neg(f));
    };
    Groups<Vec>(inner, [&]<class O>(int p) {
        const typename O::V Tc = O::Load(T + p);
        x.template operator()<O>(p, Tc);
        O::Store(yf + p, Vedeni<O>(O::Load(g.Gy + p), d.lam, Tc, O::Load(T + p + nw)));
    });
    Groups<Vec>(nw - 1, [&]<class O>(int i) {
        x.template operator()<O>(inner + i, O::Load(T + inner + i));
    });
    for (int j = 0; j < d.nh; ++j) {
        xTo[j * nw + nw - 1] = w.faceFlux[Bok][j];
        xFrom[j * nw] = 0.0;
    }
    for (int i = 0; i < nw; ++i) {
        yf[i - nw] = -w.faceFlux[MalyR][i];
        yf[inner + i] = w.faceFlux[VelkyR][i];
    }
}

// Slice k, after its face fluxes: the x and y fluxes, then every node.
template <bool LastSlice>
void SweepSlice(const TKontiKrok& d, const TKontiBuffers& w, int k, TKontiVybocen& first) {
    XYFluxes(d, w, k);
    const std::size_t n0 = Index(d, 0, 0, k);
    const TRez r{d.T + n0,
                 d.H + n0,
                 d.Tn + n0,
                 d.Hn + n0,
                 d.plane,
                 d.nw,
                 {d.lam, d.Hv, d.sklon, d.TCast, d.Hcast, d.Tmin, d.HvMax},
                 Rez(d, k),
                 w.xFrom,
                 w.xTo,
                 w.yFlux,
                 w.zFlux,
                 k == 0};
    const TRezBad bad = UpdateNodes<LastSlice>(r, d.nw * d.nh);
    if (bad.i >= 0 && first.node == TKontiVybocen::Zadny) {
        first.node = n0 + static_cast<std::size_t>(bad.i);
        first.H = bad.H;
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
