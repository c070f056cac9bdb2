#include "model/UhVysledky.h"

#include "model/UoDef.h"
#include "model/UoEvalue.h"
#include "model/UoMaterial.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoTechnology.h"
#include "platform/NumberText.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int KodChybyVlakna = 888;
constexpr int KanalKroku = 201; // the solver step counter
constexpr int KanalHladiny = 142; // the meniscus level a record sets last
constexpr int KanalLikvidu = 137;  // °C
constexpr int KanalSolidu = 140;   // °C
const char* const ChybaVlakna = "Chyba ve vlákně kopírování souboru";

class TStopky {
public:
    double Sekundy() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::uint64_t Velikost(const fs::path& file) {
    std::error_code ec;
    const auto n = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::uint64_t>(n);
}

void KopirujKanaly(const TChannels& from, TChannels& to) {
    for (int c = 0; c < from.NMaxKanaly(); ++c) {
        if (c >= to.NMaxKanaly())
            to.Add();
        to.GetItem(c) = from.GetItem(c);
    }
}

// A temperature as the result file keeps it, read back as its reader reads it: one decimal
// within the file's range, the nearest double to that decimal. Where the writer rounds the
// tenths directly (not within a millionth of a half), the tenths over 10 are that double;
// elsewhere the writer's own text is read back.
double JakoVSouboru(double t) {
    t = std::clamp(t, -999.9, 9999.9);
    const double q = t * 10.0;
    const double cele = std::floor(q);
    const double zbytek = q - cele;
    if (t >= 0.0 && !std::signbit(t) && q < 1e9 && std::fabs(zbytek - 0.5) > 1e-6)
        return (cele + (zbytek > 0.5 ? 1.0 : 0.0)) / 10.0;
    std::string text;
    AppendFixedOneDecimal(text, t, 0);
    double v = 0.0;
    return ReadFileNumber(text, v) ? v : t;
}

// A value as channel c of the record keeps it: with the channel's decimals, read back.
double JakoVKanalu(const TChannels& kanaly, int c, double v) {
    if (!kanaly.IsValidIndex(c) || !std::isfinite(v))
        return v;
    const std::string text = FormatFixed(v, 0, std::clamp(kanaly.GetItem(c).Ndec, 0, 15));
    double zpet = 0.0;
    return ReadFileNumber(text, zpet) ? zpet : v;
}

// The slab's grid as the result file keeps it (steps with five decimals) and its reader sets
// it again: sizes from the counts and the steps read, the steps from the sizes.
TSlab SitJakoVSouboru(const TSlab& slab) {
    const auto krok = [](double d) {
        double zpet = 0.0;
        return std::isfinite(d) && ReadFileNumber(FormatFixed(d, 0, 5), zpet) ? zpet : d;
    };
    TSlab sit = slab;
    sit.Width = 2.0 * (sit.nw - 1) * krok(slab.dw);
    sit.Height = (sit.nh - 1) * krok(slab.dh);
    sit.delka = (sit.nz - 1) * krok(slab.dz);
    return sit.nw >= 2 && sit.nh >= 2 && sit.nz >= 2 && sit.ComputeSpacing() ? sit : slab;
}

// The solver's enthalpies back into the field (its own grid order), for the restart file.
void VratEntalpie(TTemperatureFile& pole, const std::vector<double>& h) {
    const std::size_t rovina = static_cast<std::size_t>(pole.nw) * pole.nh;
    for (int i = 0; i < pole.nw; ++i)
        for (int j = 0; j < pole.nh; ++j) {
            double* cil = &pole.PoleEntalpie(i, j, 0);
            std::size_t at = static_cast<std::size_t>(j) * pole.nw + i;
            for (int k = 0; k < pole.nz; ++k, at += rovina)
                cil[k] = h[at];
        }
}

// Sets ZipBusy for the archive move and clears it whatever way the move ends.
class TZipBusy {
public:
    TZipBusy() { ZipBusy = true; }
    ~TZipBusy() { ZipBusy = false; }
    TZipBusy(const TZipBusy&) = delete;
    TZipBusy& operator=(const TZipBusy&) = delete;
};

} // namespace

// ---------------------------------------------------------------- one run per archive

