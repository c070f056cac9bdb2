/*
 * Turns one nozzle experiment into a heat transfer coefficient, the product of a transverse
 * profile factor and a temperature–distance factor, and keeps the list of experiments read from
 * the database. Prepare builds the normalised profile spline from the ten X/A points once and
 * caches it together with its usable flag. GetAlfa, ProfilStopy and Profil then only read that
 * cache. GetAlfa checks the temperature–distance factor first; on an unprepared experiment it
 * builds a throwaway profile on each call. LoadFromDB clears the list, fills one experiment per
 * row through fillJet, and prepares them all at the end.
 */
#include "model/UoJet.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
// Message code that Prepare logs when an experiment's profile is unusable.
constexpr int KodProfilu = 467;
// Message code logged when the experiment table cannot be read.
constexpr int KodCteni = 456;

bool inProfile(int i) {
    return i >= 0 && i < ToJet::ProfileSize;
}
} // namespace

// The default abscissae are 0, 100, …, 900 mm. A stays all zero, so a new experiment has no usable
// profile until its intensities are set.
ToJet::ToJet() {
    for (int i = 0; i < ProfileSize; ++i)
        X_[static_cast<std::size_t>(i)] = 100.0 * i;
}

double ToJet::GetX(int i) const {
    return inProfile(i) ? X_[static_cast<std::size_t>(i)] : 0.0;
}

void ToJet::SetX(int i, double v) {
    if (inProfile(i))
        X_[static_cast<std::size_t>(i)] = v;
}

double ToJet::GetA(int i) const {
    return inProfile(i) ? A_[static_cast<std::size_t>(i)] : 0.0;
}

void ToJet::SetA(int i, double v) {
    if (inProfile(i))
        A_[static_cast<std::size_t>(i)] = v;
}

// The profile ends at its first zero intensity, moved 100 mm past the previous point;
// without a zero the tenth point takes no part (nine points).
ToJet::TProfil ToJet::BuildProfile() const {
    TProfil p;
    p.SplineX.assign(ProfileSize, 0.0);
    p.SplineY.assign(ProfileSize, 0.0);
    p.SplineY2.assign(ProfileSize, 0.0);
    // The vectors always hold ten entries. SplineN says how many of them the spline uses: nine,
    // unless a zero intensity ends the profile sooner.
    p.SplineN = 9;
    // A[0] normalises the profile; A[1] > 0 is what makes a profile at all.
    if (A_[0] == 0.0 || !(A_[1] > 0.0) || !std::isfinite(A_[0]))
        return p;
    // A[0] is non-zero here, so SplineY[0] is 1 and a zero can only appear from i = 1, which keeps
    // X_[i - 1] in range. Example: X = 0, 100, 200, 250 and A = 5, 4, 2, 0 give Y = 1, 0.8, 0.4,
    // 0, the last abscissa becomes 300, and SplineN becomes 4.
    for (std::size_t i = 0; i < ProfileSize; ++i) {
        p.SplineX[i] = X_[i];
        p.SplineY[i] = A_[i] / A_[0];
        if (p.SplineY[i] == 0.0) {
            p.SplineX[i] = X_[i - 1] + 100.0;
            p.SplineN = static_cast<int>(i) + 1;
            break;
        }
    }
    try {
        // Horizontal end slopes: a clamped spline, not a natural one.
        ComputeSpline(p.SplineX, p.SplineY, p.SplineN, 0.0, 0.0, p.SplineY2);
    } catch (const std::invalid_argument&) {
        return p; // abscissae not increasing: no usable profile
    }
    // Non-finite intensities pass the checks above, so the used values and their second
    // derivatives are checked here. Only then is the profile marked usable.
    for (int i = 0; i < p.SplineN; ++i)
        if (!std::isfinite(p.SplineY[static_cast<std::size_t>(i)]) ||
            !std::isfinite(p.SplineY2[static_cast<std::size_t>(i)]))
            return p;
    p.usable = true;
    return p;
}

void ToJet::Prepare() {
    // The profile is rebuilt in full on each call. The cached SplineN and usable copies are what
    // the header accessors return.
    profil_ = BuildProfile();
    SplineN_ = profil_.SplineN;
    usable_ = profil_.usable;
    if (!usable_)
        LogHlaseni(KodProfilu, "Experiment trysky " + Experiment + " (ID " + std::to_string(ID) +
                                   ") nemá použitelný profil intenzity chlazení, jeho součinitel "
                                   "přestupu tepla je 0");
    prepared_ = true;
}

// With c > 0 the amplitude runs from b far below d to a far above it, and equals (a + b)/2 at T =
// d. Ql and Pl play no part.
double ToJet::FaktorTeplotaVzdalenost(double T, double Z) const {
    const double sigma = Qr * T + Pr;
    const double argAtan = (T - d) * c;
    const double amp = (a + b) / 2.0 + (a - b) / std::numbers::pi * std::atan(argAtan);
    const double pridavny = k2 * std::exp(K1 * T);
    const double dvaSigma2 = 2.0 * sigma * sigma;
    // Division by zero (also when σ² underflows) and any overflow count as a fault.
    if (!std::isfinite(argAtan) || !std::isfinite(amp) || !std::isfinite(pridavny) ||
        !std::isfinite(dvaSigma2) || dvaSigma2 == 0.0)
        return HPoruchy;
    // At Z = σ the Gaussian factor is exp(-0.5) ≈ 0.61 of the amplitude.
    const double q = Z * Z / dvaSigma2;
    if (!std::isfinite(q))
        return HPoruchy;
    const double H = amp * std::exp(-q) + pridavny;
    return std::isfinite(H) ? H : HPoruchy;
}

