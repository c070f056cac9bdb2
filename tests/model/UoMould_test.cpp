/*
 * Checks TMould in five groups: the heat balance from the cooling-water data (ComputeToky), the
 * meniscus level read from technology (GetHladina), strip time, wrinkle depth and powder
 * consumption from the oscillation, the per-slice mould maps (ComputeRozlozeni), and saving and
 * loading through two database tables. Calls must come in order: ComputeToky comes before
 * ComputeRozlozeni because the maps are scaled to the plate heat it computes. GetTstrip comes
 * before GetDvrasky and GetQprasku because both read the strip time it stores. TMessageCapture
 * collects the numbered messages the model emits so cases can count them.
 */
#include "model/UoMould.h"

#include "model/UoFileT.h"
#include "support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Fields are width, thickness, mould height and meniscus level in mm, in the order the maps tests
// pass them; the wetted length is 900 − 100 = 800 mm.
const TMouldInputs Slab1530{1530, 250, 900, 100};

} // namespace

// ---------------------------------------------------------------- heat balance

TEST(MouldBalance, DefaultWaterDataGivesTheKnownPlateValues) {
    TMould m;
    m.ComputeToky(Slab1530);
    // Default water data: flow 2600 on a wide plate and 600 on a narrow one with a 5 K rise, so
    // plate heat is 1000·4183·rise·flow/60000 watts.
    const double wide = 1000.0 * 4183 * 5 * 2600 / 60000;  // 906 316.7 W
    const double narrow = 1000.0 * 4183 * 5 * 600 / 60000; // 209 150 W
    // Fluxes divide by the wetted area, width or thickness times 0.8 m: 1.53·0.8 = 1.224 m² and
    // 0.25·0.8 = 0.2 m². Both coefficients are flux over 1350, e.g. 740455/1350 ≈ 548.5.
    struct Case {
        const char* name;
        double actual, expected, tolerance;
    } cases[] = {
        {"QMR", m.QMR, 906316.7, 0.05},
        {"QVR", m.QVR, 906316.7, 0.05},
        {"QPr", m.QPr, 209150.0, 1e-6},
        {"QLv", m.QLv, 209150.0, 1e-6},
        {"mQMR", m.mQMR, wide / 1.224, 1e-6},
        {"mQMR rounded", std::round(m.mQMR), 740455.0, 0.0},
        {"mQVR", m.mQVR, wide / 1.224, 1e-6},
        {"mQPr", m.mQPr, narrow / 0.2, 1e-6},
        {"mQLv", m.mQLv, 1045750.0, 1e-6},
        {"HTCMR", m.HTCMR, 548.5, 0.05},
        {"HTCPr", m.HTCPr, 1045750.0 / 1350, 1e-9},
        {"Qcelkovy", m.Qcelkovy, 2259733.3, 0.05},
        {"DtMr", m.DtMr(), 5.0, 0.0},
    };
    // The name is streamed so a failing entry says which quantity it was.
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, c.tolerance) << c.name;
}

// A falling water temperature clamps the rise to zero rather than giving negative heat. The narrow
// side still uses default flow 600: 4183·3·600/60 = 125490 W.
TEST(MouldBalance, NegativeRiseCountsAsZero) {
    TMould m;
    m.TvVstupVr = 30;
    m.TvVystupVr = 25;
    m.TvVstupBokLv = 10;
    m.TvVystupBokLv = 13;
    EXPECT_EQ(m.DtVr(), 0.0);
    EXPECT_EQ(m.DtBokLv(), 3.0);
    m.ComputeToky(Slab1530);
    EXPECT_EQ(m.QVR, 0.0);
    EXPECT_NEAR(m.QLv, 4183.0 * 3 * 600 / 60, 1e-9);
}

