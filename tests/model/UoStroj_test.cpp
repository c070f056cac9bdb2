/*
 * Checks the TStroj caster-machine model. It covers constructor defaults, the GetDelka length,
 * segment getters that clamp their index, and the round trip through the STROJ and SEGMENTY
 * tables. Segment rows land in fixed arrays of 20 slots: IDs outside 1..20 are logged with code
 * 907 and skipped. A machine type is read from the SOCHORY text. LoadFromXls reads cells B3 to B11
 * of a workbook and changes the machine only when every cell reads, logging code 905 on success
 * and 904 or 906 on failure.
 */
#include "model/UoStroj.h"

#include "model/UoDef.h"
#include "platform/Workbook.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// dir_ is declared after folder_, so it is built from an already created temporary folder.
class StrojXlsTest : public ::testing::Test {
protected:
    TTempFolder folder_{"stroj"};
    const fs::path dir_ = folder_.Path();
};

// The row ID decides the array slot, and IDs 1 and 2 fill slots 0 and 1. IDSTROJ is always 1 here.
TDbRow segmentRow(int id, const std::string& name, double start, double end, double w0, double w1) {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetString("NAZEV", name);
    r.SetInt("IDSTROJ", 1);
    r.SetDouble("KOTA_START", start);
    r.SetDouble("KOTA_END", end);
    r.SetDouble("SIRKA_START", w0);
    r.SetDouble("SIRKA_END", w1);
    return r;
}
} // namespace

// Eleven segments are in use, but all 20 name slots are filled with "Seg.N".
TEST(Stroj, ConstructorMachine) {
    TStroj m;
    EXPECT_EQ(m.Name, "Dolmira");
    EXPECT_EQ(m.TypStroje, Tbrama);
    EXPECT_EQ(m.Strand, 8);
    EXPECT_EQ(m.CrystHeight, 900);
    EXPECT_EQ(m.Angle, 90);
    EXPECT_EQ(m.NSegmentu, 11);
    EXPECT_EQ(m.ID, 0);
    EXPECT_EQ(m.NazevSegmentu[0], "Seg.0");
    EXPECT_EQ(m.NazevSegmentu[19], "Seg.19");
    EXPECT_EQ(m.KotaEnd[0], 1740);
    EXPECT_EQ(m.KotaEnd[11], 21956);
    EXPECT_EQ(m.KotaEnd[12], 0);
    EXPECT_EQ(m.KotaStart[5], 0);
}

// 8925*pi/2 = 14019.357, and the other default dimensions add 4900.
TEST(Stroj, DelkaOfConstructorMachine) {
    TStroj m;
    // 8925 * pi / 2 + 400 + 0 + 4000 + 500
    EXPECT_NEAR(m.GetDelka(), 18919.357, 5e-4);
    // Angle and mould height do not enter.
    m.Angle = 45;
    m.CrystHeight = 1;
    EXPECT_NEAR(m.GetDelka(), 18919.357, 5e-4);
    // A zero radius removes the arc term, which leaves 4900 plus the curved part of 100.
    m.Radius = 0;
    m.CurvePart = 100;
    EXPECT_DOUBLE_EQ(m.GetDelka(), 5000);
}

// The index is clamped to 0..19. Negative values, including INT_MIN, read slot 0, and 25 reads
// slot 19.
TEST(Stroj, SegmentGettersClamp) {
    TStroj m;
    m.KotaEnd[19] = 30000;
    m.NazevSegmentu[0] = "první";
    struct Case {
        int i;
        double end;
        const char* name;
    } cases[] = {{-3, 1740, "první"},   {0, 1740, "první"},    {5, 10500, "Seg.5"},
                 {19, 30000, "Seg.19"}, {25, 30000, "Seg.19"}, {INT_MIN, 1740, "první"}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetKotaEnd(c.i), c.end) << c.i;
        EXPECT_EQ(m.GetNazevSegmentu(c.i), c.name) << c.i;
    }
}

