// The main window: tool bars and menu bound to the action list, the left pager with the
// side panels, the right pager with the schema page and the result pages, the message
// list, the five-panel status bar, and the window messages of the solver, results threads
// and result views.
#pragma once

#include "app/UListHlaseni.h"
#include "app/UNavigaceVysledku.h"
#include "app/UResultPage.h"
#include "app/UResultSet.h"
#include "app/URozbalovani.h"
#include "app/UUkonceni.h"
#include "results/UFGraf.h"
#include "results/UtGrafKontext.h"

#include <QEvent>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class TDataGlobal;
class TFProhlizeni;
class TProcessorLoad;

// Window messages posted to the main window (event types; the numbers are the codes).
constexpr int WM_USER = 1024;
constexpr int WM_VYSLEDEK = WM_USER + 100;     // 1124: an output of the solver is ready
constexpr int WM_KONECVYPOCTU = WM_USER + 101; // 1125: the steady-state test ended the run
// WM_ZAVRIPANEL (1126 + kind - 1: a result view closes) comes with the view frame.
static_assert(WM_ZAVRIPANEL == WM_USER + 102);
constexpr int ResultKindCount = PocetDruhuPanelu;

// Posts a window message to the main window; safe from any thread.
void PostToMain(QObject* mainWindow, int code);

// The six progress values of the calculation panel and their texts ("%15.3f", "%15.3f",
// "%15.2f", "%15.3f", "%15.2f", "%15d") with the given decimal separator.
struct TProgressValues {
    double CasodStartu = 0;
    double Trvani = 0;
    double TeplotniRozdil = 0;
    double AktualniCas = 0;
    double Odlitadelka = 0;
    int cislovypoctu = 0;
};
std::array<std::string, 6> FormatProgressFields(const TProgressValues& values, char decSep);

// The main window's size at start: wide enough for the widest tool bar row (and not below
// 1016x734) where the available screen allows.
QSize StartWindowSize(int toolBarRowWidth, const QRect& available);

// Status panel 1: the solver step counter as seven digits with leading zeros.
QString FormatStepCounter(int steps);

// The model values the result views draw their footers and machine lines from.
void FillGrafKontext(TGrafKontext& k, TDataGlobal& global);

// The nine information fields of the browsing panel for the result file shown: heat,
// grade, cast length (m), model time (s), output number, casting temperature (°C),
// casting speed (m/min), metallurgical length (m), highest temperature of the field (°C).
std::array<std::string, 9> InfoProhlizeni(TDataGlobal& global, const std::string& soubor);

class TMain : public QMainWindow {
    Q_OBJECT
public:
    using TFormFactory = std::function<QDialog*(QWidget* parent)>;
    // Creates the view of one kind with its collaborators; the widget must derive from
    // IResultView (a TFGraf does). Views draw from GrafKontext(), filled before the call.
    using TViewFactory = std::function<QWidget*(QWidget* parent)>;

    explicit TMain(TDataGlobal& global, QWidget* parent = nullptr);
    ~TMain() override;

    QAction* Action(const QString& name) const { return actions_.value(name); }
    QStringList ActionNames() const { return actionOrder_; }
    QList<QToolBar*> ToolBars() const;
    // Result-file navigation (TNavigaceVysledku): opening a set or a file, stepping.
    TNavigaceVysledku& Navigace() { return *navigace_; }
    bool OtevriSadu(const std::string& archive, bool posledni, QWidget* parent = nullptr) {
        return navigace_->OtevriSadu(archive, posledni, parent);
    }
    bool NactiVysledek(const std::string& name, const TPrectenyVysledek* precteny = nullptr) {
        return navigace_->NactiVysledek(name, precteny);
    }
    // The unpacking of result sets; one at a time, cancelled by a signal or the exit.
    TRozbalovani& Rozbalovani() { return *rozbalovani_; }
    // Opens at a size at which the tool bars fit, where the available screen allows: bars
    // of the first row that would not fit open the second.
    void FitToScreen(const QRect& available);

