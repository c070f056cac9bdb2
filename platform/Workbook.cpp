/*
 * Keeps workbooks in memory: cell constructors and their display text, A1-style addresses, sparse
 * sheets, and loading and saving. Load looks at the file's first bytes to choose between the .xls
 * reader here (FreeXL) and ReadXlsx, fills a separate TWorkbookContents, and takes over its
 * sheets, date system and left-out cells only when reading succeeded. Save writes every sheet
 * through libxlsxwriter into a temporary file beside the target, lets mendWritten patch the 1904
 * flag and exact numbers into the written parts, and renames the temporary over the target only
 * when every step succeeded. Date serials become text through a civil-calendar conversion that
 * follows the 1900 leap-year convention.
 */
#include "platform/Workbook.h"

#include "platform/CNumbersScope.h"
#include "platform/WorkbookXlsx.h"
#include "platform/XlsxNumbers.h"
#include "platform/XlsxPackage.h"

#include <freexl.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Both limits bound ParseCellRef, which rejects a reference beyond them.
constexpr int MaxRows = 1048576; // the .xlsx sheet size
constexpr int MaxCols = 16384;
const double NaN = std::numeric_limits<double>::quiet_NaN();

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

// Without a format, to_chars gives the shortest text that reads back to the same double, for
// example "0.1" for 0.1. The "NaN" text is used only when the conversion reports an error.
std::string shortestNumber(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("NaN");
}
} // namespace

// ---------------------------------------------------------------- cells and addresses

namespace {
TWorkbookCell makeCell(TCellKind kind, std::string text, double number,
                       std::string dateFormat = {}) {
    TWorkbookCell cell;
    cell.Kind = kind;
    cell.Text = std::move(text);
    cell.Number = number;
    cell.DateFormat = std::move(dateFormat);
    return cell;
}
} // namespace

TWorkbookCell TWorkbookCell::FromText(std::string text) {
    return makeCell(TCellKind::Text, std::move(text), 0.0);
}

TWorkbookCell TWorkbookCell::FromNumber(double value) {
    return makeCell(TCellKind::Number, {}, value);
}

TWorkbookCell TWorkbookCell::FromFormula(std::string formula, double cachedValue,
                                         std::string dateFormat) {
    TWorkbookCell cell =
        makeCell(TCellKind::Formula, std::move(formula), cachedValue, std::move(dateFormat));
    // Only one leading "=" is removed, so "=A1+1" and "A1+1" make the same cell.
    if (cell.Text.starts_with('='))
        cell.Text.erase(0, 1);
    return cell;
}

TWorkbookCell TWorkbookCell::FromDate(double serial, std::string formatCode) {
    return makeCell(TCellKind::Date, std::move(formatCode), serial);
}

double TWorkbookCell::AsNumber(double def) const {
    // A formula whose value is NaN has no computed value, so it gets def like a text cell.
    if (Kind == TCellKind::Number || Kind == TCellKind::Date ||
        (Kind == TCellKind::Formula && !std::isnan(Number)))
        return Number;
    return def;
}

bool TWorkbookCell::operator==(const TWorkbookCell& other) const {
    // NaN never compares equal, so two NaNs are matched explicitly.
    bool sameNumber = Number == other.Number || (std::isnan(Number) && std::isnan(other.Number));
    return Kind == other.Kind && Text == other.Text && sameNumber && DateFormat == other.DateFormat;
}

