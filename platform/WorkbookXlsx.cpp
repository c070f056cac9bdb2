#include "platform/WorkbookXlsx.h"

#include "platform/CNumbersScope.h"
#include "platform/NumberText.h"
#include "platform/XlsxPackage.h"

#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace fs = std::filesystem;
namespace ss = orcus::spreadsheet;

namespace {
constexpr int MaxRows = 1048576; // the .xlsx sheet size
constexpr int MaxCols = 16384;
// The progress is asked once per this many cells.
constexpr std::uint64_t ProgressStep = 4096;

struct TBuiltinFormat {
    std::size_t Id;
    std::string_view Code;
};
// The date and time formats among the built-in ones; the ids 27-36 and 50-58 are
// East Asian date formats, read as the plain date of id 14.
constexpr std::array<TBuiltinFormat, 12> BuiltinDates{{{14, "mm-dd-yy"},
                                                       {15, "d-mmm-yy"},
                                                       {16, "d-mmm"},
                                                       {17, "mmm-yy"},
                                                       {18, "h:mm AM/PM"},
                                                       {19, "h:mm:ss AM/PM"},
                                                       {20, "h:mm"},
                                                       {21, "h:mm:ss"},
                                                       {22, "m/d/yy h:mm"},
                                                       {45, "mm:ss"},
                                                       {46, "[h]:mm:ss"},
                                                       {47, "mmss.0"}}};

class TCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "načítání zrušeno"; }
};

using TPosition = std::pair<int, int>; // (row, col)

// Counts the cells as the parser stores them, asks the progress and stops the parse by
// an exception when it answers false.
class TCellCounter {
public:
    explicit TCellCounter(const TWorkbookProgress& progress) : progress_(progress) {}
    void Stored(std::uint64_t cells = 1) {
        count_ += cells;
        if (progress_ && count_ >= nextAsk_) {
            nextAsk_ = count_ + ProgressStep;
            if (!progress_(count_, 0))
                throw TCancelled();
        }
    }

private:
    const TWorkbookProgress& progress_;
    std::uint64_t count_ = 0;
    std::uint64_t nextAsk_ = 0;
};

// The formula interface of a sheet: passes everything on and notes where a formula lands.
class TFormulaTap : public ss::iface::import_formula {
public:
    TFormulaTap(ss::iface::import_formula& inner, std::vector<TPosition>& cells,
                TCellCounter& counter)
        : inner_(inner), cells_(cells), counter_(counter) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        cells_.emplace_back(row, col);
        counter_.Stored();
        inner_.set_position(row, col);
    }
    void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override {
        inner_.set_formula(grammar, formula);
    }
    void set_shared_formula_index(std::size_t index) override {
        inner_.set_shared_formula_index(index);
    }
    void set_result_string(std::string_view value) override { inner_.set_result_string(value); }
    void set_result_value(double value) override { inner_.set_result_value(value); }
    void set_result_bool(bool value) override { inner_.set_result_bool(value); }
    void set_result_empty() override { inner_.set_result_empty(); }
    void commit() override { inner_.commit(); }

private:
    ss::iface::import_formula& inner_;
    std::vector<TPosition>& cells_;
    TCellCounter& counter_;
};

// The array formula interface: the cells of its range are stored cells.
class TArrayFormulaTap : public ss::iface::import_array_formula {
public:
    TArrayFormulaTap(ss::iface::import_array_formula& inner, std::vector<TPosition>& cells,
                     TCellCounter& counter)
        : inner_(inner), cells_(cells), counter_(counter) {}
    void set_range(const ss::range_t& range) override {
        for (ss::row_t r = range.first.row; r <= range.last.row; ++r)
            for (ss::col_t c = range.first.column; c <= range.last.column; ++c) {
                cells_.emplace_back(r, c);
                counter_.Stored();
            }
        inner_.set_range(range);
    }
    void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override {
        inner_.set_formula(grammar, formula);
    }
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override {
        inner_.set_result_string(row, col, value);
    }
    void set_result_value(ss::row_t row, ss::col_t col, double value) override {
        inner_.set_result_value(row, col, value);
    }
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override {
        inner_.set_result_bool(row, col, value);
    }
    void set_result_empty(ss::row_t row, ss::col_t col) override {
        inner_.set_result_empty(row, col);
    }
    void commit() override { inner_.commit(); }

private:
    ss::iface::import_array_formula& inner_;
    std::vector<TPosition>& cells_;
    TCellCounter& counter_;
};

