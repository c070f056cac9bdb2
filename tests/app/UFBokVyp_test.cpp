// The calculation panel and dialog on the main window with the demo casting case on a
// coarse grid: the values Start, "Změna", Stop and the dialog's OK write into the
// settings, the button states across a run (Start offered again only once the run and its
// results work have ended), the refusal of an unstable step, an error end, a run to the
// steady state with its six progress fields, the dialog's chart, the demo replay and its
// UTF-16 file, and the shut-down of a running calculation.
#include "app/UFBokVyp.h"

#include "AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"
#include "app/UFVypocet.h"
#include "app/UListHlaseni.h"
#include "app/UMain.h"
#include "app/USignaly.h"
#include "app/UZorvida.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "results/UtGraphEx.h"
#include "support/FirebirdTestSupport.h"
#include "support/Psani.h"
#include "support/ZipTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

void HrubaSit(TDataGlobal& g) {
    apptest::HrubaSitDema(g.Slab);
}

class BokVypTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        db = ConnectModelDatabase(*global);
        ASSERT_EQ(global->Slab.nz, 1601) << "the demo case is loaded";
        HrubaSit(*global);
        main = std::make_unique<TMain>(*global);
        panel = InstallCalculationPanel(*main, *global);
        panel->ShowError = [this](const QString& text) { chyby.push_back(text.toStdString()); };
        // Within the stability bound of the coarse grid (1.7 s), steps of 1.6 and 2.4 s.
        panel->AdvSpinEditKrok()->setValue(1.6);
        panel->AdvSpinEditTisk()->setValue(40.0);
        panel->AdvSpinEditVynechani()->setValue(6);
        panel->CheckBoxStacionarni()->setChecked(true);
    }
    void TearDown() override {
        if (panel)
            panel->StopAndWait();
        main.reset();
        db.reset();
        global.reset();
    }
    // Stop and the end of the run handled on this thread.
    void Zastav() {
        panel->JvImgBtnStopClick();
        ASSERT_TRUE(apptest::WaitFor([&] { return !panel->RunActive(); }, 300000));
    }
    bool Tlacitka(bool start, bool zmena, bool stop) const {
        return panel->JvImgBtnStart()->isEnabled() == start &&
               panel->JvImgBtnZmena()->isEnabled() == zmena &&
               panel->JvImgBtnStop()->isEnabled() == stop;
    }

    TTempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::shared_ptr<TDMFIB> db;
    std::unique_ptr<TMain> main;
    TFBokVyp* panel = nullptr;
    std::vector<std::string> chyby;
};

TEST_F(BokVypTest, SitsOnThePageVypocetAndEnablesF5) {
    EXPECT_EQ(main->LeftPager()->widget(0), panel);
    EXPECT_EQ(main->LeftPager()->tabText(0), QStringLiteral("Výpočet"));
    QAction* vypocet = main->Action(QStringLiteral("AVypocet"));
    EXPECT_TRUE(vypocet->isEnabled());
    EXPECT_EQ(vypocet->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(Tlacitka(true, false, false));
    EXPECT_FALSE(panel->DemoActive());
}

TEST_F(BokVypTest, StartWritesThePanelValuesBeforeTheSolverAndStopEndsTheRun) {
    global->Setting.VypKrok = 1.0;
    global->Setting.VypTisk = 100.0;
    global->Setting.RedeniTisku = 3;
    panel->AdvSpinEditKrok()->setValue(0.7);
    panel->AdvSpinEditTisk()->setValue(20.0);
    panel->CheckBoxStacionarni()->setChecked(false);
    panel->CheckBoxREbin()->setChecked(true);
    panel->JvImgBtnStart()->click();

    ASSERT_TRUE(panel->RunActive());
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 0.7);
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 20.0);
    EXPECT_EQ(global->Setting.RedeniTisku, 6);
    EXPECT_FALSE(global->Setting.StacionarniKonec);
    EXPECT_TRUE(global->Setting.RuseniEbin);
    // The solver was created with them.
    ASSERT_NE(panel->Vypocet().Model(), nullptr);
    EXPECT_DOUBLE_EQ(panel->Vypocet().Model()->Parametry.VypKrok, 0.7);
    EXPECT_DOUBLE_EQ(panel->Vypocet().Model()->Parametry.VypTisk, 20.0);
    EXPECT_TRUE(Tlacitka(false, true, true));
    // Actions that reload the shared model are off while it runs.
    EXPECT_TRUE(main->CalculationRunning());
    EXPECT_FALSE(main->Action(QStringLiteral("Aopen"))->isEnabled());

    Zastav();
    EXPECT_FALSE(panel->Vypocet().Running());
    EXPECT_TRUE(Tlacitka(true, false, false));
    EXPECT_FALSE(main->CalculationRunning());
    EXPECT_TRUE(main->Action(QStringLiteral("Aopen"))->isEnabled());
    EXPECT_TRUE(chyby.empty());
}

