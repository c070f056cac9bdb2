// The steel: data, composition, liquidus, solidus, quality and its persistence in the
// model database (TOCEL, the grade table MATERIAL) and the settings store. The property
// model and the IDS data are in UoMaterialProps.cpp.
#include "model/UoMaterial.h"

#include "model/UoSetting.h"
#include "platform/IniStore.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

using E = TPrvek;

// The order in which CheckSlozeni tests every element's range and logs its messages.
const std::array<TPrvek, PocetPrvku> PoradiRozsahu = {
    E::C,  E::Si, E::Mn, E::P,  E::S, E::Ni, E::Cu, E::Cr, E::Co, E::Al,
    E::Mo, E::N,  E::Nb, E::Ti, E::V, E::Ca, E::B,  E::O,  E::H};

// The same order without Co. These are the elements CopySlozeniIDS copies and SaveToIni writes.
const std::array<TPrvek, PocetPrvku - 1> PoradiSlozeni = {E::C,  E::Si, E::Mn, E::P,  E::S, E::Ni,
                                                          E::Cu, E::Cr, E::Al, E::Mo, E::N, E::Nb,
                                                          E::Ti, E::V,  E::Ca, E::B,  E::O, E::H};

namespace {
constexpr int idx(TPrvek e) {
    return static_cast<int>(e);
}

// Symbols are indexed by the TPrvek value, so their order must follow the enumeration, not
// PoradiRozsahu; Co stands before Cr here.
constexpr std::array<const char*, PocetPrvku> Symboly = {"C",  "Si", "Mn", "P",  "S", "Ni", "Cu",
                                                         "Co", "Cr", "Al", "Mo", "N", "Nb", "Ti",
                                                         "V",  "Ca", "B",  "O",  "H"};

// Database column of an element: its symbol in upper case.
std::string SloupecPrvku(TPrvek e) {
    std::string s = Symboly[idx(e)];
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Element columns of TOCEL in table order; O was added last and a database made before
// may not have it yet.
constexpr std::array<TPrvek, PocetPrvku - 1> SloupceOcel = {
    E::C,  E::Si, E::Mn, E::P,  E::S, E::Cu, E::Cr, E::Ni, E::Al,
    E::Mo, E::Co, E::V,  E::Ti, E::B, E::Ca, E::H,  E::N,  E::Nb};
constexpr TPrvek SloupecKysliku = E::O;

// Elements of a grade row with value, minimum and maximum (Co has only the range).
constexpr std::array<TPrvek, PocetPrvku - 2> PrvkyZnacky = {E::C,  E::Si, E::Mn, E::P,  E::S, E::Cu,
                                                            E::Cr, E::Ni, E::Al, E::Mo, E::V, E::Ti,
                                                            E::B,  E::Ca, E::H,  E::N,  E::Nb};

struct TZpravaRozsahu {
    int kod;
    const char* text;
};
// Messages of the range check, indexed by TPrvek.
const std::array<TZpravaRozsahu, PocetPrvku> ZpravyRozsahu = {{
    {666, "Složení uhlíku mimo rozsah"},    {667, "Složení křemíku mimo rozsah"},
    {668, "Složení manganu mimo rozsah"},   {669, "Složení fosforu mimo rozsah"},
    {670, "Složení síry mimo rozsah"},      {671, "Složení niklu mimo rozsah"},
    {672, "Složení mědi mimo rozsah"},      {674, "Složení cobaltu mimo rozsah"},
    {673, "Složení chrómu mimo rozsah"},    {675, "Složení hliníku mimo rozsah"},
    {676, "Složení molybdenu mimo rozsah"}, {677, "Složení dusíku mimo rozsah"},
    {678, "Složení niobu mimo rozsah"},     {679, "Složení titanu mimo rozsah"},
    {680, "Složení vanadu mimo rozsah"},    {681, "Složení vápníku mimo rozsah"},
    {682, "Složení bóru mimo rozsah"},      {683, "Složení kyslíku mimo rozsah"},
    {684, "Složení vodíku mimo rozsah"},
}};

const char* const TabulkaOcel = "TOCEL";
const char* const TabulkaMaterial = "MATERIAL";

// A column the row must have; a missing one is a read error.
const TDbRow& Pozadovany(const TDbRow& row, const std::string& column) {
    // Throwing stops LoadFromDB and LoadZnacka, which catch std::exception, at the first missing
    // column.
    if (!row.Has(column))
        throw std::runtime_error("missing column " + column);
    return row;
}
double CtiDouble(const TDbRow& row, const std::string& column) {
    return Pozadovany(row, column).GetDouble(column);
}
int CtiInt(const TDbRow& row, const std::string& column) {
    return static_cast<int>(Pozadovany(row, column).GetInt(column));
}
std::string CtiText(const TDbRow& row, const std::string& column) {
    return Pozadovany(row, column).GetString(column);
}

} // namespace

const char* SymbolPrvku(TPrvek e) {
    return Symboly[idx(e)];
}

// The carbon term is two straight lines that meet at C = 0.5 with the value 44. C = 0.2 gives
// 17.6; C = 0.8 gives 44 + 76·0.3 = 66.8.
double ComputeTlikvidusC(double C) {
    return C <= 0.5 ? 88.0 * C : 44.0 + 76.0 * (C - 0.5);
}

double ComputeTlikvidus(double C, double Si, double Mn, double Cu, double Cr, double Ni, double Mo,
                        double Ti) {
    const double s = 8.0 * Si + ComputeTlikvidusC(C) + 5.0 * Mn + 5.0 * Cu + 1.5 * Cr + 4.0 * Ni +
                     2.0 * Mo + 18.0 * Ti;
    // Example: with every content zero the result is 1536.6 − 0 − 1 = 1535.6.
    return 1536.6 - s - 1.0;
}

double ComputeTSolidus(double C, double Si, double Mn, double P, double S, double Ni, double Cr,
                       double Al) {
    // Linear in each element; with every content zero the result is 1536.
    return 1536.0 - 251.0 * C - 12.3 * Si - 6.8 * Mn - 124.4 * P - 183.9 * S - 4.3 * Ni - 1.4 * Cr -
           4.1 * Al;
}

bool IsSpecialSteel(double Cr, double Mo, double Ni, double Mn, double Si) {
    // Reaching any one threshold makes the steel special; every comparison is inclusive.
    return Cr >= 0.7 || Mo >= 0.2 || Ni >= 0.25 || Mn >= 2.0 || Si >= 1.0;
}

// Returns the n-th word, counted from 0 and separated by spaces or tabs. It returns an empty
// string when the line has fewer words or n is negative. Example: "  a\tbb c" with n = 1 gives
// "bb".
std::string ExtractWord(const std::string& line, int n) {
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    std::size_t i = 0;
    for (int word = 0;; ++word) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            return {};
        std::size_t end = i;
        while (end < line.size() && !blank(line[end]))
            ++end;
        if (word == n)
            return line.substr(i, end - i);
        i = end;
    }
}

