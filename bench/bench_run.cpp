// The demo casting case from start to the steady-state end without the GUI: the given
// folder is the program folder (settings, demo database, data and temporary folders are
// created there as on a first start), the calculation runs on its threads with all its
// outputs and files, and the figures of the run are printed; the last line is
// machine-readable:
//   wall_s=… model_s_per_wall_s=… metallurgical_length_m=… peak_rss_mb=…
//
//   bench_run --dir FOLDER [--threads N] [--max-model-seconds S] [--krok S] [--tisk S]
//             [--redeni N] [--grid NWxNHxNZ] [--profil FILE]
// --profil writes the final field along the strand (surface and centre temperatures, the
// boundary maps at the face centres) as a CSV file.
#include "app/UVypocet.h"
#include "app/UdFbSchema.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "bench/CTisk.h"
#include "platform/NumberText.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

// The Firebird client keeps character-set converters for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libEngine12.so\n";
}

namespace {

struct TVolbyBehu {
    fs::path Dir;
    int Threads = 4;
    double MaxModelSeconds = 0;     // 0: up to the steady state
    double Krok = 0.3, Tisk = 20.0; // within the stability bound of the demo grid
    int Redeni = 6;
    int nw = 0, nh = 0, nz = 0; // 0: the demo's grid
    fs::path Profil;            // empty: no profile file
};

[[noreturn]] void Pouziti() {
    CTisk(stderr, "usage: bench_run --dir FOLDER [--threads N] [--max-model-seconds S] "
                  "[--krok S] [--tisk S] [--redeni N] [--grid NWxNHxNZ] [--profil FILE]\n");
    std::exit(2);
}

TVolbyBehu CtiVolby(int argc, char** argv) {
    TVolbyBehu v;
    for (int a = 1; a < argc; ++a) {
        const std::string name = argv[a];
        if (a + 1 >= argc)
            Pouziti();
        const char* value = argv[++a];
        if (name == "--dir")
            v.Dir = value;
        else if (name == "--threads")
            v.Threads = std::atoi(value);
        else if (name == "--max-model-seconds" && ReadFileNumber(value, v.MaxModelSeconds))
            continue;
        else if (name == "--krok" && ReadFileNumber(value, v.Krok))
            continue;
        else if (name == "--tisk" && ReadFileNumber(value, v.Tisk))
            continue;
        else if (name == "--redeni")
            v.Redeni = std::atoi(value);
        else if (name == "--grid" && std::sscanf(value, "%dx%dx%d", &v.nw, &v.nh, &v.nz) == 3)
            continue;
        else if (name == "--profil")
            v.Profil = value;
        else
            Pouziti();
    }
    if (v.Dir.empty() || v.Threads < 1)
        Pouziti();
    return v;
}

// Counts the outputs, stops the run at the model-time limit and waits for its end.
class TBenchNotify : public IKontiNotify {
public:
    explicit TBenchNotify(double maxModelSeconds) : max_(maxModelSeconds) {}
    void SetVypocet(TVypocet* v) { vypocet_ = v; }

    void Vysledek() override {
        ++vysledky_;
        if (max_ > 0 && vypocet_ && vypocet_->Vysledky()) {
            const auto last = vypocet_->Vysledky()->Posledni();
            if (last && last->Pole.AktualniCas >= max_)
                vypocet_->Stop();
        }
    }
    void KonecVypoctu() override { stacionarni_ = true; }
    void ChybaVypoctu(const std::string& text) override {
        std::lock_guard lock(mutex_);
        chyba_ = text;
    }
    void Ukonceno(TEndReason) override {
        std::lock_guard lock(mutex_);
        konec_ = true;
        cv_.notify_all();
    }
    void Cekej() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return konec_; });
    }
    int Vysledky() const { return vysledky_; }
    bool Stacionarni() const { return stacionarni_; }
    std::string Chyba() const {
        std::lock_guard lock(mutex_);
        return chyba_;
    }

private:
    double max_;
    TVypocet* vypocet_ = nullptr;
    std::atomic<int> vysledky_{0};
    std::atomic<bool> stacionarni_{false};
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool konec_ = false;
    std::string chyba_;
};

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // kB on Linux
}

double Ms(double seconds, int count) {
    return count > 0 ? seconds * 1000.0 / count : 0.0;
}

// The slices below the mould that a spray footprint covers on a face, by the boundary maps.
bool Postrikany(const TOkrajVypocet& okraj, TSideType face, int k, int rezuKrystalizatoru) {
    return k >= rezuKrystalizatoru && okraj.PoleAlfa[face][static_cast<std::size_t>(k)][0] > 0.0;
}

