#include "app/UMain.h"

#include "app/UAbout.h"
#include "app/UApplication.h"
#include "app/UHtml.h"
#include "app/UListHlaseni.h"
#include "app/UProhlizeni.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoJmenoVysledku.h"
#include "platform/ProcessorLoad.h"
#include "results/UtFormular.h"
#include "results/UtSouborDialog.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

namespace {
struct TActionDef {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Shortcut;
    const char* Category;
};

const char* const kHintHTC = "Zobrazuje rozložení součinitelů přestupu tepla";

// The action list in its order.
const TActionDef kActions[] = {
    {"Aopen", "&Načti", "Načte dokument", "", "Soubory"},
    {"Asave", "&Ulož", "Uloží aktivní dokument", "", "Soubory"},
    {"AKonec", "&Konec", "Konec programu", "Ctrl+X", "Soubory"},
    {"Aabout", "&O programu", "Okno s informacemi o programu", "", "Napoveda"},
    {"Anapoveda", "&Nápověda", "Otevření kontextové ", "F1", "Napoveda"},
    {"Asaveas", "Ulož &jako", "Uloží aktivní dokument", "Ctrl+S", "Soubory"},
    {"Aprint", "&Tisk", "Tisk aktivního dokumentu", "Ctrl+P", "Soubory"},
    {"ASetPrint", "N&astavení tisku", "Nástavení tiskárn", "", "Soubory"},
    {"Anew", "&Načti CSV", "Výtvoření nového souboru", "Ctrl+N", "Soubory"},
    {"ABrama", "&Rozměry bramy", "Zadání rozměrů bramy a sítě", "F2", "Příprava"},
    {"AStroj", "&Stroj", "Zadání rozměrů stroje", "", "Příprava"},
    {"ATechnologie", "&Technologie", "Zadání parametrů technologie", "F3", "Příprava"},
    {"AMaterial", "&Materiál", "Zadání materiálových charakteristik", "F4", "Příprava"},
    {"ATrysky", "&Trysky", "Zadání charakteristik trysek", "", "Zobrazeni"},
    {"AVypocet", "&Výpočet", "Spuštění výpočtu", "F5", "Výpočty"},
    {"ATHistory", "&Teplotní historie", "", "F12", "Výsledky"},
    {"A3D", "&3D pole", "Zobrazuje 3D teplotní pole", "", "Výsledky"},
    {"APasma", "&Pásma", "Zobrazuje 2D teplotní pole", "", "Výsledky"},
    {"AKuzel", "&Kužel tuhnutí", "Zobrazuje metalurgickou délku a její tvar", "F11", "Výsledky"},
    {"ACasTuhnuti", "&Čas tuhnutí", "Čas intervalu tuhnutí", "", "Výsledky"},
    {"AProfil", "&Profil", "Průběh povrchových teplot", "F9", "Výsledky"},
    {"AHTCstroj", "&Alfa stroje", kHintHTC, "", "Zobrazeni"},
    {"AHTC3d", "Alfa &3d", kHintHTC, "", "Zobrazeni"},
    {"AHTCpasma", "Alfa &pásma", kHintHTC, "", "Zobrazeni"},
    {"ANastaveni", "&Nastavení", "", "", "Nastaveni"},
    {"AKuzelCCM", "&Kužel stroje", "Zobrazuje kužel tuhnutí ve stroji", "", "Výsledky"},
    {"Adalsi", "Další", "", "", "Animace"},
    {"ARezy", "Ř&ezy", "Zobrazení řezů", "", "Výsledky"},
    {"APredchozi", "&Předchozí", "", "", "Animace"},
    {"ARun", "&Animace", "", "", "Animace"},
    {"APrvni", "&První", "", "", "Animace"},
    {"APosledni", "&Poslední", "", "", "Animace"},
    {"AKanalyEd", "&Kanály", "", "", "Databaze"},
    {"ADBCsv", "ADBCsv", "", "", "Databaze"},
    {"ANactiTavbu", "&Načti tavbu", "", "", "Soubory"},
    {"ACSVwork", "Práce s CSV", "", "", "Databaze"},
    {"ANozzleNew", "Trysky N", "", "", "Zobrazeni"},
    {"Axls", "&Xls", "", "", "Nastaveni"},
    {"AFHlaseni", "&Hlášení", "", "", "Nastaveni"},
    {"AUlozINI", "Ulož &konfiguraci", "Uloží INI soubor s konfigurací", "", "Soubory"},
    {"AGrafTeplo", "&Teplo", "", "", "Výsledky"},
    {"AFIB", "&Databáze", "", "", "Databaze"},
    {"AKrystalizator", "&Krystalizátor", "", "", "Příprava"},
    {"ASekundarni", "&Sekundarní chlazení", "Nastavení průtoků sekundárním chlazením", "",
     "Příprava"},
    {"ATabulka", "&Tabulka", "", "", "Výsledky"},
    {"AKrivky2", "&Křivky+kůra", "Graf teplotních historií a křivky kůry", "", "Výsledky"},
    {"Agraf", "&Graf", "", "", "Výsledky"},
    {"APrepocet", "&Přepočet", "Přepočet hodnot", "", "Výpočty"},
};

// The action that opens the result page of each view kind 1 to 12.
const char* const kKindActions[ResultKindCount + 1] = {
    nullptr,     "ATHistory", "APasma",     "A3D",      "AProfil", "AKuzel",  "ACasTuhnuti",
    "AKuzelCCM", "ARezy",     "AGrafTeplo", "ATabulka", "Agraf",   "AKrivky2"};

struct TBarDef {
    const char* Name;
    std::vector<const char*> Buttons;
};

const TBarDef kToolBars[] = {
    {"AdvToolBar1", {}},
    {"AdvToolBar2", {"Aopen", "ANactiTavbu", "AUlozINI"}},
    {"AdvToolBar3",
     {"AGrafTeplo", "APasma", "AKuzel", "AKuzelCCM", "AProfil", "ARezy", "ATHistory", "ATabulka",
      "ACasTuhnuti", "A3D", "AKrivky2", "Agraf"}},
    {"AdvToolBar4", {"AHTCstroj", "AHTCpasma", "AHTC3d"}},
    {"AdvToolBarNastaveni", {"ANastaveni", "Axls", "AFHlaseni"}},
    {"AdvToolBarKonec", {"Aabout", "Anapoveda", "AKonec"}},
    {"AdvToolBar5",
     {"AMaterial", "ATechnologie", "AStroj", "ABrama", "AKrystalizator", "ASekundarni"}},
    {"AdvToolBar6", {"AFIB"}},
    {"AdvToolBar7", {"APrepocet"}},
};

// nullptr is a separator.
const TBarDef kMenus[] = {
    {"&Soubor", {"Aopen", "ANactiTavbu", nullptr, "AKonec"}},
    {"&Zobrazení", {"AHTCstroj", "AHTCpasma", "AHTC3d", nullptr, "ATrysky", "ANozzleNew"}},
    {"&Databáze", {"ADBCsv", "ACSVwork", "AKanalyEd", "AFIB"}},
    {"&Příprava",
     {"AMaterial", "ATechnologie", "AKrystalizator", "ASekundarni", "AStroj", "ABrama"}},
    {"&Výpočet", {"AVypocet", "APrepocet"}},
    {"&Výsledky",
     {"ATHistory", "APasma", "A3D", "AProfil", "AKuzel", "AKuzelCCM", "ARezy", "ACasTuhnuti",
      "ATabulka", "Agraf", "AKrivky2"}},
    {"&Nástavení", {"ANastaveni", "Axls", "AFHlaseni"}},
    {"&Nápověda", {"Anapoveda", "Aabout"}},
};

// Actions that reload or reallocate the shared model objects: disabled while a
// calculation runs, whose threads write the same objects.
const char* const kBlockedWhileRunning[] = {
    "Aopen",       "ANactiTavbu", "APrepocet",   "APrvni", "APredchozi",
    "Adalsi",      "APosledni",   "ARun",        "ABrama", "AKrystalizator",
    "ASekundarni", "AMaterial",   "ATechnologie"};
// Actions that work only on a loaded result set with files.
const char* const kStepping[] = {"APrvni", "APredchozi", "Adalsi", "APosledni", "ARun"};
// Actions that open a result set; off while one unpacks.
const char* const kOpeningSets[] = {"Aopen", "ANactiTavbu"};

bool contains(const char* const* first, const char* const* last, const QString& name) {
    return std::any_of(first, last, [&](const char* n) { return name == QLatin1String(n); });
}

// The output number of a result file "<heat>.<n>.DAT", or 0.
int cisloVystupu(const std::string& soubor) {
    const std::string name = std::filesystem::path(soubor).filename().string();
    std::string_view heat;
    int n = 0;
    return RozdelJmenoVysledku(name, heat, n) ? n : 0;
}

// Room for the window frame, the tool bar handles and the dock's margins.
constexpr int kWindowFrame = 40;

// The message list's share of the right column: a header and about seven rows.
constexpr int kMessageListHeight = 150;

// Status panel widths in pixels; panel 2 is the processor-load gauge.
const int kStatusWidths[5] = {500, 100, 130, 150, 66};

QString cpuBarStyle(int position) {
    const char* colour = position >= 90 ? "#D02020" : position >= 70 ? "#E0B000" : "#30A030";
    return QStringLiteral("QProgressBar { text-align: center; } QProgressBar::chunk { "
                          "background-color: %1; }")
        .arg(QLatin1String(colour));
}
} // namespace

