/*
 * Tests the workbook's cell addresses, sheet extent, cell display, xlsx round trips, xls reading,
 * failed loads and saves, dates written by libxlsxwriter, sparse sheets and cancelled loads. Tests
 * derived from WorkbookTest each get their own temporary folder, and several of them count the
 * files left in it to show that saving leaves nothing behind. Throughout, a load that fails
 * returns false with a reason and leaves the workbook it was called on as it was.
 */
#include "platform/Workbook.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {
class WorkbookTest : public ::testing::Test {
protected:
    TTempFolder folder_{"wb"};
    // Members are initialised in declaration order, so folder_ exists before its Path() is read
    // here; swapping the two lines would read a folder not yet made.
    const fs::path dir_ = folder_.Path();
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next Load opens it.
    std::ofstream(file, std::ios::binary) << bytes;
}
} // namespace

// Column names count in bijective base 26: 26 is "AA" (one full alphabet, then A), 701 is "ZZ" and
// 702 starts the three-letter names at "AAA".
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
    // Absolute markers and lowercase letters are accepted: "ab" gives column 1*26+1 = 27 and row
    // 11 gives the zero-based row 10.
    ASSERT_TRUE(ParseCellRef("$ab$11", row, col));
    EXPECT_EQ(row, 10);
    EXPECT_EQ(col, 27);
    EXPECT_EQ(CellRef(10, 27), "AB11");
    // Refused: no text, no row, no column, row 0, letters after digits, trailing characters, a
    // sign, and XFE, the column one past XFD.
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
    // The extent is one past the highest used index: row 2 gives 3 rows and column 5 gives 6
    // columns; the negative row added nothing.
    EXPECT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(sheet.ColCount(), 6);
    EXPECT_EQ(sheet.Cell("B3").AsNumber(), 4);
    EXPECT_TRUE(sheet.Cell("Z99").IsEmpty());
    // AsNumber returns its argument when the cell holds no number.
    EXPECT_EQ(sheet.Cell("F1").AsNumber(-1), -1); // text holds no number
    sheet.ClearCell(2, 1);
    // Clearing the only cell of row 2 shrinks the extent to the rows still used.
    EXPECT_EQ(sheet.RowCount(), 1);
}

TEST(WorkbookCell, Display) {
    EXPECT_EQ(TWorkbookCell::FromNumber(1530).Display(), "1530");
    EXPECT_EQ(TWorkbookCell::FromNumber(0.25).Display(','), "0,25");
    EXPECT_EQ(TWorkbookCell::FromText("Přehřátí").Display(), "Přehřátí");
    // A formula with no known value (NaN) shows its text as given; with a value it shows the
    // value.
    EXPECT_EQ(TWorkbookCell::FromFormula("=A1+1", NAN).Display(), "=A1+1");
    EXPECT_EQ(TWorkbookCell::FromFormula("A1+1", 3).Display(), "3");
    EXPECT_EQ(TWorkbookCell{}.Display(), "");
    // 40158 is 11 December 2009; the fraction is 08:15:30.
    const double serial = 40158.0 + (8 * 3600 + 15 * 60 + 30) / 86400.0;
    EXPECT_EQ(TWorkbookCell::FromDate(40158.0).Display(), "11.12.2009");
    EXPECT_EQ(TWorkbookCell::FromDate(serial, "dd.mm.yyyy hh:mm:ss").Display(),
              "11.12.2009 8:15:30");
    EXPECT_EQ(TWorkbookCell::FromDate(serial - 40158.0, "h:mm:ss").Display(), "8:15:30");
    // 1900 counted as a leap year, as the programs that write the 1900 date system count it.
    EXPECT_EQ(TWorkbookCell::FromDate(1.0).Display(), "1.1.1900");
    EXPECT_EQ(TWorkbookCell::FromDate(59.0).Display(), "28.2.1900");
    // Serial 60 is 29 February 1900, a day the calendar lacks, so serial 61 lands on 1 March.
    EXPECT_EQ(TWorkbookCell::FromDate(60.25).Display(), "29.2.1900 6:00:00");
    EXPECT_EQ(TWorkbookCell::FromDate(61.0).Display(), "1.3.1900");
    // In the 1904 system serial 0 is 1 January 1904, so serial 1 is the 2nd.
    EXPECT_EQ(TWorkbookCell::FromDate(1.0).Display('.', TDateSystem::From1904), "2.1.1904");
    // A formula given a date format shows its value 15 as a date.
    EXPECT_EQ(TWorkbookCell::FromFormula("A1", 15.0, "d.m.yyyy").Display(), "15.1.1900");
    EXPECT_EQ(TWorkbookCell::FromDate(serial).AsNumber(), serial);
}