// Width 0 fails on the wide area before any flux is set. Thickness 0 fails only on the narrow
// area, after the wide fluxes exist. A mould ending at the level gives zero wetted length for
// both. Plate heat is always set first and the total is never reached.
TEST(MouldBalance, ZeroPlateAreaThrowsAndLeavesNoInfinity) {
    struct Case {
        TMouldInputs in;
        bool wideSet; // the wide fluxes are computed before the narrow area fails
    } cases[] = {
        {{0, 250, 900, 100}, false},
        {{1530, 0, 900, 100}, true},
        {{1530, 250, 100, 100}, false},
    };
    for (const Case& c : cases) {
        TMould m;
        EXPECT_THROW(m.ComputeToky(c.in), EMouldError);
        EXPECT_NEAR(m.QMR, 906316.7, 0.05); // the plate heat comes first
        EXPECT_TRUE(std::isfinite(m.mQMR) && std::isfinite(m.mQPr));
        EXPECT_EQ(m.mQPr, 0.0);
        EXPECT_EQ(m.mQMR != 0.0, c.wideSet);
        EXPECT_EQ(m.Qcelkovy, 0.0);
    }
}

// ---------------------------------------------------------------- level

TEST(MouldLevel, TechnologyLevelOrDefault) {
    TMessageCapture log;
    TMould m;
    // No technology value falls back to 100 mm; zero is accepted as given and logs nothing.
    EXPECT_EQ(m.GetHladina(std::nullopt), 100.0);
    EXPECT_EQ(m.GetHladina(85.0), 85.0);
    EXPECT_EQ(m.GetHladina(0.0), 0.0);
    EXPECT_TRUE(log.Messages().empty());
}

// A negative level is replaced by 100 and reported on each read. The reset between reads lets the
// identical second text be counted, giving two.
TEST(MouldLevel, NegativeLevelGives100AndMessageOnEveryRead) {
    TMessageCapture log;
    TMould m;
    EXPECT_EQ(m.GetHladina(-5.0), 100.0);
    ResetPosledniHlaseni();
    EXPECT_EQ(m.GetHladina(-5.0), 100.0);
    EXPECT_EQ(log.Count(685), 2);
    EXPECT_TRUE(log.Has(685, "Chybná hodnota hladiny oceli v krystalizátoru"));
}

// ---------------------------------------------------------------- strip, wrinkles, powder

TEST(MouldStrip, KnownStripTime) {
    TMessageCapture log;
    TMould m;
    m.Frekvence = 100;
    m.Amplituda = 5;
    // 1000 v / (ω A) = 0.5, so arccos = π/3 and Tstrip = 60 / (200π) · π/3 = 0.1 s.
    double v = 0.5 * 2 * std::numbers::pi * 100 * 5 / 1000;
    // GetTstrip stores its result as well as returning it, and Tstrip() reads that stored value
    // back.
    EXPECT_NEAR(m.GetTstrip(v), 0.1, 1e-12);
    EXPECT_NEAR(m.Tstrip(), 0.1, 1e-12);
    // Standing strand: arccos(0) = π/2, Tstrip = 60 / (200π) · π/2 = 0.15 s.
    EXPECT_NEAR(m.GetTstrip(0.0), 0.15, 1e-12);
    EXPECT_TRUE(log.Messages().empty());
}

// Each case first computes at speed 0.5 so a stored value exists, where the setup allows one. The
// zero read back then shows a failure overwrites it rather than keeping the old time.
TEST(MouldStrip, FailuresGiveZeroWithMessage) {
    struct Case {
        double f, a, v;
    } cases[] = {
        {0, 5, 1},                                              // zero frequency (the default)
        {100, 0, 1},                                            // zero amplitude
        {100, 5, 2 * std::numbers::pi * 100 * 5 / 1000 * 1.01}, // faster than the mould
        {100, 5, -4},                                           // arccos argument below -1
    };
    for (const Case& c : cases) {
        TMessageCapture log;
        TMould m;
        m.Frekvence = c.f;
        m.Amplituda = c.a;
        m.GetTstrip(0.5); // a valid value first, for the cases that have one
        EXPECT_EQ(m.GetTstrip(c.v), 0.0);
        EXPECT_EQ(m.Tstrip(), 0.0);
        EXPECT_TRUE(log.Has(342, "Chyba při výpočtu negativního stripu"));
    }
}

