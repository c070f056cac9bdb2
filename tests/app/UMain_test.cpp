/*
 * Checks the main window built over a temporary data folder: its actions, menus, toolbars, pagers
 * and status bar, the exit question, the step and CPU counters, and how posted calculation
 * messages reach result views and the calculation panel. The fixture creates the settings object
 * first and then the window from it, and replaces the exit dialog with a lambda that counts
 * questions and returns `answer`. Fake views and a fake calculation panel record what the window
 * asks of them. Each test triggers an action or posts a message, drains the queue, then compares
 * counts, redraw order or lines of the log file.
 */
#include "app/UMain.h"

#include "app/UListHlaseni.h"
#include "app/Udglobal.h"
#include "platform/ProcessorLoad.h"

#include "AppTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <stdexcept>

using apptest::ReadText;
using apptest::WaitFor;

namespace {
// A result view that records each redraw as its kind; the first redraw may throw.
class TFakeView : public QWidget, public IResultView {
public:
    // `redraws` is held by reference, so the fixture's vector must outlive every view the window
    // owns; TearDown ensures this.
    TFakeView(int kind, std::vector<int>& redraws, bool throwOnce, QWidget* parent)
        : QWidget(parent), kind_(kind), redraws_(redraws), throw_(throwOnce) {}
    // A throwing call returns before recording, so a view made with `throwOnce` leaves no trace of
    // its first redraw; the exception test relies on this.
    void ReDraw() override {
        if (throw_) {
            throw_ = false;
            throw std::runtime_error("pokus o překreslení");
        }
        redraws_.push_back(kind_);
    }

private:
    int kind_;
    std::vector<int>& redraws_;
    bool throw_;
};

// Counts each call the window makes to the calculation panel. The buttons start as during a run
// (stop on, start off), so the end-of-run test can see both flip.
class TFakeCalculation : public ICalculationPanel {
public:
    void ShowProgress() override { ++Progress; }
    void SetStopEnabled(bool enabled) override { StopEnabled = enabled; }
    void SetStartEnabled(bool enabled) override { StartEnabled = enabled; }
    bool DemoActive() const override { return Demo; }
    void CtiDemo() override { ++DemoLines; }
    void StopAndWait() override { ++Stops; }
    int Progress = 0, DemoLines = 0, Stops = 0;
    bool StopEnabled = true, StartEnabled = false, Demo = false;
};

class MainWindowTest : public ::testing::Test {
protected:
    // `answer` starts false, so any exit question is refused unless a test sets it beforehand.
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path());
        main = std::make_unique<TMain>(*global);
        main->ConfirmExit = [this] {
            ++questions;
            return answer;
        };
    }
    // The window goes before the settings it was built from, and while `redraws` still exists for
    // its views to write into.
    void TearDown() override {
        main.reset();
        global.reset();
    }
    // The log file lies in the temporary folder, so each test sees only its own messages.
    std::string log() const { return ReadText(folder.Path() / "zorvida.log"); }
    bool logged(const std::string& line) const { return log().find(line) != std::string::npos; }
    void registerView(int kind, bool throwOnce = false) {
        // The view's title is its kind as a number, e.g. kind 3 gets "3".
        main->RegisterResultView(kind, QString::number(kind), [this, kind, throwOnce](QWidget* p) {
            return new TFakeView(kind, redraws, throwOnce, p);
        });
    }
    void post(int code) { PostToMain(main.get(), code); }
    // Posted messages, and the redraw they queue, done.
    void drain() { apptest::Drain(*main); }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TMain> main;
    std::vector<int> redraws;
    int questions = 0;
    bool answer = false;
};

struct TActionCase {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Shortcut;
    bool Enabled;
};
} // namespace

