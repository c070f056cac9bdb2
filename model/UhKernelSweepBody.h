// The sweep of a run of slices (the whole of the time step's work but the hand-over between
// threads), written once over a small set of vector operations and compiled once per
// instruction set: a unit defines KONTI_ISA (its namespace) and KONTI_VEC, the name of a
// struct in an unnamed namespace of konti::KONTI_ISA with the operations on its vectors,
// then includes this file (without KONTI_VEC the build takes one node at a time). `Lane`
// (UhKernelFyzika.h, with the formulas the sweep applies) is the same set on one double; every
// group of `Vec` makes the same IEEE operations in the same order as `Lane` does on each of its
// lanes (no FMA: contraction is off), so every instruction set gives the same bits.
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

#include "model/UhKernelFyzika.h"

#ifndef KONTI_VEC
using Vec = Lane; // the one-node-at-a-time build
#else
using Vec = KONTI_VEC;
#endif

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