TEST(MouldStrip, PeakMouldVelocityItselfStillComputes) {
    TMould m;
    m.Frekvence = 120;
    m.Amplituda = 4;
    double peak = 2 * std::numbers::pi * 120 * 4 / 1000;
    // At exactly the peak mould speed the arccos argument is 1, the edge of the valid range, so
    // this still succeeds with time 0; the tolerance absorbs rounding of the argument.
    EXPECT_NEAR(m.GetTstrip(peak), 0.0, 1e-6); // arccos(1) = 0
}

TEST(MouldWrinkles, DepthFromStoredStripTime) {
    TMessageCapture log;
    TMould m;
    // Zero amplitude: the strip fails (0), so depth = 0.065 · 1 · 200^0.
    m.GetTstrip(1.0);
    EXPECT_NEAR(m.GetDvrasky(), 0.065, 1e-15);
    m.Frekvence = 100;
    m.Amplituda = 5;
    m.GetTstrip(0.5 * 2 * std::numbers::pi * 100 * 5 / 1000); // 0.1 s
    // Depth is 0.065·1.145^A·(200·0.9^A)^Tstrip, read from the stored strip time; with A = 5 and
    // Tstrip = 0.1 s it is about 0.2061.
    double expected = 0.065 * std::pow(1.145, 5) * std::pow(200 * std::pow(0.9, 5), 0.1);
    EXPECT_NEAR(m.GetDvrasky(), expected, 1e-12);
    EXPECT_NEAR(expected, 0.065 * 1.968011 * 1.611478, 1e-6); // by hand: 0.20614
    EXPECT_FALSE(log.Has(343, "Chyba při výpočtu hloubek oscilačních vrásek"));
}

// The strip time itself is valid here; only the depth power overflows to infinity, which is turned
// into 0 with message 343 and also stored.
TEST(MouldWrinkles, OverflowGivesZeroWithMessage) {
    TMessageCapture log;
    TMould m;
    m.Frekvence = 100;
    m.Amplituda = 10000; // 1.145^10000 overflows
    m.GetTstrip(1.0);
    EXPECT_EQ(m.GetDvrasky(), 0.0);
    EXPECT_EQ(m.Dvrasky(), 0.0);
    EXPECT_TRUE(log.Has(343, "Chyba při výpočtu hloubek oscilačních vrásek"));
}

TEST(MouldPowder, ZeroWithoutParameterOrSpeed) {
    TMould m;
    m.Frekvence = 100;
    m.Amplituda = 5;
    m.GetTstrip(0.5 * 2 * std::numbers::pi * 100 * 5 / 1000); // 0.1 s
    // A zero powder parameter or zero speed gives 0 directly instead of dividing. Speed 2 and
    // parameter 4 give 1.7·0.1/(2·2) = 0.0425, also stored for Qprasku().
    EXPECT_EQ(m.GetQprasku(1.0), 0.0);                        // ParametrPrasku is 0
    m.ParametrPrasku = 4;
    EXPECT_EQ(m.GetQprasku(0.0), 0.0);
    EXPECT_NEAR(m.GetQprasku(2.0), 1.7 * 0.1 / (2 * 2), 1e-12);
    EXPECT_NEAR(m.Qprasku(), 0.0425, 1e-12);
}

TEST(MouldPowder, OverflowGivesZeroWithMessage) {
    TMessageCapture log;
    TMould m;
    m.Frekvence = 100;
    m.Amplituda = 5;
    m.GetTstrip(0.0);
    // The tiny parameter and speed underflow the denominator to exactly zero; this reports 343
    // with the powder text and returns 0.
    m.ParametrPrasku = 1e-320; // the denominator underflows to zero
    EXPECT_EQ(m.GetQprasku(1e-300), 0.0);
    EXPECT_TRUE(log.Has(343, "Chyba při výpočtu spotřeby prášku"));
}