// Loading a STROJ row with ID 5 first makes the save keep ID 5 and write it as IDSTROJ on every
// segment row.
TEST(Stroj, SaveLoadRoundTripKeepsTypeWidthsAndId) {
    for (TTypStroje typ : {Tbrama, Tsochor, Tkulatina}) {
        TMemoryDb db;
        db.tables["STROJ"] = {};
        TDbRow stroj;
        stroj.SetInt("ID", 5);
        db.tables["STROJ"].push_back(stroj);
        TStroj m;
        ASSERT_TRUE(m.LoadFromDB(db));
        EXPECT_EQ(m.ID, 5);
        m.Name = "Kontilití Ž";
        m.TypStroje = typ;
        m.Strand = 2;
        m.Radius = 10500.5;
        m.NSegmentu = 3;
        m.SirkaStart[1] = 1530;
        m.SirkaEnd[1] = 1250;
        m.NazevSegmentu[2] = "Ohyb";
        m.KotaStart[2] = 3270;
        ASSERT_TRUE(m.SaveToDB(db));

        const TDbRows& segs = db.tables["SEGMENTY"];
        // With NSegmentu 3, exactly three segment rows are written.
        ASSERT_EQ(segs.size(), 3u);
        // New rows, under fresh IDs, of the machine read.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(segs[i].GetInt("ID"), i + 1);
            EXPECT_EQ(segs[i].GetInt("IDSTROJ"), 5);
        }
        EXPECT_EQ(db.tables["STROJ"][0].GetInt("ID"), 5);

        TStroj back;
        ASSERT_TRUE(back.LoadFromDB(db));
        EXPECT_EQ(back.ID, 5);
        EXPECT_EQ(back.Name, "Kontilití Ž");
        EXPECT_EQ(back.TypStroje, typ);
        EXPECT_EQ(back.Strand, 2);
        EXPECT_EQ(back.Radius, 10500.5);
        EXPECT_EQ(back.NSegmentu, 3);
        EXPECT_EQ(back.SirkaStart[1], 1530);
        EXPECT_EQ(back.SirkaEnd[1], 1250);
        // A width never set reloads as 0, not as some other segment's value.
        EXPECT_EQ(back.SirkaStart[0], 0);
        EXPECT_EQ(back.NazevSegmentu[2], "Ohyb");
        EXPECT_EQ(back.KotaStart[2], 3270);
        EXPECT_EQ(back.KotaEnd[1], 3270);
    }
}

// "A" gives Tsochor and "K" gives Tkulatina, while lowercase, "N" and empty give Tbrama. Starting
// from Tkulatina shows that the load overwrites the type.
TEST(Stroj, SochoryFlagReading) {
    struct Case {
        const char* text;
        TTypStroje typ;
    } cases[] = {{"A", Tsochor}, {"a", Tbrama}, {"N", Tbrama}, {"", Tbrama}, {"K", Tkulatina}};
    for (const Case& c : cases) {
        TMemoryDb db;
        TDbRow r;
        r.SetInt("ID", 1);
        r.SetString("SOCHORY", c.text);
        db.tables["STROJ"] = {r};
        TStroj m;
        m.TypStroje = Tkulatina;
        ASSERT_TRUE(m.LoadFromDB(db));
        EXPECT_EQ(m.TypStroje, c.typ) << c.text;
    }
    TMemoryDb db;
    TStroj billet;
    billet.TypStroje = Tsochor;
    ASSERT_TRUE(billet.SaveToDB(db));
    EXPECT_EQ(db.tables["STROJ"][0].GetString("SOCHORY"), "A");
    // The second save rewrites the same row, so row 0 now holds "N".
    billet.TypStroje = Tbrama;
    ASSERT_TRUE(billet.SaveToDB(db));
    EXPECT_EQ(db.tables["STROJ"][0].GetString("SOCHORY"), "N");
}

