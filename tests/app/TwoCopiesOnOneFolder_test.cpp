// Two copies of the program on the same folders, as two processes: the test is the first
// copy, a second run of this test program (DISABLED_DruhaKopieProgramu) the second, which
// starts on the same program folder, loads a set when told and ends. The second copy's
// start never cleans what the first is writing, and each copy's unpacked set is its own.
#include "app/UFFile.h"
#include "app/UFNastaveni.h"
#include "app/UMain.h"
#include "app/UPathEdit.h"
#include "app/UVypocet.h"
#include "app/UZorvida.h"
#include "app/Udglobal.h"
#include "platform/AtomicFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultSetGuiFixture.h"
#include "tests/support/UserXattrs.h"
#include "tests/support/ZipTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* PromennaSlozky = "ZORVIDA_DRUHA_KOPIE";
constexpr const char* PromennaSady = "ZORVIDA_DRUHA_KOPIE_SADA";

// Runs the second copy on the program folder (loading the archive, when given) and calls
// mezitim again and again while it runs. Its exit code, -1 when it did not end by itself.
int DruhaKopie(const fs::path& slozka, const fs::path& sada = {},
               const std::function<void()>& mezitim = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(PromennaSlozky, QString::fromStdString(slozka.string()));
    if (!sada.empty())
        env.insert(PromennaSady, QString::fromStdString(sada.string()));
    QProcess kopie;
    kopie.setProcessEnvironment(env);
    kopie.setProcessChannelMode(QProcess::ForwardedChannels);
    kopie.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_DruhaKopieProgramu.*"});
    if (!kopie.waitForStarted(60000))
        return -1;
    QElapsedTimer cas;
    cas.start();
    // A hung copy cannot hang the test.
    while (kopie.state() != QProcess::NotRunning && !kopie.waitForFinished(20) &&
           cas.elapsed() < 300000)
        if (mezitim)
            mezitim();
    if (kopie.state() != QProcess::NotRunning) {
        kopie.kill();
        kopie.waitForFinished();
        return -1;
    }
    return kopie.exitStatus() == QProcess::NormalExit ? kopie.exitCode() : -1;
}

ino_t Inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class DveKopieTest : public ::testing::Test {
protected:
    std::unique_ptr<TZorvida> Spust() {
        auto program =
            std::make_unique<TZorvida>(TStartOptions{folder.Path(), "zorvida", {}, false});
        program->Start();
        return program;
    }

    apptest::TempFolder folder;
};

// A folder the first copy writes into although it was not its folder at its start (set in
// "Nastavení", or made by Start) is held from then on: the second copy's start leaves the
// first copy's temporary there alone.
TEST_F(DveKopieTest, FoldersACopyTookUpAfterItsStartAreHeld) {
    SKIP_WITHOUT_USER_XATTRS(); // unmarked, the temporary is kept whoever holds the folder
    struct TPripad {
        const char* Nazev;
        const char* Pole; // the folder's field in "Nastavení"
        bool Existuje;    // the folder exists before it is set; otherwise Start makes it
        const char* Soubor;
    };
    const TPripad pripady[] = {
        {"data folder set in Nastavení", "AdvDirectoryEditDate", true, "700002.CSV"},
        {"data folder made by Start", "AdvDirectoryEditDate", false, "700002.CSV"},
        {"temporary folder set in Nastavení", "AdvDirectoryEditTmp", true, "E.BIN"},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        const fs::path nova =
            folder.Path() / (std::string("nova-") + p.Pole + (p.Existuje ? "" : "-start"));
        if (p.Existuje)
            fs::create_directories(nova);
        auto prvni = Spust();
        {
            TFNastaveni nastaveni(*prvni->Global());
            nastaveni.PathEdit(QLatin1String(p.Pole))
                ->SetText(QString::fromStdString(nova.string()));
            nastaveni.OkClick();
        }
        if (!p.Existuje) {
            TVypocetNotifyMain notify(prvni->Main());
            TVypocet vypocet(*prvni->Global(), notify);
            TVypocetVolby volby;
            volby.VypKrok = 1e6; // refused by the stability bound once the folder is made
            apptest::MessageCapture zpravy;
            vypocet.Start(volby);
            vypocet.StopAndWait();
            ASSERT_TRUE(fs::is_directory(nova));
        }
        const fs::path docasny = apptest::DocasnyZapisu(nova / p.Soubor);
        EXPECT_EQ(DruhaKopie(folder.Path()), 0);
        EXPECT_TRUE(fs::exists(docasny)) << docasny;
        prvni->Shutdown();
    }
}

