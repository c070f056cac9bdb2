/*
 * Checks TOstrikPlan, which keeps one list of TOstrik rows per face (VelkyR, MalyR, Bok) and fills
 * them from the TRYSKY_VR, TRYSKY_MR and TRYSKY_BOK tables in that order. The tests run against
 * in-memory tables, and RecordingDb also keeps the selects it was asked for and can be made to
 * fail the select of one named table. They pin down the zeroed row Add returns and which column
 * feeds which getter. They also cover per-face counts with one shared capacity growing in steps of
 * ten, ID order on load, appending to rows already present and where a failing load stops.
 */
#include "model/UoOstrikList.h"

#include "tests/support/MemoryDb.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using RecordingDb = TRecordingDb;

// Fills every column LoadFromDB reads; only ID, Z_SOURADNICE, OKRUH and TRYSKA change per call,
// and the fixed values are the ones ReadsEveryColumnOfARow expects back.
TDbRow SprayRow(int id, double z, int okruh, const std::string& tryska = "") {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetDouble("Z_SOURADNICE", z);
    r.SetDouble("VYOSENI", 12.5);
    r.SetInt("POCETTRYSEK", 4);
    r.SetString("TRYSKA", tryska);
    r.SetInt("OKRUH", okruh);
    r.SetDouble("ROZTEC", 250);
    r.SetDouble("VZDALENOST", 180);
    r.SetDouble("TOKOLI", 30);
    r.SetDouble("TPOVRCH", 950);
    r.SetInt("SEGMENT", 2);
    r.SetDouble("SKLON", 15);
    r.SetInt("EXPERIMENT", 3);
    return r;
}

// Gives rows with IDs 1..n and Z = 1000 + 100 * (ID - 1), so the 25th row has Z 3400; okruh marks
// which table a row came from.
TDbRows SprayRows(int n, int okruh) {
    TDbRows rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(SprayRow(i + 1, 1000.0 + 100 * i, okruh));
    return rows;
}

TEST(OstrikPlan, NewRowIsEmpty) {
    TOstrikPlan plan;
    // Capacity is 10 on an empty plan; Add returns a zeroed row and raises only its own face's
    // count.
    EXPECT_EQ(plan.GetCapacity(), 10);
    const TOstrik& o = plan.Add(Bok);
    EXPECT_EQ(o.GetZ(), 0.0);
    EXPECT_EQ(o.GetPocetTrysek(), 0);
    EXPECT_EQ(o.GetOkruh(), 0);
    EXPECT_EQ(o.GetExperiment(), 0);
    EXPECT_TRUE(o.GetTryska().empty());
    EXPECT_EQ(plan.GetCount(Bok), 1);
    EXPECT_EQ(plan.GetCount(MalyR), 0);
}

TEST(OstrikPlan, LoadsFacesInOrderLargeRadiusSmallRadiusNarrowSide) {
    RecordingDb db;
    db.tables["TRYSKY_VR"] = SprayRows(2, 1);
    db.tables["TRYSKY_MR"] = SprayRows(1, 2);
    db.tables["TRYSKY_BOK"] = SprayRows(1, 3);
    TOstrikPlan plan;
    plan.LoadFromDB(db);
    // Each table is asked for once, ordered by ID, in this order; the distinct OKRUH per table
    // shows that each face received its own table's rows.
    EXPECT_EQ(db.selects,
              (std::vector<std::string>{"TRYSKY_VR BY ID", "TRYSKY_MR BY ID", "TRYSKY_BOK BY ID"}));
    EXPECT_EQ(plan.GetItem(0, VelkyR).GetOkruh(), 1);
    EXPECT_EQ(plan.GetItem(0, MalyR).GetOkruh(), 2);
    EXPECT_EQ(plan.GetItem(0, Bok).GetOkruh(), 3);
}

TEST(OstrikPlan, FailedFaceStopsTheLoadAndKeepsEarlierRows) {
    struct Case {
        const char* failing;
        int vr, mr, bok;
    };
    // A failing select throws and ends the load: faces read before it keep their rows (2 for VR, 1
    // for MR), while the failing face and those after it stay at zero.
    for (const Case c :
         {Case{"TRYSKY_VR", 0, 0, 0}, Case{"TRYSKY_MR", 2, 0, 0}, Case{"TRYSKY_BOK", 2, 1, 0}}) {
        RecordingDb db;
        db.failSelectOf = c.failing;
        db.tables["TRYSKY_VR"] = SprayRows(2, 1);
        db.tables["TRYSKY_MR"] = SprayRows(1, 2);
        db.tables["TRYSKY_BOK"] = SprayRows(1, 3);
        TOstrikPlan plan;
        EXPECT_THROW(plan.LoadFromDB(db), std::runtime_error) << c.failing;
        EXPECT_EQ(plan.GetCount(VelkyR), c.vr) << c.failing;
        EXPECT_EQ(plan.GetCount(MalyR), c.mr) << c.failing;
        EXPECT_EQ(plan.GetCount(Bok), c.bok) << c.failing;
    }
}