TEST_F(BokVypTest, ZmenaLeavesTheSkipCountAndStopTakesIt) {
    panel->CheckBoxStacionarni()->setChecked(false);
    panel->JvImgBtnStart()->click();
    ASSERT_TRUE(panel->RunActive());
    panel->AdvSpinEditVynechani()->setValue(2);
    panel->AdvSpinEditKrok()->setValue(1.5);
    panel->AdvSpinEditTisk()->setValue(60.0);
    panel->CheckBoxOkrajNemenit()->setChecked(true);
    TMessageCapture messages;
    panel->JvImgBtnZmena()->click();
    EXPECT_EQ(global->Setting.RedeniTisku, 6);
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 1.5);
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 60.0);
    EXPECT_TRUE(global->Setting.OkrajNemenit);
    EXPECT_FALSE(messages.HasCode(889)) << "the running solver took the values";
    EXPECT_TRUE(panel->Vypocet().Running());
    // The solver now outputs every 60 s of model time (32 steps of 1.5 and 2.25 s). Only the
    // output it was counting down to when "Změna" came may still be on the old interval of
    // 40 s, so every output after the latest one it had made by then is 60 s after the one
    // before (to rounding of the model time); the window, behind the solver by outputs and
    // taking over only some of them on a busy machine, shows gaps of whole 60 s intervals
    // between those outputs.
    const TPostupResice pred = panel->Vypocet().Vysledky()->PostupResice();
    const double poZmene = pred.Platny ? pred.AktualniCas : 0.0;
    std::vector<double> casy;
    ASSERT_TRUE(apptest::WaitFor(
        [&] {
            const double t = global->TemperatureFile.AktualniCas;
            if (t > poZmene && (casy.empty() || t != casy.back()))
                casy.push_back(t);
            return casy.size() >= 4;
        },
        300000));
    for (std::size_t n = 1; n < casy.size(); ++n) {
        const double gap = casy[n] - casy[n - 1];
        EXPECT_GE(gap, 60.0 - 1e-6) << n;
        EXPECT_NEAR(gap, 60.0 * std::nearbyint(gap / 60.0), 1e-6) << n;
    }
    Zastav();
    EXPECT_EQ(global->Setting.RedeniTisku, 2);
}

TEST_F(BokVypTest, ZmenaWithoutARunningSolverDoesNothing) {
    const double krok = global->Setting.VypKrok;
    const double tisk = global->Setting.VypTisk;
    panel->AdvSpinEditKrok()->setValue(1.234);
    panel->AdvSpinEditTisk()->setValue(77.0);
    TMessageCapture messages;
    EXPECT_FALSE(panel->JvImgBtnZmena()->isEnabled());
    panel->JvImgBtnZmenaClick();
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, krok);
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, tisk);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(panel->Vypocet().Model(), nullptr);
    EXPECT_TRUE(Tlacitka(true, false, false));

    // Nor after a run has ended.
    panel->JvImgBtnStart()->click();
    ASSERT_TRUE(panel->RunActive());
    Zastav();
    const double poStopu = global->Setting.VypKrok;
    panel->AdvSpinEditKrok()->setValue(0.9);
    panel->JvImgBtnZmenaClick();
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, poStopu);
}

TEST_F(BokVypTest, AStepBeyondTheStabilityBoundIsRefused) {
    // At 10 m/min the advection along 95 mm slices alone allows less than 0.6 s.
    global->Technology.CastSpeed = 10.0;
    panel->AdvSpinEditKrok()->setValue(2.0);
    TMessageCapture messages;
    panel->JvImgBtnStart()->click();
    EXPECT_TRUE(messages.Mentions("Největší stabilní časový krok je"));
    EXPECT_FALSE(panel->RunActive());
    EXPECT_FALSE(panel->Vypocet().Running());
    EXPECT_FALSE(main->CalculationRunning());
    EXPECT_TRUE(Tlacitka(true, false, false));
}

// "Změna" refuses an interval typed beyond the field's range, with the field's name; neither
// the running solver nor the settings take it, and Stop keeps the interval in force.
TEST_F(BokVypTest, ZmenaRefusesANumberBeyondTheFieldsRange) {
    panel->CheckBoxStacionarni()->setChecked(false);
    panel->JvImgBtnStart()->click();
    ASSERT_TRUE(panel->RunActive());
    panel->show();
    Napis(panel->AdvSpinEditTisk(), QStringLiteral("2"));
    QTest::keyClick(panel->AdvSpinEditTisk(), Qt::Key_Tab);
    EXPECT_EQ(panel->AdvSpinEditTisk()->text(), QStringLiteral("2,0"));
    panel->JvImgBtnZmena()->click();
    EXPECT_TRUE(panel->Odmitnuti().contains(
        QStringLiteral("Změna nepřijata: Čas tisku [s]: hodnota 2,0 je mimo rozsah 10,0 až 1000,0")))
        << panel->Odmitnuti().toStdString();
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 40.0);
    EXPECT_DOUBLE_EQ(panel->Vypocet().Model()->Parametry.VypTisk, 40.0);
    Zastav();
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 40.0);
}

// The refusal of an unstable step shows the step the user can take where the user looks: whole
// in the calculation dialog (wrapped), in the message list (the row as high as its wrapped
// text) and first in the status bar, within the width of its panel.
TEST_F(BokVypTest, ARefusedStepShowsTheLargestStableStepWhole) {
    global->Technology.CastSpeed = 10.0;
    panel->AdvSpinEditKrok()->setValue(2.0);
    main->show();
    TFVypocet dialog(*panel, *global, main.get());
    dialog.show();
    EXPECT_TRUE(dialog.LabelHlaseni()->isHidden());
    dialog.ButtonVypocet()->click();
    EXPECT_FALSE(panel->RunActive());
    QLabel* label = dialog.LabelHlaseni();
    const QString text = label->text();
    const QString prefix = QStringLiteral("Největší stabilní časový krok je ");
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    const QString krok =
        text.mid(prefix.size(), text.indexOf(QStringLiteral(" s"), prefix.size()) - prefix.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+[.,]\\d{4}$")).match(krok).hasMatch())
        << krok.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("překračuje mez stability")));
    EXPECT_EQ(panel->Odmitnuti(), text);
    ASSERT_TRUE(apptest::WaitFor([&] {
        return label->isVisible() && label->wordWrap() &&
               label->height() >= label->heightForWidth(label->width());
    }));

    QTableWidget* list = main->ListHlaseni()->List();
    int row = -1;
    ASSERT_TRUE(apptest::WaitFor([&] {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 2)->text() == text)
                row = r;
        return row >= 0;
    }));
    const QRect potreba = list->fontMetrics().boundingRect(
        QRect(0, 0, list->columnWidth(2) - 8, 100000), Qt::TextWordWrap, text);
    EXPECT_GT(potreba.height(), list->fontMetrics().height()) << "the text wraps in the list";
    EXPECT_GE(list->rowHeight(row), potreba.height());

    const QString status = main->StatusText(0);
    EXPECT_EQ(status, text);
    EXPECT_LE(main->fontMetrics().horizontalAdvance(status.left(prefix.size() + krok.size() + 2)),
              500);

    // A start with the step named is taken, and clears the refusal.
    Napis(dialog.AdvSpinEditKrok(), krok);
    dialog.ButtonVypocet()->click();
    EXPECT_TRUE(panel->RunActive());
    EXPECT_TRUE(panel->Odmitnuti().isEmpty());
    EXPECT_TRUE(label->isHidden());
    Zastav();
}

