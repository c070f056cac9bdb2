// What the sweep of a run of slices reads and writes, as plain pointers: the sweep itself is
// compiled once per instruction set (UhKernelScalar.cpp, UhKernelAvx2.cpp,
// UhKernelAvx512.cpp, UhKernelAvx512Gather.cpp, all from UhKernelSweepBody.h), and the kernel
// (UhKernel.cpp) picks one of them before the step. Nothing here owns memory.
#pragma once

#include "model/UoDef.h"

#include <cstddef>

namespace konti {

constexpr double MocninaExponent = 0.333; // of natural convection, 0.84 (Ts - Ta)^0.333

// The tables of konti::Mocnina0333: 2^(0.333 (e - 1023)) for every biased exponent with the
// sign, e = bits >> 52 (0 where e is 0 or above 2046), and per part k of [1, 2) its middle c,
// 1 / c and c^0.333.
struct TMocninaTabulky {
    const double* dvojka = nullptr; // 4096 entries
    const double* stred = nullptr;  // 128 entries each
    const double* inverze = nullptr;
    const double* mocnina = nullptr;
};

// Geometric factors of the nodes of one slice class (dz_k halved or not), per node of the
// slice, j * nw + i: they depend on dx_i, and on dy_j where it is halved at the two faces.
struct TRezGeo {
    const double* Gx = nullptr;       // toward i+1: dy_j dz_k / dx
    const double* Gy = nullptr;       // toward j+1: dx_i dz_k / dy
    const double* Gz = nullptr;       // toward k+1: dx_i dy_j / dz
    const double* ZAdv = nullptr;     // Gz v dz: advective outflow toward k+1 per unit enthalpy
    const double* ZEnd = nullptr;     // -dx_i dy_j v: outflow at the last slice
    const double* ZIn = nullptr;      // dx_i dy_j v: inflow at slice 0
    const double* dtV = nullptr;      // dt / V of the current step
    const double* faceArea = nullptr; // per i: area dx_i dz_k of a node on a radius face
};

// The step's data, the same for every thread: the old field (read), the new field (written
// slice by slice by whichever thread sweeps it), the tables, the slice classes and the faces.
struct TKontiKrok {
    int nw = 0, nh = 0, nz = 0;
    std::size_t plane = 0;
    const double* T = nullptr;
    const double* H = nullptr;
    double* Tn = nullptr;
    double* Hn = nullptr;
    const double* lam = nullptr; // λ[n], λ[n+1] - λ[n] interleaved
    const double* Hv = nullptr;  // the enthalpy table with one spare entry at the end
    const double* sklon = nullptr;
    double TCast = 0, Hcast = 0, Tmin = 0, HvMax = 0;
    TRezGeo rezy[2];                    // [kHalf]
    const double* bokPlocha[2] = {};    // [kHalf]: narrow-side face area dy_j dz_k per j
    const double* alfa[SideCount] = {}; // faces [f]: per k * nodes + node
    const double* tok[SideCount] = {};
    const double* mez[SideCount] = {};    // konti::MezKonvekce of alfa
    const double* tokoli[SideCount] = {}; // per k
    TMocninaTabulky moc;
};

// One thread's buffers, per node of a slice (j * nw + i) where not said otherwise.
struct TKontiBuffers {
    double* zFlux = nullptr; // flux that slice k-1 formed toward k, replaced by slice k's
    double* yFlux = nullptr; // flux toward j+1; yFlux[-nw .. -1]: the negated small-radius
                             // face flux (row -1 toward row 0), row nh-1: the large-radius one
    double* xTo = nullptr;   // flux toward i+1 (i = nw-1: through the narrow side)
    double* xFrom = nullptr; // flux from i-1 (+0 at the centre plane)
    double* faceFlux[SideCount] = {}; // face fluxes of the current slice (per i, or j)
    double* sideT = nullptr;          // per j: temperature of the narrow-side node
};

// The first node (flat index) of the swept slices whose enthalpy left the table, or none.
struct TKontiVybocen {
    static constexpr std::size_t Zadny = ~std::size_t{0};
    std::size_t node = Zadny;
    double H = 0.0;
};

// Sweeps slices kBegin .. kEnd-1 of the step.
using TKontiSweep = TKontiVybocen (*)(const TKontiKrok&, const TKontiBuffers&, int kBegin,
                                      int kEnd);

namespace scalar {
TKontiVybocen Sweep(const TKontiKrok& d, const TKontiBuffers& w, int kBegin, int kEnd);
}
#if defined(__x86_64__)
namespace avx2 {
TKontiVybocen Sweep(const TKontiKrok& d, const TKontiBuffers& w, int kBegin, int kEnd);
}
namespace avx512 {
TKontiVybocen Sweep(const TKontiKrok& d, const TKontiBuffers& w, int kBegin, int kEnd);
}
namespace avx512g {
TKontiVybocen Sweep(const TKontiKrok& d, const TKontiBuffers& w, int kBegin, int kEnd);
}
#endif

} // namespace konti