void PostToMain(QObject* mainWindow, int code) {
    QCoreApplication::postEvent(mainWindow, new QEvent(static_cast<QEvent::Type>(code)));
}

std::array<std::string, 6> FormatProgressFields(const TProgressValues& v, char decSep) {
    std::string number = std::to_string(v.cislovypoctu);
    if (number.size() < 15)
        number.insert(0, 15 - number.size(), ' ');
    return {FormatFixed(v.CasodStartu, 15, 3, decSep),    FormatFixed(v.Trvani, 15, 3, decSep),
            FormatFixed(v.TeplotniRozdil, 15, 2, decSep), FormatFixed(v.AktualniCas, 15, 3, decSep),
            FormatFixed(v.Odlitadelka, 15, 2, decSep),    number};
}

QSize StartWindowSize(int toolBarRowWidth, const QRect& available) {
    const int width = std::max(1016, toolBarRowWidth + kWindowFrame);
    const int height = std::max(734, available.height() * 9 / 10);
    return {std::min(width, available.width()), std::min(height, available.height())};
}

QString FormatStepCounter(int steps) {
    if (steps < 0)
        return QStringLiteral("-%1").arg(-static_cast<qint64>(steps), 7, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(steps, 7, 10, QLatin1Char('0'));
}

// The casting speed of the output shown (its channel), the technology's before any output.
double RychlostVystupu(const TDataGlobal& g) {
    if (g.Channels.IsValidIndex(Kanal::Rychlost)) {
        const double v = g.Channels.GetItem(Kanal::Rychlost).Aktualni();
        if (std::isfinite(v) && v > 0)
            return v;
    }
    return g.Technology.CastSpeed;
}

void FillGrafKontext(TGrafKontext& k, TDataGlobal& g) {
    k.DecSep = g.Setting.DecSepChar();
    k.Meltage = g.Technology.Meltage;
    // The speed and cast length of the output the views draw, a run's or a file's: the
    // technology keeps the values of the last file read, not those of a run's output.
    k.CastSpeed = RychlostVystupu(g);
    // The superheat as the technology computes it, without its complaint about a
    // non-positive value at every redraw.
    const double tLikvidus = g.Material.StoredTlikvidus();
    const double prehrati = g.Technology.TCast - tLikvidus;
    k.Prehrati = std::isfinite(prehrati) && prehrati > 0 ? prehrati : 0.0;
    k.OdlitaDelka = g.TemperatureFile.Odlitadelka();
    k.OdlitaDelkaStart = g.Technology.OdlitaDelkaStart;
    k.Level = g.Technology.Level;
    k.Znacka = g.Material.Znacka();
    k.TSolidus = g.Material.StoredTSolidus();
    k.Tlikvidus = tLikvidus;
    k.Width = g.Slab.Width;
    k.Height = g.Slab.Height;
    k.Odlitadelka = g.TemperatureFile.Odlitadelka();
    k.MetalurgickaDelka = g.TemperatureFile.Metalurgicka();
    k.MetalurgickyPool = g.TemperatureFile.Pool();
    for (int c = 0; c < TGrafKontext::PocetOkruhu; ++c)
        k.Prutoky[static_cast<std::size_t>(c)] = c < g.SekudarniChlazeni.OkruhuVSeznamu()
                                                     ? g.SekudarniChlazeni.GetItem(c).GetPrutok()
                                                     : 0.0;
    for (int i = 0; i < TGrafKontext::PocetSegmentu; ++i) {
        k.KotaEnd[static_cast<std::size_t>(i)] = g.Stroj.GetKotaEnd(i);
        k.NazevSegmentu[static_cast<std::size_t>(i)] = g.Stroj.GetNazevSegmentu(i);
    }
    k.CrystHeight = g.Stroj.CrystHeight;
    k.Radius = g.Stroj.Radius;
    k.UppCrystPart = g.Stroj.UppCrystPart;
    k.CurvePart = g.Stroj.CurvePart;
    k.StraightPart = g.Stroj.StraightPart;
    k.Delka = g.Stroj.GetDelka();
    k.Sochor = g.Stroj.TypStroje == Tsochor;
    k.Hladina = g.Hladina();
}

std::array<std::string, 9> InfoProhlizeni(TDataGlobal& g, const std::string& soubor) {
    const char sep = g.Setting.DecSepChar();
    const TChannels& kanaly = g.Channels;
    const double doba = kanaly.IsValidIndex(Kanal::ModelovyCas)
                            ? kanaly.GetItem(Kanal::ModelovyCas).Aktualni()
                            : 0.0;
    const int cislo = cisloVystupu(soubor);
    return {g.Technology.Meltage,
            g.Material.Nazev(),
            FormatFixed(g.TemperatureFile.Odlitadelka(), 0, 2, sep),
            FormatFixed(doba, 0, 1, sep),
            cislo > 0 ? std::to_string(cislo) : std::string(),
            FormatFixed(g.Technology.TCast, 0, 1, sep),
            FormatFixed(RychlostVystupu(g), 0, 2, sep),
            g.TemperatureFile.MetalurgickaDelkaDosazena
                ? FormatFixed(g.TemperatureFile.MetalurgickaDelka / 1000.0, 0, 2, sep)
                : std::string("nedosaženo"),
            FormatFixed(g.TemperatureFile.Tmax, 0, 1, sep)};
}

TMain::TMain(TDataGlobal& global, QWidget* parent)
    : QMainWindow(parent), global_(global),
      rozbalovani_(new TRozbalovani(this, &global.DrzeneSlozky)) {
    LogHlaseni(2, "Start programu");
    // Nothing opens another set while one unpacks.
    connect(rozbalovani_, &TRozbalovani::BeziZmena, this, [this] { updateActionStates(); });
    createNavigace();
    createUkonceni();
    setWindowTitle(QStringLiteral("Zorvida – teplotní pole bramy ") +
                   QString::fromStdString(ProgramID.FileVersion));
    move(0, 0);
    resize(1016, 734);
    ConfirmExit = [this] {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Konec programu"),
                             ExitQuestion(calculationRunning_), QMessageBox::Yes | QMessageBox::No,
                             this);
        // Painted before the first event of a busy run can delay it.
        question.show();
        question.repaint();
        return question.exec() == QMessageBox::Yes;
    };
    AskOpenFileName = [this](const QString& folder, const QString& filter) {
        return SouborKOtevreni(this, QString(), folder, filter);
    };
    createActions();
    createMenus();
    createToolBars();
    createPagers();
    createStatusBar();
    createTimers();
    createSidePanels();
    const QScreen* screen = this->screen();
    FitToScreen(screen ? screen->availableGeometry() : QRect(0, 0, 1016, 734));
}

