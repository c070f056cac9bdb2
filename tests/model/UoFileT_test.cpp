/*
 * Exercises TTemperatureFile, a per-node temperature and enthalpy field of a strand, and what
 * ComputeTuhnuti derives from it. Per section node it gives solidus and liquidus positions and
 * times; for the whole field it gives the metallurgical length and pool with reached flags,
 * removed heat per slice and per segment, solidus and liquidus shares, and pyrometer readings.
 * Each test builds its field through Field, then calls ComputeTuhnuti with the same geometry and
 * inputs from Steel. Results and reached flags live in the object, so Snapshot and Reset are
 * checked for whether they carry or drop them.
 */
#include "model/UoFileT.h"

#include "tests/support/FrontyTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

using TNodeFn = std::function<double(int i, int j, int k)>;

// Node spacings default to 10 and 10 across the section and 100 along the strand; the seventh
// value, 250, is the one that reappears in the expected KonstantaTuhnuti.
TFieldGeometry Grid(int nw, int nh, int nz, double dw = 10, double dh = 10, double dz = 100) {
    return {nw, nh, nz, dw, dh, dz, 250};
}

// A field of the grid with T (and H) given per node; the extra entries stay 0.
TTemperatureFile Field(const TFieldGeometry& g, const TNodeFn& t, const TNodeFn& h = nullptr,
                       const std::vector<double>& segmentEnds = {}, double hladina = 100) {
    TTemperatureFile pole;
    // Reset must come first: it sizes every array to the counts plus one and zeroes it, so the
    // writes below land in storage of the right size.
    pole.Reset(g, segmentEnds, hladina);
    for (int i = 0; i < g.nw; ++i)
        for (int j = 0; j < g.nh; ++j)
            for (int k = 0; k < g.nz; ++k) {
                pole.SetT(i, j, k, t(i, j, k));
                // Tests that pass no h leave every enthalpy at the value Reset gave it.
                if (h)
                    pole.SetH(i, j, k, h(i, j, k));
            }
    return pole;
}

// Liquidus 1500 and solidus 1400 are the thresholds the front tests interpolate against, and Level
// 100 matches Field's default hladina; at CastSpeed 1 a gap of d mm between the fronts becomes d /
// 1000 · 60 seconds, so 200 mm gives 12 s.
TTuhnutiInputs Steel(double v = 1.0) {
    TTuhnutiInputs in;
    in.Tlikvidus = 1500;
    in.TSolidus = 1400;
    in.CastSpeed = v;
    in.Level = 100;
    return in;
}

// The same temperature profile along every cross-section node.
TNodeFn Along(std::vector<double> profile) {
    // The profile is captured by value and must hold at least nz entries; i and j are ignored.
    return [profile](int, int, int k) { return profile[k]; };
}

} // namespace

// ---------------------------------------------------------------- storage and accessors

TEST(TemperatureField, ResetSizesOneMoreThanTheCountsAndClears) {
    TTemperatureFile pole;
    pole.Reset(Grid(4, 3, 7), {}, 100);
    // nw and nz keep the grid counts as given, while every array below gets one more entry per
    // direction.
    EXPECT_EQ(pole.nw, 4);
    EXPECT_EQ(pole.nz, 7);
    // 4 x 3 x 7 nodes are stored as 5 x 4 x 8, with the extra layer at index nw, nh and nz.
    EXPECT_EQ(pole.PoleTeplot.Size1(), 5);
    EXPECT_EQ(pole.PoleTeplot.Size2(), 4);
    EXPECT_EQ(pole.PoleTeplot.Size3(), 8);
    // PoleTuhnuti keeps three values per section node, as the front tests read them: the solidus
    // position at index 0, the liquidus position at 1 and the solidification time at 2.
    EXPECT_EQ(pole.PoleTuhnuti.Size3(), 3);
    // Per-slice vectors also follow nz + 1.
    EXPECT_EQ(pole.EntalpieRezu.size(), 8u);
    EXPECT_EQ(pole.OdvedeneTeplo.size(), 8u);
    // Reset puts the temperature range back to 600 and 1600.
    EXPECT_EQ(pole.Tmax, 1600.0);
    EXPECT_EQ(pole.Tmin, 600.0);
    pole.SetT(3, 2, 6, 1234.5);
    pole.SetH(1, 0, 2, 7.0e9);
    EXPECT_EQ(pole.PoleTeplot[3][2][6], 1234.5);
    EXPECT_EQ(pole.GetT(3, 2, 6), 1234.5);
    EXPECT_EQ(pole.PoleEntalpie[1][0][2], 7.0e9);
    pole.PoleTeplot[0][1][5] = 999;
    EXPECT_EQ(pole.GetT(0, 1, 5), 999.0);
    // The extra entry at (nw, nh, nz) can be read and reads 0 after Reset.
    EXPECT_EQ(pole.GetT(4, 3, 7), 0.0);
    pole.OdlitadelkaZmena = 5;
    // A second Reset with the same grid still clears the written values and OdlitadelkaZmena.
    pole.Reset(Grid(4, 3, 7), {}, 100);
    EXPECT_EQ(pole.GetT(3, 2, 6), 0.0);
    EXPECT_EQ(pole.OdlitadelkaZmena, 0.0);
}

