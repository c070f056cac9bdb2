/*
 * Checks TTechnology: its defaults, the superheat of casting temperature over liquidus, and
 * recommended speed read off three superheat points. It also covers choosing a PREHRATI row by
 * rounded slab thickness and steel group, and the TECHNOLOGIE round trip that also fills a
 * TSekudarniChlazeni and loads its cooling curve. Failures log codes 474, 874, 777 and 326 and
 * leave the values as they were.
 */
#include "model/UoTechnology.h"

#include "model/UoDef.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace {

TEST(Technology, Defaults) {
    const TTechnology t;
    EXPECT_EQ(t.GetIDClass(), 800400);
    EXPECT_EQ(t.Meltage, "000000");
    EXPECT_EQ(t.TCast, 1580.0);
    EXPECT_EQ(t.CastSpeed, 1.0);
    EXPECT_TRUE(t.PravaYes);
    EXPECT_EQ(t.Level, 0.0);
}

TEST(Technology, SuperheatOverLiquidus) {
    TTechnology t;
    // The superheat is TCast minus liquidus: 1580 - 1520 = 60.
    EXPECT_EQ(t.GetPrehrati(1520.0), 60.0);
    t.SetPrehrati(5.0); // a written value is kept apart and not read back
    EXPECT_EQ(t.GetPrehrati(1520.0), 60.0);
}

// A liquidus at or above TCast gives 0 and logs 474 again on each read.
TEST(Technology, SuperheatNotPositiveLogs474AtEveryRead) {
    const TTechnology t;
    TMessageCapture h;
    for (double liquidus : {1580.0, 1600.0}) {
        ResetPosledniHlaseni(); // equal consecutive texts are dropped by the message routine
        EXPECT_EQ(t.GetPrehrati(liquidus), 0.0);
    }
    EXPECT_EQ(h.Count(474, "Chyba přehřátí"), 2);
}

struct SpeedCase {
    double prehrati;
    double expected;
};
// Lets gtest show the superheat when naming a failing parameter.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "superheat " << c.prehrati;
}

class SpeedBySuperheat : public ::testing::TestWithParam<SpeedCase> {};

// Superheat points and speeds that the expected values in the tables below are built from.
TTechnology TechnologySPrehratim(double low, double mid, double high) {
    TTechnology t;
    t.PrehratiNizke = low;
    t.PrehratiStredni = mid;
    t.PrehratiVysoke = high;
    t.RychlostNizke = 1.2;
    t.RychlostStredni = 1.0;
    t.RychlostVysoke = 0.8;
    return t;
}

TEST_P(SpeedBySuperheat, RecommendedSpeed) {
    const TTechnology t = TechnologySPrehratim(10, 25, 40);
    EXPECT_NEAR(t.GetRychlostDlePrehrati(GetParam().prehrati), GetParam().expected, 1e-12);
}

// Below the low point the speed is 1.2, and above the high point it is 0.8. In between it is
// linear: 17.5 is halfway from 10 to 25, which gives 1.1.
INSTANTIATE_TEST_SUITE_P(Table, SpeedBySuperheat,
                         ::testing::Values(SpeedCase{5, 1.2}, SpeedCase{10, 1.2},
                                           SpeedCase{17.5, 1.1}, SpeedCase{25, 1.0},
                                           SpeedCase{32.5, 0.9}, SpeedCase{40, 0.8},
                                           SpeedCase{60, 0.8}));

TEST(Technology, SpeedWithMiddlePointAboveHighPoint) {
    // The high point bounds first; between low and high the low-middle line applies.
    const TTechnology t = TechnologySPrehratim(10, 50, 40);
    // 45 is at or above the high point 40, so 0.8 applies even though the middle point is 50.
    EXPECT_EQ(t.GetRychlostDlePrehrati(45), 0.8);
    // 30 lies on the line from (10, 1.2) to (50, 1.0): 20 above the low point, 20 x 0.2/40 = 0.1
    // is taken off, which gives 1.1.
    EXPECT_NEAR(t.GetRychlostDlePrehrati(30), 1.2 - 0.2 / 40 * 20, 1e-12);
    EXPECT_EQ(t.GetRychlostDlePrehrati(5), 1.2);
}

