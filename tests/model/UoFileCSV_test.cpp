/*
 * Tests the CSV reader TFileCSV on small files written to the temporary folder. Each test writes
 * text with TempCsv, loads it with LoadFromFile (usually through loaded), and checks the record
 * count pocet, the times Casy, the values Hodnota(record, column) and the statistics from
 * ComputeStatistika. The first line is a header and holds no record. In a plant file a record's
 * first value lands in column 3, and columns a line does not hold read as 0. Failures show as a
 * false result and a message code caught by SetMessageListSink or TMessageCapture.
 */
#include "model/UoFileCSV.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {
// Holds a file named from the process id and the running test's name, and removes it when the
// object is destroyed.
struct TempCsv {
    std::filesystem::path path;
    explicit TempCsv(const std::string& content) {
        path = std::filesystem::temp_directory_path() /
               ("zorvida_csv_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv");
        // Binary mode keeps the newlines as given, so the file size equals the text's size, which
        // the progress test compares.
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempCsv() { std::filesystem::remove(path); }
};

// nMax is the highest column kept, and 494 is the value the tests use when the limit does not
// matter. A false load is recorded, but the test goes on.
TFileCSV loaded(const TempCsv& f, int nMax = 494) {
    TFileCSV csv;
    csv.FileName = f.path.string();
    EXPECT_TRUE(csv.LoadFromFile(nMax));
    return csv;
}
} // namespace

TEST(FileCSV, RecordWithMixedSeparators) {
    // Date and time are separate ;-fields, the empty field after 1540.5 takes no column, and the
    // blanks around 1.25 are skipped, so the values land in columns 3, 4 and 5.
    TempCsv f("hlavicka;x;y\n11.12.2009;08:15:30;1540.5;;  1.25 ;7\n");
    TFileCSV csv = loaded(f);
    ASSERT_EQ(csv.pocet, 1);
    double expected = 0;
    ASSERT_TRUE(ParseDateTime("11.12.2009", "08:15:30", expected));
    // 11 December 2009 is day 40158 after 30 December 1899.
    EXPECT_NEAR(csv.Casy[0], 40158.0 + (8 * 3600 + 15 * 60 + 30) / 86400.0, 1e-9);
    EXPECT_EQ(csv.Hodnota(0, 3), 1540.5);
    EXPECT_EQ(csv.Hodnota(0, 4), 1.25);
    EXPECT_EQ(csv.Hodnota(0, 5), 7.0);
    for (int c : {0, 1, 2, 6})
        EXPECT_EQ(csv.Hodnota(0, c), 0.0) << c;
}

TEST(FileCSV, TokenLimitAndEdgeFiles) {
    std::string line = "1.1.2020 00:00:00";
    // Values 2 to 149 follow the date and time, so column c holds c - 1. With nMax 100, column 100
    // keeps 99 and column 101 reads 0.
    for (int t = 2; t < 150; ++t)
        line += ";" + std::to_string(t);
    TempCsv many("h\n" + line + "\n");
    TFileCSV csv = loaded(many, 100);
    EXPECT_EQ(csv.Hodnota(0, 3), 2.0);
    EXPECT_EQ(csv.Hodnota(0, 100), 99.0);
    EXPECT_EQ(csv.Hodnota(0, 101), 0.0);

    TempCsv headerOnly("only a header\n");
    EXPECT_EQ(loaded(headerOnly).pocet, 0);

    // A file that does not exist is not an error: the load succeeds with no records.
    TFileCSV missing;
    missing.FileName = "/nonexistent/zorvida.csv";
    EXPECT_TRUE(missing.LoadFromFile(494));
    EXPECT_EQ(missing.pocet, 0);
}

