// A workbook keeps what it holds: dates of the 1904 date system, the date format of a
// formula's value, texts stored inline; and a cell the reading library cannot give is named.
#include "platform/Workbook.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace fs = std::filesystem;

namespace {
class WorkbookKeepsTest : public ::testing::Test {
protected:
    TTempFolder folder_{"wbkeep"};
    const fs::path dir_ = folder_.Path();

    TWorkbook Load(const fs::path& file) {
        TWorkbook wb;
        std::string error;
        EXPECT_TRUE(wb.Load(file, &error)) << error;
        return wb;
    }
    // Saved and read back.
    TWorkbook RoundTrip(const TWorkbook& wb, const std::string& name) {
        std::string error;
        EXPECT_TRUE(wb.Save(dir_ / name, &error)) << error;
        return Load(dir_ / name);
    }
};

// 15 March 2024 is day 43904 from 1904-01-01 (day 45366 from 1899-12-30).
const char* const Rows1904 = R"(<row r="1"><c r="A1" s="1"><v>43904</v></c>)"
                             R"(<c r="B1" s="1"><f>A1+1</f><v>43905</v></c>)"
                             R"(<c r="C1"><v>43904</v></c></row>)";
} // namespace

TEST_F(WorkbookKeepsTest, DatesOfThe1904SystemAreShownAndWrittenAsTheyAre) {
    const fs::path file = dir_ / "1904.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(file, {{"Tavby", Rows1904}}, true));
    const TWorkbook wb = Load(file);
    ASSERT_EQ(wb.DateSystem(), TDateSystem::From1904);
    const TWorkbookSheet& s = wb.Sheet(0);
    EXPECT_EQ(s.Cell("A1").Kind, TCellKind::Date);
    EXPECT_EQ(s.Cell("A1").Number, 43904); // the serial as the file holds it
    EXPECT_EQ(s.Cell("A1").Display(',', wb.DateSystem()), "15.3.2024");
    EXPECT_EQ(s.Cell("B1").Display(',', wb.DateSystem()), "16.3.2024");
    EXPECT_EQ(s.Cell("C1").Display(',', wb.DateSystem()), "43904"); // a plain number stays one

    const TWorkbook back = RoundTrip(wb, "1904-copy.xlsx");
    EXPECT_EQ(back.DateSystem(), TDateSystem::From1904);
    EXPECT_EQ(back, wb);
    EXPECT_NE(xlsxtest::Part(dir_ / "1904-copy.xlsx", "xl/workbook.xml").find("date1904=\"1\""),
              std::string::npos);

    // A workbook of the 1900 system is written without the flag.
    TWorkbook plain = wb;
    plain.SetDateSystem(TDateSystem::From1900);
    const TWorkbook plainBack = RoundTrip(plain, "1900.xlsx");
    EXPECT_EQ(plainBack.DateSystem(), TDateSystem::From1900);
    EXPECT_EQ(plainBack.Sheet(0).Cell("A1").Display(',', plainBack.DateSystem()), "14.3.2020");
}

TEST_F(WorkbookKeepsTest, AFormulaValueKeepsItsDateFormat) {
    // As a spreadsheet program saves =A1+1 under a date format: the formula with its value.
    const fs::path file = dir_ / "vzorec.xlsx";
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Tavby");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    worksheet_write_number(ws, 0, 0, 45366, date);
    worksheet_write_formula_num(ws, 0, 1, "=A1+1", date, 45367);
    worksheet_write_formula_num(ws, 0, 2, "=A1*2", nullptr, 90732);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const TWorkbook wb = Load(file);
    const TWorkbookSheet& s = wb.Sheet(0);
    ASSERT_EQ(s.Cell("B1").Kind, TCellKind::Formula);
    EXPECT_EQ(s.Cell("B1").Text, "A1+1");
    EXPECT_EQ(s.Cell("B1").DateFormat, "dd.mm.yyyy");
    EXPECT_EQ(s.Cell("B1").Display(), "16.3.2024");
    EXPECT_EQ(s.Cell("C1").DateFormat, "");
    EXPECT_EQ(s.Cell("C1").Display(), "90732");

    const TWorkbook back = RoundTrip(wb, "vzorec-copy.xlsx");
    EXPECT_EQ(back, wb);
    EXPECT_EQ(back.Sheet(0).Cell("B1").Display(), "16.3.2024");
}

