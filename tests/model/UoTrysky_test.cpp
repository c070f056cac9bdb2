/*
 * Checks the nozzle-type model against experiments whose value on the axis is known exactly. A
 * TTryska is given 1-based experiment numbers, then Bind resolves them against a list of
 * experiments that is usually prepared first. Prepare turns a flow, a speed and a correction into
 * a TTryskaState owned by the caller. The state holds the two bracketing experiments, their
 * weights, the flow and speed factors and the footprint. GetAlfa and GetAlfaStopy only read that
 * state, so several callers can share one type. TTrysky loads such types from the TRYSKY table.
 */
#include "model/UoTrysky.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Values in the order AddJet copies them into Prutok, Tlak, Rychlost and the X, Z1 and Z2 bounds.
struct JetSpec {
    double prutok, tlak, rychlost, omezeniX, omezeniZ1, omezeniZ2;
};

// An experiment whose coefficient on the nozzle axis (x = 0, z = 0) is exactly
// 100·flow at every temperature: both plateaus equal, no additive term.
void AddJet(ToJets& jets, const JetSpec& s) {
    ToJet* e = jets.Add();
    e->Prutok = s.prutok;
    e->Tlak = s.tlak;
    e->Rychlost = s.rychlost;
    e->OmezeniX = s.omezeniX;
    e->OmezeniZ1 = s.omezeniZ1;
    e->OmezeniZ2 = s.omezeniZ2;
    e->a = e->b = 100.0 * s.prutok;
    e->c = 0.01;
    e->d = 800.0;
    e->Qr = 0.1;
    e->Pr = 20.0;
    const double a[] = {1.0, 0.8, 0.5, 0.0};
    for (int i = 0; i < 4; ++i)
        e->SetA(i, a[i]);
}

// Experiments at 2, 4 and 6 l/min in that list order (positions 1, 2, 3).
struct TTryskaThreeFlows : ::testing::Test {
    void SetUp() override {
        AddJet(jets, {2.0, 0.3, 0.8, 250, -150, 150});
        AddJet(jets, {4.0, 0.5, 1.2, 200, -120, 160});
        AddJet(jets, {6.0, 0.4, 1.0, 300, -100, 100});
        jets.Prepare();
        // The numbers are 1-based positions in jets, so 1, 2 and 3 become slots 0, 1 and 2 of the
        // type.
        for (int n : {1, 2, 3})
            typ.AddExperimentID(n);
        typ.Tryska = "Test";
        typ.Bind(jets);
    }
    // Evaluates at x = 0, z = 0 and 900 degrees, where each experiment gives exactly 100·its flow.
    double Axis(const TTryskaState& s) const { return typ.GetAlfa(s, 0.0, 0.0, 900.0); }
    ToJets jets;
    TTryska typ;
};

