/*
 * Tests of the plane views of the temperature field. They cover picking the nearest section index
 * and rechecking a kept one, and the step, limit and count of each plane. They also cover the
 * points a plane yields with the width mirrored about the centre line, the grid and surface rows
 * built from those points, and the captions, titles and colours shown with a section. Fields come
 * from PoleUzlu with node values from TUzlu. Point sets are compared as multisets, so order is
 * ignored but duplicates count.
 */
#include "results/UtRovina.h"

#include "tests/results/PohledyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <tuple>

namespace {

using namespace restest;

// The coordinate divided by the step is rounded to an index. For example, 25 / 10 = 2.5 rounds to
// the even 2, giving coordinate 20, and 45.1 / 10 rounds to 5, which equals the count. Any index
// outside 0 to count - 1, and any zero, negative or NaN step or coordinate, falls back to section
// 0 at 0.
TEST(RezRoviny, IndexOfTheNearestNodeWithinBothBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double c, krok;
        int pocet;
        int s;
        double cRez;
    } pripady[] = {
        {25, 10, 5, 2, 20},                         // halves go to the even neighbour
        {35, 10, 5, 4, 40},  {44.9, 10, 5, 4, 40},  // the last node
        {45.1, 10, 5, 0, 0},                        // beyond the last node
        {50, 10, 5, 0, 0},                          // index equal to the count
        {-6, 10, 5, 0, 0},   {125, 25, 11, 5, 125}, // the middle of a 250 mm slab with dh 25
        {30, 0, 5, 0, 0},                           // zero step
        {30, -10, 5, 0, 0},  {30, nan, 5, 0, 0},
        {nan, 10, 5, 0, 0},  {0, 10, 0, 0, 0}, // a field without sections
    };
    for (const auto& p : pripady) {
        const TRez r = IndexRezu(p.c, p.krok, p.pocet);
        EXPECT_EQ(std::make_pair(r.s, r.c), std::make_pair(p.s, p.cRez)) << p.c << " " << p.krok;
    }
    // A section kept from an earlier field: valid while it lies inside the new one.
    EXPECT_EQ(PlatnyRez({3, 30}, 4).s, 3);
    // An index equal to the new field's count lies outside it, so both the index and the
    // coordinate reset to zero.
    EXPECT_EQ(std::make_pair(PlatnyRez({4, 40}, 4).s, PlatnyRez({4, 40}, 4).c),
              std::make_pair(0, 0.0));
    EXPECT_EQ(PlatnyRez({-1, 5}, 4).s, 0);
}

TEST(RezRoviny, StepLimitAndCountOfEachPlane) {
    const TTemperatureFile pole = PoleUzlu(5, 4, 3);
    const TSlab slab = SlabPohledu();
    auto trojice = [&](TRovina r) {
        const TRozsahRoviny x = RozsahRoviny(r, slab, pole, 30000);
        return std::make_tuple(x.Krok, x.Mez, x.Pocet);
    };
    // The counts follow the field's dimensions (5, 4, 3): XZ has one per row (4), XY one per slice
    // (3) and YZ one per column (5). XY takes its limit from the 30000 passed in.
    EXPECT_EQ(trojice(TRovina::XZ), std::make_tuple(10.0, 40.0, 4));
    EXPECT_EQ(trojice(TRovina::XY), std::make_tuple(20.0, 30000.0, 3));
    EXPECT_EQ(trojice(TRovina::YZ), std::make_tuple(10.0, 100.0, 5));
}

// Converting to float tuples matches the float components of QVector3D, so the multiset compares
// exactly and keeps the duplicate centre-line point.
std::multiset<std::tuple<float, float, float>> Mnozina(const std::vector<QVector3D>& body) {
    std::multiset<std::tuple<float, float, float>> m;
    for (const QVector3D& b : body)
        m.insert({b.x(), b.y(), b.z()});
    return m;
}

