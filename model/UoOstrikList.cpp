/*
 * Fills the spray plan from the database, one table per face, each read in ID order and appended
 * row by row to that face's list.
 */
#include "model/UoOstrikList.h"

#include <stdexcept>

// A failed select throws before any row of that table is added; rows are appended, so rows already
// in the list stay and a repeated load adds them again.
void TOstrikPlan::LoadFace(TModelDb& db, const std::string& table, TSideType side) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(table, "ID", rows, error))
        throw std::runtime_error(table + ": " + error);
    for (const TDbRow& row : rows) {
        TOstrik& ostrik = Add(side);
        ostrik.SetZ(row.GetDouble("Z_SOURADNICE"));
        ostrik.SetVyoseni(row.GetDouble("VYOSENI"));
        ostrik.SetPocetTrysek(static_cast<int>(row.GetInt("POCETTRYSEK")));
        ostrik.SetTryska(row.GetString("TRYSKA"));
        ostrik.SetOkruh(static_cast<int>(row.GetInt("OKRUH")));
        ostrik.SetRoztec(row.GetDouble("ROZTEC"));
        ostrik.SetVzdalenost(row.GetDouble("VZDALENOST"));
        ostrik.SetExperiment(static_cast<int>(row.GetInt("EXPERIMENT")));
        ostrik.SetTOkoli(row.GetDouble("TOKOLI"));
        ostrik.SetTPovrch(row.GetDouble("TPOVRCH"));
    }
}

void TOstrikPlan::LoadFromDB(TModelDb& db) {
    LoadFace(db, "TRYSKY_VR", VelkyR);
    LoadFace(db, "TRYSKY_MR", MalyR);
    LoadFace(db, "TRYSKY_BOK", Bok);
}
