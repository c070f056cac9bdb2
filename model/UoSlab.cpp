/*
 * Builds the slab's computational mesh and keeps its dimensions in table ROZMER. ComputeGrid
 * chooses the direction of the calculation through nodeyes. Either the node counts give the
 * spacings (ComputeSpacing), or the spacings give the node counts (ComputeNodes). Both check the
 * sizes and cap the node total at TSlab::MaxUzlu. On refusal they log code 146 and leave every
 * mesh member unchanged. LoadFromDB reads the first row returned, and SaveToDB writes one row
 * under Key.
 */
#include "model/UoSlab.h"

#include "model/UoDef.h"

#include <climits>
#include <cmath>
#include <string>

namespace {
const char* const Table = "ROZMER";
constexpr int KodSit = 146;

void refuse(const std::string& why) {
    LogHlaseni(KodSit, "Výpočetní síť bramy nezměněna: " + why);
}

bool positive(double v) {
    return std::isfinite(v) && v > 0;
}
bool nonNegative(double v) {
    return std::isfinite(v) && v >= 0;
}

// Sizes the mesh needs: a positive width and thickness, a length of zero or more.
bool sizesValid(const TSlab& s) {
    if (positive(s.Width) && positive(s.Height) && nonNegative(s.delka))
        return true;
    refuse("rozměry bramy musí být kladné");
    return false;
}

// Node count round(length / spacing) + 1, ties to even; false when it does not fit.
bool nodeCount(double length, double spacing, int& n) {
    // For example, a half width of 750 mm with a 100 mm spacing gives 7.5, which rounds to 8, so 9
    // nodes.
    double count = std::nearbyint(length / spacing) + 1;
    // Written as a negated comparison so that a NaN or infinite count is refused too.
    if (!(count <= INT_MAX))
        return false;
    n = static_cast<int>(count);
    return true;
}

double atLeastOneMm(double spacing) {
    // Spacings below 1 mm, and NaN, become 1 mm. For example, 0.4 becomes 1.
    return spacing >= 1 ? spacing : 1;
}

// The grid of these counts is one the program accepts; refused with a message otherwise.
bool withinMaxNodes(long long nw, long long nh, long long nz) {
    // Dividing instead of multiplying all three counts keeps the product small. nz is at least 1
    // in both callers, so the division is defined. For nz = 10, nw·nh may be at most MaxUzlu / 10,
    // rounded down.
    if (nw * nh <= TSlab::MaxUzlu / nz)
        return true;
    refuse("příliš mnoho uzlů (nejvýše " + std::to_string(TSlab::MaxUzlu) + ")");
    return false;
}

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}
} // namespace

// Every check runs before any member is written. The width direction spans only Width / 2. For
// example, Width 1500 with nw 16 gives dw = 50, and Height 250 with nh 11 gives dh = 25.
bool TSlab::ComputeSpacing() {
    if (!sizesValid(*this))
        return false;
    if (nw < 2 || nh < 2 || nz < 2) {
        refuse("počet uzlů musí být alespoň 2");
        return false;
    }
    if (!withinMaxNodes(nw, nh, nz))
        return false;
    dw = Width / 2 / (nw - 1);
    dh = Height / (nh - 1);
    dz = delka / (nz - 1);
    return true;
}

// Results are built in locals and assigned only after every check passes. The raised spacings are
// stored too. For example, dh 0.5 on Height 250 becomes 1 mm and 251 nodes.
bool TSlab::ComputeNodes() {
    if (!sizesValid(*this))
        return false;
    double newDh = atLeastOneMm(dh), newDw = atLeastOneMm(dw), newDz = atLeastOneMm(dz);
    int newNw = 0, newNh = 0, newNz = 0;
    if (!nodeCount(Width / 2, newDw, newNw) || !nodeCount(Height, newDh, newNh) ||
        !nodeCount(delka, newDz, newNz)) {
        refuse("příliš mnoho uzlů");
        return false;
    }
    if (!withinMaxNodes(newNw, newNh, newNz))
        return false;
    dw = newDw, dh = newDh, dz = newDz;
    nw = newNw, nh = newNh, nz = newNz;
    return true;
}

bool TSlab::ComputeGrid() {
    return nodeyes ? ComputeSpacing() : ComputeNodes();
}

// An empty table returns true and leaves the members as they were. Values are taken without a size
// check; ComputeGrid performs it.
bool TSlab::LoadFromDB(TModelDb& db, std::string* error) {
    TDbRows rows;
    std::string why;
    if (!db.SelectAll(Table, "ID", rows, why)) {
        setError(error, why);
        return false;
    }
    if (rows.empty())
        return true;
    const TDbRow& r = rows.front();
    Key = r.GetInt("ID");
    Width = r.GetDouble("SIRKA");
    Height = r.GetDouble("VYSKA");
    delka = r.GetDouble("DELKA");
    dw = r.GetDouble("DX");
    dh = r.GetDouble("DY");
    dz = r.GetDouble("DZ");
    nw = static_cast<int>(r.GetInt("NX"));
    nh = static_cast<int>(r.GetInt("NY"));
    nz = static_cast<int>(r.GetInt("NZ"));
    nodeyes = r.GetFlag("NODEYES");
    return true;
}

// A null error pointer drops the reason, and the result alone tells of a failure.
bool TSlab::SaveToDB(TModelDb& db, std::string* error) const {
    // Never empty the table through a connection that is not there.
    if (!db.IsConnected()) {
        setError(error, "databáze není připojena");
        return false;
    }
    TDbRow r;
    SetKey(r, Key);
    r.SetDouble("SIRKA", Width);
    r.SetDouble("VYSKA", Height);
    r.SetDouble("DELKA", delka);
    r.SetDouble("DX", dw);
    r.SetDouble("DY", dh);
    r.SetDouble("DZ", dz);
    r.SetInt("NX", nw);
    r.SetInt("NY", nh);
    r.SetInt("NZ", nz);
    r.SetFlag("NODEYES", nodeyes);
    std::string why;
    if (!db.Write({{Table, {r}, {}, false, {}}}, why)) {
        setError(error, why);
        return false;
    }
    return true;
}