// A run of the demo case to its steady state from the panel: six progress fields from the
// field taken over at each output; Start comes back with the end of the results work, not
// with the steady-state message.
TEST_F(BokVypTest, DemoRunEndsAtTheSteadyStateWithItsProgressFields) {
    std::atomic<int> konce{0};
    std::atomic<TEndReason> duvod{TEndReason::Chyba};
    panel->EndObserver = [&](TEndReason r) {
        duvod = r;
        ++konce;
    };
    TMessageCapture messages;
    panel->JvImgBtnStart()->click();
    ASSERT_TRUE(panel->RunActive());
    // The steady-state message while the run goes does not bring Start back.
    PostToMain(main.get(), WM_KONECVYPOCTU);
    QCoreApplication::processEvents();
    if (panel->RunActive()) {
        EXPECT_FALSE(panel->JvImgBtnStart()->isEnabled());
    }
    panel->JvImgBtnStart()->click(); // disabled: nothing happens
    panel->JvImgBtnStartClick();     // and refused when called
    EXPECT_FALSE(messages.Has(889, "Výpočet již běží"));

    bool videnoBehem = true;
    ASSERT_TRUE(apptest::WaitFor(
        [&] {
            if (panel->RunActive() && panel->JvImgBtnStart()->isEnabled())
                videnoBehem = false;
            return !panel->RunActive();
        },
        600000));
    EXPECT_TRUE(videnoBehem) << "Start was offered while the run went";
    EXPECT_EQ(konce.load(), 1);
    EXPECT_EQ(duvod.load(), TEndReason::Stacionarni);
    EXPECT_TRUE(Tlacitka(true, false, false));
    EXPECT_TRUE(messages.Has(999, "Dosažen stacionární stav"));
    EXPECT_TRUE(messages.Has(479, "Automatické zastavení výpočtu"));
    EXPECT_TRUE(chyby.empty());

    // The fields show the field taken over last, "%15.3f" etc. with "," as in the settings.
    const TTemperatureFile& pole = global->TemperatureFile;
    EXPECT_GT(pole.Odlitadelka(), 28.0);
    EXPECT_GT(pole.cislovypoctu, 0);
    const char sep = global->Setting.DecSepChar();
    const std::string ocekavane[6] = {
        FormatFixed(pole.CasodStartu, 15, 3, sep),
        FormatFixed(pole.Trvani, 15, 3, sep),
        FormatFixed(pole.TeplotniRozdil, 15, 2, sep),
        FormatFixed(pole.AktualniCas, 15, 3, sep),
        FormatFixed(pole.Odlitadelka(), 15, 2, sep),
        std::string(15 - std::to_string(pole.cislovypoctu).size(), ' ') +
            std::to_string(pole.cislovypoctu)};
    for (int i = 0; i < TFBokVyp::ProgressFieldCount; ++i)
        EXPECT_EQ(panel->ProgressField(i)->text().toStdString(), ocekavane[i]) << i;
    // The model time is a whole number of 40 s outputs, the steady state below 1 K.
    EXPECT_NEAR(std::fmod(pole.AktualniCas, 40.0), 0.0, 1e-6);
    EXPECT_LT(std::abs(pole.TeplotniRozdil), 1.0);
}

TEST_F(BokVypTest, AnErrorEndOffersStartAgainAndShowsTheMessage) {
    panel->CheckBoxStacionarni()->setChecked(false);
    panel->JvImgBtnStart()->click();
    ASSERT_TRUE(panel->RunActive());
    // The run ends as the solver ends it on divergence; its own end is still queued.
    panel->Vypocet().StopAndWait();
    apptest::MessageCapture capture;
    panel->Notify().ChybaVypoctu("Výpočet diverguje");
    panel->Ukonceno(TEndReason::Divergence);
    EXPECT_FALSE(panel->RunActive());
    EXPECT_TRUE(Tlacitka(true, false, false));
    EXPECT_FALSE(main->CalculationRunning());
    EXPECT_EQ(chyby, std::vector<std::string>{"Výpočet diverguje"});
    // The queued end of the stopped run changes nothing more.
    apptest::WaitFor([] { return false; }, 200);
    EXPECT_EQ(chyby.size(), 1u);
    EXPECT_TRUE(Tlacitka(true, false, false));
    // An error is no automatic stop of the steady state.
    EXPECT_FALSE(capture.Has(479, "Automatické zastavení výpočtu"));
}

namespace {
// The row of the message list whose text starts with the text, or -1.
int RadekSeznamu(TMain& main, const QString& text) {
    QTableWidget* list = main.ListHlaseni()->List();
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 2)->text().startsWith(text))
            return r;
    return -1;
}
} // namespace

