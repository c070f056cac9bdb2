#include "app/UVypocet.h"

#include "app/UMain.h"
#include "app/UdFIB.h"
#include "app/Udglobal.h"
#include "model/UoMaterial.h"
#include "model/UoPracovniAdresar.h"
#include "platform/AtomicFile.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>

namespace {
constexpr int KodVypoctu = 889;
constexpr int KodZahajeni = 3;

// The steel of a run and where its properties come from, so that runs can be compared: the
// composition formulas (with the composition and phase temperatures they use) or a grade's
// tables (with the file they were read from).
std::string MaterialVypoctu(const ToMaterial& m, char sep) {
    std::string text = "Materiál výpočtu: ocel " + m.Nazev() + " (" + std::to_string(m.Znacka()) +
                       "), vlastnosti ";
    if (m.IDSYes())
        return text + "z tabulek jakosti, soubor " + m.FileName();
    return text + "ze vzorců podle složení (C " + FormatFixed(m.C(), 0, 3, sep) + " %, Si " +
           FormatFixed(m.Si(), 0, 3, sep) + " %, Mn " + FormatFixed(m.Mn(), 0, 3, sep) +
           " %; likvidus " + FormatFixed(m.StoredTlikvidus(), 0, 1, sep) + " °C, solidus " +
           FormatFixed(m.StoredTSolidus(), 0, 1, sep) + " °C)";
}

// A folder the run writes to: a missing one is created, and one that cannot be created or
// takes no file refuses the start with the reason. `jmeno` names it ("adresář výsledků"),
// `doJmena` in the form after "do" ("adresáře výsledků").
bool PracovniAdresar(const std::string& adr, const char* jmeno, const char* doJmena) {
    std::error_code ec;
    if (adr.empty() || (!std::filesystem::is_directory(adr, ec) &&
                        !std::filesystem::create_directories(adr, ec))) {
        LogHlaseni(KodVypoctu, std::string("Výpočet nelze spustit: ") + jmeno + " \"" + adr +
                                   "\" nelze vytvořit" +
                                   (ec ? " (" + ec.message() + ")" : std::string()));
        return false;
    }
    std::string error;
    if (!CanCreateFilesIn(adr, &error)) {
        LogHlaseni(KodVypoctu, std::string("Výpočet nelze spustit: do ") + doJmena + " \"" + adr +
                                   "\" nelze zapisovat (" + error + ")");
        return false;
    }
    return true;
}

// The data folder takes every result of the run: record, result files and archive.
bool AdresarVysledku(const std::string& adrData) {
    return PracovniAdresar(adrData, "adresář výsledků", "adresáře výsledků");
}

// The restart file and unpacked sets never lie among the results.
bool TmpMimoData(const TSetting& s) {
    const std::string duvod = DuvodTmpVDatech(s.AdrTmp, s.AdrData);
    if (!duvod.empty())
        LogHlaseni(KodVypoctu, "Výpočet nelze spustit: " + duvod);
    return duvod.empty();
}

// The temporary folder takes the restart file of every result file (and the boundary
// exports).
bool DocasnyAdresar(const std::string& adrTmp) {
    return PracovniAdresar(adrTmp, "dočasný adresář", "dočasného adresáře");
}

// A model database that could not be read left the model objects at their constructor
// values: such a run would compute no casting case, so it does not start, with the
// database's own reason.
bool ModelZDatabaze(const TDataGlobal& g) {
    const std::shared_ptr<TDMFIB> db = g.ModelDb.lock();
    if (!db || db->Chyba().empty())
        return true;
    LogHlaseni(KodVypoctu, "Výpočet nelze spustit: modelovou databázi \"" + db->Databaze() +
                               "\" nelze načíst (" + db->Chyba() + ")");
    return false;
}
} // namespace

TVypocet::TVypocet(TDataGlobal& global, IKontiNotify& notify) : g_(global), notify_(notify) {}

TVypocet::~TVypocet() {
    StopAndWait();
}

void TVypocet::UlozNastaveni(const TVypocetVolby& volby) {
    Nastaveni(volby, true);
}

// The panel's values into the settings; "Změna" leaves RedeniTisku as it is.
void TVypocet::Nastaveni(const TVypocetVolby& volby, bool redeni) {
    TSetting& s = g_.Setting;
    s.VypKrok = volby.VypKrok;
    s.VypTisk = volby.VypTisk;
    s.StacionarniKonec = volby.StacionarniKonec;
    s.SaveOkrajYes = volby.SaveOkrajYes;
    s.RuseniEbin = volby.RuseniEbin;
    s.OkrajNemenit = volby.OkrajNemenit;
    if (redeni)
        s.RedeniTisku = volby.RedeniTisku;
}

