#include "model/UoOstrikList.h"

#include <stdexcept>

TOstrik& TOstrikPlan::Add(TSideType side) {
    std::deque<TOstrik>& face = FRows.at(side);
    face.emplace_back();
    if (static_cast<int>(face.size()) > FCapacity)
        FCapacity += 10;
    return face.back();
}

TOstrik& TOstrikPlan::GetItem(int row, TSideType side) {
    return FRows.at(side).at(static_cast<std::size_t>(row));
}

const TOstrik& TOstrikPlan::GetItem(int row, TSideType side) const {
    return FRows.at(side).at(static_cast<std::size_t>(row));
}

int TOstrikPlan::GetCount(TSideType side) const {
    return static_cast<int>(FRows.at(side).size());
}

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
