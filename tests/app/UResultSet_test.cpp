#include "app/UResultSet.h"

#include "AppTestSupport.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// The folder of the one set unpacked into tmp: a folder of its own directly inside it.
fs::path SlozkaSady(const fs::path& tmp) {
    fs::path slozka;
    for (const auto& e : fs::directory_iterator(tmp))
        if (e.is_directory()) {
            EXPECT_TRUE(slozka.empty()) << "two sets in " << tmp;
            slozka = e.path();
        }
    return slozka;
}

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
    TRozbaleneSoubory nactena;
    TRozbaleni rizeni;
    rizeni.Predchozi = &nactena;
    const std::vector<std::string> set = RozbalSadu(archive, tmp, rizeni);
    const fs::path sada = SlozkaSady(tmp);
    EXPECT_EQ(nactena.Slozka(), sada);
    EXPECT_EQ(set, (std::vector<std::string>{(sada / "H123.1.DAT").string(),
                                             (sada / "H123.2.dat").string(),
                                             (sada / "H123.5.DAT").string()}));
    EXPECT_EQ(apptest::ReadText(sada / "H123.5.DAT"), "pet");
    EXPECT_TRUE(capture.Has(677, "Vybaleno: 3"));
    EXPECT_TRUE(capture.Has(677, "Vynecháno souborů archivu, které nejsou výsledky tavby: 4 "
                                 "(../H123.3.DAT: obsahuje složku nebo řídicí znak, "
                                 "sub/H123.4.DAT: obsahuje složku nebo řídicí znak, "
                                 "readme.txt: nemá příponu .DAT, "
                                 "H999.6.DAT: je jiné tavby než H123)"));
    // Nothing but the three files was written, inside or outside the set's folder.
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(folder.Path()))
        written.push_back(fs::relative(e.path(), folder.Path()).generic_string());
    std::sort(written.begin(), written.end());
    const std::string s = "tmp/" + sada.filename().string();
    EXPECT_EQ(written, (std::vector<std::string>{"H123.zip", "tmp", s, s + "/H123.1.DAT",
                                                 s + "/H123.2.dat", s + "/H123.5.DAT"}));
}

// A kept earlier run of the heat unpacks by the heat's member names.
TEST(ResultSetUnpack, AKeptEarlierRunUnpacksByItsHeatId) {
    apptest::TempFolder folder;
    const fs::path archive = folder.Path() / "H123_20261212-184500.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"H123.1.DAT", "jedna"}, {"H124.2.DAT", "jina"}}));
    apptest::MessageCapture capture;
    const std::vector<std::string> set = RozbalSadu(archive, folder.Path());
    EXPECT_EQ(set, std::vector<std::string>{(SlozkaSady(folder.Path()) / "H123.1.DAT").string()});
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
// the ratio, 40 bzip2 members each a byte under 1 MiB (exempt one by one) by the ratio of
// the whole set, a deflate set of 3 x 40 MiB (about 1000:1, as far as deflate goes) by the
// total against a limit of 100 MiB, a member larger than a result file may be by the
// per-file cap; each before anything is written, with a message, and the loaded set's
// files stay as they were.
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
    ziptest::TMembers skoroMiB;
    for (int n = 1; n <= 40; ++n)
        skoroMiB.emplace_back("S." + std::to_string(n) + ".DAT", std::string((1u << 20) - 1, '\0'));
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "S.zip", skoroMiB, ZIP_CM_BZIP2));
    // 3 MiB of text that packs no better than a real result file.
    std::string text;
    for (long long i = 0; text.size() < (3u << 20); ++i)
        text += std::to_string(i * 7919 % 100003) + ";";
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "V.zip", {{"V.1.DAT", text}}));
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H.zip", {{"H.1.DAT", "jedna"}}));
    std::ofstream(tmp / "cizi.DAT") << "not unpacked by the program";

    struct Case {
        const char* archive;
        const char* message;
        std::uint64_t soubor; // the per-file cap
    };
    const Case cases[] = {
        {"B.zip", "Rozbalení odmítnuto: soubor B.1.DAT by se rozbalil z ", MaxVelikostVysledku},
        {"S.zip", "Rozbalení odmítnuto: sada by se rozbalila z ", MaxVelikostVysledku},
        {"D.zip", "Rozbalení odmítnuto: sada by zabrala 120 MiB", MaxVelikostVysledku},
        {"V.zip",
         "Rozbalení odmítnuto: soubor V.1.DAT by se rozbalil na 4 MiB, výsledkový soubor "
         "má nejvýše 2 MiB",
         2u << 20}};
    for (const Case& c : cases) {
        TRozbaleneSoubory predchozi;
        TRozbaleni rizeni;
        rizeni.Predchozi = &predchozi;
        rizeni.Limity.Celkem = 100u << 20;
        rizeni.Limity.Soubor = c.soubor;
        ASSERT_EQ(RozbalSadu(folder.Path() / "H.zip", tmp, rizeni).size(), 1u);
        apptest::MessageCapture capture;
        EXPECT_TRUE(RozbalSadu(folder.Path() / c.archive, tmp, rizeni).empty());
        EXPECT_TRUE(capture.Mentions(c.message)) << c.archive;
        const fs::path sada = predchozi.Slozka();
        const std::string s = sada.filename().string();
        EXPECT_EQ(Obsah(tmp), (std::vector<std::string>{s, s + "/H.1.DAT", "cizi.DAT"}))
            << c.archive;
        EXPECT_EQ(predchozi.Soubory(), std::vector<std::string>{(sada / "H.1.DAT").string()});
        EXPECT_EQ(apptest::ReadText(sada / "H.1.DAT"), "jedna");
    }
}

