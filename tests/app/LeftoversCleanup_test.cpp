// The start cleans what a killed program left: the files and folders it made for itself
// alone, which carry its mark (temporaries of cut writes in the data, temporary and program
// folders, unpacked sets), and the set an earlier version's record names; nothing else,
// whatever its name looks like, and nothing in folders that another running program holds.
#include "app/UMain.h"
#include "app/UResultSet.h"
#include "app/UUklid.h"
#include "app/UZorvida.h"
#include "app/Udglobal.h"
#include "model/UoJmenoVysledku.h"
#include "platform/AtomicFile.h"
#include "platform/FolderLock.h"
#include "platform/IniStore.h"
#include "platform/ZipArchive.h"
#include "results/UtSaveFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultSetGuiFixture.h"
#include "tests/support/UserXattrs.h"
#include "tests/support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>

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
    // A copy as a user makes it, by the commands he uses, attributes and all.
    static bool Kopiruj(const fs::path& z, const fs::path& kam, const std::string& jak) {
        const std::string a = "'" + z.string() + "'", b = "'" + kam.string() + "'";
        std::string prikaz;
        if (jak == "cp -a")
            prikaz = "cp -a " + a + " " + b;
        else if (jak == "mv") // a copy kept under a name of its own, then renamed
            prikaz = "cp -a " + a + " " + b + ".kopie && mv " + b + ".kopie " + b;
        else if (jak == "tar --xattrs")
            prikaz = "tar --xattrs --xattrs-include='*' -C '" + z.parent_path().string() +
                     "' --transform='s,^" + z.filename().string() + "$," + kam.filename().string() +
                     ",' -cf - '" + z.filename().string() +
                     "' | tar --xattrs --xattrs-include='*' -C '" + kam.parent_path().string() +
                     "' -xf -";
        return std::system(prikaz.c_str()) == 0 && fs::exists(kam);
    }
    // Every kind of file the program finishes, each made by the routine that makes it.
    std::vector<fs::path> HotoveSoubory() {
        const fs::path archiv = Data() / "500001.zip";
        const fs::path obrazek = Data() / "H8.jpg", graf = Data() / "H8.png";
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        bool existuje = false;
        EXPECT_TRUE(TIniStore(folder.Path() / "Zorvida.ini").Save());
        EXPECT_TRUE(CreateFileOnce(Data() / "H8.CSV", "a;b;\n", existuje));
        EXPECT_TRUE(WriteFileAtomic(Data() / "H8.12.DAT", apptest::Vysledek(12)));
        EXPECT_TRUE(WriteFileAtomic(Data() / "500001.1.DAT", apptest::Vysledek(1)));
        EXPECT_TRUE(MoveToZip(archiv, Data() / "500001.1.DAT"));
        EXPECT_TRUE(WriteFileAtomic(ZurnalZip(Data() / "H8.zip"), "zurnal"));
        EXPECT_TRUE(WriteFileAtomic(Tmp() / "E.BIN", std::string(12, '\0')));
        EXPECT_TRUE(SaveJpeg(image, QString::fromStdString(obrazek.string())));
        EXPECT_TRUE(SaveRenderedFile(QString::fromStdString(graf.string()),
                                     [&](QIODevice& out) { return image.save(&out, "PNG"); }));
        return {folder.Path() / "Zorvida.ini",
                Data() / "H8.CSV",
                Data() / "H8.12.DAT",
                archiv,
                ZurnalZip(Data() / "H8.zip"),
                Tmp() / "E.BIN",
                obrazek,
                graf};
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
// are kept beside each kind of real leftover, which goes. So are the copies a user makes
// of every kind of file the program finishes, with their attributes, under such names.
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

    // Copies of what the program finished, and of an unpacked set's file and folder.
    std::vector<fs::path> hotove = HotoveSoubory();
    TRozbaleneSoubory nactena;
    {
        ASSERT_TRUE(ziptest::WriteZip(Data() / "H9.zip", {{"H9.1.DAT", apptest::Vysledek(1)}}));
        TRozbaleni rizeni;
        rizeni.Predchozi = &nactena;
        ASSERT_EQ(RozbalSadu(Data() / "H9.zip", Tmp(), rizeni).size(), 1u);
        hotove.push_back(nactena.Slozka() / "H9.1.DAT");
    }
    std::vector<std::pair<fs::path, std::string>> kopie; // each copy, what it holds
    for (const fs::path& z : hotove) {
        const fs::path kam = z.parent_path() == nactena.Slozka() ? Tmp() : z.parent_path();
        const std::string jmeno = z.filename().string();
        for (const auto& [pripona, jak] :
             {std::pair{".zorvida-zaloha", "cp -a"}, std::pair{".zorvida-old002", "mv"},
              std::pair{".zorvida-tar001", "tar --xattrs"}}) {
            const fs::path k = kam / (jmeno + pripona);
            EXPECT_TRUE(Kopiruj(z, k, jak)) << jak << " " << k;
            kopie.emplace_back(k, apptest::ReadText(z));
        }
    }
    const fs::path kopieSady = Tmp() / "sada.zorvida-kopie1";
    ASSERT_TRUE(Kopiruj(nactena.Slozka(), kopieSady, "cp -a"));
    nactena.Odstran(); // the copies outlive the set
    // A link under a temporary's name: the program makes no links.
    const fs::path odkaz = apptest::DocasnyZapisu(Tmp() / "E.BIN");
    fs::remove(odkaz);
    fs::create_symlink(Data() / "photos.zip.tmp000001", odkaz);

    auto program = Spust();
    for (const TPripad& p : podobne)
        EXPECT_EQ(apptest::ReadText(p.Slozka ? p.Cesta / "soubor" : p.Cesta), "cizi") << p.Cesta;
    EXPECT_TRUE(fs::is_symlink(odkaz));
    for (const auto& [k, obsah] : kopie)
        EXPECT_TRUE(fs::exists(k) && apptest::ReadText(k) == obsah) << k;
    EXPECT_EQ(apptest::ReadText(kopieSady / "H9.1.DAT"), apptest::Vysledek(1));
    for (const fs::path& p : pozustatky)
        EXPECT_FALSE(fs::exists(p)) << p;
}

