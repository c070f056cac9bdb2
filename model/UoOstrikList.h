// Spray plan: for each strand face the rows of secondary-cooling nozzles along the
// strand, in the order of the database (by ID), not of their position.
#pragma once

#include "model/UoDatabase.h"
#include "model/UoDef.h"

#include <string>

// One spray row.
class TOstrik {
public:
    // Position of the row along the strand from the top of the mould, mm.
    double GetZ() const { return FZ; }
    void SetZ(double v) { FZ = v; }
    const std::string& GetTryska() const { return FTryska; }
    void SetTryska(const std::string& v) { FTryska = v; }
    // Lateral offset of the row centre from the strand centre line, mm.
    double GetVyoseni() const { return FVyoseni; }
    void SetVyoseni(double v) { FVyoseni = v; }
    // 0 nozzles: a dry row (a position without water).
    int GetPocetTrysek() const { return FPocetTrysek; }
    void SetPocetTrysek(int v) { FPocetTrysek = v; }
    // Secondary-cooling circuit feeding the row, counted from 1.
    int GetOkruh() const { return FOkruh; }
    void SetOkruh(int v) { FOkruh = v; }
    double GetRoztec() const { return FRoztec; }
    void SetRoztec(double v) { FRoztec = v; }
    double GetVzdalenost() const { return FVzdalenost; }
    void SetVzdalenost(double v) { FVzdalenost = v; }
    // Nozzle type: position in the nozzle-type list, counted from 1.
    int GetExperiment() const { return FExperiment; }
    void SetExperiment(int v) { FExperiment = v; }
    int GetNuExperiment() const { return FNuExperiment; }
    void SetNuExperiment(int v) { FNuExperiment = v; }
    double GetTPovrch() const { return FTPovrch; }
    void SetTPovrch(double v) { FTPovrch = v; }
    double GetTOkoli() const { return FTOkoli; }
    void SetTOkoli(double v) { FTOkoli = v; }

private:
    double FZ = 0.0;
    std::string FTryska;
    double FVyoseni = 0.0;
    int FPocetTrysek = 0;
    int FOkruh = 0;
    double FRoztec = 0.0;
    double FVzdalenost = 0.0;
    int FExperiment = 0;
    int FNuExperiment = 0;
    double FTPovrch = 0.0;
    double FTOkoli = 0.0;
};

// Rows are appended to a face with Add and read with GetItem (see TFaceList).
class TOstrikPlan : public TFaceList<TOstrik> {
public:
    // Appends the rows of TRYSKY_VR, TRYSKY_MR and TRYSKY_BOK, in that order. The start-up
    // load sequence handles failures: a database error throws std::runtime_error, and the
    // rows read before it stay.
    void LoadFromDB(TModelDb& db);

    // Row and face the machine editor is filling.
    int ActivRow = 0;
    TSideType ActivSide = MalyR;

private:
    void LoadFace(TModelDb& db, const std::string& table, TSideType side);
};
