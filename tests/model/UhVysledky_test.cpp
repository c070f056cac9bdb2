// The results work of a calculation driven by hand-made outputs on a small grid: output
// order and snapshots, the result file at every RedeniTisku-th output and its move into
// the heat's archive, the restart file, the record file, the last output after Stop, an
// output that finds an archive move under way, file failures, and the end of a run.
#include "model/UhVysledky.h"

#include "EvalueModel.h"
#include "model/UoOstrikList.h"
#include "model/UoStroj.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "platform/ZipArchive.h"
#include "support/KontiFixtures.h"
#include "support/MessageCapture.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

using namespace zorvida_test;

namespace {

constexpr int NW = 4, NH = 3, NZ = 6;
constexpr double Tisk = 20.0;

// Records the calls of the results work in the order they came.
class TNotify : public IKontiNotify {
public:
    void Vysledek() override {
        Zapis("V");
        Brzda();
    }
    void KonecVypoctu() override { Zapis("K"); }
    void ChybaVypoctu(const std::string& text) override { Zapis("E:" + text); }
    void Ukonceno(TEndReason reason) override {
        Zapis("U" + std::to_string(static_cast<int>(reason)));
    }
    std::vector<std::string> Volani() const {
        std::lock_guard lock(mutex_);
        return volani_;
    }
    void Vymaz() {
        std::lock_guard lock(mutex_);
        volani_.clear();
    }
    int Pocet(const std::string& co) const {
        const auto v = Volani();
        return static_cast<int>(std::count(v.begin(), v.end(), co));
    }

    // A slow results stage: every output takes this long after its files are written.
    std::chrono::milliseconds Zdrzeni{0};
    // Holds the results work of every output until Pust (a stage that is stuck for now).
    void Zadrz() {
        std::lock_guard lock(mutex_);
        zadrzeno_ = true;
    }
    void Pust() {
        {
            std::lock_guard lock(mutex_);
            zadrzeno_ = false;
        }
        cv_.notify_all();
    }

private:
    void Zapis(const std::string& s) {
        std::lock_guard lock(mutex_);
        volani_.push_back(s);
    }
    void Brzda() {
        std::this_thread::sleep_for(Zdrzeni);
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !zadrzeno_; });
    }
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool zadrzeno_ = false;
    std::vector<std::string> volani_;
};

