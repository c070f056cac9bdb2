// The start cleans what a killed program left: the files and folders it made for itself
// alone, which carry its mark (temporaries of cut writes in the data, temporary and program
// folders, unpacked sets), and the set an earlier version's record names; nothing else,
// whatever its name looks like, and nothing in folders that another running program holds.
#include "app/UMain.h"
#include "app/UResultSet.h"
#include "app/UZorvida.h"
#include "app/Udglobal.h"
#include "model/UoJmenoVysledku.h"
#include "platform/AtomicFile.h"
#include "platform/FolderLock.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultSetGuiFixture.h"
#include "tests/support/UserXattrs.h"
#include "tests/support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The set of H5 loaded when the program was killed: its own folder inside tmp, which a
    // process of its own unpacks and reports before it is killed.
    fs::path SadaZabitehoProgramu() {
        EXPECT_TRUE(ziptest::WriteZip(
            folder.Path() / "H5.zip",
            {{"H5.1.DAT", "jedna"}, {"H5.2.DAT", "dva"}, {"H5.1000.DAT", "tisic"}}));
        int roura[2];
        EXPECT_EQ(::pipe(roura), 0);
        apptest::MessageCapture log;
        const pid_t kopie = ::fork();
        if (kopie == 0) {
            ::close(roura[0]);
            TRozbaleneSoubory nactena;
            TRozbaleni rizeni;
            rizeni.Predchozi = &nactena;
            const std::string slozka =
                RozbalSadu(folder.Path() / "H5.zip", Tmp(), rizeni).size() == 3
                    ? nactena.Slozka().string()
                    : std::string();
            const bool zapsano =
                ::write(roura[1], slozka.data(), slozka.size()) == ssize_t(slozka.size());
            ::close(roura[1]);
            while (zapsano)
                ::pause();
            ::_exit(1);
        }
        ::close(roura[1]);
        std::string slozka;
        char kus[256];
        for (ssize_t n; (n = ::read(roura[0], kus, sizeof kus)) > 0;)
            slozka.append(kus, static_cast<std::size_t>(n));
        ::close(roura[0]);
        ::kill(kopie, SIGKILL);
        int stav = 0;
        ::waitpid(kopie, &stav, 0);
        EXPECT_TRUE(WIFSIGNALED(stav));
        EXPECT_EQ(fs::path(slozka).parent_path(), Tmp());
        EXPECT_TRUE(fs::exists(fs::path(slozka) / "H5.1000.DAT")) << slozka;
        return slozka;
    }
    // One line of an earlier version's set record: "<inode> <size> <modified> <file>".
    static std::string RadekZaznamu(const fs::path& file) {
        struct stat st {};
        EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
        return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
               std::to_string(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                              st.st_mtim.tv_nsec) +
               " " + file.string() + "\n";
    }
    // The set an earlier version unpacked into tmp itself and named in its record.
    std::vector<fs::path> SadaStarsiVerze() {
        const std::vector<fs::path> soubory = {Tmp() / "H4.1.DAT", Tmp() / "H4.2.DAT"};
        std::string zaznam;
        for (const fs::path& p : soubory) {
            Zapis(p);
            zaznam += RadekZaznamu(p);
        }
        Zapis(ZaznamSady(folder.Path()), zaznam);
        return soubory;
    }
    // Every kind of the program's leftovers.
    std::vector<fs::path> Pozustatky() {
        std::vector<fs::path> pozustatky = {
            apptest::DocasnyZapisu(Data() / "H5.12.DAT"),
            apptest::DocasnyZapisu(Data() / "H5.1000.DAT"),
            apptest::DocasnyZapisu(Data() / "H5.CSV"),
            apptest::DocasnyZapisu(Data() / "H5_20261213-101500.zip"),
            apptest::DocasnyZapisu(Data() / "H5.zip.jrn"),
            apptest::DocasnyZapisu(Tmp() / "E.BIN"),
            apptest::DocasnyZapisu(folder.Path() / "Zorvida.ini"),
            SadaZabitehoProgramu(),
        };
        for (const fs::path& p : SadaStarsiVerze())
            pozustatky.push_back(p);
        return pozustatky;
    }
    // The user's own files beside them.
    std::vector<fs::path> Vlastni() {
        const std::vector<fs::path> vlastni = {Data() / "H5.12.DAT", Tmp() / "E.BIN",
                                               Tmp() / "H5.7.DAT", Tmp() / "H5.1.DAT"};
        for (const fs::path& p : vlastni)
            Zapis(p, "vlastni");
        // Since then the user put a file of his own in the place of one the record names,
        // and wrote his own text into another.
        Zapis(Tmp() / "nove", "dva");
        fs::rename(Tmp() / "nove", Tmp() / "H4.2.DAT");
        std::vector<fs::path> vse = vlastni;
        vse.push_back(Tmp() / "H4.2.DAT");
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
    SKIP_WITHOUT_USER_XATTRS();
    const std::vector<fs::path> pozustatky = Pozustatky();
    std::vector<fs::path> vlastni = Vlastni();
    // The earlier version's file replaced by the user's is his now.
    std::erase(vlastni, Tmp() / "H4.2.DAT");
    auto program = Spust();
    for (const fs::path& p : pozustatky)
        EXPECT_TRUE(p == Tmp() / "H4.2.DAT" || !fs::exists(p)) << p;
    EXPECT_FALSE(fs::exists(ZaznamSady(folder.Path())));
    for (const fs::path& p : vlastni)
        EXPECT_EQ(apptest::ReadText(p), "vlastni") << p;
    EXPECT_EQ(apptest::ReadText(Tmp() / "H4.2.DAT"), "dva");
    program->Shutdown();
    // Seven temporaries, the set's folder, the earlier version's file still its own.
    EXPECT_NE(apptest::ReadText(folder.Path() / "zorvida.log")
                  .find("[677] Odstraněny pozůstatky přerušeného běhu programu: 9"),
              std::string::npos);
}

