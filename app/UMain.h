// The main window: tool bars and menu bound to the action list, the left pager with the
// side panels, the right pager with the schema page and the result pages, the message
// list, the five-panel status bar, and the window messages of the solver, results threads
// and result views.
#pragma once

#include "app/UListHlaseni.h"
#include "app/UResultPage.h"

#include <QEvent>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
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
constexpr int WM_ZAVRIPANEL = WM_USER + 102;   // 1126 + kind - 1: a result view closes
constexpr int ResultKindCount = 12;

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

// Status panel 1: the solver step counter as seven digits with leading zeros.
QString FormatStepCounter(int steps);

class TMain : public QMainWindow {
    Q_OBJECT
public:
    using TFormFactory = std::function<QDialog*(QWidget* parent)>;
    // The view widget must derive from IResultView.
    using TViewFactory = std::function<QWidget*(QWidget* parent)>;

    explicit TMain(TDataGlobal& global, QWidget* parent = nullptr);
    ~TMain() override;

    QAction* Action(const QString& name) const { return actions_.value(name); }
    QStringList ActionNames() const { return actionOrder_; }
    QList<QToolBar*> ToolBars() const;

    // The one way to open a modal form: create, show modally, free (also on failure),
    // then refresh the schema page.
    void ShowModalForm(const TFormFactory& create);
    // Binds an action to a modal form and enables it (editors and viewers plug in here).
    void RegisterModalForm(const QString& actionName, TFormFactory create);
    // Binds a result-page kind (1 to 12) to its view and enables the kind's action.
    void RegisterResultView(int kind, const QString& caption, TViewFactory create);

    // Result pages, in opening order.
    void OpenPanel(int kind);
    void ClosePanel(int kind);
    void CloseAllPanels();
    const std::vector<TPanelList>& Panels() const { return Panels_; }
    int PanelCount() const { return static_cast<int>(Panels_.size()); }
    int LastKind() const { return LastKind_; }
    void RefreshViews();
    QTabWidget* RightPager() const { return rightPager_; }
    QTabWidget* LeftPager() const { return leftPager_; }

    // Side panels and schema page that other units provide.
    void SetCalculationPanel(QWidget* widget, ICalculationPanel* panel);
    void SetSchemaPage(QWidget* widget, std::function<void()> refresh);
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

    // Action handlers.
    void Konec();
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
    void connectHandler(const QString& name, std::function<void()> handler);
    void handleWindowMessage(int code);
    void onResult(bool endOfRun);
    void onRightPagerClose(int index);
    void refreshSchema();
    QWidget* replacePage(QTabWidget* pager, int index, QWidget* widget);

    TDataGlobal& global_;
    QMap<QString, QAction*> actions_;
    QStringList actionOrder_;
    QList<QToolBar*> toolBars_;
    QTabWidget* leftPager_ = nullptr;
    QTabWidget* rightPager_ = nullptr;
    QSplitter* rightSplit_ = nullptr;
    QWidget* messagePanel_ = nullptr;
    std::array<QLabel*, 5> status_{};
    QProgressBar* cpuBar_ = nullptr;
    QTimer* TimerAnimace_ = nullptr;
    QTimer* TimerAktualizace_ = nullptr;
    QTimer* tmrCPU_ = nullptr;
    QTimer* clock_ = nullptr;
    std::unique_ptr<TProcessorLoad> sampler_;
    QPointer<TFListHlaseni> listHlaseni_;
    TFProhlizeni* prohlizeni_ = nullptr;
    ICalculationPanel* calculation_ = nullptr;
    std::function<void()> schemaRefresh_;
    std::vector<TPanelList> Panels_;
    int LastKind_ = 0;
    int LastStep_ = 0;
    bool exitConfirmed_ = false;
    struct TViewKind {
        QString Caption;
        TViewFactory Create;
    };
    QMap<int, TViewKind> viewKinds_;
};