namespace {
// Days from 1899-12-30 to 1904-01-01, the origin of the 1904 date system.
constexpr long Days1904 = 1462;

// Civil date of a day count from 1899-12-30 (proleptic Gregorian).
void civilDate(long days, int& y, int& m, int& d) {
    // The count is moved to a calendar whose years begin on 1 March, so a leap day is the last day
    // of its year. An era is a 400-year cycle of 146097 days, and negative counts are rounded down
    // to the earlier era.
    const long z = days + 693899; // days from 0000-03-01
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// The date of a serial of the 1900 date system as the programs that write it show it: they
// count 1900 as a leap year, so serials 1 to 59 fall a day later than their count from
// 1899-12-30 and serial 60 is 29 February 1900; from 61 (1 March 1900) on they agree.
void civilDate1900(long serial, int& y, int& m, int& d) {
    constexpr long LeapDay = 60;
    if (serial == LeapDay) {
        y = 1900;
        m = 2;
        d = 29;
        return;
    }
    // Example: serial 1 is converted as day 2, which is 1900-01-01. Serial 61 is day 61, which is
    // 1900-03-01.
    civilDate(serial >= 1 && serial < LeapDay ? serial + 1 : serial, y, m, d);
}

// "d.m.yyyy h:mm:ss", the time only when there is one; a time-only format shows the time.
std::string dateText(double serial, const std::string& code, TDateSystem dates) {
    // Non-finite or very large serials are shown as plain numbers. This keeps the seconds and the
    // day count well inside their types.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        return shortestNumber(serial);
    // Rounding to whole seconds happens before the split, so 1.5 gives day 1 at 43200 s
    // ("12:00:00"), and a value just short of a whole day rounds up to the next midnight.
    const long long seconds = std::llround(serial * 86400.0);
    long days = static_cast<long>(seconds / 86400);
    long long ofDay = seconds % 86400;
    // Division truncates toward zero, so a negative remainder is moved into the day before.
    // Example: -0.25 gives seconds -21600, which becomes day -1 at 64800 s, that is 29.12.1899
    // 18:00:00.
    if (ofDay < 0) {
        ofDay += 86400;
        --days;
    }
    char time[16];
    std::snprintf(time, sizeof time, "%lld:%02lld:%02lld", ofDay / 3600, ofDay / 60 % 60,
                  ofDay % 60);
    // When IsTimeOnlyFormat accepts the code, the date part is never computed.
    if (IsTimeOnlyFormat(code))
        return time;
    int y = 0, m = 0, d = 0;
    // A 1904 serial counts from 1904-01-01; the shift makes it count from 1899-12-30 with no
    // leap-day adjustment, so serial 0 shows as 1.1.1904.
    if (dates == TDateSystem::From1904)
        civilDate(days + Days1904, y, m, d);
    else
        civilDate1900(days, y, m, d);
    std::string text = std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
    // At midnight only the date is shown.
    return ofDay == 0 ? text : text + " " + time;
}
} // namespace

// A date cell's format code lives in Text. A formula with a value and a date format is shown as a
// date. Any other valued formula falls through to number formatting, where only a '.' is replaced,
// so exponent text such as "1e+21" is left as it is.
std::string TWorkbookCell::Display(char decSep, TDateSystem dates) const {
    switch (Kind) {
    case TCellKind::Empty:
        return {};
    case TCellKind::Text:
        return Text;
    case TCellKind::Date:
        return dateText(Number, Text, dates);
    case TCellKind::Formula:
        if (std::isnan(Number))
            return "=" + Text;
        if (!DateFormat.empty())
            return dateText(Number, DateFormat, dates);
        [[fallthrough]];
    case TCellKind::Number: {
        std::string s = shortestNumber(Number);
        if (auto pos = s.find('.'); pos != std::string::npos)
            s[pos] = decSep;
        return s;
    }
    }
    return {};
}

std::string ColumnName(int col) {
    std::string name;
    // Column letters work in base 26 with digits 1 to 26 and no zero. Example: col 27 gives n =
    // 28, whose last letter is 'B' and leaves n = 1, which is 'A', so the name is "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string CellRef(int row, int col) {
    return ColumnName(col) + std::to_string(row + 1);
}

namespace {
// Letters of a reference are plain ASCII whatever the process locale.
bool asciiLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
} // namespace

bool ParseCellRef(std::string_view ref, int& row, int& col) {
    std::size_t i = 0;
    auto skipDollar = [&] {
        if (i < ref.size() && ref[i] == '$')
            ++i;
    };
    skipDollar();
    long c = 0;
    std::size_t letters = 0;
    // Masking 0x20 turns a lowercase ASCII letter into uppercase. Checking after each letter keeps
    // c small: "XFD" is 16384 and passes, while "XFE" fails.
    for (; i < ref.size() && asciiLetter(ref[i]); ++i, ++letters) {
        c = c * 26 + ((ref[i] & ~0x20) - 'A' + 1);
        if (c > MaxCols)
            return false;
    }
    skipDollar();
    long r = 0;
    std::size_t digits = 0;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i, ++digits) {
        r = r * 10 + (ref[i] - '0');
        if (r > MaxRows)
            return false;
    }
    // The text must be letters and then digits with nothing after them. Row 0, as in "A0", is
    // rejected. Example: "$b$3" gives row 2, col 1.
    if (letters == 0 || digits == 0 || i != ref.size() || r < 1)
        return false;
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

// ---------------------------------------------------------------- sheets

const TWorkbookCell& TWorkbookSheet::Cell(int row, int col) const {
    // The function returns a reference, so it uses a static empty cell that outlives the call.
    static const TWorkbookCell empty;
    auto it = cells_.find({row, col});
    return it == cells_.end() ? empty : it->second;
}

const TWorkbookCell& TWorkbookSheet::Cell(std::string_view ref) const {
    // A parse failure leaves the address at -1, which no stored cell has, so the empty cell is
    // returned.
    int row = -1, col = -1;
    ParseCellRef(ref, row, col);
    return Cell(row, col);
}

void TWorkbookSheet::SetCell(int row, int col, TWorkbookCell cell) {
    if (row < 0 || col < 0)
        return;
    // Erasing empty cells keeps only cells with content in the map, which is what RowCount and
    // ColCount measure.
    if (cell.IsEmpty())
        cells_.erase({row, col});
    else
        cells_[{row, col}] = std::move(cell);
}

void TWorkbookSheet::SetText(int row, int col, std::string text) {
    SetCell(row, col, TWorkbookCell::FromText(std::move(text)));
}

void TWorkbookSheet::SetNumber(int row, int col, double value) {
    SetCell(row, col, TWorkbookCell::FromNumber(value));
}

void TWorkbookSheet::SetFormula(int row, int col, std::string formula) {
    // A NaN value marks the formula as not yet computed.
    SetCell(row, col, TWorkbookCell::FromFormula(std::move(formula), NaN));
}

int TWorkbookSheet::RowCount() const {
    // The map is ordered by row and then column, so its last key holds the largest row.
    return cells_.empty() ? 0 : cells_.rbegin()->first.first + 1;
}

int TWorkbookSheet::ColCount() const {
    // Columns are not ordered across rows, so every cell is checked.
    int cols = 0;
    for (const auto& entry : cells_)
        cols = std::max(cols, entry.first.second + 1);
    return cols;
}

// ---------------------------------------------------------------- left-out cells

void TLeftOutCells::Add(const std::string& sheet, int row, int col) {
    // Count keeps growing while Places stops at MaxPlaces.
    ++Count;
    if (Places.size() < MaxPlaces)
        Places.push_back(sheet + "!" + CellRef(row, col));
}

std::string TLeftOutCells::Describe() const {
    if (Count == 0)
        return {};
    std::string text = "vynechané buňky, které nelze přečíst (" + std::to_string(Count) + "): ";
    for (std::size_t i = 0; i < Places.size(); ++i)
        text += (i > 0 ? ", " : "") + Places[i];
    // Example: with 25 cells and 20 places, the text ends with " a dalších 5".
    if (Count > Places.size())
        text += " a dalších " + std::to_string(Count - Places.size());
    return text;
}

// ---------------------------------------------------------------- workbook

TWorkbookSheet* TWorkbook::FindSheet(std::string_view name) {
    for (TWorkbookSheet& sheet : sheets_)
        if (sheet.Name() == name)
            return &sheet;
    return nullptr;
}

TWorkbookSheet& TWorkbook::AddSheet(std::string name) {
    return sheets_.emplace_back(std::move(name));
}

namespace {
enum class FileKind { Unknown, Xls, Xlsx };

// The two formats are told apart by their first bytes: an OLE2 compound file or a zip.
FileKind sniff(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // Files shorter than 4 bytes are unknown. The compound-file test needs all 8 bytes.
    if (in.gcount() < 4)
        return FileKind::Unknown;
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (in.gcount() == 8 && std::equal(head, head + 8, ole))
        return FileKind::Xls;
    if (head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        return FileKind::Xlsx;
    return FileKind::Unknown;
}

// FreeXL gives dates and times as text, so they become text cells, not date cells. Any other type
// becomes an empty cell, which SetCell leaves out.
TWorkbookCell freexlCell(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return TWorkbookCell::FromNumber(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return TWorkbookCell::FromNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return TWorkbookCell::FromText(v.value.text_value ? v.value.text_value : "");
    default:
        return {};
    }
}

// The 97 format bounds a sheet to 65536 x 256 cells; FreeXL holds them all in memory.
bool readXlsSheet(const void* handle, unsigned short index, TWorkbookSheet& sheet,
                  const TWorkbookProgress& progress, bool& cancelled) {
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return false;
    // Every cell of the sheet's dimensions is read. Progress is asked every 256 rows and is given
    // the row index and the row count. A cell that cannot be read ends the sheet with a failure.
    for (unsigned int r = 0; r < rows; ++r) {
        if (progress && r % 256 == 0 && !progress(r, rows)) {
            cancelled = true;
            return false;
        }
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                return false;
            sheet.SetCell(static_cast<int>(r), c, freexlCell(v));
        }
    }
    return true;
}

bool readXls(const fs::path& file, TWorkbookContents& book, std::string& error,
             const TWorkbookProgress& progress) {
    const void* handle = nullptr;
    int rc = freexl_open(file.c_str(), &handle);
    if (rc != FREEXL_OK) {
        // A handle set by a failed open is still closed.
        if (handle)
            freexl_close(handle);
        error = "chybný soubor .xls (FreeXL " + std::to_string(rc) + ")";
        return false;
    }
    unsigned int count = 0;
    bool cancelled = false;
    bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
    // Reading stops at the first sheet that fails. Sheets read so far stay in book, but Load
    // throws book away on failure.
    for (unsigned int i = 0; ok && i < count; ++i) {
        const char* name = nullptr;
        ok = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK;
        if (ok) {
            book.Sheets.emplace_back(name ? name : "");
            ok = readXlsSheet(handle, static_cast<unsigned short>(i), book.Sheets.back(), progress,
                              cancelled);
        }
    }
    freexl_close(handle);
    if (!ok)
        error = cancelled ? "načítání zrušeno" : "nelze přečíst list souboru .xls";
    return ok;
}

} // namespace

bool TWorkbook::Load(const fs::path& file, std::string* error, const TWorkbookProgress& progress) {
    std::error_code ec;
    // The file is checked first so that a missing file gets its own message. The format is then
    // chosen by content, not by the extension.
    if (!fs::is_regular_file(file, ec)) {
        setError(error, "soubor " + file.string() + " neexistuje");
        return false;
    }
    TWorkbookContents book;
    std::string why;
    bool ok = false;
    switch (sniff(file)) {
    case FileKind::Xls:
        ok = readXls(file, book, why, progress);
        break;
    case FileKind::Xlsx:
        ok = ReadXlsx(file, book, why, progress);
        break;
    case FileKind::Unknown:
        why = "neznámý formát sešitu";
        break;
    }
    if (!ok) {
        setError(error, file.string() + ": " + why);
        return false;
    }
    // The workbook changes only here, after a successful read, so a failed or cancelled load
    // leaves it as it was.
    sheets_ = std::move(book.Sheets);
    dates_ = book.Dates;
    leftOut_ = std::move(book.LeftOut);
    return true;
}

namespace {
// One format per date format code of the workbook, made when first needed; a built-in
// code keeps its built-in id.
class TDateFormats {
public:
    explicit TDateFormats(lxw_workbook* wb) : wb_(wb) {}
    // The cache gives each format code a single format. The format objects are created by, and
    // belong to, the workbook wb.
    lxw_format* For(const std::string& code) {
        auto it = formats_.find(code);
        if (it != formats_.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (const int id = BuiltinDateFormatId(code); id >= 0)
            format_set_num_format_index(f, static_cast<uint8_t>(id));
        else
            format_set_num_format(f, code.empty() ? "d.m.yyyy" : code.c_str());
        return formats_.emplace(code, f).first->second;
    }

private:
    lxw_workbook* wb_;
    std::map<std::string, lxw_format*> formats_;
};

lxw_error writeCell(lxw_worksheet* ws, int row, int col, const TWorkbookCell& cell,
                    TDateFormats& dates) {
    auto r = static_cast<lxw_row_t>(row);
    auto c = static_cast<lxw_col_t>(col);
    switch (cell.Kind) {
    case TCellKind::Date:
        if (std::isfinite(cell.Number))
            return worksheet_write_number(ws, r, c, cell.Number, dates.For(cell.Text));
        // A date whose serial is not finite is written as its display text.
        return worksheet_write_string(ws, r, c, cell.Display().c_str(), nullptr);
    case TCellKind::Text:
        return worksheet_write_string(ws, r, c, cell.Text.c_str(), nullptr);
    case TCellKind::Number:
        // The format has no room for NaN or infinities; they are kept as their text.
        if (!std::isfinite(cell.Number))
            return worksheet_write_string(ws, r, c, cell.Display().c_str(), nullptr);
        return worksheet_write_number(ws, r, c, cell.Number, nullptr);
    case TCellKind::Formula: {
        std::string f = "=" + cell.Text;
        // A formula is written with its date format when it has one, so the cached value shows as
        // a date.
        lxw_format* format = cell.DateFormat.empty() ? nullptr : dates.For(cell.DateFormat);
        if (std::isfinite(cell.Number))
            return worksheet_write_formula_num(ws, r, c, f.c_str(), format, cell.Number);
        // An empty text result marks the value as not computed yet.
        return worksheet_write_formula_str(ws, r, c, f.c_str(), format, "");
    }
    case TCellKind::Empty:
        break;
    }
    return LXW_NO_ERROR;
}

bool writeSheet(lxw_workbook* wb, const TWorkbookSheet& sheet, TDateFormats& dates,
                std::string& error) {
    // The sheet name is checked before the sheet is added, so an invalid name gives a message that
    // names it.
    if (workbook_validate_sheet_name(wb, sheet.Name().c_str()) != LXW_NO_ERROR) {
        error = "neplatný název listu \"" + sheet.Name() + "\"";
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name().c_str());
    if (!ws) {
        error = "nelze přidat list \"" + sheet.Name() + "\"";
        return false;
    }
    // Cells are written row by row in map order. The first cell that fails ends the sheet, and its
    // address goes into the message.
    for (const auto& [pos, cell] : sheet.Cells()) {
        lxw_error rc = writeCell(ws, pos.first, pos.second, cell, dates);
        if (rc != LXW_NO_ERROR) {
            error = CellRef(pos.first, pos.second) + ": " + lxw_strerror(rc);
            return false;
        }
    }
    return true;
}

// What libxlsxwriter cannot write itself: the 1904 flag and the numbers its 16 digits do
// not tell apart. Its sheet parts are "sheet1.xml" on in the order of the sheets.
bool mendWritten(const fs::path& file, const std::vector<TWorkbookSheet>& sheets, TDateSystem dates,
                 std::string& error) {
    // When there is nothing to patch, the written file is left untouched.
    std::vector<std::pair<std::string, TPartEdit>> edits;
    if (dates == TDateSystem::From1904)
        edits.emplace_back("xl/workbook.xml", AddDate1904);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (TExactNumbers numbers = InexactlyWrittenNumbers(sheets[i]); !numbers.empty())
            edits.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                               [numbers = std::move(numbers)](std::string& xml) {
                                   return WriteExactNumbers(xml, numbers);
                               });
    return edits.empty() || PatchXlsxParts(file, edits, error);
}

fs::path tempNameBeside(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = file;
    // The process id and the counter give different names to saves from other processes and from
    // other threads of this one. Keeping the temporary in the target's folder lets the final
    // rename stay within one file system.
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    return tmp;
}
} // namespace

bool TWorkbook::Save(const fs::path& file, std::string* error) const {
    std::error_code ec;
    // A bare file name is saved into the current folder.
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) {
        setError(error, file.string() + ": složka neexistuje");
        return false;
    }
    fs::path tmp = tempNameBeside(file);
    // libxlsxwriter prints its numbers with the C library's printf.
    const TCNumbersScope cNumbers;
    lxw_workbook* wb = workbook_new(tmp.c_str());
    if (!wb) {
        setError(error, "nelze vytvořit sešit " + file.string());
        return false;
    }
    std::string why;
    bool ok = true;
    TDateFormats dates(wb);
    // An empty workbook still gets one sheet so that the file can be written.
    if (sheets_.empty())
        ok = workbook_add_worksheet(wb, "Sheet1") != nullptr;
    // After the first failed sheet, no more sheets are written.
    for (const TWorkbookSheet& sheet : sheets_)
        if (ok && !writeSheet(wb, sheet, dates, why))
            ok = false;
    // workbook_close writes the file and frees the workbook in every case.
    lxw_error rc = workbook_close(wb);
    // A close error is recorded only when nothing failed earlier, so the first reason is the one
    // reported.
    if (ok && rc != LXW_NO_ERROR) {
        why = lxw_strerror(rc);
        ok = false;
    }
    if (ok)
        ok = mendWritten(tmp, sheets_, dates_, why);
    if (ok) {
        // The target is replaced only here. Until then any existing file at that path is
        // untouched.
        fs::rename(tmp, file, ec);
        if (ec)
            why = ec.message();
        ok = !ec;
    }
    if (!ok) {
        // On any failure the temporary file is removed, so nothing is left beside the target.
        fs::remove(tmp, ec);
        setError(error, file.string() + ": " + why);
    }
    return ok;
}
