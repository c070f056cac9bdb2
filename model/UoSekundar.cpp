/*
 * Holds the secondary-cooling circuits and their cooling curves, and moves both between the model
 * and the database. Circuits are read from SEKUNDAR in ID order and written back as exactly
 * PocetOkruhu rows, keeping the IDs that were read and giving repeatable IDs to new circuits. A
 * curve is loaded by curve number and rounded slab thickness, one row per circuit. Public
 * accessors take a 0-based circuit and KrivkaRow maps it to the stored row. GetPrutokDleKrivky
 * turns a casting speed into a circuit flow by interpolating that circuit's curve and clamping the
 * result to the curve's limits.
 */
#include "model/UoSekundar.h"

#include "model/UoDef.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace {
const char* const TabulkaSekundar = "SEKUNDAR";
const char* const TabulkaKrivka = "CHLADICIKRIVKA";

void ReadCircuit(const TDbRow& row, TChladiciOkruh& okruh) {
    okruh.Key = row.GetInt("ID");
    okruh.SetOznaceni(row.GetString("NAZEV"));
    okruh.SetPrutok(row.GetDouble("PRUTOK"));
    okruh.SetTlakVoda(row.GetDouble("TLAK"));
    okruh.SetTlakVzduchu(row.GetDouble("TLAKVZDUCHU"));
    okruh.SetRychlost(row.GetDouble("RYCHLOST"));
    okruh.SetKorekce(row.GetDouble("KOREKCE"));
    okruh.PocetTrysek = static_cast<int>(row.GetInt("POCETTRYSEK"));
    okruh.MinPrutok = row.GetDouble("MINPRUTOK");
    okruh.MaxPrutok = row.GetDouble("MAXPRUTOK");
}
} // namespace

// FNCircle counts every Add alongside the vector.
TChladiciOkruh& TSekudarniChlazeni::Add() {
    FOkruhy.emplace_back();
    ++FNCircle;
    return FOkruhy.back();
}

// vector::at throws std::out_of_range on a bad index; a negative one becomes a huge size and fails
// the same way.
TChladiciOkruh& TSekudarniChlazeni::GetItem(int i) {
    return FOkruhy.at(static_cast<std::size_t>(i));
}

const TChladiciOkruh& TSekudarniChlazeni::GetItem(int i) const {
    return FOkruhy.at(static_cast<std::size_t>(i));
}

// Circuit c counted from 0 maps to stored row c + 1, matching the 1-based OKRUH column that
// ReadCurveRow uses directly; c 0 gives row 1.
int TSekudarniChlazeni::KrivkaRow(int c) {
    if (c < 0 || c >= MaxOkruhKrivky)
        throw std::out_of_range("cooling-curve circuit out of range");
    return c + 1;
}

double TSekudarniChlazeni::GetKrivkaV(int c, int i) const {
    return KrivkaV[KrivkaRow(c)].at(static_cast<std::size_t>(i));
}

double TSekudarniChlazeni::GetKrivkaPrutok(int c, int i) const {
    return KrivkaPrutok[KrivkaRow(c)].at(static_cast<std::size_t>(i));
}

double TSekudarniChlazeni::GetKrivkaMin(int c) const {
    return KrivkaMin[KrivkaRow(c)];
}

double TSekudarniChlazeni::GetKrivkaMax(int c) const {
    return KrivkaMax[KrivkaRow(c)];
}

void TSekudarniChlazeni::SetKrivkaBod(int c, int i, double v, double prutok) {
    const int k = KrivkaRow(c);
    KrivkaV[k].at(static_cast<std::size_t>(i)) = v;
    KrivkaPrutok[k].at(static_cast<std::size_t>(i)) = prutok;
}

void TSekudarniChlazeni::SetKrivkaMeze(int c, double minPrutok, double maxPrutok) {
    const int k = KrivkaRow(c);
    KrivkaMin[k] = minPrutok;
    KrivkaMax[k] = maxPrutok;
}

// Appends to the circuits already held; FLoaded is set only when the select succeeded.
void TSekudarniChlazeni::LoadFromDB(TModelDb& db) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(TabulkaSekundar, "ID", rows, error))
        throw std::runtime_error("SEKUNDAR: " + error);
    for (const TDbRow& row : rows)
        ReadCircuit(row, Add());
    FLoaded = true;
}

TDbRow TSekudarniChlazeni::CircuitRow(const TChladiciOkruh& okruh) {
    TDbRow row;
    SetKey(row, okruh.Key);
    row.SetString("NAZEV", okruh.GetOznaceni());
    row.SetDouble("PRUTOK", okruh.GetPrutok());
    row.SetDouble("TLAK", okruh.GetTlakVoda());
    row.SetDouble("TLAKVZDUCHU", okruh.GetTlakVzduchu());
    row.SetDouble("RYCHLOST", okruh.GetRychlost());
    row.SetDouble("KOREKCE", okruh.GetKorekce());
    row.SetInt("POCETTRYSEK", okruh.PocetTrysek);
    row.SetDouble("MINPRUTOK", okruh.MinPrutok);
    row.SetDouble("MAXPRUTOK", okruh.MaxPrutok);
    return row;
}