TEST_F(WorkbookTest, RoundTripThroughXlsx) {
    TWorkbook wb;
    TWorkbookSheet& a = wb.AddSheet("Stroj");
    a.SetText(0, 0, "Přehřátí");
    a.SetNumber(0, 1, -12.375);
    a.SetNumber(1, 1, 1e-7);
    a.SetFormula(2, 1, "B1+B2");
    // A cell far from the others checks that the extent and the gap survive the save.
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
    // Only round.xlsx remains in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WorkbookTest, FormulaValueKeptWhenKnown) {
    TWorkbook wb;
    wb.AddSheet("S").SetCell(0, 0, TWorkbookCell::FromFormula("1+2", 3));
    fs::path file = dir_ / "f.xlsx";
    ASSERT_TRUE(wb.Save(file));
    TWorkbook back;
    ASSERT_TRUE(back.Load(file));
    // The stored value 3 is read back with the formula text, not recomputed away.
    EXPECT_EQ(back.Sheet(0).Cell(0, 0).AsNumber(), 3);
    EXPECT_EQ(back.Sheet(0).Cell(0, 0).Text, "1+2");
}

TEST_F(WorkbookTest, EmptyWorkbookIsSavedWithOneSheet) {
    TWorkbook wb;
    fs::path file = dir_ / "empty.xlsx";
    ASSERT_TRUE(wb.Save(file));
    // Loading into the same workbook replaces its contents; the saved empty workbook had one sheet
    // named "Sheet1".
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
    // The seed makes the noise the same in every run.
    std::mt19937 gen(42);
    std::string noise(4096, '\0');
    for (char& ch : noise)
        ch = static_cast<char>(gen());
    // A valid head followed by garbage: the readers themselves must fail cleanly.
    std::string oleHead = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + noise;
    // The OLE and zip signatures make the load reach the xls and xlsx readers, which must then
    // fail on the garbage behind them.
    std::string zipHead = std::string("PK\x03\x04", 4) + noise;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"noise.xlsx", noise},
                 {"ole.xls", oleHead},
                 {"zip.xlsx", zipHead},
                 {"empty.xls", ""},
                 {"short.xlsx", "PK"}};

    // One workbook serves every case, so a failed load that touched it would also break the cases
    // after it.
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
    // Half the file cuts off the end of the package, where a zip keeps its central directory.
    writeBytes(dir_ / "cut.xlsx", bytes.substr(0, bytes.size() / 2));
    std::string error;
    EXPECT_FALSE(wb.Load(dir_ / "cut.xlsx", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WorkbookTest, SaveFailuresAreReported) {
    TWorkbook wb;
    // '/', '[' and ']' are not allowed in sheet names, so the save fails and must leave no file.
    wb.AddSheet("bad/name[]");
    std::string error;
    EXPECT_FALSE(wb.Save(dir_ / "x.xlsx", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir_ / "x.xlsx"));

    TWorkbook ok;
    ok.AddSheet("A");
    EXPECT_FALSE(ok.Save(dir_ / "no_such_folder" / "x.xlsx", &error));
    // Neither the failed x.xlsx nor any temporary file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

namespace {
// A workbook as a spreadsheet program writes it: dates are numbers with a date format.
void writeDatedWorkbook(const fs::path& file) {
    lxw_workbook* wb = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Tavby");
    lxw_format* custom = workbook_add_format(wb);
    format_set_num_format(custom, "dd.mm.yyyy hh:mm");
    lxw_format* builtin = workbook_add_format(wb);
    // A built-in format without its own text; the load reports it as "mm-dd-yy" (case A2 below).
    format_set_num_format_index(builtin, 14);
    lxw_format* time = workbook_add_format(wb);
    format_set_num_format(time, "h:mm:ss");
    lxw_format* decimals = workbook_add_format(wb);
    // A number format that is no date, so A4 stays a plain number with no format text.
    format_set_num_format(decimals, "0.000");
    worksheet_write_number(ws, 0, 0, 40158.34375, custom);
    worksheet_write_number(ws, 1, 0, 40158, builtin);
    worksheet_write_number(ws, 2, 0, 0.5, time);
    worksheet_write_number(ws, 3, 0, 1540.5, decimals);
    worksheet_write_number(ws, 4, 0, 7, nullptr);
    // A text that looks like a date remains text.
    worksheet_write_string(ws, 5, 0, "11.12.2009", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}
} // namespace

TEST_F(WorkbookTest, DatesNumbersAndTextsSurviveTheRoundTrip) {
    const fs::path file = dir_ / "dates.xlsx";
    writeDatedWorkbook(file);
    TWorkbook wb;
    std::string error;
    ASSERT_TRUE(wb.Load(file, &error)) << error;
    const TWorkbookSheet& s = wb.Sheet(0);
    struct Case {
        const char* ref;
        TCellKind kind;
        // Text cells hold 0 in Number; number cells hold "" in Text.
        double value;
        const char* text;
    } cases[] = {{"A1", TCellKind::Date, 40158.34375, "dd.mm.yyyy hh:mm"},
                 {"A2", TCellKind::Date, 40158, "mm-dd-yy"},
                 {"A3", TCellKind::Date, 0.5, "h:mm:ss"},
                 {"A4", TCellKind::Number, 1540.5, ""},
                 {"A5", TCellKind::Number, 7, ""},
                 {"A6", TCellKind::Text, 0, "11.12.2009"}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.Cell(c.ref).Kind, c.kind) << c.ref;
        EXPECT_EQ(s.Cell(c.ref).Number, c.value) << c.ref;
        EXPECT_EQ(s.Cell(c.ref).Text, c.text) << c.ref;
    }
    // 0.34375 of a day is 8.25 hours, shown as 8:15:00.
    EXPECT_EQ(s.Cell("A1").Display(), "11.12.2009 8:15:00");
    EXPECT_EQ(s.Cell("A3").Display(), "12:00:00");

    // Written back and read again, every cell is what it was, dates with their formats.
    const fs::path copy = dir_ / "dates-copy.xlsx";
    ASSERT_TRUE(wb.Save(copy, &error)) << error;
    TWorkbook back;
    ASSERT_TRUE(back.Load(copy, &error)) << error;
    EXPECT_EQ(back, wb);
}

TEST_F(WorkbookTest, OnlyTheStoredCellsOfAVastSheetAreVisited) {
    // Two opposite corners of the largest sheet: the rectangle they span has 1.7e10 cells.
    TWorkbook corners;
    TWorkbookSheet& s = corners.AddSheet("Rohy");
    s.SetText(0, 0, "A1");
    // Zero-based row 1048575 and column 16383 are XFD1048576, the last cell of a sheet.
    s.SetNumber(1048575, 16383, 2.5);
    const fs::path file = dir_ / "corners.xlsx";
    ASSERT_TRUE(corners.Save(file));

    std::uint64_t largest = 0;
    TWorkbook back;
    // The progress callback reports done and total; keeping the largest of both shows how many
    // cells the load counted.
    ASSERT_TRUE(back.Load(file, nullptr, [&](std::uint64_t done, std::uint64_t total) {
        largest = std::max({largest, done, total});
        return true;
    }));
    EXPECT_EQ(back, corners);
    EXPECT_EQ(back.Sheet(0).Cell("XFD1048576").AsNumber(), 2.5);
    EXPECT_EQ(back.Sheet(0).Cells().size(), 2u);
    EXPECT_GE(largest, 1u);
    // Only the two stored cells may be counted, never the rectangle between them.
    EXPECT_LE(largest, 2u) << "the load counted cells the file does not store";
}

TEST_F(WorkbookTest, ALoadCancelledByItsProgressChangesNothing) {
    TWorkbook big;
    TWorkbookSheet& s = big.AddSheet("Data");
    for (int r = 0; r < 5000; ++r)
        for (int c = 0; c < 4; ++c)
            s.SetNumber(r, c, r + c);
    const fs::path file = dir_ / "big.xlsx";
    ASSERT_TRUE(big.Save(file));

    // With stopAt 1 the first progress call cancels; with 3 the load has already started before
    // the third call cancels it.
    for (int stopAt : {1, 3}) {
        TWorkbook wb;
        wb.AddSheet("Původní").SetText(0, 0, "x");
        const TWorkbook before = wb;
        int asked = 0;
        std::string error;
        EXPECT_FALSE(wb.Load(file, &error, [&](std::uint64_t, std::uint64_t) {
            // Returning false cancels; asked equal to stopAt afterwards shows the load made no
            // further calls after the refusal.
            return ++asked < stopAt;
        })) << stopAt;
        EXPECT_EQ(asked, stopAt);
        EXPECT_NE(error.find("zrušeno"), std::string::npos) << error;
        // The cancelled load leaves the workbook equal to its copy taken beforehand.
        EXPECT_EQ(wb, before);
    }
    TWorkbook whole;
    // The same file loads whole when nothing cancels, so the failures above came only from the
    // callback.
    ASSERT_TRUE(whole.Load(file));
    EXPECT_EQ(whole, big);
}