// ---------------------------------------------------------------- mould maps

namespace {

// Mould 900 mm, level 100 mm, dz 20 mm; the half width in four node steps so that
// nodes fall on the distribution points.
TMouldGrid MapGrid() {
    // Half width 765 mm in four steps of 191.25 mm; thickness 250 in two steps of 125. The 800 mm
    // wetted length at dz 20 gives 41 slices.
    TMouldGrid g;
    g.nw = 5;
    g.nh = 3;
    g.dw = 1530.0 / 2 / 4;
    g.dh = 125;
    g.dz = 20;
    g.Width = 1530;
    g.Height = 250;
    g.CrystHeight = 900;
    g.Hladina = 100;
    return g;
}

// Rows at 150, 300, 500, 700, 860 mm with equal intensities on every face.
void UniformProfile(TMould& m) {
    // Only rows 1 to 5 of types 1 to 4 are set; rows 0 and 6 are left for ComputeRozlozeni to
    // complete. The intensity 2 is relative, since the maps are rescaled to the plate heat.
    const double z[6] = {0, 150, 300, 500, 700, 860};
    for (int t = 1; t <= 4; ++t)
        for (int r = 1; r <= 5; ++r) {
            m.RozlozeniZ[t][r] = z[r];
            for (int i = 0; i < 5; ++i)
                m.RozlozeniBod[t][r][i] = 2.0;
        }
}

TTemperatureFile UniformField(double t, int nz = 60) {
    TTemperatureFile pole;
    // Slices are 20 mm apart from level 100, so nz 60 reaches 1300 mm and passes the 900 mm mould
    // end; nz 30 stops at 700.
    TFieldGeometry g{6, 4, nz, 153, 62.5, 20, 250};
    pole.Reset(g, {}, 100);
    pole.PoleTeplot.Fill(t);
    return pole;
}

// Trapezoidal integral of one face map: end slices and edge nodes get half weight, and mm² become
// m² through 1e6. With a map in W/m² the sum is in watts.
double FaceSum(const TMould& m, TSideType f, int n, double d, double dz) {
    double sum = 0;
    int nm = m.PocetRezu;
    for (int s = 0; s < nm; ++s)
        for (int j = 0; j < n; ++j) {
            double wz = (s == 0 || s == nm - 1) ? dz / 2 : dz;
            double wx = (j == 0 || j == n - 1) ? d / 2 : d;
            sum += wz * wx / 1e6 * m.MapaToku[f][s][j];
        }
    return sum;
}

} // namespace

TEST(MouldMaps, SliceCountAndProfileCompletion) {
    TMould m;
    UniformProfile(m);
    m.RozlozeniBod[1][5][2] = 3.0;
    TMouldGrid g = MapGrid();
    m.ComputeToky({g.Width, g.Height, g.CrystHeight, g.Hladina});
    m.ComputeRozlozeni(g, UniformField(1200));
    // (900 − 100)/20 + 1 = 41 slices. Row 0 is set at the level and row 6 at the mould end. Row 6
    // takes half of row 5 (3 gives 1.5) and row 0 copies row 1. Type 1 points reach 765 at index
    // 4, type 3 reaches 125 at index 2.
    EXPECT_EQ(m.PocetRezu, 41);
    EXPECT_EQ(m.RozlozeniZ[1][0], 100.0);
    EXPECT_EQ(m.RozlozeniZ[4][6], 900.0);
    EXPECT_EQ(m.RozlozeniBod[1][6][2], 1.5);
    EXPECT_EQ(m.RozlozeniBod[2][0][3], 2.0);
    EXPECT_EQ(m.RozlozeniX[1][4], 765.0);
    EXPECT_EQ(m.RozlozeniX[3][2], 125.0);
    for (int f = 0; f < SideCount; ++f) {
        EXPECT_EQ(m.MapaToku[f].size(), 41u);
        EXPECT_EQ(m.TeplotaVody[f].size(), 41u);
    }
    EXPECT_EQ(m.MapaToku[MalyR][0].size(), 5u);
    EXPECT_EQ(m.MapaToku[Bok][0].size(), 3u);
}

