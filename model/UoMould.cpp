/*
 * Computes the mould's heat balance from each plate's cooling-water rise and flow, the oscillation
 * quantities, and per-slice face maps of heat flux, coefficient, surface and water temperature,
 * and loads and saves the plate and distribution rows. ComputeToky stores the plate heats and mean
 * fluxes that ComputeRozlozeni reads through TFaceSpec, so it must run first. GetTstrip stores
 * tstrip_, which GetDvrasky and GetQprasku read. ComputeRozlozeni builds every map in local
 * storage and moves it into the members only after all faces succeed. LoadFromDB fills PlatesKey
 * and RozlozeniKey, which SaveToDB uses to write each row back under its ID.
 */
#include "model/UoMould.h"

#include "model/UoFileT.h"

#include <cmath>
#include <numbers>
#include <set>

namespace {

// Column names of the plate water, in the order of the stored record.
struct TPlateColumn {
    const char* column;
    double TMould::*field;
};
// ReadPlates and PlatesRow both walk this one table, so reading and writing always use the same
// columns and fields.
const TPlateColumn PlateColumns[] = {
    {"TVODAVSTUP_VR", &TMould::TvVstupVr},
    {"TVODAVYSTUP_VR", &TMould::TvVystupVr},
    {"PRUTOK_VR", &TMould::PrutokVr},
    {"TVODAVSTUP_MR", &TMould::TvVstupMr},
    {"TVODAVYSTUP_MR", &TMould::TvVystupMr},
    {"PRUTOK_MR", &TMould::PrutokMr},
    {"TVODAVSTUP_LEVY", &TMould::TvVstupBokLv},
    {"TVODAVYSTUP_LEVY", &TMould::TvVystupBokLv},
    {"PRUTOK_LEVY", &TMould::PrutokBokLv},
    {"TVODAVSTUP_PRAVY", &TMould::TvVstupBokPr},
    {"TVODAVYSTUP_PRAVY", &TMould::TvVystupBokPr},
    {"PRUTOK_PRAVY", &TMould::PrutokBokPr},
    {"AMPOSC", &TMould::Amplituda},
    {"FREOSC", &TMould::Frekvence},
};

// Indexed by transverse point i, in step with the last index of RozlozeniBod.
const char* const BodColumns[TMould::PocetBodu] = {"BOD0", "BOD1", "BOD2", "BOD3", "BOD4"};

// One face of the mould maps: its distribution type, plate and node spacing.
struct TFaceSpec {
    // Selects the FaceSurface accessor and the slot in the map arrays.
    TSideType face;
    // Index into RozlozeniZ, RozlozeniX and RozlozeniBod.
    int typ;
    int n;     // nodes across the face
    double d;  // node spacing, mm
    double mQ; // mean plate flux, W/m²
    double Q;  // plate heat, W
    double Tin, Tout;
    double polovina; // 2 on the wide faces: the model covers half the width
};

// tok, alfa and povrch are [slice][node]; voda is [slice].
struct TFaceMap {
    T2Ddouble tok, alfa, povrch;
    T1Ddouble voda;
};

// Any face other than MalyR and VelkyR reads the side surface.
double FaceSurface(const TTemperatureFile& pole, TSideType face, int node, int slice) {
    switch (face) {
    case MalyR:
        return pole.GetTPovrchMalyR(node, slice);
    case VelkyR:
        return pole.GetTPovrchVelkyR(node, slice);
    default:
        return pole.GetTPovrchBok(node, slice);
    }
}

// End cells count half.
double CellWidth(int index, int count, double step) {
    // The weights for count 5 and step 10 are 5,10,10,10,5, which total (count-1)·step = 40. With
    // count 1 the single cell gets step/2.
    return (index == 0 || index == count - 1) ? step / 2.0 : step;
}

} // namespace

// ---------------------------------------------------------------- level, balance, strip

double TMould::GetHladina(const std::optional<double>& technologyLevel) const {
    // With no technology the level falls back to 100 mm.
    if (!technologyLevel)
        return 100.0;
    // A negative level is logged and replaced by the same 100 mm fallback.
    if (*technologyLevel < 0) {
        LogHlaseni(685, "Chybná hodnota hladiny oceli v krystalizátoru");
        return 100.0;
    }
    return *technologyLevel;
}

double TMould::PlateHeat(double dT, double flow) {
    // Flow in l/min becomes m³/s after /1000 and /60. For example, dT 5 and flow 2600 give
    // 1000·4183·5·2600/1000/60 ≈ 906 317 W.
    return HustotaVody * KapacitaVody * dT * flow / 1000.0 / 60.0;
}

