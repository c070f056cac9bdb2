/*
 * Checks the TSlab mesh model against an in-memory database and a message capture. ComputeNodes
 * turns spacings into node counts and ComputeSpacing turns counts into spacings, and ComputeGrid
 * picks one of the two by nodeyes. A refused mesh must leave every field as it was and log a
 * single message with code 146. SaveToDB and LoadFromDB keep one ROZMER record and read back the
 * same slab.
 */
#include "model/UoSlab.h"

#include "model/UoDef.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Two NaNs count as equal, so a slab holding NaN still matches its own copy; plain == would fail
// on NaN.
bool same(double x, double y) {
    return x == y || (std::isnan(x) && std::isnan(y));
}

// Compares field by field, so a refused computation or a reload can be shown to change nothing.
void expectSameSlab(const TSlab& a, const TSlab& b) {
    EXPECT_TRUE(same(a.Width, b.Width));
    EXPECT_TRUE(same(a.Height, b.Height));
    EXPECT_TRUE(same(a.delka, b.delka));
    EXPECT_TRUE(same(a.dw, b.dw));
    EXPECT_TRUE(same(a.dh, b.dh));
    EXPECT_TRUE(same(a.dz, b.dz));
    EXPECT_EQ(a.nw, b.nw);
    EXPECT_EQ(a.nh, b.nh);
    EXPECT_EQ(a.nz, b.nz);
    EXPECT_EQ(a.nodeyes, b.nodeyes);
}
} // namespace

// nodeyes false makes ComputeGrid derive counts from spacings, as the test at the end of this
// group shows.
TEST(Slab, ConstructorValues) {
    TSlab s;
    EXPECT_EQ(s.Width, 1530);
    EXPECT_EQ(s.Height, 250);
    EXPECT_EQ(s.delka, 0);
    EXPECT_EQ(s.dw, 20);
    EXPECT_EQ(s.dh, 20);
    EXPECT_EQ(s.dz, 20);
    EXPECT_EQ(s.nw, 20);
    EXPECT_EQ(s.nh, 10);
    EXPECT_EQ(s.nz, 1200);
    EXPECT_FALSE(s.nodeyes);
}

// Only half of the width is meshed, while height and length are used whole: nw =
// round(Width/2/dw)+1, nh = round(Height/dh)+1, nz = round(delka/dz)+1. For example, 28000/20
// gives nz = 1401.
TEST(Slab, ComputeNodesTable) {
    struct Case {
        double width, height, delka, dw, dh, dz;
        int nw, nh, nz;
        double dwAfter, dhAfter, dzAfter;
    } cases[] = {
        // Constructor values: 765/20 = 38.25 -> 38 + 1, 250/20 = 12.5 -> 12 (even) + 1.
        {1530, 250, 0, 20, 20, 20, 39, 13, 1, 20, 20, 20},
        // dw 0.5 becomes 1 mm: round(1530 / 2) + 1.
        {1530, 250, 0, 0.5, 20, 20, 766, 13, 1, 1, 20, 20},
        // Every spacing below 1 mm (and NaN) becomes 1 mm.
        {100, 50, 10, 0.2, NAN, 0, 51, 51, 11, 1, 1, 1},
        // Ties go to the even neighbour: 750/20 = 37.5 -> 38, 25/10 = 2.5 -> 2.
        {1500, 25, 30, 20, 10, 20, 39, 3, 3, 20, 10, 20},
        // The slab editor's example: 765/25 = 30.6 -> 31 + 1.
        {1530, 250, 28000, 25, 20, 20, 32, 13, 1401, 25, 20, 20},
    };
    // Each case starts from a default slab and sets every input, so no earlier case leaks into the
    // next.
    for (const Case& c : cases) {
        TSlab s;
        s.Width = c.width, s.Height = c.height, s.delka = c.delka;
        s.dw = c.dw, s.dh = c.dh, s.dz = c.dz;
        ASSERT_TRUE(s.ComputeNodes()) << c.width << " " << c.dw;
        EXPECT_EQ(s.nw, c.nw) << c.width << " " << c.dw;
        EXPECT_EQ(s.nh, c.nh) << c.height << " " << c.dh;
        EXPECT_EQ(s.nz, c.nz) << c.delka << " " << c.dz;
        // The spacing is rewritten in place when it is raised to 1 mm, not only used for the
        // count.
        EXPECT_EQ(s.dw, c.dwAfter);
        EXPECT_EQ(s.dh, c.dhAfter);
        EXPECT_EQ(s.dz, c.dzAfter);
    }
}