double ToJet::EvalProfile(const TProfil& p, double x) {
    double S = 0.0;
    EvalSpline(p.SplineX, p.SplineY, p.SplineY2, p.SplineN, x, S);
    return S;
}

// Taking |X| makes the footprint symmetric. In the example above the spline reaches 300 mm, but X
// is cut at the measured 250 mm, so the shifted end point only shapes the curve.
bool ToJet::Profil(const TProfil& p, double X, double& profil) const {
    const double x = std::fabs(X);
    // The footprint ends at the measured position of the last point in use.
    if (!std::isfinite(X) || x > OmezeniX || !p.usable ||
        x > X_[static_cast<std::size_t>(p.SplineN - 1)])
        return false;
    profil = EvalProfile(p, x);
    return true;
}

bool ToJet::ProfilStopy(double X, double& profil) const {
    // Before Prepare the cached profile is empty, so this gives false instead of reading it.
    return prepared_ && Profil(profil_, X, profil);
}

bool ToJet::FaktorStopy(double T, double Z, double& faktor) const {
    if (!std::isfinite(T) || !std::isfinite(Z) || Z < OmezeniZ1 || Z > OmezeniZ2)
        return false;
    faktor = FaktorTeplotaVzdalenost(T, Z);
    return true;
}

double ToJet::GetAlfa(double T, double Z, double X) const {
    double faktor = 0.0, profil = 0.0;
    // The cheap range check on Z runs first, so a point outside it never builds a profile.
    if (!FaktorStopy(T, Z, faktor))
        return 0.0;
    if (prepared_)
        return Profil(profil_, X, profil) ? AlfaZFaktoru(profil, faktor) : 0.0;
    // This profile is built, splined and discarded on every call; Prepare avoids that cost.
    const TProfil lokalni = BuildProfile();
    return Profil(lokalni, X, profil) ? AlfaZFaktoru(profil, faktor) : 0.0;
}

ToJet* ToJets::Add() {
    // Each experiment sits behind its own shared_ptr, so the returned pointer survives later Adds
    // that reallocate the vector. The clear in LoadFromDB releases the experiment unless a
    // GetShared holder keeps it alive.
    items_.push_back(std::make_shared<ToJet>());
    return items_.back().get();
}

ToJet* ToJets::GetItem(int i) {
    return i >= 0 && i < NuJets() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}

const ToJet* ToJets::GetItem(int i) const {
    return i >= 0 && i < NuJets() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}

std::shared_ptr<const ToJet> ToJets::GetShared(int i) const {
    return i >= 0 && i < NuJets() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

void ToJets::Prepare() {
    for (auto& jet : items_)
        jet->Prepare();
}

namespace {
// Column X0, A7, ... of a profile point. Built by appending: GCC 12 takes a literal joined to
// a temporary string for an overlapping copy (its bug 105651) and warns.
std::string Sloupec(char pismeno, int i) {
    std::string nazev(1, pismeno);
    nazev += std::to_string(i);
    return nazev;
}

void fillJet(ToJet& e, const TDbRow& r) {
    e.ID = static_cast<int>(r.GetInt("ID"));
    e.Experiment = r.GetString("EXPERIMENT");
    e.Tryska = r.GetString("TRYSKA");
    e.Prutok = r.GetDouble("PRUTOK_VODY");
    e.Tlak = r.GetDouble("TLAK_VODY");
    e.TlakVzduchu = r.GetDouble("TLAK_VZDUCHU");
    e.Vzdalenost = r.GetDouble("VZDALENOST");
    e.PocetTrysek = static_cast<int>(r.GetInt("POCET_V_RADE"));
    e.PocetTrysekZaSebou = static_cast<int>(r.GetInt("POCET_ZASEBOU"));
    e.Rychlost = r.GetDouble("RYCHLOST_LITI");
    e.Sklon = r.GetDouble("SKLON");
    e.OmezeniX = r.GetDouble("OMEZENI_X");
    e.OmezeniZ1 = r.GetDouble("OMEZENI_Z1");
    e.OmezeniZ2 = r.GetDouble("OMEZENI_Z2");
    e.a = r.GetDouble("A");
    e.b = r.GetDouble("B");
    e.c = r.GetDouble("C");
    e.d = r.GetDouble("D");
    e.Ql = r.GetDouble("QL");
    e.Qr = r.GetDouble("QR");
    e.Pl = r.GetDouble("PL");
    e.Pr = r.GetDouble("PR");
    e.K1 = r.GetDouble("K1");
    e.k2 = r.GetDouble("K2");
    for (int i = 0; i < ToJet::ProfileSize; ++i) {
        // The current value, that is the constructor's X spacing or a zero A, is passed as
        // GetDouble's second argument for a row that lacks the point column.
        e.SetX(i, r.GetDouble(Sloupec('X', i), e.GetX(i)));
        e.SetA(i, r.GetDouble(Sloupec('A', i), e.GetA(i)));
    }
}
} // namespace

void ToJets::LoadFromDB(TModelDb& db) {
    // The list is cleared before the read, so a failed read leaves it empty.
    items_.clear();
    TDbRows rows;
    std::string error;
    if (!db.SelectAll("EXPERIMENT_TRYSKY", "ID", rows, error)) {
        LogHlaseni(KodCteni, "Chyba při čtení experimentů z databáze");
        return;
    }
    for (const TDbRow& r : rows)
        fillJet(*Add(), r);
    // Preparing once, after all rows are in and before any evaluation, keeps later GetAlfa calls
    // read-only.
    Prepare();
}