// One sheet of the document as the parser fills it: every call goes on to the document's
// own sheet; the positions of the cells it stores are noted, so that the cells can be
// taken from the document one by one afterwards without visiting the empty ones.
class TSheetTap : public ss::iface::import_sheet {
public:
    TSheetTap(ss::iface::import_sheet& inner, TCellCounter& counter)
        : inner_(inner), counter_(counter) {}

    std::vector<TPosition>& Cells() { return cells_; }

    ss::iface::import_sheet_view* get_sheet_view() override { return inner_.get_sheet_view(); }
    ss::iface::import_sheet_properties* get_sheet_properties() override {
        return inner_.get_sheet_properties();
    }
    ss::iface::import_data_table* get_data_table() override { return inner_.get_data_table(); }
    ss::iface::import_auto_filter* get_auto_filter() override { return inner_.get_auto_filter(); }
    ss::iface::import_table* get_table() override { return inner_.get_table(); }
    ss::iface::import_conditional_format* get_conditional_format() override {
        return inner_.get_conditional_format();
    }
    ss::iface::import_named_expression* get_named_expression() override {
        return inner_.get_named_expression();
    }
    ss::iface::import_array_formula* get_array_formula() override {
        ss::iface::import_array_formula* inner = inner_.get_array_formula();
        if (!inner)
            return nullptr;
        arrayTap_ = std::make_unique<TArrayFormulaTap>(*inner, cells_, counter_);
        return arrayTap_.get();
    }
    ss::iface::import_formula* get_formula() override {
        ss::iface::import_formula* inner = inner_.get_formula();
        if (!inner)
            return nullptr;
        formulaTap_ = std::make_unique<TFormulaTap>(*inner, cells_, counter_);
        return formulaTap_.get();
    }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        note(row, col);
        inner_.set_auto(row, col, s);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
        note(row, col);
        inner_.set_string(row, col, sindex);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override {
        note(row, col);
        inner_.set_value(row, col, value);
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        note(row, col);
        inner_.set_bool(row, col, value);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override {
        note(row, col);
        inner_.set_date_time(row, col, year, month, day, hour, minute, second);
    }
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf_index) override {
        inner_.set_format(row, col, xf_index);
    }
    void set_format(ss::row_t row_start, ss::col_t col_start, ss::row_t row_end, ss::col_t col_end,
                    std::size_t xf_index) override {
        inner_.set_format(row_start, col_start, row_end, col_end, xf_index);
    }
    void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override {
        for (ss::row_t r = 1; r <= range_size; ++r)
            cells_.emplace_back(src_row + r, src_col);
        counter_.Stored(static_cast<std::uint64_t>(std::max<ss::row_t>(range_size, 0)));
        inner_.fill_down_cells(src_row, src_col, range_size);
    }
    ss::range_size_t get_sheet_size() const override { return inner_.get_sheet_size(); }

private:
    void note(ss::row_t row, ss::col_t col) {
        cells_.emplace_back(row, col);
        counter_.Stored();
    }

    ss::iface::import_sheet& inner_;
    TCellCounter& counter_;
    std::vector<TPosition> cells_;
    std::unique_ptr<TFormulaTap> formulaTap_;
    std::unique_ptr<TArrayFormulaTap> arrayTap_;
};

// The document's import factory with every sheet it hands out wrapped in a tap.
class TTapFactory : public ss::import_factory {
public:
    TTapFactory(ss::document& doc, const TWorkbookProgress& progress)
        : ss::import_factory(doc), counter_(progress) {}

    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        return tap(ss::import_factory::append_sheet(index, name), index);
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        ss::iface::import_sheet* inner = ss::import_factory::get_sheet(name);
        for (auto& t : taps_)
            if (t.second.Inner == inner)
                return t.second.Tap.get();
        return inner;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        auto it = taps_.find(index);
        return it != taps_.end() ? it->second.Tap.get() : ss::import_factory::get_sheet(index);
    }

    // The noted cells of a sheet, row by row, each once.
    std::vector<TPosition> StoredCells(ss::sheet_t index) {
        auto it = taps_.find(index);
        if (it == taps_.end())
            return {};
        std::vector<TPosition> cells = std::move(it->second.Tap->Cells());
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        return cells;
    }

private:
    struct TEntry {
        ss::iface::import_sheet* Inner = nullptr;
        std::unique_ptr<TSheetTap> Tap;
    };

    ss::iface::import_sheet* tap(ss::iface::import_sheet* inner, ss::sheet_t index) {
        if (!inner)
            return nullptr;
        TEntry& e = taps_[index];
        e.Inner = inner;
        e.Tap = std::make_unique<TSheetTap>(*inner, counter_);
        return e.Tap.get();
    }

    TCellCounter counter_;
    std::map<ss::sheet_t, TEntry> taps_;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

