#include "results/UtKontury.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

TMrizka Mrizka(int nx, int ny, const std::function<double(int, int)>& f) {
    TMrizka m;
    m.Nx = nx;
    m.Ny = ny;
    for (int iy = 0; iy < ny; ++iy)
        for (int ix = 0; ix < nx; ++ix)
            m.Hodnoty.push_back(f(ix, iy));
    return m;
}

// Segments compared without regard to their direction or order.
bool Obsahuje(const std::vector<TUsecka>& usecky, QPointF a, QPointF b) {
    auto blizko = [](QPointF p, QPointF q) {
        return std::abs(p.x() - q.x()) < 1e-12 && std::abs(p.y() - q.y()) < 1e-12;
    };
    for (const TUsecka& u : usecky)
        if ((blizko(u.A, a) && blizko(u.B, b)) || (blizko(u.A, b) && blizko(u.B, a)))
            return true;
    return false;
}

TEST(Izocary, PlaneGivesTheStraightLineThroughTheCrossingsOfEveryCell) {
    // v = x + 2y on a 4 x 3 grid at spacing 10 from (100, 50): the level 2.5 runs along
    // x + 2y = 2.5 in grid units; each endpoint lies on it and on a cell edge.
    TMrizka m = Mrizka(4, 3, [](int ix, int iy) { return ix + 2.0 * iy; });
    m.X0 = 100;
    m.Y0 = 50;
    m.Dx = m.Dy = 10;
    const std::vector<TUsecka> cara = Izocara(m, 2.5);
    ASSERT_EQ(cara.size(), 4u); // cells (2, 0), (1, 0), (0, 0), (0, 1)
    double delka = 0;
    for (const TUsecka& u : cara)
        for (QPointF p : {u.A, u.B}) {
            const double gx = (p.x() - 100) / 10, gy = (p.y() - 50) / 10;
            EXPECT_NEAR(gx + 2 * gy, 2.5, 1e-12);
            EXPECT_TRUE(gx == std::floor(gx) || gy == std::floor(gy)) << gx << " " << gy;
        }
    for (const TUsecka& u : cara)
        delka += std::hypot(u.B.x() - u.A.x(), u.B.y() - u.A.y());
    // From (2.5, 0) to (0, 1.25) in grid units, times the spacing.
    EXPECT_NEAR(delka, 10 * std::hypot(2.5, 1.25), 1e-9);
    // A level outside the values crosses nothing.
    EXPECT_TRUE(Izocara(m, 9.0).empty());
    EXPECT_TRUE(Izocara(m, -0.1).empty());
}

TEST(Izocary, SaddleIsResolvedByTheMeanOfTheCell) {
    // Corners 1 at (0, 0) and (1, 1), 0 at the other two: the mean is 0.5.
    const TMrizka m = Mrizka(2, 2, [](int ix, int iy) { return ix == iy ? 1.0 : 0.0; });
    struct {
        double uroven;
        QPointF a1, b1, a2, b2;
    } pripady[] = {
        // Mean at or above the level: the high corners stay joined, the low ones are cut off.
        {0.5, {0.5, 0}, {1, 0.5}, {0, 0.5}, {0.5, 1}},
        {0.4, {0.6, 0}, {1, 0.4}, {0, 0.6}, {0.4, 1}},
        // Mean below the level: the high corners are cut off.
        {0.6, {0, 0.4}, {0.4, 0}, {1, 0.6}, {0.6, 1}},
    };
    for (const auto& p : pripady) {
        const std::vector<TUsecka> cara = Izocara(m, p.uroven);
        ASSERT_EQ(cara.size(), 2u) << p.uroven;
        EXPECT_TRUE(Obsahuje(cara, p.a1, p.b1)) << p.uroven;
        EXPECT_TRUE(Obsahuje(cara, p.a2, p.b2)) << p.uroven;
    }
}

