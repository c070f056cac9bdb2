#include "platform/Workbook.h"

#include <freexl.h>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int MaxRows = 1048576; // the .xlsx sheet size
constexpr int MaxCols = 16384;
const double NaN = std::numeric_limits<double>::quiet_NaN();

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

std::string shortestNumber(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("NaN");
}
} // namespace

// ---------------------------------------------------------------- cells and addresses

TWorkbookCell TWorkbookCell::FromText(std::string text) {
    return {TCellKind::Text, std::move(text), 0.0};
}

TWorkbookCell TWorkbookCell::FromNumber(double value) { return {TCellKind::Number, {}, value}; }

TWorkbookCell TWorkbookCell::FromFormula(std::string formula, double cachedValue) {
    if (!formula.empty() && formula.front() == '=')
        formula.erase(0, 1);
    return {TCellKind::Formula, std::move(formula), cachedValue};
}

double TWorkbookCell::AsNumber(double def) const {
    if (Kind == TCellKind::Number || (Kind == TCellKind::Formula && !std::isnan(Number)))
        return Number;
    return def;
}

bool TWorkbookCell::operator==(const TWorkbookCell& other) const {
    bool sameNumber = Number == other.Number || (std::isnan(Number) && std::isnan(other.Number));
    return Kind == other.Kind && Text == other.Text && sameNumber;
}

