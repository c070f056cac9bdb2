/*
 * Tests ToJet, which turns a temperature T, a distance Z along the strand and a distance X across
 * it into a value. That value is FaktorTeplotaVzdalenost(T, Z) times a spline profile in |X|, and
 * zero outside the footprint bounds. Prepare builds the spline from the measured points, checks
 * them, and logs one message when they are unusable. An unprepared object evaluates to the same
 * values without changing itself. ToJets holds the list and fills it from the EXPERIMENT_TRYSKY
 * table, ordered by ID and prepared.
 */
#include "model/UoJet.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Only the given indexes are written, so any later profile points keep what MakeJet set.
void SetProfile(ToJet& e, const std::vector<double>& x, const std::vector<double>& a) {
    for (std::size_t i = 0; i < x.size(); ++i)
        e.SetX(static_cast<int>(i), x[i]);
    for (std::size_t i = 0; i < a.size(); ++i)
        e.SetA(static_cast<int>(i), a[i]);
}

// A footprint with plateaus 300 and 100 about 800 °C, width 0.1·T + 20 mm, additive
// term 50·exp(0.001·T) and the profile (1, 0.8, 0.5, 0) every 100 mm.
ToJet MakeJet(bool prepare = true) {
    // The footprint spans ±250 mm across and -150 to 120 mm along the strand; prepare = false
    // leaves the spline unbuilt.
    ToJet e;
    e.a = 300.0;
    e.b = 100.0;
    e.c = 0.01;
    e.d = 800.0;
    e.Qr = 0.1;
    e.Pr = 20.0;
    e.K1 = 0.001;
    e.k2 = 50.0;
    e.OmezeniX = 250.0;
    e.OmezeniZ1 = -150.0;
    e.OmezeniZ2 = 120.0;
    SetProfile(e, {0, 100, 200, 300}, {1.0, 0.8, 0.5, 0.0});
    if (prepare)
        e.Prepare();
    return e;
}

// Here σ = Qr·T + Pr, and the amplitude moves from b at low T to a at high T through an arctangent
// centred on d. It scales a Gaussian in Z of width σ, to which k2·exp(K1·T) is added. At T = d the
// amplitude is (300 + 100) / 2 = 200.
double HByHand(const ToJet& e, double T, double Z) {
    const double sigma = e.Qr * T + e.Pr;
    const double amp =
        (e.a + e.b) / 2 + (e.a - e.b) / std::numbers::pi * std::atan((T - e.d) * e.c);
    return amp * std::exp(-Z * Z / (2 * sigma * sigma)) + e.k2 * std::exp(e.K1 * T);
}

TEST(ToJet, CreationDefaults) {
    ToJet e;
    // Default positions are 100 mm apart with zero intensity, and nothing is prepared.
    for (int i = 0; i < ToJet::ProfileSize; ++i) {
        EXPECT_EQ(e.GetX(i), 100.0 * i);
        EXPECT_EQ(e.GetA(i), 0.0);
    }
    EXPECT_FALSE(e.Prepared());
    // Indexes outside the profile read 0 and are not written.
    e.SetX(10, 5.0);
    e.SetA(-1, 5.0);
    EXPECT_EQ(e.GetX(10), 0.0);
    EXPECT_EQ(e.GetA(-1), 0.0);
}

TEST(ToJet, AxisAtTransitionTemperatureIsMeanPlateauPlusAdditiveTerm) {
    const ToJet e = MakeJet();
    // At T = d, Z = 0 and X = 0 the profile is 1, so the value is 200 + 50·e^0.8.
    EXPECT_DOUBLE_EQ(e.GetAlfa(800.0, 0.0, 0.0), 200.0 + 50.0 * std::exp(0.8));
    // Off the axis along the strand at T = 900: σ = 110, amp = 200 + 200/π·atan(1) = 250.
    EXPECT_DOUBLE_EQ(e.GetAlfa(900.0, 50.0, 0.0),
                     250.0 * std::exp(-2500.0 / (2 * 110.0 * 110.0)) + 50.0 * std::exp(0.9));
}

TEST(ToJet, SymmetricInX) {
    const ToJet e = MakeJet();
    // 251 lies past OmezeniX on both sides, so both give 0 and still match.
    for (double x : {0.0, 30.0, 100.0, 175.0, 250.0, 251.0})
        for (double z : {-150.0, -20.0, 0.0, 60.0})
            EXPECT_EQ(e.GetAlfa(850.0, z, x), e.GetAlfa(850.0, z, -x)) << x << " " << z;
}

