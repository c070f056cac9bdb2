/*
 * Marching squares over a TMrizka. NactiBunku reads the four corners of a cell, RezBunky turns the
 * edges the level crosses into segments through Pruchod, and Izocara collects these cell by cell.
 * PasmaMrizky uses the same cells: it samples each one more finely by bilinear interpolation and
 * maps each sample to its band with PasmoHodnoty. That lookup needs the levels ordered by
 * SeradUrovne.
 */
#include "results/UtKontury.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Corners of a cell counter-clockwise from (ix, iy); edge e joins corner e and e + 1.
constexpr std::array<std::array<int, 2>, 4> Rohy = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

struct TBunka {
    // Values and positions of the four corners, in Rohy order.
    std::array<double, 4> v{};
    std::array<QPointF, 4> p{};
};

bool NactiBunku(const TMrizka& m, int ix, int iy, TBunka& b) {
    for (int r = 0; r < 4; ++r) {
        const int x = ix + Rohy[r][0], y = iy + Rohy[r][1];
        b.v[r] = m(x, y);
        // Reading stops at the first NaN corner, and both callers then skip the cell.
        if (std::isnan(b.v[r]))
            return false;
        b.p[r] = QPointF(m.X(x), m.Y(y));
    }
    return true;
}

QPointF Pruchod(const TBunka& b, int hrana, double uroven) {
    const int a = hrana, c = (hrana + 1) % 4;
    // Called only for edges whose ends lie on opposite sides of the level, so the two values
    // differ. Corners 100 and 300 at level 150 give t = 0.25.
    const double t = (uroven - b.v[a]) / (b.v[c] - b.v[a]);
    return b.p[a] + t * (b.p[c] - b.p[a]);
}

void Pridej(std::vector<TUsecka>& out, QPointF a, QPointF b) {
    if (a != b)
        out.push_back({a, b});
}

void RezBunky(const TBunka& b, double uroven, std::vector<TUsecka>& out) {
    std::array<bool, 4> nad{};
    for (int r = 0; r < 4; ++r)
        nad[r] = b.v[r] >= uroven;
    std::array<int, 4> hrany{};
    int n = 0;
    // A closed cell boundary changes side an even number of times, so n ends as 0, 2 or 4.
    for (int e = 0; e < 4; ++e)
        if (nad[e] != nad[(e + 1) % 4])
            hrany[n++] = e;
    if (n == 2) {
        Pridej(out, Pruchod(b, hrany[0], uroven), Pruchod(b, hrany[1], uroven));
        return;
    }
    if (n != 4)
        return;
    // Saddle: the segments cut off the two corners that lie on the other side than the
    // centre; corner r lies between edges r - 1 and r.
    const bool stredNad = (b.v[0] + b.v[1] + b.v[2] + b.v[3]) / 4.0 >= uroven;
    for (int r = 0; r < 4; ++r)
        if (nad[r] != stredNad)
            Pridej(out, Pruchod(b, (r + 3) % 4, uroven), Pruchod(b, r, uroven));
}

double Bilinearne(const TBunka& b, double u, double w) {
    // u runs along x and w along y, weighting the corners in Rohy order.
    return (1 - u) * (1 - w) * b.v[0] + u * (1 - w) * b.v[1] + u * w * b.v[2] +
           (1 - u) * w * b.v[3];
}

} // namespace

std::vector<TUsecka> Izocara(const TMrizka& mrizka, double uroven) {
    std::vector<TUsecka> out;
    if (!mrizka.Platna() || std::isnan(uroven))
        return out;
    TBunka b;
    for (int iy = 0; iy + 1 < mrizka.Ny; ++iy)
        for (int ix = 0; ix + 1 < mrizka.Nx; ++ix)
            if (NactiBunku(mrizka, ix, iy, b))
                RezBunky(b, uroven, out);
    return out;
}

std::vector<TUroven> SeradUrovne(std::vector<TUroven> urovne) {
    std::stable_sort(urovne.begin(), urovne.end(),
                     [](const TUroven& a, const TUroven& b) { return a.Hodnota < b.Hodnota; });
    return urovne;
}

int PasmoHodnoty(const std::vector<TUroven>& serazene, double v) {
    if (serazene.empty() || std::isnan(v))
        return -1;
    const auto it = std::lower_bound(serazene.begin(), serazene.end(), v,
                                     [](const TUroven& u, double x) { return u.Hodnota < x; });
    if (it == serazene.end())
        return static_cast<int>(serazene.size()) - 1;
    return static_cast<int>(it - serazene.begin());
}

TMrizka PasmaMrizky(const TMrizka& mrizka, const std::vector<TUroven>& serazene, int jemnost) {
    TMrizka out;
    if (!mrizka.Platna() || jemnost < 1)
        return out;
    // Nx 3 with jemnost 4 gives 9 samples, each a quarter of Dx apart.
    out.Nx = (mrizka.Nx - 1) * jemnost + 1;
    out.Ny = (mrizka.Ny - 1) * jemnost + 1;
    out.X0 = mrizka.X0;
    out.Y0 = mrizka.Y0;
    out.Dx = mrizka.Dx / jemnost;
    out.Dy = mrizka.Dy / jemnost;
    out.Hodnoty.assign(static_cast<std::size_t>(out.Nx) * out.Ny,
                       std::numeric_limits<double>::quiet_NaN());
    TBunka b;
    for (int y = 0; y < out.Ny; ++y)
        for (int x = 0; x < out.Nx; ++x) {
            // The cell holding the sample; the last row and column belong to the cell below.
            const int ix = std::min(x / jemnost, mrizka.Nx - 2);
            const int iy = std::min(y / jemnost, mrizka.Ny - 2);
            if (!NactiBunku(mrizka, ix, iy, b))
                continue;
            // In that case sample x 8 lies in cell 1 (8/4 = 2, clamped to Nx - 2) at u = (8 - 4)/4
            // = 1, the cell's right edge.
            const double u = double(x - ix * jemnost) / jemnost;
            const double w = double(y - iy * jemnost) / jemnost;
            const int pasmo = PasmoHodnoty(serazene, Bilinearne(b, u, w));
            if (pasmo >= 0)
                out.Hodnoty[static_cast<std::size_t>(y) * out.Nx + x] = pasmo;
        }
    return out;
}