TEST_F(WorkbookKeepsTest, InlineStringsAreReadAndWrittenLikeOtherTexts) {
    const fs::path file = dir_ / "inline.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(
        file,
        {{"Data", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Teplota</t></is></c>)"
                  R"(<c r="B1"><v>1540.5</v></c></row>)"
                  // runs of rich text, a phonetic reading that is no part of the text,
                  // kept blanks, an entity, and cells without their reference
                  R"(<row><c t="inlineStr"><is><r><t>oc</t></r><r><rPr><b/></rPr><t>el</t></r>)"
                  R"(<rPh sb="0" eb="1"><t>x</t></rPh></is></c>)"
                  R"(<c t="inlineStr"><is><t xml:space="preserve"> A &amp; B </t></is></c></row>)"
                  R"(<row r="4"><c r="C4" t="inlineStr"><is><t>Přehřátí</t></is></c></row>)"}}));
    const TWorkbook wb = Load(file);
    const TWorkbookSheet& s = wb.Sheet(0);
    struct Case {
        const char* ref;
        const char* text;
    } cases[] = {{"A1", "Teplota"}, {"A2", "ocel"}, {"B2", " A & B "}, {"C4", "Přehřátí"}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.Cell(c.ref).Kind, TCellKind::Text) << c.ref;
        EXPECT_EQ(s.Cell(c.ref).Text, c.text) << c.ref;
    }
    EXPECT_EQ(s.Cell("B1").AsNumber(), 1540.5);
    EXPECT_EQ(s.Cells().size(), 5u);
    EXPECT_EQ(wb.LeftOut().Count, 0u);
    EXPECT_EQ(RoundTrip(wb, "inline-copy.xlsx"), wb);
}

TEST_F(WorkbookKeepsTest, CellsTheLibraryCannotGiveAreCountedAndNamed) {
    // An error value and an ISO date cell; a formatted empty cell holds nothing.
    std::string rows = R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="e"><v>#DIV/0!</v></c>)"
                       R"(<c r="C1" s="1"/><c r="D1" t="d"><v>2024-03-16T00:00:00</v></c></row>)";
    const fs::path file = dir_ / "chyby.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(
        file, {{"Data", rows}, {"Souhrn", R"(<row r="2"><c r="B2" t="e"><v>#N/A</v></c></row>)"}}));
    TWorkbook wb = Load(file);
    EXPECT_EQ(wb.Sheet(0).Cell("A1").AsNumber(), 1);
    EXPECT_EQ(wb.LeftOut().Count, 3u);
    EXPECT_EQ(wb.LeftOut().Places, (std::vector<std::string>{"Data!B1", "Data!D1", "Souhrn!B2"}));
    EXPECT_EQ(wb.LeftOut().Describe(),
              "vynechané buňky, které nelze přečíst (3): Data!B1, Data!D1, Souhrn!B2");

    // Many of them: the count and the first places.
    rows.clear();
    for (int r = 1; r <= 25; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                "\" t=\"e\"><v>#REF!</v></c></row>";
    ASSERT_TRUE(xlsxtest::WriteXlsx(file, {{"Data", rows}}));
    wb = Load(file);
    EXPECT_EQ(wb.LeftOut().Count, 25u);
    ASSERT_EQ(wb.LeftOut().Places.size(), TLeftOutCells::MaxPlaces);
    EXPECT_EQ(wb.LeftOut().Places.back(), "Data!A20");
    EXPECT_NE(wb.LeftOut().Describe().find("(25): Data!A1, Data!A2,"), std::string::npos);
    EXPECT_NE(wb.LeftOut().Describe().find("Data!A20 a dalších 5"), std::string::npos);

    // A workbook the library reads whole leaves nothing out.
    TWorkbook whole;
    whole.AddSheet("A").SetText(0, 0, "x");
    EXPECT_EQ(RoundTrip(whole, "cely.xlsx").LeftOut().Count, 0u);
}