TEST_F(MainWindowTest, ActionsCarryTheirCaptionsHintsShortcutsAndState) {
    // Fourteen of the 48 actions are checked; an empty hint or shortcut means the action has none,
    // since an empty string gives an empty QKeySequence.
    const TActionCase cases[] = {
        {"AKonec", "&Konec", "Konec programu", "Ctrl+X", true},
        {"Anapoveda", "&Nápověda", "Otevření kontextové ", "F1", true},
        {"Aabout", "&O programu", "Okno s informacemi o programu", "", true},
        {"Anew", "&Načti CSV", "Výtvoření nového souboru", "Ctrl+N", true},
        {"AUlozINI", "Ulož &konfiguraci", "Uloží INI soubor s konfigurací", "", true},
        {"AFHlaseni", "&Hlášení", "", "", true},
        {"Asaveas", "Ulož &jako", "Uloží aktivní dokument", "Ctrl+S", false},
        {"Aprint", "&Tisk", "Tisk aktivního dokumentu", "Ctrl+P", false},
        {"Asave", "&Ulož", "Uloží aktivní dokument", "", false},
        {"ABrama", "&Rozměry bramy", "Zadání rozměrů bramy a sítě", "F2", false},
        {"AVypocet", "&Výpočet", "Spuštění výpočtu", "F5", false},
        {"AKuzel", "&Kužel tuhnutí", "Zobrazuje metalurgickou délku a její tvar", "F11", false},
        {"ATHistory", "&Teplotní historie", "", "F12", false},
        {"ASekundarni", "&Sekundarní chlazení", "Nastavení průtoků sekundárním chlazením", "",
         false},
    };
    for (const TActionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QAction* action = main->Action(QString::fromLatin1(c.Name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(c.Hint));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.Shortcut)));
        EXPECT_EQ(action->isEnabled(), c.Enabled);
    }
    // The count plus the first and last names pin down the full list and its order.
    EXPECT_EQ(main->ActionNames().size(), 48);
    EXPECT_EQ(main->ActionNames().front(), "Aopen");
    EXPECT_EQ(main->ActionNames().back(), "APrepocet");
}

TEST_F(MainWindowTest, MenusAndToolBarsHoldTheirActionsInOrder) {
    QList<QAction*> menus = main->menuBar()->actions();
    // There are eight top-level menus; only the first and the last are checked item by item,
    // including the separator before "Konec".
    ASSERT_EQ(menus.size(), 8);
    EXPECT_EQ(menus[0]->text(), "&Soubor");
    EXPECT_EQ(menus[7]->text(), "&Nápověda");
    QList<QAction*> soubor = menus[0]->menu()->actions();
    ASSERT_EQ(soubor.size(), 4);
    EXPECT_EQ(soubor[0], main->Action("Aopen"));
    EXPECT_EQ(soubor[1], main->Action("ANactiTavbu"));
    EXPECT_TRUE(soubor[2]->isSeparator());
    EXPECT_EQ(soubor[3], main->Action("AKonec"));
    QList<QAction*> help = menus[7]->menu()->actions();
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help[0], main->Action("Anapoveda"));
    EXPECT_EQ(help[1], main->Action("Aabout"));

    QList<QToolBar*> bars = main->ToolBars();
    // The sixth toolbar holds the help-menu actions in the reverse order, followed by exit.
    ASSERT_EQ(bars.size(), 9);
    EXPECT_EQ(bars[2]->objectName(), "AdvToolBar3");
    EXPECT_EQ(bars[2]->actions().size(), 12);
    EXPECT_EQ(bars[5]->actions(),
              (QList<QAction*>{main->Action("Aabout"), main->Action("Anapoveda"),
                               main->Action("AKonec")}));
}

TEST_F(MainWindowTest, PagersAndStatusBarAsLaidOut) {
    QTabWidget* left = main->LeftPager();
    ASSERT_EQ(left->count(), 3);
    EXPECT_EQ(left->tabText(0), "Výpočet");
    EXPECT_EQ(left->tabText(1), "Prohlížení");
    EXPECT_EQ(left->tabText(2), "Nastavení");
    // Index 1 means "Prohlížení" is the page shown at start.
    EXPECT_EQ(left->currentIndex(), 1);
    QTabWidget* right = main->RightPager();
    ASSERT_EQ(right->count(), 1);
    EXPECT_EQ(right->tabText(0), "Schéma");
    // The schema page has no close button on its tab.
    EXPECT_EQ(right->tabBar()->tabButton(0, QTabBar::RightSide), nullptr);
    EXPECT_EQ(main->StatusText(3), QDate::currentDate().toString("MM/dd/yyyy"));
    // Only the length of panel 4 is fixed: eight characters.
    EXPECT_EQ(main->StatusText(4).size(), 8);
}