// A temporary folder that cannot take the run's restart files is refused at Start with its
// reason, as a data folder is: in the panel's refusal and in the message list, with no run.
TEST_F(BokVypTest, StartRefusesATemporaryFolderThatTakesNoFile) {
    const struct {
        const char* AdrTmp;
        const char* Duvod;
    } cases[] = {
        {"/proc/zorvida/tmp", "Výpočet nelze spustit: dočasný adresář \"/proc/zorvida/tmp\" "
                              "nelze vytvořit"},
        {"/proc", "Výpočet nelze spustit: do dočasného adresáře \"/proc\" nelze zapisovat ("},
    };
    const std::string adrTmp = global->Setting.AdrTmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.AdrTmp);
        global->Setting.AdrTmp = c.AdrTmp;
        panel->JvImgBtnStart()->click();
        EXPECT_FALSE(panel->RunActive());
        EXPECT_TRUE(Tlacitka(true, false, false));
        EXPECT_TRUE(panel->Odmitnuti().startsWith(QString::fromUtf8(c.Duvod)))
            << panel->Odmitnuti().toStdString();
        EXPECT_TRUE(apptest::WaitFor(
            [&] { return RadekSeznamu(*main, QString::fromUtf8(c.Duvod)) >= 0; }));
        panel->StopAndWait();
        global->Setting.AdrTmp = adrTmp;
    }
}

// A restart file that cannot be written stops the run at that output, as a result file that
// cannot be written does: the main window shows the reason naming the file, the message list
// has it with 888, and the archive keeps the one result file written.
TEST_F(BokVypTest, ARestartFileThatCannotBeWrittenStopsTheRun) {
    const fs::path ebin = fs::path(global->Setting.AdrTmp) / "E.BIN";
    fs::create_directories(ebin / "obsazeno");
    panel->AdvSpinEditVynechani()->setValue(1);
    panel->CheckBoxStacionarni()->setChecked(false);
    panel->JvImgBtnStart()->click();
    ASSERT_TRUE(panel->RunActive());
    // Stopped by the failure at its first output, not by hand after many.
    ASSERT_TRUE(apptest::WaitFor(
        [&] { return !panel->RunActive() || panel->Vypocet().Vysledky()->Casy().Vystupy >= 8; },
        300000));
    const bool zastavenChybou = !panel->RunActive();
    if (!zastavenChybou)
        Zastav();
    EXPECT_TRUE(zastavenChybou) << "the run went on without its restart file";
    const std::string duvod =
        "Výpočet zastaven: soubor pro pokračování výpočtu " + ebin.string() + " nelze zapsat (";
    ASSERT_EQ(chyby.size(), 1u);
    EXPECT_EQ(chyby[0].rfind(duvod, 0), 0u) << chyby[0];
    EXPECT_TRUE(Tlacitka(true, false, false));
    ASSERT_TRUE(apptest::WaitFor(
        [&] { return RadekSeznamu(*main, QString::fromStdString(duvod)) >= 0; }));
    QTableWidget* list = main->ListHlaseni()->List();
    EXPECT_EQ(list->item(RadekSeznamu(*main, QString::fromStdString(duvod)), 1)->text(), "888");
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(
        fs::path(global->Setting.AdrData) / (global->Technology.Meltage + ".zip"), names));
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(panel->Vypocet().Vysledky()->Casy().Soubory, 1);
}

// The field of the first output of a run started from the panel, read back from the result
// file that output leaves in the heat's archive.
TVysledkovySoubor PrvniVystupBehu(TFBokVyp& panel, TDataGlobal& g) {
    TVysledkovySoubor out;
    panel.AdvSpinEditVynechani()->setValue(1); // every output leaves its result file
    panel.CheckBoxStacionarni()->setChecked(false);
    panel.JvImgBtnStart()->click();
    EXPECT_TRUE(panel.RunActive()) << panel.Odmitnuti().toStdString();
    if (!panel.RunActive())
        return out;
    EXPECT_TRUE(
        apptest::WaitFor([&] { return panel.Vypocet().Vysledky()->Casy().Soubory >= 1; }, 300000));
    panel.JvImgBtnStopClick();
    EXPECT_TRUE(apptest::WaitFor([&] { return !panel.RunActive(); }, 300000));
    const fs::path archiv = fs::path(g.Setting.AdrData) / (g.Technology.Meltage + ".zip");
    std::vector<std::string> names;
    std::string text, error;
    EXPECT_TRUE(ziptest::ZipEntries(archiv, names));
    EXPECT_FALSE(names.empty());
    if (names.empty() || !ziptest::ZipReadEntry(archiv, names.front(), text))
        return out;
    EXPECT_TRUE(TTemperatureFile::ParseResultText(text, out, error)) << error;
    return out;
}

// "Rušení entalpie" starts a run from the casting temperature whatever restart file the
// temporary folder holds, and says so; unticked, a run continues from the restart file the
// previous run left. The first output of each run is compared with that of a run that found
// no restart file.
TEST_F(BokVypTest, RuseniEntalpieStartsFromTheCastingTemperatureDespiteTheRestartFile) {
    const fs::path ebin = NazevEbin(global->Setting.AdrTmp);
    const struct {
        const char* Nazev;
        bool EbinPred; // the temporary folder holds a restart file at Start
        bool Ruseni;   // "Rušení entalpie" ticked
        bool Cerstvy;  // the first output is that of a fresh start
    } behy[] = {
        {"no restart file", false, false, true},
        {"restart file, Rušení entalpie", true, true, true},
        {"restart file, continued", true, false, false},
        {"restart file, Rušení entalpie again", true, true, true},
    };
    TVysledkovySoubor cerstvy;
    for (const auto& b : behy) {
        SCOPED_TRACE(b.Nazev);
        EXPECT_EQ(fs::exists(ebin), b.EbinPred);
        panel->CheckBoxREbin()->setChecked(b.Ruseni);
        TMessageCapture messages;
        const TVysledkovySoubor vystup = PrvniVystupBehu(*panel, *global);
        ASSERT_FALSE(vystup.Teploty.empty());
        EXPECT_EQ(global->Setting.RuseniEbin, b.Ruseni);
        EXPECT_EQ(messages.HasPart(3, "Rušení entalpie: výpočet začíná z teploty lití "), b.Ruseni);
        EXPECT_EQ(messages.Mentions(ebin.string() + " se nepoužije"), b.Ruseni);
        if (cerstvy.Teploty.empty()) {
            cerstvy = vystup;
            continue;
        }
        EXPECT_EQ(vystup.ModelovyCas, cerstvy.ModelovyCas);
        EXPECT_EQ(vystup.Teploty == cerstvy.Teploty, b.Cerstvy);
    }
    EXPECT_TRUE(chyby.empty());
}