void TMould::ComputeToky(const TMouldInputs& in) {
    QMR = PlateHeat(DtMr(), PrutokMr);
    QVR = PlateHeat(DtVr(), PrutokVr);
    QPr = PlateHeat(DtBokPr(), PrutokBokPr);
    QLv = PlateHeat(DtBokLv(), PrutokBokLv);
    // This is the cooled length below the level times the plate width, in m². For example,
    // (900−100)·1500/1e6 = 1.2 m². Both wide plates share aw and both narrow plates share an. The
    // plate heats are already stored when either area check throws.
    double aw = (in.CrystHeight - in.Level) * in.Width / 1e6;
    double an = (in.CrystHeight - in.Level) * in.Height / 1e6;
    if (aw == 0.0 || !std::isfinite(aw))
        throw EMouldError("Nulová plocha široké desky krystalizátoru");
    mQMR = QMR / aw;
    mQVR = QVR / aw;
    if (an == 0.0 || !std::isfinite(an))
        throw EMouldError("Nulová plocha úzké desky krystalizátoru");
    mQPr = QPr / an;
    mQLv = QLv / an;
    // The left plate and the two fixed extra terms count here.
    Qcelkovy = QVR + QMR + QPr + QLv + Qdalsi1 + Qdalsi2;
    if (RozdilTeplot == 0.0)
        throw EMouldError("Nulový teplotní rozdíl krystalizátoru");
    // For example, 906 317 W / 1.2 m² / 1350 K ≈ 559 W/m²K.
    HTCMR = mQMR / RozdilTeplot;
    HTCVR = mQVR / RozdilTeplot;
    HTCPr = mQPr / RozdilTeplot;
    HTCLv = mQLv / RozdilTeplot;
}

namespace {

// 60/ω · arccos(1000 v / (ω A)), or nothing when the frequency or amplitude is zero or
// the casting speed exceeds the peak mould velocity.
std::optional<double> NegativeStrip(double frekvence, double amplituda, double castSpeed) {
    // Frekvence is per minute, hence the 60 in the result.
    double omega = 2.0 * std::numbers::pi * frekvence;
    double peak = omega * amplituda;
    if (omega == 0.0 || peak == 0.0)
        return std::nullopt;
    double arg = 1000.0 * castSpeed / peak;
    // Written negated so that a NaN argument is rejected as well.
    if (!(arg >= -1.0 && arg <= 1.0))
        return std::nullopt;
    double t = 60.0 / omega * std::acos(arg);
    if (!std::isfinite(t))
        return std::nullopt;
    return t;
}

} // namespace

double TMould::GetTstrip(double castSpeed) {
    std::optional<double> t = NegativeStrip(Frekvence, Amplituda, castSpeed);
    // A failure stores 0, so the later wrinkle and powder values use 0 and not a stale strip time.
    tstrip_ = t.value_or(0.0);
    if (!t)
        LogHlaseni(342, "Chyba při výpočtu negativního stripu");
    return tstrip_;
}

double TMould::GetDvrasky() {
    double a = Amplituda;
    // Reads the stored tstrip_, so GetTstrip must run before this. With tstrip_ 0 the second
    // factor is 1.
    double d = 0.065 * std::pow(1.145, a) * std::pow(200.0 * std::pow(0.9, a), tstrip_);
    if (!std::isfinite(d)) {
        dvrasky_ = 0;
        LogHlaseni(343, "Chyba při výpočtu hloubek oscilačních vrásek");
        return dvrasky_;
    }
    dvrasky_ = d;
    return dvrasky_;
}

double TMould::GetQprasku(double castSpeed) {
    // Reset first, so a non-positive parameter or speed returns 0 without a message.
    qprasku_ = 0;
    if (ParametrPrasku > 0 && castSpeed > 0) {
        double q = 1.7 * tstrip_ / (std::sqrt(ParametrPrasku) * castSpeed);
        if (std::isfinite(q))
            qprasku_ = q;
        else
            LogHlaseni(343, "Chyba při výpočtu spotřeby prášku");
    }
    return qprasku_;
}

// ---------------------------------------------------------------- mould maps

