/*
 * Turns the user's choice of plane and coordinate into a section, gathers that section's points
 * from the temperature field, and builds the captions the views show. RozsahRoviny gives the
 * edit's step, limit and section count. NejblizsiRez or IndexRezu maps a coordinate to a section,
 * and PlatnyRez rechecks it after a new field is loaded. BodyRoviny collects the plane's points,
 * MrizkaBodu lays them on a regular grid, and RadkyPlochy cuts that grid into surface rows. The
 * remaining functions only format text and colours.
 */
#include "results/UtRovina.h"

#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UtFormular.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Slice, row or column counts the field's arrays actually hold.
bool PocetVPoli(const TTemperatureFile& pole) {
    // Checking that the highest index lies in the array stops BodyRoviny from reading past the
    // data when the counts are larger than what the arrays hold.
    return pole.nw >= 1 && pole.nh >= 1 && pole.nz >= 1 &&
           pole.PoleTeplot.Contains(pole.nw - 1, pole.nh - 1, pole.nz - 1);
}

int PocetRezu(TRovina rovina, const TTemperatureFile& pole) {
    switch (rovina) {
    case TRovina::XZ:
        return pole.nh;
    case TRovina::XY:
        return pole.nz;
    case TRovina::YZ:
        return pole.nw;
    default:
        return 0;
    }
}

// Sorted, duplicate-free positions become the grid's coordinates, so a position's place in this
// vector is its grid index.
std::vector<float> Serazene(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// In MrizkaBodu, v always comes from the same points, so lower_bound finds v itself and returns
// its exact index.
int Poradi(const std::vector<float>& serazene, float v) {
    return static_cast<int>(std::lower_bound(serazene.begin(), serazene.end(), v) -
                            serazene.begin());
}

// Both ends are strict, so a coordinate lying exactly on a bound gets no caption from this test.
bool Mezi(double dolni, double c, double horni) {
    return dolni < c && c < horni;
}

} // namespace

TRez NejblizsiRez(double c, double krok, int pocet) {
    if (!std::isfinite(krok) || krok <= 0.0 || std::isnan(c) || pocet < 1)
        return {0, 0.0, true};
    // nearbyint uses the current rounding mode, normally halves to even. For c = 950, krok = 100,
    // pocet = 5: s = 10, clamped to 4, giving {4, 400 mm, Mimo}.
    const double s = std::nearbyint(c / krok);
    const double platny = std::clamp(s, 0.0, static_cast<double>(pocet - 1));
    return {static_cast<int>(platny), platny * krok, platny != s};
}

TRez IndexRezu(double c, double krok, int pocet) {
    const TRez rez = NejblizsiRez(c, krok, pocet);
    // Any clamped result, above or below the range, falls back to section 0 at 0 mm.
    return rez.Mimo ? TRez{0, 0.0, true} : rez;
}

TRozsahRoviny RozsahRoviny(TRovina rovina, const TSlab& slab, const TTemperatureFile& pole,
                           double delkaStroje) {
    switch (rovina) {
    case TRovina::XZ:
        return {slab.dh, slab.Height, pole.nh};
    case TRovina::XY:
        // The cross-section's limit is the machine length rather than a strand dimension; the
        // Zadna case keeps the XZ step and limit but has no sections.
        return {slab.dz, delkaStroje, pole.nz};
    case TRovina::YZ:
        return {slab.dw, slab.Width, pole.nw};
    default:
        return {slab.dh, slab.Height, 0};
    }
}

std::vector<QVector3D> BodyRoviny(const TTemperatureFile& pole, TRovina rovina, int s) {
    std::vector<QVector3D> body;
    if (!PocetVPoli(pole) || s < 0 || s >= PocetRezu(rovina, pole))
        return body;
    const int nw = pole.nw, nh = pole.nh, nz = pole.nz;
    auto bod = [&](int x, double t, int z) { body.emplace_back(float(x), float(t), float(z)); };
    switch (rovina) {
    case TRovina::XZ:
        for (int i = 0; i < nw; ++i)
            for (int k = 0; k < nz; ++k) {
                // Each width node appears twice, mirrored about z = nw. Node i = 0 gives two
                // points at the same place, which MrizkaBodu merges, so z runs 1 .. 2·nw − 1.
                bod(k, pole.GetT(i, s, k), nw + i);
                bod(k, pole.GetT(i, s, k), nw - i);
            }
        break;
    case TRovina::XY:
        for (int i = 0; i < nw; ++i)
            for (int j = 0; j < nh; ++j) {
                bod(nw + i, pole.GetT(i, j, s), j);
                bod(nw - i, pole.GetT(i, j, s), j);
            }
        break;
    case TRovina::YZ:
        for (int j = 0; j < nh; ++j)
            for (int k = 0; k < nz; ++k)
                bod(k, pole.GetT(s, j, k), j);
        break;
    default:
        break;
    }
    return body;
}

