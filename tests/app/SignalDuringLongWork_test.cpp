// A signal (SIGTERM, SIGINT, SIGHUP) during a long work on a worker (a heat's result set
// unpacked from the chooser or from the main window, a measured-data file, a workbook, the
// machine's workbook being read) cancels the work, and the program then ends the normal way:
// the message loop ends, the settings are saved, nothing unpacked is left in the temporary
// folder. The worker is held at a known point until it is cancelled.
#include "app/UFFile.h"
#include "app/UFStroj.h"
#include "app/UFxls.h"
#include "app/UMain.h"
#include "app/UPrubehPrace.h"
#include "app/USignaly.h"
#include "app/UZorvida.h"
#include "app/Udglobal.h"
#include "model/UoJmenoVysledku.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultSetGuiFixture.h"
#include "tests/app/RozbalovaniTestSupport.h"
#include "tests/support/ZipTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

enum class TPrace { VyberTavby, OtevreniSady, MerenaData, Sesit, SesitStroje };

struct TPripad {
    int Signal;
    TPrace Prace;
};

std::string JmenoPrace(TPrace prace) {
    switch (prace) {
    case TPrace::VyberTavby:
        return "UnpackFromTheChooser";
    case TPrace::OtevreniSady:
        return "UnpackFromTheMainWindow";
    case TPrace::MerenaData:
        return "MeasuredDataRead";
    case TPrace::Sesit:
        return "WorkbookRead";
    case TPrace::SesitStroje:
        return "MachineWorkbookRead";
    }
    return "";
}

// Holds every work with progress at its start until it is told to stop (at most some ten
// seconds, so that a fault cannot hang the test).
struct TZdrzenaPrace {
    std::atomic<bool> Drzi{false};
    std::atomic<bool> Zruseno{false};
    TZdrzenaPrace() {
        ZacatekPrace = [this](TPrubehPrace& prace) {
            for (int i = 0; i < 10000 && !prace.Zrusit; ++i) {
                Drzi = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Zruseno = prace.Zrusit.load();
        };
    }
    ~TZdrzenaPrace() { ZacatekPrace = nullptr; }
};

class SignalDuringLongWork : public ::testing::TestWithParam<TPripad> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TSignaly::Zablokuj()); }

    void SetUp() override {
        program.Start();
        ASSERT_NE(program.Main(), nullptr);
        ASSERT_TRUE(signaly.Platny());
        UkonciNaSignal(signaly, [this] { return program.Main(); });
        rozbaleni.emplace(program.Main()->Rozbalovani());
    }

    // The heat's archive of three result files.
    fs::path archiv() const {
        ziptest::TMembers members;
        for (int n = 1; n <= 3; ++n)
            members.emplace_back(JmenoVysledku("H7", n), apptest::Vysledek(n));
        const fs::path file = folder / "H7.zip";
        EXPECT_TRUE(ziptest::WriteZip(file, members, ZIP_CM_STORE));
        return file;
    }

    // The signal, once the work is held: from the event loop the work waits in.
    void signalPriPraci(int signal) {
        QTimer::singleShot(0, program.Main(), [this, signal] {
            if (apptest::WaitFor([this] { return rozbaleni->Drzi.load() || zdrzena.Drzi.load(); },
                                 10000))
                ::raise(signal);
        });
    }

    // Work in the modal form that the action opens, once it is open.
    void veFormulari(const QString& akce, std::function<void(QWidget& formular)> prace) {
        QTimer::singleShot(0, program.Main(), [prace = std::move(prace)] {
            QWidget* formular = QApplication::activeModalWidget();
            ASSERT_NE(formular, nullptr);
            prace(*formular);
        });
        program.Main()->Action(akce)->trigger();
    }

    // Starts the work; the signal comes while it is held. dobehla is set once it is over.
    void zacni(TPrace prace, int signal) {
        TMain& main = *program.Main();
        TDataGlobal& g = *program.Global();
        const std::string sesit = std::string(ZORVIDA_TEST_DATA) + "/workbooks/openpyxl_stroj.xlsx";
        switch (prace) {
        case TPrace::VyberTavby: {
            const QString soubor = QString::fromStdString(archiv().string());
            veFormulari(QStringLiteral("ANactiTavbu"), [this, soubor, signal](QWidget& w) {
                auto& vyber = dynamic_cast<TFFile&>(w);
                vyber.SetCurrentFile(soubor);
                ASSERT_EQ(vyber.CurrentFile(), soubor);
                signalPriPraci(signal);
                vyber.OkClick();
            });
            break;
        }
        case TPrace::OtevreniSady:
            signalPriPraci(signal);
            main.OpenResultFile(archiv().string());
            break;
        case TPrace::MerenaData:
            // The viewer reads its file as it opens.
            folder.Write("data.csv", "datum;cas;delka;teplota\n1.1.2020;10:00:00;1;5\n");
            g.Setting.FileNameCSV = (folder / "data.csv").string();
            signalPriPraci(signal);
            main.Action(QStringLiteral("ACSVwork"))->trigger();
            break;
        case TPrace::Sesit:
            veFormulari(QStringLiteral("Axls"), [this, sesit, signal](QWidget& w) {
                auto& prohlizec = dynamic_cast<TFxls&>(w);
                prohlizec.EditJmena()->setText(QString::fromStdString(sesit));
                signalPriPraci(signal);
                prohlizec.Nacteni();
            });
            break;
        case TPrace::SesitStroje:
            g.Setting.SouborStroj = sesit;
            veFormulari(QStringLiteral("AStroj"), [this, signal](QWidget& w) {
                signalPriPraci(signal);
                dynamic_cast<TFStroj&>(w).JvImgBtnXlsClick();
            });
            break;
        }
        dobehla = true;
    }

    std::vector<std::string> souboryVTmp() const {
        std::vector<std::string> soubory;
        for (const auto& e : fs::recursive_directory_iterator(adrTmp))
            if (e.is_regular_file())
                soubory.push_back(e.path().string());
        return soubory;
    }

    apptest::TempFolder folder;
    TZorvida program{TStartOptions{folder.Path(), "zorvida", {}, false}};
    TSignaly signaly;
    std::optional<apptest::TZdrzeneRozbaleni> rozbaleni;
    TZdrzenaPrace zdrzena;
    bool dobehla = false;
    fs::path adrTmp;
};