std::string numberFormatCode(const ss::document& doc, ss::sheet_t sheetIndex, int row, int col);

TWorkbookCell formulaCell(const ixion::model_context& cx, const ixion::abs_address_t& pos,
                          const ss::document& doc) {
    const ixion::formula_cell* fc = cx.get_formula_cell(pos);
    if (!fc)
        return {};
    std::string text;
    if (const auto* resolver = doc.get_formula_name_resolver(ss::formula_ref_context_t::global))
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
    std::string code = numberFormatCode(doc, pos.sheet, pos.row, pos.column);
    return TWorkbookCell::FromFormula(std::move(text), cached,
                                      IsDateFormat(code) ? std::move(code) : std::string());
}

// The number format code of a cell's format; empty for "General" or an unknown id.
std::string numberFormatCode(const ss::document& doc, ss::sheet_t sheetIndex, int row, int col) {
    const ss::sheet* sheet = doc.get_sheet(sheetIndex);
    if (!sheet)
        return {};
    const ss::styles& styles = doc.get_styles();
    const ss::cell_format_t* xf = styles.get_cell_format(sheet->get_cell_format(row, col));
    if (!xf || xf->number_format == 0)
        return {};
    // The format refers to its number format by the file's id, not by position.
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i)
        if (const ss::number_format_t* nf = styles.get_number_format(i);
            nf && nf->identifier == xf->number_format)
            return std::string(nf->format_string);
    return std::string(BuiltinDateFormat(xf->number_format));
}

TWorkbookCell numericCell(double value, const ss::document& doc, const ixion::abs_address_t& pos) {
    std::string code = numberFormatCode(doc, pos.sheet, pos.row, pos.column);
    if (IsDateFormat(code))
        return TWorkbookCell::FromDate(value, std::move(code));
    return TWorkbookCell::FromNumber(value);
}

TWorkbookCell storedCell(const ixion::model_context& cx, const ixion::abs_address_t& pos,
                         const ss::document& doc) {
    switch (cx.get_celltype(pos)) {
    case ixion::celltype_t::string:
        return TWorkbookCell::FromText(std::string(cx.get_string_value(pos)));
    case ixion::celltype_t::numeric:
        return numericCell(cx.get_numeric_value(pos), doc, pos);
    case ixion::celltype_t::boolean:
        return TWorkbookCell::FromNumber(cx.get_boolean_value(pos) ? 1.0 : 0.0);
    case ixion::celltype_t::formula:
        return formulaCell(cx, pos, doc);
    default:
        return {};
    }
}

void takeSheet(const ss::document& doc, ss::sheet_t index, const std::vector<TPosition>& cells,
               TWorkbookSheet& sheet, const TWorkbookProgress& progress) {
    const ixion::model_context& cx = doc.get_model_context();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (progress && i % ProgressStep == 0 && !progress(i, cells.size()))
            throw TCancelled();
        const auto [row, col] = cells[i];
        sheet.SetCell(row, col, storedCell(cx, {index, row, col}, doc));
    }
}

// A number the sheet part stores as its text, read as the system's file numbers are:
// liborcus's own parser may miss the closest double by a unit in the last place, takes no
// blank around the number and reads "1e400" as 1. The value of a formula no double holds is
// unknown; any other cell whose number no double holds is not read (false).
bool storesNumber(const TStoredCell& stored) {
    return (stored.Type.empty() || stored.Type == "n") && !stored.Value.empty();
}

bool takeStoredNumber(const TStoredCell& stored, TWorkbookSheet& sheet) {
    if (!storesNumber(stored))
        return true;
    TWorkbookCell cell = sheet.Cell(stored.Row, stored.Col);
    double value = NaN;
    const bool number = ReadFileNumber(stored.Value, value);
    switch (cell.Kind) {
    case TCellKind::Formula:
        cell.Number = number ? value : NaN;
        break;
    case TCellKind::Number:
    case TCellKind::Date:
        if (!number)
            return false;
        cell.Number = value;
        break;
    case TCellKind::Empty:
        if (!number)
            return false;
        cell = TWorkbookCell::FromNumber(value);
        break;
    case TCellKind::Text:
        return true;
    }
    sheet.SetCell(stored.Row, stored.Col, std::move(cell));
    return true;
}