TMrizka MrizkaBodu(const std::vector<QVector3D>& body) {
    std::vector<float> xs, zs;
    for (const QVector3D& b : body) {
        xs.push_back(b.x());
        zs.push_back(b.z());
    }
    xs = Serazene(std::move(xs));
    zs = Serazene(std::move(zs));
    TMrizka m;
    m.Nx = static_cast<int>(xs.size());
    m.Ny = static_cast<int>(zs.size());
    if (m.Nx == 0 || m.Ny == 0)
        return TMrizka{};
    m.X0 = xs.front();
    m.Y0 = zs.front();
    // Spacing is the span divided by the gaps, e.g. positions 1..9 with Nx = 9 give Dx = 1. The
    // spacing is right only if the positions really are equally spaced; a single position gets
    // step 1.
    m.Dx = m.Nx > 1 ? (double(xs.back()) - xs.front()) / (m.Nx - 1) : 1.0;
    m.Dy = m.Ny > 1 ? (double(zs.back()) - zs.front()) / (m.Ny - 1) : 1.0;
    // Grid cells that no point reaches stay NaN.
    m.Hodnoty.assign(static_cast<std::size_t>(m.Nx) * m.Ny,
                     std::numeric_limits<double>::quiet_NaN());
    for (const QVector3D& b : body)
        m.Hodnoty[static_cast<std::size_t>(Poradi(zs, b.z())) * m.Nx + Poradi(xs, b.x())] = b.y();
    return m;
}

std::vector<std::vector<QVector3D>> RadkyPlochy(const TMrizka& mrizka) {
    std::vector<std::vector<QVector3D>> radky;
    // A grid whose value count does not match Nx·Ny yields no rows.
    if (mrizka.Hodnoty.size() != static_cast<std::size_t>(mrizka.Nx) * mrizka.Ny)
        return radky;
    for (int iy = 0; iy < mrizka.Ny; ++iy) {
        std::vector<QVector3D> radek;
        for (int ix = 0; ix < mrizka.Nx; ++ix)
            radek.emplace_back(float(mrizka.X(ix)), float(mrizka(ix, iy)), float(mrizka.Y(iy)));
        radky.push_back(std::move(radek));
    }
    return radky;
}

QString TitulekRoviny(TRovina rovina) {
    return QStringLiteral("Teplotní pole ") + (rovina == TRovina::XY
                                                   ? QStringLiteral("v příčném řezu")
                                                   : QStringLiteral("v podélném řezu"));
}

TOsyRoviny OsyRoviny(TRovina rovina) {
    const QString delka = QStringLiteral("Délka"), sirka = QStringLiteral("Šířka"),
                  tloustka = QStringLiteral("Tloušťka");
    switch (rovina) {
    case TRovina::XY:
        return {sirka, tloustka};
    case TRovina::YZ:
        return {delka, tloustka};
    default:
        return {delka, sirka};
    }
}

QString TextSekce(const TRez& rez) {
    return QStringLiteral("Sekce %1 = %2 mm").arg(rez.s).arg(FixedText(rez.c, 5, 0));
}

QString PopisZony(TRovina rovina, double c, const TZonyRezu& z, bool poleView) {
    QString popis;
    // Later tests overwrite earlier ones, so their order decides overlaps. With Height = 200 and
    // dh = 10, the core is 90 < c < 110 and the surface is 0 ≤ c < 10 or 190 < c ≤ 200; if a thin
    // strand makes the bands overlap, the surface caption wins.
    if (rovina == TRovina::XZ) {
        if (Mezi(z.Height / 2 - z.dh, c, z.Height / 2 + z.dh))
            popis = QStringLiteral("Jádro");
        if (0 <= c && c < z.dh)
            popis = QStringLiteral("Povrch");
        if (z.Height - z.dh < c && c <= z.Height)
            popis = QStringLiteral("Povrch");
    } else if (rovina == TRovina::YZ) {
        // The section runs over the half width: the centre line at 0, the narrow side at
        // half the width.
        if (0 <= c && c < z.dw)
            popis = QStringLiteral("Jádro");
        if (z.Width / 2 - z.dw < c && c <= z.Width / 2)
            popis = QStringLiteral("Povrch");
    } else if (rovina == TRovina::XY && z.Kontext) {
        const TGrafKontext& k = *z.Kontext;
        // A quarter of the circle's circumference for the machine radius.
        const double oblouk = k.Radius * std::numbers::pi / 2;
        const double a = k.CrystHeight - k.Level;
        const QString sek = QStringLiteral("Sekundární zóna chlazení");
        if (Mezi(0, c, a))
            popis = QStringLiteral("Krystalizátor");
        if (poleView) {
            // The field view puts the end of the radius at a different place from the zone view's
            // b, and has no curve zone.
            const double e = oblouk - k.CrystHeight / 2 - k.Level;
            if (Mezi(a, c, e))
                popis = sek + QStringLiteral(" = rádius");
            if (Mezi(e, c, e + k.StraightPart))
                popis = sek;
            if (c > e + k.StraightPart)
                popis = QStringLiteral("Terciální zóna");
            // Tested last, so a band of one slice step on either side of a + 220 mm overrides any
            // zone caption.
            if (Mezi(a + 220 - z.dz, c, a + 220 + z.dz))
                popis = QStringLiteral("Pyrometery");
        } else {
            const double b = oblouk + k.UppCrystPart - k.Level;
            const double cc = oblouk + k.CrystHeight - k.Level + k.CurvePart;
            if (Mezi(a, c, b))
                popis = sek + QStringLiteral(" = rádius");
            if (Mezi(b, c, cc))
                popis = sek + QStringLiteral(" = křivka");
            if (Mezi(cc, c, cc + k.StraightPart))
                popis = sek;
            if (c > cc + k.StraightPart)
                popis = QStringLiteral("Terciální zóna");
        }
    }
    return popis;
}

// Only the index is checked; the coordinate is kept as it was.
TRez PlatnyRez(TRez rez, int pocet) {
    if (rez.s < 0 || rez.s > pocet - 1)
        return {0, 0.0, true};
    return rez;
}

QColor BarvaBGR(unsigned bgr) {
    // The low byte is red, so 0x0000FF gives (255, 0, 0); the top byte is ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
