/*
 * Checks the heat a roll gives off and how TValce loads rolls for three faces. ComputeQtok uses
 * half the cylinder's surface, convection with the coefficient, and radiation with 0.5·5.67, as
 * worked out in kPriklad. It yields 0 when the result is negative or an input is not finite.
 * LoadFromDB reads VALCE_VR, VALCE_MR and VALCE_BOK in that order, each by ID, and computes each
 * roll's heat flow. A failed face throws and keeps the faces loaded before it.
 */
#include "model/UoValceList.h"

#include "tests/support/MemoryDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct QtokCase {
    const char* name;
    double prumer, delka, alfa, tvalce, tokoli;
    double expected;
    double tolerance;
};
// Lets gtest name each parameterised case by its name field.
void PrintTo(const QtokCase& c, std::ostream* os) {
    *os << c.name;
}

// Worked out by hand for a roll of 200 mm x 1000 mm at 200 °C in air of 30 °C, α = 100:
// half the cylinder π·0.2·1/2 = 0.3141593 m²; convection 0.3141593·100·170 = 5340.7075 W;
// radiation 0.3141593·0.5·5.67·(4.73⁴ − 3.03⁴) = 0.8906415·(500.54665 − 84.28892)
// = 370.7364 W; together 5711.4439 W.
const double kPriklad = 5711.4439;

class RollHeatFlow : public ::testing::TestWithParam<QtokCase> {};

TEST_P(RollHeatFlow, ComputeQtok) {
    const QtokCase c = GetParam();
    TValec v;
    v.SetPrumer(c.prumer);
    v.SetDelka(c.delka);
    v.SetAlfa(c.alfa);
    v.SetTvalce(c.tvalce);
    v.SetTOkoli(c.tokoli);
    v.ComputeQtok();
    EXPECT_NEAR(v.GetQtok(), c.expected, c.tolerance);
}

// The first row checks the rounded value loosely and the second checks the hand-worked value
// tightly. The zero cases must be exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RollHeatFlow,
    ::testing::Values(QtokCase{"example", 200, 1000, 100, 200, 30, 5711.4, 0.05},
                      QtokCase{"example by hand", 200, 1000, 100, 200, 30, kPriklad, 1e-3},
                      QtokCase{"negative coefficient", 200, 1000, -100, 200, 30, 0.0, 0.0},
                      QtokCase{"equal temperatures", 200, 1000, 100, 30, 30, 0.0, 0.0},
                      QtokCase{"colder than surroundings", 200, 1000, 100, 20, 30, 0.0, 0.0},
                      QtokCase{"zero diameter", 0, 1000, 100, 200, 30, 0.0, 0.0},
                      QtokCase{"zero length", 200, 0, 100, 200, 30, 0.0, 0.0}));

// A later result below zero must overwrite the earlier positive flow, not leave it in place.
TEST(Valec, NegativeHeatFlowResetsAnEarlierValue) {
    TValec v;
    v.SetPrumer(200);
    v.SetDelka(1000);
    v.SetAlfa(100);
    v.SetTvalce(200);
    v.SetTOkoli(30);
    v.ComputeQtok();
    ASSERT_GT(v.GetQtok(), 5000);
    v.SetTvalce(20); // now colder than its surroundings
    v.ComputeQtok();
    EXPECT_EQ(v.GetQtok(), 0.0);
}

TEST(Valec, NonFiniteInputGivesZero) {
    TValec v;
    v.SetPrumer(200);
    v.SetDelka(1000);
    v.SetAlfa(std::nan(""));
    v.SetTvalce(200);
    v.ComputeQtok();
    EXPECT_EQ(v.GetQtok(), 0.0);
}

using RecordingDb = TRecordingDb;

// Each row carries the kPriklad roll, so at 200 degrees its flow is 5711.4439 W.
TDbRow RollRow(int id, double z, double tvalce, const std::string& nazev = "") {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetDouble("Z", z);
    r.SetDouble("PRUMER", 200);
    r.SetDouble("DELKA", 1000);
    r.SetDouble("ALFA", 100);
    r.SetDouble("TVALCE", tvalce);
    r.SetDouble("TOKOLI", 30);
    r.SetString("NAZEV", nazev);
    r.SetDouble("VZDALENOST", 7.5);
    return r;
}