TEST(TemperatureField, CreatedEmptyWithTheRangeInsideOut) {
    // The first value of the pair goes into Tmax and the second into Tmin, so here Tmax sits below
    // Tmin; all counts are zero.
    TTemperatureFile pole({500, 1550});
    EXPECT_EQ(pole.nw + pole.nh + pole.nz, 0);
    EXPECT_EQ(pole.Tmax, 500.0);
    EXPECT_EQ(pole.Tmin, 1550.0);
    EXPECT_EQ(pole.MaxIZ(), 0);
    EXPECT_EQ(pole.MetalurgickaDelka, 0.0);
    // The per-segment heat vector has at least 20 slots before any geometry is set.
    EXPECT_GE(pole.OdvedeneTeploSegment.size(), 20u);
}

TEST(TemperatureField, CastLengthSetsTheReachedSlice) {
    struct Case {
        double metres, dz;
        int maxIZ;
    } cases[] = {{12.5, 20, 625}, {0.5, 200, 2}, {1.5, 200, 8}, {1.0, 0, 0}, {-0.2, 100, -2}};
    // MaxIZ is the cast length in mm divided by dz and rounded half to even. So 12500/20 gives
    // 625, 500/200 = 2.5 gives 2, 1500/200 = 7.5 gives 8, and -200/100 gives -2. A zero dz gives
    // 0.
    for (const Case& c : cases) {
        TTemperatureFile pole;
        pole.SetOdlitadelka(c.metres, c.dz);
        EXPECT_EQ(pole.Odlitadelka(), c.metres);
        EXPECT_EQ(pole.MaxIZ(), c.maxIZ) << c.metres << " m, dz " << c.dz;
    }
}

TEST(TemperatureField, SnapshotIsAnIndependentCopy) {
    TTemperatureFile pole =
        Field(Grid(3, 3, 8), Along({1610, 1560, 1510, 1460, 1410, 1360, 1310, 1260}));
    TTemperatureFile copy = pole.Snapshot();
    // The original is changed after copying and only the copy is computed, so 1410 at (1, 1, 4)
    // and the untouched original show the two share neither storage nor results.
    pole.SetT(1, 1, 4, 0);
    copy.ComputeTuhnuti(Grid(3, 3, 8), Steel());
    EXPECT_EQ(copy.GetT(1, 1, 4), 1410.0);
    // Solidus 1400 lies between slice 4 (1410) and slice 5 (1360), 10/50 of the way, which gives
    // 4.2 · 100 = 420 mm.
    EXPECT_NEAR(copy.MetalurgickaDelka, 420, 1e-9);
    EXPECT_EQ(pole.MetalurgickaDelka, 0.0);
}

// ---------------------------------------------------------------- surface temperatures

TEST(TemperatureFieldSurface, MeansOfTheFaceNodes) {
    // Each node value encodes its indexes: 1000 + 100 i + 10 j + k.
    TTemperatureFile pole =
        Field(Grid(3, 4, 5), [](int i, int j, int k) { return 1000 + 100 * i + 10 * j + k; });
    // The narrow face is j = 0 and averages nodes i and i + 1 on slice k.
    EXPECT_EQ(pole.GetTPovrchMalyR(0, 2), (1002 + 1102) / 2.0);
    // The wide face is j = nh - 1 = 3, again averaging nodes i and i + 1.
    EXPECT_EQ(pole.GetTPovrchVelkyR(1, 3), (1133 + 1233) / 2.0);
    // The side face is i = nw - 1 = 2 and averages nodes j and j + 1.
    EXPECT_EQ(pole.GetTPovrchBok(1, 4), (1214 + 1224) / 2.0);
    // The last node pairs with the extra (zero) entry, as the fallback rule expects.
    EXPECT_EQ(pole.GetTPovrchMalyR(2, 1), 1201 / 2.0);
}