// ---------------------------------------------------------------------------------------
// State

ToMaterial::TTabulka::TTabulka()
    : TabTeplota(MaxTeplot), TabEntalpie(MaxTeplot), TabKapacita(MaxTeplot), TabVodivost(MaxTeplot),
      TabHustota(MaxTeplot), TabKontrakce(MaxTeplot), TabAlfa(MaxTeplot), TabViskozita(MaxTeplot),
      TabZnacka(MaxTeplot) {}

// Every element starts marked ready, so nothing counts as out of range before CheckSlozeni runs.
ToMaterial::TStav::TStav() {
    Slozeni[idx(E::C)] = 0.125;
    Slozeni[idx(E::Si)] = 0.275;
    Slozeni[idx(E::Mn)] = 0.55;
    Slozeni[idx(E::P)] = 0.015;
    Slozeni[idx(E::S)] = 0.01;
    Slozeni[idx(E::Ni)] = 0.15;
    Slozeni[idx(E::Cu)] = 0.15;
    Slozeni[idx(E::Cr)] = 0.125;
    Slozeni[idx(E::Al)] = 0.04;
    Slozeni[idx(E::Mo)] = 0.04;
    Slozeni[idx(E::N)] = 0.006;
    Slozeni[idx(E::Nb)] = 0.03;
    Slozeni[idx(E::Ti)] = 0.025;
    Slozeni[idx(E::V)] = 0.05;
    Ready.fill(true);
}

