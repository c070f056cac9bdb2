// The demo casting case run from the calculation panel of the real main window, with every
// result view open (the twelve docked pages, the three heat-transfer views and the
// calculation dialog with its chart timer) or with none. A probe timer on the GUI thread
// measures how long the event loop goes without turning; the figures of the run are
// printed, the last line machine-readable:
//   views=… page=… platform=… wall_s=… stall_max_ms=… stalls_over_200ms=… stall_p99_ms=…
//   gui_busy_pct=…
//
//   bench_views --dir FOLDER [--views all|none] [--page KIND] [--platform NAME] [--shot FILE]
// The folder is the program folder (settings, demo database, data and temporary folders are
// created there as on a first start). --page puts the docked page of that kind in front for
// the run (the page opened last otherwise); --platform is the Qt platform (offscreen unless
// QT_QPA_PLATFORM says otherwise; xcb on an X display renders the 3-D pages with OpenGL).
// --shot saves the main window during the run with each page shown in turn, as
// FILE-<kind>.png.
#include "app/UFBokVyp.h"
#include "app/UFVypocet.h"
#include "app/UMain.h"
#include "app/UZorvida.h"
#include "app/UdFbSchema.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "bench/CTisk.h"
#include "model/UoDef.h"
#include "results/UFHTC3D.h"
#include "results/UFHTCPasma.h"
#include "results/UFHTCstroj.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The Firebird client keeps character-set converters for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libEngine12.so\n";
}

namespace {

constexpr int ProbeMs = 5; // the probe's period; a gap longer than this is a stall
constexpr double DlouhaMs = 200.0; // the longest stall the window may show

struct TVolby {
    fs::path Dir;
    bool Views = true;
    int Page = 0; // the docked page in front; 0: the one opened last
    std::string Platform;
    QString Shot;
};

[[noreturn]] void Pouziti() {
    CTisk(stderr, "usage: bench_views --dir FOLDER [--views all|none] [--page KIND] "
                  "[--platform NAME] [--shot FILE]\n");
    std::exit(2);
}

TVolby CtiVolby(int argc, char** argv) {
    TVolby v;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string name = argv[a], value = argv[a + 1];
        if (name == "--dir")
            v.Dir = value;
        else if (name == "--views" && (value == "all" || value == "none"))
            v.Views = value == "all";
        else if (name == "--page")
            v.Page = std::atoi(value.c_str());
        else if (name == "--platform")
            v.Platform = value;
        else if (name == "--shot")
            v.Shot = QString::fromStdString(value);
        else
            Pouziti();
    }
    if (v.Dir.empty() || argc % 2 == 0 || v.Page < 0 || v.Page > ResultKindCount ||
        (v.Page > 0 && !v.Views))
        Pouziti();
    return v;
}

// Gaps between the probe's ticks: the event loop turns at least every ProbeMs when free.
class TSonda {
public:
    TSonda() {
        casovac_.setTimerType(Qt::PreciseTimer);
        casovac_.setInterval(ProbeMs);
        QObject::connect(&casovac_, &QTimer::timeout, [this] {
            const qint64 ted = hodiny_.nsecsElapsed();
            mezery_.push_back(static_cast<double>(ted - posledni_) / 1e6);
            posledni_ = ted;
        });
    }
    void Start() {
        mezery_.clear();
        hodiny_.start();
        posledni_ = 0;
        casovac_.start();
    }
    void Stop() { casovac_.stop(); }
    double Nejdelsi() const {
        return mezery_.empty() ? 0.0 : *std::max_element(mezery_.begin(), mezery_.end());
    }
    double Percentil(double p) const {
        if (mezery_.empty())
            return 0.0;
        std::vector<double> s = mezery_;
        const auto n = static_cast<std::size_t>(p * static_cast<double>(s.size() - 1));
        std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), s.end());
        return s[n];
    }
    // Share of the time the loop was not free: the part of each gap beyond the period.
    double Zaneprazdneni() const {
        double navic = 0, celkem = 0;
        for (double m : mezery_) {
            celkem += m;
            navic += std::max(0.0, m - ProbeMs);
        }
        return celkem > 0 ? 100.0 * navic / celkem : 0.0;
    }
    std::size_t Pocet() const { return mezery_.size(); }
    std::size_t Delsi(double ms) const {
        return static_cast<std::size_t>(
            std::count_if(mezery_.begin(), mezery_.end(), [ms](double m) { return m > ms; }));
    }
    // Seconds from the probe's start to the end of the longest gap.
    double KonecNejdelsi() const {
        double t = 0, konec = 0, nej = -1;
        for (double m : mezery_) {
            t += m;
            if (m > nej) {
                nej = m;
                konec = t;
            }
        }
        return konec / 1000.0;
    }

