// Nozzle types: a nozzle of the spray rows described by up to 20 nozzle experiments at
// different water flows, and the list of types read from the model database (TRYSKY,
// read only).
//
// For a given flow per nozzle, casting speed and circuit correction a type picks the two
// experiments whose flows bracket the flow, weights them linearly in flow and scales their
// weighted coefficient by a flow factor and a speed factor. That working state belongs to
// the caller (TTryskaState), so callers on different threads never share it.
#pragma once

#include "model/UoDatabase.h"
#include "model/UoJet.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What a type works out for one flow, speed and correction; valid with the type that made it.
struct TTryskaState {
    double PrutokO = 0.0;   // flow of one nozzle bounded to the measured range, l/min
    double RychlostO = 0.0; // casting speed, m/min
    double Korekce = 1.0;   // correction of the circuit
    double KoefPrutok = 1.0;
    double KoefRychlost = 1.5;
    // Slots of the lower and the upper bracketing experiment, -1 = none, and their weights.
    std::array<int, 2> IndexExp{-1, -1};
    std::array<double, 2> VahaExp{0.0, 0.0};
    // Footprint of the chosen experiments (of all the type's experiments when none is chosen), mm.
    double OmezeniZ1 = 0.0, OmezeniZ2 = 0.0, OmezeniX = 0.0;
};

class TTryska {
public:
    static constexpr int MaxExperimentu = 20;

    int ID = 0;
    std::string Tryska; // name of the nozzle type
    int PocetExperimentu = 0;
    double Koef_PF = 0.0; // stored, not used by the computations
    int PocetTeplot = 0;  // not used by the computations
    // Ranges over all the type's experiments and the intersection of their footprints (mm);
    // set by Bind.
    double MaxTlak = -999.0, MinTlak = 999.0;
    double MaxPrutok = -999.0, MinPrutok = 999.0;
    double MaxRychlost = -999.0, MinRychlost = 999.0;
    double OmezeniZ1 = -2000.0, OmezeniZ2 = 2000.0, OmezeniX = 2000.0;

    double AktualniZ() const { return 0.0; }

    // Experiment number of slot i (1-based position in the experiment list), 0 = none.
    int GetExperimentID(int i) const;
    // Appends an experiment number; numbers <= 0 are ignored, so the used slots stay
    // without gaps. Beyond 20 numbers nothing is added.
    void AddExperimentID(int n);

    // Looks the experiments up in the list and computes the ranges. Call once after both
    // lists are loaded, before any thread uses the type. A number outside the list is
    // logged and its slot skipped.
    void Bind(const ToJets& jets);
    // The experiment of slot i, nullptr when none.
    const ToJet* Jet(int i) const;

    // Bounds the flow of one nozzle (l/min), picks and weights the bracketing experiments,
    // and works out the flow and speed (m/min) factors.
    TTryskaState Prepare(double PrutokO, double RychlostO, double Korekce) const;
    // Heat transfer coefficient (W/m²K) at transverse distance X (mm, either sign),
    // longitudinal distance Z (mm) and surface temperature T (°C) for a prepared state.
    double GetAlfa(const TTryskaState& s, double X, double Z, double T) const;
    // The footprint at one surface temperature: stopa[b][m] = GetAlfa(s, b * krokX,
    // z0 + m * dz, T) for b < stopa.size() and m = mOd .. mDo, with the same result bit for
    // bit, the profile worked out once per column and H(T, Z) once per row.
    void GetAlfaStopy(const TTryskaState& s, double T, double krokX, double z0, double dz,
                      long long mOd, long long mDo, std::vector<std::vector<double>>& stopa) const;

    static double KoeficientRychlosti(double v);

private:
    void VyberExperimenty(TTryskaState& s) const;
    void VahyExperimentu(TTryskaState& s) const;
    void StopaVybranych(TTryskaState& s) const;

    std::array<int, MaxExperimentu> ExperimentID{};
    std::array<std::shared_ptr<const ToJet>, MaxExperimentu> jets_{};
};

class TTrysky {
public:
    int NuTrysek() const { return static_cast<int>(items_.size()); }
    TTryska* Add();
    // The type at 0-based index i; nullptr outside 0..NuTrysek-1.
    TTryska* GetItem(int i);
    const TTryska* GetItem(int i) const;

    // Binds every type to the experiment list (see TTryska::Bind).
    void Bind(const ToJets& jets);
    // Appends the rows of TRYSKY in ascending ID and binds them to jets. A failed read
    // throws std::runtime_error for the start-up load routine to report.
    void LoadFromDB(TModelDb& db, const ToJets& jets);

private:
    std::vector<std::unique_ptr<TTryska>> items_;
};