TEST(TTryska, SpeedFactor) {
    struct Case {
        double v, koef;
    } cases[] = {
        {0.0, 1.6},
        {0.5, 1.6},
        {0.7, 1.6},
        {1.0, 1.35},
        {1.29, 1.6 - 0.59 * 0.5 / 0.6}, // about 1.108
        {std::nextafter(1.3, 0.0), 1.1},
        {1.3, 1.0},
        {2.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TTryska::KoeficientRychlosti(c.v), c.koef, 1e-12) << c.v;
    EXPECT_NEAR(TTryska::KoeficientRychlosti(1.29), 1.108333333333, 1e-9);
}

// Flow, pressure and speed ranges are the min and max over all experiments. The footprint is their
// intersection: the smallest X (200), the largest Z1 (−100) and the smallest Z2 (100).
TEST_F(TTryskaThreeFlows, RangesAndFootprintOfAllExperiments) {
    EXPECT_EQ(typ.MinPrutok, 2.0);
    EXPECT_EQ(typ.MaxPrutok, 6.0);
    EXPECT_EQ(typ.MinTlak, 0.3);
    EXPECT_EQ(typ.MaxTlak, 0.5);
    EXPECT_EQ(typ.MinRychlost, 0.8);
    EXPECT_EQ(typ.MaxRychlost, 1.2);
    EXPECT_EQ(typ.OmezeniX, 200.0);
    EXPECT_EQ(typ.OmezeniZ1, -100.0);
    EXPECT_EQ(typ.OmezeniZ2, 100.0);
}

TEST_F(TTryskaThreeFlows, FlowBracketing) {
    struct Case {
        double flow, prutokO, koefPrutok;
        int lower, upper;
        double vahaLower, vahaUpper;
        double z1, z2, x; // footprint of the chosen experiments
    } cases[] = {
        {3.0, 3.0, 1.0, 0, 1, 0.5, 0.5, -120, 150, 200},
        {3.5, 3.5, 1.0, 0, 1, 0.25, 0.75, -120, 150, 200},
        {4.0, 4.0, 1.0, 0, 1, 0.0, 1.0, -120, 150, 200},   // equal to P2: all on P2
        {2.0, 2.0, 1.0, -1, 0, 1.0, 1.0, -150, 150, 250},  // the smallest flow alone
        {1.9, 2.0, 0.95, -1, 0, 1.0, 1.0, -150, 150, 250}, // below: factor 1.9/2
        {1.0, 2.0, 0.9, -1, 0, 1.0, 1.0, -150, 150, 250},  // factor bounded below
        {6.3, 6.0, 1.05, 1, 2, 0.0, 1.0, -100, 100, 200},  // above: factor 6.3/6
        {9.0, 6.0, 1.1, 1, 2, 0.0, 1.0, -100, 100, 200},   // factor bounded above
        {5.0, 5.0, 1.0, 1, 2, 0.5, 0.5, -100, 100, 200},
    };
    for (const Case& c : cases) {
        const TTryskaState s = typ.Prepare(c.flow, 1.0, 1.2);
        EXPECT_DOUBLE_EQ(s.PrutokO, c.prutokO) << c.flow;
        EXPECT_DOUBLE_EQ(s.KoefPrutok, c.koefPrutok) << c.flow;
        EXPECT_DOUBLE_EQ(s.KoefRychlost, 1.35) << c.flow;
        EXPECT_EQ(s.IndexExp[0], c.lower) << c.flow;
        EXPECT_EQ(s.IndexExp[1], c.upper) << c.flow;
        EXPECT_DOUBLE_EQ(s.VahaExp[0], c.vahaLower) << c.flow;
        EXPECT_DOUBLE_EQ(s.VahaExp[1], c.vahaUpper) << c.flow;
        EXPECT_EQ(s.OmezeniZ1, c.z1) << c.flow;
        EXPECT_EQ(s.OmezeniZ2, c.z2) << c.flow;
        EXPECT_EQ(s.OmezeniX, c.x) << c.flow;
        // On the axis each experiment gives 100·its flow.
        double vazeny = 0.0;
        if (c.lower >= 0)
            vazeny += c.vahaLower * 100.0 * jets.GetItem(c.lower)->Prutok;
        vazeny += c.vahaUpper * 100.0 * jets.GetItem(c.upper)->Prutok;
        // For 3.5 this is (0.25·200 + 0.75·400)·1.2·1·1.35 = 567. The speed factor is 1.35 because
        // every case uses speed 1.0.
        EXPECT_NEAR(Axis(s), vazeny * 1.2 * c.koefPrutok * 1.35, 1e-9) << c.flow;
    }
}

// A flow of zero or less picks no experiment and leaves both factors neutral. The footprint stays
// that of all experiments, and the value is 0.
TEST_F(TTryskaThreeFlows, NoFlowChoosesNothing) {
    for (double flow : {0.0, -1.0}) {
        const TTryskaState s = typ.Prepare(flow, 0.5, 1.0);
        EXPECT_EQ(s.KoefPrutok, 1.0);
        EXPECT_EQ(s.KoefRychlost, 1.6);
        EXPECT_EQ(s.IndexExp[0], -1);
        EXPECT_EQ(s.IndexExp[1], -1);
        EXPECT_EQ(s.OmezeniZ1, -100.0);
        EXPECT_EQ(s.OmezeniZ2, 100.0);
        EXPECT_EQ(s.OmezeniX, 200.0);
        EXPECT_EQ(Axis(s), 0.0);
    }
}

// A NaN flow or speed, or an infinite correction, yields 0 on the axis rather than a non-finite
// value.
TEST_F(TTryskaThreeFlows, NonFiniteInputsChooseNothing) {
    const double nan = std::nan("");
    for (auto [flow, speed, korekce] :
         {std::tuple{nan, 1.0, 1.0}, {3.0, nan, 1.0}, {3.0, 1.0, HUGE_VAL}}) {
        const TTryskaState s = typ.Prepare(flow, speed, korekce);
        EXPECT_EQ(Axis(s), 0.0);
    }
}

TEST_F(TTryskaThreeFlows, SymmetricInX) {
    const TTryskaState s = typ.Prepare(3.3, 1.0, 1.0);
    for (double x : {50.0, 120.0, 199.0})
        EXPECT_EQ(typ.GetAlfa(s, -x, 10.0, 900.0), typ.GetAlfa(s, x, 10.0, 900.0)) << x;
    EXPECT_GT(typ.GetAlfa(s, 50.0, 10.0, 900.0), 0.0);
}

// Flows 2, 4, 4 and 2 give two equally close candidates on each side of 3, and the lower slot, 0
// and 1, wins each tie.
TEST(TTryska, EqualDistancesChooseTheEarlierSlot) {
    ToJets jets;
    AddJet(jets, {2.0, 0, 1, 200, -100, 100});
    AddJet(jets, {4.0, 0, 1, 200, -100, 100});
    AddJet(jets, {4.0, 0, 1, 200, -100, 100});
    AddJet(jets, {2.0, 0, 1, 200, -100, 100});
    jets.Prepare();
    TTryska typ;
    for (int n : {1, 2, 3, 4})
        typ.AddExperimentID(n);
    typ.Bind(jets);
    const TTryskaState s = typ.Prepare(3.0, 1.0, 1.0);
    EXPECT_EQ(s.IndexExp[0], 0);
    EXPECT_EQ(s.IndexExp[1], 1);
}

// Number 7 has no experiment among the two, so Bind reports it once with code 468 and leaves slot
// 1 empty. Prepare then brackets 3 with slots 0 and 2, so slot indices, not experiment numbers,
// are stored.
TEST(TTryska, ExperimentOutsideTheListIsSkippedWithAMessage) {
    TMessageCapture log;
    ToJets jets;
    AddJet(jets, {2.0, 0, 1, 200, -100, 100});
    AddJet(jets, {4.0, 0, 1, 200, -100, 100});
    jets.Prepare();
    TTryska typ;
    typ.Tryska = "HPZ";
    for (int n : {1, 7, 2})
        typ.AddExperimentID(n);
    typ.Bind(jets);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 468);
    EXPECT_EQ(log.Messages()[0].second,
              "Typ trysky HPZ: experiment číslo 7 není v seznamu experimentů, vynechán");
    EXPECT_EQ(typ.Jet(1), nullptr);
    const TTryskaState s = typ.Prepare(3.0, 1.0, 1.0);
    EXPECT_EQ(s.IndexExp[0], 0);
    EXPECT_EQ(s.IndexExp[1], 2);
    // Weights 0.5 and 0.5 on flows 2 and 4 give (100 + 200)·1.35 = 405.
    EXPECT_NEAR(typ.GetAlfa(s, 0, 0, 900), (0.5 * 200 + 0.5 * 400) * 1.35, 1e-9);
}