void TMain::createNavigace() {
    TNavigaceVysledku::TOkno okno;
    okno.Rodic = this;
    okno.VypocetBezi = [this] { return calculationRunning_; };
    okno.ObnovPohledy = [this] { RefreshViews(); };
    // A step shows its file in every open view, redrawn as after an output.
    okno.ObnovPoKroku = [this] { RefreshViewsLater(); };
    okno.ZmenaStavu = [this] { updateActionStates(); };
    // The points of one set's history are not mixed with those of the set before.
    okno.NovaSada = [this] { novaHistorie(); };
    okno.Info = [this](const std::string& soubor) { ukazInfo(soubor); };
    okno.ZmenaPripadu = [this] { RefreshCase(); };
    navigace_ = new TNavigaceVysledku(global_, *rozbalovani_, std::move(okno), this);
}

void TMain::createUkonceni() {
    TUkonceni::TOkno okno;
    okno.Dotaz = [this] { return ConfirmExit(); };
    okno.Vypocet = [this] { return calculation_; };
    okno.Stav = [this](const QString& text) { status_[0]->setText(text); };
    okno.UvolniHlaseni = [this] { FreeMessageList(); };
    okno.Zavri = [this] { close(); };
    ukonceni_ = new TUkonceni(*rozbalovani_, std::move(okno), this);
    connect(ukonceni_, &TUkonceni::Ukonceno, this, &TMain::ExitRequested);
}