namespace {

std::string RazitkoBehu(std::time_t cas) {
    std::tm tm{};
    localtime_r(&cas, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// The archive holds result files, or cannot be read (then it is kept aside as it is).
bool ArchivObsahujeBeh(const fs::path& zip) {
    std::error_code ec;
    if (!fs::exists(zip, ec)) {
        ObnovZip(zip); // a journal without its archive is dropped
        return false;
    }
    std::vector<std::string> names;
    return !ZipEntries(zip, names) || !names.empty();
}

// "<heat>_<stamp>" with a counter when a kept run of that second exists already.
std::string VolneJmeno(const fs::path& folder, const std::string& meltage, std::time_t cas) {
    const std::string zaklad = meltage + "_" + RazitkoBehu(cas);
    std::string jmeno = zaklad;
    std::error_code ec;
    for (int n = 2; fs::exists(folder / (jmeno + ".zip"), ec) ||
                    fs::exists(ZurnalZip(folder / (jmeno + ".zip")), ec) ||
                    fs::exists(folder / (jmeno + ".CSV"), ec);
         ++n)
        jmeno = zaklad + "-" + std::to_string(n);
    return jmeno;
}

bool Prejmenuj(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec))
        return true;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    LogHlaseni(KodChybyVlakna, "Výsledky předchozího výpočtu nelze uschovat: " + from.string() +
                                   " nelze přejmenovat na " + to.filename().string() + " (" +
                                   ec.message() + "); výpočet nezahájen");
    return false;
}

} // namespace

bool UschovejPredchoziBeh(const std::string& adrData, const std::string& meltage, std::time_t cas) {
    const fs::path folder(adrData);
    const fs::path zip = folder / (meltage + ".zip");
    const fs::path zaznam = NazevZaznamu(adrData, meltage);
    std::error_code ec;
    const bool archiv = ArchivObsahujeBeh(zip);
    if (!archiv && !fs::exists(zaznam, ec))
        return true;
    const std::string jmeno = VolneJmeno(folder, meltage, cas);
    if (!archiv) {
        if (!Prejmenuj(zaznam, folder / (jmeno + ".CSV")))
            return false;
        LogHlaseni(110, "Záznam předchozího výpočtu tavby " + meltage + " uschován jako " + jmeno +
                            ".CSV");
        return true;
    }
    // The archive's journal (of an append cut off) belongs to it: left under the old name
    // it would be applied to the new run's archive and refuse every append.
    const fs::path uschovany = folder / (jmeno + ".zip");
    if (!Prejmenuj(ZurnalZip(zip), ZurnalZip(uschovany)))
        return false;
    if (!Prejmenuj(zip, uschovany)) {
        fs::rename(ZurnalZip(uschovany), ZurnalZip(zip), ec);
        return false;
    }
    if (!Prejmenuj(zaznam, folder / (jmeno + ".CSV"))) {
        fs::rename(uschovany, zip, ec); // all or nothing
        fs::rename(ZurnalZip(uschovany), ZurnalZip(zip), ec);
        return false;
    }
    LogHlaseni(110, "Výsledky předchozího výpočtu tavby " + meltage + " uschovány jako " + jmeno +
                        ".zip a " + jmeno + ".CSV");
    return true;
}

