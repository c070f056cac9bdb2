// The steel being cast: grade, working and nominal composition with the grade's ranges,
// liquidus, solidus, quality class, carbon equivalent, the thermophysical property model
// (formulas or IDS tables) and the material tables the solver builds from it.
//
// One mutex guards all of the steel's data. The GUI thread changes it through the setters
// and loaders; the solver and results threads take a consistent copy (SolverTables) or call
// the property functions, which lock for the duration of one evaluation.
#pragma once

#include "model/UoDatabase.h"
#include "model/UoDef.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

class TIniStore;

enum class TQuality : int { none = 0, CarbonSteel = 1, SpecialSteel = 2 };

// The 19 elements of a steel composition (indices of TSlozeni).
enum class TPrvek : int { C, Si, Mn, P, S, Ni, Cu, Co, Cr, Al, Mo, N, Nb, Ti, V, Ca, B, O, H };
constexpr int PocetPrvku = 19;
// A composition in weight per cent, indexed by TPrvek.
using TSlozeni = std::array<double, PocetPrvku>;

// Order of the range check and its messages.
extern const std::array<TPrvek, PocetPrvku> PoradiRozsahu;
// Order of copying and of the settings file; Co stands apart.
extern const std::array<TPrvek, PocetPrvku - 1> PoradiSlozeni;
// Element symbol as written in the settings file ("C", "Si", ...).
const char* SymbolPrvku(TPrvek e);

// Liquidus carbon term: 88·C up to 0.5 %, 44 + 76·(C - 0.5) above.
double ComputeTlikvidusC(double C);
double ComputeTlikvidus(double C, double Si, double Mn, double Cu, double Cr, double Ni, double Mo,
                        double Ti);
double ComputeTSolidus(double C, double Si, double Mn, double P, double S, double Ni, double Cr,
                       double Al);
// Alloyed steel: Cr ≥ 0.7, Mo ≥ 0.2, Ni ≥ 0.25, Mn ≥ 2.0 or Si ≥ 1.0 (all inclusive).
bool IsSpecialSteel(double Cr, double Mo, double Ni, double Mn, double Si);
// Word n (from 0) of a line whose words are separated by runs of blanks and tabs;
// leading blanks are skipped. Empty when the line has fewer words.
std::string ExtractWord(const std::string& line, int n);

// Outcome of reading IDS data.
enum class TIdsVysledek {
    Nacteno, // tables read and in force (IDSYes true)
    Chybi,   // the file does not exist: IDSYes false, tables kept
    Kratka,  // database text of fewer than 10 lines: nothing changed
    Chybna   // a line could not be read: nothing changed
};

class ToMaterial {
public:
    static constexpr int IDClass = 800600;
    // Capacity of the property table (rows 0..1000).
    static constexpr int MaxTeplot = 1001;

    ToMaterial();
    ToMaterial(const ToMaterial& other);
    ToMaterial& operator=(const ToMaterial& other);

    // Grade and settings.
    int ID() const;
    std::string Nazev() const;
    void SetNazev(const std::string& v);
    int Znacka() const;
    void SetZnacka(int v);
    int SkupinaOceli() const;
    void SetSkupinaOceli(int v);
    double Latentni() const;
    void SetLatentni(double v);
    std::string FileName() const;
    void SetFileName(const std::string& v);
    bool IDSYes() const;
    void SetIDSYes(bool v);
    int Nteplot() const;
    // Index of the last valid table row, kept within 0..MaxTeplot-1.
    void SetNteplot(int n);
    double TlikvidusIDS() const;
    double TSolidusIDS() const;
    std::vector<std::string> IDSData() const;
    void SetIDSData(std::vector<std::string> lines);

    // Composition: E (working), E_min, E_max, E_ready and E_IDS (nominal) of each element.
    double Prvek(TPrvek e) const;
    void SetPrvek(TPrvek e, double v);
    double PrvekMin(TPrvek e) const;
    void SetPrvekMin(TPrvek e, double v);
    double PrvekMax(TPrvek e) const;
    void SetPrvekMax(TPrvek e, double v);
    bool PrvekReady(TPrvek e) const;
    void SetPrvekReady(TPrvek e, bool v);
    double PrvekIDS(TPrvek e) const;
    void SetPrvekIDS(TPrvek e, double v);
    TSlozeni Slozeni() const;
    void SetSlozeni(const TSlozeni& s);
    TSlozeni SlozeniIDS() const;

