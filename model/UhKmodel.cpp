#include "model/UhKmodel.h"

#include "platform/NumberText.h"
#include "platform/ProcessorCount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

namespace {

constexpr int KodChyby = 889;
constexpr int TableLast = konti::TabulkaMax;

bool Kladne(double x) {
    return std::isfinite(x) && x > 0.0;
}
bool VRozsahu(double x, double lo, double hi) {
    return std::isfinite(x) && x >= lo && x <= hi;
}

double Sekundy(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double MaxVodivost(const TSolverMaterialTables& tables) {
    return *std::max_element(tables.Vodivost.begin(), tables.Vodivost.end());
}

// Smallest volumetric heat capacity dHv/dT (J/m³K) over the table; the last entry only
// repeats the one before and is left out.
double MinKapacita(const TSolverMaterialTables& tables) {
    double c = INFINITY;
    for (int n = 0; n + 1 < TableLast; ++n)
        c = std::min(c, tables.Hv[static_cast<std::size_t>(n + 1)] -
                            tables.Hv[static_cast<std::size_t>(n)]);
    return c;
}

// The most exposed node is a corner of the first or last slice: half a cell in every
// direction, so each face adds 2 h / (C d) and the advective outflow of the half slice is
// 2 v / dz; conduction gives 2 a / d² in each direction whether the cell is whole or half.
double StableStep(const TKontiSit& s, double lambdaMax, double kapacitaMin, double castSpeed,
                  double alfaMax) {
    const double dx = s.dx(), dy = s.dy(), dz = s.dz;
    const double a = lambdaMax / kapacitaMin;
    const double rate = 2.0 * a * (1.0 / (dx * dx) + 1.0 / (dy * dy) + 1.0 / (dz * dz)) +
                        2.0 * alfaMax / kapacitaMin * (1.0 / dx + 1.0 / dy) +
                        2.0 * castSpeed / 60.0 / dz;
    return rate > 0.0 ? 1.0 / rate : INFINITY;
}

// Largest h = hrad + max(α, hconv) for surface temperatures up to TCast and ambients down
// to tokoliMin. hrad(Ts, Ta) <= hrad(Ts, Ts) for Ta <= Ts, so the scan uses Ta = Ts.
double AlfaLimit(double alfaMapMax, double tokoliMin, double TCast) {
    double hrad = 0.0;
    for (int T = 0; T <= static_cast<int>(TCast); ++T)
        hrad = std::max(hrad, konti::AlfaRadiace(T, T));
    hrad = std::max(hrad, konti::AlfaRadiace(TCast, TCast));
    const double hconv = konti::AlfaKonvekce(TCast, tokoliMin);
    return hrad + std::max(alfaMapMax, hconv);
}

std::string Cislo(double x, int decimals, char sep) {
    return FormatFixed(x, 0, decimals, sep);
}

std::string Separatorem(std::string text, char sep) {
    std::replace(text.begin(), text.end(), '.', sep);
    return text;
}

// Trailing zeros dropped down to `decimals` decimals.
std::string BezNulNaKonci(std::string text, int decimals) {
    const std::size_t tecka = text.find('.');
    if (tecka == std::string::npos)
        return text;
    const std::size_t nejkratsi = tecka + 1 + static_cast<std::size_t>(std::max(decimals, 0));
    while (text.size() > nejkratsi && text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// The shortest fixed text that reads back as the same double, with `decimals` decimals at
// least ("." as separator).
std::string ShortestFixed(double x, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (r.ec != std::errc())
        return FormatFixed(x, 0, decimals);
    std::string text(buf, r.ptr);
    std::size_t tecka = text.find('.');
    if (tecka == std::string::npos && decimals > 0) {
        tecka = text.size();
        text += '.';
    }
    if (tecka != std::string::npos) {
        const auto mist = static_cast<int>(text.size() - tecka - 1);
        if (mist < decimals)
            text.append(static_cast<std::size_t>(decimals - mist), '0');
    }
    return text;
}

// Built by appending: GCC 12 takes a literal joined to a temporary string for an overlapping
// copy (its bug 105651) and warns.
std::string TextDivergence(const TKontiDivergence& d, double t, char sep) {
    std::string text = "Výpočet diverguje: entalpie uzlu (";
    text += std::to_string(d.i);
    text += ", ";
    text += std::to_string(d.j);
    text += ", ";
    text += std::to_string(d.k);
    text += ") v čase ";
    text += Cislo(t, 3, sep);
    text += " s leží mimo tabulku materiálu; výpočet ukončen, zmenšete časový krok";
    return text;
}

bool CheckGrid(const TKontiParametry& p) {
    if (p.nw >= 2 && p.nh >= 2 && p.nz >= 2 && Kladne(p.HalfWidthM) && Kladne(p.HeightM) &&
        Kladne(p.dz))
        return true;
    LogHlaseni(KodChyby, "Neplatná síť výpočtu: alespoň 2 uzly v každém směru a kladné rozměry "
                         "bramy a kroku dz");
    return false;
}

bool CheckRunValues(const TKontiParametry& p) {
    std::string chyba;
    if (!VRozsahu(p.TCast, 0.0, 1600.0))
        chyba = "licí teplota musí ležet v rozsahu 0 až 1600 °C";
    else if (!VRozsahu(p.CastSpeed, 0.0, 1e6))
        chyba = "licí rychlost nesmí být záporná";
    else if (!Kladne(p.VypKrok) || !Kladne(p.VypTisk))
        chyba = "časový krok a čas ukládání musí být kladné";
    else if (!VRozsahu(p.Tminimalni, 0.0, 1600.0))
        chyba = "minimální teplota musí ležet v rozsahu 0 až 1600 °C";
    if (chyba.empty())
        return true;
    LogHlaseni(KodChyby, "Neplatné parametry výpočtu: " + chyba);
    return false;
}

bool CheckTables(const TSolverMaterialTables& t) {
    const auto size = static_cast<std::size_t>(TSolverMaterialTables::Size);
    bool ok = t.Kapacita.size() == size && t.Vodivost.size() == size && t.Hustota.size() == size &&
              t.Hv.size() == size;
    for (std::size_t n = 0; ok && n < size; ++n)
        ok = std::isfinite(t.Vodivost[n]) && t.Vodivost[n] >= 0.0 && std::isfinite(t.Hv[n]);
    // The inverse T(H) needs an enthalpy that grows with temperature up to 1600 °C.
    for (std::size_t n = 0; ok && n + 1 < size - 1; ++n)
        ok = t.Hv[n + 1] > t.Hv[n];
    if (!ok)
        LogHlaseni(KodChyby, "Neplatné tabulky materiálu pro výpočet: entalpie musí s teplotou "
                             "růst a vodivost musí být nezáporná");
    return ok;
}

bool FaceShapeOk(const T2Ddouble& map, int nz, int nodes) {
    if (map.size() < static_cast<std::size_t>(nz))
        return false;
    for (int k = 0; k < nz; ++k) {
        const auto& row = map[static_cast<std::size_t>(k)];
        if (row.size() < static_cast<std::size_t>(nodes))
            return false;
        for (int n = 0; n < nodes; ++n)
            if (!std::isfinite(row[static_cast<std::size_t>(n)]))
                return false;
    }
    return true;
}

bool CheckOkraje(const TKontiOkraje& o, const TKontiSit& s) {
    bool ok = true;
    for (int f = 0; ok && f < SideCount; ++f) {
        const int nodes = f == Bok ? s.nh : s.nw;
        ok = FaceShapeOk(o.PoleAlfa[f], s.nz, nodes) && FaceShapeOk(o.PoleToku[f], s.nz, nodes) &&
             o.Tokoli[f].size() >= static_cast<std::size_t>(s.nz);
        for (int k = 0; ok && k < s.nz; ++k)
            ok = std::isfinite(o.Tokoli[f][static_cast<std::size_t>(k)]);
    }
    if (!ok)
        LogHlaseni(KodChyby, "Okrajové podmínky neodpovídají síti výpočtu nebo obsahují neplatné "
                             "hodnoty");
    return ok;
}

} // namespace

TKontiModel::TKontiModel(IKontiOutput& output) : output_(output) {}

TKontiModel::~TKontiModel() {
    if (thread_.joinable()) {
        if (running_.load())
            Stop();
        thread_.join();
    }
}

double TKontiModel::EntalpieLiti(const TSolverMaterialTables& tables, double TCast) {
    const int n = static_cast<int>(TCast);
    const auto at = static_cast<std::size_t>(n);
    return tables.Hv[at] + (TCast - n) * (tables.Hv[at + 1] - tables.Hv[at]);
}

double TKontiModel::MezStability(const TKontiSit& sit, const TSolverMaterialTables& tables,
                                 double castSpeed, double alfaMax) {
    return StableStep(sit, MaxVodivost(tables), MinKapacita(tables), castSpeed, alfaMax);
}

double TKontiModel::MaxAlfaOkraje(const TKontiOkraje& okraje, const TKontiSit& sit, double TCast) {
    double alfaMax = 0.0, tokoliMin = INFINITY;
    for (int f = 0; f < SideCount; ++f) {
        const int nodes = f == Bok ? sit.nh : sit.nw;
        for (int k = 0; k < sit.nz; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            tokoliMin = std::min(tokoliMin, okraje.Tokoli[f][kk]);
            for (int n = 0; n < nodes; ++n) {
                const auto nn = static_cast<std::size_t>(n);
                if (!(okraje.PoleToku[f][kk][nn] > 0.0))
                    alfaMax = std::max(alfaMax, okraje.PoleAlfa[f][kk][nn]);
            }
        }
    }
    return AlfaLimit(alfaMax, tokoliMin, TCast);
}

double TKontiModel::MezStability() const {
    std::lock_guard lock(mutex_);
    const TKontiParametry& p = pending_.parametry ? *pending_.parametry : aktivni_;
    return StableStep(sit_, lambdaMax_, kapacitaMin_, p.CastSpeed,
                      AlfaLimit(alfaMapMax_, tokoliMin_, p.TCast));
}

void TKontiModel::NoteFaces(const TKontiOkraje& okraje) {
    alfaMapMax_ = 0.0;
    tokoliMin_ = INFINITY;
    // The same scan as MaxAlfaOkraje, keeping its two parts for later casting temperatures.
    for (int f = 0; f < SideCount; ++f) {
        const int nodes = f == Bok ? sit_.nh : sit_.nw;
        for (int k = 0; k < sit_.nz; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            tokoliMin_ = std::min(tokoliMin_, okraje.Tokoli[f][kk]);
            for (int n = 0; n < nodes; ++n) {
                const auto nn = static_cast<std::size_t>(n);
                if (!(okraje.PoleToku[f][kk][nn] > 0.0))
                    alfaMapMax_ = std::max(alfaMapMax_, okraje.PoleAlfa[f][kk][nn]);
            }
        }
    }
}

void TKontiModel::NoteTables(const TSolverMaterialTables& tables) {
    lambdaMax_ = MaxVodivost(tables);
    kapacitaMin_ = MinKapacita(tables);
}

namespace {

// Steps alternate VypKrok and 1.5 VypKrok, so the longer one must stay within the bound.
bool StepIsStable(double krok, double mez) {
    return 1.5 * krok <= mez;
}

} // namespace

double TKontiModel::NejvetsiStabilniKrok(double mez) {
    static_assert(NejmensiKrok == 1e-4 && MistaKroku == 4, "one unit of the last decimal");
    // Rounded down to the decimals the user types. The division rounds, so the candidate is
    // checked as a run checks it (a step as typed reads as units / 10^4) and moved to the
    // last unit that passes.
    if (!(mez > 0.0) || !std::isfinite(mez))
        return 0.0;
    const auto stabilni = [mez](double jednotek) { return StepIsStable(jednotek / 1e4, mez); };
    double jednotek = std::floor(mez / 1.5 / NejmensiKrok);
    while (jednotek < 1e15 && stabilni(jednotek + 1.0))
        jednotek += 1.0;
    while (jednotek >= 1.0 && !stabilni(jednotek))
        jednotek -= 1.0;
    return jednotek >= 1.0 ? jednotek / 1e4 : 0.0;
}

bool TKontiModel::CheckStability(const TKontiParametry& p) const {
    const double mez = StableStep(sit_, lambdaMax_, kapacitaMin_, p.CastSpeed,
                                  AlfaLimit(alfaMapMax_, tokoliMin_, p.TCast));
    if (StepIsStable(p.VypKrok, mez))
        return true;
    const char sep = p.DecSep;
    const int mist = MistaKroku;
    const TTextyKroku texty = TextyKroku(p.VypKrok, mez, mist);
    const std::string proc = " s překračuje mez stability výpočtu (kroky se střídají " +
                             Separatorem(texty.Krok, sep) + " s a " +
                             Separatorem(texty.DelsiKrok, sep) + " s, mez jednoho kroku je " +
                             Separatorem(texty.Mez, sep) + " s)";
    // The step the user can take comes first: a status line that cuts the text keeps it.
    const double nejvetsi = NejvetsiStabilniKrok(mez);
    if (nejvetsi > 0.0)
        LogHlaseni(KodChyby, "Největší stabilní časový krok je " + Cislo(nejvetsi, mist, sep) +
                                 " s: krok " + Separatorem(texty.Krok, sep) + proc);
    else
        LogHlaseni(KodChyby, "Žádný časový krok od " + Cislo(NejmensiKrok, mist, sep) +
                                 " s není stabilní, síť je příliš jemná: krok " +
                                 Separatorem(texty.Krok, sep) + proc);
    return false;
}

TKontiModel::TTextyKroku TKontiModel::TextyKroku(double krok, double mez, int decimals) {
    TTextyKroku t;
    // The step as typed: the shortest text that reads back as the same double.
    t.Krok = ShortestFixed(krok, decimals);
    // 1.5 times a number of n decimals has at most n + 1 of them.
    const std::size_t tecka = t.Krok.find('.');
    const int mistKroku =
        tecka == std::string::npos ? 0 : static_cast<int>(t.Krok.size() - tecka - 1);
    t.DelsiKrok = BezNulNaKonci(FormatFixed(1.5 * krok, 0, mistKroku + 1), decimals);
    // The limit with as many decimals as it takes to show it below the longer step.
    double delsi = 1.5 * krok;
    ReadFileNumber(t.DelsiKrok, delsi);
    constexpr int NejviceMist = 17;
    int mist = std::max(decimals, 0);
    for (; mist < NejviceMist; ++mist) {
        double ukazana = 0.0;
        if (ReadFileNumber(FormatFixed(mez, 0, mist), ukazana) && ukazana < delsi)
            break;
    }
    t.Mez = FormatFixed(mez, 0, mist);
    return t;
}

bool TKontiModel::Init(const TSolverMaterialTables& tables, const TKontiOkraje& okraje,
                       std::span<const double> pocatecniH) {
    if (running_.load()) {
        LogHlaseni(KodChyby, "Výpočet již běží");
        return false;
    }
    const TKontiParametry p = Parametry;
    if (!CheckGrid(p) || !CheckRunValues(p) || !CheckTables(tables))
        return false;
    const TKontiSit sit{p.nw, p.nh, p.nz, p.HalfWidthM, p.HeightM, p.dz};
    if (!CheckOkraje(okraje, sit))
        return false;
    const double hvMax = tables.Hv.back();
    const bool startOk =
        pocatecniH.empty() || (pocatecniH.size() == sit.Pocet() &&
                               std::all_of(pocatecniH.begin(), pocatecniH.end(),
                                           [hvMax](double h) { return h >= 0.0 && h <= hvMax; }));
    if (!startOk) {
        LogHlaseni(KodChyby, "Počáteční entalpie neodpovídá síti výpočtu nebo leží mimo tabulku "
                             "materiálu");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        sit_ = sit;
        NoteTables(tables);
        NoteFaces(okraje);
        if (!CheckStability(p))
            return false;
        aktivni_ = p;
        pending_ = {};
        odpovedi_.clear();
        vystup_ = 0;
    }
    tables_ = tables;
    // Threads beyond the processors the program may run on (its affinity mask and quota)
    // would only wait for each other.
    kernel_ =
        std::make_unique<TKontiKernel>(sit_, p.Vlakna > 0 ? p.Vlakna : UsableProcessorCount());
    kernel_->SetMaterial(tables_);
    kernel_->SetTminimalni(p.Tminimalni);
    ApplyCasting();
    kernel_->SetFaces(okraje);
    if (pocatecniH.empty())
        kernel_->SetEnthalpy(std::vector<double>(sit_.Pocet(), Hcast_), p.TCast);
    else
        kernel_->SetEnthalpy(pocatecniH, p.TCast);
    // The monitored node: the centre plane, thickness node nh div 2 (counted from 1), last slice.
    monitor_ = sit_.Index(0, sit_.nh / 2 - 1, sit_.nz - 1);
    predchoziTeplota_ = kernel_->T()[monitor_];
    return true;
}

void TKontiModel::ApplyCasting() {
    v_ = aktivni_.CastSpeed / 60.0;
    Hcast_ = EntalpieLiti(tables_, aktivni_.TCast);
    kernel_->SetCasting(aktivni_.TCast, Hcast_, v_);
}

void TKontiModel::Start() {
    if (running_.load() || !kernel_)
        return;
    Join();
    // Cleared here, not on the new thread, so that a Stop pressed at once is not lost.
    StopVypoctu = false;
    running_ = true;
    thread_ = std::thread([this] { Execute(); });
}

void TKontiModel::Run() {
    if (running_.load() || !kernel_)
        return;
    StopVypoctu = false;
    running_ = true;
    Execute();
}

void TKontiModel::Stop() {
    StopVypoctu = true;
    // A solver waiting for the results work's maps sees the stop at once.
    std::lock_guard lock(mutex_);
    odpoved_.notify_all();
}

void TKontiModel::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool TKontiModel::Pripraven() const {
    if (sit_.nw >= 2)
        return true;
    LogHlaseni(KodChyby, "Výpočet není připraven");
    return false;
}

bool TKontiModel::Zmena(const TKontiParametry& p) {
    if (!CheckRunValues(p))
        return false;
    std::lock_guard lock(mutex_);
    if (!Pripraven())
        return false;
    if (!CheckStability(p))
        return false;
    pending_.parametry = p;
    return true;
}

bool TKontiModel::PredejOkraje(const TKontiOkraje& okraje) {
    std::lock_guard lock(mutex_);
    if (!Pripraven() || !CheckOkraje(okraje, sit_))
        return false;
    pending_.okraje = okraje;
    return true;
}

void TKontiModel::OkrajeVystupu(int vystup, std::optional<TKontiOkraje> okraje) {
    std::lock_guard lock(mutex_);
    if (okraje && (sit_.nw < 2 || !CheckOkraje(*okraje, sit_)))
        okraje.reset();
    odpovedi_[vystup] = std::move(okraje);
    odpoved_.notify_all();
}

bool TKontiModel::RefreshMaterial(const TSolverMaterialTables& tables) {
    if (!CheckTables(tables))
        return false;
    std::lock_guard lock(mutex_);
    if (!Pripraven())
        return false;
    const double lambdaMax = lambdaMax_, kapacitaMin = kapacitaMin_;
    NoteTables(tables);
    const TKontiParametry& p = pending_.parametry ? *pending_.parametry : aktivni_;
    if (!CheckStability(p)) {
        lambdaMax_ = lambdaMax;
        kapacitaMin_ = kapacitaMin;
        return false;
    }
    pending_.tables = tables;
    return true;
}

double TKontiModel::GetTeplota(double H, double Tg) const {
    if (tables_.Hv.size() != static_cast<std::size_t>(TSolverMaterialTables::Size))
        return aktivni_.Tminimalni;
    return konti::Teplota(tables_.Hv.data(), H, Tg, aktivni_.Tminimalni);
}

double TKontiModel::GetVodivost(double T) const {
    const auto& lam = tables_.Vodivost;
    if (lam.size() != static_cast<std::size_t>(TSolverMaterialTables::Size) || !(T >= 0.0))
        return lam.empty() ? 0.0 : lam.front();
    T = std::min(T, static_cast<double>(TableLast));
    const int n = std::min(static_cast<int>(T), TableLast - 1);
    const auto at = static_cast<std::size_t>(n);
    return lam[at] + (T - n) * (lam[at + 1] - lam[at]);
}

// Parameters from "Změna" and new tables take effect between steps.
void TKontiModel::TakePending() {
    std::lock_guard lock(mutex_);
    if (pending_.parametry) {
        TKontiParametry p = std::move(*pending_.parametry);
        pending_.parametry.reset();
        p.HalfWidthM = aktivni_.HalfWidthM;
        p.HeightM = aktivni_.HeightM;
        p.LengthM = aktivni_.LengthM;
        p.dz = aktivni_.dz;
        p.nw = aktivni_.nw;
        p.nh = aktivni_.nh;
        p.nz = aktivni_.nz;
        p.Vlakna = aktivni_.Vlakna;
        aktivni_ = std::move(p);
        kernel_->SetTminimalni(aktivni_.Tminimalni);
    }
    if (pending_.tables) {
        tables_ = std::move(*pending_.tables);
        pending_.tables.reset();
        kernel_->SetMaterial(tables_);
    }
}

void TKontiModel::Execute() {
    LogHlaseni(3, "Zahájení výpočtu");
    start_ = lastOutput_ = std::chrono::steady_clock::now();
    double t = 0.0, dt = 0.0;
    double doVypisu = 0.0; // s to the next output, once its countdown has started
    odpocetZacina_ = true;
    historie_[0] = 9000.0;
    historie_[1] = 8000.0;
    slot_ = 0;
    stacionarni_ = false;
    TEndReason reason = TEndReason::Stop;
    std::string text;
    try {
        for (bool posledni = false; !posledni && !stacionarni_;) {
            if (!TimeStep(dt, doVypisu, t)) {
                reason = TEndReason::Divergence;
                text = TextDivergence(kernel_->Divergence(), t, aktivni_.DecSep);
                LogHlaseni(KodChyby, text);
                break;
            }
            // Read once: the output of a step that saw the stop is the last one.
            posledni = StopVypoctu.load();
            if (doVypisu <= 0.0 || posledni) {
                Output(t, posledni);
                odpocetZacina_ = true; // the overshoot is dropped
            }
        }
        if (stacionarni_)
            reason = TEndReason::Stacionarni;
    } catch (const std::exception& e) {
        reason = TEndReason::Chyba;
        text = std::string("Chyba výpočtu: ") + e.what();
        LogHlaseni(KodChyby, text);
    }
    StopVypoctu = true;
    kernel_.reset();
    output_.OnEnd(reason, text);
    running_ = false;
}

// Steps alternate VypKrok and 1.5 VypKrok; a new VypKrok starts the sequence again. The
// countdown to the next output starts with the first step after an output, on the interval
// in force for that step: a time step and an output interval handed over together by
// "Změna" while an output is being made take effect together, and the interval never
// counts down from an output in steps of the new size on the old value.
bool TKontiModel::TimeStep(double& dt, double& doVypisu, double& t) {
    TakePending();
    dt = dt == aktivni_.VypKrok ? 1.5 * aktivni_.VypKrok : aktivni_.VypKrok;
    if (odpocetZacina_) {
        doVypisu = aktivni_.VypTisk;
        odpocetZacina_ = false;
    }
    doVypisu -= dt;
    t += dt;
    if (!kernel_->Step(dt))
        return false;
    IncrementPocetKroku();
    return true;
}

void TKontiModel::Output(double t, bool posledni) {
    const auto now = std::chrono::steady_clock::now();
    TOutputData d;
    d.Cislo = ++vystup_;
    d.PocetKroku = PocetKroku.load();
    d.nw = sit_.nw;
    d.nh = sit_.nh;
    d.nz = sit_.nz;
    d.T = kernel_->T();
    d.H = kernel_->H();
    d.Trvani = Sekundy(now - lastOutput_);
    lastOutput_ = now;
    const double sledovana = d.T[monitor_];
    d.TeplotniRozdil = sledovana - predchoziTeplota_;
    predchoziTeplota_ = sledovana;
    const char sep = aktivni_.DecSep;
    LogHlaseni(999, "Čas " + FormatFixed(d.Trvani, 10, 3, sep) + "; " +
                        FormatFixed(d.TeplotniRozdil, 20, 6, sep) + "; " +
                        FormatFixed(sledovana, 20, 2, sep));
    d.CasodStartu = Sekundy(now - start_);
    d.AktualniCas = t;
    d.Odlitadelka = t * v_;

    // Steady state: the monitored node changed by less than 1 K at two outputs in a row.
    historie_[slot_] = d.TeplotniRozdil;
    slot_ ^= 1;
    if (std::fabs(historie_[0]) < 1.0 && std::fabs(historie_[1]) < 1.0 && t * v_ > 28.0 &&
        aktivni_.StacionarniKonec) {
        LogHlaseni(999, "Dosažen stacionární stav");
        stacionarni_ = true;
    }

    ApplyCasting(); // speed and casting temperature changed while running
    // No step follows the last output nor the steady state.
    if (!posledni && !stacionarni_ && d.Cislo > 1 && output_.VraciOkraje())
        PrevezmiOkrajeVystupu(d.Cislo - 1);
    {
        std::lock_guard lock(mutex_);
        if (pending_.okraje) {
            kernel_->SetFaces(*pending_.okraje);
            NoteFaces(*pending_.okraje);
            pending_.okraje.reset();
        }
    }
    d.Posledni = posledni;
    output_.OnOutput(d);
}

// The maps recomputed from output `vystup`, waited for: they take 2 to 6 ms, so the wait is
// short unless the results work is behind. A stop ends the wait (the run's end is timed by
// the user anyway).
void TKontiModel::PrevezmiOkrajeVystupu(int vystup) {
    std::unique_lock lock(mutex_);
    while (!odpovedi_.contains(vystup) && !StopVypoctu.load())
        odpoved_.wait_for(lock, std::chrono::milliseconds(50));
    const auto it = odpovedi_.find(vystup);
    if (it == odpovedi_.end())
        return;
    if (it->second) {
        kernel_->SetFaces(*it->second);
        NoteFaces(*it->second);
    }
    odpovedi_.erase(odpovedi_.begin(), std::next(it));
}