std::string Cti(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Radku(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class VysledkyTest : public ::testing::Test {
protected:
    VysledkyTest() : m(Kanal::Posledni + 1, "vysledky") {
        m.Slab.nw = NW;
        m.Slab.nh = NH;
        m.Slab.nz = NZ;
        m.Technology.Meltage = "500001";
        m.Setting.OkrajNemenit = true; // the boundary recompute is the demo test's
        m.Setting.RedeniTisku = 6;
        m.Pole.Reset({NW, NH, NZ, m.Slab.dw, m.Slab.dh, m.Slab.dz, m.Slab.Height}, {}, 0);
        PocetTisku = 0;
        ZipBusy = false;
    }
    ~VysledkyTest() override {
        PocetTisku = 0;
        ZipBusy = false;
    }

    TVysledkySoubory Soubory() const {
        return {(m.Slozka / "data").string(), (m.Slozka / "tmp").string(), "500001", false};
    }
    std::unique_ptr<TVysledky> Novy(const TVysledkySoubory& soubory) {
        auto v = std::make_unique<TVysledky>(TVysledkyModel{m.Setting, m.Slab, stroj, m.Mould,
                                                            m.Chlazeni, m.Technology, plan, valce,
                                                            trysky, m.Material},
                                             notify);
        v->Priprav(m.Pole, m.Channels, okraj, soubory);
        v->Start();
        return v;
    }
    // Output n (1-based): every node at 1000 + n °C, H = 1000 * T; the source array is
    // overwritten right after the hand-over, as the solver does with its next step.
    void Vystup(TVysledky& v, int n, bool posledni = false) {
        std::vector<double> T(NW * NH * NZ, 1000.0 + n), H(T.size(), 1000.0 * (1000.0 + n));
        T[0] = 1500.0 + n; // node (0, 0, 0)
        TOutputData d;
        d.nw = NW;
        d.nh = NH;
        d.nz = NZ;
        d.T = T;
        d.H = H;
        d.AktualniCas = n * Tisk;
        d.Odlitadelka = n * Tisk / 60.0;
        d.Posledni = posledni;
        v.OnOutput(d);
        std::fill(T.begin(), T.end(), -1.0);
        std::fill(H.begin(), H.end(), -1.0);
    }
    void Konec(TVysledky& v, TEndReason r = TEndReason::Stop, const std::string& text = "") {
        v.OnEnd(r, text);
        v.Join();
    }
    fs::path Data(const std::string& name) const { return m.Slozka / "data" / name; }

    TModel m;
    TStroj stroj;
    TOstrikPlan plan;
    TValce valce;
    TTrysky trysky;
    TOkrajVypocet okraj;
    TNotify notify;
};

TEST_F(VysledkyTest, ResultFilesAtTheSixthAndTwelfthOutputMovedIntoTheArchive) {
    TMessageCapture hlaseni;
    auto v = Novy(Soubory());
    for (int n = 1; n <= 12; ++n)
        Vystup(*v, n);
    Konec(*v);

    // Two files, numbered by the result counter, holding the field of outputs 6 and 12.
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(Data("500001.zip"), names));
    EXPECT_EQ(names, (std::vector<std::string>{"500001.1.DAT", "500001.2.DAT"}));
    for (int f = 1; f <= 2; ++f) {
        std::string text;
        ASSERT_TRUE(ziptest::ZipReadEntry(Data("500001.zip"),
                                          "500001." + std::to_string(f) + ".DAT", text));
        const int n = 6 * f;
        std::istringstream radky(text);
        std::string kanaly, prubeh, pocty;
        std::getline(radky, kanaly);
        std::getline(radky, prubeh);
        std::getline(radky, pocty);
        EXPECT_EQ(pocty, "    4    3    6");
        double delka = 0, cas = 0;
        int cislo = 0;
        std::istringstream(prubeh) >> delka >> cas >> cislo;
        EXPECT_DOUBLE_EQ(cas, n * Tisk);
        EXPECT_EQ(cislo, f);
        // Node (0, 0, 0) is the first temperature of the first slice.
        EXPECT_NE(
            text.find("\n " + std::to_string(1500 + n) + ".0 " + std::to_string(1000 + n) + ".0"),
            std::string::npos);
        EXPECT_TRUE(
            hlaseni.HasPart(110, "Zapsání výsledkového souboru " +
                                     Data("500001." + std::to_string(f) + ".DAT").string()));
    }
    // Moved: no result file and no temporary archive is left in the data folder.
    for (const auto& e : fs::directory_iterator(m.Slozka / "data")) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "500001.zip" || n == "500001.CSV") << n;
    }
    // Record file: header and one line per output.
    EXPECT_EQ(Radku(Cti(Data("500001.CSV"))), 13);
    // Restart file of output 12: counts, then H of node (0, 0, 0).
    const std::string ebin = Cti(m.Slozka / "tmp" / "E.BIN");
    ASSERT_EQ(ebin.size(), 12u + 8u * NW * NH * NZ);
    double h0 = 0;
    std::memcpy(&h0, ebin.data() + 12, 8);
    EXPECT_DOUBLE_EQ(h0, 1000.0 * 1012.0);
    EXPECT_EQ(m.Technology.Poradi, 2);
    EXPECT_EQ(notify.Pocet("V"), 12);
    EXPECT_EQ(notify.Volani().back(), "U0");
    EXPECT_EQ(ZipBusy.load(), false);
    const TVysledkyCasy c = v->Casy();
    EXPECT_EQ(c.Vystupy, 12);
    EXPECT_EQ(c.Soubory, 2);
    EXPECT_GT(c.Bajty, ebin.size());
}

