/*
 * Tests how the temperature field m.Pole of the test model TModel writes and reads its files.
 * These are the text result file (SaveToFile, ResultText, ReadResultFile, LoadFromFile,
 * ParseResultText), the channel record appended by AppendToCSV, and the binary enthalpy restart
 * file of SaveEbin and LoadEbin. Most tests fill a field with Pole3D and channels through K(c),
 * write into the model's data folder, then read the bytes back with Precti and Radky or load them
 * into a second model. Heat ids are checked by DuvodIdTavby and PlatneIdTavby before they name a
 * file. A read that fails must post a message, caught by TMessageCapture, and leave the TStav
 * snapshot of the model unchanged.
 */
#include "model/UoFileT.h"

#include "tests/model/EvalueModel.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

using namespace zorvida_test;

namespace {

// Reads the whole file in binary mode, so the bytes compare exactly with the writer's text.
std::string Precti(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file with the text, byte for byte.
void Zapis(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Splits on newlines. A final newline adds no empty line, while a last line without one is still
// returned.
std::vector<std::string> Radky(const std::string& text) {
    std::vector<std::string> r;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

// The writers take the folder as a string; results and records go to the model's data subfolder.
std::string DataSlozka(const TModel& m) {
    return (m.Slozka / "data").string();
}

// A small casting case: slab 1530 x 250 mm on a 6 x 5 x 40 grid, a field cooling along the
// strand and across the thickness.
void MalyPripad(TModel& m) {
    m.Slab.Width = 1530;
    m.Slab.Height = 250;
    m.Slab.delka = 3900;
    m.Slab.nodeyes = true;
    m.Slab.nw = 6;
    m.Slab.nh = 5;
    m.Slab.nz = 40;
    ASSERT_TRUE(m.Slab.ComputeSpacing());
    // Temperature falls 12.5 per slice, 3 per height node and 0.5 per width node, so node (0, 0,
    // 0) is 1540 and node (0, 0, 39) is 1052.5.
    m.Pole3D(6, 5, 40, [](int i, int j, int k) { return 1540.0 - 12.5 * k - 3.0 * j - 0.5 * i; });
    m.Technology.Meltage = "123456";
    m.Technology.CastSpeed = 1.1;
    m.Technology.TCast = 1555;
    m.Technology.Level = 100;
    m.Mould.PrutokMr = 2450;
    m.Material.SetC(0.18);
    m.Material.SetMn(1.25);
    m.Material.SetSi(0.3);
    m.Chlazeni.GetItem(4).SetPrutok(140);
    m.Pole.cislovypoctu = 7;
    m.Pole.SetOdlitadelka(12.5, m.Slab.dz);
    m.Pole.AktualniCas = 681.8;
    // Copies the model's values into the channels, so the channel record written with the result
    // carries them.
    TEvalue(m.Vazby()).ModelToChannels();
}

// Everything a failed read must leave as it was.
struct TStav {
    std::vector<double> filtr, aktualni;
    int nw, nh, nz;
    std::vector<double> teploty;
    double width, height, dw, dz;
    std::string meltage;
    // Snapshots every channel's filtered and current value, the field's counts and all its
    // temperatures, the slab's sizes and steps, and the heat id.
    explicit TStav(TModel& m) {
        for (int c = 0; c < m.Channels.NMaxKanaly(); ++c) {
            filtr.push_back(m.K(c).Filtrovany());
            aktualni.push_back(m.K(c).Aktualni());
        }
        nw = m.Pole.nw, nh = m.Pole.nh, nz = m.Pole.nz;
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < nh; ++j)
                for (int i = 0; i < nw; ++i)
                    teploty.push_back(m.Pole.GetT(i, j, k));
        width = m.Slab.Width, height = m.Slab.Height, dw = m.Slab.dw, dz = m.Slab.dz;
        meltage = m.Technology.Meltage;
    }
    // The defaulted comparison checks every member, comparing vectors element by element.
    bool operator==(const TStav&) const = default;
};

} // namespace

// ---------------------------------------------------------------- layout and names

TEST(UoFileTIO, ResultFileLayoutOfA20x10x1200Field) {
    TModel m;
    m.Slab.dw = 40.26316;
    m.Slab.dh = 27.77778;
    m.Slab.dz = 20;
    m.Pole3D(20, 10, 1200, [](int i, int, int) { return i % 2 == 0 ? 1523.46 : 999.94; });
    m.K(2).SetAktualni(1.5);
    m.Pole.cislovypoctu = 3;
    ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), "000000"));
    const std::vector<std::string> r = Radky(Precti(m.Pole.FileNameVysledky));
    // There are four header lines (channel record, progress line, counts, steps), then per slice
    // one position line and nh = 10 rows, giving 4 + 1200 × 11 lines.
    ASSERT_EQ(r.size(), 4u + 1200u * 11u);
    EXPECT_EQ(r[1].size(), 47u);
    // The last 15 of the progress line's 47 characters hold the run number cislovypoctu,
    // right-aligned.
    EXPECT_EQ(r[1].substr(32), "              3");
    EXPECT_EQ(r[2], "   20   10 1200");
    EXPECT_EQ(r[3], "    40.26316    27.77778    20.00000");
    EXPECT_EQ(r[4], "     0.00000");
    // Slice positions step by dz: slice 1 starts 11 lines after slice 0, at 20.
    EXPECT_EQ(r[4 + 11], "    20.00000");
    EXPECT_EQ(r.back().size(), 140u);
    for (int j = 0; j < 10; ++j) {
        ASSERT_EQ(r[5 + j].size(), 140u);
        // Each row is 20 fields of 7 characters with one decimal, so 1523.46 rounds to 1523.5 and
        // 999.94 to 999.9.
        EXPECT_EQ(r[5 + j].substr(0, 14), " 1523.5  999.9");
    }
    // Date and time hold no blank, so the channel record splits into its fields.
    std::vector<double> hodnoty;
    std::string chyba;
    ASSERT_TRUE(TTemperatureFile::ParseChannelLine(r[0], hodnoty, chyba)) << chyba;
    // ParseChannelLine returns the channels from 2 on, so channel 2 is hodnoty[0].
    ASSERT_EQ(hodnoty.size(), static_cast<std::size_t>(Kanal::Posledni + 1 - 2));
    EXPECT_EQ(hodnoty[0], 1.5);
    EXPECT_EQ(r[0].substr(2, 1), ".");
    EXPECT_EQ(r[0].substr(10, 1), ";");
    EXPECT_EQ(r[0].substr(13, 1), ":");
    // The date fills characters 0 to 9 with ';' at 10, and the time follows with ':' at 13.
    // Channel 2's 10-character field and its ';' start at 20.
    EXPECT_EQ(r[0].substr(20, 11), "     1.500;");
}