TEST(TemperatureFieldSurface, FallbackBelowTheRangeOrOutsideTheField) {
    // With every node at 550, the face mean is low enough that the replacement value for the slice
    // is returned; 1001 slices keep k = 1000 inside the field.
    TTemperatureFile cold = Field(Grid(3, 2, 1001), [](int, int, int) { return 550.0; });
    // The replacement depends only on k: 1300 at slice 0 and about 1278.26 at slice 1000.
    EXPECT_NEAR(cold.GetTPovrchMalyR(0, 1000), 1300 - 500000.0 / 23000, 1e-9);
    EXPECT_NEAR(cold.GetTPovrchMalyR(0, 1000), 1278.26, 0.005);
    EXPECT_EQ(cold.GetTPovrchBok(0, 0), 1300.0);
    // At 1400 the field itself never needs the replacement, so any replacement below comes only
    // from an index outside the field.
    TTemperatureFile hot = Field(Grid(3, 2, 5), [](int, int, int) { return 1400.0; });
    struct Case {
        double actual;
        int k;
    } outside[] = {
        {hot.GetTPovrchMalyR(0, 40), 40},
        {hot.GetTPovrchVelkyR(5, 2), 2},
        {hot.GetTPovrchBok(-1, 3), 3},
        {hot.GetTPovrchMalyR(0, -1), -1},
        {TTemperatureFile().GetTPovrchVelkyR(0, 7), 7},
    };
    // Each case lies outside the field: k beyond nz, i past nw, a negative index, or a field with
    // no nodes. The replacement for that k is returned even when k is negative.
    for (const Case& c : outside)
        EXPECT_EQ(c.actual, TTemperatureFile::GetTPovrchNahradni(c.k)) << c.k;
}

// ---------------------------------------------------------------- Tmin / Tmax

TEST(TemperatureFieldRange, TableOfFields) {
    struct Case {
        const char* name;
        TFieldGeometry grid;
        TNodeFn t;
        double tmin, tmax;
    } cases[] = {
        {"empty", Grid(0, 0, 0), [](int, int, int) { return 0.0; }, 600, 1600},
        {"all below the range", Grid(2, 2, 3), [](int, int, int) { return 300.0; }, 600, 600},
        {"inside", Grid(2, 3, 4), [](int i, int j, int k) { return 1000.0 + i + 10 * j + 100 * k; },
         1000, 1321},
        {"beyond both ends", Grid(2, 2, 2), [](int i, int, int) { return i ? 1700.0 : 500.0; }, 600,
         1600},
    };
    // Both values are clamped into 600..1600: all-300 gives 600 for both, and 500 and 1700 give
    // the two limits. In the inside case the zero extra entries are left out, since otherwise Tmin
    // would drop to 600; 1321 is node (1, 2, 3).
    for (const Case& c : cases) {
        TTemperatureFile pole = Field(c.grid, c.t);
        pole.ComputeTminTmax();
        EXPECT_EQ(pole.Tmin, c.tmin) << c.name;
        EXPECT_EQ(pole.Tmax, c.tmax) << c.name;
    }
}

// ---------------------------------------------------------------- solidification fronts

TEST(TemperatureFieldFronts, LinearProfileGivesTheInterpolatedFronts) {
    // T = 1610 - 50 k: liquidus 1500 at k = 2.2, solidus 1400 at k = 4.2.
    TTemperatureFile pole = Field(Grid(3, 2, 8), [](int, int, int k) { return 1610.0 - 50 * k; });
    // Every node has the same profile, so every node gets the same fronts and one node stands for
    // all.
    pole.ComputeTuhnuti(Grid(3, 2, 8), Steel(1.0));
    // Index 1 holds the liquidus position: 1500 is 110/50 = 2.2 slices down, at 100 mm per slice.
    EXPECT_NEAR(pole.PoleTuhnuti[1][1][1], 220.0, 1e-9);
    EXPECT_NEAR(pole.PoleTuhnuti[1][1][0], 420.0, 1e-9);
    EXPECT_NEAR(pole.PoleTuhnuti[2][0][2], 0.2 / (1.0 / 60), 1e-9); // 12 s
    // The metallurgical length is the deepest solidus over the section and the pool the deepest
    // liquidus.
    EXPECT_NEAR(pole.MetalurgickaDelka, 420.0, 1e-9);
    EXPECT_NEAR(pole.MetalurgickyPool, 220.0, 1e-9);
    EXPECT_NEAR(pole.CasTuhnutiMax, 12.0, 1e-9);
    // The constant is 250 / (2 · sqrt(L / v)), with L the metallurgical length in metres, here
    // 0.42 m at v = 1.
    EXPECT_NEAR(pole.KonstantaTuhnuti, 250 / (2 * std::sqrt(0.42)), 1e-9);
}

