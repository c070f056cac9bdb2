#include "model/UcAnsys.h"

#include "platform/NumberText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct ExportFolder : TTempFolder {
    ExportFolder() : TTempFolder("ansys") {}
    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream in(Path() / name);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) {
            EXPECT_EQ(l.back(), '\r') << "CRLF line ends";
            l.pop_back();
            out.push_back(l);
        }
        return out;
    }
};

// Field whose temperature encodes its node: 1000 + 100 i + 10 j + k / 1000.
TAnsysInputs machineInputs(int nw, int nh, int nz) {
    TAnsysInputs in;
    in.nw = nw;
    in.nh = nh;
    in.nz = nz;
    in.Height = 250;
    in.dw = 40;
    in.dh = 250.0 / (nh - 1);
    in.dz = 20;
    in.Radius = 8925;
    in.CrystHeight = 900;
    in.Level = 100;
    in.T = [](int i, int j, int k) { return 1000 + 100 * i + 10 * j + k / 1000.0; };
    return in;
}

double ReadNumber(const std::string& text) {
    double v = 0.0;
    EXPECT_TRUE(ReadFileNumber(text, v)) << text;
    return v;
}

std::vector<double> numbers(const std::string& line) {
    std::vector<double> v;
    std::stringstream s(line);
    std::string tok;
    while (std::getline(s, tok, ','))
        if (!tok.empty() && tok.find_first_not_of(" -.0123456789") == std::string::npos)
            v.push_back(ReadNumber(tok));
    return v;
}
} // namespace

TEST(ExportAnsys, MachineRowsAndTemperatureSeries2D) {
    ExportFolder out;
    TAnsysInputs in = machineInputs(2, 2, 1200);
    ASSERT_TRUE(TExportAnsys().Export2D(in, out.Path()));

    // Rows: 601 upper, h2 = (450 - 100) / 20 = 17.5 -> 18 (ties to even) gives 19 mould rows,
    // the arc pi * 8925 / 2 / 20 = 700.97 -> 701 rows, the straight part 425 + 2 = 427 rows.
    const int rows = 601 + 19 + 701 + 427;
    auto nodes = out.lines("XYZ.DAT");
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(rows * 2));
    EXPECT_EQ(nodes.front(), "N,     1,  -125.000, 12000.000");
    for (std::size_t n = 0; n < nodes.size(); ++n)
        ASSERT_EQ(numbers(nodes[n])[0], static_cast<double>(n + 1)) << "ids continuous";
    // The last arc row lies straight below the arc centre, outer node on radius R + H.
    auto lastArc = numbers(nodes[static_cast<std::size_t>(2 * (601 + 19 + 701) - 2)]);
    EXPECT_NEAR(lastArc[1], 125 + 8925, 1e-3);
    EXPECT_NEAR(lastArc[2], -450 - 8925 - 250, 1e-3);
    EXPECT_EQ(out.lines("N.DAT").size(), static_cast<std::size_t>(rows - 1));
    EXPECT_EQ(out.lines("N.DAT")[0], "E,     1,     2,     4,     3");

    // 600 files T000000 .. T005990; the first has 600 rows of T(0,0,0) before slice 0.
    EXPECT_TRUE(fs::exists(out.Path() / "T005990.DAT"));
    EXPECT_FALSE(fs::exists(out.Path() / "T006000.DAT"));
    auto first = out.lines("T000000.DAT");
    ASSERT_EQ(first.size(), 2u * 1201);
    EXPECT_EQ(first[0], "BF,     1,TEMP,  1000.000");
    EXPECT_EQ(numbers(first[2 * 599 + 1])[1], 1000.0);
    EXPECT_NEAR(numbers(first[2 * 600 + 1])[1], 1010.0, 1e-9); // slice 0, j = 1
    EXPECT_NEAR(numbers(first[2 * 1200 + 1])[1], 1010.6, 1e-9); // slice 600
    auto last = out.lines("T005990.DAT");
    EXPECT_EQ(numbers(last[1])[1], 1000.0);                     // one row ahead of the strand
    EXPECT_NEAR(numbers(last[3])[1], 1010.0, 1e-9);
    EXPECT_NEAR(numbers(last.back())[1], 1011.199, 1e-9);       // stays at the last slice
}

TEST(ExportAnsys, BricksJoinRowsIn3D) {
    ExportFolder out;
    TAnsysInputs in = machineInputs(3, 2, 4);
    in.Radius = 40;
    ASSERT_TRUE(TExportAnsys().Export3D(in, out.Path()));
    auto nodes = out.lines("XYZ.DAT");
    // Width coordinate of the third width node of the first row.
    EXPECT_EQ(numbers(nodes[4])[3], 80.0);
    auto bricks = out.lines("N.DAT");
    ASSERT_FALSE(bricks.empty());
    // Node (0,0) of row 0 is 1; the same node one row down is 1 + nw * nh = 7.
    EXPECT_EQ(numbers(bricks[0]), (std::vector<double>{1, 2, 4, 3, 7, 8, 10, 9}));
    auto temps = out.lines("T000000.DAT");
    // h1 = 2 rows ahead of the strand, then slices 0..2, at most nz + 1 = 5 rows.
    ASSERT_EQ(temps.size(), 5u * 6);
    EXPECT_NEAR(numbers(temps[2 * 6 + 5])[1], 1210.0, 1e-9); // i = 2, j = 1, k = 0
}

TEST(ExportAnsys, RefusesAnUnpreparedField) {
    ExportFolder out;
    TAnsysInputs in = machineInputs(2, 2, 10);
    in.dz = 0;
    EXPECT_FALSE(TExportAnsys().Export2D(in, out.Path()));
    in = machineInputs(1, 2, 10);
    EXPECT_FALSE(TExportAnsys().Export3D(in, out.Path()));
    EXPECT_FALSE(fs::exists(out.Path() / "XYZ.DAT"));
}
