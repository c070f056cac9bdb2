// The machine workbook as other programs write it: texts stored inline are read, and a
// cell the reader cannot give is reported, not taken silently as empty.
#include "model/UoStroj.h"

#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

TEST(StrojWorkbook, InlineTextsAreReadAndUnreadableCellsReported) {
    TTempFolder dir("strojwb");
    const auto file = dir / "stroj.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(
        file, {{"Stroj", R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Název</t></is></c>)"
                         R"(<c r="B3" t="inlineStr"><is><t>Kontilití 3</t></is></c></row>)"
                         R"(<row r="4"><c r="B4"><v>850</v></c></row>)"
                         R"(<row r="6"><c r="B6" t="e"><v>#REF!</v></c></row>)"
                         R"(<row r="11"><c r="B11"><v>2</v></c></row>)"}}));
    TStroj m;
    TMessageCapture log;
    ASSERT_TRUE(m.LoadFromXls(file));
    EXPECT_EQ(m.Name, "Kontilití 3");
    EXPECT_EQ(m.CrystHeight, 850);
    EXPECT_EQ(m.Radius, 0); // not readable
    EXPECT_EQ(m.Strand, 2);
    EXPECT_TRUE(log.Has(908, "Soubor stroje " + file.string() +
                                 ": vynechané buňky, které nelze přečíst (1): Stroj!B6"));
    EXPECT_TRUE(log.Has(905, "Soubor stroje " + file.string() + " načten"));
}
