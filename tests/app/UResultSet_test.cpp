#include "app/UResultSet.h"

#include "AppTestSupport.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {
struct TCisloCase {
    const char* Name;
    int Cislo;
};

// A set of n files whose index is at `index`.
TResultSet Sada(int n, int index, bool loaded = true) {
    TResultSet s;
    s.FileSetLoaded = loaded;
    for (int i = 1; i <= n; ++i)
        s.FileSet.push_back("H." + std::to_string(i) + ".DAT");
    s.FileSetIndex = index;
    return s;
}
} // namespace

TEST(ResultSetNames, OutputNumberOfASetFile) {
    const TCisloCase cases[] = {
        {"H123.1.DAT", 1},  {"H123.2.dat", 2},  {"h123.999.Dat", 999}, {"H123.1000.DAT", 0},
        {"H123.0.DAT", 0},  {"H123.07.DAT", 0}, {"H123..DAT", 0},      {"H123.1.CSV", 0},
        {"H124.1.DAT", 0},  {"H1234.1.DAT", 0}, {"sub/H123.2.DAT", 0}, {"../H123.1.DAT", 0},
        {"H123.1.DAT/", 0}, {"H123.-1.DAT", 0}, {"H123.1x.DAT", 0},    {"H123.1.DAT.bak", 0},
    };
    for (const TCisloCase& c : cases)
        EXPECT_EQ(CisloVysledkuSady(c.Name, "H123"), c.Cislo) << c.Name;
    EXPECT_EQ(CisloVysledkuSady("a..b.3.DAT", "a..b"), 3);
    EXPECT_EQ(CisloVysledkuSady(".1.DAT", ""), 0);
}

TEST(ResultSetStepping, NextAndPreviousStopAtTheEnds) {
    TResultSet s = Sada(3, 2);
    EXPECT_EQ(s.Dalsi(), -1); // at the last file: nothing loaded
    EXPECT_EQ(s.FileSetIndex, 2);
    s.FileSetIndex = 0;
    EXPECT_EQ(s.Predchozi(), -1);
    EXPECT_EQ(s.FileSetIndex, 0);
    EXPECT_EQ(s.Dalsi(), 1);
    s.FileSetIndex = 1;
    EXPECT_EQ(s.Predchozi(), 0);
    EXPECT_EQ(s.Prvni(), 0);
    EXPECT_EQ(s.Posledni(), 2);
}

TEST(ResultSetStepping, AnimationWrapsAround) {
    TResultSet s = Sada(3, 0);
    std::vector<int> shown;
    for (int tick = 0; tick < 4; ++tick) {
        s.FileSetIndex = s.Tick();
        shown.push_back(s.FileSetIndex);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

TEST(ResultSetStepping, AnIndexOutsideTheListNeverNamesAFileOutsideIt) {
    TResultSet s = Sada(3, 7); // as a chooser might leave it
    EXPECT_EQ(s.Predchozi(), 2);
    s.FileSetIndex = 7;
    EXPECT_EQ(s.Dalsi(), -1);
    EXPECT_EQ(s.FileSetIndex, 2);
    s.FileSetIndex = -5;
    EXPECT_EQ(s.Tick(), 0);
    EXPECT_EQ(s.Dalsi(), 0);
}

TEST(ResultSetStepping, AnEmptyOrUnloadedSetStepsNowhere) {
    for (TResultSet s : {Sada(0, 0), Sada(3, 1, false)}) {
        EXPECT_FALSE(s.CanStep());
        EXPECT_EQ(s.Prvni(), -1);
        EXPECT_EQ(s.Posledni(), -1);
        EXPECT_EQ(s.Dalsi(), -1);
        EXPECT_EQ(s.Predchozi(), -1);
        EXPECT_EQ(s.Tick(), -1);
        EXPECT_EQ(s.FileSetIndex, s.FileSetLoaded ? 0 : 1);
    }
}

TEST(ResultSetUnpack, OnlyTheHeatsNumberedFilesWithoutFoldersInNumberOrder) {
    apptest::TempFolder folder;
    const fs::path tmp = folder.Path() / "tmp";
    fs::create_directories(tmp);
    const fs::path archive = folder.Path() / "H123.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"H123.5.DAT", "pet"},
                                            {"H123.1.DAT", "jedna"},
                                            {"../H123.3.DAT", "ven"},
                                            {"sub/H123.4.DAT", "slozka"},
                                            {"H123.2.dat", "dva"},
                                            {"readme.txt", "text"},
                                            {"H999.6.DAT", "jina tavba"}}));
    apptest::MessageCapture capture;
    const std::vector<std::string> set = RozbalSadu(archive, tmp);
    EXPECT_EQ(
        set, (std::vector<std::string>{(tmp / "H123.1.DAT").string(), (tmp / "H123.2.dat").string(),
                                       (tmp / "H123.5.DAT").string()}));
    EXPECT_EQ(apptest::ReadText(tmp / "H123.5.DAT"), "pet");
    EXPECT_TRUE(capture.Has(677, "Vybaleno: 3"));
    EXPECT_TRUE(capture.Has(677, "Vynechán soubor archivu: ../H123.3.DAT"));
    // Nothing but the three files was written, inside or outside the temporary folder.
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(folder.Path()))
        written.push_back(fs::relative(e.path(), folder.Path()).generic_string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"H123.zip", "tmp", "tmp/H123.1.DAT",
                                                 "tmp/H123.2.dat", "tmp/H123.5.DAT"}));
}

