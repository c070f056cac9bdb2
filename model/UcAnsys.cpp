/*
 * Writes ANSYS command-format input for a temperature field on a mesh that follows the caster.
 * machineRows lays out point rows: vertical rows down from the top, then a quarter arc of the
 * machine radius, then a horizontal straight part. nodeFile, elementFile and temperatureFile all
 * number nodes in the same order (row, then width layer, then thickness node), so element and load
 * lines refer to ids in XYZ.DAT. Export checks the inputs, writes the node and element files, then
 * one temperature file per shift f, stopping at the first failed write.
 */
#include "model/UcAnsys.h"

#include "model/UoDef.h"
#include "platform/AtomicFile.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {
struct Point {
    double a, b; // across the thickness, vertical
};

// One row of the machine mesh: the nh thickness nodes.
using Row = std::vector<Point>;

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

std::string field(int v) { return FormatFixed(v, 6, 0); }
std::string field(double v) { return FormatFixed(v, 10, 3); }

std::vector<Row> machineRows(const TAnsysInputs& in) {
    const double H = in.Height, dz = in.dz, dh = in.dh, R = in.Radius;
    const int h1 = in.nz / 2;
    // h2, h3 and h4 are row counts: mould half height less the level, quarter-arc length πR/2, and
    // the 8500 mm straight part, each divided by dz.
    const int h2 = roundEven((in.CrystHeight / 2 - in.Level) / dz);
    const int h3 = roundEven((std::numbers::pi * R / 2) / dz);
    const int h4 = roundEven(8500.0 / dz);
    // With this centre, the arc at phi = π puts node j at -H/2 + j·dh, the straight rows' a. At
    // 3π/2 it gives cy - R - H + j·dh, the straight part's b, so the parts join without a gap.
    const double cx = H / 2 + R, cy = -in.CrystHeight / 2;
    std::vector<Row> rows;
    auto straightRow = [&](double b) {
        Row r;
        for (int j = 0; j < in.nh; ++j)
            r.push_back({-H / 2 + j * dh, b});
        rows.push_back(std::move(r));
    };
    for (int m = h1; m >= 0; --m)
        straightRow(m * dz);
    for (int m = 1; m <= h2 + 1; ++m)
        straightRow(-m * dz);
    // Guards the division when the radius is too small for one arc row.
    const double dphi = h3 > 0 ? (std::numbers::pi / 2) / h3 : 0.0;
    for (int m = 1; m <= h3; ++m) {
        const double phi = std::numbers::pi + m * dphi;
        Row r;
        for (int j = 0; j < in.nh; ++j) {
            const double radius = R + H - j * dh;
            r.push_back({cx + radius * std::cos(phi), cy + radius * std::sin(phi)});
        }
        rows.push_back(std::move(r));
    }
    for (int m = 1; m <= h4 + 2; ++m) {
        Row r;
        for (int j = 0; j < in.nh; ++j)
            r.push_back({cx + m * dz, cy - cx - (H / 2 - j * dh)});
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string nodeFile(const std::vector<Row>& rows, const TAnsysInputs& in, bool threeD) {
    std::string out;
    int id = 1;
    // In 3-D each row is repeated nw times across the width, so node id = r·perRow + i·nh + j + 1.
    const int widths = threeD ? in.nw : 1;
    for (const Row& row : rows)
        for (int i = 0; i < widths; ++i)
            for (const Point& p : row) {
                out += "N,";
                out += field(id++);
                out += ',';
                out += field(p.a);
                out += ',';
                out += field(p.b);
                if (threeD) {
                    out += ',';
                    out += field(i * in.dw);
                }
                out += "\r\n";
            }
    return out;
}

std::string elementFile(std::size_t rowCount, const TAnsysInputs& in, bool threeD) {
    std::string out;
    const int nh = in.nh;
    const int perRow = threeD ? in.nw * nh : nh;
    for (std::size_t r = 0; r + 1 < rowCount; ++r) {
        const int first = static_cast<int>(r) * perRow + 1;
        if (!threeD) {
            for (int j = 0; j + 1 < nh; ++j) {
                const int n = first + j;
                // Quad corners n, n+1, n+1+nh, n+nh; in 2-D, +nh is the next row. With nh = 3, row
                // 0, j = 0 gives 1, 2, 5, 4.
                out += "E," + field(n) + "," + field(n + 1) + "," + field(n + 1 + nh) + "," +
                       field(n + nh) + "\r\n";
            }
            continue;
        }
        for (int i = 0; i + 1 < in.nw; ++i)
            for (int j = 0; j + 1 < nh; ++j) {
                // In 3-D, +nh steps to the next width layer and m = n + perRow to the same node in
                // the next row, giving an 8-node brick.
                const int n = first + i * nh + j, m = n + perRow;
                out += "E," + field(n) + "," + field(n + 1) + "," + field(n + 1 + nh) + "," +
                       field(n + nh) + "," + field(m) + "," + field(m + 1) + "," +
                       field(m + 1 + nh) + "," + field(m + nh) + "\r\n";
            }
    }
    return out;
}

// Rows above the strand's first slice take T(0,0,0); then each row is one slice further.
std::string temperatureFile(int f, int h1, std::size_t rowCount, const TAnsysInputs& in,
                            bool threeD) {
    std::string out;
    const int widths = threeD ? in.nw : 1;
    // Only the first nz + 1 rows get loads; later rows are left out of the file.
    const std::size_t maxRows = std::min(rowCount, static_cast<std::size_t>(in.nz) + 1);
    int id = 1;
    for (std::size_t r = 0; r < maxRows; ++r) {
        // Each later file shifts the field one row down. With h1 = 5 and f = 2, rows 0–2 take
        // T(0,0,0), row 3 takes slice 0 and row 4 slice 1; k is clamped at nz - 1.
        const int ahead = h1 - f;
        const bool above = static_cast<int>(r) < ahead;
        const int k = above ? 0 : std::min(static_cast<int>(r) - ahead, in.nz - 1);
        for (int i = 0; i < widths; ++i)
            for (int j = 0; j < in.nh; ++j) {
                const double t = above ? in.T(0, 0, 0) : in.T(i, j, k);
                out += "BF," + field(id++) + ",TEMP," + field(t) + "\r\n";
            }
    }
    return out;
}

std::string temperatureFileName(int number) {
    char name[32];
    // For example, 30 gives "T000030.DAT".
    std::snprintf(name, sizeof name, "T%6.6d.DAT", number);
    return name;
}
} // namespace

bool TExportAnsys::Export2D(const TAnsysInputs& in, const std::filesystem::path& folder) {
    return Export(in, folder, false);
}

bool TExportAnsys::Export3D(const TAnsysInputs& in, const std::filesystem::path& folder) {
    return Export(in, folder, true);
}

bool TExportAnsys::Export(const TAnsysInputs& in, const std::filesystem::path& folder,
                          bool threeD) {
    // nw and nh below 2 would give no elements. A NaN dz fails !(dz > 0) as well.
    if (in.nw < 2 || in.nh < 2 || in.nz < 1 || !(in.dz > 0) || !in.T) {
        LogHlaseni(1190, "Export Ansys: teplotní pole nebo síť není připravena");
        return false;
    }
    const std::vector<Row> rows = machineRows(in);
    std::string error;
    // The lambda logs the failure itself, so callers only return false.
    auto write = [&](const std::string& name, const std::string& text) {
        if (WriteFileAtomic(folder / name, text, 0644, &error))
            return true;
        LogHlaseni(1191, "Export Ansys: chyba zápisu " + error);
        return false;
    };
    if (!write("XYZ.DAT", nodeFile(rows, in, threeD)) ||
        !write("N.DAT", elementFile(rows.size(), in, threeD)))
        return false;
    const int h1 = in.nz / 2;
    // At least one file is written. With nz = 7 and KrokSouboru = 10, h1 = 3 and the files are
    // T000000, T000010 and T000020.
    const int files = std::max(h1, 1);
    for (int f = 0; f < files; ++f)
        if (!write(temperatureFileName(KrokSouboru * f),
                   temperatureFile(f, h1, rows.size(), in, threeD)))
            return false;
    return true;
}
