// Secondary cooling: the 13 water circuits that feed the spray rows below the mould,
// the water and air temperatures of the casting case, and one cooling curve per
// circuit (six speeds, six flows) from which the flow at the casting speed follows.
#pragma once

#include "model/UoDatabase.h"

#include <array>
#include <deque>
#include <string>

// One water circuit (table SEKUNDAR, one row per circuit).
class TChladiciOkruh {
public:
    int GetIDClass() const { return 0; }

    const std::string& GetExperiment() const { return FExperiment; }
    void SetExperiment(const std::string& v) { FExperiment = v; }
    int GetNExperiment() const { return FNExperiment; }
    void SetNExperiment(int v) { FNExperiment = v; }
    const std::string& GetOznaceni() const { return FOznaceni; }
    void SetOznaceni(const std::string& v) { FOznaceni = v; }
    // Water flow of the whole circuit, l/min.
    double GetPrutok() const { return FPrutok; }
    void SetPrutok(double v) { FPrutok = v; }
    // Water and air pressure, MPa.
    double GetTlakVoda() const { return FTlakVoda; }
    void SetTlakVoda(double v) { FTlakVoda = v; }
    double GetTlakVzduchu() const { return FTlakVzduchu; }
    void SetTlakVzduchu(double v) { FTlakVzduchu = v; }
    double GetTokoli() const { return FTokoli; }
    void SetTokoli(double v) { FTokoli = v; }
    double GetRychlost() const { return FRychlost; }
    void SetRychlost(double v) { FRychlost = v; }
    // Correction factor of the spray heat transfer; 1.0 = none.
    double GetKorekce() const { return FKorekce; }
    void SetKorekce(double v) { FKorekce = v; }

    bool Tlakem = false;
    // Nozzles supplied by the circuit: the flow per nozzle is Prutok / PocetTrysek.
    int PocetTrysek = 1;
    double MinPrutok = 0.0;
    double MaxPrutok = 0.0;
    TDbKey Key; // ID of the SEKUNDAR row read (none: a new circuit)

private:
    std::string FExperiment;
    int FNExperiment = 0;
    std::string FOznaceni;
    double FPrutok = 0.0;
    double FTlakVoda = 0.0;
    double FTlakVzduchu = 0.0;
    double FTokoli = 0.0;
    double FRychlost = 1.0;
    double FKorekce = 1.0;
};

class TSekudarniChlazeni {
public:
    static constexpr int PocetOkruhu = 13;    // rows written to SEKUNDAR
    static constexpr int MaxOkruhKrivky = 20; // circuit numbers 1..20 may carry a curve
    static constexpr int BoduKrivky = 6;

    int GetIDClass() const { return 800700; }

    // 0-based circuit selected by the boundary conditions; negative values store 0.
    int GetActiveCircle() const { return FActiveCircle; }
    void SetActiveCircle(int v) { FActiveCircle = v < 0 ? 0 : v; }
    int GetNCircle() const { return FNCircle; }
    void SetNCircle(int v) { FNCircle = v < 0 ? 0 : v; }

    bool RadiaceYes = true;
    double RadiaceEmisivita = 0.8;
    double RadiaceTokoli = 30.0;
    double RadiaceTpovrch = 1000.0;
    double Tokoli = 0.0; // air ambient temperature, °C
    double Tvody = 0.0;  // inlet water temperature, °C
    int NuChladiciKrivka = 0;
    std::string NazevChladiciKrivka;

    // Appends a circuit with the defaults and increases NCircle.
    TChladiciOkruh& Add();
    // Circuit at 0-based index i; throws std::out_of_range outside the list.
    TChladiciOkruh& GetItem(int i);
    const TChladiciOkruh& GetItem(int i) const;
    // Circuits actually held (NCircle may have been set apart from the list).
    int OkruhuVSeznamu() const { return static_cast<int>(FOkruhy.size()); }

    // Curve point i (0..5) of the 0-based circuit c; throws std::out_of_range outside.
    double GetKrivkaV(int c, int i) const;
    double GetKrivkaPrutok(int c, int i) const;
    double GetKrivkaMin(int c) const;
    double GetKrivkaMax(int c) const;
    // Sets curve point i of the 0-based circuit c (editor and tests).
    void SetKrivkaBod(int c, int i, double v, double prutok);
    void SetKrivkaMeze(int c, double minPrutok, double maxPrutok);

    // Appends the circuits of table SEKUNDAR in ID order, each keeping its row's ID. The caller's start-up load
    // sequence handles failures: a database error throws std::runtime_error.
    void LoadFromDB(TModelDb& db);
    bool LoadedFromDB() const { return FLoaded; }
    // Writes the 13 circuits back to their rows (a new one under a fresh ID) in one
    // transaction; other rows stay. With fewer circuits in the list
    // the save is refused and the table keeps its rows. Returns true when written.
    bool SaveToDB(TModelDb& db) const;
    // What SaveToDB writes; false (and nothing to write) with fewer than 13 circuits.
    bool CircuitsWrite(TDbTableWrite& write) const;
    // Loads cooling curve number n for a slab of thickness slabHeight (mm).
    // Returns true when a curve was read.
    bool LoadKrivka(TModelDb& db, int n, double slabHeight);
    // Flow of the 0-based circuit c at casting speed v (m/min) by its cooling curve,
    // bounded by the curve's limits. Does not change the circuit.
    double GetPrutokDleKrivky(int c, double v) const;

private:
    using TKrivka = std::array<double, BoduKrivky>;
    // Index 0 unused: rows are circuit numbers 1..20.
    std::array<TKrivka, MaxOkruhKrivky + 1> KrivkaV{};
    std::array<TKrivka, MaxOkruhKrivky + 1> KrivkaPrutok{};
    std::array<double, MaxOkruhKrivky + 1> KrivkaMin{};
    std::array<double, MaxOkruhKrivky + 1> KrivkaMax{};

    // A deque keeps circuit references valid while the list grows.
    std::deque<TChladiciOkruh> FOkruhy;
    int FActiveCircle = 0;
    int FNCircle = 0;
    bool FLoaded = false;

    static int KrivkaRow(int c);
    void ReadCurveRow(const TDbRow& row);
    static TDbRow CircuitRow(const TChladiciOkruh& okruh);
};