    // The one way to open a modal form: create, show modally, free (also on failure),
    // then refresh the views of the case (RefreshCase).
    void ShowModalForm(const TFormFactory& create);
    // Binds an action to a modal form and enables it (editors and viewers plug in here).
    void RegisterModalForm(const QString& actionName, TFormFactory create);
    // Binds a result-page kind (1 to 12) to its view and enables the kind's action. The
    // page takes the view's caption, or the caption given when the view has none.
    void RegisterResultView(int kind, const QString& caption, TViewFactory create);
    void RegisterResultView(int kind, TViewFactory create);
    // What the views draw from; refreshed from the model before they are created or redrawn.
    const TGrafKontext& GrafKontext() const { return Kontext_; }

    // Result pages, in opening order.
    void OpenPanel(int kind);
    void ClosePanel(int kind);
    void CloseAllPanels();
    const std::vector<TPanelList>& Panels() const { return Panels_; }
    int PanelCount() const { return static_cast<int>(Panels_.size()); }
    int LastKind() const { return LastKind_; }
    // Redraws every open view that is shown, in page order; a hidden one is redrawn when
    // its page is shown.
    void RefreshViews();
    // After an output or a step through the result set: the open views are to show the
    // newest output or file. One redraw of the shown views is queued, however many come
    // before it runs; it runs no sooner after the previous one than that one took, so
    // that redraws never fill the GUI thread.
    void RefreshViewsLater();
    // A redraw queued by RefreshViewsLater or by a page being shown has not run yet.
    bool RefreshPending() const;

    // "&Načti": a result file (*.DAT) or a heat archive (*.ZIP), whose set is unpacked
    // into the temporary folder; the first file is shown and every open view redrawn.
    void OpenResultFile();
    // Opens the file as "&Načti" does once it is chosen.
    void OpenResultFile(const std::string& name) { navigace_->OtevriSoubor(name); }
    // The result set and its stepping; the chooser of a stored heat sets it.
    const TResultSet& ResultSet() const { return navigace_->Sada(); }
    void SetResultSet(TResultSet set) { navigace_->NastavSadu(std::move(set)); }
    void Prvni() { navigace_->Prvni(); }
    void Predchozi() { navigace_->Predchozi(); }
    void Dalsi() { navigace_->Dalsi(); }
    void Posledni() { navigace_->Posledni(); }
    // "&Animace": starts or stops the animation timer (CasAnimace seconds).
    void Animace() { navigace_->Animace(); }
    void AnimaceTick() { navigace_->KrokAnimace(); }
    QTimer* TimerAnimace() const { return navigace_->TimerAnimace(); }
    // "&Přepočet": boundary conditions and evaluation of the field as it is now.
    void Prepocet();
    // While a calculation runs the actions that reload or reallocate the shared model
    // objects are disabled and the animation stops; a run starts the views' histories anew.
    void SetCalculationRunning(bool running);
    bool CalculationRunning() const { return calculationRunning_; }
    QTabWidget* RightPager() const { return rightPager_; }
    QTabWidget* LeftPager() const { return leftPager_; }

    // Side panels and schema page that other units provide.
    void SetCalculationPanel(QWidget* widget, ICalculationPanel* panel);
    void SetSchemaPage(QWidget* widget, std::function<void()> refresh);
    // A view of the casting case beside the schema page (the settings inspector).
    void AddCaseView(std::function<void()> refresh);
    // The case in force changed (a modal form, a result file or a demo record taken into
    // the model, a start): the schema page and the case views show it.
    void RefreshCase();
    // Stops a running calculation and waits for its threads (before anything is freed).
    void StopCalculation();

    TFListHlaseni* ListHlaseni() const { return listHlaseni_; }
    TFProhlizeni* Prohlizeni() const { return prohlizeni_; }
    // Frees the message list: later messages reach the log file only.
    void FreeMessageList();

