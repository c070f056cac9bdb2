// A workbook package is bounded as a result set's unpacking is: a part that inflates far
// beyond its packed size, or a package larger than the limit, is refused with the reason
// before it is unpacked; so is a part that claims a packed size beyond the file's own size,
// a lie that would defeat the ratio.
#include "platform/Workbook.h"
#include "platform/XlsxPackage.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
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

// The package's bytes with the sizes that the central directory (and, when asked, the local
// header) declares for one member replaced.
std::string withClaimedSizes(const fs::path& file, const std::string& member, std::uint32_t packed,
                             std::uint32_t unpacked, bool localToo) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto get16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto get32 = [&](std::size_t at) { return get16(at) | get16(at + 2) << 16; };
    const std::string central("PK\x01\x02", 4);
    for (std::size_t at = bytes.find(central); at != std::string::npos;
         at = bytes.find(central, at + 4)) {
        if (bytes.compare(at + 46, get16(at + 28), member) != 0)
            continue;
        put32(at + 20, packed);
        put32(at + 24, unpacked);
        if (localToo) {
            put32(get32(at + 42) + 18, packed);
            put32(get32(at + 42) + 22, unpacked);
        }
    }
    return bytes;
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

// A part whose headers claim far more packed bytes than the whole file holds passes the ratio
// with an unpacked size as false; it is refused as damaged before anything is allocated for
// it. The first case is the fuzzer's find, kept in its seed corpus.
TEST(WorkbookLimits, APartClaimingMorePackedBytesThanTheFileIsRefusedAsDamaged) {
    TTempFolder folder("wblimits");
    const fs::path written = folder.Path() / "pravy.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(written, {{"List", OneCell}}));
    const std::string sheet = "xl/worksheets/sheet1.xml";
    const TXlsxLimits small{std::uint64_t(16) << 20, 100.0};
    struct TLie {
        const char* Name;
        fs::path File; // read from the file when set
        std::string Bytes;
        TXlsxLimits Limits;
    } const cases[] = {
        {"the fuzzer's find",
         fs::path(ZORVIDA_TEST_DATA).parent_path() / "fuzz" / "corpus" / "fuzz_xlsx_package" /
             "packed_size_beyond_file.xlsx",
         {},
         TXlsxLimits{}},
        {"central directory only",
         {},
         withClaimedSizes(written, sheet, 1u << 20, 8u << 20, false),
         small},
        {"both headers", {}, withClaimedSizes(written, sheet, 1u << 20, 8u << 20, true), small},
    };
    for (const TLie& c : cases) {
        SCOPED_TRACE(c.Name);
        TXlsxPackage package;
        std::string error;
        try {
            if (c.File.empty())
                package.OpenBytes(c.Bytes, c.Limits);
            else
                package.Open(c.File, c.Limits);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "část " + sheet + " je poškozena");
    }
}
