/*
 * Checks TSekudarniChlazeni, a list of TChladiciOkruh circuits plus per-slot curves of six (speed,
 * flow) points, each curve with a minimum and a maximum. GetPrutokDleKrivky interpolates a
 * circuit's curve at a speed and, past the curve, falls back to the circuit's own flow bounded by
 * those limits. LoadKrivka fills curves from CHLADICIKRIVKA rows matched by curve number and
 * rounded thickness. SaveToDB writes up to 13 circuits to SEKUNDAR, and LoadFromDB appends them
 * back in ID order. Failures are reported as numbered messages that TMessageCapture records.
 */
#include "model/UoSekundar.h"

#include "model/UoDef.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Builds a CHLADICIKRIVKA row whose ID equals the circuit number; point j goes to columns V<j> and
// PRUTOK<j>, so a list shorter than six leaves the later columns unset.
TDbRow CurveRow(int krivka, int rozmer, int okruh, const std::string& nazev,
                const std::vector<std::pair<double, double>>& body, double mn, double mx) {
    TDbRow r;
    r.SetInt("ID", okruh);
    r.SetString("NAZEV", nazev);
    r.SetInt("KRIVKA", krivka);
    r.SetInt("ROZMER", rozmer);
    r.SetInt("OKRUH", okruh);
    r.SetDouble("MIN", mn);
    r.SetDouble("MAX", mx);
    for (std::size_t j = 0; j < body.size(); ++j) {
        r.SetDouble("V" + std::to_string(j), body[j].first);
        r.SetDouble("PRUTOK" + std::to_string(j), body[j].second);
    }
    return r;
}

// Six points with rising speeds from 0.6 to 1.6; the interpolation cases below are computed from
// these flows.
const std::vector<std::pair<double, double>> kPlnaKrivka = {{0.6, 80},  {0.8, 100}, {1.0, 130},
                                                            {1.2, 150}, {1.4, 160}, {1.6, 170}};

// A cooling with one circuit of the given flow and the six-point curve on circuit 1.
TSekudarniChlazeni ChlazeniSKrivkou(double prutok, double mn = 50, double mx = 200) {
    TSekudarniChlazeni ch;
    ch.Add().SetPrutok(prutok);
    // Curve slot 0 is the one a row with OKRUH 1 fills in LoadKrivka, so this matches the database
    // numbering.
    for (int j = 0; j < 6; ++j)
        ch.SetKrivkaBod(0, j, kPlnaKrivka[j].first, kPlnaKrivka[j].second);
    ch.SetKrivkaMeze(0, mn, mx);
    return ch;
}

struct CurveCase {
    double prutok; // circuit's own flow
    double v;      // casting speed
    double expected;
};
// Gives gtest a readable name for a failing parameter case.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << "flow " << c.prutok << " speed " << c.v;
}

class CoolingCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CoolingCurve, FlowAtSpeed) {
    const CurveCase c = GetParam();
    const TSekudarniChlazeni ch = ChlazeniSKrivkou(c.prutok);
    // Between points the flow is linear: at 0.9, between (0.8, 100) and (1.0, 130), it is 100 +
    // 0.5 * 30 = 115.
    EXPECT_NEAR(ch.GetPrutokDleKrivky(0, c.v), c.expected, 1e-9) << "v = " << c.v;
    EXPECT_EQ(ch.GetItem(0).GetPrutok(), c.prutok); // the circuit is not changed
}

// Outside the curve the result depends on the side. Below the first speed it is the first flow.
// Above the last speed it is the circuit's own flow clamped to 50..200, so 300 gives 200 and 30
// gives 50.
INSTANTIATE_TEST_SUITE_P(
    Table, CoolingCurve,
    ::testing::Values(CurveCase{120, 0.5, 80},  // below the first point
                      CurveCase{120, 0.6, 80},  // at the first point
                      CurveCase{120, 0.8, 100}, // exactly on a point: segment ending there
                      CurveCase{120, 0.9, 115}, // halfway 100..130
                      CurveCase{120, 1.0, 130}, CurveCase{120, 1.5, 165}, // halfway 160..170
                      CurveCase{120, 1.6, 170},                           // last point
                      CurveCase{120, 1.8, 120},                           // above: own flow
                      CurveCase{300, 1.8, 200}, // above: own flow bounded by the maximum
                      CurveCase{30, 1.8, 50})); // above: own flow raised to the minimum