TEST_F(VysledkyTest, TheGuiTakesOverTheLatestEvaluatedField) {
    auto v = Novy(Soubory());
    Vystup(*v, 1);
    Vystup(*v, 2);
    Konec(*v);
    TTemperatureFile pole;
    TChannels kanaly;
    for (int c = 0; c <= Kanal::Posledni; ++c)
        kanaly.Add();
    ASSERT_TRUE(v->Prevezmi(pole, kanaly));
    EXPECT_DOUBLE_EQ(pole.GetT(0, 0, 0), 1502.0);
    EXPECT_DOUBLE_EQ(pole.GetT(NW - 1, NH - 1, NZ - 1), 1002.0);
    EXPECT_DOUBLE_EQ(pole.GetH(1, 1, 1), 1002000.0);
    EXPECT_DOUBLE_EQ(pole.Tmax, 1502.0); // evaluated: the extremes of output 2
    EXPECT_DOUBLE_EQ(pole.AktualniCas, 40.0);
    // The channels of output 2: model time and cast length.
    EXPECT_DOUBLE_EQ(kanaly.GetItem(Kanal::ModelovyCas).Aktualni(), 40.0);
    EXPECT_DOUBLE_EQ(kanaly.GetItem(Kanal::OdlitaDelka).Aktualni(), 40.0 / 60.0);
}

TEST_F(VysledkyTest, LastOutputAfterStopCopiesTheFieldButNeitherEvaluatesNorNotifies) {
    auto v = Novy(Soubory());
    Vystup(*v, 1);
    Vystup(*v, 2);
    Vystup(*v, 3, true);
    Konec(*v, TEndReason::Stop);

    EXPECT_EQ(notify.Volani(), (std::vector<std::string>{"V", "V", "U0"}));
    EXPECT_EQ(Radku(Cti(Data("500001.CSV"))), 3); // header and outputs 1, 2
    const auto last = v->Posledni();
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(last->Pole.GetT(0, 0, 0), 1503.0);
    EXPECT_DOUBLE_EQ(last->Pole.Tmax, 1502.0); // the extremes stay those of output 2
    EXPECT_EQ(v->Casy().Vyhodnocene, 2);
    EXPECT_FALSE(v->Bezi());
}

TEST_F(VysledkyTest, AnOutputThatFindsAnArchiveMoveUnderWaySkipsItsFile) {
    auto v = Novy(Soubory());
    for (int n = 1; n <= 5; ++n)
        Vystup(*v, n);
    // Wait until output 5 is done, then hold the archive for output 6.
    while (notify.Pocet("V") < 5)
        std::this_thread::yield();
    ZipBusy = true;
    Vystup(*v, 6);
    while (notify.Pocet("V") < 6)
        std::this_thread::yield();
    ZipBusy = false;
    for (int n = 7; n <= 12; ++n)
        Vystup(*v, n);
    Konec(*v);
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(Data("500001.zip"), names));
    EXPECT_EQ(names, std::vector<std::string>{"500001.1.DAT"});
    std::string text;
    ASSERT_TRUE(ziptest::ZipReadEntry(Data("500001.zip"), "500001.1.DAT", text));
    EXPECT_NE(text.find("\n 1512.0 1012.0"), std::string::npos); // written at output 12
}