    // Asks "Opravdu chcete skončit?"; true for Yes. Replaceable for tests.
    std::function<bool()> ConfirmExit;
    // Asks for a file to open (start folder, filter); empty when cancelled.
    std::function<QString(const QString& folder, const QString& filter)> AskOpenFileName;

    // Status bar.
    QString StatusText(int panel) const;
    int ProcessorLoadPosition() const;
    void SetProcessorLoad(std::unique_ptr<TProcessorLoad> sampler);
    void OnCpuTimer();
    void OnIdle();
    int LastStep() const { return LastStep_; }
    QTimer* CpuTimer() const { return tmrCPU_; }

    // Closes the program without the exit question (SIGTERM, SIGINT, SIGHUP).
    void KonecBezDotazu() { ukonceni_->KonecBezDotazu(); }
    // True while a confirmed exit waits for a stopped run's results work.
    bool Dokoncuje() const { return ukonceni_->Dokoncuje(); }

    // Action handlers.
    void Konec() { ukonceni_->Konec(); }
    void ShowHelp();
    void ShowAbout();
    void NactiCSV();
    void UlozINI();
    void ShowMessageList();

signals:
    // The user confirmed the exit: the application's message loop is to end.
    void ExitRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createPagers();
    void createStatusBar();
    void createTimers();
    void createSidePanels();
    void createNavigace();
    void createUkonceni();
    int flowToolBars(int limit);
    void fitSidePanel();
    void connectHandler(const QString& name, std::function<void()> handler);
    void handleWindowMessage(int code);
    void onResult(bool endOfRun);
    // The views that keep a history (the heat chart) start a new one.
    void novaHistorie();
    void onRightPagerClose(int index);
    void openResultView(int kind, const TViewFactory& create, const QString& caption);
    void watchViewClose(QWidget* view, int kind);
    void redraw(const std::vector<TPanelList>& panels);
    void markStale(int kind);
    void takeOutput();
    void redrawShown();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ukazInfo(const std::string& soubor);
    void updateActionStates();
    QWidget* replacePage(QTabWidget* pager, int index, QWidget* widget);

    TDataGlobal& global_;
    QMap<QString, QAction*> actions_;
    QStringList actionOrder_;
    QList<QToolBar*> toolBars_;
    QToolBar* secondRow_ = nullptr; // the first bar of the second row
    QTabWidget* leftPager_ = nullptr;
    QTabWidget* rightPager_ = nullptr;
    QSplitter* rightSplit_ = nullptr;
    QWidget* messagePanel_ = nullptr;
    std::array<QLabel*, 5> status_{};
    QProgressBar* cpuBar_ = nullptr;
    QTimer* TimerAktualizace_ = nullptr;
    QTimer* tmrCPU_ = nullptr;
    QTimer* clock_ = nullptr;
    std::unique_ptr<TProcessorLoad> sampler_;
    QPointer<TFListHlaseni> listHlaseni_;
    TFProhlizeni* prohlizeni_ = nullptr;
    // The file the information block of the browsing panel shows, once it shows one.
    std::optional<std::string> infoSoubor_;
    ICalculationPanel* calculation_ = nullptr;
    std::function<void()> schemaRefresh_;
    std::vector<std::function<void()>> caseViews_;
    std::vector<TPanelList> Panels_;
    int LastKind_ = 0;
    QTimer* refresh_ = nullptr;           // the one queued redraw of the shown views
    qint64 lastRefreshMs_ = 0;            // how long that redraw took last time
    TRozbalovani* rozbalovani_ = nullptr; // holds the set unpacked last, removed at exit
    TNavigaceVysledku* navigace_ = nullptr;
    TUkonceni* ukonceni_ = nullptr;
    TGrafKontext Kontext_;
    bool calculationRunning_ = false;
    // Actions that have a handler; the others stay disabled.
    QSet<QString> handled_;
    int LastStep_ = 0;
    void setStatusHint(const QString& text);
    struct TViewKind {
        QString Caption;
        TViewFactory Create;
    };
    QMap<int, TViewKind> viewKinds_;
};
