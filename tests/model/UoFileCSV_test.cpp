#include "model/UoFileCSV.h"

#include "model/UoDef.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {
struct TempCsv {
    std::filesystem::path path;
    explicit TempCsv(const std::string& content) {
        path = std::filesystem::temp_directory_path() /
               ("zorvida_csv_" + std::to_string(::getpid()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv");
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempCsv() { std::filesystem::remove(path); }
};

TFileCSV loaded(const TempCsv& f, int nMax = 494) {
    TFileCSV csv;
    csv.FileName = f.path.string();
    EXPECT_TRUE(csv.LoadFromFile(nMax));
    return csv;
}
} // namespace

TEST(FileCSV, RecordWithMixedSeparators) {
    TempCsv f("hlavicka;x;y\n11.12.2009;08:15:30;1540.5;;  1.25 ;7\n");
    TFileCSV csv = loaded(f);
    ASSERT_EQ(csv.pocet, 1);
    double expected = 0;
    ASSERT_TRUE(ParseDateTime("11.12.2009", "08:15:30", expected));
    // 11 December 2009 is day 40158 after 30 December 1899.
    EXPECT_NEAR(csv.Casy[0], 40158.0 + (8 * 3600 + 15 * 60 + 30) / 86400.0, 1e-9);
    EXPECT_EQ(csv.Hodnoty[0][3], 1540.5);
    EXPECT_EQ(csv.Hodnoty[0][4], 1.25);
    EXPECT_EQ(csv.Hodnoty[0][5], 7.0);
    for (int c : {0, 1, 2, 6})
        EXPECT_EQ(csv.Hodnoty[0][static_cast<std::size_t>(c)], 0.0) << c;
}

TEST(FileCSV, TokenLimitAndEdgeFiles) {
    std::string line = "1.1.2020 00:00:00";
    for (int t = 2; t < 150; ++t)
        line += ";" + std::to_string(t);
    TempCsv many("h\n" + line + "\n");
    TFileCSV csv = loaded(many, 100);
    EXPECT_EQ(csv.Hodnoty[0][3], 2.0);
    EXPECT_EQ(csv.Hodnoty[0][100], 99.0);
    EXPECT_EQ(csv.Hodnoty[0][101], 0.0);

    TempCsv headerOnly("only a header\n");
    EXPECT_EQ(loaded(headerOnly).pocet, 0);

    TFileCSV missing;
    missing.FileName = "/nonexistent/zorvida.csv";
    EXPECT_TRUE(missing.LoadFromFile(494));
    EXPECT_EQ(missing.pocet, 0);
}

TEST(FileCSV, BadDateStopsWithMessageAndKeepsEarlierRecords) {
    TempCsv f("h\n1.1.2020;10:00:00;5\n31.2.2020;10:00:00;6\n2.1.2020;10:00:00;7\n");
    std::vector<int> codes;
    ResetPosledniHlaseni();
    SetMessageListSink([&](int code, const std::string&) { codes.push_back(code); });
    TFileCSV csv;
    csv.FileName = f.path.string();
    EXPECT_FALSE(csv.LoadFromFile(494));
    SetMessageListSink(nullptr);
    EXPECT_EQ(csv.pocet, 1);
    EXPECT_EQ(csv.Hodnoty.size(), 1u);
    EXPECT_EQ(codes, std::vector<int>{1180});
}

TEST(FileCSV, StatisticsOfKnownColumns) {
    TempCsv f("h\n"
              "1.1.2020 0:00 1 5 2e10 -2e10\n"
              "1.1.2020 0:01 2 5 3e10 -3e10\n"
              "1.1.2020 0:02 3 5 2e10 -2e10\n"
              "1.1.2020 0:03 4 5 2e10 -2e10\n");
    TFileCSV csv = loaded(f);
    ASSERT_TRUE(csv.ComputeStatistika());
    EXPECT_DOUBLE_EQ(csv.Prumer[3], 2.5);
    EXPECT_EQ(csv.Min[3], 1.0);
    EXPECT_EQ(csv.Max[3], 4.0);
    EXPECT_DOUBLE_EQ(csv.PrumOdchylka[3], 1.0);
    EXPECT_NEAR(csv.Rozptyl[3], 5.0 / 3.0, 1e-12);
    EXPECT_NEAR(csv.SmerOdchylka[3], 1.2909944, 1e-6);
    EXPECT_NEAR(csv.Sklon[3], 0.0, 1e-12);
    EXPECT_NEAR(csv.Spicatost[3], 10.25 / (4 * (5.0 / 3.0) * (5.0 / 3.0)) - 3.0, 1e-12);
    // A constant column: no spread, no shape.
    EXPECT_EQ(csv.Rozptyl[4], 0.0);
    EXPECT_EQ(csv.Sklon[4], 0.0);
    EXPECT_EQ(csv.Spicatost[4], 0.0);
    // Limits start at +-1e10, so all-large values report the start value.
    EXPECT_EQ(csv.Min[5], 1e10);
    EXPECT_EQ(csv.Max[6], -1e10);
}

TEST(FileCSV, FewerThanTwoRecordsGiveNoStatistics) {
    TempCsv f("h\n1.1.2020 0:00 7\n");
    TFileCSV csv = loaded(f);
    EXPECT_FALSE(csv.ComputeStatistika());
    for (std::size_t c = 0; c < TFileCSV::Sloupcu; ++c) {
        ASSERT_EQ(csv.Prumer[c], 0.0);
        ASSERT_EQ(csv.Rozptyl[c], 0.0);
        ASSERT_FALSE(std::isnan(csv.SmerOdchylka[c]));
    }
}
