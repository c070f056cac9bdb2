// Checks on pictures that views render.
#pragma once

#include <QImage>

#include <set>

// Distinct colours of a picture on a grid of every third pixel: a blank picture has one or
// two, a drawn chart or surface many.
inline int PocetBarev(const QImage& obrazek) {
    std::set<QRgb> barvy;
    for (int y = 0; y < obrazek.height(); y += 3)
        for (int x = 0; x < obrazek.width(); x += 3)
            barvy.insert(obrazek.pixel(x, y));
    return static_cast<int>(barvy.size());
}