TEST(ToJet, FootprintBoundsAreInclusive) {
    const ToJet e = MakeJet();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double z, x;
        bool inside;
    } cases[] = {
        {-150.0, 0.0, true},
        {std::nextafter(-150.0, -inf), 0.0, false},
        {120.0, 0.0, true},
        {std::nextafter(120.0, inf), 0.0, false},
        {0.0, 250.0, true},
        {0.0, -250.0, true},
        {0.0, std::nextafter(250.0, inf), false},
        {0.0, std::nextafter(-250.0, -inf), false},
    };
    // Each bound value itself counts as inside; one representable step beyond it gives 0.
    for (const Case& c : cases) {
        const double alfa = e.GetAlfa(800.0, c.z, c.x);
        if (c.inside)
            EXPECT_GT(alfa, 0.0) << c.z << " " << c.x;
        else
            EXPECT_EQ(alfa, 0.0) << c.z << " " << c.x;
    }
}

// The clamped spline through (0, 1), (100, 0.8), (200, 0.5), (300, 0) has the second
// derivatives M = (-9/125000, 3/125000, -21/250000, 3/15625), solved by hand from the
// moment equations with zero end slopes; on [200, 300] and its extension
// y(x) = A·0.5 + ((A³ - A)·M2 + (B³ - B)·M3)·100²/6 with A = (300 - x)/100, B = (x - 200)/100.
TEST(ToJet, ProfileEndsAtFirstZeroIntensity) {
    ToJet e = MakeJet();
    // OmezeniX is raised far beyond the profile, so only the end of the profile limits X.
    e.OmezeniX = 2000.0;
    e.SetX(3, 350.0); // the spline ends at 200 + 100; the footprint at the measured 350
    e.Prepare();
    // The spline takes the points up to the first zero intensity, here the fourth.
    EXPECT_EQ(e.SplineN(), 4);
    const double H = HByHand(e, 800.0, 0.0);
    struct Case {
        double x, profile;
    } cases[] = {
        {0.0, 1.0},   {100.0, 0.8},          {200.0, 0.5},           {250.0, 73.0 / 400.0},
        {300.0, 0.0}, {325.0, 43.0 / 640.0}, {350.0, 119.0 / 400.0}, {351.0, 0.0},
    };
    // Up to 300 the values follow the spline. Between 300 and the measured 350 the last segment's
    // formula is extended and rises again to 119/400. Past 350 the value is 0.
    for (const Case& c : cases)
        EXPECT_NEAR(e.GetAlfa(800.0, 0.0, c.x), c.profile * H, 1e-9 * H) << c.x;
}

TEST(ToJet, ProfileWithoutZeroUsesNinePoints) {
    ToJet e = MakeJet();
    e.OmezeniX = 2000.0;
    SetProfile(e, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900},
               {2.0, 1.8, 1.6, 1.4, 1.2, 1.0, 0.8, 0.6, 0.4, 0.2});
    e.Prepare();
    // With no zero among the ten points, only nine enter the spline.
    EXPECT_EQ(e.SplineN(), 9);
    const double H = HByHand(e, 800.0, 0.0);
    // Intensities are scaled by the axis value 2.0, so 0.6 at 700 mm gives 0.3.
    EXPECT_NEAR(e.GetAlfa(800.0, 0.0, 700.0), 0.3 * H, 1e-9 * H);
    EXPECT_NEAR(e.GetAlfa(800.0, 0.0, 800.0), 0.2 * H, 1e-9 * H);
    EXPECT_EQ(e.GetAlfa(800.0, 0.0, 801.0), 0.0); // the tenth point takes no part
}

TEST(ToJet, NegativeProductGivesZero) {
    ToJet e = MakeJet();
    // The amplitude of -400 outweighs the additive 50·e^0.8 ≈ 111, and the negative product
    // becomes 0.
    e.a = e.b = -400.0;
    EXPECT_EQ(e.GetAlfa(800.0, 0.0, 0.0), 0.0);
}

// Floating-point faults of H give 100; the product with the profile follows.
TEST(ToJet, FaultsOfTemperatureDistanceFactorGiveHundred) {
    struct Case {
        const char* name;
        double Qr, Pr, K1, k2, a, b, T, Z;
    } cases[] = {
        {"sigma zero on the axis", 0, 0, 0.001, 50, 300, 100, 800, 0},
        {"sigma zero off the axis", 0, 0, 0.001, 50, 300, 100, 800, -100},
        {"sigma squared underflows", 0, 1e-200, 0.001, 50, 300, 100, 800, 10},
        {"distance term overflows", 0, 1e-155, 0.001, 50, 300, 100, 800, 100},
        {"exp overflows", 0.1, 20, 1.0, 50, 300, 100, 1000, 0},
        {"additive term overflows", 0.1, 20, 0.001, 1e308, 300, 100, 800, 0},
        {"amplitude overflows", 0.1, 20, 0.001, 50, 1.5e308, 1.5e308, 800, 0},
        {"sum overflows", 0.1, 20, 0.0, 1.7e308, 1e308, 0, 800, 0},
    };
    // Each case makes σ zero or tiny, or pushes one term past the double range.
    // FaktorTeplotaVzdalenost then gives 100, and the profile of 0.8 at X = 100 turns that into
    // 80.
    for (const Case& c : cases) {
        ToJet e = MakeJet();
        e.Qr = c.Qr;
        e.Pr = c.Pr;
        e.K1 = c.K1;
        e.k2 = c.k2;
        e.a = c.a;
        e.b = c.b;
        EXPECT_EQ(e.FaktorTeplotaVzdalenost(c.T, c.Z), 100.0) << c.name;
        EXPECT_NEAR(e.GetAlfa(c.T, c.Z, 100.0), 80.0, 1e-9) << c.name;
    }
}

