// Synthetic temperature fields for the picture tests.
#pragma once

#include "model/UoFileT.h"

#include <QColor>
#include <QImage>

#include <functional>

namespace restest {

// A field of nw x nh x nz nodes whose temperature is t(i, j, k).
inline TTemperatureFile Pole(int nw, int nh, int nz,
                             const std::function<double(int, int, int)>& t) {
    TTemperatureFile f;
    TFieldGeometry g{nw, nh, nz, 10, 10, 100, 250};
    f.Reset(g, {}, 0);
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j)
            for (int k = 0; k < nz; ++k)
                f.SetT(i, j, k, t(i, j, k));
    f.ComputeTminTmax();
    return f;
}

inline QColor Barva(const TObrBod& b) {
    return QColor(b.R, b.G, b.B);
}

inline QColor Pixel(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

} // namespace restest