std::string TavbaUschovanehoBehu(const std::string& stem) {
    // "_YYYYMMDD-HHMMSS" is 16 characters; a counter "-n" may follow.
    const std::size_t podtrzitko = stem.rfind('_');
    if (podtrzitko == std::string::npos || podtrzitko == 0)
        return stem;
    const std::string razitko = stem.substr(podtrzitko + 1);
    const auto cislice = [&](std::size_t from, std::size_t n) {
        return razitko.size() >= from + n &&
               std::all_of(razitko.begin() + static_cast<std::ptrdiff_t>(from),
                           razitko.begin() + static_cast<std::ptrdiff_t>(from + n),
                           [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    const bool citac =
        razitko.size() > 16 && razitko[15] == '-' && cislice(16, razitko.size() - 16);
    if (razitko.size() < 15 || !cislice(0, 8) || razitko[8] != '-' || !cislice(9, 6) ||
        (razitko.size() != 15 && !citac))
        return stem;
    return stem.substr(0, podtrzitko);
}

TKontiOkraje OkrajeProModel(const TOkrajVypocet& okraj) {
    TKontiOkraje o;
    o.PoleAlfa = okraj.PoleAlfa;
    o.PoleToku = okraj.PoleToku;
    o.Tokoli[MalyR] = okraj.TokoliMR;
    o.Tokoli[VelkyR] = okraj.TokoliVR;
    o.Tokoli[Bok] = okraj.TokoliBok;
    return o;
}

TVysledky::TVysledky(const TVysledkyModel& model, IKontiNotify& notify)
    : m_(model), notify_(notify) {}

TVysledky::~TVysledky() {
    Join();
}

void TVysledky::Priprav(const TTemperatureFile& pole, const TChannels& kanaly,
                        const TOkrajVypocet& okraj, const TVysledkySoubory& soubory) {
    pole_ = pole;
    KopirujKanaly(kanaly, kanaly_);
    okraj_ = okraj;
    krystalizator_ = okraj.Krystalizator();
    soubory_ = soubory;
    saveOkraj_ = soubory.SaveOkrajYes;
    zastaveni_.clear();
    zastaveniHlaseno_ = false;
}

void TVysledky::Start() {
    Join();
    bezi_ = true;
    worker_ = std::thread([this] { Worker(); });
}

void TVysledky::Join() {
    if (worker_.joinable())
        worker_.join();
}

// ---------------------------------------------------------------- solver thread

// Waits while MaxCekajicich outputs wait already: the solver makes its next step only once
// the results work has room for it.
void TVysledky::OnOutput(const TOutputData& data) {
    TStopky stopky;
    TUloha u;
    {
        std::unique_lock lock(mutex_);
        TStopky cekani;
        misto_.wait(lock, [this] { return Cekajici() < MaxCekajicich; });
        casy_.CekaniReseni += cekani.Sekundy();
        VezmiBufery(u);
        postup_ = {
            true,        postup_.Vystupy + 1, data.AktualniCas, data.Odlitadelka, data.CasodStartu,
            data.Trvani, data.TeplotniRozdil};
    }
    u.T.assign(data.T.begin(), data.T.end());
    u.H.assign(data.H.begin(), data.H.end());
    u.Data = data;
    u.Data.T = {};
    u.Data.H = {};
    std::lock_guard lock(mutex_);
    casy_.KopieReseni += stopky.Sekundy();
    ++casy_.Vystupy;
    fronta_.push_back(std::move(u));
    casy_.NejvicCekajicich = std::max(casy_.NejvicCekajicich, Cekajici());
    cv_.notify_one();
}

void TVysledky::VezmiBufery(TUloha& u) {
    for (auto* buffer : {&u.T, &u.H}) {
        if (volne_.empty()) {
            ++casy_.Bufery;
            continue;
        }
        *buffer = std::move(volne_.back());
        volne_.pop_back();
    }
}

int TVysledky::Cekajici() const {
    return static_cast<int>(
        std::count_if(fronta_.begin(), fronta_.end(), [](const TUloha& u) { return !u.Konec; }));
}

void TVysledky::OnEnd(TEndReason reason, const std::string& text) {
    TUloha u;
    u.Konec = true;
    u.Duvod = reason;
    u.Text = text;
    std::lock_guard lock(mutex_);
    fronta_.push_back(std::move(u));
    cv_.notify_one();
}

// ---------------------------------------------------------------- worker

// The answer to one output for the solver, given once: the recomputed maps, or none on every
// other way out (maps not recomputed, a failed computation, an error), at the latest when
// the output's work ends.
class TVysledky::TOdpoved {
public:
    TOdpoved(TKontiModel* model, int vystup) : model_(model), vystup_(vystup) {}
    ~TOdpoved() { Predej(std::nullopt); }
    TOdpoved(const TOdpoved&) = delete;
    TOdpoved& operator=(const TOdpoved&) = delete;
    void Predej(std::optional<TKontiOkraje> okraje) {
        if (model_ && !hotovo_)
            model_->OkrajeVystupu(vystup_, std::move(okraje));
        hotovo_ = true;
    }

private:
    TKontiModel* model_;
    int vystup_;
    bool hotovo_ = false;
};

void TVysledky::Worker() {
    for (;;) {
        TUloha u;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return !fronta_.empty(); });
            u = std::move(fronta_.front());
            fronta_.pop_front();
            prace_ = !u.Konec;
            misto_.notify_all();
        }
        if (u.Konec) {
            Ukonci(u);
            return;
        }
        Zpracuj(u);
        Uvolni(u);
    }
}

void TVysledky::Uvolni(TUloha& u) {
    std::lock_guard lock(mutex_);
    volne_.push_back(std::move(u.T));
    volne_.push_back(std::move(u.H));
    prace_ = false;
}

