/*
 * Nozzle types, each referring by 1-based number to up to MaxExperimentu measured spray
 * experiments, and the list TTrysky that owns them. Bind resolves those numbers into shared ToJet
 * pointers and gathers the flow, pressure and speed ranges and the common footprint. Prepare must
 * follow Bind: it turns a flow, casting speed and correction into a TTryskaState holding the two
 * experiments around the flow, their weights and the scaling factors. GetAlfa and GetAlfaStopy
 * then give the weighted sum of those experiments' coefficients times the factors.
 */
#include "model/UoTrysky.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr int KodMimoSeznam = 468;

bool inSlots(int i) {
    return i >= 0 && i < TTryska::MaxExperimentu;
}
} // namespace

int TTryska::GetExperimentID(int i) const {
    return i >= 0 && i < PocetExperimentu ? ExperimentID[static_cast<std::size_t>(i)] : 0;
}

void TTryska::AddExperimentID(int n) {
    // Slots fill in order without gaps: EXP values 3, 0, 5 give ExperimentID {3, 5} and a count of
    // 2.
    if (n <= 0 || PocetExperimentu >= MaxExperimentu)
        return;
    ExperimentID[static_cast<std::size_t>(PocetExperimentu)] = n;
    ++PocetExperimentu;
}

const ToJet* TTryska::Jet(int i) const {
    return inSlots(i) && i < PocetExperimentu ? jets_[static_cast<std::size_t>(i)].get() : nullptr;
}

void TTryska::Bind(const ToJets& jets) {
    // The first bound experiment overrides the ±999 starts, and with none bound they stay as set.
    // The footprint narrows from ±2000 to the intersection of the bound experiments' bounds.
    // Clearing jets_ drops an earlier Bind's pointers, so a missing experiment leaves a null slot
    // that Jet skips.
    MaxTlak = MaxRychlost = MaxPrutok = -999.0;
    MinTlak = MinRychlost = MinPrutok = 999.0;
    OmezeniX = 2000.0;
    OmezeniZ1 = -2000.0;
    OmezeniZ2 = 2000.0;
    jets_.fill(nullptr);
    for (int i = 0; i < PocetExperimentu; ++i) {
        const int n = ExperimentID[static_cast<std::size_t>(i)];
        auto e = jets.GetShared(n - 1);
        if (!e) {
            LogHlaseni(KodMimoSeznam, "Typ trysky " + Tryska + ": experiment číslo " +
                                          std::to_string(n) +
                                          " není v seznamu experimentů, vynechán");
            continue;
        }
        MaxTlak = std::max(MaxTlak, e->Tlak);
        MinTlak = std::min(MinTlak, e->Tlak);
        MaxRychlost = std::max(MaxRychlost, e->Rychlost);
        MinRychlost = std::min(MinRychlost, e->Rychlost);
        MaxPrutok = std::max(MaxPrutok, e->Prutok);
        MinPrutok = std::min(MinPrutok, e->Prutok);
        OmezeniX = std::min(OmezeniX, e->OmezeniX);
        OmezeniZ1 = std::max(OmezeniZ1, e->OmezeniZ1);
        OmezeniZ2 = std::min(OmezeniZ2, e->OmezeniZ2);
        jets_[static_cast<std::size_t>(i)] = std::move(e);
    }
}

// 1.6 up to 0.7 m/min, falling linearly towards 1.1 below 1.3 m/min, 1.0 from 1.3 m/min on:
// the step of 0.1 at 1.3 m/min belongs to the measured behaviour of the nozzles.
double TTryska::KoeficientRychlosti(double v) {
    // Example: v = 1.0 gives 1.6 - 0.3 * 0.5 / 0.6 = 1.35.
    if (v <= 0.7)
        return 1.6;
    if (v < 1.3)
        return 1.6 - (v - 0.7) * 0.5 / 0.6;
    return 1.0;
}