TEST(BodyRoviny, EachPlaneMirrorsTheWidthAboutTheCentreLine) {
    const int nw = 3, nh = 2, nz = 4;
    const TTemperatureFile pole = PoleUzlu(nw, nh, nz);
    std::vector<QVector3D> xz, xy, yz;
    // Each column i is expected at both nw + i and nw - i, as (slice, temperature, mirrored
    // position). The column i = 0 therefore appears twice, at nw.
    for (int i = 0; i < nw; ++i)
        for (int k = 0; k < nz; ++k) {
            xz.emplace_back(k, TUzlu(i, 1, k), nw + i);
            xz.emplace_back(k, TUzlu(i, 1, k), nw - i);
        }
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j) {
            xy.emplace_back(nw + i, TUzlu(i, j, 3), j);
            xy.emplace_back(nw - i, TUzlu(i, j, 3), j);
        }
    // The YZ plane takes one column and is not mirrored.
    for (int j = 0; j < nh; ++j)
        for (int k = 0; k < nz; ++k)
            yz.emplace_back(k, TUzlu(2, j, k), j);
    EXPECT_EQ(Mnozina(BodyRoviny(pole, TRovina::XZ, 1)), Mnozina(xz));
    EXPECT_EQ(Mnozina(BodyRoviny(pole, TRovina::XY, 3)), Mnozina(xy));
    EXPECT_EQ(Mnozina(BodyRoviny(pole, TRovina::YZ, 2)), Mnozina(yz));
    // The centre-line node is given twice, at nw.
    EXPECT_EQ(Mnozina(BodyRoviny(pole, TRovina::XZ, 1)).count({0.0f, float(TUzlu(0, 1, 0)), 3.0f}),
              2u);
}

// An index at or past the plane's count, a negative index, the Zadna plane, the PoleVetsiNezPole
// field and an empty field each give no points.
TEST(BodyRoviny, NothingOutsideThePlaneOrTheFieldsArrays) {
    const TTemperatureFile pole = PoleUzlu(3, 2, 4);
    for (auto [rovina, s] : {std::pair{TRovina::XZ, 2},
                             {TRovina::XY, 4},
                             {TRovina::YZ, 3},
                             {TRovina::XZ, -1},
                             {TRovina::Zadna, 0}})
        EXPECT_TRUE(BodyRoviny(pole, rovina, s).empty());
    EXPECT_TRUE(BodyRoviny(PoleVetsiNezPole(), TRovina::XZ, 0).empty());
    EXPECT_TRUE(BodyRoviny(PoleUzlu(0, 0, 0), TRovina::XY, 0).empty());
}

TEST(BodyRoviny, GridOfTheLongitudinalPlaneAndTheRowsOfItsSurface) {
    const int nw = 3, nz = 4;
    const TTemperatureFile pole = PoleUzlu(nw, 2, nz);
    const TMrizka m = MrizkaBodu(BodyRoviny(pole, TRovina::XZ, 1));
    // The two copies of the centre-line node merge, so the mirrored width gives 2 * 3 - 1 = 5 rows
    // over the 4 slices.
    ASSERT_EQ(std::make_pair(m.Nx, m.Ny), std::make_pair(nz, 2 * nw - 1));
    EXPECT_EQ(std::make_tuple(m.X0, m.Dx, m.Y0, m.Dy), std::make_tuple(0.0, 1.0, 1.0, 1.0));
    for (int z = 1; z <= 2 * nw - 1; ++z)
        for (int k = 0; k < nz; ++k)
            EXPECT_FLOAT_EQ(float(m(k, z - 1)), float(TUzlu(std::abs(z - nw), 1, k))) << z << k;
    const auto radky = RadkyPlochy(m);
    ASSERT_EQ(radky.size(), 5u);
    // Row index 4 is z = 5. Its point at slice 2 carries 5 = nw + 2 as its position across.
    EXPECT_EQ(radky[4][2], QVector3D(2, float(TUzlu(2, 1, 2)), 5));
    // One node across: a grid of one row, which no contour or surface draws.
    const TMrizka uzka = MrizkaBodu(BodyRoviny(PoleUzlu(1, 2, 4), TRovina::XZ, 0));
    EXPECT_EQ(uzka.Ny, 1);
    EXPECT_FALSE(uzka.Platna());
    EXPECT_FALSE(MrizkaBodu({}).Platna());
}