TEST_F(BokVypTest, DialogStartRunsWithItsValuesAndDrawsTheCurves) {
    global->Setting.VypKrok = 0.9;
    global->Setting.VypTisk = 30.0;
    panel->AdvSpinEditKrok()->setValue(0.7);
    panel->AdvSpinEditTisk()->setValue(20.0);
    panel->CheckBoxStacionarni()->setChecked(false);
    TFVypocet dialog(*panel, *global);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spuštění výpočtu"));
    // The dialog opens with what the panel shows.
    EXPECT_DOUBLE_EQ(dialog.AdvSpinEditKrok()->value(), 0.7);
    EXPECT_DOUBLE_EQ(dialog.AdvSpinEditTisk()->value(), 20.0);
    EXPECT_FALSE(dialog.Timer1()->isActive());
    EXPECT_EQ(dialog.Timer1()->interval(), 10000);
    EXPECT_TRUE(dialog.ButtonVypocet()->isEnabled());
    EXPECT_FALSE(dialog.LbSpeedButtonStop()->isEnabled());

    dialog.AdvSpinEditKrok()->setValue(1.5);
    dialog.AdvSpinEditTisk()->setValue(50.0);
    dialog.ButtonVypocet()->click();
    ASSERT_TRUE(panel->RunActive());
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 1.5);
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 50.0);
    EXPECT_DOUBLE_EQ(panel->Vypocet().Model()->Parametry.VypKrok, 1.5);
    EXPECT_TRUE(dialog.Timer1()->isActive());
    EXPECT_FALSE(dialog.ButtonVypocet()->isEnabled());
    EXPECT_TRUE(dialog.JvImgBtnZmena()->isEnabled());
    EXPECT_TRUE(dialog.LbSpeedButtonStop()->isEnabled());

    // The four curves along the strand from the field of an output.
    ASSERT_TRUE(
        apptest::WaitFor([&] { return !panel->ProgressField(3)->text().isEmpty(); }, 300000));
    int prekresleni = 0;
    QObject::connect(dialog.Chart()->Plot(), &QCustomPlot::afterReplot,
                     [&prekresleni] { ++prekresleni; });
    dialog.Timer1Timer();
    EXPECT_EQ(prekresleni, 1); // drawn at the tick, not at the next resize
    const TTemperatureFile& pole = global->TemperatureFile;
    const int nz = pole.nz;
    ASSERT_EQ(nz, 321);
    const std::pair<int, int> body[4] = {{0, 3}, {4, 0}, {4, 5}, {7, 3}};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        QCPGraph* serie = dialog.Series(s);
        ASSERT_EQ(serie->data()->size(), nz);
        const int k = 200;
        EXPECT_DOUBLE_EQ(serie->data()->at(k)->key, k * global->Slab.dz);
        EXPECT_DOUBLE_EQ(serie->data()->at(k)->value, pole.GetT(body[s].first, body[s].second, k));
    }
    EXPECT_DOUBLE_EQ(dialog.Chart()->XAxis()->range().upper,
                     global->Stroj.GetDelka() - global->Hladina());
    EXPECT_DOUBLE_EQ(dialog.Chart()->YAxis()->range().lower, 600.0);
    EXPECT_DOUBLE_EQ(dialog.Chart()->YAxis()->range().upper, 1600.0);

    dialog.LbSpeedButtonStop()->click();
    EXPECT_FALSE(dialog.Timer1()->isActive());
    ASSERT_TRUE(apptest::WaitFor([&] { return !panel->RunActive(); }, 300000));
    EXPECT_TRUE(dialog.ButtonVypocet()->isEnabled()) << "follows the panel's end of the run";

    dialog.ButtonOK()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 1.5);
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 50.0);

    TFVypocet storno(*panel, *global);
    storno.AdvSpinEditKrok()->setValue(0.3);
    storno.ButtonStorno()->click();
    EXPECT_EQ(storno.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 1.5);
    EXPECT_DOUBLE_EQ(panel->AdvSpinEditKrok()->value(), 1.5);
}

// The dialog and the panel hold one step and interval. On every path of the dialog (OK with
// or without a run, Start, "Změna", Stop) the values typed in the dialog, every digit, are
// what the panel shows, what the settings hold, what Stop keeps and what a run from the
// panel takes; a value the dialog refuses is named as the dialog names its field.
struct TCestaDialogu {
    const char* Nazev;
    bool BehPred; // a run goes when the dialog opens
    std::function<void(TFVypocet&, TFBokVyp&)> Akce;
};

const QString kKrok = QStringLiteral("1,2345678"), kTisk = QStringLiteral("45,55555");

void NapisDoDialogu(TFVypocet& d, const QString& krok, const QString& tisk) {
    Napis(d.AdvSpinEditKrok(), krok);
    Napis(d.AdvSpinEditTisk(), tisk);
}

QString DuvodDialogu(const TFVypocet& d) {
    const auto* line = d.findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
    return line && line->isVisible() ? line->text() : QString();
}