TEST(SekudarniChlazeni, CurveEndsAtFirstSpeedNotPositive) {
    TSekudarniChlazeni ch = ChlazeniSKrivkou(120);
    // A speed of 0 at point 2 ends the curve after point 1: 0.7 is halfway from 0.6 to 0.8, giving
    // 90, and any speed past 0.8 takes the own flow 120.
    ch.SetKrivkaBod(0, 2, 0.0, 130);
    EXPECT_NEAR(ch.GetPrutokDleKrivky(0, 0.7), 90, 1e-9);
    EXPECT_NEAR(ch.GetPrutokDleKrivky(0, 0.8), 100, 1e-9);
    EXPECT_EQ(ch.GetPrutokDleKrivky(0, 0.9), 120); // beyond the second point
    EXPECT_EQ(ch.GetPrutokDleKrivky(0, 1.5), 120);
}

TEST(SekudarniChlazeni, NoCurveLoadedGivesZeroForPositiveFlow) {
    TSekudarniChlazeni ch;
    ch.Add().SetPrutok(150);
    // With no points set the lookup yields 0, not the circuit's own flow of 150.
    EXPECT_EQ(ch.GetPrutokDleKrivky(0, 1.0), 0.0);
}

TEST(SekudarniChlazeni, MaximumWinsWhenMinimumExceedsIt) {
    const TSekudarniChlazeni ch = ChlazeniSKrivkou(120, 180, 90);
    // At 0.9 the curve gives 115; raised to the minimum 180 and then capped at the maximum 90, it
    // ends at 90, so the maximum is applied last.
    EXPECT_EQ(ch.GetPrutokDleKrivky(0, 0.9), 90);
}

TEST(SekudarniChlazeni, BadCircuitIndexThrows) {
    TSekudarniChlazeni ch = ChlazeniSKrivkou(120);
    // Only circuit 0 exists, curves have slots 0..19 and points 0..5, so circuit 1, curve slot 20
    // and point 6 are all out of range.
    EXPECT_THROW(ch.GetItem(1), std::out_of_range);
    EXPECT_THROW(ch.GetPrutokDleKrivky(1, 1.0), std::out_of_range);
    EXPECT_THROW(ch.GetKrivkaV(20, 0), std::out_of_range);
    EXPECT_THROW(ch.GetKrivkaPrutok(0, 6), std::out_of_range);
}

TEST(SekudarniChlazeni, NegativeActiveCircleAndCountStoreZero) {
    TSekudarniChlazeni ch;
    // Negative values are stored as 0, while positive ones are kept as given.
    ch.SetActiveCircle(-3);
    ch.SetNCircle(-1);
    EXPECT_EQ(ch.GetActiveCircle(), 0);
    EXPECT_EQ(ch.GetNCircle(), 0);
    ch.SetActiveCircle(4);
    EXPECT_EQ(ch.GetActiveCircle(), 4);
}

TEST(SekudarniChlazeni, DefaultsOfCoolingAndCircuit) {
    TSekudarniChlazeni ch;
    EXPECT_EQ(ch.GetIDClass(), 800700);
    EXPECT_TRUE(ch.RadiaceYes);
    EXPECT_EQ(ch.RadiaceEmisivita, 0.8);
    EXPECT_EQ(ch.RadiaceTokoli, 30.0);
    EXPECT_EQ(ch.RadiaceTpovrch, 1000.0);
    // Add appends a circuit with these starting values and raises GetNCircle by one.
    TChladiciOkruh& o = ch.Add();
    EXPECT_EQ(ch.GetNCircle(), 1);
    EXPECT_EQ(o.GetRychlost(), 1.0);
    EXPECT_EQ(o.GetKorekce(), 1.0);
    EXPECT_EQ(o.PocetTrysek, 1);
    EXPECT_EQ(o.GetPrutok(), 0.0);
}

TEST(SekudarniChlazeni, CopyIsIndependentWorkingCopy) {
    TSekudarniChlazeni ch = ChlazeniSKrivkou(120);
    // The copy holds its own circuits and curves: changing its flow and a curve point leaves the
    // source at 120 and 0.6.
    TSekudarniChlazeni kopie = ch;
    kopie.GetItem(0).SetPrutok(99);
    kopie.SetKrivkaBod(0, 0, 0.7, 10);
    EXPECT_EQ(ch.GetItem(0).GetPrutok(), 120);
    EXPECT_EQ(ch.GetKrivkaV(0, 0), 0.6);
}