void TMould::CompleteProfile(const TMouldGrid& grid) {
    // Rows 0 and 6 of types 1..4 are rebuilt on each call. Row 0 sits at the level and copies row
    // 1's intensities, and row 6 sits at the mould bottom at half of row 5's. For types 1–2 the
    // points split half the width into four, so width 1500 gives X = 0, 187.5, 375, 562.5, 750.
    // The other types split the thickness.
    for (int t = 1; t <= 4; ++t) {
        RozlozeniZ[t][0] = grid.Hladina;
        RozlozeniZ[t][6] = grid.CrystHeight;
        double krok = t <= 2 ? grid.Width / 2.0 / 4.0 : grid.Height / 4.0;
        for (int i = 0; i < PocetBodu; ++i) {
            RozlozeniBod[t][0][i] = RozlozeniBod[t][1][i];
            RozlozeniBod[t][6][i] = 0.5 * RozlozeniBod[t][5][i];
            RozlozeniX[t][i] = i * krok;
        }
    }
}

namespace {

// Fills one face map: water temperature down the mould, bilinear intensity of the
// distribution profile times the plate's mean flux, and the coefficient against the
// water.
TFaceMap BuildFace(const TMould& m, const TFaceSpec& f, const TMouldGrid& g, int nm,
                   const TTemperatureFile& pole) {
    // Z is measured from the top of the mould and the slices from the level, hence Z[rr] −
    // g.Hladina below.
    const auto& Z = m.RozlozeniZ[f.typ];
    const auto& X = m.RozlozeniX[f.typ];
    const auto& B = m.RozlozeniBod[f.typ];
    double delka = g.CrystHeight - g.Hladina;
    // CompleteProfile spaces the points evenly, so a single dX serves every column.
    double dX = X[1] - X[0];
    if (dX == 0.0 || !std::isfinite(dX))
        throw EMouldError("Nulová šířka rozložení tepelného toku krystalizátoru");
    TFaceMap map{T2Ddouble(nm, T1Ddouble(f.n)), T2Ddouble(nm, T1Ddouble(f.n)),
                 T2Ddouble(nm, T1Ddouble(f.n)), T1Ddouble(nm)};
    int r = 0;
    double z = 0;
    for (int s = 0; s < nm; ++s) {
        // The water warms linearly from the inlet at the level to the outlet at the mould bottom.
        double tw = f.Tin + (f.Tout - f.Tin) * z / delka;
        map.voda[s] = tw;
        // Rows r and r+1 bound the band that holds slice s, and a zero height would divide by
        // zero.
        double dZ = Z[r + 1] - Z[r];
        if (dZ == 0.0)
            throw EMouldError("Dva řádky rozložení tepelného toku krystalizátoru ve stejné výšce");
        double zs = s * g.dz;
        int c = 0;
        double x = 0;
        for (int j = 0; j < f.n; ++j) {
            double ts = FaceSurface(pole, f.face, j, s);
            map.povrch[s][j] = ts;
            double xj = j * f.d;
            double p = 0;
            // These are tent weights over the four corners of the cell. A node midway between rows
            // and exactly on X[c] gets 0.5·B[r][c] + 0.5·B[r+1][c].
            for (int rr = r; rr <= r + 1; ++rr)
                for (int cc = c; cc <= c + 1; ++cc)
                    p += B[rr][cc] * (dZ - std::abs(zs - (Z[rr] - g.Hladina))) *
                         (dX - std::abs(xj - X[cc])) / (dZ * dX);
            double flux = p * f.mQ;
            // Equal temperatures would divide by zero in the coefficient.
            if (ts == tw)
                throw EMouldError("Povrchová teplota předlitku rovna teplotě vody krystalizátoru");
            map.tok[s][j] = flux;
            map.alfa[s][j] = flux / (ts - tw);
            x += f.d;
            // c stops at 3, so c+1 never passes the last point.
            if (c < 3 && x > X[c + 1])
                ++c;
        }
        z += g.dz;
        // r stops at 5, so r+1 never passes row 6.
        if (r < 5 && Z[r + 1] - g.Hladina < z)
            ++r;
    }
    return map;
}

// Sum of cell area (m²) times value over a face map.
template <typename F> double WeightedSum(const TFaceSpec& f, double dz, int nm, F value) {
    // Cell widths are in mm, and /1e6 turns each cell into m².
    double sum = 0;
    for (int s = 0; s < nm; ++s)
        for (int j = 0; j < f.n; ++j)
            sum += CellWidth(s, nm, dz) * CellWidth(j, f.n, f.d) / 1e6 * value(s, j);
    return sum;
}

double ScaleFactor(const TFaceSpec& f, double sum) {
    if (sum == 0.0 || !std::isfinite(sum))
        throw EMouldError("Nulový tepelný tok desky krystalizátoru");
    // After scaling, the face integral times polovina equals the plate heat Q. For example, Q 906
    // 317 W over a half-face sum of 300 000 with polovina 2 gives a factor ≈ 1.51.
    double factor = f.Q / (f.polovina * sum);
    if (!std::isfinite(factor))
        throw EMouldError("Nulový tepelný tok desky krystalizátoru");
    return factor;
}

void Multiply(T2Ddouble& map, double factor) {
    for (auto& row : map)
        for (double& v : row)
            v *= factor;
}

} // namespace