// ---- PREHRATI

TDbRow PrehratiRow(int id, int skupina, int rozmer, double low) {
    // The other two superheat points are 15 and 30 above low, so low alone identifies the row
    // read.
    TDbRow r;
    r.SetInt("ID", id);
    r.SetInt("SKUPINA", skupina);
    r.SetInt("ROZMER", rozmer);
    r.SetDouble("PREHRATI_NIZKE", low);
    r.SetDouble("PREHRATI_STREDNI", low + 15);
    r.SetDouble("PREHRATI_VYSOKE", low + 30);
    r.SetDouble("LIC_RYCH_ZAD_PR_NIZ", 1.2);
    r.SetDouble("LIC_RYCH_ZAD_PR_STR", 1.0);
    r.SetDouble("LIC_RYCH_ZAD_PR_VYS", 0.8);
    r.SetDouble("ODCHYL_LIC_RYCH_PLUS", 0.05);
    r.SetDouble("ODCHYL_LIC_RYCH_MINUS", 0.1);
    return r;
}

struct PrehratiCase {
    double height;
    int skupina;
    double expectedLow; // identifies the row read
};
void PrintTo(const PrehratiCase& c, std::ostream* os) {
    *os << "height " << c.height << " group " << c.skupina;
}

class LoadPrehratiRow : public ::testing::TestWithParam<PrehratiCase> {};

// Rows are listed out of ID order, with two per group at thickness 250 and one row at 252.
TEST_P(LoadPrehratiRow, ByThicknessAndSteelGroup) {
    TMemoryDb db;
    db.tables["PREHRATI"] = {PrehratiRow(4, 7, 250, 14), PrehratiRow(2, 3, 250, 12),
                             PrehratiRow(3, 7, 250, 13), PrehratiRow(1, 3, 252, 11)};
    TTechnology t;
    ASSERT_TRUE(t.LoadPrehrati(db, GetParam().height, GetParam().skupina));
    EXPECT_EQ(t.PrehratiNizke, GetParam().expectedLow);
    EXPECT_EQ(t.PrehratiStredni, GetParam().expectedLow + 15);
    EXPECT_EQ(t.PrehratiVysoke, GetParam().expectedLow + 30);
    EXPECT_EQ(t.RychlostNizke, 1.2);
    EXPECT_EQ(t.RychlostStredni, 1.0);
    EXPECT_EQ(t.RychlostVysoke, 0.8);
    EXPECT_EQ(t.OdchylkaPlus, 0.05);
    EXPECT_EQ(t.OdchylkaMinus, 0.1);
}

// Within a group the lowest ID wins (ID 3 over 4). An unknown group takes the lowest ID at that
// thickness. The thickness is rounded half to even, so 251.5 reads row 252.
INSTANTIATE_TEST_SUITE_P(Table, LoadPrehratiRow,
                         ::testing::Values(PrehratiCase{250, 7, 13}, // first of its group by ID
                                           PrehratiCase{250, 3, 12},
                                           PrehratiCase{250, 9, 12},   // no group row: first row
                                           PrehratiCase{250.5, 7, 13}, // tie to even: 250
                                           PrehratiCase{251.5, 3, 11}));

// No row at thickness 250, or no connection, fails with one 874 message and keeps the speeds set
// before.
TEST(Technology, LoadPrehratiWithoutRowsLogs874AndKeepsValues) {
    for (bool connected : {true, false}) {
        TMemoryDb db;
        db.connected = connected;
        db.tables["PREHRATI"] = {PrehratiRow(1, 3, 200, 11)};
        TTechnology t = TechnologySPrehratim(10, 25, 40);
        TMessageCapture h;
        EXPECT_FALSE(t.LoadPrehrati(db, 250, 3));
        EXPECT_EQ(h.Count(874, "Nelze přiřadit rychlost dle přehřátí"), 1);
        EXPECT_EQ(t.PrehratiNizke, 10);
        EXPECT_EQ(t.RychlostVysoke, 0.8);
    }
}

