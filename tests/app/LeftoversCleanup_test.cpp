// The start cleans what a killed program left: temporaries of cut writes of a heat's files in
// the data folder and of the restart file in the temporary folder, a staging folder of an
// unpacking, and the unpacked set its record names; nothing else, and nothing in folders
// that another running program holds.
#include "app/UMain.h"
#include "app/UResultSet.h"
#include "app/UZorvida.h"
#include "app/Udglobal.h"
#include "model/UoJmenoVysledku.h"
#include "platform/FolderLock.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultSetGuiFixture.h"
#include "tests/support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class LeftoversTest : public ::testing::Test {
protected:
    fs::path Data() const { return folder.Path() / "data"; }
    fs::path Tmp() const { return folder.Path() / "tmp"; }

    void SetUp() override {
        fs::create_directories(Data());
        fs::create_directories(Tmp());
    }
    void Zapis(const fs::path& file, const std::string& text = "x") {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The set of H5 loaded when the program was killed: its files and the record naming them.
    void SadaZabitehoProgramu() {
        ASSERT_TRUE(ziptest::WriteZip(
            folder.Path() / "H5.zip",
            {{"H5.1.DAT", "jedna"}, {"H5.2.DAT", "dva"}, {"H5.1000.DAT", "tisic"}}));
        std::string zaznam;
        {
            TRozbaleneSoubory nactena(ZaznamSady(folder.Path()));
            TRozbaleni rizeni;
            rizeni.Predchozi = &nactena;
            apptest::MessageCapture log;
            ASSERT_EQ(RozbalSadu(folder.Path() / "H5.zip", Tmp(), rizeni).size(), 3u);
            zaznam = apptest::ReadText(ZaznamSady(folder.Path()));
            // A kill leaves the files and the record as they are.
            nactena.Uvolni();
        }
        ASSERT_NE(zaznam.find((Tmp() / "H5.1000.DAT").string()), std::string::npos);
        Zapis(ZaznamSady(folder.Path()), zaznam);
    }
    // The program's leftovers, and the user's own files beside them.
    std::vector<fs::path> Pozustatky() {
        SadaZabitehoProgramu();
        const std::vector<fs::path> pozustatky = {Data() / "H5.12.DAT.tmpAb12Cd",
                                                  Data() / "H5.1000.DAT.tmp0aZ9xY",
                                                  Data() / "H5.CSV.tmpAb12Cd",
                                                  Data() / "H5_20261213-101500.zip.tmpAb12Cd",
                                                  Data() / "H5.zip.jrn.tmpAb12Cd",
                                                  Tmp() / "E.BIN.tmpQw3RtY",
                                                  Tmp() / ".rozbaleni-Zx81Pq" / "H5.3.DAT",
                                                  Tmp() / "H5.1.DAT",
                                                  folder.Path() / ".rozbalena-sada.lst.tmpK9j8H7"};
        for (const fs::path& p : pozustatky)
            if (!fs::exists(p))
                Zapis(p);
        return pozustatky;
    }
    std::vector<fs::path> Vlastni() {
        const std::vector<fs::path> vlastni = {Data() / "H5.12.DAT",
                                               Data() / "poznamky.DAT.tmp",
                                               Data() / "H5.12.DAT.tmp1234567",
                                               Data() / "H5.12.DAT.tmp-abcde",
                                               Data() / "moje.txt.tmpAb12Cd",
                                               Data() / "H5.CSV.tmp",
                                               Data() / ".zip.tmpAb12Cd",
                                               Data() / "E.BIN.tmpAb12Cd",
                                               Tmp() / "E.BIN",
                                               Tmp() / "E.BIN.tmp",
                                               Tmp() / "F.BIN.tmpAb12Cd",
                                               Tmp() / ".rozbaleni-moje" / "x",
                                               Tmp() / "rozbaleni-Ab12Cd" / "x",
                                               Tmp() / "H5.7.DAT",
                                               Tmp() / "H5.12.DAT.tmpAb12Cd"};
        for (const fs::path& p : vlastni)
            Zapis(p, "vlastni");
        // Since then the user put a file of his own in the place of one the record names,
        // and wrote his own text into another.
        Zapis(Tmp() / "nove", "dva");
        fs::rename(Tmp() / "nove", Tmp() / "H5.2.DAT");
        Zapis(Tmp() / "H5.1000.DAT", "TISIC");
        fs::last_write_time(Tmp() / "H5.1000.DAT",
                            fs::last_write_time(Tmp() / "H5.1000.DAT") + std::chrono::minutes(5));
        // A link of the user's under a temporary's name: the program makes no links.
        fs::create_symlink(Data() / "H5.12.DAT", Tmp() / "E.BIN.tmpLnk123");
        std::vector<fs::path> vse = vlastni;
        vse.push_back(Tmp() / "H5.2.DAT");
        vse.push_back(Tmp() / "H5.1000.DAT");
        return vse;
    }
    std::unique_ptr<TZorvida> Spust() {
        auto program =
            std::make_unique<TZorvida>(TStartOptions{folder.Path(), "zorvida", {}, false});
        program->Start();
        return program;
    }

    apptest::TempFolder folder;
};