void TVysledky::Ukonci(const TUloha& u) {
    if (!zastaveni_.empty()) {
        notify_.ChybaVypoctu(zastaveni_);
        bezi_ = false;
        notify_.Ukonceno(TEndReason::Chyba);
        return;
    }
    if (u.Duvod == TEndReason::Stacionarni)
        notify_.KonecVypoctu();
    else if (u.Duvod == TEndReason::Divergence || u.Duvod == TEndReason::Chyba)
        notify_.ChybaVypoctu(u.Text);
    bezi_ = false;
    notify_.Ukonceno(u.Duvod);
}

// The output made because the run was stopped only leaves its field: no evaluation, no
// files, no message to the main window.
void TVysledky::Zpracuj(TUloha& u) {
    TOdpoved odpoved(u.Data.Posledni ? nullptr : model_, u.Data.Cislo);
    try {
        std::unique_lock model(modelMutex_);
        KopirujPole(u);
        if (u.Data.Posledni) {
            model.unlock();
            Zverejni();
            return;
        }
        const bool ok = Vyhodnot(odpoved);
        // The field was evaluated as it will be stored; the restart file continues the run
        // from the solver's own enthalpies.
        VratEntalpie(pole_, u.H);
        // The files read nothing of the shared model objects but the slab, copied here:
        // the GUI thread may take the lock while they are written. A run whose results
        // cannot be kept writes no more of them.
        const std::optional<TSlab> soubor =
            ok && zastaveni_.empty() ? OcislujSoubor() : std::nullopt;
        model.unlock();
        Zverejni();
        if (!ok || (soubor && !ZapisSoubor(*soubor))) {
            LogHlaseni(KodChybyVlakna, ChybaVlakna);
            ZastavPriChybe();
            return;
        }
    } catch (const std::exception&) {
        LogHlaseni(KodChybyVlakna, ChybaVlakna);
        return;
    }
    notify_.Vysledek();
}

// A record, result or restart file that cannot be written or kept in the archive stops the
// run at once: it would go on without its results, or leave loose files and an archive without
// them, or an older field to continue from.
void TVysledky::ZastavPriChybe() {
    if (zastaveni_.empty() || zastaveniHlaseno_)
        return;
    zastaveniHlaseno_ = true;
    LogHlaseni(KodChybyVlakna, zastaveni_);
    if (model_)
        model_->Stop();
}

// The output's field as its result file keeps it (temperatures to a tenth of a degree):
// whatever the results work shows, records and writes of an output is then what a reader of
// its result file evaluates again. Near the tip of the pool the centre temperature changes by
// tenths of a degree over metres, so the full field's fronts would lie elsewhere.
void TVysledky::KopirujPole(const TUloha& u) {
    TStopky stopky;
    const TOutputData& d = u.Data;
    const std::size_t n = static_cast<std::size_t>(d.nw) * d.nh * d.nz;
    if (d.nw != pole_.nw || d.nh != pole_.nh || d.nz != pole_.nz || u.T.size() != n ||
        u.H.size() != n || !pole_.PoleTeplot.Contains(d.nw - 1, d.nh - 1, d.nz - 1))
        throw std::runtime_error("field does not match the grid of the run");
    const std::size_t rovina = static_cast<std::size_t>(d.nw) * d.nh;
    for (int i = 0; i < d.nw; ++i)
        for (int j = 0; j < d.nh; ++j) {
            double* t = &pole_.PoleTeplot(i, j, 0);
            double* h = &pole_.PoleEntalpie(i, j, 0);
            std::size_t at = static_cast<std::size_t>(j) * d.nw + i;
            for (int k = 0; k < d.nz; ++k, at += rovina) {
                t[k] = JakoVSouboru(u.T[at]);
                h[k] = u.H[at];
            }
        }
    pole_.CasodStartu = d.CasodStartu;
    pole_.Trvani = d.Trvani;
    pole_.TeplotniRozdil = d.TeplotniRozdil;
    pole_.AktualniCas = d.AktualniCas;
    pole_.SetOdlitadelka(d.Odlitadelka, m_.Slab.dz);
    krokyVystupu_ = d.PocetKroku;
    std::lock_guard lock(mutex_);
    casy_.Kopie += stopky.Sekundy();
}