// A kept earlier run of the heat unpacks by the heat's member names.
TEST(ResultSetUnpack, AKeptEarlierRunUnpacksByItsHeatId) {
    apptest::TempFolder folder;
    const fs::path archive = folder.Path() / "H123_20261212-184500.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"H123.1.DAT", "jedna"}, {"H124.2.DAT", "jina"}}));
    apptest::MessageCapture capture;
    EXPECT_EQ(RozbalSadu(archive, folder.Path()),
              std::vector<std::string>{(folder.Path() / "H123.1.DAT").string()});
}

TEST(ResultSetUnpack, WithoutTheTemporaryFolderNothingIsUnpacked) {
    apptest::TempFolder folder;
    const fs::path archive = folder.Path() / "H1.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"H1.1.DAT", "x"}}));
    apptest::MessageCapture capture;
    EXPECT_TRUE(RozbalSadu(archive, folder.Path() / "chybi").empty());
    EXPECT_TRUE(capture.Has(677, "Adresář pro rozbalení není definován"));
    EXPECT_FALSE(fs::exists(folder.Path() / "chybi"));
}

TEST(ResultSetUnpack, AFileThatIsNoArchiveGivesAnEmptySet) {
    apptest::TempFolder folder;
    const fs::path archive = folder.Path() / "H1.zip";
    std::ofstream(archive) << "není zip";
    apptest::MessageCapture capture;
    EXPECT_TRUE(RozbalSadu(archive, folder.Path()).empty());
    ASSERT_FALSE(capture.Messages().empty());
    EXPECT_EQ(capture.Messages().front().first, 677);
    EXPECT_NE(capture.Messages().front().second.find("Chyba rozbalení"), std::string::npos);
}

namespace {
// Files of the folder, relative, sorted.
std::vector<std::string> Obsah(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

// Bombs built here: a bzip2 member of 64 MiB of zeros (some 100 bytes packed) is refused by
// the ratio, a deflate set of 3 x 40 MiB (about 1000:1, as far as deflate goes) by the total
// against a limit of 100 MiB; both before anything is written, with a message, and the
// previous set's files (only those) are gone.
TEST(ResultSetUnpack, BombArchivesAreRefusedAndLeaveNothingBehind) {
    apptest::TempFolder folder;
    const fs::path tmp = folder.Path() / "tmp";
    fs::create_directories(tmp);
    const std::string nuly(64u << 20, '\0'), nuly40(40u << 20, '\0');
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "B.zip", {{"B.1.DAT", nuly}}, ZIP_CM_BZIP2));
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "D.zip",
                                  {{"D.1.DAT", nuly40}, {"D.2.DAT", nuly40}, {"D.3.DAT", nuly40}},
                                  ZIP_CM_DEFLATE));
    ASSERT_LT(fs::file_size(folder.Path() / "B.zip"), 1000u);
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H.zip", {{"H.1.DAT", "jedna"}}));
    std::ofstream(tmp / "cizi.DAT") << "not unpacked by the program";

    struct Case {
        const char* archive;
        const char* message;
    };
    const Case cases[] = {{"B.zip", "Rozbalení odmítnuto: soubor B.1.DAT by se rozbalil z "},
                          {"D.zip", "Rozbalení odmítnuto: sada by zabrala 120 MiB"}};
    for (const Case& c : cases) {
        TRozbaleneSoubory predchozi;
        TRozbaleni rizeni;
        rizeni.Predchozi = &predchozi;
        rizeni.Limity.Celkem = 100u << 20;
        ASSERT_EQ(RozbalSadu(folder.Path() / "H.zip", tmp, rizeni).size(), 1u);
        apptest::MessageCapture capture;
        EXPECT_TRUE(RozbalSadu(folder.Path() / c.archive, tmp, rizeni).empty());
        EXPECT_TRUE(capture.Mentions(c.message)) << c.archive;
        EXPECT_EQ(Obsah(tmp), std::vector<std::string>{"cizi.DAT"}) << c.archive;
        EXPECT_TRUE(predchozi.Soubory().empty());
    }
}

// A cancel half-way removes what was written; a complete set's files are removed when
// the next set comes (or the program ends), and only then.
TEST(ResultSetUnpack, ACancelHalfWayLeavesNothingAndASetGoesWhenTold) {
    apptest::TempFolder folder;
    const fs::path tmp = folder.Path() / "tmp";
    fs::create_directories(tmp);
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += std::to_string(i * 7919 % 100003) + ";";
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H.zip",
                                  {{"H.1.DAT", text}, {"H.2.DAT", text}, {"H.3.DAT", text}}));
    int volani = 0;
    TRozbaleni zruseni;
    zruseni.Postup = [&](std::uint64_t hotovo, std::uint64_t celkem) {
        EXPECT_LE(hotovo, celkem);
        EXPECT_EQ(celkem, 3 * text.size());
        return ++volani < 4;
    };
    apptest::MessageCapture capture;
    EXPECT_TRUE(RozbalSadu(folder.Path() / "H.zip", tmp, zruseni).empty());
    EXPECT_TRUE(capture.Has(677, "Rozbalení přerušeno, nic nevybaleno"));
    EXPECT_TRUE(Obsah(tmp).empty());

    TRozbaleni uplne;
    TRozbaleneSoubory sada;
    uplne.Predchozi = &sada;
    const std::vector<std::string> files = RozbalSadu(folder.Path() / "H.zip", tmp, uplne);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(sada.Soubory(), files);
    EXPECT_EQ(apptest::ReadText(files[2]), text);
    sada.Odstran();
    EXPECT_TRUE(Obsah(tmp).empty());
}
