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
#include <fstream>
#include <iterator>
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
    // Every channel the record keeps, the cast mass and the measured less computed pyrometer
    // temperatures included.
    for (std::size_t n = 2; n < kanaly.size(); ++n)
        c["kanál " + std::to_string(n)] = FormatHodnotyKanalu(kanaly[n], kanaly[n].Aktualni(), '.');
    return c;
}

// The channels an evaluation reckons from the length, size and measured temperatures.
const int ZeVstupu[] = {Kanal::OdlitaHmotnost, 212, 213};

// The record's rows of channels 2 and on, in the order of the outputs.
std::vector<std::vector<double>> RadkyZaznamu(const fs::path& soubor) {
    std::vector<std::vector<double>> radky;
    std::ifstream in(soubor, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string chyba;
    std::size_t od = text.find('\n') + 1; // the header
    while (od > 0 && od < text.size()) {
        const std::size_t konec = text.find('\n', od);
        std::vector<double> hodnoty;
        if (TTemperatureFile::ParseChannelLine(text.substr(od, konec - od), hodnoty, chyba))
            radky.push_back(hodnoty);
        od = konec == std::string::npos ? 0 : konec + 1;
    }
    return radky;
}

std::vector<TChannel> Kanaly(const TChannels& kanaly) {
    std::vector<TChannel> v;
    for (int c = 0; c < kanaly.NMaxKanaly(); ++c)
        v.push_back(kanaly.GetItem(c));
    return v;
}

// How the session came to the run: fresh, or after "Načti tavbu" of an output of a longer
// strand with other measured pyrometer temperatures.
struct TZacatek {
    const char* Nazev;
    bool PoNacteni;
};

class OneOutputTest : public ::testing::TestWithParam<TZacatek> {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        db = ConnectModelDatabase(*global);
        ASSERT_EQ(global->Slab.nz, 1601) << "the demo case is loaded";
        apptest::HrubaSitDema(global->Slab);
        main = std::make_unique<TMain>(*global);
    }
    // A result file of the same heat at 24.3 m cast, read as "Načti tavbu" reads it: its
    // record leaves its values (filtered and current) in the channels.
    void NactiJinyVystup() {
        global->ResetField();
        global->Evalue.ModelToChannels();
        TChannels& k = global->Channels;
        k.GetItem(Kanal::OdlitaDelka).SetAktualni(24.3);
        k.GetItem(Kanal::TPyrometr1).SetAktualni(1000.0);
        k.GetItem(Kanal::TPyrometr2).SetAktualni(900.0);
        const fs::path jiny = folder.Path() / "jiny";
        fs::create_directories(jiny);
        global->TemperatureFile.cislovypoctu = 7;
        ASSERT_TRUE(global->TemperatureFile.SaveToFile(k, global->Slab, jiny.string(), "500001"));
        const std::string soubor = global->TemperatureFile.FileNameVysledky;
        ASSERT_TRUE(main->NactiVysledek(soubor));
        ASSERT_EQ(k.GetItem(Kanal::OdlitaDelka).Filtrovany(), 24.3);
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
TEST_P(OneOutputTest, EveryOutputShowsTheSameFiguresLiveAndFromItsResultFile) {
    if (GetParam().PoNacteni)
        ASSERT_NO_FATAL_FAILURE(NactiJinyVystup());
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
    // The record keeps a row of every output, in their order.
    const auto zaznam = RadkyZaznamu(fs::path(global->Setting.AdrData) / "500001.CSV");
    ASSERT_EQ(zaznam.size(), vystupy.size());
    const fs::path sada = folder.Path() / "sada";
    fs::create_directories(sada);
    int dosazenych = 0;
    std::size_t radek = 0;
    for (const auto& [n, zive] : vystupy) {
        for (int k : ZeVstupu) {
            const TChannel& c = zive->Kanaly[static_cast<std::size_t>(k)];
            EXPECT_EQ(FormatHodnotyKanalu(c, zaznam[radek][static_cast<std::size_t>(k - 2)], '.'),
                      FormatHodnotyKanalu(c, c.Aktualni(), '.'))
                << "záznam, výstup " << n << ", kanál " << k;
        }
        ++radek;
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

INSTANTIATE_TEST_SUITE_P(Zacatky, OneOutputTest,
                         ::testing::Values(TZacatek{"VNovemSezeni", false},
                                           TZacatek{"PoNacteniTavby", true}),
                         [](const auto& info) { return std::string(info.param.Nazev); });
