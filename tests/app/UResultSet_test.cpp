#include "app/UResultSet.h"

#include "AppTestSupport.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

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