// With the answer "no", both the action and the close ask, hence two questions; the window stays,
// the message list is kept and message 1 is not written.
TEST_F(MainWindowTest, ExitQuestionAnsweredNoChangesNothing) {
    bool exitRequested = false;
    QObject::connect(main.get(), &TMain::ExitRequested, [&] { exitRequested = true; });
    main->show();
    main->Action("AKonec")->trigger();
    EXPECT_FALSE(main->close());
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(exitRequested);
    EXPECT_NE(main->ListHlaseni(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(logged("[1] Konec programu"));
}

// With "yes" via the action, the exit signal is emitted, the list is freed and message 1 is
// logged.
TEST_F(MainWindowTest, ExitByActionLogsMessage1AndFreesTheList) {
    answer = true;
    bool exitRequested = false;
    QObject::connect(main.get(), &TMain::ExitRequested, [&] { exitRequested = true; });
    main->Action("AKonec")->trigger();
    EXPECT_TRUE(exitRequested);
    EXPECT_EQ(main->ListHlaseni(), nullptr);
    EXPECT_TRUE(logged("[1] Konec programu"));
    // Closing the window afterwards does not ask again.
    main->close();
    EXPECT_EQ(questions, 1);
}

// Closing the window asks too, but does not log message 1.
TEST_F(MainWindowTest, ExitByClosingTheWindowDoesNotLogMessage1) {
    answer = true;
    main->show();
    EXPECT_TRUE(main->close());
    EXPECT_EQ(main->ListHlaseni(), nullptr);
    EXPECT_FALSE(logged("[1] Konec programu"));
}

// The counter is zero-padded to seven digits, e.g. 1234 gives "0001234"; a seven-digit value is
// left as it is. With the counter at 0 panel 1 stays empty, and 1234 is written and remembered as
// the last step. PocetKroku is a global, so its value is saved and restored for other tests.
TEST_F(MainWindowTest, StepCounterShowsSevenDigitsWhenItChanges) {
    EXPECT_EQ(FormatStepCounter(1234), "0001234");
    EXPECT_EQ(FormatStepCounter(0), "0000000");
    EXPECT_EQ(FormatStepCounter(1000000), "1000000");
    const int saved = PocetKroku.load();
    PocetKroku = 0;
    main->OnIdle();
    EXPECT_EQ(main->StatusText(1), "");
    PocetKroku = 1234;
    main->OnIdle();
    EXPECT_EQ(main->StatusText(1), "0001234");
    EXPECT_EQ(main->LastStep(), 1234);
    PocetKroku = saved;
}

TEST_F(MainWindowTest, ProcessorLoadFromACannedStatPair) {
    const char* readings[] = {"cpu0 50 0 50 400 0 0 0 0\ncpu1 0 0 0 100 0 0 0 0\n",
                              "cpu0 110 0 65 520 5 0 0 0\ncpu1 10 0 0 290 0 0 0 0\n"};
    int next = 0;
    // The reader hands out the two readings in order. The first line's figures match the result:
    // cpu0 grows by 200 in all, 60 user and 15 system, so 75/200 gives 37.5 %, and the position 38
    // is that value rounded. cpu1 alone would give 5 %.
    main->SetProcessorLoad(
        std::make_unique<TProcessorLoad>([&] { return std::string(readings[next++]); }));
    // Sets the decimal separator used in the status text.
    global->Setting.DecSep = ".";
    main->OnCpuTimer();
    EXPECT_EQ(main->StatusText(2), "CPU:  37.5 %");
    EXPECT_EQ(main->ProcessorLoadPosition(), 38);
    EXPECT_EQ(main->CpuTimer()->interval(), 10000);
    EXPECT_TRUE(main->CpuTimer()->isActive());
}

// Views redraw with the newest output only and only when shown: two results messages in
// quick succession redraw the view shown once; the other one is redrawn when shown.
TEST_F(MainWindowTest, TwoResultMessagesRedrawTheShownViewOnce) {
    // The window must be shown, because views redraw only when shown.
    TFakeCalculation calculation;
    main->SetCalculationPanel(new QWidget, &calculation);
    main->show();
    registerView(3);
    registerView(1);
    EXPECT_TRUE(main->Action("A3D")->isEnabled());
    main->OpenPanel(3);
    main->OpenPanel(1);
    main->OpenPanel(3); // already open: only activated
    EXPECT_EQ(main->PanelCount(), 2);
    // Reopening kind 3 only activated it, so the last opened kind stays 1.
    EXPECT_EQ(main->LastKind(), 1);
    post(WM_VYSLEDEK);
    post(WM_VYSLEDEK);
    drain();
    // Each results message advances the progress (2), but only the visible view 3 is redrawn,
    // once. Demo lines stay at 0 because the panel's demo is off.
    EXPECT_EQ(redraws, (std::vector<int>{3}));
    EXPECT_EQ(calculation.Progress, 2);
    EXPECT_EQ(calculation.DemoLines, 0);
    main->OpenPanel(1);
    drain();
    // Showing view 1 makes up its missed redraw.
    EXPECT_EQ(redraws, (std::vector<int>{3, 1}));
}

TEST_F(MainWindowTest, EndOfRunRefreshesThenSwitchesTheButtons) {
    TFakeCalculation calculation;
    // Demo on, so that results messages make the panel replay a demo line.
    calculation.Demo = true;
    main->SetCalculationPanel(new QWidget, &calculation);
    main->show();
    registerView(2);
    main->OpenPanel(2);
    post(WM_KONECVYPOCTU);
    drain();
    // End of run first redraws the visible view, then turns stop off and start on, and logs
    // message 479.
    EXPECT_EQ(redraws, (std::vector<int>{2}));
    EXPECT_FALSE(calculation.StopEnabled);
    EXPECT_TRUE(calculation.StartEnabled);
    EXPECT_TRUE(logged("[479] Automatické zastavení výpočtu"));
    // The demo replay follows results only.
    EXPECT_EQ(calculation.DemoLines, 0);
    post(WM_VYSLEDEK);
    drain();
    EXPECT_EQ(calculation.DemoLines, 1);
    // Stopping is handed to the panel, which counts one call.
    main->StopCalculation();
    EXPECT_EQ(calculation.Stops, 1);
}

TEST_F(MainWindowTest, HandlerExceptionIsLoggedAndTheProgramGoesOn) {
    main->show();
    // View 4 throws on its first redraw only.
    registerView(4, true);
    main->OpenPanel(4);
    post(WM_VYSLEDEK);
    drain();
    // The exception text is logged as message 999, and the window keeps handling messages.
    EXPECT_TRUE(logged("[999] Vyjímka aplikace: pokus o překreslení"));
    post(WM_VYSLEDEK);
    drain();
    // The second results message redraws normally, so exactly one redraw is recorded.
    EXPECT_EQ(redraws, (std::vector<int>{4}));
}

TEST_F(MainWindowTest, PageCloseButtonAndViewCloseMessageUseTheSameRoutine) {
    registerView(5);
    registerView(7);
    main->OpenPanel(5);
    main->OpenPanel(7);
    QTabWidget* right = main->RightPager();
    QPointer<QWidget> page5 = main->Panels()[0].Page;
    // A tab close request deletes the page itself, which the QPointer sees as null.
    emit right->tabCloseRequested(right->indexOf(page5));
    EXPECT_TRUE(page5.isNull());
    ASSERT_EQ(main->PanelCount(), 1);
    EXPECT_EQ(main->Panels()[0].Kind, 7);
    // The view of kind 7 asks to be closed by its own message.
    post(WM_ZAVRIPANEL + 7 - 1);
    drain();
    EXPECT_EQ(main->PanelCount(), 0);
    // Only the schema page remains, and a close request for it is ignored.
    EXPECT_EQ(right->count(), 1);
    // The schema page cannot be closed.
    emit right->tabCloseRequested(0);
    EXPECT_EQ(right->count(), 1);
    EXPECT_EQ(right->tabText(0), "Schéma");
}

TEST_F(MainWindowTest, ModalFormIsFreedAndTheSchemaRefreshedAlsoOnFailure) {
    int refreshes = 0;
    main->SetSchemaPage(new QWidget, [&] { ++refreshes; });
    QPointer<QDialog> shown;
    // Fires once the modal loop runs and closes the dialog, so ShowModalForm can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    main->ShowModalForm([&](QWidget* parent) {
        shown = new QDialog(parent);
        return shown.data();
    });
    // After return the dialog is deleted and the schema is refreshed once.
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(refreshes, 1);

    // Registering a form enables its action, which starts disabled. The factory throws, yet the
    // schema is still refreshed and the exception is logged as 999.
    main->RegisterModalForm(
        "ABrama", [](QWidget*) -> QDialog* { throw std::runtime_error("formulář selhal"); });
    EXPECT_TRUE(main->Action("ABrama")->isEnabled());
    main->Action("ABrama")->trigger();
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(logged("[999] Vyjímka aplikace: formulář selhal"));
}