TEST(ToJet, UnderflowOfGaussianIsNotAFault) {
    ToJet e = MakeJet();
    e.Qr = 0.0;
    e.Pr = 1.0; // exp(-100²/2) underflows to 0: only the additive term is left
    EXPECT_DOUBLE_EQ(e.FaktorTeplotaVzdalenost(800.0, 100.0), 50.0 * std::exp(0.8));
}

TEST(ToJet, NonFiniteArgumentsGiveZero) {
    const ToJet e = MakeJet();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Any NaN or infinite argument gives 0.
    for (auto [T, Z, X] : {std::tuple{nan, 0.0, 0.0},
                           {800.0, nan, 0.0},
                           {800.0, 0.0, nan},
                           {inf, 0.0, 0.0},
                           {800.0, 0.0, -inf}})
        EXPECT_EQ(e.GetAlfa(T, Z, X), 0.0);
}

TEST(ToJet, UnusableProfileGivesZeroWithOneMessage) {
    struct Case {
        const char* name;
        std::vector<double> x, a;
    } cases[] = {
        {"no value on the axis", {0, 100, 200}, {0.0, 0.8, 0.5}},
        {"second value zero", {0, 100, 200}, {1.0, 0.0, 0.5}},
        {"second value negative", {0, 100, 200}, {1.0, -0.3, 0.5}},
        {"positions not increasing", {0, 100, 100, 300}, {1.0, 0.8, 0.5, 0.0}},
    };
    // Each case breaks one rule of the profile: a zero first value, a second value at or below
    // zero, or positions that do not increase. The fourth MakeJet point stays as it was.
    for (const Case& c : cases) {
        TMessageCapture log;
        ToJet e = MakeJet();
        SetProfile(e, c.x, c.a);
        e.Prepare();
        EXPECT_FALSE(e.ProfilUsable()) << c.name;
        for (double x : {0.0, 50.0, 100.0})
            for (double z : {-100.0, 0.0})
                EXPECT_EQ(e.GetAlfa(800.0, z, x), 0.0) << c.name;
        // Prepare logs exactly one message, code 467, however many evaluations follow.
        EXPECT_EQ(log.Count(467), 1) << c.name;
        EXPECT_EQ(log.Messages().size(), 1u) << c.name;
    }
}

TEST(ToJet, UnpreparedExperimentGivesTheSameValues) {
    const ToJet prepared = MakeJet();
    const ToJet unprepared = MakeJet(false);
    ASSERT_FALSE(unprepared.Prepared());
    // At each X the unprepared object gives exactly the prepared one's value.
    for (double x : {0.0, 75.0, 150.0, 225.0})
        EXPECT_EQ(unprepared.GetAlfa(900.0, 30.0, x), prepared.GetAlfa(900.0, 30.0, x)) << x;
    EXPECT_FALSE(unprepared.Prepared()); // evaluation leaves the object as it was
}

TEST(ToJets, GetItemOutsideTheListIsNull) {
    // GetItem and GetShared return null for any index outside 0 to NuJets() - 1.
    ToJets jets;
    jets.Add();
    jets.Add();
    EXPECT_EQ(jets.NuJets(), 2);
    EXPECT_EQ(jets.GetItem(-1), nullptr);
    EXPECT_EQ(jets.GetItem(2), nullptr);
    EXPECT_NE(jets.GetItem(1), nullptr);
    EXPECT_EQ(jets.GetShared(2), nullptr);
}