// Names that look like the program's temporaries or unpacked sets but are not its own:
// another program's or the user's files and folders, whatever the heat part of the name,
// are kept beside each kind of real leftover, which goes.
TEST_F(LeftoversTest, NamesLikeTheProgramsOwnAreKept) {
    SKIP_WITHOUT_USER_XATTRS();
    struct TPripad {
        fs::path Cesta;
        bool Slozka; // a folder with a file in it
    };
    const TPripad podobne[] = {
        {Data() / "photos.zip.tmp000001", false},
        {Data() / "notes.zip.tmpAB12cd", false},
        {Data() / "report.CSV.tmpQwErTy", false},
        {Data() / "H5.12.DAT.tmpAb12Cd", false},
        {Data() / "H5.zip.jrn.tmpAb12Cd", false},
        {Data() / "H5.CSV.zorvida-AbC12", false},  // five letters
        {Data() / "H5.CSV.zorvida-Ab-d12", false}, // not mkstemp's letters
        {Data() / "H5.CSV.zorvida-12-AbCd12", false},
        {Data() / "H5.CSV.zorvida_AbCd12", false},
        {Data() / "H5.CSV.Zorvida-AbCd12", false}, // another program's
        {Data() / ".zorvida-AbCd12", false},       // no name before the mark
        {Data() / "H5.CSV.zorvida-AbCd12.bak", false},
        {Tmp() / "E.BIN.tmpUSER01", false},
        {Tmp() / ".rozbaleni-USER01", true},
        {Tmp() / "rozbaleni-Ab12Cd", true},
        {Tmp() / ".sada-USER01", true},
        {Tmp() / "fotky.zorvida-AbCd12", true}, // a folder, but no unpacked set
        {Tmp() / ".sada.zorvida-AbC12", true},
        {folder.Path() / "Zorvida.ini.tmpAb12Cd", false},
        {folder.Path() / ".rozbalena-sada.lst.bak", false},
        // The mark and six letters or digits, as a user names his own copies.
        {folder.Path() / "Zorvida.ini.zorvida-backup", false},
        {folder.Path() / "photo.jpg.zorvida-2024ab", false},
        {folder.Path() / ".rozbalena-sada.lst.zorvida-backup", false},
        {Data() / "H5.CSV.zorvida-export", false},
        {Data() / "H5.CSV.zorvida-copy01", false},
        {Data() / "H5.12.DAT.zorvida-backup", false},
        {Data() / "H5.zip.zorvida-before", false},
        {Data() / "H5.zip.jrn.zorvida-old001", false},
        {Tmp() / "notes.zorvida-before", false},
        {Tmp() / "E.BIN.zorvida-backup", false},
        {Tmp() / ".sada.zorvida-backup", true},
        {Tmp() / ".sada.zorvida-Ab12Cd", true},
    };
    const std::vector<fs::path> pozustatky = Pozustatky();
    for (const TPripad& p : podobne)
        Zapis(p.Slozka ? p.Cesta / "soubor" : p.Cesta, "cizi");
    // A link under a temporary's name: the program makes no links.
    const fs::path odkaz = apptest::DocasnyZapisu(Tmp() / "E.BIN");
    fs::remove(odkaz);
    fs::create_symlink(Data() / "photos.zip.tmp000001", odkaz);

    auto program = Spust();
    for (const TPripad& p : podobne)
        EXPECT_EQ(apptest::ReadText(p.Slozka ? p.Cesta / "soubor" : p.Cesta), "cizi") << p.Cesta;
    EXPECT_TRUE(fs::is_symlink(odkaz));
    for (const fs::path& p : pozustatky)
        EXPECT_FALSE(fs::exists(p)) << p;
}