TEST(TTryska, TypeWithoutExperimentsGivesZero) {
    ToJets jets;
    TTryska typ;
    typ.Bind(jets);
    const TTryskaState s = typ.Prepare(3.0, 1.0, 1.0);
    EXPECT_EQ(typ.GetAlfa(s, 0.0, 0.0, 900.0), 0.0);
}

// Non-positive numbers are dropped without leaving a gap, and an index outside
// 0..PocetExperimentu−1 reads as 0.
TEST(TTryska, ExperimentNumbersKeepNoGaps) {
    TTryska typ;
    for (int n : {3, 0, -2, 5})
        typ.AddExperimentID(n);
    EXPECT_EQ(typ.PocetExperimentu, 2);
    EXPECT_EQ(typ.GetExperimentID(0), 3);
    EXPECT_EQ(typ.GetExperimentID(1), 5);
    EXPECT_EQ(typ.GetExperimentID(2), 0);
    EXPECT_EQ(typ.GetExperimentID(-1), 0);
}

// Two boundary computations on different threads use the same type with different flows.
TEST_F(TTryskaThreeFlows, ConcurrentCallersKeepTheirOwnState) {
    // Each grid uses its own state, so matching results on two threads show that Prepare and
    // GetAlfa keep no per-call data in the shared type.
    auto grid = [this](double flow) {
        std::vector<double> v;
        const TTryskaState s = typ.Prepare(flow, 1.1, 0.9);
        for (double z = -120.0; z <= 100.0; z += 20.0)
            for (double x = 0.0; x <= 200.0; x += 25.0)
                v.push_back(typ.GetAlfa(s, x, z, 850.0));
        return v;
    };
    const std::vector<double> flows{1.5, 3.0, 4.5, 7.0};
    std::vector<std::vector<double>> expected;
    for (double f : flows)
        expected.push_back(grid(f));
    // Confirms that different flows give different grids, so a mixed-up state could not pass
    // unnoticed.
    ASSERT_NE(expected[0], expected[1]);

    // Thread 0 computes flows 0 and 2 and thread 1 computes flows 1 and 3, each 200 times, against
    // the single-threaded results.
    auto worker = [&](std::size_t first, bool& same) {
        same = true;
        for (int round = 0; round < 200; ++round)
            for (std::size_t k = first; k < flows.size(); k += 2)
                same = same && grid(flows[k]) == expected[k];
    };
    bool same0 = false, same1 = false;
    std::thread t0(worker, 0, std::ref(same0));
    std::thread t1(worker, 1, std::ref(same1));
    t0.join();
    t1.join();
    EXPECT_TRUE(same0);
    EXPECT_TRUE(same1);
}