TEST(MouldMaps, UniformProfileIsScaledToThePlateHeat) {
    TMould m;
    UniformProfile(m);
    m.TvVstupMr = 20;
    m.TvVystupMr = 28; // water warms along the mould
    TMouldGrid g = MapGrid();
    m.ComputeToky({g.Width, g.Height, g.CrystHeight, g.Hladina});
    m.ComputeRozlozeni(g, UniformField(1200));

    // Intensity 1 (relative) from the meniscus to row 5 (760 mm below it), falling
    // linearly to half at the exit (800 mm): its integral is 760 + 40 · 0.75 = 790 mm.
    const double uniform = m.QMR / 2 / (0.790 * 0.765);
    // Row 5 at 860 mm is slice (860 − 100)/20 = 38, so slices 0 to 38 carry the full intensity.
    // Slice 39 lies halfway to the exit at 0.75 and slice 40 is at 0.5.
    for (int s = 0; s <= 38; ++s)
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(m.MapaToku[MalyR][s][j], uniform, 1e-6 * uniform) << s << " " << j;
    EXPECT_NEAR(m.MapaToku[MalyR][39][2], uniform * 0.75, 1e-6 * uniform);
    EXPECT_NEAR(m.MapaToku[MalyR][40][0], uniform * 0.5, 1e-6 * uniform);
    // Wide-face maps cover half the width and integrate to half the plate heat; the side map spans
    // the full thickness and matches all of QPr.
    EXPECT_NEAR(FaceSum(m, MalyR, 5, g.dw, g.dz), m.QMR / 2, 1e-6 * m.QMR);
    EXPECT_NEAR(FaceSum(m, VelkyR, 5, g.dw, g.dz), m.QVR / 2, 1e-6 * m.QVR);
    EXPECT_NEAR(FaceSum(m, Bok, 3, g.dh, g.dz), m.QPr, 1e-6 * m.QPr);

    // Water temperature from inlet to outlet; coefficient against it.
    EXPECT_EQ(m.TeplotaVody[MalyR][0], 20.0);
    // Water temperature rises linearly over the slices, so slice 20 of 40 is halfway between 20
    // and 28. The coefficient there is flux over 1200 − 24.
    EXPECT_NEAR(m.TeplotaVody[MalyR][20], 24.0, 1e-9);
    EXPECT_NEAR(m.TeplotaVody[MalyR][40], 28.0, 1e-9);
    EXPECT_EQ(m.MapaTeplotyPovrchu[MalyR][10][1], 1200.0);
    EXPECT_NEAR(m.MapaAlfa[MalyR][20][1], uniform / (1200 - 24), 1e-6 * uniform / 1176);
}

TEST(MouldMaps, SurfaceTemperatureFallsBackBeyondTheField) {
    TMould m;
    UniformProfile(m);
    TMouldGrid g = MapGrid();
    m.ComputeToky({g.Width, g.Height, g.CrystHeight, g.Hladina});
    m.ComputeRozlozeni(g, UniformField(1200, 30)); // the field ends before the mould
    EXPECT_EQ(m.MapaTeplotyPovrchu[MalyR][10][0], 1200.0);
    // Past the field's last slice the surface temperature is 1300 − 500/23000·slice: slice 35
    // gives about 1299.24.
    EXPECT_NEAR(m.MapaTeplotyPovrchu[MalyR][35][0], 1300.0 - 500.0 / 23000.0 * 35, 1e-9);
}