TEST(TemperatureFieldFronts, EdgeCasesAlongTheStrand) {
    struct Case {
        const char* name;
        std::vector<double> profile;
        double zS, zL;
        bool solidus, likvidus; // reached
    } cases[] = {
        {"never solidified", {1600, 1600, 1600, 1600, 1600}, 24000, 24000, false, false},
        {"below liquidus at slice 1",
         {1520, 1480, 1300, 1300, 1300},
         100 + 80 * 100 / 180.0,
         20 * 100 / 40.0,
         true,
         true},
        {"equal at the crossing",
         {1450, 1450, 1300, 1300, 1300},
         100 + 50 * 100 / 150.0,
         0,
         true,
         true},
        {"equal below both limits", {1350, 1350, 1300, 1300, 1300}, 0, 0, true, true},
        {"slice 0 is never examined", {1300, 1600, 1600, 1600, 1600}, 24000, 24000, false, false},
        {"liquidus only",
         {1600, 1550, 1450, 1420, 1410},
         24000,
         100 + 50 * 100 / 100.0,
         false,
         true},
    };
    for (const Case& c : cases) {
        TTemperatureFile pole = Field(Grid(2, 2, 5), Along(c.profile));
        // Fronts are sought from slice 1 on, between slices k - 1 and k. For 1520 then 1480, the
        // liquidus is halfway, at 50 mm. For 1480 then 1300, the solidus is 80/180 of the way from
        // slice 1, at 144.4 mm. Equal temperatures put the front at slice k - 1, here 0.
        pole.ComputeTuhnuti(Grid(2, 2, 5), Steel(1.0));
        // An unreached front is written as 24000 mm.
        EXPECT_NEAR(pole.PoleTuhnuti[1][0][0], c.zS, 1e-9) << c.name;
        EXPECT_NEAR(pole.PoleTuhnuti[1][0][1], c.zL, 1e-9) << c.name;
        EXPECT_EQ(pole.Fronta(1, 0, TTemperatureFile::FrontaSolidu).Dosazena, c.solidus) << c.name;
        EXPECT_EQ(pole.Fronta(1, 0, TTemperatureFile::FrontaLikvidu).Dosazena, c.likvidus)
            << c.name;
        // No solidification time for a node that never solidifies.
        EXPECT_NEAR(pole.PoleTuhnuti[0][1][2], c.solidus ? (c.zS - c.zL) / 1000 * 60 : 0.0, 1e-9)
            << c.name;
        // With one profile for all nodes, the metallurgical length equals the solidus of any node,
        // whether reached or 24000.
        EXPECT_NEAR(pole.MetalurgickaDelka, c.zS, 1e-9) << c.name;
        EXPECT_EQ(pole.MetalurgickaDelkaDosazena, c.solidus) << c.name;
        EXPECT_EQ(pole.MetalurgickyPoolDosazen, c.likvidus) << c.name;
    }
}

// A front is a position wherever it lies, also at or beyond the 24 m that the files write
// for a front never reached; a section with one node that never reaches the solidus (the
// liquidus) has no metallurgical length (pool), however deep the other nodes reached.
TEST(TemperatureFieldFronts, ReachedFrontsAreRealPositionsAtAnyDepth) {
    using namespace frontytest;
    const double never = 32000; // liquidus at 29.5 m, solidus beyond the 30.5 m strand
    struct Case {
        const char* name;
        double centre, others;
        TPolohaFronty delka, pool;
    } cases[] = {
        {"centre at 25.8 m", 25800, 22000, TPolohaFronty::V(25800),
         TPolohaFronty::V(25800 - OdstupLikvidu)},
        {"pool beyond 24 m too", 29000, 27000, TPolohaFronty::V(29000), TPolohaFronty::V(26500)},
        {"exactly at 24 m", 24000, 20000, TPolohaFronty::V(24000), TPolohaFronty::V(21500)},
        {"centre never solidifies, the rest at 30 m", never, 30000, TPolohaFronty::Nedosazena(),
         TPolohaFronty::V(never - OdstupLikvidu)},
        {"centre never even below the liquidus", NikdyTekuty, 30000, TPolohaFronty::Nedosazena(),
         TPolohaFronty::Nedosazena()},
        {"off-centre node never solidifies", 10000, never, TPolohaFronty::Nedosazena(),
         TPolohaFronty::V(never - OdstupLikvidu)},
    };
    for (const Case& c : cases) {
        // The length follows the deepest solidus, and one unreached node leaves it unreached, even
        // with the centre at 10 m. In these expectations the pool is the centre's position less
        // OdstupLikvidu.
        const TTemperatureFile pole = PoleSeStredem(c.centre, c.others);
        // A liquidus reached beyond 24 m never gives a negative solidification time.
        EXPECT_GE(pole.CasTuhnutiMax, 0.0) << c.name;
        EXPECT_GE(pole.PoleTuhnuti(0, 1, 2), 0.0) << c.name;
        EXPECT_EQ(pole.MetalurgickaDelkaDosazena, c.delka.Dosazena) << c.name;
        EXPECT_NEAR(pole.MetalurgickaDelka, c.delka.Poloha, 1e-6) << c.name;
        EXPECT_EQ(pole.MetalurgickyPoolDosazen, c.pool.Dosazena) << c.name;
        EXPECT_NEAR(pole.MetalurgickyPool, c.pool.Poloha, 1e-6) << c.name;
    }
}