TEST(UoFileTIO, NamesInTheDataFolder) {
    // The result name is heat.run.DAT in the folder, and a trailing slash on the folder is not
    // doubled.
    EXPECT_EQ(NazevVysledku("/data", "000000", 7).string(), "/data/000000.7.DAT");
    EXPECT_EQ(NazevVysledku("/data/", "000000", 7).string(), "/data/000000.7.DAT");
    EXPECT_EQ(NazevZaznamu("/data", "000000").string(), "/data/000000.CSV");
    EXPECT_EQ(NazevEbin("/tmp/z").string(), "/tmp/z/E.BIN");

    TModel m;
    m.Pole3D(3, 3, 3, [](int, int, int) { return 1500.0; });
    m.Pole.cislovypoctu = 7;
    // The record file is named from the heat even before any result file was written.
    ASSERT_TRUE(m.Pole.AppendToCSV(m.Channels, DataSlozka(m), "000000"));
    EXPECT_TRUE(fs::exists(m.Slozka / "data" / "000000.CSV"));
    EXPECT_FALSE(fs::exists(".CSV"));
    ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), "000000"));
    // SaveToFile stores the full path it wrote in FileNameVysledky.
    EXPECT_EQ(m.Pole.FileNameVysledky, (m.Slozka / "data" / "000000.7.DAT").string());
    EXPECT_TRUE(fs::exists(m.Pole.FileNameVysledky));
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m.Slozka / "data"), fs::directory_iterator()),
              2);
}

TEST(UoFileTIO, RecordFileHeaderAndWholeLines) {
    // Six channels, so the header and each record hold six fields.
    TModel m(6);
    for (int c = 0; c < 6; ++c)
        m.K(c).SetAktualni(c + 0.25);
    m.K(0).SetAktualni(45658.75); // 2025-01-01 18:00
    m.K(1).SetAktualni(3725.5);
    // A ';' in an abbreviation would split the header field, so the header shows it as '_'.
    m.K(3).Zkratka = "a;b";
    const fs::path soubor = m.Slozka / "data" / "T1.CSV";
    ASSERT_TRUE(m.Pole.AppendToCSV(m.Channels, DataSlozka(m), "T1"));
    ASSERT_TRUE(m.Pole.AppendToCSV(m.Channels, DataSlozka(m), "T1"));
    // Channel 0, the value 45658.75, is written as its date only, and channel 1 as a number 12
    // characters wide with three decimals. Channels 2 to 5 are ten wide, and every field ends in
    // ';'.
    const std::string radek =
        "01.01.2025;    3725.500;     2.250;     3.250;     4.250;     5.250;";
    // The header is written once, on the first append; the second append adds only a record.
    EXPECT_EQ(Precti(soubor), "K0;K1;K2;a_b;K4;K5;\n" + radek + "\n" + radek + "\n");
    // A line cut short by a crash is closed before the next record.
    Zapis(soubor, Precti(soubor) + "01.01.2025;  12");
    // Zapis leaves the last line without a newline, so the append must end it first to give its
    // record a line of its own; the broken line stays as it was.
    ASSERT_TRUE(m.Pole.AppendToCSV(m.Channels, DataSlozka(m), "T1"));
    const std::vector<std::string> r = Radky(Precti(soubor));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[3], "01.01.2025;  12");
    EXPECT_EQ(r[4], radek);
}