// A member may unpack to at most what a result file of the largest grid can hold.
TEST(ResultSetUnpack, TheMemberCapIsThatOfAResultFile) {
    EXPECT_EQ(TLimityRozbaleni().Soubor, MaxVelikostVysledku);
}

// Names that are not result files of the heat make one line: their count and the first
// few names, however many there are.
TEST(ResultSetUnpack, SkippedNamesAreCountedInOneLine) {
    apptest::TempFolder folder;
    // A long name is cut, not inside its last letter.
    const std::string dlouhe = std::string(79, 'x') + "ž";
    ziptest::TMembers members{{"H.1.DAT", "jedna"}, {dlouhe + std::string(300, 'y'), ""}};
    for (int i = 0; i < 4999; ++i)
        members.emplace_back("cizi" + std::to_string(i) + ".txt", "");
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H.zip", members, ZIP_CM_STORE));
    apptest::MessageCapture capture;
    EXPECT_EQ(RozbalSadu(folder.Path() / "H.zip", folder.Path()).size(), 1u);
    EXPECT_EQ(
        capture.Messages(),
        (std::vector<apptest::MessageCapture::TMessage>{
            {677, "Vynecháno souborů archivu, které nejsou výsledky tavby: 5000 (" +
                      std::string(79, 'x') +
                      "…: nemá příponu .DAT, cizi0.txt: nemá příponu .DAT, cizi1.txt: nemá "
                      "příponu .DAT, cizi2.txt: nemá příponu .DAT, cizi3.txt: nemá příponu "
                      ".DAT, …)"},
            {677, "Vybaleno: 1"}}));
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

// A new set is unpacked beside the loaded one: until it is taken over, the loaded set's
// files keep their content (also those of the same names); then the new files take their
// places and the loaded set's other files go.
TEST(ResultSetUnpack, ANewSetReplacesTheLoadedOneOnlyWhenTakenOver) {
    apptest::TempFolder folder;
    const fs::path tmp = folder.Path() / "tmp";
    fs::create_directories(tmp);
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H.zip",
                                  {{"H.1.DAT", "a1"}, {"H.2.DAT", "a2"}, {"H.3.DAT", "a3"}}));
    fs::create_directories(folder.Path() / "nova");
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "nova" / "H.zip",
                                  {{"H.1.DAT", "b1"}, {"H.2.DAT", "b2"}}));
    TRozbaleneSoubory nactena;
    TRozbaleni rizeni;
    rizeni.Predchozi = &nactena;
    ASSERT_EQ(RozbalSadu(folder.Path() / "H.zip", tmp, rizeni).size(), 3u);
    const fs::path nactenaSlozka = nactena.Slozka();

    TRozbalenaSada nova;
    apptest::MessageCapture capture;
    ASSERT_TRUE(RozbalSadu(folder.Path() / "nova" / "H.zip", tmp, rizeni, nova));
    EXPECT_TRUE(capture.Has(677, "Vybaleno: 2"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(apptest::ReadText(nactenaSlozka / ("H." + std::to_string(n) + ".DAT")),
                  std::string("a").append(std::to_string(n)));
    ASSERT_EQ(nova.Soubory().size(), 2u);
    EXPECT_EQ(apptest::ReadText(nova.Soubory()[1]), "b2");

    const std::vector<std::string> files = nova.Prevezmi(&nactena);
    const fs::path sada = nactena.Slozka();
    EXPECT_NE(sada, nactenaSlozka);
    EXPECT_EQ(files,
              (std::vector<std::string>{(sada / "H.1.DAT").string(), (sada / "H.2.DAT").string()}));
    EXPECT_EQ(nactena.Soubory(), files);
    const std::string s = sada.filename().string();
    EXPECT_EQ(Obsah(tmp), (std::vector<std::string>{s, s + "/H.1.DAT", s + "/H.2.DAT"}));
    EXPECT_EQ(apptest::ReadText(sada / "H.1.DAT"), "b1");
}

// A staged set that is not taken over leaves nothing behind.
TEST(ResultSetUnpack, AStagedSetNotTakenOverGoes) {
    apptest::TempFolder folder;
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H.zip", {{"H.1.DAT", "a1"}}));
    {
        TRozbalenaSada sada;
        apptest::MessageCapture capture;
        ASSERT_TRUE(RozbalSadu(folder.Path() / "H.zip", folder.Path(), {}, sada));
        EXPECT_EQ(Obsah(folder.Path()).size(), 3u); // the archive, the set's folder, its file
    }
    EXPECT_EQ(Obsah(folder.Path()), std::vector<std::string>{"H.zip"});
}
