// Support rolls of each strand face with the heat they carry away by contact.
#pragma once

#include "model/UoDatabase.h"
#include "model/UoDef.h"

#include <string>

// One support roll.
class TValec {
public:
    int GetTag() const { return 3269009; }
    // Position of the roll axis along the strand from the top of the mould, mm.
    double GetZ() const { return FZ; }
    void SetZ(double v) { FZ = v; }
    double GetPrumer() const { return FPrumer; } // mm
    void SetPrumer(double v) { FPrumer = v; }
    int GetPocet() const { return FPocet; }
    void SetPocet(int v) { FPocet = v; }
    double GetDelka() const { return FDelka; } // mm
    void SetDelka(double v) { FDelka = v; }
    double GetTvalce() const { return FTvalce; } // roll surface, °C
    void SetTvalce(double v) { FTvalce = v; }
    double GetAlfa() const { return FAlfa; } // roll to surroundings, W/m²K
    void SetAlfa(double v) { FAlfa = v; }
    double GetTOkoli() const { return FTOkoli; } // °C
    void SetTOkoli(double v) { FTOkoli = v; }
    double GetVzdalenost() const { return FVzdalenost; }
    void SetVzdalenost(double v) { FVzdalenost = v; }
    const std::string& GetNazev() const { return FNazev; }
    void SetNazev(const std::string& v) { FNazev = v; }
    // Heat flow carried away through the roll, W.
    double GetQtok() const { return FQtok; }

    // Convection and radiation (emissivity 0.5) from half the roll's cylindrical surface
    // to its surroundings. A roll colder than its surroundings carries nothing away.
    void ComputeQtok();

private:
    double FZ = 0.0;
    double FPrumer = 0.0;
    int FPocet = 0;
    double FDelka = 0.0;
    double FTvalce = 0.0;
    double FAlfa = 0.0;
    double FTOkoli = 0.0;
    double FVzdalenost = 0.0;
    std::string FNazev;
    double FQtok = 0.0;
};

// Rolls are appended to a face with Add and read with GetItem (see TFaceList).
class TValce : public TFaceList<TValec> {
public:
    int GetTag() const { return 3269010; }

    // Appends the rolls of VALCE_VR, VALCE_MR and VALCE_BOK, in that order, and computes
    // their heat flows. A database error throws std::runtime_error; rolls read before stay.
    void LoadFromDB(TModelDb& db);

    // Row and face the machine editor is filling.
    int ActivRow = 0;
    TSideType ActivSide = MalyR;

private:
    void LoadFace(TModelDb& db, const std::string& table, TSideType side);
};