TDbRow ExperimentRow(int id, const std::string& name, double flow) {
    // The row fills every column LoadFromDB reads. Profile positions X0 to X9 run in 100 mm steps,
    // with intensities 1, 0.8, 0.5, 0 and then zeros.
    TDbRow r;
    r.SetInt("ID", id);
    r.SetString("EXPERIMENT", name);
    r.SetString("TRYSKA", "HPZ 3.5");
    r.SetDouble("PRUTOK_VODY", flow);
    r.SetDouble("TLAK_VODY", 0.4);
    r.SetDouble("KOEF_PF", 7.0);
    r.SetDouble("TLAK_VZDUCHU", 0.2);
    r.SetDouble("VZDALENOST", 180.0);
    r.SetInt("POCET_V_RADE", 3);
    r.SetInt("POCET_ZASEBOU", 1);
    r.SetDouble("SKLON", 5.0);
    r.SetDouble("RYCHLOST_LITI", 1.1);
    r.SetDouble("OMEZENI_X", 250.0);
    r.SetDouble("OMEZENI_Z1", -150.0);
    r.SetDouble("OMEZENI_Z2", 120.0);
    r.SetDouble("A", 300.0);
    r.SetDouble("B", 100.0);
    r.SetDouble("C", 0.01);
    r.SetDouble("D", 800.0);
    r.SetDouble("QL", 0.2);
    r.SetDouble("QR", 0.1);
    r.SetDouble("PL", 30.0);
    r.SetDouble("PR", 20.0);
    r.SetDouble("K1", 0.001);
    r.SetDouble("K2", 50.0);
    const double a[] = {1.0, 0.8, 0.5, 0.0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        r.SetDouble("X" + std::to_string(i), 100.0 * i);
        r.SetDouble("A" + std::to_string(i), a[i]);
    }
    return r;
}

TEST(ToJets, LoadFromDBReadsEveryColumnInIdOrder) {
    TMemoryDb db;
    // The row with ID 7 is stored before the row with ID 2.
    db.tables["EXPERIMENT_TRYSKY"] = {ExperimentRow(7, "E7", 12.0), ExperimentRow(2, "E2", 8.0)};
    ToJets jets;
    jets.Add();
    // LoadFromDB replaces the experiment added before, so the list holds just the two rows.
    jets.LoadFromDB(db);
    ASSERT_EQ(jets.NuJets(), 2);
    const ToJet& e = *jets.GetItem(0);
    // The first item has ID 2, so items follow ID order, not row order.
    EXPECT_EQ(e.ID, 2);
    EXPECT_EQ(e.Experiment, "E2");
    EXPECT_EQ(jets.GetItem(1)->Experiment, "E7");
    EXPECT_EQ(e.Tryska, "HPZ 3.5");
    EXPECT_EQ(e.Prutok, 8.0);
    EXPECT_EQ(e.Tlak, 0.4);
    EXPECT_EQ(e.TlakVzduchu, 0.2);
    EXPECT_EQ(e.Vzdalenost, 180.0);
    EXPECT_EQ(e.PocetTrysek, 3);
    EXPECT_EQ(e.PocetTrysekZaSebou, 1);
    EXPECT_EQ(e.Sklon, 5.0);
    EXPECT_EQ(e.Rychlost, 1.1);
    EXPECT_EQ(e.OmezeniX, 250.0);
    EXPECT_EQ(e.OmezeniZ1, -150.0);
    EXPECT_EQ(e.OmezeniZ2, 120.0);
    EXPECT_EQ(e.a, 300.0);
    EXPECT_EQ(e.b, 100.0);
    EXPECT_EQ(e.c, 0.01);
    EXPECT_EQ(e.d, 800.0);
    EXPECT_EQ(e.Ql, 0.2);
    EXPECT_EQ(e.Qr, 0.1);
    EXPECT_EQ(e.Pl, 30.0);
    EXPECT_EQ(e.Pr, 20.0);
    EXPECT_EQ(e.K1, 0.001);
    EXPECT_EQ(e.k2, 50.0);
    EXPECT_EQ(e.GetX(9), 900.0);
    EXPECT_EQ(e.GetA(1), 0.8);
    // Loading prepares each experiment, and its spline ends at the first zero, the fourth point.
    EXPECT_TRUE(e.Prepared());
    EXPECT_EQ(e.SplineN(), 4);
    EXPECT_DOUBLE_EQ(e.GetAlfa(800.0, 0.0, 0.0), 200.0 + 50.0 * std::exp(0.8));
}

TEST(ToJets, EmptyTableGivesNoExperimentsAndNoMessage) {
    TMessageCapture log;
    TMemoryDb db;
    db.tables["EXPERIMENT_TRYSKY"] = {};
    ToJets jets;
    // An empty table yields an empty list and logs nothing.
    jets.LoadFromDB(db);
    EXPECT_EQ(jets.NuJets(), 0);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(ToJets, FailedReadLogs456) {
    TMessageCapture log;
    TMemoryDb db;
    db.tables["EXPERIMENT_TRYSKY"] = {ExperimentRow(1, "E1", 8.0)};
    // A disconnected database makes the read fail. The list is emptied, even of the item added
    // before, and one message is logged with code 456 and its text.
    db.connected = false;
    ToJets jets;
    jets.Add();
    jets.LoadFromDB(db);
    EXPECT_EQ(jets.NuJets(), 0);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 456);
    EXPECT_EQ(log.Messages()[0].second, "Chyba při čtení experimentů z databáze");
}

} // namespace
