// Numbers of files and workbooks read and written with the C library in a Czech desktop's
// locale (a decimal comma for printf and strtod): the same as in the C locale.
#include "platform/NumberText.h"
#include "platform/Workbook.h"
#include "platform/XlsxNumbers.h"

#include "tests/support/CzechDesktopLocale.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

// The largest double as other programs round it is read as the largest double, and a text
// past it is no number.
TEST(NumbersOfACzechDesktop, TheLargestDoubleRoundedIsReadAsItself) {
    ZORVIDA_IN_CZECH_DESKTOP_LOCALE(locale);
    const struct {
        const char* Text;
        bool Read;
    } cases[] = {{"1.797693134862316E+308", true},
                 {"-1.79769313486232e308", true},
                 {"1.797693134862317E+308", false},
                 {"1.79769313486233e308", false}};
    for (const auto& c : cases) {
        double v = 0.0;
        EXPECT_EQ(ReadFileNumber(c.Text, v), c.Read) << c.Text;
        if (c.Read) {
            EXPECT_EQ(std::abs(v), Largest) << c.Text;
        }
    }
}

// Numbers libxlsxwriter writes exactly are left to it; the cells that need their exact text
// are those of 17 digits only.
TEST(NumbersOfACzechDesktop, OnlyTheNumbersOfSeventeenDigitsAreWrittenInexactly) {
    ZORVIDA_IN_CZECH_DESKTOP_LOCALE(locale);
    TWorkbook wb;
    TWorkbookSheet& sheet = wb.AddSheet("Cisla");
    const double cisla[] = {2.5, -0.125, 1541.25, 1e-7, 0.1 + 0.2};
    for (int i = 0; i < 5; ++i)
        sheet.SetNumber(i, 0, cisla[i]);
    const TExactNumbers inexact = InexactlyWrittenNumbers(sheet);
    ASSERT_EQ(inexact.size(), 1u);
    EXPECT_EQ(inexact.begin()->first, std::make_pair(4, 0));
    EXPECT_EQ(inexact.begin()->second, "0.30000000000000004");
}

// A workbook written and read again: every number in its sheet with ".", every number back.
TEST(NumbersOfACzechDesktop, AWorkbookIsWrittenAndReadWithPoints) {
    ZORVIDA_IN_CZECH_DESKTOP_LOCALE(locale);
    TTempFolder folder("czechbook");
    const fs::path file = folder.Path() / "cisla.xlsx";
    const double cisla[] = {2.5, -0.125, 1541.25, 1e-7, 0.1 + 0.2, Largest};
    TWorkbook wb;
    TWorkbookSheet& sheet = wb.AddSheet("Cisla");
    for (int i = 0; i < 6; ++i)
        sheet.SetNumber(i, 0, cisla[i]);
    std::string error;
    ASSERT_TRUE(wb.Save(file, &error)) << error;
    const std::string xml = xlsxtest::Part(file, "xl/worksheets/sheet1.xml");
    for (const char* text :
         {"<v>2.5</v>", "<v>-0.125</v>", "<v>1541.25</v>", "<v>0.30000000000000004</v>"})
        EXPECT_NE(xml.find(text), std::string::npos) << text << " in " << xml;
    EXPECT_EQ(xml.find(','), std::string::npos) << xml;
    TWorkbook back;
    ASSERT_TRUE(back.Load(file, &error)) << error;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.Sheet(0).Cell(i, 0).Number, cisla[i]) << i;
}

} // namespace