TEST(TTrysky, GetItemOutsideTheListIsNull) {
    TTrysky trysky;
    trysky.Add();
    EXPECT_EQ(trysky.NuTrysek(), 1);
    EXPECT_NE(trysky.GetItem(0), nullptr);
    EXPECT_EQ(trysky.GetItem(1), nullptr);
    EXPECT_EQ(trysky.GetItem(-1), nullptr);
}

// Columns EXP1 to EXP20 take the given numbers in order and 0 after them, so a type lists at most
// 20 experiments.
TDbRow TypeRow(int id, const std::string& name, std::vector<int> exps) {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetString("NAZEV", name);
    r.SetDouble("KOEF_PF", 2.5);
    for (int j = 1; j <= 20; ++j)
        r.SetInt("EXP" + std::to_string(j), j <= static_cast<int>(exps.size()) ? exps[j - 1] : 0);
    return r;
}

// Rows come in ID order (3 before 5) and are appended after the type already present, at positions
// 1 and 2. The zero among A's numbers is skipped, leaving experiments 1 and 2.
TEST(TTrysky, LoadFromDBAppendsTypesInIdOrderBoundToTheExperiments) {
    ToJets jets;
    AddJet(jets, {2.0, 0, 1, 200, -100, 100});
    AddJet(jets, {4.0, 0, 1, 200, -100, 100});
    jets.Prepare();
    TMemoryDb db;
    db.tables["TRYSKY"] = {TypeRow(5, "B", {2}), TypeRow(3, "A", {1, 0, 2})};
    TTrysky trysky;
    trysky.Add();
    trysky.LoadFromDB(db, jets);
    ASSERT_EQ(trysky.NuTrysek(), 3);
    const TTryska& a = *trysky.GetItem(1);
    EXPECT_EQ(a.Tryska, "A");
    EXPECT_EQ(a.ID, 0);
    EXPECT_EQ(a.Koef_PF, 2.5);
    EXPECT_EQ(a.PocetExperimentu, 2);
    EXPECT_EQ(a.GetExperimentID(0), 1);
    EXPECT_EQ(a.GetExperimentID(1), 2);
    EXPECT_EQ(a.Jet(1), jets.GetItem(1));
    EXPECT_EQ(a.MaxPrutok, 4.0);
    const TTryska& b = *trysky.GetItem(2);
    EXPECT_EQ(b.Tryska, "B");
    EXPECT_EQ(b.PocetExperimentu, 1);
    // A speed of 1.3 has factor 1.0, and flow 4 matches experiment 2 exactly, so the axis value is
    // 100·4 = 400.
    const TTryskaState s = b.Prepare(4.0, 1.3, 1.0);
    EXPECT_NEAR(b.GetAlfa(s, 0, 0, 900), 400.0, 1e-9);
}

