// An in-memory workbook: named sheets of cells, each cell holding text, a number, a date
// or the text of a formula, and the workbook's date system. Only the cells a file holds are
// kept (a sparse map). It is read from the 97 format (.xls, FreeXL) and from .xlsx (liborcus),
// whatever the file's extension says, and written as .xlsx (libxlsxwriter). Rows and columns
// are 0-based; "B3" names row 2, column 1.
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

// The day a date serial counts from: serial 0 is 1899-12-30, or 1904-01-01 in a workbook
// made for the 1904 date system (1462 days later). Serials are kept as the file holds them;
// those of the 1900 system before March 1900 are shown as the programs that write them show
// them (1900 taken for a leap year: serial 1 is 1.1.1900, serial 60 is 29.2.1900).
enum class TDateSystem { From1900, From1904 };

struct TWorkbookCell {
    TCellKind Kind = TCellKind::Empty;
    // Text of a text cell, of a formula without its leading "=", or the number format
    // code of a date cell ("dd.mm.yyyy", "h:mm:ss").
    std::string Text;
    // Value of a number cell; of a date cell its serial number (days since the origin of
    // the workbook's date system, the time of day as the fraction); the last computed value
    // of a formula when the file holds a numeric one, else NaN.
    double Number = 0.0;
    // Of a formula whose value is shown as a date or a time: the number format code, as
    // Text of a date cell; empty for every other cell.
    std::string DateFormat;

    static TWorkbookCell FromText(std::string text);
    static TWorkbookCell FromNumber(double value);
    static TWorkbookCell FromFormula(std::string formula, double cachedValue,
                                     std::string dateFormat = {});
    // An empty format code stands for "d.m.yyyy".
    static TWorkbookCell FromDate(double serial, std::string formatCode = {});

    bool IsEmpty() const { return Kind == TCellKind::Empty; }
    // The number a cell holds (a number or date cell, or a formula with a numeric value);
    // def for an empty or text cell.
    double AsNumber(double def = 0.0) const;
    // The cell as shown in a grid: text as is, numbers in the shortest exact form with
    // decSep, a date as "d.m.yyyy" and its time "h:mm:ss" when it has one (a time-only
    // format shows the time only), a formula by its value when it has one (as a date when
    // it has a date format), else "=" and its text. dates is the workbook's date system.
    std::string Display(char decSep = '.', TDateSystem dates = TDateSystem::From1900) const;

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

// Cells of a file that its reading library cannot give (an error value, a cell type it does
// not know): how many, and where the first of them lie.
struct TLeftOutCells {
    static constexpr std::size_t MaxPlaces = 20;
    std::uint64_t Count = 0;
    std::vector<std::string> Places; // "Sheet!B3", the first MaxPlaces cells

    void Add(const std::string& sheet, int row, int col);
    // For the user: empty when no cell was left out, else their count and places.
    std::string Describe() const;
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

    TDateSystem DateSystem() const { return dates_; }
    void SetDateSystem(TDateSystem dates) { dates_ = dates; }
    // The cells the last load found in the file but could not read (they are not in the
    // sheets and are not written back).
    const TLeftOutCells& LeftOut() const { return leftOut_; }

    // Replaces the contents by the workbook in the file (.xls or .xlsx, told by content).
    // Only the cells the file stores are visited, so the time follows the file's contents,
    // not the rectangle its cells span. progress is asked every few thousand cells; when
    // it answers false the load stops. On failure or cancel returns false with error set
    // and leaves the contents unchanged.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr,
              const TWorkbookProgress& progress = {});
    // Writes an .xlsx atomically (temporary file beside the target, then rename), in the
    // workbook's date system. A workbook without sheets is written with one empty "Sheet1".
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

    // The contents and the date system; not what a load left out.
    bool operator==(const TWorkbook& other) const {
        return sheets_ == other.sheets_ && dates_ == other.dates_;
    }

private:
    std::vector<TWorkbookSheet> sheets_;
    TDateSystem dates_ = TDateSystem::From1900;
    TLeftOutCells leftOut_;
};
