// The spreadsheet viewer keeps what a workbook holds: dates of the 1904 date system, a
// formula's value in its date format and texts stored inline are shown and written back as
// they are; cells the reader cannot give are reported with their count and places. A number
// no double can hold is one of them, never read as another number; dates before March 1900
// are shown as the program that wrote them shows them.
#include "app/UFxls.h"

#include "tests/app/AppTestSupport.h"
#include "tests/support/XlsxTestSupport.h"

#include <QLineEdit>

#include <limits>

#include <gtest/gtest.h>

namespace {

using apptest::MessageCapture;
using apptest::TempFolder;

struct Prohlizec {
    TempFolder dir;
    TFxls form{','};
    Prohlizec() {
        form.Confirm = [](const QString&) { return true; };
    }
    std::string Bunka(int row, int col) {
        return form.Model()
            ->data(form.Model()->index(row, col), Qt::DisplayRole)
            .toString()
            .toStdString();
    }
    bool Nacti(const std::filesystem::path& file) {
        form.EditJmena()->setText(QString::fromStdString(file.string()));
        return form.Nacteni();
    }
};

// 15 March 2024 is day 43904 of the 1904 date system; B1 holds =A1+1 with its value, D1 an
// error value that the reading library does not give.
const char* const Radky = R"(<row r="1"><c r="A1" s="1"><v>43904</v></c>)"
                          R"(<c r="B1" s="1"><f>A1+1</f><v>43905</v></c>)"
                          R"(<c r="C1" t="inlineStr"><is><t>Tavba 7</t></is></c>)"
                          R"(<c r="D1" t="e"><v>#DIV/0!</v></c></row>)";

} // namespace

TEST(XlsKeepsWorkbook, DatesFormulasAndInlineTextsAreShownAndWrittenAsTheyAre) {
    Prohlizec p;
    const auto soubor = p.dir / "tavby.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(soubor, {{"Tavby", Radky}}, true));
    MessageCapture log;
    ASSERT_TRUE(p.Nacti(soubor));
    const std::string ocekavano[] = {"15.3.2024", "16.3.2024", "Tavba 7", ""};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(p.Bunka(0, col), ocekavano[col]) << col;
    EXPECT_TRUE(log.Has(1184, "Sešit " + soubor.string() +
                                  ": vynechané buňky, které nelze přečíst (1): Tavby!D1"));

    // Written back and opened again, every cell the viewer showed is what it was.
    ASSERT_TRUE(p.form.Zapsani());
    TWorkbook zpet;
    ASSERT_TRUE(zpet.Load(soubor));
    EXPECT_EQ(zpet, p.form.Workbook());
    EXPECT_EQ(zpet.DateSystem(), TDateSystem::From1904);
    EXPECT_EQ(zpet.Sheet(0).Cell("A1").Number, 43904);
    log.Clear();
    ASSERT_TRUE(p.Nacti(soubor));
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(p.Bunka(0, col), ocekavano[col]) << col;
    EXPECT_FALSE(log.HasCode(1184)) << "nothing is left out of a workbook the viewer wrote";
}

TEST(XlsKeepsWorkbook, WorkbooksOfOtherProgramsAreShownAndWrittenWhole) {
    // openpyxl names its sheet parts by absolute targets, XlsxWriter does not.
    for (const char* jmeno : {"openpyxl_1904.xlsx", "xlsxwriter_1904.xlsx"}) {
        SCOPED_TRACE(jmeno);
        Prohlizec p;
        const auto soubor = p.dir / jmeno;
        std::filesystem::copy_file(std::filesystem::path(ZORVIDA_TEST_DATA) / "workbooks" / jmeno,
                                   soubor);
        MessageCapture log;
        ASSERT_TRUE(p.Nacti(soubor));
        EXPECT_FALSE(log.HasCode(1184)) << "no cell is left out";
        const std::string sloupecB[] = {"3,25", "90,10000000000001", "-2,5e+20", "1e-300",
                                        "123456789,125"};
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(p.Bunka(row, 1), sloupecB[row]) << row;
        EXPECT_EQ(p.Bunka(6, 1), "15.3.2024");
        EXPECT_EQ(p.Bunka(0, 2), "Sloučeno");
        const TWorkbook nacteny = p.form.Workbook();

        // "Zapsání" writes every cell the viewer showed; read again, they are all there.
        ASSERT_TRUE(p.form.Zapsani());
        TWorkbook zpet;
        ASSERT_TRUE(zpet.Load(soubor));
        EXPECT_EQ(zpet, nacteny);
        EXPECT_EQ(zpet.LeftOut().Count, 0u);
    }
}

