// The calculation of the demo casting case through its start sequence, on a coarse grid
// so that a run to the steady state stays short: the settings written before the solver
// starts, the run's files (record, result files in the heat's archive, restart file), the
// steady-state end told after the results work, the last output after Stop, the restart
// from E.BIN, the refusals, and (on the demo's own grid) the metallurgical length against
// the shell-growth law with the surface temperatures of the spray zones.
#include "app/UVypocet.h"

#include "AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "platform/ZipArchive.h"
#include "support/FirebirdTestSupport.h"
#include "support/ZipTestSupport.h"

#include <QEvent>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class TNotify : public IKontiNotify {
public:
    void Vysledek() override {
        std::lock_guard lock(mutex_);
        ++vysledky_;
        cv_.notify_all();
    }
    void KonecVypoctu() override {
        std::lock_guard lock(mutex_);
        konecVypoctu_ = true;
    }
    void ChybaVypoctu(const std::string& text) override {
        std::lock_guard lock(mutex_);
        chyba_ = text;
    }
    void Ukonceno(TEndReason reason) override {
        std::lock_guard lock(mutex_);
        duvod_ = reason;
        ukonceno_ = true;
        cv_.notify_all();
    }
    bool CekejKonec(int sekund) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(sekund), [this] { return ukonceno_; });
    }
    bool CekejVysledky(int n, int sekund) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(sekund), [&] { return vysledky_ >= n; });
    }
    int Vysledky() const {
        std::lock_guard lock(mutex_);
        return vysledky_;
    }
    bool KonecVypoctuPrisel() const {
        std::lock_guard lock(mutex_);
        return konecVypoctu_;
    }
    TEndReason Duvod() const {
        std::lock_guard lock(mutex_);
        return duvod_;
    }
    std::string Chyba() const {
        std::lock_guard lock(mutex_);
        return chyba_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    int vysledky_ = 0;
    bool konecVypoctu_ = false, ukonceno_ = false;
    TEndReason duvod_ = TEndReason::Chyba;
    std::string chyba_;
};

int Radku(const fs::path& p) {
    std::ifstream in(p);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

class VypocetTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        db = ConnectModelDatabase(*global);
        ASSERT_EQ(global->Slab.nz, 1601) << "the demo case is loaded";
        apptest::HrubaSitDema(global->Slab);
        volby.VypKrok = 1.6; // within the coarse grid's stability bound of 1.7 s
        volby.VypTisk = 40.0;
        volby.RedeniTisku = 6;
        volby.StacionarniKonec = true;
        volby.Vlakna = 2;
    }
    void TearDown() override {
        vypocet.reset();
        db.reset();
        global.reset();
    }
    TVypocet& Vypocet() {
        if (!vypocet)
            vypocet = std::make_unique<TVypocet>(*global, notify);
        return *vypocet;
    }
    fs::path Data(const std::string& name) const {
        return fs::path(global->Setting.AdrData) / name;
    }

    TTempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::shared_ptr<TDMFIB> db;
    TNotify notify;
    std::unique_ptr<TVypocet> vypocet;
    TVypocetVolby volby;
};