// IDs 0, 21 and -4 fall outside slots 0..19 and are each logged with code 907, naming the ID.
// NSegmentu counts only the two rows kept, and the untouched slots keep their default names.
TEST(Stroj, SegmentsOutsideTheArraysAreSkipped) {
    TMemoryDb db;
    db.tables["SEGMENTY"] = {
        segmentRow(0, "nula", 1, 2, 3, 4), segmentRow(1, "S1", 0, 900, 250, 250),
        segmentRow(2, "S2", 900, 1740, 250, 240), segmentRow(21, "mimo", 5, 6, 7, 8),
        segmentRow(-4, "záporné", 5, 6, 7, 8)};
    TStroj m;
    TMessageCapture log;
    ASSERT_TRUE(m.LoadFromDB(db));
    EXPECT_EQ(m.NSegmentu, 2);
    EXPECT_EQ(m.NazevSegmentu[0], "S1");
    EXPECT_EQ(m.NazevSegmentu[1], "S2");
    EXPECT_EQ(m.SirkaEnd[1], 240);
    EXPECT_EQ(m.NazevSegmentu[19], "Seg.19");
    ASSERT_EQ(log.Messages().size(), 3u);
    for (const auto& msg : log.Messages())
        EXPECT_EQ(msg.first, 907);
    // Read in ID order: -4, 0, then 21 after the two kept rows.
    EXPECT_NE(log.Messages()[0].second.find("-4"), std::string::npos);
    EXPECT_NE(log.Messages()[2].second.find("21"), std::string::npos);
}

// ID 5 goes into the next free slot, index 2, not slot 4. The save keeps ID 5, so the gap does not
// lose the segment.
TEST(Stroj, IdGapKeepsEverySegmentAtTheNextSave) {
    TMemoryDb db;
    db.tables["SEGMENTY"] = {segmentRow(1, "S1", 0, 900, 250, 250),
                             segmentRow(2, "S2", 900, 1740, 250, 250),
                             segmentRow(5, "S5", 1740, 3000, 250, 250)};
    TStroj m;
    ASSERT_TRUE(m.LoadFromDB(db));
    ASSERT_EQ(m.NSegmentu, 3);
    EXPECT_EQ(m.NazevSegmentu[2], "S5");
    EXPECT_EQ(m.KotaEnd[2], 3000);
    ASSERT_TRUE(m.SaveToDB(db));
    ASSERT_EQ(db.tables["SEGMENTY"].size(), 3u);
    EXPECT_EQ(db.tables["SEGMENTY"][2].GetString("NAZEV"), "S5");
    EXPECT_EQ(db.tables["SEGMENTY"][2].GetInt("ID"), 5);
}