TEST(UoFileTIO, HeatIdThatCannotNameAFileIsRefused) {
    // The ids are parent-folder steps, both slash kinds, a control character and the empty id.
    const std::vector<std::string> ids = {"../x", "..", "a/b", "a\\b", "x\x01y", ""};
    for (const std::string& id : ids) {
        TModel m;
        TMessageCapture h;
        m.Pole3D(3, 3, 3, [](int, int, int) { return 1500.0; });
        EXPECT_FALSE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), id)) << id;
        EXPECT_FALSE(m.Pole.AppendToCSV(m.Channels, DataSlozka(m), id)) << id;
        EXPECT_TRUE(h.HasPart(1162, "nelze použít v názvu souboru")) << id;
        // Nothing is written: the data folder stays empty and the model folder still has its two
        // entries.
        EXPECT_TRUE(fs::is_empty(m.Slozka / "data")) << id;
        EXPECT_EQ(std::distance(fs::directory_iterator(m.Slozka), fs::directory_iterator()), 2);
    }
    // Dots inside an id are accepted.
    EXPECT_TRUE(PlatneIdTavby("12A456.7.DAT"));
}

// What the column TAVBA (50 characters of UTF-8) and a file name hold: characters are
// counted, not bytes, and text that is not UTF-8 is refused.
TEST(UoFileTIO, HeatIdLengthIsCountedInCharacters) {
    auto krat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += s;
        return r;
    };
    const struct {
        std::string Id;
        const char* Duvod; // part of the reason; null: accepted
    } cases[] = {
        {"500001", nullptr},
        {krat("a", 50), nullptr},
        {krat("a", 51), "má 51 znaků, sloupec TAVBA databáze pojme nejvýše 50"},
        {krat("ž", 50), nullptr}, // 100 bytes
        {krat("ž", 51), "má 51 znaků"},
        {krat("\xF0\x9F\x94\xA5", 50), nullptr}, // 200 bytes
        {krat("a", 300), "má 300 znaků"},
        {"a\xFF", "není platný text UTF-8"},
        {"a\xC3", "není platný text UTF-8"},         // cut off
        {"\xC0\xAF", "není platný text UTF-8"},      // overlong "/"
        {"\xED\xA0\x80", "není platný text UTF-8"},  // surrogate
        {"\xF4\x90\x80\x80", "není platný text UTF-8"}, // beyond U+10FFFF
        {"../x", "nelze použít v názvu souboru"},
        {"", "nelze použít v názvu souboru"},
    };
    for (const auto& c : cases) {
        TMessageCapture h;
        // DuvodIdTavby returns the reason for refusing an id, empty when it is accepted. A refused
        // id must also post message 1162 carrying that same reason.
        const std::string duvod = DuvodIdTavby(c.Id);
        if (!c.Duvod) {
            EXPECT_EQ(duvod, "") << c.Id;
            EXPECT_TRUE(PlatneIdTavby(c.Id)) << c.Id;
            continue;
        }
        EXPECT_NE(duvod.find(c.Duvod), std::string::npos) << c.Id << ": " << duvod;
        EXPECT_FALSE(PlatneIdTavby(c.Id)) << c.Id;
        EXPECT_TRUE(h.HasPart(1162, duvod)) << c.Id;
    }
}

// The longest id that is accepted names every file the program makes of it.
TEST(UoFileTIO, LongestHeatIdNamesItsFiles) {
    std::string id;
    // MaxZnakuIdTavby four-byte characters give the longest id, in bytes, that the length rule
    // accepts.
    for (int i = 0; i < MaxZnakuIdTavby; ++i)
        id += "\xF0\x9F\x94\xA5";
    ASSERT_TRUE(PlatneIdTavby(id));
    TModel m;
    m.Pole3D(3, 3, 3, [](int, int, int) { return 1500.0; });
    // The largest int gives the longest run number in the result name.
    m.Pole.cislovypoctu = std::numeric_limits<int>::max();
    EXPECT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), id));
    EXPECT_TRUE(m.Pole.AppendToCSV(m.Channels, DataSlozka(m), id));
    for (const std::string& pripona :
         {"_20261212-184500-99.zip.jrn" + MarkedTemplate(""),
          "_20261212-184500-99." + std::to_string(std::numeric_limits<int>::max()) +
              ".DAT.XXXXXX"}) {
        ASSERT_LE(pripona.size(), NejdelsiPriponaIdTavby) << pripona;
        const fs::path p = fs::path(DataSlozka(m)) / (id + pripona);
        std::ofstream(p) << "x";
        EXPECT_TRUE(fs::exists(p)) << pripona;
    }
}