void TMould::ComputeRozlozeni(const TMouldGrid& g, const TTemperatureFile& pole) {
    CompleteProfile(g);
    double delka = g.CrystHeight - g.Hladina;
    if (!(g.dz > 0))
        throw EMouldError("Nulový krok sítě podél předlitku");
    if (delka == 0.0)
        throw EMouldError("Nulová délka krystalizátoru pod hladinou");
    if (g.nw < 1 || g.nh < 1)
        throw EMouldError("Chybný počet uzlů sítě předlitku");
    // For example, length 800 and dz 10 give 81 slices. The half-width end slices make them cover
    // exactly 800 mm.
    double slices = std::nearbyint(delka / g.dz) + 1;
    if (!(slices >= 1 && slices <= 1e6))
        throw EMouldError("Chybný počet řezů krystalizátoru");
    int nm = static_cast<int>(slices);

    const std::array<TFaceSpec, SideCount> faces = {{
        {MalyR, 1, g.nw, g.dw, mQMR, QMR, TvVstupMr, TvVystupMr, 2.0},
        {VelkyR, 2, g.nw, g.dw, mQVR, QVR, TvVstupVr, TvVystupVr, 2.0},
        {Bok, 3, g.nh, g.dh, mQPr, QPr, TvVstupBokPr, TvVystupBokPr, 1.0},
    }};
    // Built aside so that a failure leaves the previous maps whole.
    std::array<TFaceMap, SideCount> maps;
    // Every face is built before any scaling, so a throw from any face leaves the members
    // untouched.
    for (const TFaceSpec& f : faces)
        maps[f.face] = BuildFace(*this, f, g, nm, pole);
    // Since alfa was tok/(ts − tw), this sum matches the flux sum below up to rounding, and both
    // maps get the same factor.
    for (const TFaceSpec& f : faces) {
        TFaceMap& m = maps[f.face];
        double sum = WeightedSum(
            f, g.dz, nm, [&](int s, int j) { return m.alfa[s][j] * (m.povrch[s][j] - m.voda[s]); });
        Multiply(m.alfa, ScaleFactor(f, sum));
    }
    for (const TFaceSpec& f : faces) {
        TFaceMap& m = maps[f.face];
        double sum = WeightedSum(f, g.dz, nm, [&](int s, int j) { return m.tok[s][j]; });
        Multiply(m.tok, ScaleFactor(f, sum));
    }
    // Members change only here, after every face has built and scaled.
    PocetRezu = nm;
    for (int f = 0; f < SideCount; ++f) {
        MapaToku[f] = std::move(maps[f].tok);
        MapaAlfa[f] = std::move(maps[f].alfa);
        MapaTeplotyPovrchu[f] = std::move(maps[f].povrch);
        TeplotaVody[f] = std::move(maps[f].voda);
    }
}

// Copies the balance and maps only; the plate water, profile and oscillation fields stay as they
// are.
void TMould::PrevezmiBilanci(const TMould& z) {
    QMR = z.QMR, QVR = z.QVR, QLv = z.QLv, QPr = z.QPr;
    mQMR = z.mQMR, mQVR = z.mQVR, mQLv = z.mQLv, mQPr = z.mQPr;
    HTCMR = z.HTCMR, HTCVR = z.HTCVR, HTCLv = z.HTCLv, HTCPr = z.HTCPr;
    Qcelkovy = z.Qcelkovy;
    PocetRezu = z.PocetRezu;
    MapaToku = z.MapaToku;
    MapaAlfa = z.MapaAlfa;
    MapaTeplotyPovrchu = z.MapaTeplotyPovrchu;
    TeplotaVody = z.TeplotaVody;
}

// ---------------------------------------------------------------- database

void TMould::ReadPlates(const TDbRow& row) {
    for (const TPlateColumn& c : PlateColumns)
        this->*c.field = row.GetDouble(c.column, this->*c.field);
}

TDbRow TMould::PlatesRow() const {
    TDbRow row;
    // Writes back to the ID that was read, or to 1 when no row was read.
    SetKey(row, PlatesKey);
    for (const TPlateColumn& c : PlateColumns)
        row.SetDouble(c.column, this->*c.field);
    return row;
}

