// Geometry of the curved casting machine along the strand: mould, the arc of the
// machine radius with its bending part, the straight part and the torch-cutting zone,
// and up to 20 machine segments. Lengths in mm from the top of the machine.
#pragma once

#include "model/UoDatabase.h"
#include "platform/Workbook.h"

#include <array>
#include <filesystem>
#include <string>

enum TTypStroje { Tbrama = 0, Tsochor = 1, Tkulatina = 2 };

class TStroj {
public:
    static constexpr int MaxSegmentu = 20;
    // The strand number lies within these bounds (the editor's field and the workbook).
    static constexpr int MinStrand = 1;
    static constexpr int MaxStrand = 10;

    std::string Name = "Dolmira";
    TTypStroje TypStroje = Tbrama;
    int Strand = 8;           // strand count of the machine
    double CrystHeight = 900; // mould height
    double Radius = 8925;     // machine radius
    double Angle = 90;        // arc angle, degrees
    double CurvePart = 0;     // bending part
    double StraightPart = 4000;
    double Burning = 500;      // torch-cutting zone
    double UppCrystPart = 400; // upper mould part above the arc
    int NSegmentu = 11;        // segments in use, at most MaxSegmentu
    int iSegment = 0;          // current segment of the editors and viewers

    // ID of the STROJ record last loaded (0 until then); written back on save.
    int ID = 0;
    // Entry i belongs to the segment whose row has the ID SegmentKey[i] (none: a new one).
    std::array<TDbKey, MaxSegmentu> SegmentKey{};
    std::array<std::string, MaxSegmentu> NazevSegmentu;
    std::array<double, MaxSegmentu> KotaStart{};
    std::array<double, MaxSegmentu> KotaEnd{};
    std::array<double, MaxSegmentu> SirkaStart{};
    std::array<double, MaxSegmentu> SirkaEnd{};

    TStroj();

    // Machine length: the quarter arc of the radius plus the straight lengths
    // (Angle and CrystHeight do not enter).
    double GetDelka() const;
    // Segment values with the index clamped to 0 .. MaxSegmentu - 1.
    double GetKotaEnd(int i) const;
    const std::string& GetNazevSegmentu(int i) const;

    // The main values from cells B3..B11 of the machine workbook's first sheet. A missing
    // or unreadable workbook, or a dimension cell without a number its property can hold
    // (the strand number a whole one within its bounds), is logged and changes nothing.
    // Segments, type and segment count are not touched. progress is the workbook reader's
    // (a false answer cancels).
    bool LoadFromXls(const std::filesystem::path& file, const TWorkbookProgress& progress = {});

    // STROJ (first record by ID) and SEGMENTY (rows in ID order, IDs 1..20, each entry
    // keeping its row's ID). A database error returns false with error set and changes
    // nothing.
    bool LoadFromDB(TModelDb& db, std::string* error = nullptr);
    // Writes STROJ and SEGMENTY in one transaction: the machine record under its ID (1 when
    // none was read) and the NSegmentu segments each under its own ID, a new one under a
    // fresh ID with the machine's ID in IDSTROJ. Segment rows read and no longer in use
    // are removed; rows the load skipped, a segment's note (POZNAMKA) and the IDSTROJ of
    // a segment read keep their stored values.
    bool SaveToDB(TModelDb& db, std::string* error = nullptr) const;
};
