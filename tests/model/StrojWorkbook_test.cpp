// The machine workbook as other programs write it: every dimension is read as the number it
// holds, also one stored as text (by the settings file's rule); a dimension cell that is
// empty, holds no number or cannot be read, and a whole-number cell holding no whole number
// within its field's range, refuse the workbook with the cell named, and the machine stays
// as it was.
#include "model/UoStroj.h"

#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {
// Column B of a machine sheet, B3 the name and B4-B11 the given cells (their XML, without
// the reference; empty leaves the cell out).
std::string machineRows(const std::array<std::string, 8>& cells) {
    std::string rows = R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Název</t></is></c>)"
                       R"(<c r="B3" t="inlineStr"><is><t>Kontilití 3</t></is></c></row>)";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string r = std::to_string(i + 4);
        if (!cells[i].empty())
            rows += "<row r=\"" + r + "\"><c r=\"B" + r + "\"" + cells[i] + "</c></row>";
    }
    return rows;
}

const std::string N850 = "><v>850</v>";

struct TMachineWorkbook {
    const char* Name;
    std::array<std::string, 8> Cells;
    std::string Refusal;
};

struct TDimensions {
    double CrystHeight, UppCrystPart, Radius, Angle, CurvePart, StraightPart, Burning;
    int Strand;
};

fs::path fixture(const char* name) {
    return fs::path(ZORVIDA_TEST_DATA) / "workbooks" / name;
}
} // namespace

TEST(StrojWorkbook, EveryDimensionIsReadAsItsNumber) {
    const TDimensions expected = {900, 400, 8925, 85, 0, 3500, 1200, 4};
    struct TCase {
        const char* File;
        double CrystHeight;
    } cases[] = {{"openpyxl_stroj.xlsx", 900}, {"openpyxl_stroj_texty.xlsx", 1000}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        TStroj m;
        TMessageCapture log;
        ASSERT_TRUE(m.LoadFromXls(fixture(c.File)));
        EXPECT_EQ(m.Name, "Kontilití 3");
        EXPECT_EQ(m.CrystHeight, c.CrystHeight);
        EXPECT_EQ(m.UppCrystPart, expected.UppCrystPart);
        EXPECT_EQ(m.Radius, expected.Radius);
        EXPECT_EQ(m.Angle, expected.Angle);
        EXPECT_EQ(m.CurvePart, expected.CurvePart);
        EXPECT_EQ(m.StraightPart, expected.StraightPart);
        EXPECT_EQ(m.Burning, expected.Burning);
        EXPECT_EQ(m.Strand, expected.Strand);
        ASSERT_EQ(log.Messages().size(), 1u) << log.Messages()[0].second;
        EXPECT_EQ(log.Messages()[0].first, 905);
    }
}

TEST(StrojWorkbook, ADimensionWithoutANumberRefusesTheWorkbook) {
    const std::array<std::string, 8> whole = {N850, N850, N850, N850, N850, N850, N850, N850};
    auto with = [&](std::size_t i, std::string cell) {
        std::array<std::string, 8> cells = whole;
        cells[i] = std::move(cell);
        return cells;
    };
    const TMachineWorkbook cases[] = {
        {"unreadable", with(2, R"( t="e"><v>#REF!</v>)"), "buňku Stroj!B6 nelze přečíst"},
        {"empty", with(1, ""), "buňka Stroj!B5 je prázdná"},
        {"text", with(3, R"( t="inlineStr"><is><t>žádné číslo</t></is>)"),
         "buňka Stroj!B7 neobsahuje číslo"},
        {"text before a number", with(7, R"( t="inlineStr"><is><t>4 proudy</t></is>)"),
         "buňka Stroj!B11 neobsahuje číslo"},
    };
    TTempFolder dir("strojwb");
    for (const TMachineWorkbook& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = dir / (std::string(c.Name) + ".xlsx");
        ASSERT_TRUE(xlsxtest::WriteXlsx(file, {{"Stroj", machineRows(c.Cells)}}));
        TStroj m;
        TMessageCapture log;
        EXPECT_FALSE(m.LoadFromXls(file));
        EXPECT_EQ(m.Name, "Dolmira");
        EXPECT_EQ(m.Radius, TStroj().Radius);
        EXPECT_EQ(m.Strand, 8);
        EXPECT_TRUE(log.Has(906, "Soubor stroje " + file.string() + " nelze přečíst: " + c.Refusal))
            << (log.Messages().empty() ? "" : log.Messages().back().second);
        EXPECT_FALSE(log.HasCode(905));
    }
}

