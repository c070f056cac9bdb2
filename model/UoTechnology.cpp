/*
 * Reads and writes the current heat's technology record in TECHNOLOGIE, and turns a superheat into
 * a recommended casting speed using the PREHRATI row for the slab thickness and steel group.
 * LoadFromDB takes the first row, keeps its ID in Key and then loads the cooling curve whose
 * number that row supplies. ReadRecord and RecordWrite handle the same columns. Both write paths
 * share SetCoolingColumns, so the full record and the cooling-only write name the same cooling
 * columns. GetRychlostDlePrehrati uses only what LoadPrehrati last read.
 */
#include "model/UoTechnology.h"

#include "model/UoDef.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const TabulkaTechnologie = "TECHNOLOGIE";
const char* const TabulkaPrehrati = "PREHRATI";

// Rejects a thickness that is NaN, infinite or of magnitude 1e9 or more before LoadPrehrati rounds
// it to a 64-bit integer, so the conversion stays in range; such a thickness ends in message 874,
// like a thickness with no row.
bool PlatnaVyska(double slabHeight) {
    return std::isfinite(slabHeight) && std::fabs(slabHeight) < 1e9;
}
} // namespace

double TTechnology::GetPrehrati(double tLikvidus) const {
    // Example: TCast 1580 and liquidus 1520 give 60. A liquidus of 1600 gives -20 and a NaN
    // liquidus gives NaN; both log 474 and return 0.
    const double s = TCast - tLikvidus;
    if (s > 0.0 && std::isfinite(s))
        return s;
    LogHlaseni(474, "Chyba přehřátí");
    return 0.0;
}

void TTechnology::ReadPrehratiRow(const TDbRow& row) {
    PrehratiNizke = row.GetDouble("PREHRATI_NIZKE");
    PrehratiStredni = row.GetDouble("PREHRATI_STREDNI");
    PrehratiVysoke = row.GetDouble("PREHRATI_VYSOKE");
    RychlostNizke = row.GetDouble("LIC_RYCH_ZAD_PR_NIZ");
    RychlostStredni = row.GetDouble("LIC_RYCH_ZAD_PR_STR");
    RychlostVysoke = row.GetDouble("LIC_RYCH_ZAD_PR_VYS");
    OdchylkaPlus = row.GetDouble("ODCHYL_LIC_RYCH_PLUS");
    OdchylkaMinus = row.GetDouble("ODCHYL_LIC_RYCH_MINUS");
}

bool TTechnology::LoadPrehrati(TModelDb& db, double slabHeight, int skupinaOceli) {
    TDbRows rows;
    std::string error;
    // The table is kept by whole millimetres of slab thickness (ties to even).
    const bool selected =
        PlatnaVyska(slabHeight) &&
        db.Select(TabulkaPrehrati,
                  {{"ROZMER", static_cast<std::int64_t>(std::nearbyint(slabHeight))}}, "ID", rows,
                  error);
    if (!selected || rows.empty()) {
        LogHlaseni(874, "Nelze přiřadit rychlost dle přehřátí");
        return false;
    }
    // Rows come ordered by ID. When no row has the steel group in SKUPINA, the lowest-ID row of
    // the thickness is used, so true is returned whenever the thickness has any row.
    auto it = std::find_if(rows.begin(), rows.end(), [skupinaOceli](const TDbRow& r) {
        return r.GetInt("SKUPINA") == skupinaOceli;
    });
    ReadPrehratiRow(it != rows.end() ? *it : rows.front());
    return true;
}

double TTechnology::GetRychlostDlePrehrati(double s) const {
    const double low = PrehratiNizke, mid = PrehratiStredni, high = PrehratiVysoke;
    const double vL = RychlostNizke, vM = RychlostStredni, vH = RychlostVysoke;
    // Example with points 20, 35, 50 °C and speeds 1.2, 1.0, 0.8: s = 27.5 gives 1.2 - 0.2 / 15 *
    // 7.5 = 1.1, and s = 42.5 gives 0.9. A NaN superheat fails every test and ends with vM. With
    // the zero defaults, every superheat gives 0.
    if (s <= low)
        return vL;
    if (s >= high)
        return vH;
    if (s == mid)
        return vM;
    if (low < s && s < mid)
        return vL - (vL - vM) / (mid - low) * (s - low);
    if (mid < s && s < high)
        return vM - (vM - vH) / (high - mid) * (s - mid);
    // Points not in ascending order.
    return vM;
}