TEST(Izocary, LevelThroughNodesIsDrawnOnceAndATouchingCornerDrawsNothing) {
    // v = x: the level 1 passes through the middle column of nodes.
    const TMrizka m = Mrizka(3, 3, [](int ix, int) { return double(ix); });
    const std::vector<TUsecka> cara = Izocara(m, 1.0);
    ASSERT_EQ(cara.size(), 2u);
    EXPECT_TRUE(Obsahuje(cara, {1, 0}, {1, 1}));
    EXPECT_TRUE(Obsahuje(cara, {1, 1}, {1, 2}));
    // A peak that just reaches the level at one corner: no segment of zero length.
    const TMrizka vrchol = Mrizka(2, 2, [](int ix, int iy) { return ix + iy == 2 ? 1.0 : 0.0; });
    EXPECT_TRUE(Izocara(vrchol, 1.0).empty());
}

TEST(Izocary, MissingValuesAndTooSmallGridsCutNothing) {
    TMrizka m = Mrizka(3, 2, [](int ix, int) { return double(ix); });
    m.Hodnoty[0] = std::nan(""); // the first cell loses a corner
    const std::vector<TUsecka> cara = Izocara(m, 1.5);
    ASSERT_EQ(cara.size(), 1u);
    EXPECT_TRUE(Obsahuje(cara, {1.5, 0}, {1.5, 1}));
    EXPECT_TRUE(Izocara(m, 0.5).empty());
    for (const TMrizka& mala : {Mrizka(1, 5, [](int, int iy) { return double(iy); }),
                                Mrizka(5, 1, [](int ix, int) { return double(ix); }), TMrizka{}})
        EXPECT_TRUE(Izocara(mala, 0.5).empty());
    TMrizka kratka = Mrizka(3, 3, [](int, int) { return 1.0; });
    kratka.Hodnoty.pop_back(); // fewer values than nodes
    EXPECT_TRUE(Izocara(kratka, 0.5).empty());
    EXPECT_TRUE(PasmaMrizky(kratka, {{1, Qt::red}}, 2).Hodnoty.empty());
}

TEST(UrovneKontur, SortedByValueKeepingTheirColours) {
    const std::vector<TUroven> serazene =
        SeradUrovne({{1450, Qt::magenta}, {1440, Qt::yellow}, {1600, Qt::red}, {1440, Qt::cyan}});
    ASSERT_EQ(serazene.size(), 4u);
    const double hodnoty[] = {1440, 1440, 1450, 1600};
    const QColor barvy[] = {Qt::yellow, Qt::cyan, Qt::magenta, Qt::red};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(serazene[n].Hodnota, hodnoty[n]);
        EXPECT_EQ(serazene[n].Barva, barvy[n]);
    }
}

TEST(UrovneKontur, ValueFallsIntoTheFirstLevelItDoesNotExceed) {
    const std::vector<TUroven> u = {{100, Qt::blue}, {3500, Qt::green}, {4500, Qt::red}};
    struct {
        double v;
        int pasmo;
    } pripady[] = {{-5, 0}, {100, 0}, {100.5, 1}, {3500, 1}, {4000, 2}, {4500, 2}, {9000, 2}};
    for (const auto& p : pripady)
        EXPECT_EQ(PasmoHodnoty(u, p.v), p.pasmo) << p.v;
    EXPECT_EQ(PasmoHodnoty(u, std::nan("")), -1);
    EXPECT_EQ(PasmoHodnoty({}, 5.0), -1);
}

TEST(UrovneKontur, BandsOfAPlaneSampledFinerFollowTheInterpolatedValue) {
    // v = 10 x on 3 x 2 nodes, sampled 4 times finer: sample x' has the value 2.5 x'.
    TMrizka m = Mrizka(3, 2, [](int ix, int) { return 10.0 * ix; });
    m.Dx = 2.0;
    const std::vector<TUroven> u = {{5, Qt::blue}, {12, Qt::green}, {20, Qt::red}};
    const TMrizka pasma = PasmaMrizky(m, u, 4);
    ASSERT_EQ(pasma.Nx, 9);
    ASSERT_EQ(pasma.Ny, 5);
    EXPECT_DOUBLE_EQ(pasma.Dx, 0.5);
    EXPECT_DOUBLE_EQ(pasma.X(8), 4.0);
    const int ocekavane[] = {0, 0, 0, 1, 1, 2, 2, 2, 2}; // values 0, 2.5 .. 20
    for (int y = 0; y < pasma.Ny; ++y)
        for (int x = 0; x < pasma.Nx; ++x)
            EXPECT_EQ(pasma(x, y), ocekavane[x]) << x << "," << y;
}

} // namespace