// ---- TECHNOLOGIE

TDbRow CurveRow(int krivka, int rozmer, int okruh, double v0) {
    // The curve number and the thickness pick the curve, and V0 shows which one was loaded.
    TDbRow r;
    r.SetInt("ID", okruh);
    r.SetString("NAZEV", "Křivka " + std::to_string(krivka));
    r.SetInt("KRIVKA", krivka);
    r.SetInt("ROZMER", rozmer);
    r.SetInt("OKRUH", okruh);
    r.SetDouble("V0", v0);
    r.SetDouble("PRUTOK0", 100);
    r.SetDouble("MAX", 200);
    return r;
}

// Every field gets a value that differs from its default, so a field not stored shows up in the
// round trip.
TTechnology Vyplnena() {
    TTechnology t;
    t.Meltage = "123456";
    t.NuMeltage = 42;
    t.Sekvence = 7;
    t.PoradivSekvenci = 3;
    t.Poradi = 118;
    t.PravaYes = false;
    t.TCast = 1561.5;
    t.Level = 95;
    t.CastSpeed = 0.85;
    t.OdlitaDelkaStart = 12.5;
    t.OdlitaDelka = 40.25;
    t.IDPrehrati = 5;
    t.IDPrasek = 9;
    t.Prasek = "Stollberg č. 4";
    return t;
}

TEST(Technology, SaveAndLoadRoundTrip) {
    TMemoryDb db;
    TSekudarniChlazeni ch;
    ch.Tvody = 28;
    ch.Tokoli = 35;
    ch.NuChladiciKrivka = 2;
    ch.NazevChladiciKrivka = "Křivka 2";
    // A false PravaYes is stored as "N", and no POZNAMKA column is written.
    ASSERT_TRUE(Vyplnena().SaveToDB(db, ch));
    ASSERT_EQ(db.tables["TECHNOLOGIE"].size(), 1u);
    const TDbRow& row = db.tables["TECHNOLOGIE"][0];
    EXPECT_EQ(row.GetInt("ID"), 1);
    EXPECT_EQ(row.GetString("POCITAPRAVOU"), "N");
    EXPECT_FALSE(row.Has("POZNAMKA"));
    // The curves are added after the save, and only the one for thickness 250 gives 0.6.
    db.tables["CHLADICIKRIVKA"] = {CurveRow(2, 250, 1, 0.6), CurveRow(2, 200, 1, 0.9)};

    TTechnology t;
    TSekudarniChlazeni nacteno;
    ASSERT_TRUE(t.LoadFromDB(db, nacteno, 250.0));
    const TTechnology e = Vyplnena();
    EXPECT_EQ(t.Meltage, e.Meltage);
    EXPECT_EQ(t.NuMeltage, e.NuMeltage);
    EXPECT_EQ(t.Sekvence, e.Sekvence);
    EXPECT_EQ(t.PoradivSekvenci, e.PoradivSekvenci);
    EXPECT_EQ(t.Poradi, e.Poradi);
    EXPECT_EQ(t.PravaYes, e.PravaYes);
    EXPECT_EQ(t.TCast, e.TCast);
    EXPECT_EQ(t.Level, e.Level);
    EXPECT_EQ(t.CastSpeed, e.CastSpeed);
    EXPECT_EQ(t.OdlitaDelkaStart, e.OdlitaDelkaStart);
    EXPECT_EQ(t.OdlitaDelka, e.OdlitaDelka);
    EXPECT_EQ(t.IDPrehrati, e.IDPrehrati);
    EXPECT_EQ(t.IDPrasek, e.IDPrasek);
    EXPECT_EQ(t.Prasek, e.Prasek);
    EXPECT_EQ(nacteno.Tvody, 28);
    EXPECT_EQ(nacteno.Tokoli, 35);
    EXPECT_EQ(nacteno.NuChladiciKrivka, 2);
    EXPECT_EQ(nacteno.NazevChladiciKrivka, "Křivka 2");
    // The curve of the record's number and the slab thickness was loaded.
    EXPECT_EQ(nacteno.GetKrivkaV(0, 0), 0.6);
}