// Each case starts from a good map set, spoils one input and recomputes. The throw must leave the
// slice count and the flux map as they were, and every coefficient finite.
TEST(MouldMaps, ArithmeticFailuresThrowAndKeepThePreviousMaps) {
    struct Case {
        const char* name;
        void (*spoil)(TMould&, TMouldGrid&, double& fieldT);
    } cases[] = {
        {"zero plate flux", [](TMould& m, TMouldGrid&, double&) { m.mQMR = 0; }},
        {"rows at the same Z",
         [](TMould& m, TMouldGrid&, double&) { m.RozlozeniZ[2][3] = m.RozlozeniZ[2][2]; }},
        {"surface at water temperature",
         [](TMould& m, TMouldGrid&, double& t) {
             m.TvVstupVr = 1200;
             m.TvVystupVr = 1200;
             t = 1200;
         }},
        {"zero dz", [](TMould&, TMouldGrid& g, double&) { g.dz = 0; }},
        {"mould ends at the level", [](TMould&, TMouldGrid& g, double&) { g.Hladina = 900; }},
        {"zero width", [](TMould&, TMouldGrid& g, double&) { g.Width = 0; }},
        {"no nodes", [](TMould&, TMouldGrid& g, double&) { g.nh = 0; }},
        {"negative node count", [](TMould&, TMouldGrid& g, double&) { g.nw = -3; }},
    };
    for (const Case& c : cases) {
        TMould m;
        UniformProfile(m);
        TMouldGrid g = MapGrid();
        m.ComputeToky({g.Width, g.Height, g.CrystHeight, g.Hladina});
        m.ComputeRozlozeni(g, UniformField(1200));
        const T2Ddouble before = m.MapaToku[MalyR];
        double fieldT = 1250;
        c.spoil(m, g, fieldT);
        EXPECT_THROW(m.ComputeRozlozeni(g, UniformField(fieldT)), EMouldError) << c.name;
        EXPECT_EQ(m.PocetRezu, 41) << c.name;
        EXPECT_EQ(m.MapaToku[MalyR], before) << c.name;
        for (int f = 0; f < SideCount; ++f)
            for (const auto& row : m.MapaAlfa[f])
                for (double v : row)
                    EXPECT_TRUE(std::isfinite(v)) << c.name;
    }
}

// ---------------------------------------------------------------- persistence

namespace {

// Every stored value is distinct. Z is 100·row + type and a point is type + 0.1·row + 0.01·index,
// so a swapped column or index changes a compared value: type 2, row 3 gives Z 302 and point 4
// gives 2.34.
TMould FilledMould() {
    TMould m;
    m.TvVstupMr = 21.5;
    m.TvVystupMr = 27.25;
    m.PrutokMr = 2450;
    m.TvVstupVr = 22;
    m.TvVystupVr = 28.5;
    m.PrutokVr = 2500;
    m.TvVstupBokLv = 23;
    m.TvVystupBokLv = 31;
    m.PrutokBokLv = 410;
    m.TvVstupBokPr = 24;
    m.TvVystupBokPr = 32;
    m.PrutokBokPr = 420;
    m.Amplituda = 3.5;
    m.Frekvence = 140;
    for (int t = 1; t <= 4; ++t)
        for (int r = 1; r <= 5; ++r) {
            m.RozlozeniZ[t][r] = 100.0 * r + t;
            for (int i = 0; i < 5; ++i)
                m.RozlozeniBod[t][r][i] = t + 0.1 * r + 0.01 * i;
        }
    return m;
}

// Compares only the persisted fields and profile rows 1 to 5; rows 0 and 6 are filled later by
// ComputeRozlozeni and are not saved.
void ExpectSameStoredValues(const TMould& a, const TMould& b) {
    EXPECT_EQ(a.TvVstupMr, b.TvVstupMr);
    EXPECT_EQ(a.TvVystupMr, b.TvVystupMr);
    EXPECT_EQ(a.PrutokMr, b.PrutokMr);
    EXPECT_EQ(a.TvVstupVr, b.TvVstupVr);
    EXPECT_EQ(a.TvVystupVr, b.TvVystupVr);
    EXPECT_EQ(a.PrutokVr, b.PrutokVr);
    EXPECT_EQ(a.TvVstupBokLv, b.TvVstupBokLv);
    EXPECT_EQ(a.TvVystupBokLv, b.TvVystupBokLv);
    EXPECT_EQ(a.PrutokBokLv, b.PrutokBokLv);
    EXPECT_EQ(a.TvVstupBokPr, b.TvVstupBokPr);
    EXPECT_EQ(a.TvVystupBokPr, b.TvVystupBokPr);
    EXPECT_EQ(a.PrutokBokPr, b.PrutokBokPr);
    EXPECT_EQ(a.Amplituda, b.Amplituda);
    EXPECT_EQ(a.Frekvence, b.Frekvence);
    for (int t = 1; t <= 4; ++t)
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(a.RozlozeniZ[t][r], b.RozlozeniZ[t][r]);
            EXPECT_EQ(a.RozlozeniBod[t][r], b.RozlozeniBod[t][r]);
        }
}