const TCestaDialogu kCestyDialogu[] = {
    {"OK", false,
     [](TFVypocet& d, TFBokVyp&) {
         NapisDoDialogu(d, kKrok, kTisk);
         d.ButtonOK()->click();
         EXPECT_EQ(d.result(), QDialog::Accepted);
     }},
    {"OK during a run", true,
     [](TFVypocet& d, TFBokVyp&) {
         NapisDoDialogu(d, kKrok, kTisk);
         d.ButtonOK()->click();
         EXPECT_EQ(d.result(), QDialog::Accepted);
     }},
    {"Start", false,
     [](TFVypocet& d, TFBokVyp& p) {
         NapisDoDialogu(d, kKrok, QStringLiteral("5"));
         d.ButtonVypocet()->click();
         EXPECT_FALSE(p.RunActive());
         EXPECT_TRUE(DuvodDialogu(d).startsWith(QStringLiteral(
             "Výpočet nezahájen: Čas ukládání [s]: hodnota 5,0 je mimo rozsah 10,0 až 1000,0")))
             << DuvodDialogu(d).toStdString();
         Napis(d.AdvSpinEditTisk(), kTisk);
         d.ButtonVypocet()->click();
         ASSERT_TRUE(p.RunActive()) << p.Odmitnuti().toStdString();
         EXPECT_TRUE(DuvodDialogu(d).isEmpty());
         EXPECT_DOUBLE_EQ(p.Vypocet().Model()->Parametry.VypKrok, 1.2345678);
         EXPECT_DOUBLE_EQ(p.Vypocet().Model()->Parametry.VypTisk, 45.55555);
     }},
    {"Změna", true,
     [](TFVypocet& d, TFBokVyp& p) {
         NapisDoDialogu(d, kKrok, QStringLiteral("2"));
         d.JvImgBtnZmena()->click();
         EXPECT_TRUE(DuvodDialogu(d).startsWith(QStringLiteral(
             "Změna nepřijata: Čas ukládání [s]: hodnota 2,0 je mimo rozsah 10,0 až 1000,0")))
             << DuvodDialogu(d).toStdString();
         // A step beyond the running solver's stability bound (steps alternate between the
         // step and 1.5 times it) reaches it and is refused there.
         const double mez = p.Vypocet().Model()->MezStability();
         NapisDoDialogu(d, QString::fromStdString(FormatFixed(mez / 1.5 + 0.01, 0, 3, ',')),
                        kTisk);
         d.JvImgBtnZmena()->click();
         EXPECT_FALSE(p.Odmitnuti().isEmpty()) << "the solver got the dialog's step";
         Napis(d.AdvSpinEditKrok(), kKrok);
         d.JvImgBtnZmena()->click();
         EXPECT_TRUE(p.Odmitnuti().isEmpty()) << p.Odmitnuti().toStdString();
         EXPECT_TRUE(DuvodDialogu(d).isEmpty());
     }},
    {"Stop", true,
     [](TFVypocet& d, TFBokVyp&) {
         NapisDoDialogu(d, kKrok, kTisk);
         d.LbSpeedButtonStop()->click();
     }},
};

TEST_F(BokVypTest, DialogAndPanelHoldOneStepAndIntervalOnEveryPath) {
    main->show();
    for (const TCestaDialogu& c : kCestyDialogu) {
        SCOPED_TRACE(c.Nazev);
        global->Setting.VypKrok = 1.6;
        global->Setting.VypTisk = 40.0;
        global->Setting.RedeniTisku = 3;
        global->Setting.StacionarniKonec = false;
        panel->FormShow();
        if (c.BehPred) {
            panel->JvImgBtnStart()->click();
            ASSERT_TRUE(panel->RunActive());
        }
        {
            TFVypocet dialog(*panel, *global, main.get());
            dialog.show();
            c.Akce(dialog, *panel);
        }
        const auto stejne = [&](const char* kdy) {
            SCOPED_TRACE(kdy);
            EXPECT_EQ(panel->AdvSpinEditKrok()->text(), kKrok);
            EXPECT_EQ(panel->AdvSpinEditTisk()->text(), kTisk);
            EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 1.2345678);
            EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 45.55555);
            EXPECT_EQ(global->Setting.RedeniTisku, 3) << "the panel's own field is kept";
        };
        stejne("after the dialog");
        if (panel->RunActive())
            Zastav();
        stejne("after the panel's Stop");
        panel->JvImgBtnStart()->click();
        ASSERT_TRUE(panel->RunActive()) << panel->Odmitnuti().toStdString();
        EXPECT_DOUBLE_EQ(panel->Vypocet().Model()->Parametry.VypKrok, 1.2345678);
        EXPECT_DOUBLE_EQ(panel->Vypocet().Model()->Parametry.VypTisk, 45.55555);
        Zastav();
        stejne("after a run from the panel");
    }
    EXPECT_TRUE(chyby.empty());
}

// The dialog opens with the panel's step and interval; a panel field that holds no number
// within its range gives the setting's value instead.
TEST_F(BokVypTest, DialogOpensWithThePanelsValues) {
    global->Setting.VypKrok = 0.9;
    global->Setting.VypTisk = 30.0;
    panel->show();
    Napis(panel->AdvSpinEditKrok(), QStringLiteral("1,25"));
    Napis(panel->AdvSpinEditTisk(), QStringLiteral("1,2,3"));
    TFVypocet dialog(*panel, *global);
    EXPECT_EQ(dialog.AdvSpinEditKrok()->text(), QStringLiteral("1,250"));
    EXPECT_EQ(dialog.AdvSpinEditTisk()->text(), QStringLiteral("30,0"));
}

// A typed step or interval takes the separator of the settings or "." and is kept with every
// digit typed; beyond the range it is refused by OK (never the nearest end) and nothing is
// stored. The dialog's OK stores what it takes.
struct TNapsano {
    char Oddelovac;
    const char* Krok;
    double KrokPo;
    const char* Tisk;
    double TiskPo;
    bool Prijato = true;
};

const TNapsano kNapsano[] = {
    {',', "0,5", 0.5, "25,5", 25.5},        {',', "0.5", 0.5, "25.5", 25.5},
    {'.', "1.25", 1.25, "99.9", 99.9},      {',', "1,23456", 1.23456, "12,34", 12.34},
    {'.', "0.1", 0.1, "10", 10.0},          {',', "5", 0.0, "5000", 0.0, false},
    {'.', "0.00005", 0.0, "9", 0.0, false},
};