// The first copy loads heat 700002 and steps through it while the second loads the same
// archive, opens it and ends: the first copy's files stay its own and in place, and each
// copy removes only its own set.
TEST_F(DveKopieTest, EachCopysSetIsItsOwn) {
    ziptest::TMembers members;
    for (int n = 1; n <= 300; ++n)
        members.emplace_back(JmenoVysledku("700002", n), apptest::Vysledek(n));
    const fs::path archive = folder.Path() / "700002.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, members, ZIP_CM_STORE));

    auto prvni = Spust();
    TMain& okno = *prvni->Main();
    {
        TFFile vyber(okno, *prvni->Global());
        ASSERT_TRUE(vyber.NactiSoubor(archive.string()));
    }
    const std::vector<std::string> sada = okno.ResultSet().FileSet;
    ASSERT_EQ(sada.size(), 300u);
    std::map<std::string, ino_t> inody;
    for (const std::string& file : sada)
        inody[file] = Inode(file);
    const auto zobrazena = [&] { return prvni->Global()->TemperatureFile.GetT(0, 0, 0); };

    // Stepping goes on while the second copy runs.
    int kroky = 0, spatne = 0;
    okno.Prvni();
    const auto krok = [&] {
        okno.Dalsi();
        if (okno.ResultSet().FileSetIndex == 299)
            okno.Prvni();
        ++kroky;
        if (zobrazena() != apptest::Teplota(okno.ResultSet().FileSetIndex + 1))
            ++spatne;
    };
    EXPECT_EQ(DruhaKopie(folder.Path(), archive, krok), 0);
    EXPECT_GT(kroky, 0);
    EXPECT_EQ(spatne, 0);

    // The first copy's set is as it was, and every file of it still opens.
    EXPECT_EQ(okno.ResultSet().FileSet, sada);
    for (const std::string& file : sada)
        EXPECT_EQ(Inode(file), inody[file]) << file;
    okno.Prvni();
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(okno.ResultSet().FileSetIndex, i);
        EXPECT_EQ(zobrazena(), apptest::Teplota(i + 1)) << i;
        okno.Dalsi();
    }
    // The second copy took its set with it; the first copy's goes when it ends.
    const fs::path tmp = prvni->Global()->Setting.AdrTmp;
    std::vector<fs::path> vTmp;
    for (const auto& e : fs::recursive_directory_iterator(tmp))
        if (e.is_regular_file())
            vTmp.push_back(e.path());
    EXPECT_EQ(vTmp.size(), 300u);
    prvni->Shutdown();
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The second copy: started by the tests above on their program folder, never by itself.
TEST(DISABLED_DruhaKopieProgramu, BeziNaStejnychAdresarich) {
    const char* slozka = std::getenv(PromennaSlozky);
    ASSERT_NE(slozka, nullptr) << "the second copy of the two-copies tests";
    TZorvida program(TStartOptions{slozka, "druha", {}, false});
    program.Start();
    if (const char* sada = std::getenv(PromennaSady)) {
        {
            TFFile vyber(*program.Main(), *program.Global());
            ASSERT_TRUE(vyber.NactiSoubor(sada));
        }
        ASSERT_GT(program.Main()->ResultSet().FileSetSize(), 0);
        program.Main()->Prvni();
        EXPECT_EQ(program.Global()->TemperatureFile.GetT(0, 0, 0), apptest::Teplota(1));
    }
    program.Shutdown();
}

} // namespace