// ---- cooling curves from CHLADICIKRIVKA

struct RozmerCase {
    double height;
    const char* expectedName;
};
void PrintTo(const RozmerCase& c, std::ostream* os) {
    *os << "height " << c.height;
}

class LoadKrivkaRozmer : public ::testing::TestWithParam<RozmerCase> {};

TEST_P(LoadKrivkaRozmer, ThicknessRoundedTiesToEven) {
    TMemoryDb db;
    // Three rows for curve 3, each named after its ROZMER, so the name that gets chosen shows
    // which thickness matched.
    db.tables["CHLADICIKRIVKA"] = {CurveRow(3, 250, 1, "K250", kPlnaKrivka, 50, 200),
                                   CurveRow(3, 252, 1, "K252", kPlnaKrivka, 50, 200),
                                   CurveRow(3, 251, 1, "K251", kPlnaKrivka, 50, 200)};
    TSekudarniChlazeni ch;
    // LoadKrivka returns true when a row matched, and stores the requested curve number in
    // NuChladiciKrivka.
    ASSERT_TRUE(ch.LoadKrivka(db, 3, GetParam().height));
    EXPECT_EQ(ch.NazevChladiciKrivka, GetParam().expectedName);
    EXPECT_EQ(ch.NuChladiciKrivka, 3);
}

// The height is rounded half to even before matching: 250.4 and 250.5 give 250, 250.6 gives 251
// and 251.5 gives 252.
INSTANTIATE_TEST_SUITE_P(Table, LoadKrivkaRozmer,
                         ::testing::Values(RozmerCase{250.0, "K250"}, RozmerCase{250.4, "K250"},
                                           RozmerCase{250.5, "K250"}, RozmerCase{250.6, "K251"},
                                           RozmerCase{251.5, "K252"}));

TEST(SekudarniChlazeni, LoadKrivkaReadsRowsByCircuitNumber) {
    TMemoryDb db;
    // OKRUH n fills curve slot n - 1, so the OKRUH 3 row lands in slot 2 and the OKRUH 1 row in
    // slot 0; the {9, 9} rows must leave no trace.
    db.tables["CHLADICIKRIVKA"] = {
        CurveRow(2, 250, 3, "Letní",
                 {{0.5, 40}, {1.0, 60}, {1.5, 90}, {2, 95}, {2.5, 99}, {3, 100}}, 10, 120),
        CurveRow(2, 250, 1, "Letní", kPlnaKrivka, 50, 200),
        CurveRow(2, 250, 0, "Letní", {{9, 9}}, 9, 9),  // no circuit 0
        CurveRow(2, 250, 21, "Letní", {{9, 9}}, 9, 9), // beyond the 20 curve rows
        CurveRow(5, 250, 1, "Jiná", {{9, 9}}, 9, 9)};  // another curve number
    TSekudarniChlazeni ch;
    ch.SetKrivkaBod(1, 0, 0.3, 33); // circuit 2 has no row: keeps its curve
    ASSERT_TRUE(ch.LoadKrivka(db, 2, 250));
    EXPECT_EQ(ch.NazevChladiciKrivka, "Letní");
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(ch.GetKrivkaV(0, j), kPlnaKrivka[j].first);
        EXPECT_EQ(ch.GetKrivkaPrutok(0, j), kPlnaKrivka[j].second);
    }
    EXPECT_EQ(ch.GetKrivkaMin(0), 50);
    EXPECT_EQ(ch.GetKrivkaMax(0), 200);
    EXPECT_EQ(ch.GetKrivkaV(2, 2), 1.5);
    EXPECT_EQ(ch.GetKrivkaPrutok(2, 5), 100);
    EXPECT_EQ(ch.GetKrivkaMax(2), 120);
    EXPECT_EQ(ch.GetKrivkaV(1, 0), 0.3);
    EXPECT_EQ(ch.GetKrivkaPrutok(1, 0), 33);
    // Slot 19 got no row and no point, so its speeds stay 0.
    EXPECT_EQ(ch.GetKrivkaV(19, 0), 0.0);
}