TEST(TTrysky, FailedReadThrows) {
    ToJets jets;
    TMemoryDb db;
    db.connected = false;
    TTrysky trysky;
    // A read that fails surfaces as std::runtime_error, not as an empty list.
    EXPECT_THROW(trysky.LoadFromDB(db, jets), std::runtime_error);
}

} // namespace

// The footprint worked out by rows and columns equals GetAlfa point by point, bit for bit:
// inside and beyond the bounds in X and Z, two experiments or one, temperatures that give
// a floating-point fault or are not finite, and experiments that were never prepared.
TEST(TTryska, FootprintByRowsAndColumnsEqualsGetAlfaBitForBit) {
    // Runs with prepared and with unprepared experiments, as GetAlfa must handle both.
    for (bool pripravit : {true, false}) {
        ToJets jets;
        AddJet(jets, {2.0, 0.3, 0.8, 250, -150, 150});
        AddJet(jets, {4.0, 0.5, 1.2, 200, -120, 160});
        jets.GetItem(1)->K1 = 0.004; // an additive term that grows with T
        jets.GetItem(1)->k2 = 3.0;
        if (pripravit)
            jets.Prepare();
        TTryska typ;
        typ.AddExperimentID(1);
        typ.AddExperimentID(2);
        typ.Bind(jets);
        for (double flow : {2.6, 4.0, 9.0}) {
            const TTryskaState s = typ.Prepare(flow, 1.1, 0.9);
            for (double T : {20.0, 800.0, 1199.5, 1e6, -200.0, std::nan("")}) {
                std::vector<std::vector<double>> stopa(24, std::vector<double>(45, -1.0));
                const long long mOd = 3, mDo = 40;
                const double krokX = 13.7, z0 = s.OmezeniZ1 - 20.0, dz = 9.3;
                // Fills row b, meaning x = b·krokX, in columns mOd..mDo, meaning z = z0 + m·dz. z0
                // starts 20 below the footprint, so cells outside the Z bounds are included.
                typ.GetAlfaStopy(s, T, krokX, z0, dz, mOd, mDo, stopa);
                for (std::size_t b = 0; b < stopa.size(); ++b)
                    for (long long m = 0; m < 45; ++m) {
                        // Columns outside mOd..mDo must keep the −1 they started with, and every
                        // other cell must match GetAlfa down to the bit, NaN included.
                        const double expected =
                            m < mOd || m > mDo ? -1.0
                                               : typ.GetAlfa(s, static_cast<double>(b) * krokX,
                                                             z0 + static_cast<double>(m) * dz, T);
                        ASSERT_EQ(
                            std::bit_cast<std::uint64_t>(stopa[b][static_cast<std::size_t>(m)]),
                            std::bit_cast<std::uint64_t>(expected))
                            << pripravit << " " << flow << " " << T << " " << b << " " << m;
                    }
            }
        }
    }
}
