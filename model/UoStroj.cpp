#include "model/UoStroj.h"

#include "model/UoDef.h"
#include "platform/NumberText.h"
#include "platform/Workbook.h"

#include <algorithm>
#include <set>
#include <bitset>
#include <cmath>
#include <iterator>
#include <numbers>

namespace fs = std::filesystem;

namespace {
// SOCHORY is a yes/no flag for billet machines; a round machine is kept as "K", which
// every flag reader still takes as "not a billet machine".
std::string sochoryText(TTypStroje typ) {
    switch (typ) {
    case Tsochor:
        return "A";
    case Tkulatina:
        return "K";
    default:
        return "N";
    }
}

TTypStroje typFromSochory(const std::string& text) {
    if (text == "A")
        return Tsochor;
    if (text == "K")
        return Tkulatina;
    return Tbrama;
}

int clampSegment(int i) {
    return std::clamp(i, 0, TStroj::MaxSegmentu - 1);
}

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}
} // namespace

TStroj::TStroj() {
    for (int i = 0; i < MaxSegmentu; ++i)
        NazevSegmentu[i] = "Seg." + std::to_string(i);
    const double ends[] = {1740,  3270,  4820,  6640,  8540,  10500,
                           12200, 14170, 16105, 18075, 20025, 21956};
    std::copy(std::begin(ends), std::end(ends), KotaEnd.begin());
}

double TStroj::GetDelka() const {
    return Radius * std::numbers::pi / 2 + UppCrystPart + CurvePart + StraightPart + Burning;
}

double TStroj::GetKotaEnd(int i) const {
    return KotaEnd[clampSegment(i)];
}

const std::string& TStroj::GetNazevSegmentu(int i) const {
    return NazevSegmentu[clampSegment(i)];
}