TEST(UoFileTIO, TemperatureThatDoesNotFitStaysReadable) {
    TModel m;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, values too large or too small for a 7-character field with one decimal, both infinities
    // and one ordinary value, one per width node.
    const double t[6] = {nan, 1e6, -5000, inf, -inf, 1523.46};
    m.Slab.dw = m.Slab.dh = m.Slab.dz = 10;
    m.Pole3D(6, 2, 2, [&](int i, int, int) { return t[i]; });
    m.K(7).SetAktualni(nan);
    m.K(8).SetAktualni(1e300);
    ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), "X"));
    // NaN is written as 0.0 and the rest are clamped to 9999.9 or -999.9. Both take 6 characters,
    // so every field keeps a separating blank.
    EXPECT_EQ(Radky(Precti(m.Pole.FileNameVysledky))[5],
              "    0.0 9999.9 -999.9 9999.9 -999.9 1523.5");
    m.Pole.FileName = m.Pole.FileNameVysledky;
    ASSERT_TRUE(m.Pole.ReadResultFile(m.Channels, m.Slab));
    EXPECT_EQ(m.Pole.GetT(0, 0, 0), 0);
    EXPECT_EQ(m.Pole.GetT(1, 1, 1), 9999.9);
    EXPECT_EQ(m.Pole.GetT(2, 0, 1), -999.9);
    EXPECT_EQ(m.K(7).Filtrovany(), 0);
    // The channel record bounds its values too: NaN reads back as 0 and 1e300 as 1e15.
    EXPECT_EQ(m.K(8).Filtrovany(), 1e15);
}

// ---------------------------------------------------------------- reading

TEST(UoFileTIO, ChannelLineSetsOnlyItsChannels) {
    TModel m(10);
    for (int c = 0; c < 10; ++c)
        m.K(c).SetFiltrovany(-7);
    // The first two fields are skipped unread, so placeholder text there is accepted. The values
    // then go to channels 2 and 3 and set both the filtered and the current value.
    ASSERT_TRUE(m.Pole.ReadChannelLine("date;time;1.5;1523;", m.Channels));
    EXPECT_EQ(m.K(2).Filtrovany(), 1.5);
    EXPECT_EQ(m.K(2).Aktualni(), 1.5);
    EXPECT_EQ(m.K(3).Filtrovany(), 1523);
    for (int c : {0, 1, 4, 5, 9})
        EXPECT_EQ(m.K(c).Filtrovany(), -7) << c;
    // Runs of blanks and semicolons separate; the last channel of the list is read too.
    ASSERT_TRUE(
        m.Pole.ReadChannelLine("01.01.2025;10:00:00;  1; 2;;3;4;5;6;7;   8.5;  99;", m.Channels));
    EXPECT_EQ(m.K(9).Filtrovany(), 8.5);
    EXPECT_EQ(m.K(2).Filtrovany(), 1);
}

TEST(UoFileTIO, GridStepsComeBackFromTheCounts) {
    TModel m;
    // A file with no channel record starts with the progress line; the counts are 20 × 2 × 2 and
    // the steps 40.26316, 25 and 20.
    std::string text = "          12.5           681.8               7\n"
                       "   20    2    2\n"
                       "    40.26316    25.00000    20.00000\n";
    for (int k = 0; k < 2; ++k) {
        text += FormatFixed(20.0 * k, 12, 5) + "\n";
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 20; ++i)
                text += FormatFixed(1500 + i + 100 * j + 1000 * k, 7, 1);
            text += "\n";
        }
    }
    m.Pole.FileName = (m.Slozka / "data" / "krok.7.DAT").string();
    Zapis(m.Pole.FileName, text);
    ASSERT_TRUE(m.Pole.ReadResultFile(m.Channels, m.Slab));
    // The sizes follow from counts and steps: Width is 2 × (20 − 1) × 40.26316 = 1530.00008, and
    // Height is (2 − 1) × 25 = 25.
    EXPECT_NEAR(m.Slab.Width, 1530.00008, 1e-9);
    EXPECT_NEAR(m.Slab.dw, 40.26316, 1e-12);
    EXPECT_NEAR(m.Slab.Height, 25, 1e-12);
    EXPECT_NEAR(m.Slab.dz, 20, 1e-12);
    EXPECT_EQ(m.Pole.nw, 20);
    EXPECT_EQ(m.Pole.MaxIZ(), 2);
    // Temperature 1500 + i + 100 j + 1000 k puts 2619 at node (19, 1, 1).
    EXPECT_EQ(m.Pole.GetT(19, 1, 1), 2619);
    // The temperature array's first dimension is 21, one more than nw.
    EXPECT_EQ(m.Pole.PoleTeplot.Size1(), 21);
}