namespace {
// The ID of a new database for the distribution row of type t and order r.
std::int64_t newDatabaseId(int t, int r) {
    // Types 1..4 and orders 1..5 map one to one onto 1..20; for example, t 2 and r 3 give 8.
    return r + 5 * (t - 1);
}

// A distribution row no row was read for gets the ID of a new database when no stored row
// has it, else one above every stored row, so each save writes the same row and no row the
// load skipped is overwritten.
void keyMissingRows(std::array<std::array<TDbKey, TMould::PocetRadku>, TMould::PocetTypu>& keys,
                    const TDbRows& rows) {
    // Every stored ID counts, including rows the load skipped.
    std::set<std::int64_t> stored;
    for (const TDbRow& row : rows)
        stored.insert(row.GetInt("ID"));
    std::int64_t next = stored.empty() ? 1 : *stored.rbegin() + 1;
    for (int t = 1; t <= 4; ++t)
        for (int r = 1; r <= 5; ++r) {
            if (keys[t][r])
                continue;
            std::int64_t id = newDatabaseId(t, r);
            // A default ID held by some stored row is replaced by the next free ID above the
            // stored maximum. For example, stored {1..20, 25} turns a missing (2,3) into 26. Each
            // ID given out is inserted, so no two rows share one.
            if (!stored.insert(id).second) {
                while (!stored.insert(next).second)
                    ++next;
                id = next;
            }
            keys[t][r] = id;
        }
}
} // namespace

bool TMould::LoadRozlozeni(TModelDb& db) {
    TDbRows rows;
    std::string error;
    // On failure the keys stay empty from LoadFromDB, and SaveToDB falls back to the default IDs.
    if (!db.SelectAll("KRYSTALIZATOR_ROZ", "ID", rows, error)) {
        LogHlaseni(429, "Chyba při čtení parametrů chlazení krystalizátoru");
        return false;
    }
    for (const TDbRow& row : rows) {
        std::int64_t t = row.GetInt("TYP");
        std::int64_t r = row.GetInt("PORADI");
        // Rows of other types are skipped silently, yet their IDs still count in keyMissingRows.
        if (t < 1 || t > 4)
            continue;
        if (r < 1 || r > 5) {
            // Rows 0 and 6 are derived from the others; no other order has a place.
            LogHlaseni(429, "Chyba při čtení parametrů chlazení krystalizátoru: řádek ID " +
                                std::to_string(row.GetInt("ID")) + " má pořadí " +
                                std::to_string(r) + " mimo 1..5 a je vynechán");
            continue;
        }
        // A later row with the same type and order replaces an earlier one's key and values.
        RozlozeniKey[t][r] = row.GetInt("ID");
        RozlozeniZ[t][r] = row.GetDouble("Z", RozlozeniZ[t][r]);
        for (int i = 0; i < PocetBodu; ++i)
            RozlozeniBod[t][r][i] = row.GetDouble(BodColumns[i], RozlozeniBod[t][r][i]);
    }
    keyMissingRows(RozlozeniKey, rows);
    return true;
}

void TMould::LoadFromDB(TModelDb& db) {
    // Reset before reading, so a throw leaves LoadedFromDb false and the keys at their defaults.
    LoadedFromDb = false;
    PlatesKey = 1;
    RozlozeniKey = {};
    TDbRows rows;
    std::string error;
    if (!db.SelectAll("KRYSTALIZATOR", "ID", rows, error))
        throw std::runtime_error("KRYSTALIZATOR: " + error);
    if (!rows.empty()) {
        // Only the first plates row is read.
        PlatesKey = rows.front().GetInt("ID");
        ReadPlates(rows.front());
    }
    LoadedFromDb = LoadRozlozeni(db);
}

void TMould::SaveToDB(TModelDb& db) const {
    TDbTableWrite plates{"KRYSTALIZATOR", {PlatesRow()}, {}, false, {}};
    TDbTableWrite distribution{"KRYSTALIZATOR_ROZ", {}, {}, false, {}};
    for (int t = 1; t <= 4; ++t)
        for (int r = 1; r <= 5; ++r) {
            TDbRow& row = distribution.Rows.emplace_back();
            // Keys are missing only when the distribution load failed or never ran.
            SetKey(row, RozlozeniKey[t][r] ? RozlozeniKey[t][r] : TDbKey(newDatabaseId(t, r)));
            row.SetInt("TYP", t);
            row.SetInt("PORADI", r);
            row.SetDouble("Z", RozlozeniZ[t][r]);
            for (int i = 0; i < PocetBodu; ++i)
                row.SetDouble(BodColumns[i], RozlozeniBod[t][r][i]);
        }
    std::string error;
    // Both tables go in one Write call.
    if (!db.Write({plates, distribution}, error))
        throw std::runtime_error("KRYSTALIZATOR: " + error);
}