    // The same per element by name: C(), SetC(), C_min(), SetC_min(), C_max(), C_ready(),
    // C_IDS(), SetC_IDS(), ... H_IDS().
    // clang-format off
#define ZORVIDA_PRVEK(E)                                                                           \
    double E() const { return Prvek(TPrvek::E); }                                                  \
    void Set##E(double v) { SetPrvek(TPrvek::E, v); }                                              \
    double E##_min() const { return PrvekMin(TPrvek::E); }                                         \
    void Set##E##_min(double v) { SetPrvekMin(TPrvek::E, v); }                                     \
    double E##_max() const { return PrvekMax(TPrvek::E); }                                         \
    void Set##E##_max(double v) { SetPrvekMax(TPrvek::E, v); }                                     \
    bool E##_ready() const { return PrvekReady(TPrvek::E); }                                       \
    double E##_IDS() const { return PrvekIDS(TPrvek::E); }                                         \
    void Set##E##_IDS(double v) { SetPrvekIDS(TPrvek::E, v); }
    // clang-format on
    ZORVIDA_PRVEK(C)
    ZORVIDA_PRVEK(Si)
    ZORVIDA_PRVEK(Mn)
    ZORVIDA_PRVEK(P)
    ZORVIDA_PRVEK(S)
    ZORVIDA_PRVEK(Ni)
    ZORVIDA_PRVEK(Cu)
    ZORVIDA_PRVEK(Co)
    ZORVIDA_PRVEK(Cr)
    ZORVIDA_PRVEK(Al)
    ZORVIDA_PRVEK(Mo)
    ZORVIDA_PRVEK(N)
    ZORVIDA_PRVEK(Nb)
    ZORVIDA_PRVEK(Ti)
    ZORVIDA_PRVEK(V)
    ZORVIDA_PRVEK(Ca)
    ZORVIDA_PRVEK(B)
    ZORVIDA_PRVEK(O)
    ZORVIDA_PRVEK(H)
#undef ZORVIDA_PRVEK

    // Liquidus, solidus and quality: Get* recomputes from the composition and stores the
    // result; Set* stores a value until the next Get*; Stored* returns the stored value.
    // The solidus rule "at least 10 K below the liquidus" uses the stored liquidus, so read
    // the liquidus first.
    double GetTlikvidus();
    void SetTlikvidus(double v);
    double StoredTlikvidus() const;
    double GetTSolidus();
    void SetTSolidus(double v);
    double StoredTSolidus() const;
    TQuality GetQuality();
    void SetQuality(TQuality q);
    TQuality StoredQuality() const;
    double GetCekvivalent() const;

    // Range check: sets the ready flags and logs one message per element out of range.
    void CheckSlozeni();
    // Working composition = nominal composition (Co excepted).
    void CopySlozeniIDS();

    // Current steel from TOCEL (the row with ID 1, else the first by ID); logs 236, 235 or
    // 777 and returns false on failure.
    bool LoadFromDB(TModelDb& db);
    // True after a complete load from the database.
    bool LoadedFromDB() const;
    // Writes the current steel back to the TOCEL row it was read from (ID 1 when none was)
    // in one transaction; the column O only where the table has it. False with error set
    // when the database refuses (the caller's save sequence reports it).
    bool SaveToDB(TModelDb& db, std::string* error = nullptr);
    // Sections "INI\Material" and "INI\MaterialCompound" of the settings store.
    void SaveToIni(TIniStore& store);
    // Puts back, after LoadFromDB, what the settings store keeps beside the steel of the
    // database: the latent heat and the property source (formulas, or the IDS tables of
    // FileName, read from adrMaterial or, when the file is not there, the grade's data in
    // the database). A store without these keys leaves the steel as it is.
    void LoadSourceFromIni(TIniStore& store, TModelDb* db,
                           const std::filesystem::path& adrMaterial);

    // Property functions used by the solver: IDS table interpolation when IDSYes, else the
    // formulas. T in °C; J/kgK, W/mK, kg/m³, J/kg.
    double GetKapacita(double T);
    double GetVodivost(double T);
    double GetHustota(double T);
    double GetEntalpie(double T);
    double ComputeKapacita(double T);
    double ComputeVodivost(double T);
    double ComputeHustota(double T);
    double ComputeEntalpie(double T);
    double ComputeLatentni() const;
    double InterpolKapacita(double T) const;
    double InterpolVodivost(double T) const;
    double InterpolHustota(double T) const;
    double InterpolEntalpie(double T) const;

    // Display table from the fixed polynomials (600..1600 °C); IDSYes becomes false.
    void ComputeTabulky();
    // Rebuilds the property model after the data type, file or composition changed: reads
    // the IDS file (relative names lie in adrMaterial) or fills the display table, then
    // recomputes quality, liquidus and solidus. False when the IDS file was malformed
    // (logged; the previous tables stay).
    bool Recompute(const std::filesystem::path& adrMaterial);
    // Reads the ".um" file FileName (relative names lie in adrMaterial).
    TIdsVysledek LoadIDSFile(const std::filesystem::path& adrMaterial);
    // Parses the lines held in IDSData (database IDS data).
    TIdsVysledek LoadIDSData();
    // Loads the grade with this grade number from MATERIAL with its IDS data. Returns the
    // row's ID, or -1 (no database), -2 (no such grade), -3 (bad row or IDS data).
    int LoadZnacka(TModelDb& db, int znacka);