TEST_F(VypocetTest, DemoRunsToTheSteadyStateWithItsFiles) {
    TMessageCapture messages;
    ASSERT_TRUE(Vypocet().Start(volby));
    // The panel's values are settings before the solver runs; one grid for solver and maps.
    EXPECT_DOUBLE_EQ(global->Setting.VypKrok, 1.6);
    EXPECT_DOUBLE_EQ(global->Setting.VypTisk, 40.0);
    EXPECT_EQ(global->Setting.RedeniTisku, 6);
    EXPECT_TRUE(global->Setting.StacionarniKonec);
    EXPECT_DOUBLE_EQ(Vypocet().Model()->Parametry.dz, global->Slab.dz / 1000.0);
    EXPECT_DOUBLE_EQ(Vypocet().Model()->Parametry.HalfWidthM, 0.765);
    EXPECT_TRUE(Vypocet().Running());
    EXPECT_FALSE(Vypocet().Start(volby)); // one run at a time
    EXPECT_TRUE(messages.Has(889, "Výpočet již běží"));

    ASSERT_TRUE(notify.CekejKonec(600));
    EXPECT_FALSE(Vypocet().Running());
    EXPECT_EQ(notify.Duvod(), TEndReason::Stacionarni);
    EXPECT_TRUE(notify.KonecVypoctuPrisel());
    EXPECT_TRUE(notify.Chyba().empty());
    ASSERT_TRUE(Vypocet().PrevezmiVysledek());
    const TTemperatureFile& pole = global->TemperatureFile;
    EXPECT_GT(pole.Odlitadelka(), 28.0);

    // Every output evaluated and told; a result file at every sixth, moved into the archive.
    const TVysledkyCasy c = Vypocet().Vysledky()->Casy();
    EXPECT_EQ(c.Vystupy, c.Vyhodnocene);
    EXPECT_EQ(notify.Vysledky(), c.Vyhodnocene);
    EXPECT_EQ(c.Soubory, c.Vyhodnocene / 6);
    EXPECT_EQ(pole.cislovypoctu, c.Soubory);
    EXPECT_EQ(global->Technology.Poradi, c.Soubory);
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(Data("500001.zip"), names));
    ASSERT_EQ(static_cast<int>(names.size()), c.Soubory);
    for (int n = 1; n <= c.Soubory; ++n)
        EXPECT_EQ(names[static_cast<std::size_t>(n - 1)], "500001." + std::to_string(n) + ".DAT");
    for (const auto& e : fs::directory_iterator(global->Setting.AdrData)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "500001.zip" || n == "500001.CSV") << n;
    }
    EXPECT_EQ(Radku(Data("500001.CSV")), c.Vyhodnocene + 1);
    EXPECT_EQ(fs::file_size(fs::path(global->Setting.AdrTmp) / "E.BIN"), 12u + 8u * 8 * 6 * 321);
    EXPECT_TRUE(messages.Has(999, "Dosažen stacionární stav"));

    // The next start begins from the restart file of this run.
    TNotify druhy;
    TVypocet dalsi(*global, druhy);
    ASSERT_TRUE(dalsi.Start(volby));
    const double hStred = global->TemperatureFile.GetH(0, 3, 300);
    dalsi.StopAndWait();
    const double hcast =
        TKontiModel::EntalpieLiti(global->Material.SolverTables(), global->Technology.TCast);
    EXPECT_LT(hStred, 0.9 * hcast); // solid there after the first run, not the casting enthalpy
}

// The classic shell growth s = K √t with K between 24 and 30 mm/min^½: the half thickness
// 125 mm is solid after (125 / K)² minutes, that is at v (125 / K)² metres at v m/min,
// within the segments. On the demo's own grid (a coarse grid lengthens the pool by the
// numerical diffusion of the upwind advection along the strand). The spray zones keep the
// wide-face centre at the surface temperatures of a slab caster, 850 to 1150 °C.
TEST_F(VypocetTest, DemoMetallurgicalLengthFollowsTheShellGrowthLaw) {
    ASSERT_TRUE(global->Slab.LoadFromDB(db->Db()));
    ASSERT_EQ(global->Slab.nz, 1601);
    volby.VypKrok = 0.3; // within the demo grid's stability bound of 0.34 s
    volby.VypTisk = 20.0;
    volby.Vlakna = 4;
    ASSERT_TRUE(Vypocet().Start(volby));
    ASSERT_TRUE(notify.CekejKonec(3600));
    ASSERT_EQ(notify.Duvod(), TEndReason::Stacionarni);
    ASSERT_TRUE(Vypocet().PrevezmiVysledek());
    const double v = global->Technology.CastSpeed; // m/min
    const double s = global->Slab.Height / 2.0;    // mm
    const TTemperatureFile& pole = global->TemperatureFile;
    const double delka = pole.MetalurgickaDelka / 1000.0;
    EXPECT_GE(delka, v * std::pow(s / 30.0, 2));
    EXPECT_LE(delka, v * std::pow(s / 24.0, 2));
    EXPECT_TRUE(pole.MetalurgickaDelkaDosazena);
    const TStroj& stroj = global->Stroj;
    EXPECT_LT(pole.MetalurgickaDelka + global->Hladina(), stroj.KotaEnd[stroj.NSegmentu - 1]);

    // The slices a spray footprint covers below the mould, by the maps of the final field.
    TOkrajVypocet& okraj = global->OkrajVypocet;
    ASSERT_TRUE(okraj.Compute(global->OkrajVstupy()));
    const int rezu = okraj.Krystalizator().PocetRezu;
    int postrikanych = 0;
    for (int k = rezu; k < pole.nz; ++k) {
        for (const auto& [face, j] : {std::pair{MalyR, 0}, std::pair{VelkyR, pole.nh - 1}}) {
            if (!(okraj.PoleAlfa[face][static_cast<std::size_t>(k)][0] > 0))
                continue;
            ++postrikanych;
            EXPECT_GE(pole.GetT(0, j, k), 850.0) << "face " << face << " slice " << k;
            EXPECT_LE(pole.GetT(0, j, k), 1150.0) << "face " << face << " slice " << k;
        }
    }
    // both wide faces sprayed from below the mould to about 20 m
    EXPECT_GT(postrikanych, 2 * 900);
}