TEST(TemperatureFieldFronts, EachNodeKeepsWhetherItsFrontWasReached) {
    using namespace frontytest;
    const TTemperatureFile pole = PoleSeStredem(32000, 30000);
    const TPolohaFronty stred = pole.Fronta(0, 1, TTemperatureFile::FrontaSolidu);
    EXPECT_FALSE(stred.Dosazena);
    // The files keep their number for a front never reached.
    EXPECT_EQ(pole.PoleTuhnuti(0, 1, 0), NedosazenaPoloha);
    EXPECT_EQ(pole.MetalurgickaDelka, NedosazenaPoloha);
    const TPolohaFronty kraj = pole.Fronta(2, 1, TTemperatureFile::FrontaSolidu);
    EXPECT_TRUE(kraj.Dosazena);
    // A node off the centre keeps its real position of 30 m while the centre beside it is
    // unreached.
    EXPECT_NEAR(kraj.Poloha, 30000, 1e-6);
    const TPolohaFronty likvidus = pole.Fronta(0, 1, TTemperatureFile::FrontaLikvidu);
    EXPECT_TRUE(likvidus.Dosazena);
    // The centre's liquidus is reached at 29.5 m though its solidus never is, so the flags are
    // kept per front as well as per node.
    EXPECT_NEAR(likvidus.Poloha, 29500, 1e-6);
    // Outside the field, or another index than the two fronts: nothing reached.
    for (auto [i, j, f] : {std::array{3, 0, 0}, std::array{0, -1, 0}, std::array{0, 0, 2}})
        EXPECT_FALSE(pole.Fronta(i, j, f).Dosazena) << i << " " << j << " " << f;
    // A copy for the results work and the views keeps the state.
    EXPECT_FALSE(pole.Snapshot().Fronta(0, 1, TTemperatureFile::FrontaSolidu).Dosazena);
    EXPECT_TRUE(pole.Snapshot().Fronta(2, 1, TTemperatureFile::FrontaSolidu).Dosazena);
}

TEST(TemperatureFieldFronts, ResetForgetsTheReachedFronts) {
    TTemperatureFile pole = frontytest::PoleSeStredem(25800, 22000);
    ASSERT_TRUE(pole.Fronta(0, 1, TTemperatureFile::FrontaSolidu).Dosazena);
    // Reset with a new geometry drops every reached flag, including for nodes reached before.
    pole.Reset(Grid(3, 3, 306), {}, 0);
    EXPECT_FALSE(pole.Fronta(0, 1, TTemperatureFile::FrontaSolidu).Dosazena);
    EXPECT_FALSE(pole.Fronta(2, 2, TTemperatureFile::FrontaLikvidu).Dosazena);
}

TEST(TemperatureFieldFronts, NeverSolidifiedNodeSetsTheMetallurgicalLength) {
    // Column i = 2 stays at 1600 and never crosses either threshold; the other nodes follow the
    // linear profile of the earlier test.
    TTemperatureFile pole =
        Field(Grid(3, 2, 8), [](int i, int, int k) { return i == 2 ? 1600.0 : 1610.0 - 50 * k; });
    pole.ComputeTuhnuti(Grid(3, 2, 8), Steel(1.0));
    // That column's solidus is written as 24000 mm and its time as 0.
    EXPECT_EQ(pole.PoleTuhnuti[2][1][0], 24000.0);
    EXPECT_EQ(pole.PoleTuhnuti[2][1][2], 0.0);
    // One unreached node sets both the length and the pool to 24000 and clears both reached flags.
    EXPECT_EQ(pole.MetalurgickaDelka, 24000.0);
    EXPECT_EQ(pole.MetalurgickyPool, 24000.0);
    EXPECT_FALSE(pole.MetalurgickaDelkaDosazena);
    EXPECT_FALSE(pole.MetalurgickyPoolDosazen);
    // The maximum time still comes from the nodes that solidified: 12 s.
    EXPECT_NEAR(pole.CasTuhnutiMax, 12.0, 1e-9);
}

