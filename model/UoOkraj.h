// Boundary conditions of the thermal solver: for each strand face, each slice along the
// strand and each surface node a heat transfer coefficient (W/m²K) and an imposed heat
// flux (W/m²), and for each face and slice the ambient temperature (°C). The mould part
// comes from the mould maps; below the mould every spray row lays the footprint of its
// nozzle type, fed by the flow of its cooling circuit; dry rows switch the ambient
// temperature to air; the support rolls add their contact heat flow.
//
// Threads: Compute reads its inputs only (all passed as const references) and writes only
// this object. The mould balance and maps are built on a private copy of the mould, the
// nozzle working state is per call and the roll heat flows are local values, so two
// objects may compute from the same model objects on two threads at once. Nobody may
// change those model objects while a computation reads them.
#pragma once

#include "model/UoDef.h"
#include "model/UoMould.h"

#include <filesystem>
#include <string>

class TSlab;
class TStroj;
class TSekudarniChlazeni;
class TTechnology;
class TOstrikPlan;
class TOstrik;
class TValce;
class TTrysky;
class TTemperatureFile;

// What one computation reads.
struct TOkrajVstupy {
    const TSlab& Slab;
    const TStroj& Stroj;
    const TMould& Mould;
    const TSekudarniChlazeni& Chlazeni;
    const TTechnology& Technology;
    const TOstrikPlan& OstrikPlan;
    const TValce& Valce;
    const TTrysky& Trysky;
    const TTemperatureFile& Pole;
    // Settings: write the six export files after each computation, into this folder.
    bool SaveOkrajYes = false;
    std::filesystem::path AdrTmp;
};

class TOkrajVypocet {
public:
    static constexpr int IDClass = 800200;

    TOkrajVypocet() = default;
    int GetIDClass() const { return IDClass; }

    // [face][slice 0..nz][node 0..nw] on the wide faces, [slice 0..nz][node 0..nh] on the
    // narrow side; slice nz and the last node are spare entries the solver does not read.
    tHTCProfile PoleAlfa; // W/m²K
    tHTCProfile PoleToku; // W/m²
    // Ambient temperature per slice 0..nz, °C.
    T1Ddouble TokoliMR, TokoliVR, TokoliBok;
    // Footprint of the last nozzle row laid, [node][row] over one half of the face.
    T2Ddouble Stopa;

    // Sizes every array to the grid; values in the overlapping range stay, new ones are 0.
    // Also takes the slab's steps, which the export and the roll fluxes use.
    void Allocate(const TSlab& slab);
    int Nw() const { return nw_; }
    int Nh() const { return nh_; }
    int Nz() const { return nz_; }

    // Builds all arrays for the slab grid (sizing them first when the grid changed).
    // Returns false with a logged message when the grid is unusable (nothing changes) or
    // when the mould balance or maps fail (871): the arrays are then built without fresh
    // mould maps, and a calculation must not start on them.
    bool Compute(const TOkrajVstupy& in);

    // Writes "High.DAT", "HighQ.DAT", "Low.DAT", "LowQ.DAT", "Side.DAT" and "SideQ.DAT"
    // into the folder, each atomically. A file that cannot be written is logged; returns
    // false when any failed.
    bool Export(const std::filesystem::path& adrTmp) const;
    // The text of one export file (HTC files with the ambient column, flux files without).
    std::string ExportText(TSideType face, bool toky) const;

    // The private mould copy as the last computation left it: its balance and maps (the
    // shared mould keeps its own; the GUI thread may copy these into it when it wants).
    const TMould& Krystalizator() const { return krystalizator_; }
    // 0-based circuit selected by the last nozzle row of the last computation, -1 if none;
    // the GUI thread may hand it to TSekudarniChlazeni::SetActiveCircle.
    int VybranyOkruh() const { return vybranyOkruh_; }

    T1Ddouble& Tokoli(TSideType face);
    const T1Ddouble& Tokoli(TSideType face) const;

private:
    bool SpocitejKrystalizator(const TOkrajVstupy& in, double hladina);
    void Vynuluj();
    void VyplnKrystalizator(TSideType face);
    void PolozOstriky(TSideType face, const TOkrajVstupy& in, double hladina);
    void PolozTrysky(TSideType face, int row, const TOstrik& rada, int col, const TOkrajVstupy& in);
    void PolozStopu(TSideType face, int col, int posun, int e, int nPul, double tvody);
    void SuchaRada(TSideType face, const TOstrik& rada, const TOkrajVstupy& in, double hladina);
    void DoplnTokoli(TSideType face);
    void PolozValce(TSideType face, const TValce& valce, double hladina);
    double PovrchovaTeplota(TSideType face, int col, const TTemperatureFile& pole) const;

    int PocetUzlu(TSideType face) const { return face == Bok ? nh_ : nw_; }
    double Krok(TSideType face) const { return face == Bok ? dh_ : dw_; }

    int nw_ = 0, nh_ = 0, nz_ = 0;
    double dw_ = 0, dh_ = 0, dz_ = 0;
    TMould krystalizator_;
    int vybranyOkruh_ = -1;
};
