// One output gives one set of figures: what a run shows of an output (the field and the
// channels the main window takes over), what its record holds and what "Načti tavbu" of its
// result file shows are the same numbers to the last digit shown. A result file keeps the
// temperatures to a tenth of a degree; near the tip of the pool the centre temperature
// changes by tenths of a degree over metres, so a front evaluated on the full field lies
// elsewhere than the front of the field as stored.
#include "AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"
#include "app/UMain.h"
#include "app/UVypocet.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "results/UFTabulka.h"
#include "support/FirebirdTestSupport.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// The published results of every evaluated output, by result file number.
class TZachyt : public IKontiNotify {
public:
    void SetVypocet(TVypocet* v) { vypocet_ = v; }
    void Vysledek() override {
        const auto v = vypocet_->Vysledky()->Posledni();
        std::lock_guard lock(mutex_);
        vystupy_[v->Pole.cislovypoctu] = v;
    }
    void KonecVypoctu() override {}
    void ChybaVypoctu(const std::string& text) override {
        std::lock_guard lock(mutex_);
        chyba_ = text;
    }
    void Ukonceno(TEndReason reason) override {
        std::lock_guard lock(mutex_);
        duvod_ = reason;
        konec_ = true;
        cv_.notify_all();
    }
    bool Cekej(int sekund) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(sekund), [this] { return konec_; });
    }
    std::map<int, std::shared_ptr<const TVysledek>> Vystupy() const {
        std::lock_guard lock(mutex_);
        return vystupy_;
    }
    TEndReason Duvod() const {
        std::lock_guard lock(mutex_);
        return duvod_;
    }

private:
    TVypocet* vypocet_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::map<int, std::shared_ptr<const TVysledek>> vystupy_;
    std::string chyba_;
    TEndReason duvod_ = TEndReason::Chyba;
    bool konec_ = false;
};

using TCisla = std::map<std::string, std::string>;

std::string Delka(TPolohaFronty f) { return FormatPolohaFronty(f, 8, 3, '.'); }

// The figures of an output as they are shown: the evaluation of its field, and every channel
// in its own width and decimals.
TCisla Cisla(const TTemperatureFile& pole, const std::vector<TChannel>& kanaly) {
    TCisla c;
    c["metalurgická délka"] = Delka(pole.Metalurgicka());
    c["délka tekuté fáze"] = Delka(pole.Pool());
    c["konstanta tuhnutí"] = FormatFixed(pole.KonstantaTuhnuti, 0, 2);
    c["největší doba tuhnutí"] = FormatFixed(pole.CasTuhnutiMax, 0, 1);
    c["Tmin"] = FormatFixed(pole.Tmin, 0, 1);
    c["Tmax"] = FormatFixed(pole.Tmax, 0, 1);
    for (std::size_t n = 2; n < kanaly.size(); ++n)
        c["kanál " + std::to_string(n)] = FormatHodnotyKanalu(kanaly[n], kanaly[n].Aktualni(), '.');
    // Reckoned from the filtered values of the previous output's record (as described): the
    // cast mass and the measured less computed pyrometer temperatures; a stored output, read
    // alone, cannot give the numbers the run gave them.
    for (int k : {Kanal::OdlitaHmotnost, 212, 213})
        c.erase("kanál " + std::to_string(k));
    return c;
}

std::vector<TChannel> Kanaly(const TChannels& kanaly) {
    std::vector<TChannel> v;
    for (int c = 0; c < kanaly.NMaxKanaly(); ++c)
        v.push_back(kanaly.GetItem(c));
    return v;
}

class OneOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        db = ConnectModelDatabase(*global);
        ASSERT_EQ(global->Slab.nz, 1601) << "the demo case is loaded";
        apptest::HrubaSitDema(global->Slab);
        main = std::make_unique<TMain>(*global);
    }
    void TearDown() override {
        main.reset();
        db.reset();
        global.reset();
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::shared_ptr<TDMFIB> db;
    std::unique_ptr<TMain> main;
};

} // namespace

// A short run to the steady state with a result file at every output; every output's
// figures, read again from its result file as "Načti tavbu" reads it, are those the run
// showed and recorded.
TEST_F(OneOutputTest, EveryOutputShowsTheSameFiguresLiveAndFromItsResultFile) {
    TZachyt zachyt;
    {
        TVypocet vypocet(*global, zachyt);
        zachyt.SetVypocet(&vypocet);
        TVypocetVolby volby;
        volby.VypKrok = 1.6;
        volby.VypTisk = 40.0;
        volby.RedeniTisku = 1;
        volby.StacionarniKonec = true;
        volby.Vlakna = 2;
        ASSERT_TRUE(vypocet.Start(volby));
        ASSERT_TRUE(zachyt.Cekej(600));
        ASSERT_EQ(zachyt.Duvod(), TEndReason::Stacionarni);
    }
    const auto vystupy = zachyt.Vystupy();
    const fs::path zip = fs::path(global->Setting.AdrData) / "500001.zip";
    std::vector<std::string> jmena;
    ASSERT_TRUE(ziptest::ZipEntries(zip, jmena));
    ASSERT_GT(jmena.size(), 20u);
    ASSERT_EQ(jmena.size(), vystupy.size());
    const fs::path sada = folder.Path() / "sada";
    fs::create_directories(sada);
    int dosazenych = 0;
    for (const auto& [n, zive] : vystupy) {
        const std::string jmeno = "500001." + std::to_string(n) + ".DAT";
        std::string obsah;
        ASSERT_TRUE(ziptest::ZipReadEntry(zip, jmeno, obsah)) << jmeno;
        const fs::path soubor = sada / jmeno;
        ASSERT_TRUE(WriteFileAtomic(soubor, obsah, 0644, nullptr));
        ASSERT_TRUE(main->NactiVysledek(soubor.string())) << jmeno;
        const TCisla ziva = Cisla(zive->Pole, zive->Kanaly);
        const TCisla nactena = Cisla(global->TemperatureFile, Kanaly(global->Channels));
        for (const auto& [nazev, hodnota] : ziva)
            EXPECT_EQ(nactena.at(nazev), hodnota) << jmeno << ", " << nazev;
        dosazenych += zive->Pole.MetalurgickyPoolDosazen ? 1 : 0;
    }
    // The pool's tip lies in the strand in most outputs: the case the file's tenths decide.
    EXPECT_GT(dosazenych, 10);
}