TEST(XlsKeepsWorkbook, ANumberNoDoubleHoldsIsNamedAndNeverReadAsAnother) {
    struct TStored {
        const char* Value; // the text of the cell's <v>
        std::string Shown; // empty: left out
    } const stored[] = {
        {"1e400", ""},
        {"INF", ""},
        {"-INF", ""},
        {"NaN", ""},
        {"1.8E+308", ""},
        {"1e-400", ""},
        {" 5", "5"},
        {"-2.5 ", "-2,5"},
        // The largest double as openpyxl, XlsxWriter and pandas write it (16 digits) and as
        // spreadsheet programs show it (15 digits).
        {"1.797693134862316E+308", "1,7976931348623157e+308"},
        {"-1.797693134862316E+308", "-1,7976931348623157e+308"},
        {"1.79769313486232E+308", "1,7976931348623157e+308"},
    };
    std::string radek = R"(<row r="1">)";
    std::string vynechane;
    int pocet = 0;
    for (int col = 0; col < static_cast<int>(std::size(stored)); ++col) {
        const std::string ref = CellRef(0, col);
        radek += "<c r=\"" + ref + "\"><v>" + stored[col].Value + "</v></c>";
        if (stored[col].Shown.empty()) {
            vynechane += (pocet++ > 0 ? ", Čísla!" : "Čísla!") + ref;
        }
    }
    radek += "</row>";

    Prohlizec p;
    const auto soubor = p.dir / "cisla.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(soubor, {{"Čísla", radek}}));
    MessageCapture log;
    ASSERT_TRUE(p.Nacti(soubor));
    for (int col = 0; col < static_cast<int>(std::size(stored)); ++col)
        EXPECT_EQ(p.Bunka(0, col), stored[col].Shown) << stored[col].Value;
    EXPECT_TRUE(log.Has(1184, "Sešit " + soubor.string() + ": vynechané buňky, které nelze " +
                                  "přečíst (" + std::to_string(pocet) + "): " + vynechane))
        << (log.Messages().empty() ? "" : log.Messages().back().second);

    // Written back and read again: the numbers the viewer showed, and nothing left out.
    ASSERT_TRUE(p.form.Zapsani());
    TWorkbook zpet;
    ASSERT_TRUE(zpet.Load(soubor));
    EXPECT_EQ(zpet, p.form.Workbook());
    EXPECT_EQ(zpet.LeftOut().Count, 0u);
    EXPECT_EQ(zpet.Sheet(0).Cell("G1").Number, 5.0);
    EXPECT_EQ(zpet.Sheet(0).Cell("I1").Number, std::numeric_limits<double>::max());
    EXPECT_EQ(zpet.Sheet(0).Cell("J1").Number, -std::numeric_limits<double>::max());
}

// The 1900 date system counts 1900 as a leap year: serials 1 to 59 are shown a day later than
// the days they count from 30.12.1899, serial 60 is 29.2.1900 and from 61 (1.3.1900) on they
// count alike. The serials are written back as they are.
TEST(XlsKeepsWorkbook, DatesBeforeMarch1900AreShownAsTheWritingProgramShowsThem) {
    struct TDen {
        const char* Serial;
        const char* Shown;
    } const dny[] = {{"1", "1.1.1900"},     {"15", "15.1.1900"}, {"15.5", "15.1.1900 12:00:00"},
                     {"59", "28.2.1900"},   {"60", "29.2.1900"}, {"61", "1.3.1900"},
                     {"45366", "15.3.2024"}};
    std::string radek = R"(<row r="1">)";
    for (int col = 0; col < static_cast<int>(std::size(dny)); ++col)
        radek += "<c r=\"" + CellRef(0, col) + "\" s=\"1\"><v>" + dny[col].Serial + "</v></c>";
    radek += "</row>";

    Prohlizec p;
    const auto soubor = p.dir / "dny.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(soubor, {{"Dny", radek}}));
    ASSERT_TRUE(p.Nacti(soubor));
    for (int col = 0; col < static_cast<int>(std::size(dny)); ++col)
        EXPECT_EQ(p.Bunka(0, col), dny[col].Shown) << dny[col].Serial;

    ASSERT_TRUE(p.form.Zapsani());
    TWorkbook zpet;
    ASSERT_TRUE(zpet.Load(soubor));
    EXPECT_EQ(zpet, p.form.Workbook());
    EXPECT_EQ(zpet.Sheet(0).Cell("B1").Number, 15.0);
    EXPECT_EQ(zpet.Sheet(0).Cell("E1").Number, 60.0);
}
