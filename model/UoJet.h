// Nozzle experiments: one measured spray test of a nozzle reduced to a heat-transfer
// footprint h(T, z, x) in W/m²K, and the list of all experiments read from the model
// database (EXPERIMENT_TRYSKY, read only).
//
// The footprint is S(|x|)·H(T, z): S is the measured transverse intensity profile
// normalised by its value on the axis and smoothed by a clamped cubic spline; H is a
// longitudinal Gaussian of width σ = Qr·T + Pr whose amplitude follows an arctangent law
// in T, plus k2·exp(K1·T).
#pragma once

#include "model/UoDatabase.h"
#include "model/UoDef.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class ToJet {
public:
    static constexpr int ProfileSize = 10;
    // The value H takes when its evaluation hits a floating-point fault (σ = 0, overflow).
    static constexpr double HPoruchy = 100.0;

    ToJet();

    int ID = 0;
    std::string Experiment; // label shown in the viewers
    std::string Tryska;     // nozzle tested
    double Prutok = 0.0;    // water flow of one nozzle, l/min
    double Tlak = 0.0;      // water pressure, MPa
    double TlakVzduchu = 0.0;
    double Vzdalenost = 0.0;
    int PocetTrysek = 0;
    int PocetTrysekZaSebou = 0;
    double Rychlost = 0.0; // casting speed of the test, m/min
    double Sklon = 0.0;
    double OmezeniX = 0.0;  // |x| above it is outside the footprint, mm
    double OmezeniZ1 = 0.0; // lower longitudinal bound, mm
    double OmezeniZ2 = 0.0; // upper longitudinal bound, mm
    double a = 0.0, b = 0.0, c = 0.0,
           d = 0.0; // amplitude law: plateaus a, b; steepness c; centre d
    double Ql = 0.0, Qr = 0.0, Pl = 0.0, Pr = 0.0; // width law; only Qr, Pr are used
    double K1 = 0.0, k2 = 0.0;                     // additive term k2·exp(K1·T)

    // Profile points 0..9; an index outside gives 0 and is ignored by the setters.
    double GetX(int i) const;
    void SetX(int i, double v);
    double GetA(int i) const;
    void SetA(int i, double v);

    // Builds the normalised profile spline. Call once after the data are set and before
    // any thread evaluates the experiment; later changes of X or A do not rebuild it.
    // A profile that cannot be normalised or splined is logged once and gives 0 everywhere.
    void Prepare();
    bool Prepared() const { return prepared_; }
    bool ProfilUsable() const { return usable_; }
    int SplineN() const { return SplineN_; }
    // Abscissae (mm), normalised values and second derivatives of the profile spline as the
    // last Prepare built them (empty before).
    const TDynVector& SplineX() const { return profil_.SplineX; }
    const TDynVector& SplineY() const { return profil_.SplineY; }
    const TDynVector& SplineY2() const { return profil_.SplineY2; }

    // Heat transfer coefficient at surface temperature T (°C), longitudinal distance Z (mm)
    // and transverse distance X (mm, either sign); 0 outside the footprint. Reads only:
    // safe from any number of threads once prepared. An unprepared experiment is evaluated
    // from a profile built for this call only.
    double GetAlfa(double T, double Z, double X) const;

    // H(T, Z) of the footprint, HPoruchy on a floating-point fault.
    double FaktorTeplotaVzdalenost(double T, double Z) const;

    // GetAlfa(T, Z, X) is AlfaZFaktoru(profile at X, H(T, Z)) inside the footprint: its two
    // factors for a whole footprint, computed once per column and once per row. False
    // where GetAlfa is 0 whatever the other coordinate. The profile needs Prepare.
    bool ProfilStopy(double X, double& profil) const;
    bool FaktorStopy(double T, double Z, double& faktor) const;
    static double AlfaZFaktoru(double profil, double faktor) {
        const double alfa = profil * faktor;
        return std::isfinite(alfa) && alfa > 0.0 ? alfa : 0.0;
    }

private:
    struct TProfil {
        TDynVector SplineX, SplineY, SplineY2;
        int SplineN = 9;
        bool usable = false;
    };
    TProfil BuildProfile() const;
    static double EvalProfile(const TProfil& p, double x);
    bool Profil(const TProfil& p, double X, double& profil) const;

    std::array<double, ProfileSize> X_{};
    std::array<double, ProfileSize> A_{};
    bool prepared_ = false;
    bool usable_ = false;
    int SplineN_ = 9;
    TProfil profil_;
};

class ToJets {
public:
    int NuJets() const { return static_cast<int>(items_.size()); }
    // Appends an experiment with the creation defaults.
    ToJet* Add();
    // The experiment at 0-based index i; nullptr outside 0..NuJets-1.
    ToJet* GetItem(int i);
    const ToJet* GetItem(int i) const;
    // Shared ownership for the nozzle types, so a bound type never outlives its experiments.
    std::shared_ptr<const ToJet> GetShared(int i) const;

    // Prepares every experiment (see ToJet::Prepare).
    void Prepare();
    // Replaces the list by the rows of EXPERIMENT_TRYSKY in ascending ID, then prepares
    // them. A failed read logs 456 and keeps nothing.
    void LoadFromDB(TModelDb& db);

private:
    std::vector<std::shared_ptr<ToJet>> items_;
};