TEST(SekudarniChlazeni, LoadKrivkaWithoutRowsLogs451AndKeepsCurves) {
    TMemoryDb db;
    // Curve 3 exists only at thickness 200, so a request at 250 matches nothing.
    db.tables["CHLADICIKRIVKA"] = {CurveRow(3, 200, 1, "K200", {{9, 9}}, 9, 9)};
    TSekudarniChlazeni ch = ChlazeniSKrivkou(120);
    ch.NuChladiciKrivka = 1;
    ch.NazevChladiciKrivka = "Stará";
    TMessageCapture h;
    // A miss returns false with message 451 and leaves the number, the name and the curves loaded
    // earlier as they were.
    EXPECT_FALSE(ch.LoadKrivka(db, 3, 250));
    EXPECT_TRUE(h.Has(451, "Uvedená chladicí křivka neexistuje"));
    EXPECT_EQ(ch.NuChladiciKrivka, 1);
    EXPECT_EQ(ch.NazevChladiciKrivka, "Stará");
    EXPECT_EQ(ch.GetKrivkaV(0, 0), 0.6);
}

TEST(SekudarniChlazeni, LoadKrivkaDatabaseErrorLogs477) {
    TMemoryDb db;
    // An unconnected database makes the read fail; LoadKrivka reports it as message 477 and
    // returns false instead of throwing.
    db.connected = false;
    TSekudarniChlazeni ch = ChlazeniSKrivkou(120);
    TMessageCapture h;
    EXPECT_FALSE(ch.LoadKrivka(db, 3, 250));
    EXPECT_TRUE(h.Has(477, "Chyba čtení chladicí křivky"));
    // The curve set up beforehand is kept.
    EXPECT_EQ(ch.GetKrivkaPrutok(0, 5), 170);
}

// ---- SEKUNDAR

TSekudarniChlazeni Okruhy(int n) {
    // Gives each circuit field a value that depends on the index, so a field saved or loaded into
    // the wrong column or the wrong circuit changes a compared value.
    TSekudarniChlazeni ch;
    for (int i = 0; i < n; ++i) {
        TChladiciOkruh& o = ch.Add();
        o.SetOznaceni("Okruh č. " + std::to_string(i + 1));
        o.SetPrutok(100.0 + i);
        o.SetTlakVoda(0.5 + i / 10.0);
        o.SetTlakVzduchu(0.25 + i / 100.0);
        o.SetRychlost(1.1 + i);
        o.SetKorekce(0.9 + i / 1000.0);
        o.PocetTrysek = 2 + i;
        o.MinPrutok = 10.0 * i;
        o.MaxPrutok = 500.0 + i;
    }
    return ch;
}

// Compares every circuit field the SEKUNDAR round trip carries.
void ExpectSameCircuit(const TChladiciOkruh& a, const TChladiciOkruh& b) {
    EXPECT_EQ(a.GetOznaceni(), b.GetOznaceni());
    EXPECT_EQ(a.GetPrutok(), b.GetPrutok());
    EXPECT_EQ(a.GetTlakVoda(), b.GetTlakVoda());
    EXPECT_EQ(a.GetTlakVzduchu(), b.GetTlakVzduchu());
    EXPECT_EQ(a.GetRychlost(), b.GetRychlost());
    EXPECT_EQ(a.GetKorekce(), b.GetKorekce());
    EXPECT_EQ(a.PocetTrysek, b.PocetTrysek);
    EXPECT_EQ(a.MinPrutok, b.MinPrutok);
    EXPECT_EQ(a.MaxPrutok, b.MaxPrutok);
}