TEST_P(SignalDuringLongWork, CancelsItThenTheProgramEndsInOrder) {
    const auto [signal, prace] = GetParam();
    const std::string jmeno = TSignaly::Jmeno(signal);
    adrTmp = program.Global()->Setting.AdrTmp;
    QTimer::singleShot(0, program.Main(), [this, prace = prace, signal = signal] {
        zacni(prace, signal);
    });
    // Only against a hang: the program that goes on after the signal is ended here.
    bool zastaven = false;
    QTimer hlidac;
    hlidac.setSingleShot(true);
    QObject::connect(&hlidac, &QTimer::timeout, [&zastaven] {
        zastaven = true;
        QCoreApplication::exit(1);
    });
    hlidac.start(30000);
    const int vysledek = program.Run();
    hlidac.stop();
    EXPECT_FALSE(zastaven) << "the program went on after " << jmeno;
    EXPECT_EQ(vysledek, 0);
    EXPECT_TRUE(dobehla);
    EXPECT_TRUE(rozbaleni->Zruseno.load() || zdrzena.Zruseno.load()) << "the work was not cancelled";
    program.Shutdown();

    const std::vector<std::string> log = apptest::Lines(apptest::ReadText(folder / "zorvida.log"));
    const int konec = apptest::FindLine(log, "Konec programu (" + jmeno + ")");
    ASSERT_GE(konec, 0);
    EXPECT_GT(apptest::FindLine(log, "[100] Uložení konfigurace do INI souboru", konec), konec);
    EXPECT_TRUE(fs::exists(folder / "Zorvida.ini"));
    EXPECT_EQ(souboryVTmp(), std::vector<std::string>{});
}

std::vector<TPripad> Pripady() {
    std::vector<TPripad> pripady;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        for (TPrace prace : {TPrace::VyberTavby, TPrace::OtevreniSady, TPrace::MerenaData,
                             TPrace::Sesit, TPrace::SesitStroje})
            pripady.push_back({signal, prace});
    return pripady;
}

INSTANTIATE_TEST_SUITE_P(SignalsAndWorks, SignalDuringLongWork, ::testing::ValuesIn(Pripady()),
                         [](const ::testing::TestParamInfo<TPripad>& info) {
                             return std::string(TSignaly::Jmeno(info.param.Signal)) + "_" +
                                    JmenoPrace(info.param.Prace);
                         });

} // namespace