// The finished files an earlier version left marked lose the mark at the start, so the
// user's copies of them are his own from then on.
TEST_F(LeftoversTest, AnEarlierVersionsFinishedFilesLoseTheMark) {
    SKIP_WITHOUT_USER_XATTRS();
    const fs::path hotove[] = {Data() / "500001.zip", Data() / "500001.CSV", Tmp() / "E.BIN",
                               folder.Path() / "Zorvida.ini"};
    for (const fs::path& p : hotove)
        fs::rename(apptest::DocasnyZapisu(p), p); // finished as an earlier version did
    Spust()->Shutdown();
    for (const fs::path& p : hotove)
        ASSERT_TRUE(Kopiruj(p, p.string() + ".zorvida-backup", "cp -a")) << p;
    Spust()->Shutdown();
    for (const fs::path& p : hotove)
        EXPECT_TRUE(fs::exists(p.string() + ".zorvida-backup")) << p;
}

// Where a folder keeps no marks the start says so, once for each folder: what a kill
// leaves there stays, in the temporary folder an unpacked set too.
TEST_F(LeftoversTest, TheStartSaysWhichFoldersKeepNoMarks) {
    const std::string dat = "dočasné soubory přerušených zápisů, které další start neodstraní";
    const std::string sada = "dočasné soubory a rozbalená sada výsledků načítané tavby (u "
                             "ukázkové tavby asi 230 MB), které další start neodstraní";
    const auto text = [](const fs::path& f, const std::string& zbude) {
        return "Adresář " + f.string() +
               " neuchovává značky dočasných souborů (rozšířené atributy): po násilném "
               "ukončení programu v něm zůstanou " +
               zbude;
    };
    struct TPripad {
        const char* Nazev;
        std::set<fs::path> BezZnacek;
        std::vector<apptest::MessageCapture::TMessage> Hlaseni;
    };
    const TPripad pripady[] = {
        {"all keep marks", {}, {}},
        {"temporary folder", {Tmp()}, {{1165, text(Tmp(), sada)}}},
        {"data and program folders",
         {Data(), folder.Path()},
         {{1165, text(folder.Path(), dat)}, {1165, text(Data(), dat)}}},
        {"every folder",
         {folder.Path(), Data(), Tmp()},
         {{1165, text(folder.Path(), dat)}, {1165, text(Data(), dat)}, {1165, text(Tmp(), sada)}}},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        int zkousek = 0;
        apptest::MessageCapture log;
        // The temporary folder named twice, and a folder not there.
        OhlasSlozkyBezZnacek(
            {folder.Path(), Data(), Tmp(), Data() / ".." / "tmp", folder.Path() / "chybi"}, Tmp(),
            [&](const fs::path& f) {
                ++zkousek;
                return p.BezZnacek.count(f) > 0;
            });
        EXPECT_EQ(log.Messages(), p.Hlaseni);
        EXPECT_EQ(zkousek, 3); // each existing folder once
    }
    // The real start on the test's folders says it exactly where they keep no marks.
    apptest::MessageCapture log;
    Spust()->Shutdown();
    EXPECT_EQ(log.Count(1165, text(Tmp(), sada)), TempFolderKeepsUserXattrs() ? 0 : 1);
    EXPECT_EQ(log.Count(1165), TempFolderKeepsUserXattrs() ? 0 : 3);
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