TEST_F(LeftoversTest, TheStartRemovesAKilledProgramsLeftoversAndNothingElse) {
    const std::vector<fs::path> pozustatky = Pozustatky();
    const std::vector<fs::path> vlastni = Vlastni();
    auto program = Spust();
    for (const fs::path& p : pozustatky)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_FALSE(fs::exists(Tmp() / ".rozbaleni-Zx81Pq"));
    EXPECT_FALSE(fs::exists(ZaznamSady(folder.Path())));
    for (const fs::path& p : vlastni)
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_EQ(apptest::ReadText(Tmp() / "H5.2.DAT"), "dva");
    EXPECT_TRUE(fs::is_symlink(Tmp() / "E.BIN.tmpLnk123"));
    program->Shutdown();
    EXPECT_NE(apptest::ReadText(folder.Path() / "zorvida.log")
                  .find("[677] Odstraněny pozůstatky přerušeného běhu programu: 8"),
              std::string::npos);
}

// Folders that another running program holds are left as they are.
TEST_F(LeftoversTest, FoldersAnotherRunningProgramHoldsAreNotCleaned) {
    const std::vector<fs::path> pozustatky = Pozustatky();
    std::vector<TFolderLock> jiny;
    for (const fs::path& f : {folder.Path(), Data(), Tmp()}) {
        jiny.emplace_back(f);
        ASSERT_TRUE(jiny.back().Exclusive());
        jiny.back().Share();
    }
    auto program = Spust();
    for (const fs::path& p : pozustatky)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(ZaznamSady(folder.Path())));
    program->Shutdown();
    // Once that program is gone, the next start cleans.
    jiny.clear();
    program = Spust();
    for (const fs::path& p : pozustatky)
        EXPECT_FALSE(fs::exists(p)) << p;
}

// A set loaded by a program that ends normally goes with it, record and all; while it is
// loaded the record names its files.
TEST_F(LeftoversTest, ANormalEndLeavesNoSetAndNoRecord) {
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H6.zip", {{"H6.1.DAT", apptest::Vysledek(1)},
                                                             {"H6.2.DAT", apptest::Vysledek(2)}}));
    auto program = Spust();
    program->Main()->OpenResultFile((folder.Path() / "H6.zip").string());
    ASSERT_EQ(program->Main()->ResultSet().FileSetSize(), 2);
    const std::string zaznam = apptest::ReadText(ZaznamSady(folder.Path()));
    EXPECT_EQ(apptest::Lines(zaznam).size(), 2u);
    EXPECT_NE(zaznam.find((Tmp() / "H6.2.DAT").string()), std::string::npos);
    program->Shutdown();
    EXPECT_TRUE(fs::is_empty(Tmp()));
    EXPECT_FALSE(fs::exists(ZaznamSady(folder.Path())));
}

} // namespace