// Wide-face centre surface temperatures over the sprayed slices of both wide faces.
void TiskniPostrikovanouZonu(const TDataGlobal& g) {
    const TTemperatureFile& p = g.TemperatureFile;
    const TOkrajVypocet& okraj = g.OkrajVypocet;
    const int rezu = okraj.Krystalizator().PocetRezu;
    double tMin = 1e9, tMax = -1e9, zOd = 1e9, zDo = -1e9;
    for (int k = 0; k < std::min(p.nz, okraj.Nz()); ++k) {
        for (const auto& [face, j] : {std::pair{MalyR, 0}, std::pair{VelkyR, p.nh - 1}}) {
            if (!Postrikany(okraj, face, k, rezu))
                continue;
            const double t = p.GetT(0, j, k);
            tMin = std::min(tMin, t);
            tMax = std::max(tMax, t);
            zOd = std::min(zOd, k * g.Slab.dz / 1000.0);
            zDo = std::max(zDo, k * g.Slab.dz / 1000.0);
        }
    }
    CTisk(stdout,
          "spray zones (%.2f to %.2f m below the meniscus), wide-face centre surface: "
          "spray_surface_min_c=%.1f spray_surface_max_c=%.1f\n",
          zOd, zDo, tMin, tMax);
}

// The final field along the strand with the boundary maps at the face centres.
void PisProfil(const TDataGlobal& g, const fs::path& soubor) {
    const TTemperatureFile& p = g.TemperatureFile;
    const TOkrajVypocet& okraj = g.OkrajVypocet;
    std::ofstream out(soubor);
    out << "k,z_m,T_MR_stred,T_MR_hrana,T_VR_stred,T_bok_stred,T_osa,alfa_MR,alfa_VR,"
           "alfa_bok,tok_MR,Tokoli_MR\n";
    const int jStred = p.nh / 2;
    for (int k = 0; k < std::min(p.nz, okraj.Nz()); ++k) {
        const auto ks = static_cast<std::size_t>(k);
        out << k << ',' << k * g.Slab.dz / 1000.0 << ',' << p.GetT(0, 0, k) << ','
            << p.GetT(p.nw - 1, 0, k) << ',' << p.GetT(0, p.nh - 1, k) << ','
            << p.GetT(p.nw - 1, jStred, k) << ',' << p.GetT(0, jStred, k) << ','
            << okraj.PoleAlfa[MalyR][ks][0] << ',' << okraj.PoleAlfa[VelkyR][ks][0] << ','
            << okraj.PoleAlfa[Bok][ks][static_cast<std::size_t>(jStred)] << ','
            << okraj.PoleToku[MalyR][ks][0] << ',' << okraj.TokoliMR[ks] << '\n';
    }
}

void Tiskni(const TVolbyBehu& v, const TDataGlobal& g, const TBenchNotify& notify,
            const TVysledkyCasy& c, double wall, double start) {
    const TTemperatureFile& p = g.TemperatureFile;
    const double model = p.AktualniCas;
    const double metLength = p.MetalurgickaDelka / 1000.0;
    const int n = std::max(c.Vyhodnocene, 1);
    CTisk(stdout,
          "grid %d x %d x %d, dz %.3f mm, solver threads %d, step %.3f s, output every "
          "%.1f s, result file every %d outputs\n",
          g.Slab.nw, g.Slab.nh, g.Slab.nz, g.Slab.dz, v.Threads, v.Krok, v.Tisk, v.Redeni);
    CTisk(stdout, "end: %s%s\n", notify.Stacionarni() ? "steady state" : "stopped",
          notify.Chyba().empty() ? "" : (" (" + notify.Chyba() + ")").c_str());
    CTisk(stdout, "start sequence (field, channels, boundary, solver init): %.3f s\n", start);
    CTisk(stdout,
          "wall time %.3f s, model time %.1f s, cast length %.2f m, %.1f model s per wall s\n",
          wall, model, p.Odlitadelka(), wall > 0 ? model / wall : 0.0);
    CTisk(stdout, "outputs %d (evaluated %d), result files %d\n", c.Vystupy, c.Vyhodnocene,
          c.Soubory);
    CTisk(stdout,
          "solver thread blocked by the hand-over copy: %.2f ms per output, %.3f s in all\n",
          Ms(c.KopieReseni, c.Vystupy), c.KopieReseni);
    CTisk(stdout,
          "per evaluated output on the results worker (ms): copy %.2f, boundary %.2f, "
          "evaluation %.2f, channels+record %.2f, copy for the GUI %.2f\n",
          Ms(c.Kopie, n), Ms(c.Okraj, n), Ms(c.Vyhodnoceni, n), Ms(c.Kanaly, n), Ms(c.Predani, n));
    CTisk(stdout,
          "per result file (ms): result file+zip+E.BIN %.2f (result file %.2f, archive "
          "move %.2f; E.BIN beside them %.2f)\n",
          Ms(c.Soubor, c.Soubory), Ms(c.SouborText, c.Soubory), Ms(c.SouborArchiv, c.Soubory),
          Ms(c.SouborEbin, c.Soubory));
    const double prace = c.Kopie + c.Okraj + c.Vyhodnoceni + c.Kanaly + c.Predani + c.Soubor;
    CTisk(stdout, "results worker busy %.3f s in all (%.0f %% of the wall time)\n", prace,
          wall > 0 ? 100.0 * prace / wall : 0.0);
    // The solver's own time: the wall time less its waits for the results work.
    const double vlastni = wall - c.CekaniReseni;
    CTisk(stdout,
          "solver waited for the results work %.3f s; solver's own time %.3f s; wall / "
          "own %.3f; most outputs waiting %d; field buffers %d\n",
          c.CekaniReseni, vlastni, vlastni > 0 ? wall / vlastni : 0.0, c.NejvicCekajicich,
          c.Bufery);
    CTisk(stdout, "bytes written %llu (%.1f MB)\n", static_cast<unsigned long long>(c.Bajty),
          static_cast<double>(c.Bajty) / 1e6);
    CTisk(stdout, "metallurgical length %.3f m%s, solidification constant %.2f mm/min^0.5\n",
          metLength, p.MetalurgickaDelkaDosazena ? "" : " (never reached)", p.KonstantaTuhnuti);
    TiskniPostrikovanouZonu(g);
    CTisk(stdout,
          "wall_s=%.3f model_s_per_wall_s=%.2f metallurgical_length_m=%.3f peak_rss_mb=%.1f\n",
          wall, wall > 0 ? model / wall : 0.0, metLength, PeakRssMb());
}