// A record that cannot be appended stops the run at that output as a result file that cannot be
// written does: logged, not notified, the run ends by an error with the reason; the outputs
// after it append nothing and write no result file.
TEST_F(VysledkyTest, ARecordThatCannotBeAppendedStopsTheRun) {
    const struct {
        const char* Nazev;
        std::function<void(TVysledkySoubory&)> Priprav;
    } cases[] = {
        {"data folder missing",
         [&](TVysledkySoubory& s) { s.AdrData = (m.Slozka / "no" / "such").string(); }},
        {"record file refuses the append",
         [&](TVysledkySoubory& s) { fs::create_directories(fs::path(s.AdrData) / "500001.CSV"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Nazev);
        TMessageCapture hlaseni;
        notify.Vymaz();
        PocetTisku = 0;
        TVysledkySoubory s = Soubory();
        c.Priprav(s);
        auto v = Novy(s);
        for (int n = 1; n <= 12; ++n)
            Vystup(*v, n);
        Konec(*v);
        const std::string zastaveni =
            "E:Výpočet zastaven: záznam kanálů " + (fs::path(s.AdrData) / "500001.CSV").string();
        const std::vector<std::string> volani = notify.Volani();
        ASSERT_EQ(volani.size(), 13u);
        EXPECT_EQ(volani[11].rfind(zastaveni, 0), 0u) << volani[11];
        EXPECT_EQ(volani.back(), "U3");
        EXPECT_EQ(notify.Pocet("V"), 11); // every output but the first, whose record failed
        EXPECT_TRUE(hlaseni.HasPart(888, "Chyba ve vlákně kopírování souboru"));
        EXPECT_TRUE(hlaseni.HasPart(888, zastaveni.substr(2)));
        EXPECT_EQ(hlaseni.Count(1163), 1) << "no append after the stop";
        EXPECT_FALSE(fs::exists(fs::path(s.AdrData) / "500001.zip"));
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(s.AdrData, ec))
            EXPECT_NE(e.path().extension(), ".DAT") << e.path();
        fs::remove_all(fs::path(s.AdrData) / "500001.CSV");
    }
}

TEST_F(VysledkyTest, TheEndOfARunIsToldAfterItsResultsWork) {
    struct Case {
        TEndReason reason;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {TEndReason::Stacionarni, {"V", "K", "U1"}},
        {TEndReason::Divergence, {"V", "E:diverguje", "U2"}},
        {TEndReason::Chyba, {"V", "E:diverguje", "U3"}},
    };
    for (const Case& c : cases) {
        TNotify n;
        TVysledky v(TVysledkyModel{m.Setting, m.Slab, stroj, m.Mould, m.Chlazeni, m.Technology,
                                   plan, valce, trysky, m.Material},
                    n);
        v.Priprav(m.Pole, m.Channels, okraj, Soubory());
        v.Start();
        Vystup(v, 1);
        v.OnEnd(c.reason, "diverguje");
        v.Join();
        EXPECT_EQ(n.Volani(), c.calls);
        EXPECT_FALSE(v.Bezi());
    }
}

// A stuck results stage: the outputs beyond the allowed number wait in the solver's call,
// and the solver's own progress runs ahead of the evaluated field.
TEST_F(VysledkyTest, TheSolverWaitsWhenTheResultsWorkIsBehind) {
    notify.Zadrz();
    auto v = Novy(Soubory());
    const int naRade = 1 + TVysledky::MaxCekajicich; // one in the works, the rest waiting
    for (int n = 1; n <= naRade; ++n)
        Vystup(*v, n);
    std::atomic<bool> predano{false};
    std::thread resic([&] {
        Vystup(*v, naRade + 1);
        predano = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(predano.load()); // still waiting for room
    EXPECT_EQ(v->Zbyva(), naRade);
    const TPostupResice postup = v->PostupResice();
    EXPECT_TRUE(postup.Platny);
    EXPECT_DOUBLE_EQ(postup.AktualniCas, naRade * Tisk);
    EXPECT_DOUBLE_EQ(postup.Odlitadelka, naRade * Tisk / 60.0);
    notify.Pust();
    resic.join();
    EXPECT_TRUE(predano.load());
    Konec(*v);
    EXPECT_EQ(notify.Pocet("V"), naRade + 1);
    EXPECT_EQ(v->Zbyva(), 0);
    EXPECT_DOUBLE_EQ(v->Posledni()->Pole.AktualniCas, (naRade + 1) * Tisk);
}

// A real solver on the test grid with an output at every step and a results stage that
// sleeps: every output is evaluated and recorded, no more than the allowed number ever
// waits, the field buffers stay few, and the solver is the one that waited.
TEST_F(VysledkyTest, ASlowResultsStageLosesNoOutputAndKeepsMemoryBounded) {
    notify.Zdrzeni = std::chrono::milliseconds(3);
    auto v = Novy(Soubory());
    TKontiModel model(*v);
    const TKontiSit sit{NW, NH, NZ, 0.06, 0.04, 0.02};
    TKontiParametry& p = model.Parametry;
    p.HalfWidthM = sit.HalfWidthM;
    p.HeightM = sit.HeightM;
    p.dz = sit.dz;
    p.LengthM = sit.dz * NZ;
    p.nw = NW;
    p.nh = NH;
    p.nz = NZ;
    p.TCast = 1530.0;
    p.CastSpeed = 1.0;
    p.VypKrok = 0.02;
    p.VypTisk = 0.01; // an output after every step
    p.Vlakna = 1;
    ASSERT_TRUE(
        model.Init(konti_test::SteelTables(), konti_test::UniformFaces(sit, 200.0, 0.0, 30.0)));
    v->SetModel(&model);
    model.Start();
    constexpr int Vystupu = 60;
    while (notify.Pocet("V") < Vystupu)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    model.Stop();
    model.Join();
    v->Join();

    const TVysledkyCasy c = v->Casy();
    // Every output is evaluated but one made because of Stop (when Stop came in a step).
    EXPECT_LE(c.Vyhodnocene, c.Vystupy);
    EXPECT_GE(c.Vyhodnocene, c.Vystupy - 1);
    EXPECT_GE(c.Vyhodnocene, Vystupu);
    EXPECT_EQ(notify.Pocet("V"), c.Vyhodnocene);
    EXPECT_EQ(Radku(Cti(Data("500001.CSV"))), 1 + c.Vyhodnocene);
    EXPECT_LE(c.NejvicCekajicich, TVysledky::MaxCekajicich);
    EXPECT_LE(c.Bufery, 2 * (TVysledky::MaxCekajicich + 1));
    EXPECT_GT(c.CekaniReseni, 0.0);
    // The field handed over last is the solver's last.
    EXPECT_DOUBLE_EQ(v->Posledni()->Pole.AktualniCas, v->PostupResice().AktualniCas);
    EXPECT_EQ(v->PostupResice().Vystupy, c.Vystupy);
}

// A second run of the same heat: the first run's archive and record file are kept, byte
// for byte, under names with the date and time, and the second run starts both anew.
TEST_F(VysledkyTest, ASecondRunOfTheHeatKeepsTheFirstRunsArchiveUnderANewName) {
    TMessageCapture hlaseni;
    const TVysledkySoubory soubory = Soubory();
    const std::time_t cas = std::time(nullptr);
    EXPECT_TRUE(UschovejPredchoziBeh(soubory.AdrData, soubory.Meltage, cas)); // nothing yet
    auto prvni = Novy(soubory);
    for (int n = 1; n <= 6; ++n)
        Vystup(*prvni, n);
    Konec(*prvni);
    const std::string archiv = Cti(Data("500001.zip")), zaznam = Cti(Data("500001.CSV"));

    ASSERT_TRUE(UschovejPredchoziBeh(soubory.AdrData, soubory.Meltage, cas));
    std::tm tm{};
    localtime_r(&cas, &tm);
    char razitko[32];
    std::strftime(razitko, sizeof razitko, "%Y%m%d-%H%M%S", &tm);
    const std::string jmeno = std::string("500001_") + razitko;
    EXPECT_TRUE(hlaseni.HasPart(110, "uschovány jako " + jmeno + ".zip a " + jmeno + ".CSV"));
    EXPECT_EQ(TavbaUschovanehoBehu(jmeno), "500001");
    PocetTisku = 0;
    auto druhy = Novy(soubory);
    for (int n = 1; n <= 6; ++n)
        Vystup(*druhy, n + 100);
    Konec(*druhy);

    EXPECT_EQ(Cti(Data(jmeno + ".zip")), archiv);
    EXPECT_EQ(Cti(Data(jmeno + ".CSV")), zaznam);
    std::string text;
    ASSERT_TRUE(ziptest::ZipReadEntry(Data("500001.zip"), "500001.1.DAT", text));
    EXPECT_NE(text.find("\n 1606.0 1106.0"), std::string::npos);
    EXPECT_EQ(Radku(Cti(Data("500001.CSV"))), 7);

    // A third start in the same second keeps the second run beside the first.
    ASSERT_TRUE(UschovejPredchoziBeh(soubory.AdrData, soubory.Meltage, cas));
    EXPECT_TRUE(fs::exists(Data(jmeno + "-2.zip")));
    EXPECT_FALSE(fs::exists(Data("500001.zip")));
    EXPECT_FALSE(fs::exists(Data("500001.CSV")));
}

// The first run was cut off in an append and its journal is damaged: the journal goes
// aside with its archive, and the second run's archive takes every result file.
TEST_F(VysledkyTest, AKeptArchivesDamagedJournalGoesWithIt) {
    const TVysledkySoubory soubory = Soubory();
    auto prvni = Novy(soubory);
    for (int n = 1; n <= 6; ++n)
        Vystup(*prvni, n);
    Konec(*prvni);
    const fs::path zurnal = ZurnalZip(Data("500001.zip"));
    std::ofstream(zurnal, std::ios::binary) << "not a journal";
    const std::time_t cas = std::time(nullptr);
    ASSERT_TRUE(UschovejPredchoziBeh(soubory.AdrData, soubory.Meltage, cas));
    EXPECT_FALSE(fs::exists(zurnal));
    std::string jmeno;
    for (const auto& e : fs::directory_iterator(m.Slozka / "data"))
        if (e.path().extension() == ".CSV")
            jmeno = e.path().stem().string();
    ASSERT_EQ(TavbaUschovanehoBehu(jmeno), "500001") << jmeno;
    EXPECT_EQ(Cti(ZurnalZip(Data(jmeno + ".zip"))), "not a journal");

    PocetTisku = 0;
    auto druhy = Novy(soubory);
    for (int n = 1; n <= 12; ++n)
        Vystup(*druhy, n);
    Konec(*druhy);
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(Data("500001.zip"), names));
    EXPECT_EQ(names, (std::vector<std::string>{"500001.1.DAT", "500001.2.DAT"}));
    EXPECT_EQ(notify.Volani().back(), "U0");
    // A journal left without its archive is no obstacle either.
    ASSERT_TRUE(UschovejPredchoziBeh(soubory.AdrData, soubory.Meltage, cas + 1));
    std::ofstream(zurnal, std::ios::binary) << "not a journal";
    ASSERT_TRUE(UschovejPredchoziBeh(soubory.AdrData, soubory.Meltage, cas + 2));
    EXPECT_FALSE(fs::exists(zurnal));
}

// An archive that refuses the append stops the run at its first result file, with the
// reason, and no further result file is left loose in the data folder.
TEST_F(VysledkyTest, ARunWhoseArchiveCannotBeAppendedToStops) {
    TMessageCapture hlaseni;
    fs::create_directories(ZurnalZip(Data("500001.zip"))); // a journal that cannot be read
    auto v = Novy(Soubory());
    for (int n = 1; n <= 18; ++n)
        Vystup(*v, n);
    Konec(*v);
    const std::vector<std::string> volani = notify.Volani();
    ASSERT_GE(volani.size(), 2u);
    EXPECT_EQ(volani.back(), "U3");
    EXPECT_EQ(volani[volani.size() - 2].rfind("E:Výpočet zastaven: do archivu ", 0), 0u)
        << volani[volani.size() - 2];
    EXPECT_EQ(notify.Pocet("V"), 17); // every output but the sixth, whose file failed
    EXPECT_TRUE(hlaseni.HasPart(888, "Výpočet zastaven: do archivu"));
    int dat = 0;
    for (const auto& e : fs::directory_iterator(m.Slozka / "data"))
        dat += e.path().extension() == ".DAT";
    EXPECT_EQ(dat, 1);
}

// A restart file that cannot be written stops the run at that output as a result file that
// cannot be written does: the reason names the file, the outputs after it write no result
// file, and the count of result files is what the archive holds.
TEST_F(VysledkyTest, ARestartFileThatCannotBeWrittenStopsTheRun) {
    const struct {
        const char* Nazev;
        std::function<void(TVysledkySoubory&)> Priprav;
    } cases[] = {
        {"its place taken by a folder",
         [](TVysledkySoubory& s) { fs::create_directories(fs::path(s.AdrTmp) / "E.BIN" / "x"); }},
        {"temporary folder missing",
         [&](TVysledkySoubory& s) { s.AdrTmp = (m.Slozka / "no" / "tmp").string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Nazev);
        TMessageCapture hlaseni;
        notify.Vymaz();
        PocetTisku = 0;
        TVysledkySoubory s = Soubory();
        c.Priprav(s);
        auto v = Novy(s);
        for (int n = 1; n <= 18; ++n)
            Vystup(*v, n);
        Konec(*v);
        const std::string zastaveni = "Výpočet zastaven: soubor pro pokračování výpočtu " +
                                      (fs::path(s.AdrTmp) / "E.BIN").string() + " nelze zapsat (";
        const std::vector<std::string> volani = notify.Volani();
        ASSERT_GE(volani.size(), 2u);
        EXPECT_EQ(volani.back(), "U3");
        EXPECT_EQ(volani[volani.size() - 2].rfind("E:" + zastaveni, 0), 0u)
            << volani[volani.size() - 2];
        EXPECT_EQ(notify.Pocet("V"), 17); // every output but the sixth, whose restart file failed
        EXPECT_TRUE(hlaseni.HasPart(888, "Chyba ve vlákně kopírování souboru"));
        EXPECT_TRUE(hlaseni.HasPart(888, zastaveni));
        std::vector<std::string> names;
        ASSERT_TRUE(ziptest::ZipEntries(Data("500001.zip"), names));
        EXPECT_EQ(names, std::vector<std::string>{"500001.1.DAT"});
        EXPECT_EQ(v->Casy().Soubory, 1) << "the result file in the archive is counted";
        v.reset();
        for (const char* slozka : {"data", "tmp"}) {
            fs::remove_all(m.Slozka / slozka);
            fs::create_directories(m.Slozka / slozka);
        }
    }
}

TEST(UschovanyBeh, HeatIdOfAKeptRunsName) {
    const std::pair<std::string, std::string> cases[] = {
        {"500001_20261212-184500", "500001"},
        {"500001_20261212-184500-3", "500001"},
        {"A_B_20261212-184500", "A_B"},
        {"500001", "500001"},
        {"500001_2026121-184500", "500001_2026121-184500"},
        {"500001_20261212-18450x", "500001_20261212-18450x"},
        {"500001_20261212-184500-", "500001_20261212-184500-"},
        {"_20261212-184500", "_20261212-184500"},
    };
    for (const auto& [stem, heat] : cases)
        EXPECT_EQ(TavbaUschovanehoBehu(stem), heat) << stem;
}

} // namespace
