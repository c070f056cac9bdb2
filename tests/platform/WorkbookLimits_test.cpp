// A workbook package is bounded as a result set's unpacking is: a part that inflates far
// beyond its packed size, or a package larger than the limit, is refused with the reason
// before it is unpacked.
#include "platform/Workbook.h"
#include "platform/XlsxPackage.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::string OneCell = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";

// A sheet whose part packs about 1000:1: a cell and blanks.
xlsxtest::TSheetXml blankSheet(const std::string& name, std::size_t blanks) {
    return {name, OneCell + std::string(blanks, ' ')};
}

struct TBomb {
    const char* Name;
    std::vector<xlsxtest::TSheetXml> Sheets;
    std::string Reason;
};
} // namespace

TEST(WorkbookLimits, APackageInflatingFarBeyondItsSizeIsRefusedWithTheReason) {
    std::vector<xlsxtest::TSheetXml> manySmall;
    for (int i = 0; i < 20; ++i)
        manySmall.push_back(blankSheet("L" + std::to_string(i), (1u << 20) - 1000));
    const TBomb cases[] = {
        {"one part",
         {blankSheet("Bomba", 4u << 20)},
         "část xl/worksheets/sheet1.xml by se rozbalila z "},
        {"parts under 1 MiB each", manySmall, "sešit by se rozbalil z "},
    };
    TTempFolder folder("wblimits");
    for (const TBomb& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = folder.Path() / "bomba.xlsx";
        ASSERT_TRUE(xlsxtest::WriteXlsx(file, c.Sheets));
        TWorkbook wb;
        wb.AddSheet("Dosavadní");
        std::string error;
        EXPECT_FALSE(wb.Load(file, &error));
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
        EXPECT_NE(error.find(", víc než 100násobek"), std::string::npos) << error;
        ASSERT_EQ(wb.SheetCount(), 1);
        EXPECT_EQ(wb.Sheet(0).Name(), "Dosavadní");
    }
}

TEST(WorkbookLimits, APackageLargerThanTheLimitIsRefused) {
    TTempFolder folder("wblimits");
    const fs::path file = folder.Path() / "velky.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(file, {{"List", OneCell}}));
    TXlsxPackage package;
    try {
        package.Open(file, {.Total = 1000, .Ratio = 100});
        ADD_FAILURE() << "a package over the limit was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sešit by se rozbalil na víc než 1 MiB");
    }
    EXPECT_NO_THROW(package.Open(file));
}