TTryskaState TTryska::Prepare(double PrutokO, double RychlostO, double Korekce) const {
    TTryskaState s;
    s.PrutokO = PrutokO;
    s.RychlostO = RychlostO;
    s.Korekce = Korekce;
    s.OmezeniZ1 = OmezeniZ1;
    s.OmezeniZ2 = OmezeniZ2;
    s.OmezeniX = OmezeniX;
    // A flow, speed or correction that is not a number chooses nothing: the type gives 0.
    if (!std::isfinite(PrutokO) || !std::isfinite(RychlostO) || !std::isfinite(Korekce))
        return s;
    s.KoefRychlost = KoeficientRychlosti(RychlostO);
    // A flow of 0 or below keeps the speed factor but chooses no experiment.
    if (PrutokO <= 0.0)
        return s;
    // The flow is moved into the measured range before experiments are chosen, and the ratio
    // becomes KoefPrutok. Min 10 with flow 8 gives 0.8, clamped to 0.9, and the flow becomes 10.
    // Max 40 with flow 50 gives 1.25, clamped to 1.1.
    if (s.PrutokO < MinPrutok && MinPrutok > 0.0) {
        s.KoefPrutok = s.PrutokO / MinPrutok;
        s.PrutokO = MinPrutok;
    }
    if (s.PrutokO > MaxPrutok && MaxPrutok > 0.0) {
        s.KoefPrutok = s.PrutokO / MaxPrutok;
        s.PrutokO = MaxPrutok;
    }
    s.KoefPrutok = std::clamp(s.KoefPrutok, 0.9, 1.1);
    VyberExperimenty(s);
    VahyExperimentu(s);
    StopaVybranych(s);
    return s;
}

// The largest flow below the current one and the smallest at or above it; among equal
// distances the earlier slot wins.
void TTryska::VyberExperimenty(TTryskaState& s) const {
    // Example with experiment flows 10, 20, 30 and flow 24: the slot of 20 is below (distance 4)
    // and the slot of 30 above (6). A flow of exactly 20 takes 20 as the upper one.
    double nejblizsiDole = 9999.0, nejblizsiNahore = 9999.0;
    for (int i = 0; i < PocetExperimentu; ++i) {
        const ToJet* e = Jet(i);
        if (!e)
            continue;
        const double delta = e->Prutok - s.PrutokO;
        if (delta < 0.0 && std::fabs(delta) < nejblizsiDole) {
            nejblizsiDole = std::fabs(delta);
            s.IndexExp[0] = i;
        } else if (delta >= 0.0 && std::fabs(delta) < nejblizsiNahore) {
            nejblizsiNahore = std::fabs(delta);
            s.IndexExp[1] = i;
        }
    }
}

// Linear weights in flow; a single chosen experiment gets weight 1.
void TTryska::VahyExperimentu(TTryskaState& s) const {
    double pMax = -9999.0, pMin = 9999.0;
    std::array<double, 2> vzdalenost{0.0, 0.0};
    for (std::size_t k = 0; k < 2; ++k) {
        const ToJet* e = Jet(s.IndexExp[k]);
        if (!e)
            continue;
        pMax = std::max(pMax, e->Prutok);
        pMin = std::min(pMin, e->Prutok);
        vzdalenost[k] = std::fabs(s.PrutokO - e->Prutok);
    }
    // Each weight is the range minus its own distance, over the range: flows 20 and 30 around 24
    // give range 10 and weights 0.6 and 0.4.
    const double rozsah = pMax - pMin;
    for (std::size_t k = 0; k < 2; ++k)
        s.VahaExp[k] = rozsah == 0.0 ? 1.0 : (rozsah - vzdalenost[k]) / rozsah;
}

// The intersection of the chosen experiments' footprints.
void TTryska::StopaVybranych(TTryskaState& s) const {
    // These overwrite the type's bounds copied by Prepare, which survive only on its early
    // returns. With no experiment chosen, the bounds stay at ±9999.
    s.OmezeniZ1 = -9999.0;
    s.OmezeniZ2 = 9999.0;
    s.OmezeniX = 9999.0;
    for (int slot : s.IndexExp) {
        const ToJet* e = Jet(slot);
        if (!e)
            continue;
        s.OmezeniZ1 = std::max(s.OmezeniZ1, e->OmezeniZ1);
        s.OmezeniZ2 = std::min(s.OmezeniZ2, e->OmezeniZ2);
        s.OmezeniX = std::min(s.OmezeniX, e->OmezeniX);
    }
}