TEST(UoFileTIO, ModelFileModelRoundTrip) {
    TModel m(Kanal::Posledni + 1, "roundtrip");
    MalyPripad(m);
    ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), m.Technology.Meltage));
    const std::string soubor = m.Pole.FileNameVysledky;
    EXPECT_EQ(fs::path(soubor).filename(), "123456.7.DAT");

    // A different case in memory.
    TModel n(Kanal::Posledni + 1, "roundtrip2");
    n.Slab.nodeyes = true;
    // A 4 × 4 × 4 field at 800 that the read must replace.
    n.Pole3D(4, 4, 4, [](int, int, int) { return 800.0; });
    n.Pole.FileName = soubor;
    ASSERT_TRUE(n.Pole.LoadFromFile(n.Vazby()));
    EXPECT_EQ(n.Pole.nw, 6);
    EXPECT_EQ(n.Pole.nh, 5);
    EXPECT_EQ(n.Pole.nz, 40);
    // Checks every 13th slice from 0 to 39; one decimal in the file allows a difference of 0.05.
    for (int k = 0; k < 40; k += 13)
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(n.Pole.GetT(i, j, k), m.Pole.GetT(i, j, k), 0.05 + 1e-9);
    // Technology, mould, cooling and material come back from the file's channel record.
    EXPECT_EQ(n.Technology.Meltage, "123456");
    EXPECT_EQ(n.Technology.CastSpeed, 1.1);
    EXPECT_EQ(n.Technology.TCast, 1555);
    EXPECT_EQ(n.Technology.Level, 100);
    EXPECT_EQ(n.Technology.OdlitaDelka, 12.5);
    EXPECT_EQ(n.Pole.Odlitadelka(), 12.5);
    EXPECT_EQ(n.Pole.cislovypoctu, 7);
    EXPECT_EQ(n.Mould.PrutokMr, 2450);
    EXPECT_EQ(n.Chlazeni.GetItem(4).GetPrutok(), 140);
    EXPECT_EQ(n.Material.C(), 0.18);
    EXPECT_EQ(n.Material.Mn(), 1.25);
    EXPECT_NEAR(n.Slab.Width, 1530, 1e-9);
    EXPECT_NEAR(n.Slab.Height, 250, 1e-9);
    EXPECT_NEAR(n.Slab.dz, m.Slab.dz, 1e-9);
    // The enthalpy follows the temperature the solver's way, and the field was evaluated.
    const TSolverMaterialTables tab = n.Material.SolverTables();
    const double t = n.Pole.GetT(0, 0, 0); // 1540.0
    // At exactly 1540, interpolating between the table's integer degrees gives Hv[1540].
    EXPECT_NEAR(n.Pole.GetH(0, 0, 0), tab.Hv[1540] + (t - 1540) * (tab.Hv[1541] - tab.Hv[1540]),
                1e-6 * tab.Hv[1540]);
    // The strand cools from 1540 to 1052.5 at slice 39, so the enthalpy must fall too.
    EXPECT_GT(n.Pole.GetH(0, 0, 0), n.Pole.GetH(0, 0, 39));
    EXPECT_EQ(n.K(322).Filtrovany(), n.Pole.CasTuhnutiMax);
    EXPECT_EQ(n.Pole.Tmax, std::min(1540.0, n.Pole.Limits.Tmaximalni));
}

// The field takes the file's grid, and so does the slab, whatever size the channels of the
// file name and however the slab derives its grid.
TEST(UoFileTIO, SlabKeepsTheGridOfTheFieldItReads) {
    TModel m(Kanal::Posledni + 1, "sit");
    MalyPripad(m);
    // The record says width 1000, but the counts and steps of the field win.
    m.K(Kanal::Sirka).SetAktualni(1000); // another width in the record
    m.K(Kanal::Sirka).SetFiltrovany(1000);
    ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), m.Technology.Meltage));

    TModel n(Kanal::Posledni + 1, "sit2");
    n.Slab.nodeyes = false; // the grid follows the spacings
    n.Pole.FileName = m.Pole.FileNameVysledky;
    ASSERT_TRUE(n.Pole.LoadFromFile(n.Vazby()));
    EXPECT_EQ(n.Slab.nw, n.Pole.nw);
    EXPECT_EQ(n.Slab.nh, n.Pole.nh);
    EXPECT_EQ(n.Slab.nz, n.Pole.nz);
    // nw = 6 nodes at step 153 give Width 2 × (6 − 1) × 153 = 1530.
    EXPECT_NEAR(n.Slab.dw, 153.0, 1e-9);
    EXPECT_NEAR(n.Slab.Width, 1530.0, 1e-9);
}