TEST(TemperatureFieldFronts, SlowCastGivesNoSolidificationTime) {
    struct Case {
        double v, konstanta;
    } cases[] = {
        {0.1, 250 / (2 * std::sqrt(0.42 / 0.1))},
        {0.05, 250 / (2 * std::sqrt(0.42 / 0.05))},
        {0.0, 0.0},
        {-1.0, 0.0},
    };
    // At each of these speeds every node's time and the maximum time are 0. The constant still
    // uses L / v for a positive v (0.42 / 0.1 = 4.2 m) and is 0 for zero or negative v, never
    // infinite.
    for (const Case& c : cases) {
        TTemperatureFile pole =
            Field(Grid(3, 2, 8), [](int, int, int k) { return 1610.0 - 50 * k; });
        pole.ComputeTuhnuti(Grid(3, 2, 8), Steel(c.v));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(pole.PoleTuhnuti[i][j][2], 0.0) << c.v;
        EXPECT_EQ(pole.CasTuhnutiMax, 0.0);
        EXPECT_NEAR(pole.KonstantaTuhnuti, c.konstanta, 1e-9) << c.v;
        EXPECT_TRUE(std::isfinite(pole.KonstantaTuhnuti));
    }
}

TEST(TemperatureFieldFronts, EmptyFieldEvaluatesToZero) {
    // The loop takes each field by value. A default-constructed field and one reset to zero counts
    // both evaluate to zeros and keep the Reset range.
    for (TTemperatureFile pole : {TTemperatureFile(), Field(Grid(0, 0, 0), nullptr)}) {
        pole.ComputeTuhnuti(Grid(0, 0, 0), Steel());
        pole.ComputeTminTmax();
        EXPECT_EQ(pole.MetalurgickaDelka, 0.0);
        EXPECT_EQ(pole.KonstantaTuhnuti, 0.0);
        EXPECT_EQ(pole.VypocetPyrometr1, 0.0);
        EXPECT_EQ(pole.VypocetPyrometr2a, 0.0);
        EXPECT_EQ(pole.Tmin, 600.0);
        EXPECT_EQ(pole.Tmax, 1600.0);
    }
}

TEST(TemperatureFieldFronts, CountsLargerThanTheFieldAreNotEvaluated) {
    TTemperatureFile pole = Field(Grid(2, 2, 4), [](int, int, int) { return 1300.0; });
    pole.nz = 50; // set without resizing the arrays
    // When the counts exceed the stored arrays, ComputeTuhnuti evaluates nothing, so the all-solid
    // 1300 field still gives a length of 0.
    pole.ComputeTuhnuti(Grid(2, 2, 50), Steel());
    EXPECT_EQ(pole.MetalurgickaDelka, 0.0);
}

// ---------------------------------------------------------------- heat removed and segments

namespace {

// Enthalpy falling by 1e7 J/m³ per slice: each slice step removes
// 2 · (3 · 2 nodes) · (10 · 10 · 100 mm³ = 1e-5 m³) · 1e7 = 1200 J.
TTemperatureFile CoolingField(const std::vector<double>& segmentEnds, int nz = 8) {
    return Field(
        Grid(3, 2, nz), [](int, int, int) { return 1300.0; },
        [](int, int, int k) { return 9e9 - 1e7 * k; }, segmentEnds, 100);
}

} // namespace

TEST(TemperatureFieldHeat, SliceHeatIsTwiceTheHalfSectionDifferenceAndNeverNegative) {
    // With no segment ends the heat is still computed per slice.
    TTemperatureFile pole = CoolingField({});
    pole.ComputeTuhnuti(Grid(3, 2, 8), Steel());
    // Slice enthalpy sums the 3 · 2 real nodes times the 1e-5 m³ node volume: 6 · 1e-5 · 9e9 =
    // 540000 J. The extra entries do not count.
    EXPECT_NEAR(pole.EntalpieRezu[0], 6 * 1e-5 * 9e9, 1e-3);
    // Slice k removes the drop to slice k + 1; the last slice has no successor, so it stays 0.
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(pole.OdvedeneTeplo[k], 1200.0, 1e-6) << k;
    EXPECT_EQ(pole.OdvedeneTeplo[7], 0.0);

    TTemperatureFile warming = Field(
        Grid(3, 2, 8), [](int, int, int) { return 1300.0; },
        [](int, int, int k) { return 1e9 + 1e7 * k * k; });
    // Enthalpy rising along the strand would give negative heat, which is held at 0 for each
    // slice.
    warming.ComputeTuhnuti(Grid(3, 2, 8), Steel());
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(warming.OdvedeneTeplo[k], 0.0) << k;
}