// Extremes, boundary conditions, solidification, channels and the channel record.
bool TVysledky::Vyhodnot(TOdpoved& odpoved) {
    TStopky stopky;
    pole_.ComputeTminTmax();
    double tVyhodnoceni = stopky.Sekundy();
    TStopky okraj;
    if (!m_.Setting.OkrajNemenit)
        PrepocitejOkraj(odpoved);
    odpoved.Predej(std::nullopt); // when no maps were handed: the solver need not wait
    const double tOkraj = okraj.Sekundy();
    TStopky tuhnuti;
    // The grid, speed and level as the result file and its record keep them.
    const TSlab s = SitJakoVSouboru(m_.Slab);
    TTuhnutiInputs in;
    // The liquidus first: the solidus rule reads it. Both as the record keeps them (a tenth of
    // a degree), as a reader of the result file sets the steel from them.
    in.Tlikvidus = JakoVKanalu(kanaly_, KanalLikvidu, m_.Material.GetTlikvidus());
    in.TSolidus = JakoVKanalu(kanaly_, KanalSolidu, m_.Material.GetTSolidus());
    in.CastSpeed = JakoVKanalu(kanaly_, Kanal::Rychlost, m_.Technology.CastSpeed);
    in.Level = JakoVKanalu(kanaly_, KanalHladiny, m_.Technology.Level);
    in.PolohaPyr1 = m_.Setting.PolohaPyr1;
    in.PolohaPyr2 = m_.Setting.PolohaPyr2;
    // The enthalpies as a reader of the result file rebuilds them from its temperatures.
    pole_.EntalpieZTeplot(m_.Material);
    pole_.ComputeTuhnuti({s.nw, s.nh, s.nz, s.dw, s.dh, s.dz, s.Height}, in);
    tVyhodnoceni += tuhnuti.Sekundy();
    TStopky kanaly;
    TEvalue evalue({kanaly_, m_.Setting, m_.Slab, m_.Technology, krystalizator_,
                    m_.SekudarniChlazeni, m_.Material, pole_, nullptr});
    evalue.ModelToChannels();
    // The step counter of this output, not of the step the solver has reached meanwhile: the
    // record of a run repeats.
    if (kanaly_.IsValidIndex(KanalKroku))
        kanaly_.GetItem(KanalKroku).SetAktualni(krokyVystupu_);
    const bool ok = PripisZaznam();
    std::lock_guard lock(mutex_);
    casy_.Vyhodnoceni += tVyhodnoceni;
    casy_.Okraj += tOkraj;
    casy_.Kanaly += kanaly.Sekundy();
    ++casy_.Vyhodnocene;
    return ok;
}

// The channel record of the output; a run stopped because its results cannot be kept
// appends no more of it.
bool TVysledky::PripisZaznam() {
    if (!zastaveni_.empty())
        return true;
    const fs::path zaznam = NazevZaznamu(soubory_.AdrData, soubory_.Meltage);
    const std::uint64_t pred = Velikost(zaznam);
    const bool ok = pole_.AppendToCSV(kanaly_, soubory_.AdrData, soubory_.Meltage);
    PridejBajty(Velikost(zaznam) - std::min(pred, Velikost(zaznam)));
    if (!ok)
        zastaveni_ = "Výpočet zastaven: záznam kanálů " + zaznam.string() + " nelze zapsat";
    return ok;
}

// New maps from the new surface temperatures; a computation whose mould part failed is
// not handed to the solver, which keeps the maps it has.
void TVysledky::PrepocitejOkraj(TOdpoved& odpoved) {
    const TOkrajVstupy in{m_.Slab,       m_.Stroj,          m_.Mould,       m_.SekudarniChlazeni,
                          m_.Technology, m_.OstrikPlan,     m_.Valce,       m_.Trysky,
                          pole_,         saveOkraj_.load(), soubory_.AdrTmp};
    if (!okraj_.Compute(in))
        return;
    krystalizator_ = okraj_.Krystalizator();
    odpoved.Predej(OkrajeProModel(okraj_));
}

void TVysledky::Zverejni() {
    TStopky stopky;
    auto v = std::make_shared<TVysledek>();
    v->Pole = pole_;
    v->Kanaly.reserve(static_cast<std::size_t>(kanaly_.NMaxKanaly()));
    for (int c = 0; c < kanaly_.NMaxKanaly(); ++c)
        v->Kanaly.push_back(kanaly_.GetItem(c));
    v->Okraj = okraj_;
    std::lock_guard lock(mutex_);
    posledni_ = std::move(v);
    casy_.Predani += stopky.Sekundy();
}

// Every RedeniTisku-th output writes its result file (an output that finds an archive move
// under way skips it, and the count starts again). Such an output takes the next number
// here, under the model lock (the technology keeps it); the slab the file is written with.
std::optional<TSlab> TVysledky::OcislujSoubor() {
    const int n = ++PocetTisku;
    if (n < m_.Setting.RedeniTisku)
        return std::nullopt;
    PocetTisku = 0;
    if (ZipBusy.load())
        return std::nullopt;
    pole_.cislovypoctu += 1;
    m_.Technology.Poradi = pole_.cislovypoctu;
    return m_.Slab;
}