ToMaterial::ToMaterial() = default;

// Only the other object's state is copied, under its lock; this object keeps its own mutex.
ToMaterial::ToMaterial(const ToMaterial& other) : d_(other.Kopie()) {}

// The source is copied under its own lock, which is released before this lock is taken, so the two
// mutexes are never held together.
ToMaterial& ToMaterial::operator=(const ToMaterial& other) {
    if (this != &other) {
        TStav kopie = other.Kopie();
        std::lock_guard lock(mutex_);
        d_ = std::move(kopie);
    }
    return *this;
}

ToMaterial::TStav ToMaterial::Kopie() const {
    std::lock_guard lock(mutex_);
    return d_;
}

// Each generated getter returns a copy of the field under the lock, so callers never hold a
// reference into the shared state.
#define ZORVIDA_VLASTNOST(Typ, Jmeno)                                                              \
    Typ ToMaterial::Jmeno() const {                                                                \
        std::lock_guard lock(mutex_);                                                              \
        return d_.Jmeno;                                                                           \
    }
// Each generated setter assigns one field under the lock; derived values are not recomputed.
#define ZORVIDA_ZAPIS(Typ, Jmeno)                                                                  \
    void ToMaterial::Set##Jmeno(Typ v) {                                                           \
        std::lock_guard lock(mutex_);                                                              \
        d_.Jmeno = v;                                                                              \
    }
ZORVIDA_VLASTNOST(int, ID)
ZORVIDA_VLASTNOST(std::string, Nazev)
ZORVIDA_ZAPIS(const std::string&, Nazev)
ZORVIDA_VLASTNOST(int, Znacka)
ZORVIDA_ZAPIS(int, Znacka)
ZORVIDA_VLASTNOST(int, SkupinaOceli)
ZORVIDA_ZAPIS(int, SkupinaOceli)
ZORVIDA_VLASTNOST(double, Latentni)
ZORVIDA_ZAPIS(double, Latentni)
ZORVIDA_VLASTNOST(std::string, FileName)
ZORVIDA_ZAPIS(const std::string&, FileName)
ZORVIDA_VLASTNOST(bool, IDSYes)
ZORVIDA_ZAPIS(bool, IDSYes)
ZORVIDA_VLASTNOST(int, Nteplot)
ZORVIDA_VLASTNOST(double, TlikvidusIDS)
ZORVIDA_VLASTNOST(double, TSolidusIDS)
ZORVIDA_VLASTNOST(std::vector<std::string>, IDSData)
ZORVIDA_ZAPIS(double, Tlikvidus)
ZORVIDA_ZAPIS(double, TSolidus)
ZORVIDA_ZAPIS(TQuality, Quality)
#undef ZORVIDA_VLASTNOST
#undef ZORVIDA_ZAPIS

void ToMaterial::SetIDSData(std::vector<std::string> lines) {
    std::lock_guard lock(mutex_);
    d_.IDSData = std::move(lines);
}

bool ToMaterial::LoadedFromDB() const {
    std::lock_guard lock(mutex_);
    return d_.Loaded;
}

// ---------------------------------------------------------------------------------------
// Composition