TEST(OstrikPlan, ReadsEveryColumnOfARow) {
    TMemoryDb db;
    db.tables["TRYSKY_MR"] = {SprayRow(1, 1234.5, 7, "HPZ 4.0")};
    TOstrikPlan plan;
    plan.LoadFromDB(db);
    const TOstrik& o = plan.GetItem(0, MalyR);
    EXPECT_EQ(o.GetZ(), 1234.5);
    EXPECT_EQ(o.GetVyoseni(), 12.5);
    EXPECT_EQ(o.GetPocetTrysek(), 4);
    EXPECT_EQ(o.GetTryska(), "HPZ 4.0");
    EXPECT_EQ(o.GetOkruh(), 7);
    EXPECT_EQ(o.GetRoztec(), 250);
    EXPECT_EQ(o.GetVzdalenost(), 180);
    EXPECT_EQ(o.GetExperiment(), 3);
    EXPECT_EQ(o.GetTOkoli(), 30);
    EXPECT_EQ(o.GetTPovrch(), 950);
    // GetNuExperiment is not read from the row: it stays 0 although EXPERIMENT is 3.
    EXPECT_EQ(o.GetNuExperiment(), 0);
}

TEST(OstrikPlan, FacesKeepTheirOwnCountsAndCapacityGrowsByTen) {
    TMemoryDb db;
    db.tables["TRYSKY_VR"] = SprayRows(25, 1);
    db.tables["TRYSKY_MR"] = SprayRows(12, 2);
    db.tables["TRYSKY_BOK"] = SprayRows(3, 3);
    TOstrikPlan plan;
    plan.LoadFromDB(db);
    EXPECT_EQ(plan.GetCount(VelkyR), 25);
    EXPECT_EQ(plan.GetCount(MalyR), 12);
    EXPECT_EQ(plan.GetCount(Bok), 3);
    // One capacity serves all faces: with 25 rows on the largest face it stands at 30, the next
    // step of ten.
    EXPECT_EQ(plan.GetCapacity(), 30);
    EXPECT_EQ(plan.GetItem(24, VelkyR).GetZ(), 3400.0);
    // Rows beyond a face's count are not items of that face.
    EXPECT_THROW(plan.GetItem(3, Bok), std::out_of_range);
    // A negative index throws as well.
    EXPECT_THROW(plan.GetItem(-1, MalyR), std::out_of_range);
}

TEST(OstrikPlan, EmptyTableLeavesItsFaceEmpty) {
    TMemoryDb db;
    db.tables["TRYSKY_VR"] = SprayRows(2, 1);
    db.tables["TRYSKY_MR"] = {};
    db.tables["TRYSKY_BOK"] = SprayRows(3, 3);
    TOstrikPlan plan;
    plan.LoadFromDB(db);
    EXPECT_EQ(plan.GetCount(VelkyR), 2);
    EXPECT_EQ(plan.GetCount(MalyR), 0);
    EXPECT_EQ(plan.GetCount(Bok), 3);
}

TEST(OstrikPlan, RowsKeepDatabaseOrderNotPosition) {
    TMemoryDb db;
    // Rows are stored out of ID order; since the load asks BY ID, items follow IDs 1, 2, 3, giving
    // Z 2000, -10, 500.
    db.tables["TRYSKY_VR"] = {SprayRow(3, 500, 1), SprayRow(1, 2000, 1), SprayRow(2, -10, 1)};
    TOstrikPlan plan;
    plan.LoadFromDB(db);
    ASSERT_EQ(plan.GetCount(VelkyR), 3);
    EXPECT_EQ(plan.GetItem(0, VelkyR).GetZ(), 2000);
    EXPECT_EQ(plan.GetItem(1, VelkyR).GetZ(), -10);
    EXPECT_EQ(plan.GetItem(2, VelkyR).GetZ(), 500);
}

TEST(OstrikPlan, LoadAppendsToTheLists) {
    TMemoryDb db;
    db.tables["TRYSKY_BOK"] = SprayRows(2, 3);
    TOstrikPlan plan;
    // A row added by hand stays first and the two loaded rows come after it, making 3.
    plan.Add(Bok).SetZ(-1);
    plan.LoadFromDB(db);
    ASSERT_EQ(plan.GetCount(Bok), 3);
    EXPECT_EQ(plan.GetItem(0, Bok).GetZ(), -1);
    EXPECT_EQ(plan.GetItem(1, Bok).GetZ(), 1000);
}

} // namespace