TEST(TemperatureFieldHeat, EachSliceBelongsToOneSegment) {
    // Level 100 mm, dz 100 mm: the segments end on slices 2, 4 and 7 (the last one).
    TTemperatureFile pole = CoolingField({300, 500, 800});
    // SegmentIZ[s + 1] is the end slice of segment s: (300 - 100) / 100 = 2, and 800 gives 7.
    ASSERT_EQ(pole.SegmentIZ[1], 2);
    ASSERT_EQ(pole.SegmentIZ[3], 7);
    pole.ComputeTuhnuti(Grid(3, 2, 8), Steel());
    // A segment sums the slice heats from its start slice up to one before its end. That is slices
    // 0 and 1 for the first, 2 and 3 for the second, and 4 to 6 for the third, since slice 7
    // removes nothing.
    EXPECT_NEAR(pole.OdvedeneTeploSegment[0], 2 * 1200.0, 1e-6);
    EXPECT_NEAR(pole.OdvedeneTeploSegment[1], 2 * 1200.0, 1e-6);
    EXPECT_NEAR(pole.OdvedeneTeploSegment[2], 3 * 1200.0, 1e-6);
    // Unused segment slots stay 0, and the segment totals add up to the 7 · 1200 J of all slices.
    EXPECT_EQ(pole.OdvedeneTeploSegment[3], 0.0);
    EXPECT_EQ(pole.OdvedeneTeploSegment[4], 0.0);
    double segments =
        std::accumulate(pole.OdvedeneTeploSegment.begin(), pole.OdvedeneTeploSegment.end(), 0.0);
    double slices = std::accumulate(pole.OdvedeneTeplo.begin(), pole.OdvedeneTeplo.end(), 0.0);
    EXPECT_NEAR(segments, slices, 1e-6);
    // A segment's enthalpy is the slice enthalpy at its start slice SegmentIZ[s].
    EXPECT_NEAR(pole.EntalpieSegmentu[1], pole.EntalpieRezu[2], 1e-9);
    EXPECT_NEAR(pole.EntalpieSegmentu[2], pole.EntalpieRezu[4], 1e-9);
}

TEST(TemperatureFieldHeat, SegmentEndsRoundToEvenAndAreClampedToTheMesh) {
    // (350 - 100) / 100 = 2.5 -> 2; (450 - 100) / 100 = 3.5 -> 4; beyond the mesh -> 7;
    // above the meniscus -> 0.
    TTemperatureFile pole = CoolingField({350, 450, 5000, 90000, 50});
    // Index 0 stays 0 and indexes 1 to 5 hold the five given ends; 5000 and 90000 both clamp to nz
    // - 1 = 7.
    std::vector<int> expected = {0, 2, 4, 7, 7, 0};
    for (std::size_t s = 0; s < expected.size(); ++s)
        EXPECT_EQ(pole.SegmentIZ[s], expected[s]) << s;
}

TEST(TemperatureFieldHeat, MachineLongerThanTheMeshStaysInsideTheField) {
    // 25 segments, most ending far beyond the 8 slices of the mesh.
    std::vector<double> ends;
    // The ends run 300, 1300, … up to 24300 mm, all but the first past slice 7.
    for (int s = 0; s < 25; ++s)
        ends.push_back(300.0 + 1000.0 * s);
    TTemperatureFile pole = CoolingField(ends);
    EXPECT_EQ(pole.NSegmentu(), 25);
    // Both per-segment vectors are sized to the segment count plus 3.
    EXPECT_EQ(pole.SegmentIZ.size(), 28u);
    EXPECT_EQ(pole.PodilSolidus.size(), 28u);
    TTuhnutiInputs in = Steel();
    // Pyrometer positions past the end and above the level both clamp into the mesh.
    in.PolohaPyr1 = 1e6;
    in.PolohaPyr2 = -50;
    pole.ComputeTuhnuti(Grid(3, 2, 8), in);
    EXPECT_NEAR(pole.OdvedeneTeploSegment[0], 2 * 1200.0, 1e-6);
    // The second segment ends at slice 12, clamped to 7, so it takes slices 2 to 6 for 5 · 1200 J;
    // later segments start and end on 7 and get nothing.
    EXPECT_NEAR(pole.OdvedeneTeploSegment[1], 5 * 1200.0, 1e-6);
    EXPECT_EQ(pole.OdvedeneTeploSegment[2], 0.0);
    EXPECT_EQ(pole.PodilSolidus[20], 0.0); // at or above 1400? the field is 1300
    // Every node is 1300, so any clamped slice reads 1300.
    EXPECT_EQ(pole.VypocetPyrometr1, 1300.0);
    EXPECT_EQ(pole.VypocetPyrometr2, 1300.0);

    // Segment ends left by a larger earlier grid are clamped as well.
    pole.SegmentIZ[2] = 500;
    pole.ComputeTuhnuti(Grid(3, 2, 8), in);
    // On the next computation the hand-written 500 is clamped to slice 7, giving the same 5 · 1200
    // J.
    EXPECT_NEAR(pole.OdvedeneTeploSegment[1], 5 * 1200.0, 1e-6);
}

// ---------------------------------------------------------------- shares