// What liborcus does not give of a sheet, from the sheet's part: the texts stored inline,
// the numbers as stored, and the cells it stores that the library did not take (noted,
// sorted) or whose number no double holds, named as left out.
void takePackageCells(const TXlsxPackage& package, const std::vector<TPosition>& noted,
                      TWorkbookSheet& sheet, TLeftOutCells& leftOut,
                      const TWorkbookProgress& progress) {
    TCellCounter counter(progress);
    package.VisitCells(sheet.Name(), [&](const TStoredCell& stored) {
        counter.Stored();
        if (stored.Inline)
            sheet.SetText(stored.Row, stored.Col, *stored.Inline);
        else if (!std::binary_search(noted.begin(), noted.end(),
                                     TPosition(stored.Row, stored.Col)) ||
                 !takeStoredNumber(stored, sheet)) {
            sheet.ClearCell(stored.Row, stored.Col);
            leftOut.Add(sheet.Name(), stored.Row, stored.Col);
        }
    });
}

// The sheets as liborcus gives them, with the positions of the cells it took. A package
// naming its parts by absolute targets is handed over with relative ones.
std::vector<std::vector<TPosition>> takeDocument(const fs::path& file, const TXlsxPackage& package,
                                                 TWorkbookContents& book,
                                                 const TWorkbookProgress& progress) {
    // liborcus reads some of its numbers with the C library's strtod.
    const TCNumbersScope cNumbers;
    ss::document doc({MaxRows, MaxCols});
    TTapFactory factory(doc, progress);
    orcus::orcus_xlsx reader(&factory);
    if (package.HasAbsoluteTargets())
        reader.read_stream(package.WithRelativeTargets());
    else
        reader.read_file(file.string());
    std::vector<std::vector<TPosition>> noted;
    for (std::size_t s = 0; s < doc.get_sheet_count(); ++s) {
        const auto index = static_cast<ss::sheet_t>(s);
        book.Sheets.emplace_back(std::string(doc.get_sheet_name(index)));
        noted.push_back(factory.StoredCells(index));
        takeSheet(doc, index, noted.back(), book.Sheets.back(), progress);
    }
    return noted;
}
} // namespace

bool ReadXlsx(const fs::path& file, TWorkbookContents& book, std::string& error,
              const TWorkbookProgress& progress) {
    try {
        // The package's sizes are checked before either reading unpacks a part.
        TXlsxPackage package;
        package.Open(file);
        book.Dates = package.DateSystem();
        // The document is freed before the sheet parts are read again, so that the two
        // readings of a large sheet are not held at once.
        const std::vector<std::vector<TPosition>> noted =
            takeDocument(file, package, book, progress);
        for (std::size_t s = 0; s < book.Sheets.size(); ++s)
            takePackageCells(package, noted[s], book.Sheets[s], book.LeftOut, progress);
        return true;
    } catch (const TCancelled& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        error = std::string("chybný soubor .xlsx: ") + e.what();
        return false;
    }
}

bool IsDateFormat(std::string_view code) {
    bool quoted = false;
    int bracket = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (ch == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == '\\' || ch == '_' || ch == '*')
            ++i; // an escaped character, a space as wide as one, a fill character
        else if (ch == '[')
            ++bracket;
        else if (ch == ']')
            bracket = std::max(bracket - 1, 0);
        else if (bracket == 0 && std::string_view("dmyhsDMYHS").find(ch) != std::string_view::npos)
            return true;
    }
    // "[h]:mm:ss" and the like: elapsed time in brackets.
    return code.find("[h]") != std::string_view::npos || code.find("[H]") != std::string_view::npos;
}

bool IsTimeOnlyFormat(std::string_view code) {
    if (!IsDateFormat(code))
        return false;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (ch == '"')
            quoted = !quoted;
        else if (!quoted && ch == '\\')
            ++i;
        else if (!quoted && std::string_view("dyDY").find(ch) != std::string_view::npos)
            return false;
    }
    // A month without a day or year is rare; "mm" beside "h" or ":" is minutes.
    return code.find('h') != std::string_view::npos || code.find('H') != std::string_view::npos ||
           code.find(':') != std::string_view::npos;
}

std::string_view BuiltinDateFormat(std::size_t id) {
    for (const TBuiltinFormat& f : BuiltinDates)
        if (f.Id == id)
            return f.Code;
    if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return BuiltinDates[0].Code;
    return {};
}

int BuiltinDateFormatId(std::string_view code) {
    for (const TBuiltinFormat& f : BuiltinDates)
        if (f.Code == code)
            return static_cast<int>(f.Id);
    return -1;
}