    // Rows of the property table; a row beyond Nteplot reads 0 (empty text) and ignores
    // writes.
    double GetTabTeplota(int i) const;
    double GetTabEntalpie(int i) const;
    double GetTabKapacita(int i) const;
    double GetTabVodivost(int i) const;
    double GetTabHustota(int i) const;
    double GetTabKontrakce(int i) const;
    double GetTabAlfa(int i) const;
    double GetTabViskozita(int i) const;
    std::string GetTabZnacka(int i) const;
    void SetTabTeplota(int i, double v);
    void SetTabEntalpie(int i, double v);
    void SetTabKapacita(int i, double v);
    void SetTabVodivost(int i, double v);
    void SetTabHustota(int i, double v);

    // The solver's material tables at whole degrees, computed from one consistent copy of
    // the steel's data.
    TSolverMaterialTables SolverTables() const;

private:
    struct TTabulka {
        TTabulka();
        std::vector<double> TabTeplota, TabEntalpie, TabKapacita, TabVodivost, TabHustota,
            TabKontrakce, TabAlfa, TabViskozita;
        std::vector<std::string> TabZnacka;
    };

    // Everything the mutex guards. Its methods work without locking, on the live data
    // (under the lock) or on a private copy.
    struct TStav {
        int ID = 0;
        TDbKey KlicOcel = 1; // ID of the TOCEL row read (1 when none was read)
        std::string Nazev;
        int Znacka = 0;
        int SkupinaOceli = 0;
        TQuality Quality = TQuality::none;
        double Tlikvidus = 1536.0;
        double TSolidus = 1480.0;
        double TlikvidusIDS = 0.0;
        double TSolidusIDS = 0.0;
        double Latentni = 267900.0;
        std::string FileName;
        bool IDSYes = false;
        int Nteplot = 0;
        TSlozeni Slozeni{};
        TSlozeni SlozeniMin{};
        TSlozeni SlozeniMax{};
        TSlozeni SlozeniIDS{};
        std::array<bool, PocetPrvku> Ready{};
        std::vector<std::string> IDSData;
        TTabulka Tab;
        bool Loaded = false;

        TStav();
        double& Prvek(TPrvek e) { return Slozeni[static_cast<int>(e)]; }
        double Prvek(TPrvek e) const { return Slozeni[static_cast<int>(e)]; }
        const TSlozeni& ZdrojSlozeni() const;
        double GetTlikvidus();
        double GetTSolidus();
        TQuality GetQuality();
        // The phase temperatures and the quality computed from the composition in force, as
        // every saver stores them (the liquidus first: the solidus rule uses it).
        void PrepocitejOdvozene();
        double GetCekvivalent() const;

        double ComputeLatentni() const;
        double ComputeKapacita(double T);
        double ComputeVodivost(double T);
        double ComputeHustota(double T);
        double ComputeEntalpie(double T);
        double EntalpieZeSumy(double T, double suma);
        double Interpol(const std::vector<double>& Y, double T) const;
        double GetKapacita(double T);
        double GetVodivost(double T);
        double GetHustota(double T);
        double GetEntalpie(double T);
        void ComputeTabulky();
        TSolverMaterialTables TabulkyResice();

        TIdsVysledek NactiIds(const std::vector<std::string>& lines, bool zDatabaze);
        void CtiZnacku(const TDbRow& row);
        void CtiOcel(const TDbRow& row);
        TDbRow RadekOcel();
    };

    TStav Kopie() const;
    // Lines of a text; a final line end does not start another line.
    static std::vector<std::string> RadkyTextu(const std::string& text);
    static double RadekTabulky(const TStav& s, const std::vector<double> TTabulka::*sloupec, int i);
    void ZapisRadek(std::vector<double> TTabulka::*sloupec, int i, double v);
    // One element of one of the per-element arrays, read or written under the lock.
    template <typename T> T CtiPrvek(std::array<T, PocetPrvku> TStav::*pole, TPrvek e) const {
        std::lock_guard lock(mutex_);
        return (d_.*pole)[static_cast<std::size_t>(e)];
    }
    template <typename T> void ZapisPrvek(std::array<T, PocetPrvku> TStav::*pole, TPrvek e, T v) {
        std::lock_guard lock(mutex_);
        (d_.*pole)[static_cast<std::size_t>(e)] = v;
    }

    mutable std::mutex mutex_;
    TStav d_;
};