TEST(TemperatureFieldShares, CountedOverTheCellsTheySum) {
    struct Case {
        const char* name;
        TNodeFn t;
        double solidus, likvidus;
    } cases[] = {
        {"all above both", [](int, int, int) { return 1550.0; }, 100, 100},
        {"centre column above the solidus",
         [](int i, int, int) { return i == 0 ? 1450.0 : 1300.0; }, 25, 0},
        {"one corner above the liquidus",
         [](int i, int j, int) { return i == 0 && j == 0 ? 1520.0 : 1450.0; }, 100, 6.25},
        {"all below", [](int, int, int) { return 1000.0; }, 0, 0},
    };
    // 3 x 3 nodes form 2 x 2 cells. Each cell adds the fraction of its four corners above the
    // threshold, and the share is a percentage over the cells. A hot i = 0 column fills half of
    // two cells, 1 of 4 cells = 25 %; one hot corner gives a quarter of one cell, 6.25 %.
    for (const Case& c : cases) {
        TTemperatureFile pole = Field(Grid(3, 3, 8), c.t, nullptr, {300, 600}, 100);
        pole.ComputeTuhnuti(Grid(3, 3, 8), Steel());
        EXPECT_EQ(pole.PodilSolidus[0], 0.0) << c.name; // slice 0 is never shared
        // Slots 1 and 2 match the two segments and slot 3 stays 0; the field is the same on every
        // slice.
        EXPECT_NEAR(pole.PodilSolidus[1], c.solidus, 1e-12) << c.name;
        EXPECT_NEAR(pole.PodilSolidus[2], c.solidus, 1e-12) << c.name;
        EXPECT_NEAR(pole.PodilLikvidus[1], c.likvidus, 1e-12) << c.name;
        EXPECT_EQ(pole.PodilLikvidus[3], 0.0) << c.name;
        EXPECT_LE(pole.PodilSolidus[1], 100.0);
    }
}

TEST(TemperatureFieldShares, NarrowFieldHasNoCells) {
    TTemperatureFile pole = Field(
        Grid(1, 3, 8), [](int, int, int) { return 1550.0; }, nullptr, {300}, 100);
    // One node across the width leaves no cells, so the share is 0 and stays finite.
    pole.ComputeTuhnuti(Grid(1, 3, 8), Steel());
    EXPECT_EQ(pole.PodilSolidus[1], 0.0);
    EXPECT_TRUE(std::isfinite(pole.PodilLikvidus[1]));
}

// ---------------------------------------------------------------- pyrometers

TEST(TemperatureFieldPyrometers, MeansOfFourNodesClampedToTheMesh) {
    // Each node value encodes the slice and width node: 1000 + k + 10 i.
    auto t = [](int i, int, int k) { return 1000.0 + k + 10 * i; };
    TTemperatureFile pole = Field(Grid(3, 2, 8), t);
    TTuhnutiInputs in = Steel();
    in.PolohaPyr1 = 250; // slice 2
    in.PolohaPyr2 = 1e6; // beyond the mesh: slices 6 and 7
    pole.ComputeTuhnuti(Grid(3, 2, 8), in);
    // A pyrometer averages slices k and k + 1 at width nodes 0 and 1; position 250 gives (250 -
    // 100) / 100 = 1.5, which becomes slice 2.
    EXPECT_EQ(pole.VypocetPyrometr1, (1002 + 1003 + 1012 + 1013) / 4.0);
    // Clamping keeps k + 1 inside the mesh, so the far position reads slices 6 and 7 rather than 7
    // and 8.
    EXPECT_EQ(pole.VypocetPyrometr2, (1006 + 1007 + 1016 + 1017) / 4.0);
    // Fixed points far beyond this mesh; width node trunc(200 / 10) = 20 -> node 2.
    EXPECT_EQ(pole.VypocetPyrometr1a, (1026 + 1027) / 2.0);

    // A mesh that reaches them: dz 2000 mm, dw 50 mm, level 125 mm.
    TTemperatureFile longer = Field(Grid(6, 2, 11, 50, 10, 2000), t);
    in.Level = 125;
    longer.ComputeTuhnuti(Grid(6, 2, 11, 50, 10, 2000), in);
    // slice trunc(14600 / 2000) = 7, nodes 3 and 4.
    EXPECT_EQ(longer.VypocetPyrometr1a, (1037 + 1038 + 1047 + 1048) / 4.0);
    // slice trunc(18500 / 2000) = 9, node trunc(60 / 50) = 1 and node 0.
    EXPECT_EQ(longer.VypocetPyrometr2a, (1009 + 1010 + 1019 + 1020) / 4.0);
    // VypocetPyrometrKr1 and kuraH1 are not filled by this computation and stay 0.
    EXPECT_EQ(longer.VypocetPyrometrKr1, 0.0);
    EXPECT_EQ(longer.kuraH1, 0.0);
}
