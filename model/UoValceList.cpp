/*
 * Loads the support rolls of the three strand faces from the model database and works out the heat
 * each roll carries away. LoadFromDB reads one table per face through LoadFace, which appends one
 * roll per row to that face and calls ComputeQtok only once all the roll's fields are set.
 */
#include "model/UoValceList.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

void TValec::ComputeQtok() {
    // Half the cylindrical surface faces the strand side being cooled; mm² to m².
    const double plocha = std::numbers::pi * FPrumer * FDelka / 2.0 * 1e-6;
    const double qk = plocha * FAlfa * (FTvalce - FTOkoli);
    // The negated test also catches NaN, so a negative or unreadable convective term gives zero
    // and skips the radiation term.
    if (!(qk >= 0.0)) {
        FQtok = 0.0;
        return;
    }
    // Kelvin divided by 100 keeps 5.67 in its scaled Stefan-Boltzmann form; for example, 200 °C
    // gives 4.73, and 4.73⁴ is about 500.5.
    const double tv = (FTvalce + 273.0) / 100.0;
    const double to = (FTOkoli + 273.0) / 100.0;
    const double qr = plocha * 0.5 * 5.67 * (tv * tv * tv * tv - to * to * to * to);
    const double q = qk + qr;
    FQtok = std::isfinite(q) ? q : 0.0;
}

void TValce::LoadFace(TModelDb& db, const std::string& table, TSideType side) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(table, "ID", rows, error))
        throw std::runtime_error(table + ": " + error);
    for (const TDbRow& row : rows) {
        TValec& valec = Add(side);
        valec.SetZ(row.GetDouble("Z"));
        valec.SetPocet(1);
        valec.SetNazev(row.GetString("NAZEV"));
        valec.SetPrumer(row.GetDouble("PRUMER"));
        valec.SetDelka(row.GetDouble("DELKA"));
        valec.SetAlfa(row.GetDouble("ALFA"));
        valec.SetTOkoli(row.GetDouble("TOKOLI"));
        valec.SetTvalce(row.GetDouble("TVALCE"));
        valec.SetVzdalenost(row.GetDouble("VZDALENOST"));
        valec.ComputeQtok();
    }
}

void TValce::LoadFromDB(TModelDb& db) {
    LoadFace(db, "VALCE_VR", VelkyR);
    LoadFace(db, "VALCE_MR", MalyR);
    LoadFace(db, "VALCE_BOK", Bok);
}