double ToMaterial::Prvek(TPrvek e) const { return CtiPrvek(&TStav::Slozeni, e); }
// Each element accessor passes a member pointer naming which array of the state CtiPrvek or
// ZapisPrvek reads or writes.
void ToMaterial::SetPrvek(TPrvek e, double v) { ZapisPrvek(&TStav::Slozeni, e, v); }
double ToMaterial::PrvekMin(TPrvek e) const { return CtiPrvek(&TStav::SlozeniMin, e); }
void ToMaterial::SetPrvekMin(TPrvek e, double v) { ZapisPrvek(&TStav::SlozeniMin, e, v); }
double ToMaterial::PrvekMax(TPrvek e) const { return CtiPrvek(&TStav::SlozeniMax, e); }
void ToMaterial::SetPrvekMax(TPrvek e, double v) { ZapisPrvek(&TStav::SlozeniMax, e, v); }
bool ToMaterial::PrvekReady(TPrvek e) const { return CtiPrvek(&TStav::Ready, e); }
void ToMaterial::SetPrvekReady(TPrvek e, bool v) { ZapisPrvek(&TStav::Ready, e, v); }
double ToMaterial::PrvekIDS(TPrvek e) const { return CtiPrvek(&TStav::SlozeniIDS, e); }
void ToMaterial::SetPrvekIDS(TPrvek e, double v) { ZapisPrvek(&TStav::SlozeniIDS, e, v); }
TSlozeni ToMaterial::Slozeni() const {
    std::lock_guard lock(mutex_);
    return d_.Slozeni;
}
void ToMaterial::SetSlozeni(const TSlozeni& s) {
    std::lock_guard lock(mutex_);
    d_.Slozeni = s;
}
TSlozeni ToMaterial::SlozeniIDS() const {
    std::lock_guard lock(mutex_);
    return d_.SlozeniIDS;
}

// Every flag is reset to true first, so an element brought back into range becomes ready again.
// The flagged elements are only collected while the lock is held.
void ToMaterial::CheckSlozeni() {
    std::vector<TPrvek> mimo;
    {
        std::lock_guard lock(mutex_);
        d_.Ready.fill(true);
        for (TPrvek e : PoradiRozsahu) {
            const int i = idx(e);
            if (d_.Slozeni[i] < d_.SlozeniMin[i] || d_.Slozeni[i] > d_.SlozeniMax[i]) {
                d_.Ready[i] = false;
                mimo.push_back(e);
            }
        }
    }
    // Logged outside the lock: a message sink may read the steel.
    for (TPrvek e : mimo)
        LogHlaseni(ZpravyRozsahu[idx(e)].kod, ZpravyRozsahu[idx(e)].text);
}

// Only the 18 elements of PoradiSlozeni are copied, so Co keeps its working content.
void ToMaterial::CopySlozeniIDS() {
    std::lock_guard lock(mutex_);
    for (TPrvek e : PoradiSlozeni)
        d_.Slozeni[idx(e)] = d_.SlozeniIDS[idx(e)];
}

// ---------------------------------------------------------------------------------------
// Liquidus, solidus, quality, carbon equivalent

const TSlozeni& ToMaterial::TStav::ZdrojSlozeni() const {
    // Without a working carbon content the grade's nominal composition stands in.
    return Prvek(E::C) > 0.0001 ? Slozeni : SlozeniIDS;
}

// The result is stored as well as returned. GetTSolidus reads that stored value, so the liquidus
// must be computed first, as PrepocitejOdvozene does.
double ToMaterial::TStav::GetTlikvidus() {
    const TSlozeni& s = ZdrojSlozeni();
    Tlikvidus = ComputeTlikvidus(s[idx(E::C)], s[idx(E::Si)], s[idx(E::Mn)], s[idx(E::Cu)],
                                 s[idx(E::Cr)], s[idx(E::Ni)], s[idx(E::Mo)], s[idx(E::Ti)]);
    return Tlikvidus;
}

double ToMaterial::TStav::GetTSolidus() {
    const TSlozeni& s = ZdrojSlozeni();
    double ts = ComputeTSolidus(s[idx(E::C)], s[idx(E::Si)], s[idx(E::Mn)], s[idx(E::P)],
                                s[idx(E::S)], s[idx(E::Ni)], s[idx(E::Cr)], s[idx(E::Al)]);
    // A mushy zone narrower than 10 K is widened to 20 K below the stored liquidus.
    if (std::fabs(Tlikvidus - ts) < 10.0)
        ts = Tlikvidus - 20.0;
    // Example: a liquidus of 1500 and a formula value of 1495 differ by 5 K, so the solidus
    // becomes 1480.
    TSolidus = ts;
    return TSolidus;
}

// Reads the working composition directly, not ZdrojSlozeni as the liquidus and solidus do.
TQuality ToMaterial::TStav::GetQuality() {
    const bool special =
        IsSpecialSteel(Prvek(E::Cr), Prvek(E::Mo), Prvek(E::Ni), Prvek(E::Mn), Prvek(E::Si));
    Quality = special ? TQuality::SpecialSteel : TQuality::CarbonSteel;
    return Quality;
}