// A dimension stored as text is read by the rule of the settings file's numbers: either
// decimal separator, blanks around and a leading "+" taken, no group mark.
TEST(StrojWorkbook, ADimensionStoredAsTextIsReadAsTheSettingsReadNumbers) {
    struct TText {
        const char* Text;
        std::optional<double> Taken; // none: the workbook is refused
    } const cases[] = {
        {" 120,5 ", 120.5}, {"120.5", 120.5}, {"+5", 5.0}, {"1,5e3", 1500.0},
        {"1,5.3", {}},      {"1 000", {}},    {"inf", {}}, {"1e400", {}},
    };
    TTempFolder dir("strojtext");
    for (const TText& c : cases) {
        SCOPED_TRACE(c.Text);
        std::array<std::string, 8> cells = {N850, N850, N850, N850, N850, N850, N850, N850};
        cells[4] = std::string(R"( t="inlineStr"><is><t>)") + c.Text + "</t></is>"; // B8
        cells[7] = "><v>4</v>"; // B11, the strand number
        const fs::path file = dir / "stroj.xlsx";
        ASSERT_TRUE(xlsxtest::WriteXlsx(file, {{"Stroj", machineRows(cells)}}));
        TStroj m;
        TMessageCapture log;
        EXPECT_EQ(m.LoadFromXls(file), c.Taken.has_value());
        EXPECT_EQ(m.CurvePart, c.Taken.value_or(TStroj().CurvePart));
        if (!c.Taken) {
            EXPECT_TRUE(log.Has(906, "Soubor stroje " + file.string() +
                                         " nelze přečíst: buňka Stroj!B8 neobsahuje číslo"));
        }
    }
}

// The whole-number cells of the machine workbook take only a whole number within the range
// of the editor's field; anything else refuses the workbook with the cell named, whether the
// cell holds a number, a number stored as text or a formula's value.
TEST(StrojWorkbook, AWholeNumberTheFieldCannotHoldRefusesTheWorkbook) {
    const std::string inRange = "buňka Stroj!B11 neobsahuje celé číslo od 1 do 10";
    struct TWholeCase {
        const char* Name;
        std::string Xml;
        int Taken;           // the strand number taken when the workbook is accepted
        std::string Refusal; // empty: accepted
    } cases[] = {
        {"ten billion", "><v>1e10</v>", 0, inRange},
        {"a half", "><v>2.5</v>", 0, inRange},
        {"zero", "><v>0</v>", 0, inRange},
        {"eleven", "><v>11</v>", 0, inRange},
        {"negative", "><v>-3</v>", 0, inRange},
        {"a fraction under one", "><v>0.5</v>", 0, inRange},
        {"a fraction as text", R"( t="inlineStr"><is><t>2,5</t></is>)", 0, inRange},
        {"out of range as text", R"( t="inlineStr"><is><t>1e10</t></is>)", 0, inRange},
        {"a formula's fraction", "><f>5/2</f><v>2.5</v>", 0, inRange},
        {"one", "><v>1</v>", 1, ""},
        {"ten", "><v>10</v>", 10, ""},
        {"ten as text", R"( t="inlineStr"><is><t> 10 </t></is>)", 10, ""},
        {"a formula's whole value", "><f>2*3</f><v>6</v>", 6, ""},
    };
    TTempFolder dir("strojwhole");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::array<std::string, 8> cells = {N850, N850, N850, N850, N850, N850, N850, N850};
        cells[7] = c.Xml; // B11, the strand number: the import's one whole-number cell
        const fs::path file = dir / "stroj.xlsx";
        ASSERT_TRUE(xlsxtest::WriteXlsx(file, {{"Stroj", machineRows(cells)}}));
        TStroj m;
        TMessageCapture log;
        const bool taken = m.LoadFromXls(file);
        EXPECT_EQ(taken, c.Refusal.empty());
        if (c.Refusal.empty()) {
            EXPECT_EQ(m.Strand, c.Taken);
            EXPECT_TRUE(log.HasCode(905));
            continue;
        }
        EXPECT_EQ(m.Strand, TStroj().Strand);
        EXPECT_EQ(m.Name, "Dolmira");
        EXPECT_EQ(m.Radius, TStroj().Radius);
        EXPECT_TRUE(log.Has(906, "Soubor stroje " + file.string() + " nelze přečíst: " + c.Refusal))
            << (log.Messages().empty() ? "" : log.Messages().back().second);
        EXPECT_FALSE(log.HasCode(905));
    }
}