TEST(FileCSV, BadDateStopsWithMessageAndKeepsEarlierRecords) {
    // 31.2.2020 is no date, so loading stops there with message 1180, returns false and keeps only
    // the first record; the valid third line is never read.
    TempCsv f("h\n1.1.2020;10:00:00;5\n31.2.2020;10:00:00;6\n2.1.2020;10:00:00;7\n");
    std::vector<int> codes;
    ResetPosledniHlaseni();
    SetMessageListSink([&](int code, const std::string&) { codes.push_back(code); });
    TFileCSV csv;
    csv.FileName = f.path.string();
    EXPECT_FALSE(csv.LoadFromFile(494));
    // The sink captures the local vector by reference, so it is removed before the vector goes out
    // of scope.
    SetMessageListSink(nullptr);
    EXPECT_EQ(csv.pocet, 1);
    EXPECT_EQ(csv.Casy.size(), 1u);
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
    // Mean absolute deviation is (1.5 + 0.5 + 0.5 + 1.5) / 4 = 1.0; the variance divides by n - 1,
    // giving 5 / 3.
    EXPECT_DOUBLE_EQ(csv.PrumOdchylka[3], 1.0);
    EXPECT_NEAR(csv.Rozptyl[3], 5.0 / 3.0, 1e-12);
    EXPECT_NEAR(csv.SmerOdchylka[3], 1.2909944, 1e-6);
    EXPECT_NEAR(csv.Sklon[3], 0.0, 1e-12);
    // The fourth powers of the deviations sum to 5.0625 + 0.0625 + 0.0625 + 5.0625 = 10.25;
    // kurtosis is that over n times the squared variance, less 3.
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
    // With one record the n - 1 divisor would be 0, so the method returns false and leaves every
    // column at 0 rather than NaN.
    EXPECT_FALSE(csv.ComputeStatistika());
    for (std::size_t c = 0; c < TFileCSV::Sloupcu; ++c) {
        ASSERT_EQ(csv.Prumer[c], 0.0);
        ASSERT_EQ(csv.Rozptyl[c], 0.0);
        ASSERT_FALSE(std::isnan(csv.SmerOdchylka[c]));
    }
}

