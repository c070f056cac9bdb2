// Workbooks written by other programs load whole and are written again as they were: openpyxl
// names its sheet parts by absolute targets and stores texts inline, XlsxWriter uses shared
// strings and stores formula values; both in the 1900 and the 1904 date system. The
// fixtures and the script that makes them are in tests/data/workbooks.
#include "platform/Workbook.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {
struct TForeignWorkbook {
    const char* File;
    TDateSystem Dates;
    bool FormulaValue; // openpyxl stores no formula values
};

void PrintTo(const TForeignWorkbook& writer, std::ostream* os) {
    *os << writer.File;
}

const TForeignWorkbook Writers[] = {
    {"openpyxl_1900.xlsx", TDateSystem::From1900, false},
    {"openpyxl_1904.xlsx", TDateSystem::From1904, false},
    {"xlsxwriter_1900.xlsx", TDateSystem::From1900, true},
    {"xlsxwriter_1904.xlsx", TDateSystem::From1904, true},
};

struct TNumberCell {
    const char* Ref;
    double Value;
};
const TNumberCell Numbers[] = {{"B1", 3.25},
                               {"B2", 90.10000000000001},
                               {"B3", -2.5e20},
                               {"B4", 1e-300},
                               {"B5", 123456789.125}};
constexpr int SheetCount = 12;

fs::path fixture(const char* name) {
    return fs::path(ZORVIDA_TEST_DATA) / "workbooks" / name;
}

std::string sheetNameOf(int index) {
    return index == 0 ? "Hodnoty" : index == 1 ? "Prázdný" : "L" + std::to_string(index + 1);
}

// Every cell the writer stored, as it stored it.
void expectWhole(const TWorkbook& wb, const TForeignWorkbook& writer) {
    EXPECT_EQ(wb.LeftOut().Count, 0u) << wb.LeftOut().Describe();
    EXPECT_EQ(wb.DateSystem(), writer.Dates);
    ASSERT_EQ(wb.SheetCount(), SheetCount);
    for (int i = 0; i < SheetCount; ++i)
        EXPECT_EQ(wb.Sheet(i).Name(), sheetNameOf(i));
    const TWorkbookSheet& s = wb.Sheet(0);
    EXPECT_EQ(s.Cells().size(), 10u);
    EXPECT_EQ(s.Cell("A1"), TWorkbookCell::FromText("Název"));
    for (const TNumberCell& n : Numbers) {
        EXPECT_EQ(s.Cell(n.Ref).Kind, TCellKind::Number) << n.Ref;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(s.Cell(n.Ref).Number),
                  std::bit_cast<std::uint64_t>(n.Value))
            << n.Ref << " " << s.Cell(n.Ref).Display();
    }
    EXPECT_EQ(s.Cell("B6").Kind, TCellKind::Formula);
    EXPECT_EQ(s.Cell("B6").Text, "B1*2");
    if (writer.FormulaValue)
        EXPECT_EQ(s.Cell("B6").Number, 6.5);
    else
        EXPECT_TRUE(std::isnan(s.Cell("B6").Number));
    EXPECT_EQ(s.Cell("B7").Kind, TCellKind::Date);
    EXPECT_EQ(s.Cell("B7").Display(',', wb.DateSystem()), "15.3.2024");
    EXPECT_EQ(s.Cell("B8").Display(',', wb.DateSystem()), "15.3.2024 12:30:00");
    // A merged range holds its value in its first cell.
    EXPECT_EQ(s.Cell("C1"), TWorkbookCell::FromText("Sloučeno"));
    EXPECT_TRUE(wb.Sheet(1).Cells().empty());
    for (int i = 2; i < SheetCount; ++i)
        EXPECT_EQ(wb.Sheet(i).Cell("A1"), TWorkbookCell::FromNumber(i + 1)) << sheetNameOf(i);
}

class ForeignWorkbookTest : public ::testing::TestWithParam<TForeignWorkbook> {
protected:
    TTempFolder folder_{"wbforeign"};
};
} // namespace

TEST_P(ForeignWorkbookTest, LoadsWholeAndIsWrittenAgainAsItWas) {
    const TForeignWorkbook& writer = GetParam();
    TWorkbook wb;
    std::string error;
    ASSERT_TRUE(wb.Load(fixture(writer.File), &error)) << error;
    expectWhole(wb, writer);

    const fs::path copy = folder_.Path() / writer.File;
    ASSERT_TRUE(wb.Save(copy, &error)) << error;
    TWorkbook back;
    ASSERT_TRUE(back.Load(copy, &error)) << error;
    expectWhole(back, writer);
    EXPECT_EQ(back, wb);
}

INSTANTIATE_TEST_SUITE_P(Writers, ForeignWorkbookTest, ::testing::ValuesIn(Writers),
                         [](const auto& info) {
                             std::string name = info.param.File;
                             return name.substr(0, name.find('.'));
                         });