// Two runs of the same case on different thread counts leave the same record and result
// files, byte for byte: the boundary maps the results work recomputes at an output act from
// a step fixed by that output, however far the results work is behind the solver.
TEST_F(VypocetTest, RunsRepeatBitForBitWhateverTheThreadCount) {
    struct TBeh {
        std::string zaznam;
        std::vector<std::string> jmena, vysledky;
    };
    const int poradi = global->Technology.Poradi;
    auto beh = [&](int vlakna) {
        // Each run as the first of the heat, from the uniform casting field.
        std::error_code ec;
        fs::remove(fs::path(global->Setting.AdrTmp) / "E.BIN", ec);
        fs::remove(Data("500001.zip"), ec);
        fs::remove(Data("500001.CSV"), ec);
        global->Technology.Poradi = poradi;
        PocetKroku = 0; // as in a program just started
        TBeh b;
        TNotify n;
        TVypocet v(*global, n);
        TVypocetVolby o = volby;
        o.Vlakna = vlakna;
        EXPECT_TRUE(v.Start(o));
        EXPECT_TRUE(n.CekejKonec(600));
        EXPECT_EQ(n.Duvod(), TEndReason::Stacionarni);
        std::ifstream in(Data("500001.CSV"), std::ios::binary);
        b.zaznam.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_TRUE(ziptest::ZipEntries(Data("500001.zip"), b.jmena));
        for (const std::string& jmeno : b.jmena) {
            std::string obsah;
            EXPECT_TRUE(ziptest::ZipReadEntry(Data("500001.zip"), jmeno, obsah)) << jmeno;
            b.vysledky.push_back(std::move(obsah));
        }
        return b;
    };
    const TBeh jedno = beh(1);
    const TBeh ctyri = beh(4);
    ASSERT_GT(Radku(Data("500001.CSV")), 10);
    ASSERT_FALSE(jedno.jmena.empty());
    EXPECT_TRUE(jedno.zaznam == ctyri.zaznam) << "the record files differ";
    EXPECT_EQ(jedno.jmena, ctyri.jmena);
    ASSERT_EQ(jedno.vysledky.size(), ctyri.vysledky.size());
    for (std::size_t n = 0; n < jedno.vysledky.size(); ++n)
        EXPECT_TRUE(jedno.vysledky[n] == ctyri.vysledky[n]) << jedno.jmena[n] << " differs";
}

