// The mould: cooling water of its four plates, oscillation, the heat-flux distribution
// profile along and across each face, the heat balance derived from them and the
// per-slice maps of heat flux, heat transfer coefficient, surface and water temperature
// over the mould part of the strand.
//
// Plates: "MR" small-radius plate (face MalyR), "VR" large-radius plate (face VelkyR),
// "Lv" and "Pr" the left and right narrow plates. The model covers half the strand
// width, so its narrow face Bok is cooled by the right plate; the left plate enters the
// heat balance only.
#pragma once

#include "model/UoDatabase.h"
#include "model/UoDef.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

class TTemperatureFile;

// Arithmetic failure of the heat balance or the maps (zero area, zero flux, rows at the
// same height, surface at water temperature). The boundary computation reports it.
class EMouldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Slab, machine and technology values the heat balance reads (mm, m/min).
struct TMouldInputs {
    double Width = 0;       // slab width
    double Height = 0;      // slab thickness
    double CrystHeight = 0; // mould length
    double Level = 0;       // technology's meniscus level, taken as it is
};

// The slab grid, mould length and meniscus level the maps are built on (mm).
struct TMouldGrid {
    int nw = 0, nh = 0;
    double dw = 0, dh = 0, dz = 0;
    double Width = 0, Height = 0;
    double CrystHeight = 0;
    double Hladina = 0;
};

class TMould {
public:
    // Water: density (kg/m³) and specific heat (J/kgK).
    static constexpr double HustotaVody = 1000.0;
    static constexpr double KapacitaVody = 4183.0;
    // Distribution types 1..4 (index 0 unused), rows 0..6, transverse points 0..4.
    static constexpr int PocetTypu = 5;
    static constexpr int PocetRadku = 7;
    static constexpr int PocetBodu = 5;

    TMould() = default;

    // Plate water: inlet, outlet (°C), flow (l/min).
    double TvVstupMr = 0, TvVystupMr = 5, PrutokMr = 2600;
    double TvVstupVr = 0, TvVystupVr = 5, PrutokVr = 2600;
    double TvVstupBokLv = 0, TvVystupBokLv = 5, PrutokBokLv = 600;
    double TvVstupBokPr = 0, TvVystupBokPr = 5, PrutokBokPr = 600;

    // Water temperature rise of a plate, 0 when negative (K).
    double DtMr() const { return Rise(TvVstupMr, TvVystupMr); }
    double DtVr() const { return Rise(TvVstupVr, TvVystupVr); }
    double DtBokLv() const { return Rise(TvVstupBokLv, TvVystupBokLv); }
    double DtBokPr() const { return Rise(TvVstupBokPr, TvVystupBokPr); }

    double Qcelkovy = 0;  // W
    double Amplituda = 0; // mm
    double Frekvence = 0; // strokes/min
    double Smrsteni = 0;  // stored only
    double Prasek = 0;    // stored only
    int IDPrasek = 0;     // stored only
    std::string NazevPrasek;
    double QMR = 0, QVR = 0, QLv = 0, QPr = 0;         // W
    double mQMR = 0, mQVR = 0, mQLv = 0, mQPr = 0;     // W/m²
    double HTCMR = 0, HTCVR = 0, HTCLv = 0, HTCPr = 0; // W/m²K

    double ParametrPrasku = 0;
    double Qdalsi1 = 10800;     // W
    double Qdalsi2 = 18000;     // W
    double RozdilTeplot = 1350; // K, turns a mean flux into a mean coefficient

    // Heat-flux distribution [type][row] (mm from the top of the mould), [type][point]
    // (mm across the face) and relative intensities [type][row][point].
    std::array<std::array<double, PocetRadku>, PocetTypu> RozlozeniZ{};
    std::array<std::array<double, PocetBodu>, PocetTypu> RozlozeniX{};
    std::array<std::array<std::array<double, PocetBodu>, PocetRadku>, PocetTypu> RozlozeniBod{};

    // Mould maps, per face in TSideType order: [face][slice][node].
    int PocetRezu = 0;
    tHTCProfile MapaToku;                         // W/m²
    tHTCProfile MapaAlfa;                         // W/m²K
    tHTCProfile MapaTeplotyPovrchu;               // °C
    std::array<T1Ddouble, SideCount> TeplotaVody; // [face][slice], °C

    // True after a load that read both tables without an error.
    bool LoadedFromDb = false;
    // The rows a save writes back: the ID of the plates row read (1 when none was read)
    // and of the distribution row read for each [type][row] (none: a new row).
    TDbKey PlatesKey = 1;
    std::array<std::array<TDbKey, PocetRadku>, PocetTypu> RozlozeniKey{};

    // Meniscus level below the top of the mould (mm); technologyLevel is empty when no
    // technology exists.
    double GetHladina(const std::optional<double>& technologyLevel) const;

    // Heat balance of each plate. Throws EMouldError on a zero plate area.
    void ComputeToky(const TMouldInputs& in);

    // Negative strip time (s), wrinkle depth (mm) and powder consumption (kg/m²); each
    // stores and returns its result, 0 with a message when it cannot be computed.
    double GetTstrip(double castSpeed);
    double GetDvrasky();
    double GetQprasku(double castSpeed);
    double Tstrip() const { return tstrip_; }
    double Dvrasky() const { return dvrasky_; }
    double Qprasku() const { return qprasku_; }

    // Maps of heat flux, coefficient, surface and water temperature over the mould
    // slices, scaled so each face removes the heat its plate water carries away. Needs a
    // ComputeToky just before. Throws EMouldError on an arithmetic failure; the maps then
    // keep their previous contents.
    void ComputeRozlozeni(const TMouldGrid& grid, const TTemperatureFile& pole);
    // Takes the heat balance and the maps that ComputeToky and ComputeRozlozeni left in
    // another mould object (a boundary computation works on a copy); the plate water,
    // profile and powder data of this mould stay as they are.
    void PrevezmiBilanci(const TMould& z);

    // Tables KRYSTALIZATOR and KRYSTALIZATOR_ROZ. A failure of KRYSTALIZATOR throws
    // std::runtime_error; one of the distribution rows is logged (429).
    void LoadFromDB(TModelDb& db);
    // Writes both tables in one transaction, each row back to the row it was read from;
    // distribution rows the load skipped stay as they are. Throws std::runtime_error when
    // the write fails (then neither table changes).
    void SaveToDB(TModelDb& db) const;

private:
    static double Rise(double in, double out) { return out - in < 0 ? 0.0 : out - in; }
    static double PlateHeat(double dT, double flow);
    void ReadPlates(const TDbRow& row);
    bool LoadRozlozeni(TModelDb& db);
    TDbRow PlatesRow() const;
    void CompleteProfile(const TMouldGrid& grid);

    double tstrip_ = 0;
    double dvrasky_ = 0;
    double qprasku_ = 0;
};
