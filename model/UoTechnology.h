// Casting technology of the current heat: heat identifier and its place in the
// sequence, casting temperature, meniscus level, casting speed and cast length; the
// superheat over the liquidus and a recommended casting speed for a superheat, from
// the superheat table row of the slab thickness and steel group.
#pragma once

#include "model/UoDatabase.h"
#include "model/UoSekundar.h"

#include <string>

class TTechnology {
public:
    int GetIDClass() const { return 800400; }

    std::string Meltage = "000000"; // heat identifier; names the result files
    int NuMeltage = 0;
    int Sekvence = 0;
    int PoradivSekvenci = 0;
    int Poradi = 0; // number of the last result of the calculation
    int Side = 0;
    double TCast = 1580.0;         // casting temperature, °C
    double Level = 0.0;            // meniscus level below the top of the mould, mm
    double CastSpeed = 1.0;        // m/min
    bool PravaYes = true;          // the right half of the strand is computed
    double OdlitaDelkaStart = 0.0; // m
    double OdlitaDelka = 0.0;      // m

    // Carried through load and save.
    int IDPrehrati = 0;
    int IDPrasek = 0;
    std::string Prasek;
    // Superheat table row: points (°C) and speeds (m/min).
    double PrehratiNizke = 0.0;
    double PrehratiStredni = 0.0;
    double PrehratiVysoke = 0.0;
    double RychlostNizke = 0.0;
    double RychlostStredni = 0.0;
    double RychlostVysoke = 0.0;
    double OdchylkaPlus = 0.0;
    double OdchylkaMinus = 0.0;

    // Superheat TCast - tLikvidus (°C) of the steel; a superheat that is not positive
    // logs 474 and reads as 0. Computed afresh at every read.
    double GetPrehrati(double tLikvidus) const;
    // A written superheat is kept apart; the computed value does not read it.
    void SetPrehrati(double v) { FPrehrati = v; }

    // Reads the superheat table row of the slab thickness (mm, rounded) and steel group.
    // Returns true when a row was read; otherwise logs 874 and keeps the values.
    bool LoadPrehrati(TModelDb& db, double slabHeight, int skupinaOceli);
    // Recommended casting speed (m/min) for a superheat s (°C): flat below the low and
    // above the high point, linear between the points.
    double GetRychlostDlePrehrati(double s) const;

    // Reads the TECHNOLOGIE record, with the secondary cooling's temperatures and cooling
    // curve (loaded for the slab thickness when its number is above 0). Logs 777 on failure.
    bool LoadFromDB(TModelDb& db, TSekudarniChlazeni& chlazeni, double slabHeight);
    bool LoadedFromDB() const { return FLoaded; }
    TDbKey Key = 1; // ID of the record read
    // Writes the TECHNOLOGIE record back to the row it was read from (ID 1 when none was),
    // in one transaction; logs 326 on failure.
    bool SaveToDB(TModelDb& db, const TSekudarniChlazeni& chlazeni) const;
    // What SaveToDB writes: the record with the secondary cooling's columns.
    TDbTableWrite RecordWrite(const TSekudarniChlazeni& chlazeni) const;
    // The secondary cooling's columns of the record alone (water and ambient temperature,
    // cooling curve), the other columns kept as stored.
    TDbTableWrite CoolingWrite(const TSekudarniChlazeni& chlazeni) const;

private:
    double FPrehrati = 0.0;
    bool FLoaded = false;

    void ReadRecord(const TDbRow& row, TSekudarniChlazeni& chlazeni);
    static void SetCoolingColumns(TDbRow& row, const TSekudarniChlazeni& chlazeni);
    void ReadPrehratiRow(const TDbRow& row);
};