TEST_F(BokVypTest, DialogTakesTypedValuesAsTypedAndRefusesThemBeyondTheRange) {
    for (const TNapsano& n : kNapsano) {
        SCOPED_TRACE(std::string(n.Krok) + " / " + n.Tisk + " with '" + n.Oddelovac + "'");
        global->Setting.DecSep = std::string(1, n.Oddelovac);
        const double krok = global->Setting.VypKrok, tisk = global->Setting.VypTisk;
        TFVypocet dialog(*panel, *global);
        dialog.show();
        for (auto [pole, text] :
             {std::pair{static_cast<QDoubleSpinBox*>(dialog.AdvSpinEditKrok()), n.Krok},
              std::pair{static_cast<QDoubleSpinBox*>(dialog.AdvSpinEditTisk()), n.Tisk}}) {
            Napis(pole, QString::fromLatin1(text));
        }
        dialog.ButtonOK()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, n.Prijato);
        EXPECT_EQ(global->Setting.VypKrok, n.Prijato ? n.KrokPo : krok);
        EXPECT_EQ(global->Setting.VypTisk, n.Prijato ? n.TiskPo : tisk);
        EXPECT_TRUE(dialog.AdvSpinEditKrok()->text().contains(QLatin1Char(n.Oddelovac)));
    }
}

// ---------------------------------------------------------------- demo replay

void ZapisUtf16(const fs::path& file, const std::u16string& text, bool bigEndian) {
    std::ofstream out(file, std::ios::binary);
    const unsigned char bom[2] = {static_cast<unsigned char>(bigEndian ? 0xFE : 0xFF),
                                  static_cast<unsigned char>(bigEndian ? 0xFF : 0xFE)};
    out.write(reinterpret_cast<const char*>(bom), 2);
    for (char16_t u : text) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        if (bigEndian)
            out << hi << lo;
        else
            out << lo << hi;
    }
}

TEST(ReadUtf16Lines, ReadsBothByteOrdersAndRefusesAnOddLength) {
    apptest::TempFolder folder;
    const std::u16string text = u"Datum;Čas;Tavba\r\n01.02.2024; 10.500;  1,5 \r\n\r\n";
    for (bool be : {false, true}) {
        SCOPED_TRACE(be);
        const fs::path file = folder.Path() / (be ? "be.csv" : "le.csv");
        ZapisUtf16(file, text, be);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadUtf16Lines(file.string(), lines));
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"Datum;Čas;Tavba", "01.02.2024; 10.500;  1,5 "}));
    }
    const fs::path odd = folder.Path() / "odd.csv";
    std::ofstream(odd, std::ios::binary) << "abc";
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadUtf16Lines(odd.string(), lines));
    EXPECT_FALSE(ReadUtf16Lines((folder.Path() / "none.csv").string(), lines));
}

TEST_F(BokVypTest, DemoReplayWrapsToTheFirstRecordWithoutTheHeader) {
    const fs::path demo = fs::path(ZORVIDA_SOURCE_DIR) / "resources" / "Demo.csv";
    fs::copy_file(demo, fs::path(global->Setting.AdrAktualni) / "Demo.csv");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadUtf16Lines(demo.string(), lines));
    ASSERT_GE(lines.size(), 3u);
    std::vector<std::vector<double>> zaznamy;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<double> v;
        std::string error;
        ASSERT_TRUE(TTemperatureFile::ParseChannelLine(lines[i], v, error)) << error;
        ASSERT_GE(v.size(), 487u) << "tokens 2 to 488";
        zaznamy.push_back(v);
    }
    // The header names the channels: it is no record.
    std::vector<double> v;
    std::string error;
    EXPECT_FALSE(TTemperatureFile::ParseChannelLine(lines[0], v, error));

    ASSERT_TRUE(panel->OpenDemo());
    EXPECT_EQ(panel->DemoLines().size(), zaznamy.size());
    TMessageCapture messages;
    const int n = static_cast<int>(zaznamy.size());
    const int rychlost = Kanal::Rychlost, tavba = Kanal::Tavba, posledni = 488;
    for (int krok = 0; krok < n + 2; ++krok) {
        SCOPED_TRACE(krok);
        panel->CtiDemo();
        const std::vector<double>& z = zaznamy[static_cast<std::size_t>(krok % n)];
        for (int c : {tavba, rychlost, posledni})
            EXPECT_DOUBLE_EQ(global->Channels.GetItem(c).Aktualni(),
                             z[static_cast<std::size_t>(c - 2)]);
        // Into the model too: the casting speed of the record.
        EXPECT_DOUBLE_EQ(global->Technology.CastSpeed, z[rychlost - 2]);
    }
    EXPECT_FALSE(messages.HasCode(890)) << "no header tokens were fed";
}