void TMain::FitToScreen(const QRect& available) {
    const int widest = flowToolBars(available.width() - kWindowFrame);
    resize(StartWindowSize(widest, available));
    fitSidePanel();
    // Several rows of the message list are in view.
    rightSplit_->setSizes({height() - kMessageListHeight, kMessageListHeight});
}

int TMain::flowToolBars(int limit) {
    // The bars in their order, a new row where the next would not fit; the preparation
    // bars start the second row unless the first has already run over into it.
    for (QToolBar* bar : std::as_const(toolBars_))
        removeToolBar(bar);
    int row = 0, width = 0, widest = 0;
    for (QToolBar* bar : std::as_const(toolBars_)) {
        // An empty bar would show only its handle.
        const bool empty = bar->actions().isEmpty();
        const int w = empty ? 0 : bar->sizeHint().width();
        if ((width > 0 && width + w > limit) || (bar == secondRow_ && row == 0)) {
            addToolBarBreak();
            ++row;
            width = 0;
        }
        addToolBar(bar);
        bar->setVisible(!empty);
        width += w;
        widest = std::max(widest, width);
    }
    return widest;
}

void TMain::fitSidePanel() {
    // The side panels and the captions of their tabs are in view whole.
    auto* split = static_cast<QSplitter*>(centralWidget());
    const int left = std::max(split->sizes().value(0), leftPager_->sizeHint().width());
    split->setSizes({left, std::max(width() - left, 0)});
}

TMain::~TMain() {
    CloseAllPanels();
    delete listHlaseni_.data();
}

void TMain::createActions() {
    for (const TActionDef& def : kActions) {
        auto* action = new QAction(QString::fromUtf8(def.Caption), this);
        const QString name = QString::fromLatin1(def.Name);
        action->setObjectName(name);
        const QString hint = QString::fromUtf8(def.Hint);
        action->setStatusTip(hint);
        action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&')) : hint);
        action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setProperty("category", QString::fromUtf8(def.Category));
        // Forms of other units enable their action when they are registered.
        action->setEnabled(false);
        addAction(action);
        actions_.insert(name, action);
        actionOrder_.append(name);
    }
    connectHandler(QStringLiteral("AKonec"), [this] { Konec(); });
    connectHandler(QStringLiteral("Aabout"), [this] { ShowAbout(); });
    connectHandler(QStringLiteral("Anapoveda"), [this] { ShowHelp(); });
    connectHandler(QStringLiteral("Anew"), [this] { NactiCSV(); });
    connectHandler(QStringLiteral("AUlozINI"), [this] { UlozINI(); });
    connectHandler(QStringLiteral("AFHlaseni"), [this] { ShowMessageList(); });
    connectHandler(QStringLiteral("Aopen"), [this] { OpenResultFile(); });
    connectHandler(QStringLiteral("APrvni"), [this] { Prvni(); });
    connectHandler(QStringLiteral("APredchozi"), [this] { Predchozi(); });
    connectHandler(QStringLiteral("Adalsi"), [this] { Dalsi(); });
    connectHandler(QStringLiteral("APosledni"), [this] { Posledni(); });
    connectHandler(QStringLiteral("ARun"), [this] { Animace(); });
    connectHandler(QStringLiteral("APrepocet"), [this] { Prepocet(); });
}