TEST_F(VypocetTest, StopGivesALastCopyWithoutNotification) {
    volby.StacionarniKonec = false;
    ASSERT_TRUE(Vypocet().Start(volby));
    ASSERT_TRUE(notify.CekejVysledky(2, 300));
    Vypocet().Stop();
    ASSERT_TRUE(notify.CekejKonec(300));
    EXPECT_EQ(notify.Duvod(), TEndReason::Stop);
    EXPECT_FALSE(notify.KonecVypoctuPrisel());
    const TVysledkyCasy c = Vypocet().Vysledky()->Casy();
    EXPECT_EQ(c.Vystupy, c.Vyhodnocene + 1); // the last output is not evaluated
    EXPECT_EQ(notify.Vysledky(), c.Vyhodnocene);
    ASSERT_TRUE(Vypocet().PrevezmiVysledek());
    // The field of the last output: after the last evaluated one and not beyond the next
    // one (a stop read at the step of an output that was due makes that output the last).
    EXPECT_GE(global->TemperatureFile.AktualniCas, c.Vyhodnocene * volby.VypTisk);
    EXPECT_LE(global->TemperatureFile.AktualniCas, (c.Vyhodnocene + 1) * volby.VypTisk);
    EXPECT_EQ(Radku(Data("500001.CSV")), c.Vyhodnocene + 1);
    // Zmena reaches no ended solver.
    TMessageCapture messages;
    EXPECT_FALSE(Vypocet().Zmena(volby));
    EXPECT_TRUE(messages.Has(889, "Výpočet neběží, změnu nelze předat"));
}

// Start names the steel and the property model in force, so that two runs can be compared:
// the composition formulas at start-up, a grade's tables (with their file) once a grade is
// chosen.
TEST_F(VypocetTest, StartLogsTheSteelAndItsPropertySource) {
    struct Case {
        const char* name;
        std::function<void(TDataGlobal&)> change;
        std::vector<std::string> parts;
        const char* absent;
    };
    const Case cases[] = {
        {"composition formulas",
         [](TDataGlobal&) {},
         {"Materiál výpočtu: ocel ", "vlastnosti ze vzorců podle složení (C "},
         "tabulek"},
        {"a grade's tables",
         [this](TDataGlobal& g) { ASSERT_EQ(g.Material.LoadZnacka(db->Db(), 11375), 2); },
         {"Materiál výpočtu: ocel S235JR (11375), vlastnosti z tabulek jakosti, soubor 11375.um"},
         "vzorců"},
    };
    volby.VypKrok = 1.0; // within the bound whichever properties are in force
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*global);
        const std::string nazev = global->Material.Nazev();
        TMessageCapture messages;
        ASSERT_TRUE(Vypocet().Start(volby));
        Vypocet().StopAndWait();
        std::vector<std::string> radky;
        for (const auto& [kod, text] : messages.Messages())
            if (text.rfind("Materiál výpočtu", 0) == 0) {
                EXPECT_EQ(kod, 3);
                radky.push_back(text);
            }
        ASSERT_EQ(radky.size(), 1u);
        EXPECT_NE(radky[0].find("ocel " + nazev + " ("), std::string::npos) << radky[0];
        for (const std::string& part : c.parts)
            EXPECT_NE(radky[0].find(part), std::string::npos) << radky[0];
        EXPECT_EQ(radky[0].find(c.absent), std::string::npos) << radky[0];
    }
}