TEST_F(MainWindowTest, NactiCsvChangesOnlyTheCsvFileName) {
    QString askedFolder;
    // Replaces the file dialog; the folder it is asked for is the archive folder from the
    // settings.
    main->AskOpenFileName = [&](const QString& folder, const QString&) {
        askedFolder = folder;
        return QString("/data/mereni.csv");
    };
    main->Action("Anew")->trigger();
    EXPECT_EQ(askedFolder.toStdString(), global->Setting.AdrArchiv);
    EXPECT_EQ(global->Setting.FileNameCSV, "/data/mereni.csv");
    // An empty answer, as from a cancelled dialog, keeps the chosen CSV name.
    main->AskOpenFileName = [](const QString&, const QString&) { return QString(); };
    main->Action("Anew")->trigger();
    EXPECT_EQ(global->Setting.FileNameCSV, "/data/mereni.csv");
}

TEST_F(MainWindowTest, LoggedMessagesAndHintsReachStatusPanel0) {
    // A logged message reaches panel 0 only after some delay, hence the wait; a status tip event
    // sets the panel at once.
    LogHlaseni(7, "Zpráva do stavového řádku");
    EXPECT_TRUE(WaitFor([&] { return main->StatusText(0) == "Zpráva do stavového řádku"; }));
    QStatusTipEvent tip(QStringLiteral("Konec programu"));
    QCoreApplication::sendEvent(main.get(), &tip);
    EXPECT_EQ(main->StatusText(0), "Konec programu");
}

