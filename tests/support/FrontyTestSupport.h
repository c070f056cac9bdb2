// Small synthetic strands for the tests of the solidification fronts: the temperature of
// every node falls linearly along the strand, so each node crosses the solidus at a depth
// the test chooses (and the liquidus a fixed distance earlier), and the field is evaluated
// the way the results work evaluates a computed one.
#pragma once

#include "model/UoFileT.h"

#include <functional>

namespace frontytest {

inline constexpr double TL = 1500.0; // °C
inline constexpr double TS = 1450.0; // °C
inline constexpr double Spad = 0.02; // K per mm along the strand
// The liquidus lies (TL - TS) / Spad = 2500 mm above the solidus.
inline constexpr double OdstupLikvidu = (TL - TS) / Spad;
// A node whose solidus lies this deep never reaches the liquidus within the strand.
inline constexpr double NikdyTekuty = 1e7;

struct TPasmo {
    int nw = 3, nh = 3;
    int nz = 306;      // 30.5 m at 100 mm: the demo machine's length
    double dz = 100.0; // mm
};

// Node (i, j) reaches the solidus at hloubka(i, j) mm below the meniscus (a depth beyond
// the last slice: never), the liquidus OdstupLikvidu mm above it.
inline TTemperatureFile PoleSFrontami(const std::function<double(int, int)>& hloubka,
                                      TPasmo p = {}) {
    TTemperatureFile pole;
    const TFieldGeometry grid{p.nw, p.nh, p.nz, 10.0, 10.0, p.dz, 20.0};
    pole.Reset(grid, {}, 0.0);
    for (int i = 0; i < p.nw; ++i)
        for (int j = 0; j < p.nh; ++j)
            for (int k = 0; k < p.nz; ++k)
                pole.SetT(i, j, k, TS + Spad * (hloubka(i, j) - k * p.dz));
    pole.ComputeTminTmax();
    TTuhnutiInputs in;
    in.Tlikvidus = TL;
    in.TSolidus = TS;
    in.CastSpeed = 1.0;
    pole.ComputeTuhnuti(grid, in);
    return pole;
}

// The centre node (i = 0, middle row) solidifies at stred mm, every other node at ostatni.
inline TTemperatureFile PoleSeStredem(double stred, double ostatni, TPasmo p = {}) {
    const int m = p.nh / 2;
    return PoleSFrontami([=](int i, int j) { return i == 0 && j == m ? stred : ostatni; }, p);
}

} // namespace frontytest