namespace {
// The machine's dimensions in column B of the first sheet.
struct TDimensionCell {
    const char* Ref;
    double TStroj::*Property;
};
constexpr TDimensionCell DimensionCells[] = {
    {"B4", &TStroj::CrystHeight}, {"B5", &TStroj::UppCrystPart}, {"B6", &TStroj::Radius},
    {"B7", &TStroj::Angle},       {"B8", &TStroj::CurvePart},    {"B9", &TStroj::StraightPart},
    {"B10", &TStroj::Burning}};

// The whole-number dimensions, each with the bounds of its field.
struct TWholeCell {
    const char* Ref;
    int TStroj::*Property;
    int Min, Max;
};
constexpr TWholeCell WholeCells[] = {
    {"B11", &TStroj::Strand, TStroj::MinStrand, TStroj::MaxStrand}};

bool leftOutCell(const TWorkbook& wb, const std::string& place) {
    const auto& places = wb.LeftOut().Places;
    return std::find(places.begin(), places.end(), place) != places.end();
}

// The number a dimension cell holds; false with the reason when it holds none. A number
// stored as text ("1000", " 12,5 ") is read as the numbers of the settings file are, with
// either decimal separator: a workbook's text carries the separator of whoever typed it.
bool dimension(const TWorkbook& wb, const char* ref, double& value, std::string& why) {
    const TWorkbookSheet& s = wb.Sheet(0);
    const TWorkbookCell& cell = s.Cell(ref);
    const std::string place = s.Name() + "!" + ref;
    if (cell.Kind == TCellKind::Number || cell.Kind == TCellKind::Date ||
        (cell.Kind == TCellKind::Formula && !std::isnan(cell.Number))) {
        value = cell.Number;
        return true;
    }
    if (cell.Kind == TCellKind::Text && ReadStoredNumber(cell.Text, value))
        return true;
    if (leftOutCell(wb, place))
        why = "buňku " + place + " nelze přečíst";
    else if (cell.IsEmpty())
        why = "buňka " + place + " je prázdná";
    else
        why = "buňka " + place + " neobsahuje číslo";
    return false;
}

// A whole-number dimension: a number without a fraction within the field's bounds.
bool wholeDimension(const TWorkbook& wb, const TWholeCell& c, int& value, std::string& why) {
    double number = 0;
    if (!dimension(wb, c.Ref, number, why))
        return false;
    if (number != std::trunc(number) || number < c.Min || number > c.Max) {
        why = "buňka " + wb.Sheet(0).Name() + "!" + c.Ref + " neobsahuje celé číslo od " +
              std::to_string(c.Min) + " do " + std::to_string(c.Max);
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// Every dimension into a copy of the machine; false with the reason at the first cell
// without a value the property can hold.
bool readDimensions(const TWorkbook& wb, TStroj& m, std::string& why) {
    for (const TDimensionCell& c : DimensionCells)
        if (!dimension(wb, c.Ref, m.*c.Property, why))
            return false;
    for (const TWholeCell& c : WholeCells)
        if (!wholeDimension(wb, c, m.*c.Property, why))
            return false;
    return true;
}
} // namespace

// The dimensions are read whole before any is taken: a cell without a value its property
// can hold refuses the workbook and the machine stays as it was.
bool TStroj::LoadFromXls(const fs::path& file, const TWorkbookProgress& progress) {
    const std::string name = file.string();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        LogHlaseni(904, "Soubor stroje " + name + " neexistuje");
        return false;
    }
    TWorkbook wb;
    std::string error;
    if (!wb.Load(file, &error, progress) || wb.SheetCount() == 0) {
        LogHlaseni(906, "Soubor stroje " + name +
                            " nelze přečíst: " + (error.empty() ? "sešit nemá list" : error));
        return false;
    }
    TStroj read = *this;
    if (!readDimensions(wb, read, error)) {
        LogHlaseni(906, "Soubor stroje " + name + " nelze přečíst: " + error);
        return false;
    }
    const std::string nameCell = wb.Sheet(0).Name() + "!B3";
    if (leftOutCell(wb, nameCell)) {
        LogHlaseni(906, "Soubor stroje " + name + " nelze přečíst: buňku " + nameCell +
                            " nelze přečíst");
        return false;
    }
    if (wb.LeftOut().Count > 0)
        LogHlaseni(908, "Soubor stroje " + name + ": " + wb.LeftOut().Describe());
    read.Name = wb.Sheet(0).Cell("B3").Display('.', wb.DateSystem());
    *this = std::move(read);
    LogHlaseni(905, "Soubor stroje " + name + " načten");
    return true;
}

namespace {
void readMachine(TStroj& m, const TDbRow& r) {
    m.ID = static_cast<int>(r.GetInt("ID"));
    m.Name = r.GetString("NAZEV");
    m.CrystHeight = r.GetDouble("VYSKAKRYSTAL");
    m.UppCrystPart = r.GetDouble("HORHIKRYSTAL");
    m.Radius = r.GetDouble("POLOMER");
    m.Angle = r.GetDouble("UHEL");
    m.CurvePart = r.GetDouble("ZAKRIVENACAST");
    m.StraightPart = r.GetDouble("ROVNACAST");
    m.Burning = r.GetDouble("PALENI");
    m.Strand = static_cast<int>(r.GetInt("PROUD"));
    m.TypStroje = typFromSochory(r.GetString("SOCHORY"));
}

// Rows whose ID has no place in the arrays are skipped with a message. Accepted rows fill
// the slots in ID order, so a gap in the IDs neither loses a segment at the next save
// nor leaves a slot between them holding values no row gave.
void readSegments(TStroj& m, const TDbRows& rows) {
    std::size_t k = 0;
    std::int64_t lastId = 0;
    for (const TDbRow& r : rows) {
        std::int64_t id = r.GetInt("ID", 0);
        if (id < 1 || id > TStroj::MaxSegmentu || id == lastId) {
            LogHlaseni(907, "Segment stroje s ID " + std::to_string(id) +
                                " je mimo rozsah 1 až 20, vynechán");
            continue;
        }
        lastId = id;
        m.SegmentKey[k] = id;
        m.NazevSegmentu[k] = r.GetString("NAZEV");
        m.KotaStart[k] = r.GetDouble("KOTA_START");
        m.KotaEnd[k] = r.GetDouble("KOTA_END");
        m.SirkaStart[k] = r.GetDouble("SIRKA_START");
        m.SirkaEnd[k] = r.GetDouble("SIRKA_END");
        ++k;
    }
    if (k > 0)
        m.NSegmentu = static_cast<int>(k);
}
} // namespace

bool TStroj::LoadFromDB(TModelDb& db, std::string* error) {
    TDbRows machine, segments;
    std::string why;
    if (!db.SelectAll("STROJ", "ID", machine, why) ||
        !db.SelectAll("SEGMENTY", "ID", segments, why)) {
        setError(error, why);
        return false;
    }
    if (!machine.empty())
        readMachine(*this, machine.front());
    SegmentKey = {};
    readSegments(*this, segments);
    return true;
}

bool TStroj::SaveToDB(TModelDb& db, std::string* error) const {
    if (!db.IsConnected()) {
        setError(error, "databáze není připojena");
        return false;
    }
    const std::int64_t machineId = ID != 0 ? ID : 1;
    TDbRow m;
    m.SetInt("ID", machineId);
    m.SetString("NAZEV", Name);
    m.SetDouble("VYSKAKRYSTAL", CrystHeight);
    m.SetDouble("HORHIKRYSTAL", UppCrystPart);
    m.SetDouble("POLOMER", Radius);
    m.SetDouble("UHEL", Angle);
    m.SetDouble("ZAKRIVENACAST", CurvePart);
    m.SetDouble("ROVNACAST", StraightPart);
    m.SetDouble("PALENI", Burning);
    m.SetInt("PROUD", Strand);
    m.SetString("SOCHORY", sochoryText(TypStroje));

    TDbTableWrite segments{"SEGMENTY", {}, {}, false, {}};
    const int used = std::clamp(NSegmentu, 0, MaxSegmentu);
    // A segment no row was read for takes the ID i + 1 of a new database unless a segment
    // read holds it (every row of IDs 1..20 is read), so each save writes the same row.
    std::set<std::int64_t> taken;
    for (int i = 0; i < used; ++i)
        if (const TDbKey& key = SegmentKey[static_cast<std::size_t>(i)])
            taken.insert(*key);
    for (int i = 0; i < MaxSegmentu; ++i) {
        const TDbKey& key = SegmentKey[static_cast<std::size_t>(i)];
        if (i >= used) {
            if (key)
                segments.Remove.push_back(*key);
            continue;
        }
        TDbRow& r = segments.Rows.emplace_back();
        SetKey(r, key);
        if (!key) {
            if (taken.insert(i + 1).second)
                r.SetInt("ID", i + 1);
            r.SetInt("IDSTROJ", machineId);
        }
        r.SetString("NAZEV", NazevSegmentu[i]);
        r.SetDouble("KOTA_START", KotaStart[i]);
        r.SetDouble("KOTA_END", KotaEnd[i]);
        r.SetDouble("SIRKA_START", SirkaStart[i]);
        r.SetDouble("SIRKA_END", SirkaEnd[i]);
    }
    std::string why;
    if (!db.Write({{"STROJ", {m}, {}, false, {}}, segments}, why)) {
        setError(error, why);
        return false;
    }
    return true;
}