// A result read back knows whether its fronts were reached: the field in the file is
// evaluated again, so a metallurgical length beyond 24 m comes back as that length and a
// centre that never solidified (the other nodes at 30 m) as never reached; the record's
// channel, read again by the program after the file, agrees.
TEST(UoFileTIO, ResultReadBackKnowsWhetherTheFrontsWereReached) {
    struct Pripad {
        const char* co;
        double stred, ostatni;
        TPolohaFronty delka;
    } pripady[] = {
        {"centre at 25.8 m", 25800, 22000, TPolohaFronty::V(25800)},
        {"centre never solidifies, the rest at 30 m", 32000, 30000, TPolohaFronty::Nedosazena()},
    };
    for (const Pripad& p : pripady) {
        TModel m(Kanal::Posledni + 1, "fronty");
        m.Slab.Width = 40;
        m.Slab.Height = 20;
        // In the second case the centre reaches solidus at 32000, beyond the 30500 strand.
        m.Slab.delka = 30500;
        m.Slab.nodeyes = true;
        m.Slab.nw = m.Slab.nh = 3;
        m.Slab.nz = 306;
        ASSERT_TRUE(m.Slab.ComputeSpacing());
        m.Technology.Meltage = "654321";
        m.Technology.CastSpeed = 1.0;
        const double TS = m.Material.GetTSolidus();
        const double TL = m.Material.GetTlikvidus();
        ASSERT_LT(TS, TL);
        // 0.02 K/mm along the strand: the 0.1 K of the file moves a front by 5 mm at most.
        m.Pole3D(3, 3, 306, [&](int i, int j, int k) {
            const double hloubka = i == 0 && j == 1 ? p.stred : p.ostatni;
            return TS + 0.02 * (hloubka - k * m.Slab.dz);
        });
        TTuhnutiInputs in;
        in.Tlikvidus = TL;
        in.TSolidus = TS;
        in.CastSpeed = 1.0;
        // Solidification is computed on the field, and ModelToChannels then copies the model into
        // the channels before the save, so the written record carries the result.
        m.Pole.ComputeTuhnuti({3, 3, 306, m.Slab.dw, m.Slab.dh, m.Slab.dz, m.Slab.Height}, in);
        TEvalue(m.Vazby()).ModelToChannels();
        ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, DataSlozka(m), m.Technology.Meltage));

        TModel n(Kanal::Posledni + 1, "fronty2");
        n.Pole.FileName = m.Pole.FileNameVysledky;
        ASSERT_TRUE(n.Pole.LoadFromFile(n.Vazby())) << p.co;
        // The record keeps the phase temperatures to a tenth of a degree: 5 mm more.
        ASSERT_NEAR(n.Material.StoredTSolidus(), TS, 0.05 + 1e-9) << p.co;
        // Checked first as LoadFromFile leaves it, then after ChannelsToModel applies the record
        // again; both must agree.
        for (bool znovu : {false, true}) {
            if (znovu)
                TEvalue(n.Vazby()).ChannelsToModel();
            EXPECT_EQ(n.Pole.MetalurgickaDelkaDosazena, p.delka.Dosazena) << p.co << znovu;
            EXPECT_NEAR(n.Pole.MetalurgickaDelka, p.delka.Poloha, 10.0) << p.co << znovu;
        }
        EXPECT_EQ(n.Pole.Fronta(0, 1, TTemperatureFile::FrontaSolidu).Dosazena, p.delka.Dosazena)
            << p.co;
        // The corner node (2, 2) reaches solidus at p.ostatni in both cases.
        EXPECT_NEAR(n.Pole.Fronta(2, 2, TTemperatureFile::FrontaSolidu).Poloha, p.ostatni, 10.0)
            << p.co;
    }
}