void TTechnology::ReadRecord(const TDbRow& row, TSekudarniChlazeni& chlazeni) {
    Meltage = row.GetString("TAVBA");
    NuMeltage = static_cast<int>(row.GetInt("NUTAVBA"));
    Sekvence = static_cast<int>(row.GetInt("SEKVENCE"));
    PoradivSekvenci = static_cast<int>(row.GetInt("PORADIVSEKVENCI"));
    Poradi = static_cast<int>(row.GetInt("PORADIVYPOCTU"));
    PravaYes = row.GetFlag("POCITAPRAVOU");
    TCast = row.GetDouble("LICITEPLOTA");
    Level = row.GetDouble("HLADINA");
    CastSpeed = row.GetDouble("RYCHLOST");
    OdlitaDelkaStart = row.GetDouble("ODLITADELKA_START");
    OdlitaDelka = row.GetDouble("ODLITADELKA");
    chlazeni.Tvody = row.GetDouble("TVODY");
    chlazeni.Tokoli = row.GetDouble("TOKOLI");
    IDPrehrati = static_cast<int>(row.GetInt("IDPREHRATI"));
    IDPrasek = static_cast<int>(row.GetInt("IDPRASEK"));
    Prasek = row.GetString("PRASEK");
    chlazeni.NuChladiciKrivka = static_cast<int>(row.GetInt("IDCHKRIVKA"));
    chlazeni.NazevChladiciKrivka = row.GetString("CHKRIVKA");
}

bool TTechnology::LoadFromDB(TModelDb& db, TSekudarniChlazeni& chlazeni, double slabHeight) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(TabulkaTechnologie, "", rows, error)) {
        LogHlaseni(777, "Chyba čtení z databáze Technologie");
        return false;
    }
    // An empty table is a successful load: the defaults are what the database holds.
    FLoaded = true;
    if (rows.empty())
        return true;
    Key = rows.front().GetInt("ID");
    ReadRecord(rows.front(), chlazeni);
    // Runs after ReadRecord because the curve number comes from this row.
    if (chlazeni.NuChladiciKrivka > 0)
        chlazeni.LoadKrivka(db, chlazeni.NuChladiciKrivka, slabHeight);
    return true;
}

TDbTableWrite TTechnology::RecordWrite(const TSekudarniChlazeni& chlazeni) const {
    TDbRow row;
    SetKey(row, Key);
    row.SetString("TAVBA", Meltage);
    row.SetInt("NUTAVBA", NuMeltage);
    row.SetInt("SEKVENCE", Sekvence);
    row.SetInt("PORADIVSEKVENCI", PoradivSekvenci);
    row.SetInt("PORADIVYPOCTU", Poradi);
    row.SetFlag("POCITAPRAVOU", PravaYes);
    row.SetDouble("LICITEPLOTA", TCast);
    row.SetDouble("HLADINA", Level);
    row.SetDouble("RYCHLOST", CastSpeed);
    row.SetDouble("ODLITADELKA_START", OdlitaDelkaStart);
    row.SetDouble("ODLITADELKA", OdlitaDelka);
    row.SetInt("IDPREHRATI", IDPrehrati);
    row.SetInt("IDPRASEK", IDPrasek);
    row.SetString("PRASEK", Prasek);
    SetCoolingColumns(row, chlazeni);
    return {TabulkaTechnologie, {row}, {}, false, {}};
}

void TTechnology::SetCoolingColumns(TDbRow& row, const TSekudarniChlazeni& chlazeni) {
    row.SetDouble("TVODY", chlazeni.Tvody);
    row.SetDouble("TOKOLI", chlazeni.Tokoli);
    row.SetInt("IDCHKRIVKA", chlazeni.NuChladiciKrivka);
    row.SetString("CHKRIVKA", chlazeni.NazevChladiciKrivka);
}

// Only builds the write; with the same Key it updates the row RecordWrite would, and it reaches
// the database through a TModelDb::Write list like the one SaveToDB passes.
TDbTableWrite TTechnology::CoolingWrite(const TSekudarniChlazeni& chlazeni) const {
    TDbRow row;
    SetKey(row, Key);
    SetCoolingColumns(row, chlazeni);
    return {TabulkaTechnologie, {row}, {}, false, {}};
}

bool TTechnology::SaveToDB(TModelDb& db, const TSekudarniChlazeni& chlazeni) const {
    std::string error;
    // The database's error text is dropped; only message 326 is logged.
    if (!db.Write({RecordWrite(chlazeni)}, error)) {
        LogHlaseni(326, "Nepodařilo se zapsat tabulku technologie");
        return false;
    }
    return true;
}