// This is the inverse of ComputeNodes: dw = Width/2/(nw-1), dh = Height/(nh-1), dz = delka/(nz-1).
// For example, 23980/1199 = 20. A zero length gives dz 0, with no raise to 1 mm in this direction.
TEST(Slab, ComputeSpacingTable) {
    struct Case {
        double width, height, delka;
        int nw, nh, nz;
        double dw, dh, dz;
    } cases[] = {
        {1530, 250, 0, 20, 10, 1200, 765.0 / 19, 250.0 / 9, 0.0},
        {1530, 250, 23980, 20, 10, 1200, 765.0 / 19, 250.0 / 9, 20.0},
        {1500, 180, 1000, 16, 2, 2, 50, 180, 1000},
    };
    for (const Case& c : cases) {
        TSlab s;
        s.Width = c.width, s.Height = c.height, s.delka = c.delka;
        s.nw = c.nw, s.nh = c.nh, s.nz = c.nz;
        ASSERT_TRUE(s.ComputeSpacing());
        EXPECT_DOUBLE_EQ(s.dw, c.dw);
        EXPECT_DOUBLE_EQ(s.dh, c.dh);
        EXPECT_DOUBLE_EQ(s.dz, c.dz);
        EXPECT_EQ(s.nw, c.nw); // counts stay
    }
}

// Counts below 2, a zero, negative or NaN size, and grids past the accepted size are all refused.
// The last case raises dw to 1 mm, which gives 766 x 13 x 1501 nodes.
TEST(Slab, RefusedMeshKeepsStateAndLogs) {
    struct Case {
        const char* what;
        double width, height, delka;
        int nw, nh, nz;
        bool spacing; // ComputeSpacing, else ComputeNodes
    } cases[] = {
        {"nw 1", 1530, 250, 1000, 1, 10, 100, true},
        {"nh 0", 1530, 250, 1000, 20, 0, 100, true},
        {"nz -5", 1530, 250, 1000, 20, 10, -5, true},
        {"width 0", 0, 250, 1000, 20, 10, 100, true},
        {"height negative", 1530, -1, 1000, 20, 10, 100, false},
        {"width NaN", NAN, 250, 1000, 20, 10, 100, false},
        {"length negative", 1530, 250, -1, 20, 10, 100, false},
        {"too many nodes", 1530, 250, 1e12, 20, 10, 100, false},
        // Beyond the largest grid the program accepts, by counts and by spacings.
        {"200 x 200 x 2000 nodes", 1530, 250, 1000, 200, 200, 2000, true},
        {"1 mm over 30 m", 1530, 250, 30000, 20, 10, 100, false},
    };
    for (const Case& c : cases) {
        TSlab s;
        s.Width = c.width, s.Height = c.height, s.delka = c.delka;
        s.nw = c.nw, s.nh = c.nh, s.nz = c.nz;
        s.dw = 0.5; // would be raised to 1 by an accepted ComputeNodes
        TSlab before = s;
        // Made inside the loop, so each case counts only its own message.
        TMessageCapture log;
        EXPECT_FALSE(c.spacing ? s.ComputeSpacing() : s.ComputeNodes()) << c.what;
        // dw is still 0.5, which shows that the raise to 1 mm happens only on an accepted call.
        expectSameSlab(s, before);
        ASSERT_EQ(log.Messages().size(), 1u) << c.what;
        EXPECT_EQ(log.Messages()[0].first, 146);
        // Even a NaN or zero input leaves no NaN or infinite spacing behind.
        EXPECT_TRUE(std::isfinite(s.dw) && std::isfinite(s.dh) && std::isfinite(s.dz));
    }
}

