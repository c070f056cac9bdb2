// An in-memory workbook: named sheets of cells, each cell holding text, a number, a date
// or the text of a formula. Only the cells a file holds are kept (a sparse map). It is read from
// the 97 format (.xls, FreeXL) and from .xlsx (liborcus), whatever the file's extension says, and
// written as .xlsx (libxlsxwriter). Rows and columns are 0-based; "B3" names row 2, column 1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class TCellKind { Empty, Text, Number, Formula, Date };

struct TWorkbookCell {
    TCellKind Kind = TCellKind::Empty;
    // Text of a text cell, of a formula without its leading "=", or the number format
    // code of a date cell ("dd.mm.yyyy", "h:mm:ss").
    std::string Text;
    // Value of a number cell; of a date cell its serial number (days since 1899-12-30,
    // the time of day as the fraction); the last computed value of a formula when the
    // file holds a numeric one, else NaN.
    double Number = 0.0;

    static TWorkbookCell FromText(std::string text);
    static TWorkbookCell FromNumber(double value);
    static TWorkbookCell FromFormula(std::string formula, double cachedValue);
    // An empty format code stands for "d.m.yyyy".
    static TWorkbookCell FromDate(double serial, std::string formatCode = {});

    bool IsEmpty() const { return Kind == TCellKind::Empty; }
    // The number a cell holds (a number or date cell, or a formula with a numeric value);
    // def for an empty or text cell.
    double AsNumber(double def = 0.0) const;
    // The cell as shown in a grid: text as is, numbers in the shortest exact form with
    // decSep, a date as "d.m.yyyy" and its time "h:mm:ss" when it has one (a time-only
    // format shows the time only), a formula by its value when it has one, else "=" and
    // its text.
    std::string Display(char decSep = '.') const;

    // Two unknown formula values (NaN) count as equal.
    bool operator==(const TWorkbookCell& other) const;
};

// Column letters of a 0-based column index: 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string ColumnName(int col);
// "B3" -> row 2, col 1 (letters in any case, "$" signs allowed); false when it is no
// cell reference.
bool ParseCellRef(std::string_view ref, int& row, int& col);
std::string CellRef(int row, int col);

class TWorkbookSheet {
public:
    using TCellMap = std::map<std::pair<int, int>, TWorkbookCell>; // (row, col), row-major

    explicit TWorkbookSheet(std::string name = "Sheet1") : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // An absent cell (also a negative or unparsable address) reads as empty.
    const TWorkbookCell& Cell(int row, int col) const;
    const TWorkbookCell& Cell(std::string_view ref) const;

    // Negative addresses are ignored; an empty cell removes the entry.
    void SetCell(int row, int col, TWorkbookCell cell);
    void SetText(int row, int col, std::string text);
    void SetNumber(int row, int col, double value);
    void SetFormula(int row, int col, std::string formula);
    void ClearCell(int row, int col) { SetCell(row, col, {}); }

    // One past the last row and column holding a cell (0 for an empty sheet).
    int RowCount() const;
    int ColCount() const;
    const TCellMap& Cells() const { return cells_; }

    bool operator==(const TWorkbookSheet&) const = default;

private:
    std::string name_;
    TCellMap cells_;
};

// Progress of a long load: cells read so far and, when known, how many there are (0 when
// not known yet). Returning false cancels the load.
using TWorkbookProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

class TWorkbook {
public:
    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    // index must be 0 .. SheetCount() - 1.
    TWorkbookSheet& Sheet(int index) { return sheets_.at(static_cast<std::size_t>(index)); }
    const TWorkbookSheet& Sheet(int index) const {
        return sheets_.at(static_cast<std::size_t>(index));
    }
    TWorkbookSheet* FindSheet(std::string_view name);
    TWorkbookSheet& AddSheet(std::string name);
    void Clear() { sheets_.clear(); }

    // Replaces the contents by the workbook in the file (.xls or .xlsx, told by content).
    // Only the cells the file stores are visited, so the time follows the file's contents,
    // not the rectangle its cells span. progress is asked every few thousand cells; when
    // it answers false the load stops. On failure or cancel returns false with error set
    // and leaves the contents unchanged.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr,
              const TWorkbookProgress& progress = {});
    // Writes an .xlsx atomically (temporary file beside the target, then rename).
    // A workbook without sheets is written with one empty "Sheet1".
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

    bool operator==(const TWorkbook&) const = default;

private:
    std::vector<TWorkbookSheet> sheets_;
};