TKontiParametry TVypocet::Parametry(const TVypocetVolby& volby) const {
    TKontiParametry p;
    p.Meltage = g_.Technology.Meltage;
    p.HalfWidthM = g_.Slab.Width / 2000.0;
    p.HeightM = g_.Slab.Height / 1000.0;
    p.LengthM = (g_.Stroj.GetDelka() - g_.Hladina()) / 1000.0;
    p.dz = g_.Slab.dz / 1000.0; // one grid with the boundary maps and the result file
    p.nw = g_.Slab.nw;
    p.nh = g_.Slab.nh;
    p.nz = g_.Slab.nz;
    p.TCast = g_.Technology.TCast;
    p.CastSpeed = g_.Technology.CastSpeed;
    p.VypKrok = volby.VypKrok;
    p.VypTisk = volby.VypTisk;
    p.Tlikvidus = g_.Material.StoredTlikvidus();
    p.TSolidus = g_.Material.StoredTSolidus();
    p.Latentni = g_.Material.Latentni();
    p.Tokoli = g_.SekudarniChlazeni.Tokoli;
    p.Tminimalni = g_.Setting.Tminimalni;
    p.StacionarniKonec = volby.StacionarniKonec;
    p.DecSep = g_.Setting.DecSepChar();
    p.Vlakna = volby.Vlakna;
    return p;
}

// The restart file when it holds this grid, else the casting enthalpy everywhere; a
// restart field outside the steel's table (another steel) is not used. With "Rušení
// entalpie" the restart file is not read: the run starts from the casting temperature.
std::vector<double> TVypocet::PocatecniEntalpie(const TSolverMaterialTables& tables, double TCast,
                                                bool ruseniEntalpie) {
    if (!(TCast >= 0.0 && TCast <= TSolverMaterialTables::Size - 2) ||
        tables.Hv.size() != static_cast<std::size_t>(TSolverMaterialTables::Size))
        return {}; // the solver refuses these with its own message
    const double Hcast = TKontiModel::EntalpieLiti(tables, TCast);
    TTemperatureFile& pole = g_.TemperatureFile;
    if (ruseniEntalpie) {
        pole.FillEntalpie(Hcast);
        LogHlaseni(KodZahajeni, "Rušení entalpie: výpočet začíná z teploty lití " +
                                    FormatFixed(TCast, 0, 1, g_.Setting.DecSepChar()) +
                                    " °C, soubor pro pokračování výpočtu " +
                                    NazevEbin(g_.Setting.AdrTmp).string() + " se nepoužije");
        return {};
    }
    pole.LoadEbin(g_.Setting.AdrTmp, Hcast);
    std::vector<double> H;
    H.reserve(static_cast<std::size_t>(pole.nw) * pole.nh * pole.nz);
    for (int k = 0; k < pole.nz; ++k)
        for (int j = 0; j < pole.nh; ++j)
            for (int i = 0; i < pole.nw; ++i)
                H.push_back(pole.GetH(i, j, k));
    const double hvMax = tables.Hv.back();
    if (std::any_of(H.begin(), H.end(), [hvMax](double h) { return !(h >= 0.0 && h <= hvMax); })) {
        LogHlaseni(KodVypoctu, "Soubor E.BIN neodpovídá materiálu, výpočet začíná ze "
                               "stejnoměrného pole");
        pole.FillEntalpie(Hcast);
        return {};
    }
    return H;
}

bool TVypocet::Start(const TVypocetVolby& volby) {
    if (Running()) {
        LogHlaseni(KodVypoctu, "Výpočet již běží");
        return false;
    }
    Uklid();
    Nastaveni(volby, true);
    // The temporary folder is checked against the data folder before it is created.
    if (!PlatneIdTavby(g_.Technology.Meltage) || !AdresarVysledku(g_.Setting.AdrData) ||
        !TmpMimoData(g_.Setting) || !DocasnyAdresar(g_.Setting.AdrTmp) || !ModelZDatabaze(g_))
        return false;
    // Held before the run leaves anything there (the write probes above remove their
    // files at once), so that no other copy's start cleans what it writes.
    g_.DrzeneSlozky.Hold(g_.Setting.AdrData);
    g_.DrzeneSlozky.Hold(g_.Setting.AdrTmp);
    PocetTisku = 0;
    g_.ResetField();
    g_.Evalue.ModelToChannels();
    if (!g_.PrepocitejOkraj()) {
        LogHlaseni(KodVypoctu, "Výpočet nelze spustit: okrajové podmínky krystalizátoru nelze "
                               "spočítat");
        return false;
    }
    const TSolverMaterialTables tables = g_.Material.SolverTables();
    vysledky_ = std::make_unique<TVysledky>(
        TVysledkyModel{g_.Setting, g_.Slab, g_.Stroj, g_.Mould, g_.SekudarniChlazeni, g_.Technology,
                       g_.OstrikPlan, g_.Valce, g_.Trysky, g_.Material},
        notify_);
    model_ = std::make_unique<TKontiModel>(*vysledky_);
    model_->Parametry = Parametry(volby);
    const std::vector<double> H =
        PocatecniEntalpie(tables, model_->Parametry.TCast, volby.RuseniEbin);
    // One run per archive: an earlier run's archive and record file are kept aside.
    if (!model_->Init(tables, OkrajeProModel(g_.OkrajVypocet), H) ||
        !UschovejPredchoziBeh(g_.Setting.AdrData, g_.Technology.Meltage, std::time(nullptr))) {
        Uklid();
        return false;
    }
    vysledky_->Priprav(g_.TemperatureFile, g_.Channels, g_.OkrajVypocet,
                       TVysledkySoubory{g_.Setting.AdrData, g_.Setting.AdrTmp,
                                        g_.Technology.Meltage, volby.SaveOkrajYes});
    vysledky_->SetModel(model_.get());
    LogHlaseni(KodZahajeni, MaterialVypoctu(g_.Material, g_.Setting.DecSepChar()));
    vysledky_->Start();
    model_->Start();
    return true;
}