// Fails the select of one table only.
class FailingSelectDb : public TMemoryDb {
public:
    std::string failSelectOf;
    // Only the select of the named table fails, with an error text; all other tables go through
    // TMemoryDb unchanged.
    bool Select(const std::string& table, const TDbParams& where, const std::string& orderBy,
                TDbRows& rows, std::string& error) override {
        if (table == failSelectOf) {
            error = "select failed";
            return false;
        }
        return TMemoryDb::Select(table, where, orderBy, rows, error);
    }
};

TDbRow RozRow(int id, int typ, int poradi, double z, double bod) {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetInt("TYP", typ);
    r.SetInt("PORADI", poradi);
    r.SetDouble("Z", z);
    for (const char* c : {"BOD0", "BOD1", "BOD2", "BOD3", "BOD4"})
        r.SetDouble(c, bod);
    return r;
}

} // namespace

// Saving twice must replace rows, not append them: one plate row with ID 1 and 20 profile rows.
// Each profile ID is PORADI + 5·(TYP − 1); for example the eighth row has TYP 2, PORADI 3 and ID
// 8.
TEST(MouldDb, SaveAndLoadRoundTrip) {
    TMemoryDb db;
    TMould saved = FilledMould();
    saved.SaveToDB(db);
    saved.SaveToDB(db); // twice: same rows

    ASSERT_EQ(db.tables["KRYSTALIZATOR"].size(), 1u);
    const TDbRow& plate = db.tables["KRYSTALIZATOR"][0];
    EXPECT_EQ(plate.GetInt("ID"), 1);
    EXPECT_EQ(plate.GetDouble("PRUTOK_PRAVY"), 420.0);
    EXPECT_EQ(plate.GetDouble("TVODAVYSTUP_LEVY"), 31.0);
    EXPECT_EQ(plate.GetDouble("FREOSC"), 140.0);
    const TDbRows& roz = db.tables["KRYSTALIZATOR_ROZ"];
    ASSERT_EQ(roz.size(), 20u);
    for (std::size_t n = 0; n < roz.size(); ++n) {
        EXPECT_EQ(roz[n].GetInt("ID"), std::int64_t(n + 1));
        EXPECT_EQ(roz[n].GetInt("ID"), roz[n].GetInt("PORADI") + 5 * (roz[n].GetInt("TYP") - 1));
    }
    EXPECT_EQ(roz[7].GetInt("TYP"), 2);
    EXPECT_EQ(roz[7].GetInt("PORADI"), 3);
    EXPECT_EQ(roz[7].GetDouble("Z"), 302.0);
    EXPECT_EQ(roz[7].GetDouble("BOD4"), 2.34);

    TMould loaded;
    loaded.LoadFromDB(db);
    EXPECT_TRUE(loaded.LoadedFromDb);
    ExpectSameStoredValues(saved, loaded);
}