bool TVysledky::ZapisSoubor(const TSlab& slab) {
    TStopky stopky;
    const bool ok = ZapisVysledek(slab);
    std::lock_guard lock(mutex_);
    casy_.Soubor += stopky.Sekundy();
    return ok;
}

bool TVysledky::ZapisVysledek(const TSlab& slab) {
    const fs::path soubor = NazevVysledku(soubory_.AdrData, soubory_.Meltage, pole_.cislovypoctu);
    LogHlaseni(110, "Zapsání výsledkového souboru " + soubor.string());
    // The restart file is written beside the result file and its move into the archive: it
    // reads only the field, which stays as it is until this output is done (the future
    // waits for it on every way out).
    struct TZapisEbin {
        bool Ok = false;
        std::string Chyba;
        double Sekundy = 0.0;
    };
    std::future<TZapisEbin> ebin = std::async(std::launch::async, [this] {
        TStopky stopky;
        TZapisEbin z;
        z.Ok = pole_.SaveEbin(soubory_.AdrTmp, &z.Chyba);
        z.Sekundy = stopky.Sekundy();
        return z;
    });
    TStopky text;
    if (!pole_.SaveToFile(kanaly_, slab, soubory_.AdrData, soubory_.Meltage)) {
        zastaveni_ = "Výpočet zastaven: výsledkový soubor " + soubor.string() + " nelze zapsat";
        return false;
    }
    const double tText = text.Sekundy();
    PridejBajty(Velikost(soubor));
    TZipBusy busy;
    TStopky archiv;
    const fs::path zip = fs::path(soubory_.AdrData) / (soubory_.Meltage + ".zip");
    const std::uint64_t predtim = Velikost(zip);
    std::string error;
    if (!MoveToZip(zip, soubor, &error)) {
        LogHlaseni(KodChybyVlakna, "Chyba přesunu souboru do archivu: " + error);
        zastaveni_ = "Výpočet zastaven: do archivu " + zip.string() + " nelze ukládat výsledky (" +
                     error + ")";
        return false;
    }
    const double tArchiv = archiv.Sekundy();
    // The member and the new directory are appended in place.
    PridejBajty(Velikost(zip) - std::min(predtim, Velikost(zip)));
    {
        // The result file is in the archive, whatever becomes of the restart file.
        std::lock_guard lock(mutex_);
        ++casy_.Soubory;
        casy_.SouborText += tText;
        casy_.SouborArchiv += tArchiv;
    }
    const TZapisEbin zapis = ebin.get();
    // A restart file left behind would let a continued run start from an older field.
    if (!zapis.Ok) {
        zastaveni_ = "Výpočet zastaven: soubor pro pokračování výpočtu " +
                     NazevEbin(soubory_.AdrTmp).string() + " nelze zapsat (" + zapis.Chyba + ")";
        return false;
    }
    PridejBajty(Velikost(NazevEbin(soubory_.AdrTmp)));
    std::lock_guard lock(mutex_);
    casy_.SouborEbin += zapis.Sekundy;
    return true;
}

void TVysledky::PridejBajty(std::uint64_t n) {
    std::lock_guard lock(mutex_);
    casy_.Bajty += n;
}

// ---------------------------------------------------------------- GUI thread

bool TVysledky::Prevezmi(TTemperatureFile& pole, TChannels& kanaly, TOkrajVypocet* okraj) {
    const std::shared_ptr<const TVysledek> v = Posledni();
    if (!v)
        return false;
    pole = v->Pole;
    if (static_cast<int>(v->Kanaly.size()) == kanaly.NMaxKanaly())
        for (int c = 0; c < kanaly.NMaxKanaly(); ++c)
            kanaly.GetItem(c) = v->Kanaly[static_cast<std::size_t>(c)];
    if (okraj)
        *okraj = v->Okraj;
    return true;
}

std::shared_ptr<const TVysledek> TVysledky::Posledni() const {
    std::lock_guard lock(mutex_);
    return posledni_;
}

TVysledkyCasy TVysledky::Casy() const {
    std::lock_guard lock(mutex_);
    return casy_;
}

TPostupResice TVysledky::PostupResice() const {
    std::lock_guard lock(mutex_);
    return postup_;
}

int TVysledky::Zbyva() const {
    std::lock_guard lock(mutex_);
    return Cekajici() + (prace_ ? 1 : 0);
}