bool TSekudarniChlazeni::CircuitsWrite(TDbTableWrite& write) const {
    // The table always holds 13 circuits; a shorter list would leave it half written.
    if (OkruhuVSeznamu() < PocetOkruhu)
        return false;
    write = {TabulkaSekundar, {}, {}, false, {}};
    // A circuit no row was read for takes the ID i + 1 of a new database unless a circuit
    // read holds it, so each save writes the same row.
    std::set<std::int64_t> taken;
    // IDs of circuits that were read are collected first, so a keyless circuit never takes an ID
    // that a later circuit already holds.
    for (int i = 0; i < PocetOkruhu; ++i)
        if (GetItem(i).Key)
            taken.insert(*GetItem(i).Key);
    // Only the first PocetOkruhu circuits are written, even when the list is longer.
    for (int i = 0; i < PocetOkruhu; ++i) {
        TDbRow& row = write.Rows.emplace_back(CircuitRow(GetItem(i)));
        // E.g. a keyless circuit 2 would take ID 3, but if circuit 5 was read with key 3 this row
        // gets no ID here.
        if (!GetItem(i).Key && taken.insert(i + 1).second)
            row.SetInt("ID", i + 1);
    }
    return true;
}

bool TSekudarniChlazeni::SaveToDB(TModelDb& db) const {
    TDbTableWrite circuits;
    std::string error;
    // A list that is too short and a database error both log 455 and return false.
    if (!CircuitsWrite(circuits) || !db.Write({circuits}, error)) {
        LogHlaseni(455, "Chyba zápisu sekundárního chlazení");
        return false;
    }
    return true;
}

void TSekudarniChlazeni::ReadCurveRow(const TDbRow& row) {
    const std::int64_t k = row.GetInt("OKRUH");
    // Rows for a circuit outside 1..MaxOkruhKrivky are skipped without a message.
    if (k < 1 || k > MaxOkruhKrivky)
        return;
    static const std::array<const char*, BoduKrivky> sloupceV = {"V0", "V1", "V2",
                                                                 "V3", "V4", "V5"};
    static const std::array<const char*, BoduKrivky> sloupceP = {"PRUTOK0", "PRUTOK1", "PRUTOK2",
                                                                 "PRUTOK3", "PRUTOK4", "PRUTOK5"};
    for (int j = 0; j < BoduKrivky; ++j) {
        KrivkaV[k][j] = row.GetDouble(sloupceV[j]);
        KrivkaPrutok[k][j] = row.GetDouble(sloupceP[j]);
    }
    KrivkaMin[k] = row.GetDouble("MIN");
    KrivkaMax[k] = row.GetDouble("MAX");
}

bool TSekudarniChlazeni::LoadKrivka(TModelDb& db, int n, double slabHeight) {
    TDbRows rows;
    std::string error;
    // A thickness that is not finite or is too large to convert is refused with 477 before any
    // query; finite ones round ties to even, so 179.5 and 180.5 both select 180.
    const bool platnaVyska = std::isfinite(slabHeight) && std::fabs(slabHeight) < 1e9;
    // The curves are tabulated by whole millimetres of slab thickness (ties to even).
    const TDbParams params = {
        {"KRIVKA", std::int64_t{n}},
        {"ROZMER", static_cast<std::int64_t>(platnaVyska ? std::nearbyint(slabHeight) : 0)}};
    if (!platnaVyska || !db.Select(TabulkaKrivka, params, "OKRUH", rows, error)) {
        LogHlaseni(477, "Chyba čtení chladicí křivky");
        return false;
    }
    if (rows.empty()) {
        LogHlaseni(451, "Uvedená chladicí křivka neexistuje");
        return false;
    }
    // Name and curve number come from the first row, the lowest OKRUH; circuits with no row keep
    // their previous curve.
    NazevChladiciKrivka = rows.front().GetString("NAZEV");
    NuChladiciKrivka = static_cast<int>(rows.front().GetInt("KRIVKA"));
    for (const TDbRow& row : rows)
        ReadCurveRow(row);
    return true;
}

double TSekudarniChlazeni::GetPrutokDleKrivky(int c, double v) const {
    const int k = KrivkaRow(c);
    const TKrivka& V = KrivkaV[k];
    const TKrivka& P = KrivkaPrutok[k];
    double prutok = GetItem(c).GetPrutok();
    // A first speed of 0 or less means the circuit has no curve and keeps its own flow, which is
    // still clamped below.
    if (V[0] > 0.0) {
        if (v <= V[0]) {
            prutok = P[0];
        } else {
            // Segments up to the first point whose speed is not positive; above the last
            // point the circuit keeps its own flow.
            for (int j = 0; j + 1 < BoduKrivky && V[j + 1] > 0.0; ++j) {
                if (V[j] < v && v <= V[j + 1]) {
                    // E.g. speeds 0.5 and 1.0 with flows 100 and 150: v 0.8 gives 100 + 50 / 0.5 ×
                    // 0.3 = 130.
                    prutok = P[j] + (P[j + 1] - P[j]) / (V[j + 1] - V[j]) * (v - V[j]);
                    break;
                }
            }
        }
    }
    // Minimum first, then maximum: with both limits 0 (no curve loaded) the flow is 0.
    if (prutok < KrivkaMin[k])
        prutok = KrivkaMin[k];
    if (prutok > KrivkaMax[k])
        prutok = KrivkaMax[k];
    return prutok;
}