// Folders that another running program holds are left as they are.
TEST_F(LeftoversTest, FoldersAnotherRunningProgramHoldsAreNotCleaned) {
    SKIP_WITHOUT_USER_XATTRS();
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

// A set loaded by a program that ends normally goes with it: its folder inside tmp, and
// nothing else of tmp.
TEST_F(LeftoversTest, ANormalEndLeavesNoSet) {
    ASSERT_TRUE(ziptest::WriteZip(folder.Path() / "H6.zip", {{"H6.1.DAT", apptest::Vysledek(1)},
                                                             {"H6.2.DAT", apptest::Vysledek(2)}}));
    auto program = Spust();
    program->Main()->OpenResultFile((folder.Path() / "H6.zip").string());
    ASSERT_EQ(program->Main()->ResultSet().FileSetSize(), 2);
    const fs::path slozka = fs::path(program->Main()->ResultSet().FileSet[1]).parent_path();
    EXPECT_EQ(slozka.parent_path(), Tmp());
    EXPECT_EQ(apptest::ReadText(slozka / "H6.2.DAT"), apptest::Vysledek(2));
    program->Shutdown();
    EXPECT_TRUE(fs::is_empty(Tmp()));
    EXPECT_FALSE(fs::exists(ZaznamSady(folder.Path())));
}

// A user's file of a member's name in the temporary folder is neither replaced when the set
// is loaded nor removed when the program ends.
TEST_F(LeftoversTest, LoadingASetKeepsTheUsersFilesOfTheSameNames) {
    ASSERT_TRUE(
        ziptest::WriteZip(folder.Path() / "700001.zip", {{"700001.1.DAT", apptest::Vysledek(1)},
                                                         {"700001.2.DAT", apptest::Vysledek(2)},
                                                         {"700001.3.DAT", apptest::Vysledek(3)}}));
    Zapis(Tmp() / "700001.3.DAT", "vlastni");
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const ino_t puvodni = inode(Tmp() / "700001.3.DAT");
    auto program = Spust();
    program->Main()->OpenResultFile((folder.Path() / "700001.zip").string());
    ASSERT_EQ(program->Main()->ResultSet().FileSetSize(), 3);
    EXPECT_EQ(apptest::ReadText(Tmp() / "700001.3.DAT"), "vlastni");
    EXPECT_EQ(inode(Tmp() / "700001.3.DAT"), puvodni);
    EXPECT_EQ(apptest::ReadText(program->Main()->ResultSet().FileSet[2]), apptest::Vysledek(3));
    program->Shutdown();
    EXPECT_EQ(apptest::ReadText(Tmp() / "700001.3.DAT"), "vlastni");
}

} // namespace