void TMain::connectHandler(const QString& name, std::function<void()> handler) {
    QAction* action = actions_.value(name);
    handled_.insert(name);
    updateActionStates();
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler)] { RunGuarded(handler); });
}

void TMain::createMenus() {
    for (const TBarDef& def : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.Name));
        for (const char* name : def.Buttons) {
            if (name)
                menu->addAction(actions_.value(QString::fromLatin1(name)));
            else
                menu->addSeparator();
        }
    }
}

void TMain::createToolBars() {
    for (const TBarDef& def : kToolBars) {
        QToolBar* bar = addToolBar(QString::fromLatin1(def.Name));
        // The dock holds two rows: the preparation bars start the second (FitToScreen).
        if (std::string_view(def.Name) == "AdvToolBar5")
            secondRow_ = bar;
        bar->setObjectName(QString::fromLatin1(def.Name));
        bar->setFloatable(true);
        for (const char* name : def.Buttons)
            bar->addAction(actions_.value(QString::fromLatin1(name)));
        // An empty bar would show only its handle.
        bar->setVisible(!def.Buttons.empty());
        toolBars_.append(bar);
    }
}

QList<QToolBar*> TMain::ToolBars() const {
    return toolBars_;
}

void TMain::createPagers() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    leftPager_ = new QTabWidget(split);
    leftPager_->setTabPosition(QTabWidget::South);
    leftPager_->setMinimumWidth(120);
    leftPager_->tabBar()->setElideMode(Qt::ElideNone);
    leftPager_->tabBar()->setExpanding(false);
    for (const char* caption : {"Výpočet", "Prohlížení", "Nastavení"})
        leftPager_->addTab(new QWidget, QString::fromUtf8(caption));

    rightSplit_ = new QSplitter(Qt::Vertical, split);
    rightPager_ = new QTabWidget(rightSplit_);
    rightPager_->setTabPosition(QTabWidget::East);
    rightPager_->setTabsClosable(true);
    rightPager_->addTab(new QWidget, QStringLiteral("Schéma"));
    // The schema page stays: its tab has no close button.
    rightPager_->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    rightPager_->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    connect(rightPager_, &QTabWidget::tabCloseRequested, this, &TMain::onRightPagerClose);

    auto* pageList = new QToolButton(rightPager_);
    pageList->setText(QStringLiteral("▾"));
    pageList->setToolTip(QStringLiteral("Seznam stránek"));
    pageList->setPopupMode(QToolButton::InstantPopup);
    auto* pageMenu = new QMenu(pageList);
    pageList->setMenu(pageMenu);
    connect(pageMenu, &QMenu::aboutToShow, this, [this, pageMenu] {
        pageMenu->clear();
        for (int i = 0; i < rightPager_->count(); ++i)
            pageMenu->addAction(rightPager_->tabText(i), this,
                                [this, i] { rightPager_->setCurrentIndex(i); });
    });
    rightPager_->setCornerWidget(pageList, Qt::TopRightCorner);

    messagePanel_ = new QWidget(rightSplit_);
    new QVBoxLayout(messagePanel_);
    messagePanel_->layout()->setContentsMargins(0, 0, 0, 0);
    rightSplit_->setSizes({734 - kMessageListHeight, kMessageListHeight});
    split->setSizes({208, 1016 - 208});
    setCentralWidget(split);
}

void TMain::createStatusBar() {
    for (int i = 0; i < 5; ++i) {
        QWidget* panel = nullptr;
        if (i == 2) {
            cpuBar_ = new QProgressBar(this);
            cpuBar_->setRange(0, 100);
            cpuBar_->setValue(0);
            cpuBar_->setFormat(
                QString::fromStdString(FormatProcessorLoad(0.0, global_.Setting.DecSepChar())));
            cpuBar_->setStyleSheet(cpuBarStyle(0));
            panel = cpuBar_;
        } else {
            status_[static_cast<std::size_t>(i)] = new QLabel(this);
            panel = status_[static_cast<std::size_t>(i)];
        }
        panel->setFixedWidth(kStatusWidths[i]);
        statusBar()->addWidget(panel);
    }
}