// A plant file puts its first value into column 3; the program's own channel record
// (written here by its real writer) puts channel c into column c and its model time,
// not a time of day, into the record's time.
TEST(FileCSV, ColumnNumberingOfPlantFileAndChannelRecord) {
    TempCsv plant("h\n1.1.2020 10:00:00;11;12;13\n");
    TFileCSV p = loaded(plant);
    EXPECT_FALSE(p.Zaznam);
    EXPECT_EQ(p.SloupecDelky(), 3);
    EXPECT_EQ(p.Hodnota(0, 2), 0.0);
    EXPECT_EQ(p.Hodnota(0, 3), 11.0);
    EXPECT_EQ(p.Hodnota(0, 5), 13.0);

    TChannels kanaly;
    for (int c = 0; c < 6; ++c) {
        TChannel& k = kanaly.Add();
        k.Zkratka = "K" + std::to_string(c);
        k.Nwidth = 10;
        k.Ndec = 3;
        // Each channel gets a distinct value, so the column a value appears in shows which channel
        // it came from.
        k.SetAktualni(c == 0 ? 45292.5 : c == 1 ? 3723.25 : 100.0 + c);
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("zorvida_csvrec_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    TTemperatureFile pole;
    ASSERT_TRUE(pole.AppendToCSV(kanaly, folder.string(), "H1"));
    kanaly.GetItem(2).SetAktualni(202.5);
    ASSERT_TRUE(pole.AppendToCSV(kanaly, folder.string(), "H1"));
    TFileCSV z;
    z.FileName = NazevZaznamu(folder.string(), "H1").string();
    EXPECT_TRUE(z.LoadFromFile(6));
    // The folder is removed before the ASSERTs below, which would otherwise return early and leave
    // it behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(z.pocet, 2);
    EXPECT_TRUE(z.Zaznam);
    // Zaznam and SloupecDelky differ between the plant file and the channel record, which is how
    // the two kinds are told apart.
    EXPECT_EQ(z.SloupecDelky(), 2);
    EXPECT_DOUBLE_EQ(z.Casy[0], 3723.25); // seconds of model time
    for (int c = 2; c < 6; ++c)
        EXPECT_DOUBLE_EQ(z.Hodnota(0, c), 100.0 + c) << c;
    EXPECT_DOUBLE_EQ(z.Hodnota(1, 2), 202.5);
    EXPECT_EQ(z.Hodnota(0, 6), 0.0);
}

TEST(FileCSV, BlankLinesHoldNoRecordAndNoMemory) {
    // Empty lines after the header must not reserve storage one by one.
    TempCsv blank("h\n" + std::string(100000, '\n'));
    TFileCSV b = loaded(blank);
    EXPECT_EQ(b.pocet, 0);
    EXPECT_EQ(b.Hodnoty.capacity(), 0u);
    EXPECT_EQ(b.Casy.capacity(), 0u);

    // A line holding only blanks and semicolons counts as empty as well.
    TempCsv mixed("h\n\n1.1.2020 0:00 1\n  ;; \n1.1.2020 0:01 2\n\n");
    TFileCSV m = loaded(mixed);
    ASSERT_EQ(m.pocet, 2);
    EXPECT_EQ(m.Hodnota(1, 3), 2.0);
}

TEST(FileCSV, HugeValuesGiveFiniteStatistics) {
    // Column 3 has a representable mean and spread but a variance beyond doubles, column 4 has a
    // sum that overflows, and column 5 is constant.
    TempCsv f("h\n"
              "1.1.2020 0:00 1e300 1e308 5\n"
              "1.1.2020 0:01 -1e300 1e308 5\n"
              "1.1.2020 0:02 3e300 -1e308 5\n");
    TFileCSV csv = loaded(f);
    ASSERT_TRUE(csv.ComputeStatistika());
    for (std::size_t c : {3u, 4u, 5u})
        for (const TFileCSV::TRadek* t : {&csv.Prumer, &csv.PrumOdchylka, &csv.SmerOdchylka,
                                          &csv.Rozptyl, &csv.Sklon, &csv.Spicatost})
            EXPECT_TRUE(std::isfinite((*t)[c])) << c;
    EXPECT_NEAR(csv.Prumer[3], 1e300, 1e285);
    // Deviations from the mean 1e300: 0, -2e300, 2e300.
    EXPECT_NEAR(csv.SmerOdchylka[3], 2e300, 1e286);
    EXPECT_NEAR(csv.Sklon[3], 0.0, 1e-12);
    EXPECT_EQ(csv.Rozptyl[3], std::numeric_limits<double>::max()); // 4e600 is beyond doubles
    // 1e308 + 1e308 overflows a double, yet the mean must still come out as 1e308 / 3.
    EXPECT_NEAR(csv.Prumer[4], 1e308 / 3, 1e293);
}

// A record keeps the values its line holds; the columns it does not hold read as 0 and
// count as 0 in the statistics.
TEST(FileCSV, RecordsHoldWhatTheirLinesHold) {
    TempCsv f("h\n1.1.2020 0:00 1\n1.1.2020 0:01 1 2 3\n1.1.2020 0:02\n");
    TFileCSV csv = loaded(f);
    ASSERT_EQ(csv.pocet, 3);
    EXPECT_EQ(csv.Hodnoty.size(), 4u);
    // Zacatky holds where each record's values start in Hodnoty, plus one end offset: record 1
    // spans 1 to 4, and record 2 is empty at 4.
    EXPECT_EQ(csv.Zacatky, (std::vector<std::uint64_t>{0, 1, 4, 4}));
    // Sirka is one past the highest column any record holds: 5 + 1 = 6.
    EXPECT_EQ(csv.Sirka(), 6);
    struct Case {
        std::size_t r;
        int c;
        double v;
    } cases[] = {{0, 3, 1}, {0, 4, 0}, {1, 4, 2}, {1, 5, 3}, {1, 6, 0}, {2, 3, 0}, {1, 2, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(csv.Hodnota(k.r, k.c), k.v) << k.r << " " << k.c;

    ASSERT_TRUE(csv.ComputeStatistika());
    // Column 4 is 0, 2, 0: mean 2/3, sample variance ((4/9)*2 + 16/9) / 2 = 4/3.
    EXPECT_DOUBLE_EQ(csv.Prumer[4], 2.0 / 3.0);
    EXPECT_EQ(csv.Min[4], 0.0);
    EXPECT_EQ(csv.Max[4], 2.0);
    EXPECT_NEAR(csv.Rozptyl[4], 4.0 / 3.0, 1e-12);
    // A column no record holds is all zeros.
    EXPECT_EQ(csv.Min[7], 0.0);
    EXPECT_EQ(csv.Max[7], 0.0);
    EXPECT_EQ(csv.Rozptyl[7], 0.0);
}

TEST(FileCSV, StorageGrowsWithTheValuesNotWithTheColumns) {
    std::string text = "h\n";
    for (int i = 0; i < 20000; ++i)
        text += "1.1.2020 10:00:00;" + std::to_string(i) + "\n";
    TempCsv f(text);
    TFileCSV csv = loaded(f);
    ASSERT_EQ(csv.pocet, 20000);
    // One value per record gives exactly 20000 slots rather than one per possible column, and
    // Zacatky gets one more for its end offset.
    EXPECT_EQ(csv.Hodnoty.capacity(), 20000u);
    EXPECT_EQ(csv.Casy.capacity(), 20000u);
    EXPECT_EQ(csv.Zacatky.capacity(), 20001u);
    EXPECT_EQ(csv.Hodnota(19999, 3), 19999.0);
    ASSERT_TRUE(csv.ComputeStatistika());
    EXPECT_DOUBLE_EQ(csv.Prumer[3], 9999.5);
}

TEST(FileCSV, AFileBeyondTheMemoryIsRefusedBeforeItIsRead) {
    TempCsv small("h\n1.1.2020 0:00 5\n");
    TFileCSV csv = loaded(small);
    ASSERT_EQ(csv.pocet, 1);
    // The 1000 blank lines make the file larger without adding records, and OdhadPameti is given
    // that file size.
    TempCsv big("h\n" + std::string(1000, '\n') + "1.1.2020 0:00 1 2 3\n");
    const std::uint64_t size = std::filesystem::file_size(big.path);
    csv.FileName = big.path.string();

    TMessageCapture zpravy;
    // The third argument is the memory allowed. One byte under the estimate refuses the file with
    // message 1180.
    EXPECT_FALSE(csv.LoadFromFile(494, {}, TFileCSV::OdhadPameti(size) - 1));
    // Nothing of the file was read: the earlier records stay.
    EXPECT_EQ(csv.pocet, 1);
    EXPECT_EQ(csv.Hodnota(0, 3), 5.0);
    ASSERT_EQ(zpravy.Count(1180), 1);
    EXPECT_NE(zpravy.Messages().back().second.find("příliš velký"), std::string::npos);

    // At exactly the estimate the file loads, and its one record replaces the earlier one.
    EXPECT_TRUE(csv.LoadFromFile(494, {}, TFileCSV::OdhadPameti(size)));
    EXPECT_EQ(csv.pocet, 1);
    EXPECT_EQ(csv.Hodnota(0, 5), 3.0);
}

TEST(FileCSV, ProgressAnsweringNoStopsTheLoadWithNoRecords) {
    std::string text = "h\n";
    for (int i = 0; i < 10000; ++i)
        text += "1.1.2020 10:00:00;1;2\n";
    TempCsv f(text);
    TFileCSV csv;
    csv.FileName = f.path.string();
    std::uint64_t last = 0, total = 0;
    int asked = 0;
    // The callback gets the bytes read so far and the file size; answering false on the second
    // call stops the load.
    EXPECT_FALSE(csv.LoadFromFile(494, [&](std::uint64_t h, std::uint64_t c) {
        last = h;
        total = c;
        return ++asked < 2;
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(total, text.size());
    EXPECT_GT(last, 0u);
    EXPECT_LT(last, total);
    // Records read before the stop are discarded, not kept.
    EXPECT_EQ(csv.pocet, 0);
    EXPECT_TRUE(csv.Hodnoty.empty());
}