TEST_F(VypocetTest, RefusedStartsLeaveNoRun) {
    struct Case {
        const char* name;
        std::function<void(TDataGlobal&, TVypocetVolby&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"step beyond the stability bound", [](TDataGlobal&, TVypocetVolby& v) { v.VypKrok = 60; },
         "Největší stabilní časový krok je"},
        {"mould maps fail", [](TDataGlobal& g, TVypocetVolby&) { g.Stroj.CrystHeight = 0; },
         "Výpočet nelze spustit: okrajové podmínky krystalizátoru nelze spočítat"},
        {"heat id with a path",
         [](TDataGlobal& g, TVypocetVolby&) { g.Technology.Meltage = "../x"; },
         "nelze použít v názvu souboru"},
        // The results of the run could not be kept.
        {"data folder that cannot be created",
         [](TDataGlobal& g, TVypocetVolby&) { g.Setting.AdrData = "/proc/zorvida/data"; },
         "Výpočet nelze spustit: adresář výsledků \"/proc/zorvida/data\" nelze vytvořit"},
        {"data folder that takes no file",
         [](TDataGlobal& g, TVypocetVolby&) { g.Setting.AdrData = "/proc"; },
         "Výpočet nelze spustit: do adresáře výsledků \"/proc\" nelze zapisovat"},
        // The restart file and unpacked sets never lie among the results.
        {"temporary folder that is the data folder",
         [](TDataGlobal& g, TVypocetVolby&) { g.Setting.AdrTmp = g.Setting.AdrData + "/"; },
         "\" je datový adresář"},
        {"temporary folder inside the data folder",
         [](TDataGlobal& g, TVypocetVolby&) { g.Setting.AdrTmp = g.Setting.AdrData + "/tmp"; },
         "\" leží v datovém adresáři \""},
        // The restart files of the run could not be kept.
        {"temporary folder that cannot be created",
         [](TDataGlobal& g, TVypocetVolby&) { g.Setting.AdrTmp = "/proc/zorvida/tmp"; },
         "Výpočet nelze spustit: dočasný adresář \"/proc/zorvida/tmp\" nelze vytvořit"},
        {"temporary folder that takes no file",
         [](TDataGlobal& g, TVypocetVolby&) { g.Setting.AdrTmp = "/proc"; },
         "Výpočet nelze spustit: do dočasného adresáře \"/proc\" nelze zapisovat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TStroj stroj = global->Stroj;
        const std::string meltage = global->Technology.Meltage;
        const std::string adrData = global->Setting.AdrData;
        const std::string adrTmp = global->Setting.AdrTmp;
        TVypocetVolby v = volby;
        c.change(*global, v);
        TMessageCapture messages;
        EXPECT_FALSE(Vypocet().Start(v));
        EXPECT_TRUE(messages.Mentions(c.message));
        EXPECT_FALSE(Vypocet().Running());
        global->Stroj = stroj;
        global->Technology.Meltage = meltage;
        global->Setting.AdrData = adrData;
        global->Setting.AdrTmp = adrTmp;
    }
}

// A data folder that does not exist yet is made by Start, nested as the settings name it.
TEST_F(VypocetTest, StartCreatesAMissingDataFolder) {
    global->Setting.AdrData = (folder.Path() / "nove" / "vysledky").string();
    ASSERT_TRUE(Vypocet().Start(volby));
    EXPECT_TRUE(fs::is_directory(global->Setting.AdrData));
    ASSERT_TRUE(notify.CekejVysledky(1, 300));
    Vypocet().StopAndWait();
    EXPECT_TRUE(fs::exists(Data(global->Technology.Meltage + ".CSV")));
}

// The main window's side: the window messages and the end of the run arrive on the window's
// thread, in the order the results work sent them.
class TOkno : public QObject {
public:
    std::vector<int> Udalosti;
    bool event(QEvent* e) override {
        if (e->type() < QEvent::User)
            return QObject::event(e); // the queued call among them
        Udalosti.push_back(static_cast<int>(e->type()));
        return true;
    }
};

TEST(VypocetNotifyMain, PostsTheWindowMessagesAndTheEndToTheWindowThread) {
    TOkno okno;
    std::vector<std::pair<TEndReason, bool>> konce;
    TVypocetNotifyMain notify(&okno, [&](TEndReason r) {
        konce.emplace_back(r, QThread::currentThread() == okno.thread());
    });
    std::thread worker([&] {
        notify.Vysledek();
        notify.KonecVypoctu();
        notify.ChybaVypoctu("diverguje");
        notify.Ukonceno(TEndReason::Stacionarni);
    });
    worker.join();
    ASSERT_TRUE(apptest::WaitFor([&] { return !konce.empty(); }));
    // The error end posts no steady-state message.
    apptest::WaitFor([&] { return okno.Udalosti.size() >= 3; }, 300);
    EXPECT_EQ(okno.Udalosti, (std::vector<int>{1124, 1125}));
    ASSERT_EQ(konce.size(), 1u);
    EXPECT_EQ(konce[0].first, TEndReason::Stacionarni);
    EXPECT_TRUE(konce[0].second);
}

} // namespace