TEST(UoFileTIO, CorruptInputsChangeNothing) {
    TModel vzor(Kanal::Posledni + 1, "vzor");
    MalyPripad(vzor);
    // The valid text that each case below edits.
    const std::string dobry = vzor.Pole.ResultText(vzor.Channels, vzor.Slab);
    const std::vector<std::string> r = Radky(dobry);
    // Keeps the lines before od, puts nahrada in their place and resumes at line doRadku.
    auto sestav = [&](std::size_t od, const std::vector<std::string>& nahrada,
                      std::size_t doRadku) {
        std::string s;
        for (std::size_t i = 0; i < od; ++i)
            s += r[i] + "\n";
        for (const std::string& l : nahrada)
            s += l + "\n";
        for (std::size_t i = doRadku; i < r.size(); ++i)
            s += r[i] + "\n";
        return s;
    };
    std::string spatnyKanal = r[0];
    // The first ';' from character 30 closes channel 2's field, so the three characters after it,
    // the start of channel 3, become x12.
    spatnyKanal.replace(spatnyKanal.find(';', 30) + 1, 3, "x12");
    std::string spatnaTeplota = r[5];
    // The first temperature field of the first row of slice 0.
    spatnaTeplota.replace(0, 7, "  abc.d");
    std::string nan = r[5];
    nan.replace(0, 7, "    nan");
    struct Pripad {
        const char* nazev;
        std::optional<std::string> text; // none: the file does not exist
        int kod;
        const char* zprava;
    } pripady[] = {
        {"truncated", dobry.substr(0, dobry.size() / 2), 1161, "kratší"},
        {"cut in the last slice", dobry.substr(0, dobry.size() - 10), 1161, "teploty"},
        {"huge counts", sestav(2, {"999999 999999 999999"}, 3), 1161, "rozměry sítě"},
        {"counts the text cannot hold", sestav(2, {"    6    5  400"}, 3), 1161, "kratší"},
        {"counts beyond any grid", sestav(2, {"   99999999999    5   40"}, 3), 1161, "počet uzlů"},
        {"counts of 1", sestav(2, {"    1    1    1"}, 3), 1161, "počet uzlů 1"},
        {"more nodes than the largest grid",
         sestav(2, {"  200  200 2000", "     1.00000     1.00000     1.00000"}, 4), 1161,
         "víc uzlů, než program přijímá (nejvýše 10000000)"},
        {"two counts", sestav(2, {"    6    5"}, 3), 1161, "počty uzlů"},
        {"zero step", sestav(3, {"    0.00000    25.00000    20.00000"}, 4), 1161, "kroky"},
        {"step no strand has", sestav(3, {"      1e-300    62.50000   100.00000"}, 4), 1161,
         "nepřípustný krok sítě"},
        {"strand longer than 100 m", sestav(3, {"   153.00000    62.50000  9000.00000"}, 4), 1161,
         "rozměry sítě"},
        {"non-number temperature", sestav(5, {spatnaTeplota}, 6), 1161, "teploty na řádku 6"},
        {"nan temperature", sestav(5, {nan}, 6), 1161, "teploty"},
        {"non-number channel", sestav(0, {spatnyKanal}, 1), 1161, "není číslo"},
        {"empty", std::string(), 1161, "prázdný"},
        {"zip archive", std::string("PK\x03\x04\x14\0\0\0", 8) + dobry, 1161, "archiv"},
        {"missing", std::nullopt, 1160, "neexistuje"},
    };
    for (const Pripad& p : pripady) {
        TModel m(Kanal::Posledni + 1, "poskozeny");
        m.Slab.nodeyes = true;
        // A distinct field and distinct channel values, so any change the failed read made would
        // show in TStav.
        m.Pole3D(4, 3, 5, [](int i, int j, int k) { return 900.0 + i + 10 * j + 100 * k; });
        for (int c = 0; c <= Kanal::Posledni; ++c)
            m.K(c).SetFiltrovany(c * 0.5);
        m.Pole.FileName = (m.Slozka / "data" / "vadny.1.DAT").string();
        if (p.text)
            Zapis(m.Pole.FileName, *p.text);
        const TStav pred(m);
        TMessageCapture h;
        EXPECT_FALSE(m.Pole.LoadFromFile(m.Vazby())) << p.nazev;
        EXPECT_TRUE(h.HasPart(p.kod, p.zprava))
            << p.nazev << ": " << (h.Messages().empty() ? "" : h.Messages()[0].second);
        EXPECT_TRUE(TStav(m) == pred) << p.nazev;
    }
    // The untouched text reads.
    TModel m(Kanal::Posledni + 1, "dobry");
    m.Pole.FileName = (m.Slozka / "data" / "dobry.1.DAT").string();
    Zapis(m.Pole.FileName, dobry);
    EXPECT_TRUE(m.Pole.LoadFromFile(m.Vazby()));
}

namespace {
// Size of the result file of an nw x nh x nz grid with the given channel record: the
// record, the progress line, the counts, the steps, then per slice a position line and nh
// lines of nw temperatures.
std::uint64_t VelikostVysledku(std::uint64_t kanaly, std::uint64_t nw, std::uint64_t nh,
                               std::uint64_t nz) {
    // The record and its newline, then 47 + 1, 15 + 1 and 36 + 1 for the progress, count and step
    // lines. Per slice there is a 12-character position line plus nh rows of 7·nw characters, each
    // with its newline.
    return kanaly + 1 + 48 + 16 + 37 + nz * (13 + nh * (7 * nw + 1));
}
} // namespace

// The per-file cap follows from the largest grid: it holds the result file of that grid
// whatever its shape, a few times over at most, and stays far below a gibibyte.
TEST(UoFileTIO, TheFileCapHoldsTheLargestGridsResultFile) {
    TModel m(Kanal::Posledni + 1, "strop");
    MalyPripad(m);
    const std::string text = m.Pole.ResultText(m.Channels, m.Slab);
    // The index of the first newline is the record's length without it.
    const std::uint64_t zaznam = text.find('\n');
    ASSERT_EQ(VelikostVysledku(zaznam, 6, 5, 40), text.size());
    // Channel fields of the widest format the writer allows.
    const std::uint64_t nejdelsiZaznam = 20 + (Kanal::Posledni - 1) * 41;
    const std::uint64_t n = TSlab::MaxUzlu;
    std::uint64_t nejvetsi = 0;
    for (const auto& [nw, nh] : {std::pair<std::uint64_t, std::uint64_t>{2, 2},
                                 {200, 200},
                                 {2000, 50},
                                 {1000, 5000},
                                 {2, 5000000}}) {
        // nz = MaxUzlu / (nw·nh) puts about MaxUzlu nodes into each shape, from 2 × 2 per slice to
        // 2 × 5000000.
        const std::uint64_t soubor = VelikostVysledku(nejdelsiZaznam, nw, nh, n / (nw * nh));
        EXPECT_GE(MaxVelikostVysledku, soubor) << nw << " x " << nh;
        nejvetsi = std::max(nejvetsi, soubor);
    }
    EXPECT_LE(MaxVelikostVysledku, 4 * nejvetsi);
    // 1 << 28 is 256 MiB.
    EXPECT_LT(MaxVelikostVysledku, std::uint64_t(1) << 28);
}