// With nodeyes true the counts stay and dz becomes 11990/(1200-1) = 10. With the default false,
// the counts come from the 20 mm spacings.
TEST(Slab, ComputeGridFollowsNodeyes) {
    TSlab byCounts;
    byCounts.nodeyes = true;
    byCounts.delka = 11990;
    ASSERT_TRUE(byCounts.ComputeGrid());
    EXPECT_DOUBLE_EQ(byCounts.dz, 10);
    EXPECT_EQ(byCounts.nz, 1200);

    TSlab bySpacings;
    ASSERT_TRUE(bySpacings.ComputeGrid());
    EXPECT_EQ(bySpacings.nw, 39);
    EXPECT_EQ(bySpacings.dw, 20);
}

// Odd sizes and spacings make sure that each field really goes through ROZMER. A true nodeyes is
// stored as "A".
TEST(Slab, SaveLoadRoundTrip) {
    TSlab s;
    s.Width = 1250.5;
    s.Height = 180;
    s.delka = 27000.25;
    s.dw = 12.5;
    s.dh = 7.5;
    s.dz = 33.3;
    s.nw = 51;
    s.nh = 25;
    s.nz = 812;
    s.nodeyes = true;
    TMemoryDb db;
    ASSERT_TRUE(s.SaveToDB(db));
    ASSERT_EQ(db.tables["ROZMER"].size(), 1u);
    EXPECT_EQ(db.tables["ROZMER"][0].GetInt("ID"), 1);
    EXPECT_EQ(db.tables["ROZMER"][0].GetString("NODEYES"), "A");

    // A fresh object is loaded, so every matching value has to come from the record.
    TSlab back;
    ASSERT_TRUE(back.LoadFromDB(db));
    expectSameSlab(back, s);

    // Saving twice leaves one record.
    ASSERT_TRUE(back.SaveToDB(db));
    EXPECT_EQ(db.tables["ROZMER"].size(), 1u);
}

// The row with ID 3 is read even though it comes second, so the lowest ID wins. Only an exact "A"
// sets nodeyes, and the starting true shows that the load overwrites it.
TEST(Slab, LoadReadsFirstRecordAndFlagExactlyA) {
    for (const char* flag : {"a", "N", "", "AA"}) {
        TMemoryDb db;
        TDbRow second, first;
        second.SetInt("ID", 7);
        second.SetDouble("SIRKA", 999);
        first.SetInt("ID", 3);
        first.SetDouble("SIRKA", 1600);
        first.SetInt("NX", 17);
        first.SetString("NODEYES", flag);
        db.tables["ROZMER"] = {second, first};
        TSlab s;
        s.nodeyes = true;
        ASSERT_TRUE(s.LoadFromDB(db));
        EXPECT_EQ(s.Width, 1600) << flag;
        EXPECT_EQ(s.nw, 17);
        EXPECT_FALSE(s.nodeyes) << flag;
    }
}

// An empty table counts as success and changes nothing. A disconnected database fails, fills the
// error text and still leaves Width alone.
TEST(Slab, EmptyTableAndDatabaseErrorKeepValues) {
    TMemoryDb db;
    TSlab s;
    s.Width = 1111;
    ASSERT_TRUE(s.LoadFromDB(db));
    EXPECT_EQ(s.Width, 1111);

    db.connected = false;
    std::string error;
    EXPECT_FALSE(s.LoadFromDB(db, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.Width, 1111);
    EXPECT_FALSE(s.SaveToDB(db, &error));
}