// Only uppercase "A" gives true, and the flag's default of true is overwritten.
TEST(Technology, FlagReadsTrueOnlyForUpperCaseA) {
    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, bool>>{{"A", true}, {"a", false}, {"N", false}}) {
        TMemoryDb db;
        TDbRow row;
        row.SetString("POCITAPRAVOU", text);
        db.tables["TECHNOLOGIE"] = {row};
        TTechnology t;
        TSekudarniChlazeni ch;
        ASSERT_TRUE(t.LoadFromDB(db, ch, 250));
        EXPECT_EQ(t.PravaYes, expected) << text;
    }
}

// Curve number 0 loads nothing, even with a curve 0 row present, and logs nothing.
TEST(Technology, CurveNumberZeroLoadsNoCurve) {
    TMemoryDb db;
    TDbRow row;
    row.SetInt("IDCHKRIVKA", 0);
    db.tables["TECHNOLOGIE"] = {row};
    db.tables["CHLADICIKRIVKA"] = {CurveRow(0, 250, 1, 0.6)};
    TTechnology t;
    TSekudarniChlazeni ch;
    TMessageCapture h;
    ASSERT_TRUE(t.LoadFromDB(db, ch, 250));
    EXPECT_EQ(ch.GetKrivkaV(0, 0), 0.0);
    EXPECT_TRUE(h.Messages().empty());
}

// An empty table counts as a load and keeps both the technology and the cooling values.
TEST(Technology, EmptyTableChangesNothing) {
    TMemoryDb db;
    TTechnology t = Vyplnena();
    TSekudarniChlazeni ch;
    ch.Tvody = 28;
    ASSERT_TRUE(t.LoadFromDB(db, ch, 250));
    EXPECT_TRUE(t.LoadedFromDB());
    EXPECT_EQ(t.Meltage, "123456");
    EXPECT_EQ(t.TCast, 1561.5);
    EXPECT_EQ(ch.Tvody, 28);
}

// A read error clears LoadedFromDB and logs 777 once, but keeps the values.
TEST(Technology, ReadErrorLogs777) {
    TMemoryDb db;
    db.connected = false;
    TTechnology t = Vyplnena();
    TSekudarniChlazeni ch;
    TMessageCapture h;
    EXPECT_FALSE(t.LoadFromDB(db, ch, 250));
    EXPECT_FALSE(t.LoadedFromDB());
    EXPECT_EQ(h.Count(777, "Chyba čtení z databáze Technologie"), 1);
    EXPECT_EQ(t.Meltage, "123456");
}

// The failed rewrite leaves the previous record, so TAVBA still holds the first meltage.
TEST(Technology, FailedSaveLogs326AndKeepsOldRecord) {
    TMemoryDb db;
    TSekudarniChlazeni ch;
    ASSERT_TRUE(Vyplnena().SaveToDB(db, ch));
    db.failRewriteOf = "TECHNOLOGIE";
    TTechnology jina;
    jina.Meltage = "999999";
    TMessageCapture h;
    EXPECT_FALSE(jina.SaveToDB(db, ch));
    EXPECT_EQ(h.Count(326, "Nepodařilo se zapsat tabulku technologie"), 1);
    ASSERT_EQ(db.tables["TECHNOLOGIE"].size(), 1u);
    EXPECT_EQ(db.tables["TECHNOLOGIE"][0].GetString("TAVBA"), "123456");
}

// A second save replaces the record instead of adding one.
TEST(Technology, SavingTwiceLeavesOneRecord) {
    TMemoryDb db;
    TSekudarniChlazeni ch;
    ASSERT_TRUE(Vyplnena().SaveToDB(db, ch));
    ASSERT_TRUE(Vyplnena().SaveToDB(db, ch));
    EXPECT_EQ(db.tables["TECHNOLOGIE"].size(), 1u);
}

} // namespace