void TMain::createTimers() {
    TimerAktualizace_ = new QTimer(this);
    TimerAktualizace_->setInterval(5000);
    tmrCPU_ = new QTimer(this);
    tmrCPU_->setInterval(10000);
    connect(tmrCPU_, &QTimer::timeout, this, [this] { RunGuarded([this] { OnCpuTimer(); }); });
    sampler_ = std::make_unique<TProcessorLoad>();
    tmrCPU_->start();
    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    connect(refresh_, &QTimer::timeout, this, [this] { redrawShown(); });

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    auto tick = [this] {
        status_[3]->setText(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        status_[4]->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    };
    tick();
    connect(clock_, &QTimer::timeout, this, tick);
    clock_->start();

    // The step counter is refreshed whenever the message queue runs empty.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMain::OnIdle);
}

void TMain::createSidePanels() {
    // Integrator: the calculation panel TFBokVyp (SetCalculationPanel) and the settings
    // inspector TFBokNastav take the pages "Výpočet" and "Nastavení".
    TProhlizeniActions stepping{Action(QStringLiteral("APredchozi")),
                                Action(QStringLiteral("ARun")), Action(QStringLiteral("Adalsi")),
                                Action(QStringLiteral("APrvni")),
                                Action(QStringLiteral("APosledni"))};
    prohlizeni_ = new TFProhlizeni(stepping, QString::fromStdString(global_.Setting.AdrAktualni));
    replacePage(leftPager_, 1, prohlizeni_);
    leftPager_->setCurrentIndex(1);

    QAction* kuzel = Action(QStringLiteral("AKuzel"));
    kuzel->setText(QStringLiteral("&Kužel tuhnutí"));
    kuzel->setStatusTip(QStringLiteral("Zobrazuje metalurgickou délku a její tvar"));

    // Integrator: the schema page TFSchema takes the page "Schéma" (SetSchemaPage).
    // The message list comes last and opens with the messages of start-up, held for it.
    listHlaseni_ = new TFListHlaseni(messagePanel_);
    messagePanel_->layout()->addWidget(listHlaseni_);
    connect(listHlaseni_, &TFListHlaseni::MessageAdded, this,
            [this](const QString& text) { setStatusHint(text); });
}

// Panel 0 shows the newest message or hint, except while the results work of a stopped run
// is being finished: then it keeps saying so.
void TMain::setStatusHint(const QString& text) {
    if (!ukonceni_->Dokoncuje())
        status_[0]->setText(text);
}

QWidget* TMain::replacePage(QTabWidget* pager, int index, QWidget* widget) {
    QWidget* old = pager->widget(index);
    QString caption = pager->tabText(index);
    bool current = pager->currentIndex() == index;
    pager->removeTab(index);
    pager->insertTab(index, widget, caption);
    if (current)
        pager->setCurrentIndex(index);
    delete old;
    return widget;
}

void TMain::SetCalculationPanel(QWidget* widget, ICalculationPanel* panel) {
    replacePage(leftPager_, 0, widget);
    calculation_ = panel;
    fitSidePanel();
}

void TMain::SetSchemaPage(QWidget* widget, std::function<void()> refresh) {
    replacePage(rightPager_, 0, widget);
    rightPager_->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    rightPager_->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    schemaRefresh_ = std::move(refresh);
}

void TMain::StopCalculation() {
    if (calculation_)
        calculation_->StopAndWait();
}

void TMain::AddCaseView(std::function<void()> refresh) {
    caseViews_.push_back(std::move(refresh));
}

void TMain::RefreshCase() {
    if (schemaRefresh_)
        schemaRefresh_();
    for (const auto& refresh : caseViews_)
        refresh();
}

void TMain::ShowModalForm(const TFormFactory& create) {
    // Freed and the schema page refreshed whatever way the form ends, failures included.
    struct TAfterForm {
        TMain* Main;
        std::unique_ptr<QDialog> Form;
        ~TAfterForm() {
            Form.reset();
            Main->RefreshCase();
            // The settings dialog may have changed the separator of the open fields.
            ApplyDecSep(Main, Main->global_.Setting.DecSepChar());
            // Views drawn with another separator than the settings' now redraw with it
            // (a view not shown when it is shown), so that none keeps the old one.
            if (Main->global_.Setting.DecSepChar() != Main->Kontext_.DecSep) {
                Main->markStale(0);
                Main->redrawShown();
                if (Main->infoSoubor_)
                    Main->ukazInfo(*Main->infoSoubor_);
            }
        }
    } after{this, nullptr};
    after.Form.reset(create(this));
    if (after.Form)
        after.Form->exec();
}

void TMain::RegisterModalForm(const QString& actionName, TFormFactory create) {
    connectHandler(actionName, [this, create = std::move(create)] { ShowModalForm(create); });
}

void TMain::RegisterResultView(int kind, const QString& caption, TViewFactory create) {
    if (kind < 1 || kind > ResultKindCount || !create)
        return;
    const bool known = viewKinds_.contains(kind);
    viewKinds_.insert(kind, TViewKind{caption, std::move(create)});
    // A kind registered again only changes its factory.
    if (!known)
        connectHandler(QString::fromLatin1(kKindActions[kind]), [this, kind] { OpenPanel(kind); });
}

void TMain::RegisterResultView(int kind, TViewFactory create) {
    RegisterResultView(kind, QString(), std::move(create));
}

void TMain::OpenPanel(int kind) {
    for (const TPanelList& panel : Panels_)
        if (panel.Kind == kind) {
            rightPager_->setCurrentWidget(panel.Page);
            return;
        }
    auto found = viewKinds_.find(kind);
    if (found == viewKinds_.end())
        return;
    // Copied: registering a kind again while its view is being created must not pull the
    // factory away from under the call.
    const TViewKind viewKind = *found;
    openResultView(kind, viewKind.Create, viewKind.Caption);
}

void TMain::openResultView(int kind, const TViewFactory& create, const QString& caption) {
    // The view draws itself once when created, from the model as it is now.
    FillGrafKontext(Kontext_, global_);
    // A view whose constructor throws has freed itself; the exception goes on to the
    // application's handler and no page or entry is left behind.
    std::unique_ptr<QWidget> page(create(rightPager_));
    auto* view = dynamic_cast<IResultView*>(page.get());
    if (!view)
        return;
    const QString title = page->windowTitle().isEmpty() ? caption : page->windowTitle();
    watchViewClose(page.get(), kind);
    QWidget* widget = page.release();
    // A page shown again after newer outputs than its view shows is redrawn then.
    widget->installEventFilter(this);
    Panels_.push_back(TPanelList{kind, widget, view});
    rightPager_->setCurrentIndex(rightPager_->addTab(widget, title));
    widget->show();
    LastKind_ = kind;
}

void TMain::watchViewClose(QWidget* view, int kind) {
    auto* graf = qobject_cast<TFGraf*>(view);
    if (!graf)
        return;
    // Queued: the view is freed after its OK handler has returned. A request that
    // arrives after the page is gone finds nothing to close.
    QPointer<QWidget> guard(view);
    graf->ConnectZavriPanel(this, [this, guard, kind](int) {
        if (guard)
            RunGuarded([this, kind] { ClosePanel(kind); });
    });
}

void TMain::ClosePanel(int kind) {
    for (auto it = Panels_.begin(); it != Panels_.end(); ++it) {
        if (it->Kind != kind)
            continue;
        QWidget* page = it->Page;
        Panels_.erase(it);
        rightPager_->removeTab(rightPager_->indexOf(page));
        delete page;
        return;
    }
}

void TMain::CloseAllPanels() {
    while (!Panels_.empty())
        ClosePanel(Panels_.back().Kind);
}

void TMain::onRightPagerClose(int index) {
    QWidget* page = rightPager_->widget(index);
    for (const TPanelList& panel : Panels_)
        if (panel.Page == page) {
            ClosePanel(panel.Kind);
            return;
        }
}

void TMain::redraw(const std::vector<TPanelList>& panels) {
    FillGrafKontext(Kontext_, global_);
    for (const TPanelList& panel : panels) {
        // A view closed by an earlier redraw is not touched; one that is not shown keeps
        // its mark and is redrawn when shown.
        auto open = std::find_if(Panels_.begin(), Panels_.end(),
                                 [&](const TPanelList& p) { return p.Page == panel.Page; });
        if (open == Panels_.end() || !open->Zastaraly || !open->Page->isVisible())
            continue;
        open->Zastaraly = false;
        panel.View->ReDraw();
    }
}

// Marks the views of a kind (0: every kind) as showing an older output than the newest.
void TMain::markStale(int kind) {
    for (TPanelList& panel : Panels_)
        if (kind == 0 || panel.Kind == kind)
            panel.Zastaraly = true;
}

// Every open view takes what it keeps of each output, whether it is redrawn now or later.
void TMain::takeOutput() {
    for (const TPanelList& panel : Panels_)
        panel.View->NovyVystup();
}

void TMain::RefreshViews() {
    takeOutput();
    markStale(0);
    redraw(Panels_);
}

void TMain::RefreshViewsLater() {
    takeOutput();
    markStale(0);
    if (refresh_->isActive())
        return; // the queued redraw will show this output
    refresh_->start(static_cast<int>(std::min<qint64>(lastRefreshMs_, 1000)));
}

bool TMain::RefreshPending() const {
    return refresh_->isActive();
}

void TMain::redrawShown() {
    QElapsedTimer trvani;
    trvani.start();
    // A view that fails is logged like any handler's failure; the others still redraw.
    const std::vector<TPanelList> panels = Panels_;
    for (const TPanelList& panel : panels)
        RunGuarded([this, &panel] { redraw({panel}); });
    lastRefreshMs_ = trvani.elapsed();
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !refresh_->isActive()) {
        const bool stale = std::any_of(Panels_.begin(), Panels_.end(), [&](const TPanelList& p) {
            return p.Page == watched && p.Zastaraly;
        });
        if (stale)
            refresh_->start(0);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- result files

void TMain::OpenResultFile() {
    const QString name = AskOpenFileName(QString::fromStdString(global_.Setting.AdrData),
                                         QStringLiteral("DAT (*.dat *.DAT);;ZIP (*.zip *.ZIP)"));
    if (!name.isEmpty())
        OpenResultFile(name.toStdString());
}

void TMain::ukazInfo(const std::string& soubor) {
    if (!prohlizeni_)
        return;
    infoSoubor_ = soubor;
    const std::array<std::string, 9> info = InfoProhlizeni(global_, soubor);
    for (int i = 0; i < TFProhlizeni::InfoFieldCount && i < 9; ++i)
        prohlizeni_->InfoField(i)->setText(
            QString::fromStdString(info[static_cast<std::size_t>(i)]));
}

void TMain::Prepocet() {
    if (calculationRunning_)
        return;
    TDataGlobal& g = global_;
    g.OkrajVypocet.Allocate(g.Slab);
    g.PrepocitejOkraj();
    TTemperatureFile& pole = g.TemperatureFile;
    pole.ComputeTminTmax();
    TTuhnutiInputs in;
    in.Tlikvidus = g.Material.StoredTlikvidus();
    in.TSolidus = g.Material.StoredTSolidus();
    in.CastSpeed = g.Technology.CastSpeed;
    in.Level = g.Technology.Level;
    in.PolohaPyr1 = g.Setting.PolohaPyr1;
    in.PolohaPyr2 = g.Setting.PolohaPyr2;
    // The field keeps its own counts; the steps are the slab's.
    TFieldGeometry grid = g.FieldGeometry();
    grid.nw = pole.nw;
    grid.nh = pole.nh;
    grid.nz = pole.nz;
    pole.ComputeTuhnuti(grid, in);
    g.Evalue.ModelToChannels();
}

void TMain::SetCalculationRunning(bool running) {
    calculationRunning_ = running;
    if (running) {
        // A run casts from the top: its outputs' cast lengths count from 0, not from the
        // length of the file read last.
        global_.Technology.OdlitaDelkaStart = 0.0;
        navigace_->ZastavAnimaci();
        novaHistorie();
    }
    updateActionStates();
}

void TMain::novaHistorie() {
    for (const TPanelList& panel : Panels_)
        panel.View->NovaHistorie();
}

void TMain::updateActionStates() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const QString& name = it.key();
        bool enabled = handled_.contains(name);
        if (calculationRunning_ &&
            contains(std::begin(kBlockedWhileRunning), std::end(kBlockedWhileRunning), name))
            enabled = false;
        if (rozbalovani_->Bezi() &&
            contains(std::begin(kOpeningSets), std::end(kOpeningSets), name))
            enabled = false;
        // A running animation can always be stopped.
        const bool animating = name == QLatin1String("ARun") && navigace_->AnimaceBezi();
        if (contains(std::begin(kStepping), std::end(kStepping), name) &&
            !navigace_->Sada().CanStep() && !animating)
            enabled = false;
        it.value()->setEnabled(enabled);
    }
}