bool TVypocet::Zmena(const TVypocetVolby& volby) {
    // Nothing reaches a solver that has ended.
    if (!Running() || !model_ || !model_->Bezi()) {
        LogHlaseni(KodVypoctu, "Výpočet neběží, změnu nelze předat");
        return false;
    }
    return Predej(volby, false);
}

bool TVypocet::ZmenaModelu(const TVypocetVolby& volby, const std::function<void()>& zmenaModelu) {
    if (!Running() || !model_ || !model_->Bezi()) {
        LogHlaseni(KodVypoctu, "Výpočet neběží, změnu nelze předat");
        return false;
    }
    ZmenModel(zmenaModelu);
    return Predej(volby, true);
}

void TVypocet::ZmenModel(const std::function<void()>& zmenaModelu) {
    const auto lock = vysledky_->ZamkniModel();
    const TSlab slab = g_.Slab;
    zmenaModelu();
    const TSlab& s = g_.Slab;
    if (s.nw != slab.nw || s.nh != slab.nh || s.nz != slab.nz || s.Width != slab.Width ||
        s.Height != slab.Height || s.dw != slab.dw || s.dh != slab.dh || s.dz != slab.dz) {
        g_.Slab = slab;
        LogHlaseni(KodVypoctu, "Rozměry a síť předlitku se během výpočtu nemění, jejich změna "
                               "je vynechána");
    }
}

// The new values into the settings and the running solver, then boundary conditions built
// aside from the model as it now stands and handed over; the channels follow the model.
bool TVypocet::Predej(const TVypocetVolby& volby, bool material) {
    Nastaveni(volby, false);
    vysledky_->SetSaveOkraj(volby.SaveOkrajYes);
    if (!model_->Zmena(Parametry(volby)))
        return false;
    if (material && !model_->RefreshMaterial(g_.Material.SolverTables()))
        return false;
    if (g_.OkrajVypocet.Compute(g_.OkrajVstupy())) {
        model_->PredejOkraje(OkrajeProModel(g_.OkrajVypocet));
        PrevezmiOkraj();
    }
    g_.Evalue.ModelToChannels();
    return true;
}

// The results work reads the mould while it runs, so the balance goes in under its lock.
void TVypocet::PrevezmiOkraj() {
    if (!vysledky_) {
        g_.PrevezmiOkraj();
        return;
    }
    const auto lock = vysledky_->ZamkniModel();
    g_.PrevezmiOkraj();
}

void TVypocet::Stop() {
    if (model_)
        model_->Stop();
}

void TVypocet::StopAndWait() {
    if (!model_ && !vysledky_)
        return;
    Stop();
    if (model_)
        model_->Join();
    if (vysledky_)
        vysledky_->Join();
}

// The results work ends only after the solver's end has reached it, so its end is the end of
// the run (the solver's thread may still be returning; Uklid joins it).
bool TVypocet::Running() const {
    if (vysledky_)
        return vysledky_->Bezi();
    return model_ && model_->Bezi();
}

void TVypocet::Uklid() {
    StopAndWait();
    model_.reset(); // writes into vysledky_ while it runs
    vysledky_.reset();
}

// While the worker evaluates the next output, the balance is left for the next output
// (or the end of the run, when the worker holds nothing): the GUI thread never waits for
// an evaluation here.
bool TVypocet::PrevezmiVysledek() {
    if (!vysledky_ || !vysledky_->Prevezmi(g_.TemperatureFile, g_.Channels, &g_.OkrajVypocet))
        return false;
    if (const auto lock = vysledky_->ZkusZamknoutModel(); lock.owns_lock())
        g_.PrevezmiOkraj();
    return true;
}

// ---------------------------------------------------------------- main window

TVypocetNotifyMain::TVypocetNotifyMain(QObject* mainWindow,
                                       std::function<void(TEndReason)> ukonceno)
    : main_(mainWindow), ukonceno_(std::move(ukonceno)) {}

void TVypocetNotifyMain::Vysledek() {
    if (main_)
        PostToMain(main_, WM_VYSLEDEK);
}

void TVypocetNotifyMain::KonecVypoctu() {
    if (main_)
        PostToMain(main_, WM_KONECVYPOCTU);
}

// The message has been logged by the solver. WM_KONECVYPOCTU belongs to the steady-state
// end alone: the end of the run that always follows (Ukonceno) offers Start again.
void TVypocetNotifyMain::ChybaVypoctu(const std::string&) {}

void TVypocetNotifyMain::Ukonceno(TEndReason reason) {
    if (main_ && ukonceno_)
        QMetaObject::invokeMethod(
            main_, [f = ukonceno_, reason] { f(reason); }, Qt::QueuedConnection);
}
