// A number cell is read as the closest double to its text and written with the shortest
// text that reads back to the same double: every bit survives a save and a load.
#include "platform/Workbook.h"
#include "platform/NumberText.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int Count = 10000;

std::vector<double> randomDoubles() {
    std::mt19937_64 bits(51);
    std::vector<double> values;
    while (values.size() < Count)
        if (const double v = std::bit_cast<double>(bits()); std::isfinite(v))
            values.push_back(v);
    return values;
}

std::vector<double> tenthsAndSevenths() {
    std::vector<double> values;
    for (int r = 0; r < Count; ++r)
        values.push_back(r * 0.1 + r / 7.0);
    return values;
}

struct TNumbers {
    const char* Name;
    std::function<std::vector<double>()> Make;
};

// The first places where column B of the sheet does not hold exactly the values.
// The number stored in a <v> element from its text's first character.
double valueAt(const std::string& xml, std::size_t from) {
    const std::size_t end = xml.find('<', from);
    double v = 0.0;
    EXPECT_TRUE(ReadFileNumber(std::string_view(xml).substr(from, end - from), v));
    return v;
}

std::string differences(const TWorkbookSheet& sheet, const std::vector<double>& values) {
    std::string text;
    int count = 0;
    for (std::size_t r = 0; r < values.size(); ++r) {
        const TWorkbookCell& cell = sheet.Cell(static_cast<int>(r), 1);
        if (cell.Kind == TCellKind::Number &&
            std::bit_cast<std::uint64_t>(cell.Number) == std::bit_cast<std::uint64_t>(values[r]))
            continue;
        if (++count <= 5)
            text += " B" + std::to_string(r + 1) + ": " + cell.Display() + " for " +
                    TWorkbookCell::FromNumber(values[r]).Display();
    }
    return count == 0 ? std::string() : std::to_string(count) + " differ:" + text;
}
} // namespace

TEST(WorkbookNumbers, EveryBitSurvivesASaveAndALoad) {
    const TNumbers cases[] = {{"random doubles", randomDoubles},
                              {"r*0.1 + r/7", tenthsAndSevenths}};
    TTempFolder folder("wbnumbers");
    for (const TNumbers& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<double> values = c.Make();
        TWorkbook wb;
        TWorkbookSheet& sheet = wb.AddSheet("Čísla");
        for (std::size_t r = 0; r < values.size(); ++r)
            sheet.SetNumber(static_cast<int>(r), 1, values[r]);
        const fs::path file = folder.Path() / "cisla.xlsx";
        std::string error;
        ASSERT_TRUE(wb.Save(file, &error)) << error;
        TWorkbook back;
        ASSERT_TRUE(back.Load(file, &error)) << error;
        EXPECT_EQ(differences(back.Sheet(0), values), "");
    }
}

TEST(WorkbookNumbers, TenthsOfAnotherProgramAreReadAndWrittenExactly) {
    // openpyxl wrote r * 0.1 in column B with 16 digits; each cell is the closest double to
    // the text it stores.
    const fs::path fixture = fs::path(ZORVIDA_TEST_DATA) / "workbooks" / "openpyxl_tenths.xlsx";
    const std::string stored = xlsxtest::Part(fixture, "xl/worksheets/sheet1.xml");
    std::vector<double> texts;
    for (std::size_t v = stored.find("<v>"); v != std::string::npos; v = stored.find("<v>", v + 1))
        texts.push_back(valueAt(stored, v + 3));
    ASSERT_EQ(texts.size(), 1000u);
    ASSERT_EQ(texts[901], 90.10000000000001);
    TWorkbook wb;
    std::string error;
    ASSERT_TRUE(wb.Load(fixture, &error)) << error;
    EXPECT_EQ(differences(wb.Sheet(0), texts), "");

    // Written with the shortest text that reads back the same.
    TTempFolder folder("wbtenths");
    const fs::path file = folder.Path() / "desetiny.xlsx";
    ASSERT_TRUE(wb.Save(file, &error)) << error;
    const std::string sheet = xlsxtest::Part(file, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"B902\"><v>90.10000000000001</v></c>"), std::string::npos);
}