TDbRows RollRows(int n) {
    TDbRows rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(RollRow(i + 1, 900.0 + 300 * i, 200));
    return rows;
}

TEST(Valce, Tags) {
    EXPECT_EQ(TValce().GetTag(), 3269010);
    EXPECT_EQ(TValec().GetTag(), 3269009);
}

TEST(Valce, LoadsFacesInOrderAndComputesHeatFlow) {
    RecordingDb db;
    db.tables["VALCE_VR"] = RollRows(2);
    db.tables["VALCE_MR"] = {RollRow(1, 1500, 200, "Válec 1")};
    db.tables["VALCE_BOK"] = {RollRow(1, 700, 20)};
    TValce valce;
    valce.LoadFromDB(db);
    EXPECT_EQ(db.selects,
              (std::vector<std::string>{"VALCE_VR BY ID", "VALCE_MR BY ID", "VALCE_BOK BY ID"}));
    ASSERT_EQ(valce.GetCount(VelkyR), 2);
    ASSERT_EQ(valce.GetCount(MalyR), 1);
    ASSERT_EQ(valce.GetCount(Bok), 1);
    const TValec& v = valce.GetItem(0, MalyR);
    EXPECT_EQ(v.GetZ(), 1500);
    EXPECT_EQ(v.GetPocet(), 1);
    EXPECT_EQ(v.GetNazev(), "Válec 1");
    EXPECT_EQ(v.GetPrumer(), 200);
    EXPECT_EQ(v.GetDelka(), 1000);
    EXPECT_EQ(v.GetAlfa(), 100);
    EXPECT_EQ(v.GetTvalce(), 200);
    EXPECT_EQ(v.GetTOkoli(), 30);
    EXPECT_EQ(v.GetVzdalenost(), 7.5);
    EXPECT_NEAR(v.GetQtok(), kPriklad, 1e-3);
    // The side roll at 20 degrees is colder than its 30-degree surroundings, so its flow is 0.
    EXPECT_EQ(valce.GetItem(0, Bok).GetQtok(), 0.0); // colder than its surroundings
}

// VALCE_MR fails after VALCE_VR has loaded. The side face is then never selected, so only two
// selects are recorded.
TEST(Valce, FailedFaceStopsTheLoadAndKeepsEarlierRolls) {
    RecordingDb db;
    db.failSelectOf = "VALCE_MR";
    db.tables["VALCE_VR"] = RollRows(2);
    db.tables["VALCE_BOK"] = RollRows(1);
    TValce valce;
    EXPECT_THROW(valce.LoadFromDB(db), std::runtime_error);
    EXPECT_EQ(valce.GetCount(VelkyR), 2);
    EXPECT_EQ(valce.GetCount(MalyR), 0);
    EXPECT_EQ(valce.GetCount(Bok), 0);
    EXPECT_EQ(db.selects.size(), 2u);
}

TEST(Valce, FacesKeepTheirOwnCountsAndCapacityGrowsByTen) {
    TMemoryDb db;
    db.tables["VALCE_VR"] = RollRows(11);
    db.tables["VALCE_BOK"] = RollRows(21);
    TValce valce;
    valce.LoadFromDB(db);
    EXPECT_EQ(valce.GetCount(VelkyR), 11);
    EXPECT_EQ(valce.GetCount(MalyR), 0);
    EXPECT_EQ(valce.GetCount(Bok), 21);
    // All faces share one capacity. 21 side rolls need 30 slots, which is 11 rounded up to the
    // next ten and grown once more.
    EXPECT_EQ(valce.GetCapacity(), 30);
    // Index 20 has Z = 900 + 300·20 = 6900.
    EXPECT_EQ(valce.GetItem(20, Bok).GetZ(), 6900);
    EXPECT_THROW(valce.GetItem(0, MalyR), std::out_of_range);
}

} // namespace