private:
    QTimer casovac_;
    QElapsedTimer hodiny_;
    qint64 posledni_ = 0;
    std::vector<double> mezery_;
};

// Counts the outputs that reach the main window.
class TPocitadlo : public QObject {
public:
    int Vystupy = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == WM_VYSLEDEK || e->type() == WM_KONECVYPOCTU)
            ++Vystupy;
        return false;
    }
};

// The modal views a run allows open, shown as their action shows them (modal, on top of
// the main window), without a nested event loop of their own.
std::vector<std::unique_ptr<QDialog>> OtevriModalniPohledy(TMain& main, TDataGlobal& g,
                                                           TFBokVyp& panel) {
    TGrafKontext kontext;
    FillGrafKontext(kontext, g);
    std::vector<std::unique_ptr<QDialog>> dialogy;
    dialogy.emplace_back(new TFHTCPasma(g.OkrajVstupy(), kontext, &main));
    dialogy.emplace_back(new TFHTC3D(g.OkrajVstupy(), kontext, &main));
    dialogy.emplace_back(new TFHTCstroj(g.OkrajVstupy(), kontext, g.Setting.MaxGrafHTC, &main));
    auto* vypocet = new TFVypocet(panel, g, &main);
    dialogy.emplace_back(vypocet);
    for (auto& d : dialogy) {
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
    }
    vypocet->Timer1()->start(); // its chart follows the run every 10 s
    return dialogy;
}

// The kind of the docked page in front (0: none).
int PageInFront(TMain& main) {
    for (const TPanelList& p : main.Panels())
        if (main.RightPager()->currentWidget() == p.Page)
            return p.Kind;
    return 0;
}