// Each output is followed by the next record, handed to the running solver as "Změna":
// the model takes the record at once, the solver its new speed, the grid of the run stays.
TEST_F(BokVypTest, DemoRecordReachesTheRunningSolverAfterEachOutput) {
    const fs::path demo = fs::path(ZORVIDA_SOURCE_DIR) / "resources" / "Demo.csv";
    std::vector<std::string> radky;
    ASSERT_TRUE(ReadUtf16Lines(demo.string(), radky));
    ASSERT_GE(radky.size(), 3u);
    // The second record casts faster.
    std::vector<std::string> tokeny;
    std::string token;
    for (char c : radky[2] + ";") {
        if (c == ';' || c == ' ') {
            if (!token.empty())
                tokeny.push_back(std::exchange(token, std::string()));
        } else {
            token += c;
        }
    }
    ASSERT_GT(tokeny.size(), static_cast<std::size_t>(Kanal::Rychlost));
    tokeny[Kanal::Rychlost] = "1.150";
    std::string text;
    for (std::size_t n = 0; n < radky.size(); ++n) {
        std::string radek = radky[n];
        if (n == 2) {
            radek.clear();
            for (const std::string& t : tokeny)
                radek += t + ";";
        }
        text += radek + "\r\n";
    }
    ZapisUtf16(fs::path(global->Setting.AdrAktualni) / "Demo.csv",
               QString::fromStdString(text).toStdU16String(), false);

    panel->CheckBoxStacionarni()->setChecked(false);
    panel->AdvSpinEditKrok()->setValue(1.0);
    panel->JvImgBtn1Click();
    ASSERT_TRUE(panel->DemoActive());
    ASSERT_TRUE(panel->RunActive());
    std::vector<double> druhy;
    std::string error;
    ASSERT_TRUE(TTemperatureFile::ParseChannelLine(panel->DemoLines()[1], druhy, error));
    const std::size_t delka = Kanal::OdlitaDelka - 2;
    const double mez = panel->Vypocet().Model()->MezStability();
    const int nz = global->Slab.nz;

    panel->CtiDemo(); // the main window's call after an output
    EXPECT_DOUBLE_EQ(global->Technology.OdlitaDelka, druhy[delka]);
    EXPECT_DOUBLE_EQ(global->Technology.CastSpeed, 1.15);
    // The solver has the faster casting, whose advection shortens the stable step.
    EXPECT_LT(panel->Vypocet().Model()->MezStability(), mez);
    // The record's slab size is not the run's mesh: the grid stays for the run.
    EXPECT_EQ(global->Slab.nz, nz);
    EXPECT_EQ(global->OkrajVypocet.Nz(), nz);
    EXPECT_TRUE(panel->RunActive());
    Zastav();
    EXPECT_TRUE(chyby.empty());
}

TEST_F(BokVypTest, DemoWithoutItsFileStartsNothing) {
    TMessageCapture messages;
    panel->JvImgBtn1Click();
    EXPECT_FALSE(panel->DemoActive());
    EXPECT_FALSE(panel->RunActive());
    EXPECT_TRUE(messages.Mentions("Demo.csv nelze přečíst"));
}

// ---------------------------------------------------------------- shut-down

// The program with its demo case on the coarse grid and a calculation running (its first
// output shown); the model database module records whether it goes after the run.
class BokVypShutdown : public ::testing::Test {
protected:
    struct TModul {
        std::shared_ptr<TDMFIB> Db;
        std::atomic<bool>& Skonceno;
        std::vector<std::string>& Udalosti;
        ~TModul() {
            Udalosti.push_back(Skonceno ? "model freed after the run"
                                        : "model freed during the run");
        }
    };

    void SpustBeh() {
        UseProcessLockFolder();
        program = std::make_unique<TZorvida>(TStartOptions{folder.Path(), "zorvida", {}, false});
        program->ModelDatabase = [this](TDataGlobal& g) -> TModuleHolder {
            return std::make_shared<TModul>(ConnectModelDatabase(g), skonceno, udalosti);
        };
        program->MainCreated = [this](TMain& main) {
            panel = qobject_cast<TFBokVyp*>(main.LeftPager()->widget(0));
        };
        program->Start();
        ASSERT_NE(panel, nullptr);
        HrubaSit(*program->Global());
        panel->EndObserver = [this](TEndReason) { skonceno = true; };
        panel->AdvSpinEditKrok()->setValue(1.6);
        panel->AdvSpinEditTisk()->setValue(40.0);
        panel->CheckBoxStacionarni()->setChecked(false);
        panel->JvImgBtnStartClick();
        ASSERT_TRUE(panel->RunActive());
        ASSERT_TRUE(
            apptest::WaitFor([&] { return !panel->ProgressField(5)->text().isEmpty(); }, 300000));
    }

    TTempFolder folder;
    std::atomic<bool> skonceno{false};
    std::vector<std::string> udalosti;
    std::unique_ptr<TZorvida> program;
    TFBokVyp* panel = nullptr;
};

// The program shut down while its calculation runs: the run is stopped and its threads
// joined before the model database module and the model objects go.
TEST_F(BokVypShutdown, StopsAndJoinsTheRunBeforeTheModelIsFreed) {
    SpustBeh();
    EXPECT_FALSE(skonceno.load());
    program.reset();
    EXPECT_EQ(udalosti, std::vector<std::string>{"model freed after the run"});
}

// SIGTERM during a run, read through the event loop: the main window stays, says that the
// results are being finished and how many outputs are left, and the exit follows once the
// run and its results work have ended, before the model database module saves and goes.
TEST_F(BokVypShutdown, ASignalDuringARunFinishesTheResultsThenExits) {
    ASSERT_TRUE(TSignaly::Zablokuj());
    SpustBeh();
    TSignaly signaly;
    ASSERT_TRUE(signaly.Platny());
    UkonciNaSignal(signaly, [this] { return program->Main(); });
    TMain& main = *program->Main();
    bool konec = false;
    QObject::connect(&main, &TMain::ExitRequested, [&] { konec = true; });

    ASSERT_EQ(::raise(SIGTERM), 0); // blocked: it waits for the signalfd
    ASSERT_TRUE(apptest::WaitFor([&] { return main.Dokoncuje() || konec; }, 60000));
    if (!konec) {
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(main.StatusText(0).startsWith(
            QStringLiteral("Dokončuji ukládání výsledků… (zbývá výstupů: ")));
    }
    ASSERT_TRUE(apptest::WaitFor([&] { return konec; }, 300000));
    EXPECT_TRUE(skonceno.load());
    EXPECT_FALSE(panel->Bezi());
    program.reset();
    EXPECT_EQ(udalosti, std::vector<std::string>{"model freed after the run"});
    const std::string log = apptest::ReadText(folder.Path() / "zorvida.log");
    EXPECT_NE(log.find("Konec programu (SIGTERM)"), std::string::npos);
    EXPECT_NE(log.find("[100] Uložení konfigurace do INI souboru"), std::string::npos);
    EXPECT_EQ(log.find("[514]"), std::string::npos) << "a model saver failed";
}

} // namespace