bool TMain::event(QEvent* event) {
    const int code = event->type();
    if (code == WM_VYSLEDEK || code == WM_KONECVYPOCTU ||
        (code >= WM_ZAVRIPANEL && code < WM_ZAVRIPANEL + ResultKindCount)) {
        RunGuarded([this, code] { handleWindowMessage(code); });
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        // The hints go to status panel 0, which keeps the other panels visible.
        setStatusHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMain::handleWindowMessage(int code) {
    if (code == WM_VYSLEDEK)
        onResult(false);
    else if (code == WM_KONECVYPOCTU)
        onResult(true);
    else
        ClosePanel(code - WM_ZAVRIPANEL + 1);
}

void TMain::onResult(bool endOfRun) {
    if (calculation_)
        calculation_->ShowProgress();
    RefreshViewsLater();
    if (endOfRun) {
        if (calculation_)
            calculation_->SetStopEnabled(false);
        LogHlaseni(479, "Automatické zastavení výpočtu");
        if (calculation_)
            calculation_->SetStartEnabled(true);
    }
    update();
    if (!endOfRun && calculation_ && calculation_->DemoActive())
        calculation_->CtiDemo();
}

void TMain::FreeMessageList() {
    delete listHlaseni_.data();
    listHlaseni_ = nullptr;
}

void TMain::closeEvent(QCloseEvent* event) {
    if (ukonceni_->PovolZavreni())
        event->accept();
    else
        event->ignore();
}

void TMain::ShowHelp() {
    const std::string folder = global_.Setting.AdrAktualni;
    ShowModalForm([folder](QWidget* parent) { return new TFhtml(folder, parent); });
}

void TMain::ShowAbout() {
    ShowModalForm([](QWidget* parent) { return new TFAbout(parent); });
}

void TMain::NactiCSV() {
    QString file = AskOpenFileName(QString::fromStdString(global_.Setting.AdrArchiv),
                                   QStringLiteral("CSV (*.csv)"));
    if (!file.isEmpty())
        global_.Setting.FileNameCSV = file.toStdString();
}

void TMain::UlozINI() {
    global_.SaveSettings();
}

void TMain::ShowMessageList() {
    if (!listHlaseni_)
        return;
    // The list is embedded for good; bring it into view instead of showing it modally.
    QList<int> sizes = rightSplit_->sizes();
    if (sizes.size() == 2 && sizes[1] < 59) {
        int total = sizes[0] + sizes[1];
        rightSplit_->setSizes({total - 59, 59});
    }
    listHlaseni_->ScrollToLast();
    listHlaseni_->List()->setFocus();
}

QString TMain::StatusText(int panel) const {
    if (panel == 2)
        return cpuBar_->format();
    return status_.at(static_cast<std::size_t>(panel))->text();
}

int TMain::ProcessorLoadPosition() const {
    return cpuBar_->value();
}

void TMain::SetProcessorLoad(std::unique_ptr<TProcessorLoad> sampler) {
    sampler_ = std::move(sampler);
}

void TMain::OnCpuTimer() {
    double percent = MaxLoadPercent(sampler_->Sample());
    int position = static_cast<int>(std::lrint(percent));
    cpuBar_->setValue(position);
    cpuBar_->setFormat(
        QString::fromStdString(FormatProcessorLoad(percent, global_.Setting.DecSepChar())));
    cpuBar_->setStyleSheet(cpuBarStyle(position));
}

void TMain::OnIdle() {
    int steps = PocetKroku.load();
    if (steps != LastStep_)
        status_[1]->setText(FormatStepCounter(steps));
    LastStep_ = steps;
}