// Each open view's ReDraw once more on the final field, timed on the GUI thread.
void CasyPrekresleni(TMain& main) {
    CTisk(stdout, "ReDraw on the GUI thread, final field (ms):");
    for (const TPanelList& p : main.Panels()) {
        main.RightPager()->setCurrentWidget(p.Page);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        p.View->ReDraw();
        QCoreApplication::processEvents();
        CTisk(stdout, " %d:%.1f", p.Kind, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    CTisk(stdout, "\n");
}

int Run(const TVolby& v) {
    std::error_code ec;
    fs::create_directories(v.Dir, ec);
    // A first start: the run begins from the uniform casting field.
    fs::remove(v.Dir / "tmp" / "E.BIN", ec);
    TZorvida program(TStartOptions{fs::absolute(v.Dir), "bench_views", {}, false});
    program.ModelDatabase = [](TDataGlobal& g) -> TModuleHolder { return ConnectModelDatabase(g); };
    program.Start();
    TMain& main = *program.Main();
    TDataGlobal& g = *program.Global();
    main.resize(1600, 1000);
    auto* panel = main.findChild<TFBokVyp*>();
    if (!panel) {
        CTisk(stderr, "no calculation panel\n");
        return 1;
    }
    TSetting& s = g.Setting;
    s.VypKrok = 0.3; // within the stability bound of the demo grid
    s.VypTisk = 20.0;
    s.RedeniTisku = 6;
    s.StacionarniKonec = true;
    panel->FormShow();
    std::vector<std::unique_ptr<QDialog>> modalni;
    if (v.Views) {
        for (int kind = 1; kind <= ResultKindCount; ++kind)
            main.OpenPanel(kind);
        modalni = OtevriModalniPohledy(main, g, *panel);
    }
    if (v.Page > 0)
        for (const TPanelList& p : main.Panels())
            if (p.Kind == v.Page)
                main.RightPager()->setCurrentWidget(p.Page);
    QCoreApplication::processEvents();

    TSonda sonda;
    TPocitadlo pocitadlo;
    main.installEventFilter(&pocitadlo);
    QEventLoop smycka;
    int vystupy = 0;
    QTimer hlidac;
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        vystupy = g.TemperatureFile.cislovypoctu;
        if (!panel->Bezi())
            smycka.quit();
    });
    // Pictures of the window during the run: each page in turn, shown for a while first.
    QTimer snimky;
    std::size_t stranka = 0;
    QObject::connect(&snimky, &QTimer::timeout, [&] {
        const auto& pages = main.Panels();
        if (pages.empty())
            return;
        const TPanelList& p = pages[stranka % pages.size()];
        if (main.RightPager()->currentWidget() == p.Page) {
            main.grab().save(QStringLiteral("%1-%2.png").arg(v.Shot).arg(p.Kind), "PNG");
            ++stranka;
            main.RightPager()->setCurrentWidget(pages[stranka % pages.size()].Page);
        } else {
            main.RightPager()->setCurrentWidget(p.Page);
        }
    });
    if (!v.Shot.isEmpty())
        snimky.start(600);
    sonda.Start();
    const auto t0 = std::chrono::steady_clock::now();
    panel->JvImgBtnStartClick();
    const double start =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    hlidac.start(20);
    smycka.exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sonda.Stop();
    hlidac.stop();
    snimky.stop();
    QCoreApplication::processEvents();

    const int vpredu = PageInFront(main);
    CTisk(stdout, "views: %s (%d docked pages%s), page in front %d, platform %s\n",
          v.Views ? "all" : "none", main.PanelCount(),
          v.Views ? ", 3 heat-transfer views, calculation dialog" : "", vpredu,
          qPrintable(QGuiApplication::platformName()));
    CTisk(stdout,
          "wall time %.3f s, model time %.1f s, outputs reaching the window %d, result "
          "files written %d\n",
          wall, g.TemperatureFile.AktualniCas, pocitadlo.Vystupy, vystupy);
    CTisk(stdout,
          "start sequence on the GUI thread %.3f s; longest gap ends %.3f s after the start\n",
          start, sonda.KonecNejdelsi());
    CTisk(stdout,
          "event loop: %zu probe ticks of %d ms; longest gap %.1f ms, %zu gaps over "
          "%.0f ms, 99th percentile %.1f ms, median %.1f ms; busy %.1f %% of the run\n",
          sonda.Pocet(), ProbeMs, sonda.Nejdelsi(), sonda.Delsi(DlouhaMs), DlouhaMs,
          sonda.Percentil(0.99), sonda.Percentil(0.5), sonda.Zaneprazdneni());
    if (v.Views)
        CasyPrekresleni(main);
    main.removeEventFilter(&pocitadlo);
    CTisk(stdout,
          "views=%s page=%d platform=%s wall_s=%.3f stall_max_ms=%.1f "
          "stalls_over_200ms=%zu stall_p99_ms=%.1f gui_busy_pct=%.1f\n",
          v.Views ? "all" : "none", vpredu, qPrintable(QGuiApplication::platformName()), wall,
          sonda.Nejdelsi(), sonda.Delsi(DlouhaMs), sonda.Percentil(0.99), sonda.Zaneprazdneni());
    modalni.clear();
    main.ConfirmExit = [] { return true; };
    program.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const TVolby volby = CtiVolby(argc, argv);
    if (!volby.Platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(volby.Platform));
    else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = Run(volby);
    }
    ShutdownFirebirdClient();
    return rc;
}