// Empty tables succeed and keep the defaults. A disconnected database fails on both load and save.
// A failing rewrite of SEGMENTY makes the save fail.
TEST(Stroj, EmptyTablesAndErrorsKeepValues) {
    TMemoryDb db;
    TStroj m;
    m.Name = "beze změny";
    ASSERT_TRUE(m.LoadFromDB(db));
    EXPECT_EQ(m.Name, "beze změny");
    EXPECT_EQ(m.NSegmentu, 11);
    EXPECT_EQ(m.KotaEnd[10], 20025);

    db.connected = false;
    std::string error;
    EXPECT_FALSE(m.LoadFromDB(db, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(m.SaveToDB(db, &error));

    TMemoryDb failing;
    failing.failRewriteOf = "SEGMENTY";
    EXPECT_FALSE(m.SaveToDB(failing, &error));
}

TEST(Stroj, SaveNeverReadsPastTheArrays) {
    TMemoryDb db;
    TStroj m;
    // The count is clamped to the 20 array slots when saving.
    m.NSegmentu = 25;
    ASSERT_TRUE(m.SaveToDB(db));
    EXPECT_EQ(db.tables["SEGMENTY"].size(), 20u);
    // No segment in use: no row written, and the rows the machine did not read stay.
    m.NSegmentu = -1;
    ASSERT_TRUE(m.SaveToDB(db));
    EXPECT_EQ(db.tables["SEGMENTY"].size(), 20u);
}

// Cells are addressed with zero-based row and column, so (2,1) is B3 and (10,1) is B11.
TEST_F(StrojXlsTest, ReadsCellsB3ToB11FromXlsx) {
    TWorkbook wb;
    TWorkbookSheet& s = wb.AddSheet("Stroj");
    s.SetText(2, 1, "Kontilití 2");
    s.SetNumber(3, 1, 800);
    s.SetNumber(4, 1, 350);
    s.SetNumber(5, 1, 10000);
    s.SetNumber(6, 1, 85);
    // Spaces around the text are dropped and the decimal comma is accepted, which gives 120.5.
    s.SetText(7, 1, " 120,5 "); // B8: a number stored as text
    s.SetNumber(8, 1, 3500);
    s.SetNumber(9, 1, 1500);
    s.SetNumber(10, 1, 4);
    // A second sheet with 99 in B11 does not change Strand.
    wb.AddSheet("Jiný").SetNumber(10, 1, 99);
    fs::path file = dir_ / "stroj.xlsx";
    ASSERT_TRUE(wb.Save(file));

    TStroj m;
    m.NSegmentu = 7;
    m.TypStroje = Tsochor;
    TMessageCapture log;
    ASSERT_TRUE(m.LoadFromXls(file));
    EXPECT_EQ(m.Name, "Kontilití 2");
    EXPECT_EQ(m.CrystHeight, 800);
    EXPECT_EQ(m.UppCrystPart, 350);
    EXPECT_EQ(m.Radius, 10000);
    EXPECT_EQ(m.Angle, 85);
    EXPECT_EQ(m.CurvePart, 120.5);
    EXPECT_EQ(m.StraightPart, 3500);
    EXPECT_EQ(m.Burning, 1500);
    EXPECT_EQ(m.Strand, 4);
    // The workbook sets neither the segment count nor the machine type, so the values set earlier
    // stay.
    EXPECT_EQ(m.NSegmentu, 7);
    EXPECT_EQ(m.TypStroje, Tsochor);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 905);
    EXPECT_EQ(log.Messages()[0].second, "Soubor stroje " + file.string() + " načten");
}

// The load is all or nothing: cells already read do not change the machine when a later cell
// fails. The 906 message ends with the empty cell.
TEST_F(StrojXlsTest, XlsFixtureWithAnEmptyDimensionIsRefused) {
    // B4-B7 are read; B8 (the curved part) is left empty, which no longer reads as 0.
    fs::path file = fs::path(ZORVIDA_TEST_DATA) / "stroj.xls";
    TStroj m;
    TMessageCapture log;
    EXPECT_FALSE(m.LoadFromXls(file));
    EXPECT_EQ(m.Name, "Dolmira");
    EXPECT_EQ(m.Radius, TStroj().Radius);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 906);
    EXPECT_TRUE(log.Messages()[0].second.ends_with("!B8 je prázdná")) << log.Messages()[0].second;
}

TEST_F(StrojXlsTest, MissingOrCorruptWorkbookChangesNothing) {
    // A few leading bytes followed by text give a file that cannot be read as a workbook.
    std::ofstream(dir_ / "zlomený.xls", std::ios::binary) << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 nic";
    struct Case {
        fs::path file;
        int code;
        std::string text;
    } cases[] = {
        {dir_ / "chybí.xls", 904, "Soubor stroje " + (dir_ / "chybí.xls").string() + " neexistuje"},
        {dir_ / "zlomený.xls", 906,
         "Soubor stroje " + (dir_ / "zlomený.xls").string() + " nelze přečíst"},
    };
    // rfind(text, 0) == 0 checks only the start of the message, which lets the rest carry detail.
    for (const Case& c : cases) {
        TStroj m;
        TMessageCapture log;
        EXPECT_FALSE(m.LoadFromXls(c.file));
        EXPECT_EQ(m.Name, "Dolmira");
        EXPECT_EQ(m.Strand, 8);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].first, c.code);
        EXPECT_EQ(log.Messages()[0].second.rfind(c.text, 0), 0u) << log.Messages()[0].second;
    }
}