// A file larger than any result file is refused before it is read.
TEST(UoFileTIO, AFileLargerThanAnyResultFileIsRefusedUnread) {
    TModel m(Kanal::Posledni + 1, "velky");
    m.Pole3D(4, 3, 5, [](int i, int j, int k) { return 900.0 + i + 10 * j + 100 * k; });
    m.Pole.FileName = (m.Slozka / "data" / "velky.1.DAT").string();
    Zapis(m.Pole.FileName, "");
    fs::resize_file(m.Pole.FileName, MaxVelikostVysledku + 1); // sparse: nothing is written
    const TStav pred(m);
    TMessageCapture h;
    EXPECT_FALSE(m.Pole.LoadFromFile(m.Vazby()));
    // The message names the size in bytes.
    EXPECT_TRUE(h.HasPart(1161, "soubor je příliš velký (" +
                                    std::to_string(MaxVelikostVysledku + 1) + " B"));
    EXPECT_TRUE(TStav(m) == pred);
}

TEST(UoFileTIO, FileWithoutChannelRecordStartsWithItsProgressLine) {
    TModel vzor;
    MalyPripad(vzor);
    const std::string text = vzor.Pole.ResultText(vzor.Channels, vzor.Slab);
    TVysledkovySoubor f;
    std::string chyba;
    // Dropping the first line leaves a text starting with the progress line; the parser notices
    // and still reads the grid.
    ASSERT_TRUE(TTemperatureFile::ParseResultText(text.substr(text.find('\n') + 1), f, chyba))
        << chyba;
    EXPECT_FALSE(f.MaKanaly);
    EXPECT_EQ(f.nz, 40);
    ASSERT_TRUE(TTemperatureFile::ParseResultText(text, f, chyba));
    EXPECT_TRUE(f.MaKanaly);
    EXPECT_EQ(f.Kanaly[0], 12.5); // channel 2, the cast length
}

// ---------------------------------------------------------------- restart file

TEST(UoFileTIO, RestartFileRoundTripAndLayout) {
    TModel m;
    m.Pole3D(3, 2, 4, [](int, int, int) { return 0.0; });
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                m.Pole.SetH(i, j, k, 1e9 + 100 * k + 10 * j + i);
    const std::string tmp = (m.Slozka / "tmp").string();
    ASSERT_TRUE(m.Pole.SaveEbin(tmp));
    const std::string data = Precti(m.Slozka / "tmp" / "E.BIN");
    // Three 4-byte counts, then 3 × 2 × 4 = 24 doubles.
    ASSERT_EQ(data.size(), 12u + 24u * 8u);
    // The counts 3, 2, 4 as little-endian 32-bit integers.
    EXPECT_EQ(data.substr(0, 12), std::string("\x03\0\0\0\x02\0\0\0\x04\0\0\0", 12));
    double druhy = 0; // width node innermost
    // The second double starts at byte 12 + 8 = 20 and holds node (1, 0, 0).
    std::memcpy(&druhy, data.data() + 20, 8);
    EXPECT_EQ(druhy, 1e9 + 1);

    // Overwrites every enthalpy, so the load has to restore them.
    m.Pole.FillEntalpie(5);
    EXPECT_EQ(m.Pole.GetH(2, 1, 3), 5);
    // 7 is the value used when the file does not fit; here it does fit.
    m.Pole.LoadEbin(tmp, 7);
    EXPECT_EQ(m.Pole.GetH(2, 1, 3), 1e9 + 312);
    EXPECT_EQ(m.Pole.GetH(0, 0, 0), 1e9);
}

TEST(UoFileTIO, RestartFileThatDoesNotFitIsIgnored) {
    struct Pripad {
        const char* nazev;
        int nw, nh, nz;
        std::size_t zkratit;
        bool nan;
    } pripady[] = {{"other counts", 3, 3, 4, 0, false},
                   {"short", 3, 2, 4, 9, false},
                   {"not a number", 3, 2, 4, 0, true}};
    for (const Pripad& p : pripady) {
        TModel m;
        const std::string tmp = (m.Slozka / "tmp").string();
        m.Pole3D(p.nw, p.nh, p.nz, [](int, int, int) { return 0.0; });
        m.Pole.FillEntalpie(p.nan ? std::numeric_limits<double>::quiet_NaN() : 3e9);
        ASSERT_TRUE(m.Pole.SaveEbin(tmp));
        const fs::path soubor = m.Slozka / "tmp" / "E.BIN";
        std::string data = Precti(soubor);
        Zapis(soubor, data.substr(0, data.size() - p.zkratit));
        m.Pole3D(3, 2, 4, [](int, int, int) { return 0.0; });
        // Node (2, 1, k) on every slice must hold the fallback 42, not any value from the file.
        m.Pole.LoadEbin(tmp, 42);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.Pole.GetH(2, 1, k), 42) << p.nazev;
    }
    // No file: the field starts uniform too.
    TModel m;
    m.Pole3D(2, 2, 2, [](int, int, int) { return 0.0; });
    m.Pole.LoadEbin((m.Slozka / "tmp").string(), 11);
    EXPECT_EQ(m.Pole.GetH(1, 1, 1), 11);
}