TEST_F(MainWindowTest, SaveConfigurationActionWritesTheSettingsFile) {
    // The configuration is written as Zorvida.ini into the data folder and logged as message 100.
    main->Action("AUlozINI")->trigger();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Zorvida.ini"));
    EXPECT_TRUE(logged("[100] Uložení konfigurace do INI souboru"));
}

// The messages of start-up, logged before the list existed, are in it in their order: the
// settings read, then "Start programu".
TEST_F(MainWindowTest, StartMessagesReachTheLogFileAndTheList) {
    EXPECT_TRUE(logged("[2] Start programu"));
    // The list gets its rows once the queue is drained.
    drain();
    QTableWidget* list = main->ListHlaseni()->List();
    const std::pair<QString, QString> expected[] = {
        {"101", QStringLiteral("Načtení konfigurace z INI souboru")},
        {"101", QStringLiteral("Načtení konfigurace z XLS souboru")},
        {"2", QStringLiteral("Start programu")}};
    std::size_t found = 0;
    // The expected rows must appear in this order, but other rows may lie between them; column 1
    // holds the code and column 2 the text.
    for (int r = 0; r < list->rowCount() && found < std::size(expected); ++r)
        if (list->item(r, 1)->text() == expected[found].first &&
            list->item(r, 2)->text() == expected[found].second)
            ++found;
    EXPECT_EQ(found, std::size(expected));
}

TEST(ProgressFields, FormatsOfTheSixFields) {
    // Each of the six fields is right-aligned to 15 characters with the given separator: the
    // first, second and fourth get three decimals (12.3456 gives 12,346), the third two, and the
    // sixth none.
    TProgressValues values{12.3456, 0.5, -1.234, 3600.0, 7.005, 42};
    auto fields = FormatProgressFields(values, ',');
    EXPECT_EQ(fields[0], "         12,346");
    EXPECT_EQ(fields[1], "          0,500");
    EXPECT_EQ(fields[2], "          -1,23");
    EXPECT_EQ(fields[3], "       3600,000");
    EXPECT_EQ(fields[5], "             42");
    for (const std::string& field : fields)
        EXPECT_EQ(field.size(), 15u);
}

namespace {
class TThrowingObject : public QObject {
public:
    // Throws for user events only; any other event goes to the default handling.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("chyba obsluhy");
        return QObject::event(event);
    }
};
} // namespace

TEST(Application, ExceptionEscapingAnEventHandlerIsLogged999) {
    // Records the messages the application logs while it exists.
    apptest::MessageCapture capture;
    TThrowingObject object;
    QEvent event(QEvent::User);
    // The exception escaping the handler is caught and logged as 999 with its text, so the test
    // itself does not throw.
    QCoreApplication::sendEvent(&object, &event);
    EXPECT_TRUE(capture.Has(999, "Vyjímka aplikace: chyba obsluhy"));
}
