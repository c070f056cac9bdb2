#include "platform/Workbook.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {
class WorkbookTest : public ::testing::Test {
protected:
    TTempFolder folder_{"wb"};
    const fs::path dir_ = folder_.Path();
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
} // namespace

TEST(WorkbookAddress, ColumnNamesAndReferences) {
    struct Case {
        int col;
        const char* name;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {31, "AF"}, {701, "ZZ"}, {702, "AAA"}};
    for (const Case& c : cases)
        EXPECT_EQ(ColumnName(c.col), c.name) << c.col;

    int row = -1, col = -1;
    ASSERT_TRUE(ParseCellRef("B3", row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    ASSERT_TRUE(ParseCellRef("$ab$11", row, col));
    EXPECT_EQ(row, 10);
    EXPECT_EQ(col, 27);
    EXPECT_EQ(CellRef(10, 27), "AB11");
    for (const char* bad : {"", "B", "3", "B0", "3B", "B3x", "B-1", "XFE1"})
        EXPECT_FALSE(ParseCellRef(bad, row, col)) << bad;
}

TEST(WorkbookSheet, CellsAndExtent) {
    TWorkbookSheet sheet("List");
    EXPECT_EQ(sheet.RowCount(), 0);
    EXPECT_EQ(sheet.ColCount(), 0);
    sheet.SetNumber(2, 1, 4);
    sheet.SetText(0, 5, "x");
    sheet.SetNumber(-1, 0, 7); // ignored
    EXPECT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(sheet.ColCount(), 6);
    EXPECT_EQ(sheet.Cell("B3").AsNumber(), 4);
    EXPECT_TRUE(sheet.Cell("Z99").IsEmpty());
    EXPECT_EQ(sheet.Cell("F1").AsNumber(-1), -1); // text holds no number
    sheet.ClearCell(2, 1);
    EXPECT_EQ(sheet.RowCount(), 1);
}

TEST(WorkbookCell, Display) {
    EXPECT_EQ(TWorkbookCell::FromNumber(1530).Display(), "1530");
    EXPECT_EQ(TWorkbookCell::FromNumber(0.25).Display(','), "0,25");
    EXPECT_EQ(TWorkbookCell::FromText("Přehřátí").Display(), "Přehřátí");
    EXPECT_EQ(TWorkbookCell::FromFormula("=A1+1", NAN).Display(), "=A1+1");
    EXPECT_EQ(TWorkbookCell::FromFormula("A1+1", 3).Display(), "3");
    EXPECT_EQ(TWorkbookCell{}.Display(), "");
}

TEST_F(WorkbookTest, RoundTripThroughXlsx) {
    TWorkbook wb;
    TWorkbookSheet& a = wb.AddSheet("Stroj");
    a.SetText(0, 0, "Přehřátí");
    a.SetNumber(0, 1, -12.375);
    a.SetNumber(1, 1, 1e-7);
    a.SetFormula(2, 1, "B1+B2");
    a.SetText(40, 30, "daleko");
    TWorkbookSheet& b = wb.AddSheet("Úsek 2");
    b.SetNumber(0, 0, 18919.357);
    wb.AddSheet("Prázdný");

    fs::path file = dir_ / "round.xlsx";
    std::string error;
    ASSERT_TRUE(wb.Save(file, &error)) << error;

    TWorkbook back;
    ASSERT_TRUE(back.Load(file, &error)) << error;
    ASSERT_EQ(back.SheetCount(), 3);
    EXPECT_EQ(back.Sheet(0), wb.Sheet(0));
    EXPECT_EQ(back.Sheet(1), wb.Sheet(1));
    EXPECT_EQ(back.Sheet(2).Name(), "Prázdný");
    EXPECT_EQ(back.Sheet(2).RowCount(), 0);
    EXPECT_EQ(back.Sheet(0).Cell("B3").Kind, TCellKind::Formula);
    EXPECT_EQ(back.Sheet(0).Cell("B3").Text, "B1+B2");

    // Saving again over the same name replaces the file and leaves no temporary file.
    back.Sheet(0).SetNumber(0, 1, 5);
    ASSERT_TRUE(back.Save(file, &error)) << error;
    TWorkbook again;
    ASSERT_TRUE(again.Load(file, &error)) << error;
    EXPECT_EQ(again.Sheet(0).Cell("B1").AsNumber(), 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WorkbookTest, FormulaValueKeptWhenKnown) {
    TWorkbook wb;
    wb.AddSheet("S").SetCell(0, 0, TWorkbookCell::FromFormula("1+2", 3));
    fs::path file = dir_ / "f.xlsx";
    ASSERT_TRUE(wb.Save(file));
    TWorkbook back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.Sheet(0).Cell(0, 0).AsNumber(), 3);
    EXPECT_EQ(back.Sheet(0).Cell(0, 0).Text, "1+2");
}

TEST_F(WorkbookTest, EmptyWorkbookIsSavedWithOneSheet) {
    TWorkbook wb;
    fs::path file = dir_ / "empty.xlsx";
    ASSERT_TRUE(wb.Save(file));
    ASSERT_TRUE(wb.Load(file));
    ASSERT_EQ(wb.SheetCount(), 1);
    EXPECT_EQ(wb.Sheet(0).Name(), "Sheet1");
}

TEST_F(WorkbookTest, ReadsXlsFixture) {
    TWorkbook wb;
    std::string error;
    ASSERT_TRUE(wb.Load(fs::path(ZORVIDA_TEST_DATA) / "stroj.xls", &error)) << error;
    ASSERT_GE(wb.SheetCount(), 1);
    const TWorkbookSheet& s = wb.Sheet(0);
    EXPECT_EQ(s.Cell("B3").Text, "Přehřátí");
    EXPECT_EQ(s.Cell("B6").AsNumber(), 8925);
    EXPECT_EQ(s.Cell("B11").AsNumber(), 4);
    EXPECT_TRUE(s.Cell("B8").IsEmpty());
    ASSERT_EQ(wb.SheetCount(), 2);
    EXPECT_EQ(wb.Sheet(1).Name(), "Druhý");
    EXPECT_EQ(wb.Sheet(1).Cell("A1").AsNumber(), 2.5);
}

TEST_F(WorkbookTest, BadFilesGiveFalseAndKeepContents) {
    std::mt19937 gen(42);
    std::string noise(4096, '\0');
    for (char& ch : noise)
        ch = static_cast<char>(gen());
    // A valid head followed by garbage: the readers themselves must fail cleanly.
    std::string oleHead = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + noise;
    std::string zipHead = std::string("PK\x03\x04", 4) + noise;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"noise.xlsx", noise},
                 {"ole.xls", oleHead},
                 {"zip.xlsx", zipHead},
                 {"empty.xls", ""},
                 {"short.xlsx", "PK"}};

    TWorkbook wb;
    wb.AddSheet("Zůstane").SetNumber(0, 0, 1);
    for (const Case& c : cases) {
        fs::path file = dir_ / c.name;
        writeBytes(file, c.bytes);
        std::string error;
        EXPECT_FALSE(wb.Load(file, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        ASSERT_EQ(wb.SheetCount(), 1);
        EXPECT_EQ(wb.Sheet(0).Name(), "Zůstane");
    }
    std::string error;
    EXPECT_FALSE(wb.Load(dir_ / "missing.xlsx", &error));
    EXPECT_NE(error.find("neexistuje"), std::string::npos);
}

TEST_F(WorkbookTest, TruncatedXlsxGivesFalse) {
    TWorkbook wb;
    wb.AddSheet("A").SetText(0, 0, "text");
    fs::path good = dir_ / "good.xlsx";
    ASSERT_TRUE(wb.Save(good));
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    writeBytes(dir_ / "cut.xlsx", bytes.substr(0, bytes.size() / 2));
    std::string error;
    EXPECT_FALSE(wb.Load(dir_ / "cut.xlsx", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WorkbookTest, SaveFailuresAreReported) {
    TWorkbook wb;
    wb.AddSheet("bad/name[]");
    std::string error;
    EXPECT_FALSE(wb.Save(dir_ / "x.xlsx", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir_ / "x.xlsx"));

    TWorkbook ok;
    ok.AddSheet("A");
    EXPECT_FALSE(ok.Save(dir_ / "no_such_folder" / "x.xlsx", &error));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}