// Empty tables still count as a successful load, and every field keeps its constructor default.
TEST(MouldDb, EmptyTablesKeepTheDefaults) {
    TMemoryDb db;
    TMould m;
    m.LoadFromDB(db);
    EXPECT_TRUE(m.LoadedFromDb);
    ExpectSameStoredValues(TMould{}, m);
    EXPECT_EQ(m.PrutokMr, 2600.0);
}

TEST(MouldDb, RowsOutsideTheProfileAreSkipped) {
    TMessageCapture log;
    TMemoryDb db;
    // Rows 2 and 3 have PORADI outside 1..5 and are skipped with a message each. Rows 4 and 5 have
    // TYP outside the profile and are skipped silently. Rows 1 and 6 are stored.
    db.tables["KRYSTALIZATOR_ROZ"] = {
        RozRow(1, 1, 1, 150, 1.0), RozRow(2, 1, 0, 999, 9.0), RozRow(3, 1, 6, 999, 9.0),
        RozRow(4, 5, 2, 999, 9.0), RozRow(5, 0, 2, 999, 9.0), RozRow(6, 3, 5, 870, 0.7),
    };
    TMould m;
    m.LoadFromDB(db);
    EXPECT_EQ(m.RozlozeniZ[1][1], 150.0);
    EXPECT_EQ(m.RozlozeniBod[1][1][4], 1.0);
    EXPECT_EQ(m.RozlozeniZ[3][5], 870.0);
    EXPECT_EQ(m.RozlozeniBod[3][5][0], 0.7);
    EXPECT_EQ(m.RozlozeniZ[1][0], 0.0);
    EXPECT_EQ(m.RozlozeniZ[1][6], 0.0);
    EXPECT_EQ(m.RozlozeniBod[1][0][0], 0.0);
    for (int t = 0; t < TMould::PocetTypu; ++t)
        for (int r = 0; r < TMould::PocetRadku; ++r)
            EXPECT_NE(m.RozlozeniZ[t][r], 999.0);
    EXPECT_EQ(log.Count(429), 2); // PORADI 0 and 6; other types are skipped quietly
    EXPECT_TRUE(log.Has(429, "Chyba při čtení parametrů chlazení krystalizátoru: řádek ID 2 "
                             "má pořadí 0 mimo 1..5 a je vynechán"));
}

// A failed plate select throws to the caller. A failed profile select is only logged: the plate
// values stay read, the profile is untouched, and LoadedFromDb stays false.
TEST(MouldDb, ReadFailures) {
    {
        FailingSelectDb db;
        db.failSelectOf = "KRYSTALIZATOR";
        TMould m;
        EXPECT_THROW(m.LoadFromDB(db), std::runtime_error);
        EXPECT_FALSE(m.LoadedFromDb);
    }
    {
        TMessageCapture log;
        FailingSelectDb db;
        FilledMould().SaveToDB(db);
        db.failSelectOf = "KRYSTALIZATOR_ROZ";
        TMould m;
        EXPECT_NO_THROW(m.LoadFromDB(db));
        EXPECT_EQ(m.Frekvence, 140.0); // the plate record was read
        EXPECT_EQ(m.RozlozeniZ[1][1], 0.0);
        EXPECT_FALSE(m.LoadedFromDb);
        EXPECT_TRUE(log.Has(429, "Chyba při čtení parametrů chlazení krystalizátoru"));
    }
}

TEST(MouldDb, RewriteFailureReachesTheCaller) {
    TMemoryDb db;
    FilledMould().SaveToDB(db);
    db.failRewriteOf = "KRYSTALIZATOR_ROZ";
    TMould other;
    EXPECT_THROW(other.SaveToDB(db), std::runtime_error);
    // Type 1, row 1 has Z 101 from the first save, so the failed rewrite left the earlier rows in
    // place.
    EXPECT_EQ(db.tables["KRYSTALIZATOR_ROZ"][0].GetDouble("Z"), 101.0); // old rows stay
}