// Each experiment applies its own footprint bounds; the type's are not applied here.
double TTryska::GetAlfa(const TTryskaState& s, double X, double Z, double T) const {
    double vazeny = 0.0;
    for (std::size_t k = 0; k < 2; ++k) {
        const ToJet* e = Jet(s.IndexExp[k]);
        if (e)
            vazeny += e->GetAlfa(T, Z, std::fabs(X)) * s.VahaExp[k];
    }
    const double alfa = vazeny * s.Korekce * s.KoefPrutok * s.KoefRychlost;
    return std::isfinite(alfa) ? alfa : 0.0;
}

void TTryska::GetAlfaStopy(const TTryskaState& s, double T, double krokX, double z0, double dz,
                           long long mOd, long long mDo,
                           std::vector<std::vector<double>>& stopa) const {
    // Fills stopa[b][m] for X = b * krokX and Z = z0 + m * dz, with m from mOd to mDo. Each
    // stopa[b] must hold more than mDo entries, and mOd must not be negative. vazeny is laid out
    // by m, then b, so both loops must advance at in that order.
    const std::size_t sloupcu = stopa.size();
    std::vector<double> vazeny(sloupcu * static_cast<std::size_t>(std::max(0LL, mDo - mOd + 1)),
                               0.0);
    std::vector<double> profil(sloupcu);
    std::vector<char> vStope(sloupcu);
    for (std::size_t k = 0; k < 2; ++k) {
        const ToJet* e = Jet(s.IndexExp[k]);
        if (!e)
            continue;
        // An unprepared experiment: column by column through GetAlfa itself.
        const bool pripraven = e->Prepared();
        // A prepared experiment is evaluated as a profile per column and a factor per row, each
        // computed once and joined by AlfaZFaktoru. A column outside the footprint, or a row
        // without a factor, gives 0.
        for (std::size_t b = 0; b < sloupcu && pripraven; ++b)
            vStope[b] = e->ProfilStopy(std::fabs(static_cast<double>(b) * krokX), profil[b]);
        std::size_t at = 0;
        for (long long m = mOd; m <= mDo; ++m) {
            const double Z = z0 + static_cast<double>(m) * dz;
            double faktor = 0.0;
            const bool radek = e->FaktorStopy(T, Z, faktor);
            for (std::size_t b = 0; b < sloupcu; ++b, ++at) {
                const double alfa =
                    !pripraven ? e->GetAlfa(T, Z, std::fabs(static_cast<double>(b) * krokX))
                    : radek && vStope[b] ? ToJet::AlfaZFaktoru(profil[b], faktor)
                                         : 0.0;
                vazeny[at] += alfa * s.VahaExp[k];
            }
        }
    }
    std::size_t at = 0;
    for (long long m = mOd; m <= mDo; ++m)
        for (std::size_t b = 0; b < sloupcu; ++b, ++at) {
            const double alfa = vazeny[at] * s.Korekce * s.KoefPrutok * s.KoefRychlost;
            stopa[b][static_cast<std::size_t>(m)] = std::isfinite(alfa) ? alfa : 0.0;
        }
}

TTryska* TTrysky::Add() {
    // Each type sits behind a unique_ptr, so a returned pointer stays valid as the vector grows.
    items_.push_back(std::make_unique<TTryska>());
    return items_.back().get();
}

TTryska* TTrysky::GetItem(int i) {
    return i >= 0 && i < NuTrysek() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}

const TTryska* TTrysky::GetItem(int i) const {
    return i >= 0 && i < NuTrysek() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}

void TTrysky::Bind(const ToJets& jets) {
    for (auto& t : items_)
        t->Bind(jets);
}

void TTrysky::LoadFromDB(TModelDb& db, const ToJets& jets) {
    TDbRows rows;
    std::string error;
    // A failed select throws. The rows read are appended to the types already held.
    if (!db.SelectAll("TRYSKY", "ID", rows, error))
        throw std::runtime_error("TRYSKY: " + error);
    for (const TDbRow& r : rows) {
        TTryska* t = Add();
        t->Tryska = r.GetString("NAZEV");
        t->Koef_PF = r.GetDouble("KOEF_PF");
        // A value of 0 or below adds no experiment. Each type is bound as soon as its numbers are
        // read.
        for (int j = 1; j <= TTryska::MaxExperimentu; ++j)
            t->AddExperimentID(static_cast<int>(r.GetInt("EXP" + std::to_string(j))));
        t->Bind(jets);
    }
}