int Run(const TVolbyBehu& v) {
    std::error_code ec;
    fs::create_directories(v.Dir, ec);
    // A first start: the run begins from the uniform casting field, not from an old restart file.
    fs::remove(v.Dir / "tmp" / "E.BIN", ec);
    TDataGlobal g(fs::absolute(v.Dir), "bench_run");
    SetMessageListSink([](int code, const std::string& text) {
        if (code >= 800 && code != 999)
            CTisk(stderr, "[%d] %s\n", code, text.c_str());
    });
    auto db = ConnectModelDatabase(g);
    if (v.nw > 0) {
        g.Slab.nw = v.nw;
        g.Slab.nh = v.nh;
        g.Slab.nz = v.nz;
        if (!g.Slab.ComputeSpacing())
            return 1;
    }
    TBenchNotify notify(v.MaxModelSeconds);
    int rc = 0;
    {
        TVypocet vypocet(g, notify);
        notify.SetVypocet(&vypocet);
        TVypocetVolby volby;
        volby.VypKrok = v.Krok;
        volby.VypTisk = v.Tisk;
        volby.RedeniTisku = v.Redeni;
        volby.StacionarniKonec = true;
        volby.Vlakna = v.Threads;
        const auto t0 = std::chrono::steady_clock::now();
        if (!vypocet.Start(volby)) {
            CTisk(stderr, "the calculation did not start\n");
            rc = 1;
        } else {
            const double start =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            notify.Cekej();
            vypocet.StopAndWait();
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            vypocet.PrevezmiVysledek();
            // The boundary maps of the final field, for the spray-zone figures; timed on
            // this one thread as the median of repeated computations.
            std::vector<double> okraj;
            for (int r = 0; r < 31; ++r) {
                const auto o0 = std::chrono::steady_clock::now();
                g.OkrajVypocet.Compute(g.OkrajVstupy());
                okraj.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - o0)
                        .count());
            }
            std::sort(okraj.begin(), okraj.end());
            CTisk(stdout,
                  "boundary recompute of the final field on one thread: median %.2f ms "
                  "(min %.2f) of %zu\n",
                  okraj[okraj.size() / 2], okraj.front(), okraj.size());
            if (!v.Profil.empty())
                PisProfil(g, v.Profil);
            Tiskni(v, g, notify, vypocet.Vysledky()->Casy(), wall, start);
            rc = notify.Chyba().empty() ? 0 : 1;
        }
    }
    SetMessageListSink(nullptr);
    db.reset();
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    const TVolbyBehu volby = CtiVolby(argc, argv);
    int rc = 0;
    {
        QCoreApplication app(argc, argv);
        rc = Run(volby);
    }
    ShutdownFirebirdClient();
    return rc;
}