// The order matters: GetTSolidus compares with the liquidus just stored.
void ToMaterial::TStav::PrepocitejOdvozene() {
    GetTlikvidus();
    GetTSolidus();
    GetQuality();
}

double ToMaterial::TStav::GetCekvivalent() const {
    const double ce = Prvek(E::C) + 0.1 * Prvek(E::Si) + 0.04 * Prvek(E::Mn) - 0.04 * Prvek(E::Cr) +
                      0.1 * Prvek(E::Ni) - 0.1 * Prvek(E::Mo);
    // A negative equivalent, such as one from high Cr and Mo with little else, falls back to the
    // carbon content alone.
    return ce < 0.0 ? Prvek(E::C) : ce;
}

double ToMaterial::GetTlikvidus() {
    std::lock_guard lock(mutex_);
    return d_.GetTlikvidus();
}
// The Stored accessors return the last computed values without recomputing. The Get ones recompute
// them under the lock and store them.
double ToMaterial::StoredTlikvidus() const {
    std::lock_guard lock(mutex_);
    return d_.Tlikvidus;
}
double ToMaterial::GetTSolidus() {
    std::lock_guard lock(mutex_);
    return d_.GetTSolidus();
}
double ToMaterial::StoredTSolidus() const {
    std::lock_guard lock(mutex_);
    return d_.TSolidus;
}
TQuality ToMaterial::GetQuality() {
    std::lock_guard lock(mutex_);
    return d_.GetQuality();
}
TQuality ToMaterial::StoredQuality() const {
    std::lock_guard lock(mutex_);
    return d_.Quality;
}
double ToMaterial::GetCekvivalent() const {
    std::lock_guard lock(mutex_);
    return d_.GetCekvivalent();
}

// ---------------------------------------------------------------------------------------
// Current steel (TOCEL)

void ToMaterial::TStav::CtiOcel(const TDbRow& row) {
    ID = CtiInt(row, "ID");
    Nazev = CtiText(row, "NAZEV");
    Znacka = CtiInt(row, "CISELNAJKST");
    SkupinaOceli = CtiInt(row, "SKUPINA");
    // Every column of SloupceOcel must exist. Otherwise the read throws partway through, and the
    // fields set before that point keep their new values.
    for (TPrvek e : SloupceOcel)
        Prvek(e) = CtiDouble(row, SloupecPrvku(e));
    // Oxygen is optional, so an older table without the column still loads; the working oxygen
    // value then stays as it was.
    if (row.Has(SloupecPrvku(SloupecKysliku)))
        Prvek(SloupecKysliku) = row.GetDouble(SloupecPrvku(SloupecKysliku));
}

// Also refreshes the liquidus, solidus and quality in the state, which is why it is not const; the
// caller holds the lock.
TDbRow ToMaterial::TStav::RadekOcel() {
    TDbRow row;
    SetKey(row, KlicOcel);
    row.SetString("NAZEV", Nazev);
    row.SetInt("CISELNAJKST", Znacka);
    row.SetInt("SKUPINA", SkupinaOceli);
    for (TPrvek e : SloupceOcel)
        row.SetDouble(SloupecPrvku(e), Prvek(e));
    row.SetDouble(SloupecPrvku(SloupecKysliku), Prvek(SloupecKysliku));
    PrepocitejOdvozene();
    row.SetDouble("TLIKVIDUS", Tlikvidus);
    row.SetDouble("TSOLIDUS", TSolidus);
    return row;
}