TEST(PopisZony, CaptionsOfTheSectionInEachPlane) {
    const TGrafKontext k = KontextPohledu(); // mould 900, level 100, radius 8000
    const TZonyRezu z{250, 1500, 25, 25, 20, &k};
    // The cases sit just inside or beyond bounds built from the arc length 8000 pi / 2 and the
    // context's mould values. The flag picks a second caption for the same coordinate, such as
    // Pyrometery at a + 220.
    const double a = 800, oblouk = 8000 * std::numbers::pi / 2;
    const double b = oblouk + k.UppCrystPart - 100, c = oblouk + 900 - 100 + 2000;
    const double e = oblouk - 450 - 100;
    struct {
        TRovina rovina;
        double c;
        bool pole;
        const char* popis;
    } pripady[] = {
        {TRovina::XZ, 125, false, "Jádro"},
        {TRovina::XZ, 0, true, "Povrch"},
        {TRovina::XZ, 250, false, "Povrch"},
        {TRovina::XZ, 225, false, ""}, // on the bound: no caption from that test
        {TRovina::XZ, 50, false, ""},
        {TRovina::YZ, 0, false, "Jádro"},
        {TRovina::YZ, 750, true, "Povrch"},
        {TRovina::YZ, 400, false, ""},
        {TRovina::XY, 400, false, "Krystalizátor"},
        {TRovina::XY, a, false, ""},
        {TRovina::XY, a + 220, false, "Sekundární zóna chlazení = rádius"},
        {TRovina::XY, a + 220, true, "Pyrometery"},
        {TRovina::XY, (b + c) / 2, false, "Sekundární zóna chlazení = křivka"},
        {TRovina::XY, c + 10, false, "Sekundární zóna chlazení"},
        {TRovina::XY, c + 4010, false, "Terciální zóna"},
        {TRovina::XY, e + 10, true, "Sekundární zóna chlazení"},
        {TRovina::XY, e + 4010, true, "Terciální zóna"},
    };
    // An empty expected caption means the coordinate falls in no zone of that plane.
    for (const auto& p : pripady)
        EXPECT_EQ(PopisZony(p.rovina, p.c, z, p.pole), QString::fromUtf8(p.popis))
            << int(p.rovina) << " " << p.c;
}

TEST(PopisZony, TitleSectionTextAndFormColours) {
    EXPECT_EQ(TitulekRoviny(TRovina::XZ), QStringLiteral("Teplotní pole v podélném řezu"));
    EXPECT_EQ(TitulekRoviny(TRovina::YZ), QStringLiteral("Teplotní pole v podélném řezu"));
    EXPECT_EQ(TitulekRoviny(TRovina::XY), QStringLiteral("Teplotní pole v příčném řezu"));
    EXPECT_EQ(TextSekce({2, 20}), QStringLiteral("Sekce 2 =    20 mm"));
    // 12345.6 rounds to 12346, and numbers are right-aligned in five characters.
    EXPECT_EQ(TextSekce({0, 12345.6}), QStringLiteral("Sekce 0 = 12346 mm"));
    // The low byte becomes red and the high byte blue, so 0xFF0000 is pure blue.
    EXPECT_EQ(BarvaBGR(0x01C8FF), QColor(0xFF, 0xC8, 0x01));
    EXPECT_EQ(BarvaBGR(0xFF0000), QColor(Qt::blue));
}

} // namespace