std::string TWorkbookCell::Display(char decSep) const {
    switch (Kind) {
    case TCellKind::Empty:
        return {};
    case TCellKind::Text:
        return Text;
    case TCellKind::Formula:
        if (std::isnan(Number))
            return "=" + Text;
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
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string CellRef(int row, int col) { return ColumnName(col) + std::to_string(row + 1); }

namespace {
// Letters of a reference are plain ASCII whatever the process locale.
bool asciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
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
    if (letters == 0 || digits == 0 || i != ref.size() || r < 1)
        return false;
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

// ---------------------------------------------------------------- sheets

const TWorkbookCell& TWorkbookSheet::Cell(int row, int col) const {
    static const TWorkbookCell empty;
    auto it = cells_.find({row, col});
    return it == cells_.end() ? empty : it->second;
}

const TWorkbookCell& TWorkbookSheet::Cell(std::string_view ref) const {
    int row = -1, col = -1;
    ParseCellRef(ref, row, col);
    return Cell(row, col);
}

void TWorkbookSheet::SetCell(int row, int col, TWorkbookCell cell) {
    if (row < 0 || col < 0)
        return;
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
    SetCell(row, col, TWorkbookCell::FromFormula(std::move(formula), NaN));
}

int TWorkbookSheet::RowCount() const {
    return cells_.empty() ? 0 : cells_.rbegin()->first.first + 1;
}

int TWorkbookSheet::ColCount() const {
    int cols = 0;
    for (const auto& entry : cells_)
        cols = std::max(cols, entry.first.second + 1);
    return cols;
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
    if (in.gcount() < 4)
        return FileKind::Unknown;
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (in.gcount() == 8 && std::equal(head, head + 8, ole))
        return FileKind::Xls;
    if (head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        return FileKind::Xlsx;
    return FileKind::Unknown;
}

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

bool readXlsSheet(const void* handle, unsigned short index, TWorkbookSheet& sheet) {
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return false;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                return false;
            sheet.SetCell(static_cast<int>(r), c, freexlCell(v));
        }
    return true;
}

bool readXls(const fs::path& file, std::vector<TWorkbookSheet>& sheets, std::string& error) {
    const void* handle = nullptr;
    int rc = freexl_open(file.c_str(), &handle);
    if (rc != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        error = "chybný soubor .xls (FreeXL " + std::to_string(rc) + ")";
        return false;
    }
    unsigned int count = 0;
    bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
    for (unsigned int i = 0; ok && i < count; ++i) {
        const char* name = nullptr;
        ok = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK;
        if (ok) {
            sheets.emplace_back(name ? name : "");
            ok = readXlsSheet(handle, static_cast<unsigned short>(i), sheets.back());
        }
    }
    freexl_close(handle);
    if (!ok)
        error = "nelze přečíst list souboru .xls";
    return ok;
}

TWorkbookCell orcusFormulaCell(const ixion::model_context& cx, const ixion::abs_address_t& pos,
                               const orcus::spreadsheet::document& doc) {
    const ixion::formula_cell* fc = cx.get_formula_cell(pos);
    if (!fc)
        return {};
    std::string text;
    if (const auto* resolver =
            doc.get_formula_name_resolver(orcus::spreadsheet::formula_ref_context_t::global))
        text = ixion::print_formula_tokens(cx, pos, *resolver, fc->get_tokens()->get());
    double cached = NaN;
    try {
        ixion::formula_result res =
            fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
        if (res.get_type() == ixion::formula_result::result_type::value)
            cached = res.get_value();
    } catch (const std::exception&) {
        // No stored result: the value stays unknown.
    }
    return TWorkbookCell::FromFormula(std::move(text), cached);
}

TWorkbookCell orcusCell(const ixion::model_context& cx, const ixion::abs_address_t& pos,
                        const orcus::spreadsheet::document& doc) {
    switch (cx.get_celltype(pos)) {
    case ixion::celltype_t::string:
        return TWorkbookCell::FromText(std::string(cx.get_string_value(pos)));
    case ixion::celltype_t::numeric:
        return TWorkbookCell::FromNumber(cx.get_numeric_value(pos));
    case ixion::celltype_t::boolean:
        return TWorkbookCell::FromNumber(cx.get_boolean_value(pos) ? 1.0 : 0.0);
    case ixion::celltype_t::formula:
        return orcusFormulaCell(cx, pos, doc);
    default:
        return {};
    }
}

bool readXlsx(const fs::path& file, std::vector<TWorkbookSheet>& sheets, std::string& error) {
    try {
        orcus::spreadsheet::document doc({MaxRows, MaxCols});
        orcus::spreadsheet::import_factory factory(doc);
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(file.string());
        const ixion::model_context& cx = doc.get_model_context();
        for (std::size_t s = 0; s < doc.get_sheet_count(); ++s) {
            auto sheetIndex = static_cast<orcus::spreadsheet::sheet_t>(s);
            TWorkbookSheet& sheet =
                sheets.emplace_back(std::string(doc.get_sheet_name(sheetIndex)));
            ixion::abs_range_t range = cx.get_data_range(sheetIndex);
            if (!range.valid())
                continue;
            for (ixion::row_t r = range.first.row; r <= range.last.row; ++r)
                for (ixion::col_t c = range.first.column; c <= range.last.column; ++c)
                    sheet.SetCell(r, c, orcusCell(cx, {sheetIndex, r, c}, doc));
        }
        return true;
    } catch (const std::exception& e) {
        error = std::string("chybný soubor .xlsx: ") + e.what();
        return false;
    }
}
} // namespace

bool TWorkbook::Load(const fs::path& file, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        setError(error, "soubor " + file.string() + " neexistuje");
        return false;
    }
    std::vector<TWorkbookSheet> sheets;
    std::string why;
    bool ok = false;
    switch (sniff(file)) {
    case FileKind::Xls:
        ok = readXls(file, sheets, why);
        break;
    case FileKind::Xlsx:
        ok = readXlsx(file, sheets, why);
        break;
    case FileKind::Unknown:
        why = "neznámý formát sešitu";
        break;
    }
    if (!ok) {
        setError(error, file.string() + ": " + why);
        return false;
    }
    sheets_ = std::move(sheets);
    return true;
}

namespace {
lxw_error writeCell(lxw_worksheet* ws, int row, int col, const TWorkbookCell& cell) {
    auto r = static_cast<lxw_row_t>(row);
    auto c = static_cast<lxw_col_t>(col);
    switch (cell.Kind) {
    case TCellKind::Text:
        return worksheet_write_string(ws, r, c, cell.Text.c_str(), nullptr);
    case TCellKind::Number:
        // The format has no room for NaN or infinities; they are kept as their text.
        if (!std::isfinite(cell.Number))
            return worksheet_write_string(ws, r, c, cell.Display().c_str(), nullptr);
        return worksheet_write_number(ws, r, c, cell.Number, nullptr);
    case TCellKind::Formula: {
        std::string f = "=" + cell.Text;
        if (std::isfinite(cell.Number))
            return worksheet_write_formula_num(ws, r, c, f.c_str(), nullptr, cell.Number);
        // An empty text result marks the value as not computed yet.
        return worksheet_write_formula_str(ws, r, c, f.c_str(), nullptr, "");
    }
    case TCellKind::Empty:
        break;
    }
    return LXW_NO_ERROR;
}

bool writeSheet(lxw_workbook* wb, const TWorkbookSheet& sheet, std::string& error) {
    if (workbook_validate_sheet_name(wb, sheet.Name().c_str()) != LXW_NO_ERROR) {
        error = "neplatný název listu \"" + sheet.Name() + "\"";
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name().c_str());
    if (!ws) {
        error = "nelze přidat list \"" + sheet.Name() + "\"";
        return false;
    }
    for (const auto& [pos, cell] : sheet.Cells()) {
        lxw_error rc = writeCell(ws, pos.first, pos.second, cell);
        if (rc != LXW_NO_ERROR) {
            error = CellRef(pos.first, pos.second) + ": " + lxw_strerror(rc);
            return false;
        }
    }
    return true;
}

fs::path tempNameBeside(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    return tmp;
}
} // namespace

bool TWorkbook::Save(const fs::path& file, std::string* error) const {
    std::error_code ec;
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) {
        setError(error, file.string() + ": složka neexistuje");
        return false;
    }
    fs::path tmp = tempNameBeside(file);
    lxw_workbook* wb = workbook_new(tmp.c_str());
    if (!wb) {
        setError(error, "nelze vytvořit sešit " + file.string());
        return false;
    }
    std::string why;
    bool ok = true;
    if (sheets_.empty())
        ok = workbook_add_worksheet(wb, "Sheet1") != nullptr;
    for (const TWorkbookSheet& sheet : sheets_)
        if (ok && !writeSheet(wb, sheet, why))
            ok = false;
    // workbook_close writes the file and frees the workbook in every case.
    lxw_error rc = workbook_close(wb);
    if (ok && rc != LXW_NO_ERROR) {
        why = lxw_strerror(rc);
        ok = false;
    }
    if (ok) {
        fs::rename(tmp, file, ec);
        if (ec)
            why = ec.message();
        ok = !ec;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        setError(error, file.string() + ": " + why);
    }
    return ok;
}