bool ToMaterial::LoadFromDB(TModelDb& db) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(TabulkaOcel, "ID", rows, error)) {
        LogHlaseni(236, "Chyba při načítání oceli s databáze");
        return false;
    }
    // The row with ID 1, else the first by ID: the row written back is the row read.
    const TDbRow* row = rows.empty() ? nullptr : &rows.front();
    for (const TDbRow& r : rows)
        if (r.GetInt("ID", -1) == 1)
            row = &r;
    if (!row) {
        LogHlaseni(235, "Oce");
        return false;
    }
    // The row is read into a copy of the whole state, so fields outside TOCEL survive. The copy is
    // put in force under the lock in one step.
    TStav s = Kopie();
    s.KlicOcel = row->GetInt("ID");
    bool ok = true;
    try {
        s.CtiOcel(*row);
    } catch (const std::exception&) {
        ok = false; // what was read before the faulty column is kept
    }
    // Loaded records whether the last read completed; LoadedFromDB returns it.
    s.Loaded = ok;
    {
        std::lock_guard lock(mutex_);
        d_ = std::move(s);
    }
    // Logged after the lock is released, as in CheckSlozeni.
    if (!ok)
        LogHlaseni(777, "Chyba při načítání složení oceli");
    return ok;
}

bool ToMaterial::SaveToDB(TModelDb& db, std::string* error) {
    TDbRow row;
    {
        std::lock_guard lock(mutex_);
        // RadekOcel recomputes the derived values in the stored state too, so d_ changes even if
        // the write then fails.
        row = d_.RadekOcel();
    }
    // A database that lacks the oxygen column and may not gain it still keeps the steel;
    // the oxygen content then lives in the settings file only.
    const TDbTableWrite zapis{TabulkaOcel, {row}, {}, false, {SloupecPrvku(SloupecKysliku)}};
    std::string chyba;
    // On failure the message is passed back only when the caller supplied error.
    if (db.Write({zapis}, chyba))
        return true;
    if (error)
        *error = chyba;
    return false;
}

// ---------------------------------------------------------------------------------------
// Grade (MATERIAL)

void ToMaterial::TStav::CtiZnacku(const TDbRow& row) {
    ID = CtiInt(row, "ID");
    Nazev = CtiText(row, "NAZEV");
    Znacka = CtiInt(row, "CISELNAJKST");
    FileName = CtiText(row, "SOUBOR");
    SkupinaOceli = CtiInt(row, "SKUPINA");
    for (TPrvek e : PrvkyZnacky) {
        const std::string col = SloupecPrvku(e);
        // Each grade element needs a value column plus _MIN and _MAX columns, e.g. C, C_MIN and
        // C_MAX. Co needs only CO_MIN and CO_MAX, and O needs none.
        SlozeniIDS[idx(e)] = CtiDouble(row, col);
        SlozeniMin[idx(e)] = CtiDouble(row, col + "_MIN");
        SlozeniMax[idx(e)] = CtiDouble(row, col + "_MAX");
    }
    SlozeniMin[idx(E::Co)] = CtiDouble(row, "CO_MIN");
    SlozeniMax[idx(E::Co)] = CtiDouble(row, "CO_MAX");
}

// Returns the grade's ID. It returns -1 when MATERIAL cannot be read, -2 when no row has the
// requested CISELNAJKST, and -3 when the row was found but reading it failed.
int ToMaterial::LoadZnacka(TModelDb& db, int znacka) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(TabulkaMaterial, "ID", rows, error)) {
        LogHlaseni(800, "Nepodařilo se napojit na databázi materiálu");
        return -1;
    }
    const TDbRow* row = nullptr;
    // The first matching row in ID order wins. Rows where the column is missing or null are
    // skipped rather than read as 0.
    for (const TDbRow& r : rows)
        if (!row && r.Has("CISELNAJKST") && !r.IsNull("CISELNAJKST") &&
            r.GetInt("CISELNAJKST") == znacka)
            row = &r;
    if (!row) {
        LogHlaseni(235, "Ocel tohoto názvu neexistuje");
        return -2;
    }
    // Worked on a copy and put in force at the end; IDS tables only when read completely.
    TStav s = Kopie();
    std::vector<std::pair<int, std::string>> zpravy;
    bool ok = true;
    try {
        s.CtiZnacku(*row);
        if (s.FileName.empty()) {
            zpravy.emplace_back(254, "Nejsou data z IDS");
        } else {
            // DATA is read only when a grade file name is set.
            s.IDSData = RadkyTextu(CtiText(*row, "DATA"));
            const TIdsVysledek v = s.NactiIds(s.IDSData, true);
            // A short IDS set is reported but kept. A faulty one aborts the read, the same way a
            // missing column does.
            if (v == TIdsVysledek::Kratka)
                zpravy.emplace_back(254, "Soubor IDS není korektní");
            if (v == TIdsVysledek::Chybna)
                throw std::runtime_error("IDS data");
        }
        // Liquidus and solidus are recomputed from the new content; the quality is left as it was.
        s.GetTlikvidus();
        s.GetTSolidus();
    } catch (const std::exception&) {
        ok = false;
        zpravy.emplace_back(801, "Chyba při přístupu k databázi");
    }
    // The copy is put in force even after a failed read, so the fields read before the fault
    // replace the old ones. The messages are logged only after the lock is released.
    const int id = s.ID;
    {
        std::lock_guard lock(mutex_);
        d_ = std::move(s);
    }
    for (const auto& [kod, text] : zpravy)
        LogHlaseni(kod, text);
    return ok ? id : -3;
}