TEST(SekudarniChlazeni, SaveAndLoadRoundTrip) {
    TMemoryDb db;
    const TSekudarniChlazeni ch = Okruhy(13);
    // Rows get IDs 1..13 in list order, and circuit 5 (i = 4) is stored with TLAK 0.5 + 4 / 10 =
    // 0.9 taken from its TlakVoda.
    ASSERT_TRUE(ch.SaveToDB(db));
    const TDbRows& rows = db.tables["SEKUNDAR"];
    ASSERT_EQ(rows.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(rows[i].GetInt("ID"), i + 1);
    EXPECT_EQ(rows[4].GetString("NAZEV"), "Okruh č. 5");
    EXPECT_EQ(rows[4].GetDouble("TLAK"), 0.9);

    TSekudarniChlazeni nacteno;
    nacteno.LoadFromDB(db);
    // LoadedFromDB turns true once a load has succeeded.
    EXPECT_TRUE(nacteno.LoadedFromDB());
    ASSERT_EQ(nacteno.GetNCircle(), 13);
    for (int i = 0; i < 13; ++i)
        ExpectSameCircuit(nacteno.GetItem(i), ch.GetItem(i));
}

TEST(SekudarniChlazeni, SaveWritesThirteenRowsOfALongerList) {
    TMemoryDb db;
    // Only the first 13 circuits are written: 15 in the list give 13 rows, the last with ID 13.
    ASSERT_TRUE(Okruhy(15).SaveToDB(db));
    EXPECT_EQ(db.tables["SEKUNDAR"].size(), 13u);
    EXPECT_EQ(db.tables["SEKUNDAR"].back().GetInt("ID"), 13);
}

TEST(SekudarniChlazeni, SaveRefusedKeepsOldRows) {
    struct Case {
        int circuits;
        const char* failRewrite;
    };
    // Each case starts from 13 saved rows and must return false, log 455 and leave those rows
    // unchanged; renaming circuit 0 would show in the first row's NAZEV if anything had been
    // written.
    for (const Case c : {Case{12, ""}, Case{0, ""}, Case{13, "SEKUNDAR"}}) {
        TMemoryDb db;
        ASSERT_TRUE(Okruhy(13).SaveToDB(db));
        const TDbRows stare = db.tables["SEKUNDAR"];
        db.failRewriteOf = c.failRewrite;
        TSekudarniChlazeni ch = Okruhy(c.circuits);
        if (c.circuits > 0)
            ch.GetItem(0).SetOznaceni("Změněný");
        TMessageCapture h;
        EXPECT_FALSE(ch.SaveToDB(db)) << c.circuits;
        EXPECT_TRUE(h.Has(455, "Chyba zápisu sekundárního chlazení")) << c.circuits;
        ASSERT_EQ(db.tables["SEKUNDAR"].size(), 13u);
        EXPECT_EQ(db.tables["SEKUNDAR"][0].GetString("NAZEV"), "Okruh č. 1");
    }
}

// A minimal SEKUNDAR row with only ID, NAZEV and PRUTOK.
TDbRow SekundarRow(int id, const std::string& nazev, double prutok) {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetString("NAZEV", nazev);
    r.SetDouble("PRUTOK", prutok);
    return r;
}

TEST(SekudarniChlazeni, LoadFollowsIdsAndAppends) {
    TMemoryDb db;
    db.tables["SEKUNDAR"] = {SekundarRow(3, "C", 33), SekundarRow(1, "A", 11),
                             SekundarRow(2, "B", 22)};
    TSekudarniChlazeni ch;
    ch.Add().SetOznaceni("před");
    // Loaded circuits go after the one already present and follow ID order, so "A" is index 1 and
    // "C", flow 33, is index 3.
    ch.LoadFromDB(db);
    ASSERT_EQ(ch.GetNCircle(), 4);
    EXPECT_EQ(ch.GetItem(0).GetOznaceni(), "před");
    EXPECT_EQ(ch.GetItem(1).GetOznaceni(), "A");
    EXPECT_EQ(ch.GetItem(3).GetPrutok(), 33);
}

TEST(SekudarniChlazeni, LoadWithMissingIdTakesRowAtSamePlace) {
    TMemoryDb db;
    // IDs 5 and 1 leave a gap; the load still gives exactly two circuits, ordered by ID.
    db.tables["SEKUNDAR"] = {SekundarRow(5, "E", 55), SekundarRow(1, "A", 11)};
    TSekudarniChlazeni ch;
    ch.LoadFromDB(db);
    ASSERT_EQ(ch.GetNCircle(), 2);
    EXPECT_EQ(ch.GetItem(0).GetOznaceni(), "A");
    EXPECT_EQ(ch.GetItem(1).GetOznaceni(), "E");
}

TEST(SekudarniChlazeni, LoadErrorPropagates) {
    TMemoryDb db;
    db.connected = false;
    TSekudarniChlazeni ch;
    // A failed read throws, leaves LoadedFromDB false and adds no circuit.
    EXPECT_THROW(ch.LoadFromDB(db), std::runtime_error);
    EXPECT_FALSE(ch.LoadedFromDB());
    EXPECT_EQ(ch.GetNCircle(), 0);
}

} // namespace