// ---------------------------------------------------------------------------------------
// Settings store

void ToMaterial::SaveToIni(TIniStore& store) {
    // Derived values are recomputed and the state copied under the lock; the store is then written
    // without holding it.
    TStav s;
    {
        std::lock_guard lock(mutex_);
        // The same values the database gets, so that the settings file and the database agree.
        d_.PrepocitejOdvozene();
        s = d_;
    }
    // Keys go into two sections. The element symbols are used as keys, in PoradiSlozeni order, so
    // Co is never written.
    store.SetPath("INI\\Material");
    store.WriteInteger("Quality", static_cast<int>(s.Quality));
    store.WriteInteger("IDSyes", s.IDSYes ? 1 : 0);
    store.WriteString("Nazev", s.Nazev);
    store.WriteInteger("Jakost", s.Znacka);
    store.WriteInteger("SkupinaOceli", s.SkupinaOceli);
    store.WriteFloat("TLiquidus", s.Tlikvidus);
    store.WriteFloat("TSolidus", s.TSolidus);
    store.WriteString("FileName", s.FileName);
    store.SetPath("INI\\MaterialCompound");
    for (TPrvek e : PoradiSlozeni)
        store.WriteFloat(SymbolPrvku(e), s.Prvek(e));
    // Latentni sits in the composition section, which is where LoadSourceFromIni reads it.
    store.WriteFloat("Latentni", s.Latentni);
}

// Restores where the properties come from. The formulas are used when IDSyes is off; otherwise the
// named IDS file is tried, then the grade's IDS data in the database. Each attempt runs on a copy
// that replaces this steel only when it ends with IDSYes set.
void ToMaterial::LoadSourceFromIni(TIniStore& store, TModelDb* db,
                                   const std::filesystem::path& adrMaterial) {
    store.SetPath("INI\\MaterialCompound");
    // Read only when the key exists, so an older settings file keeps the current latent heat.
    if (store.HasKey("Latentni"))
        SetLatentni(CtiCisloIni(store, "Latentni", Latentni(), store.DecSep()));
    store.SetPath("INI\\Material");
    const std::string soubor = store.ReadString("FileName", FileName());
    if (!store.HasKey("IDSyes") || store.ReadInteger("IDSyes", 0) == 0) {
        // The formulas are in force; the grade file chosen last stays the editor's choice.
        SetFileName(soubor);
        return;
    }
    // Recompute is tried on the named file first. The attempt runs on a copy, so this steel is
    // untouched if it fails.
    ToMaterial pokus = *this;
    pokus.SetFileName(soubor);
    pokus.SetIDSYes(true);
    if (pokus.Recompute(adrMaterial) && pokus.IDSYes()) {
        *this = pokus;
        return;
    }
    // The tables came with a grade: its data in the database, the steel group as edited.
    pokus = *this;
    // LoadZnacka overwrites the steel group from the grade row, so the current group is put back
    // before the copy is accepted.
    if (db && pokus.LoadZnacka(*db, Znacka()) >= 0 && pokus.IDSYes()) {
        pokus.SetSkupinaOceli(SkupinaOceli());
        *this = pokus;
        return;
    }
    // Both attempts failed. Apart from the latent heat read above, this steel keeps its previous
    // state.
    LogHlaseni(254, "Data IDS oceli nelze obnovit, platí vzorce: " + soubor);
}
