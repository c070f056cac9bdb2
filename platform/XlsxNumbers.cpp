/*
 * Keeps numbers exact across an .xlsx write. Each finite number, date or formula value of a sheet
 * is written as 16 significant digits and read back, and each cell whose text would not give the
 * same double is collected with its shortest round-trip text. After the sheet part is written,
 * those texts are spliced into the <v> elements of the matching cells, and the splice counts as
 * done only when every collected cell was found.
 */
#include "platform/XlsxNumbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::string ExactNumberText(double value) {
    char buf[64];
    // std::to_chars with no format gives the shortest text that std::from_chars reads back to the
    // same double, and 64 bytes hold any such text.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

namespace {
// As libxlsxwriter writes a number ("%.16G" in the C locale, which std::to_chars writes
// whatever the process locale), read back strictly (the largest double, which it writes
// rounded past itself, gets its exact text).
bool writtenExactly(double value) {
    char buf[32];
    // The value is written as "%.16G" would write it and must read back fully, equal and with the
    // same sign; the sign is compared separately because -0.0 == 0.0 holds.
    const char* const end =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 16).ptr;
    double back = 0.0;
    const auto res = std::from_chars(buf, end, back);
    return res.ec == std::errc() && res.ptr == end && back == value &&
           std::signbit(back) == std::signbit(value);
}

bool writtenAsNumber(const TWorkbookCell& cell) {
    // Only the finite values of number, date and formula cells are checked, so text cells, empty
    // cells and NaN formula results are never replaced.
    return (cell.Kind == TCellKind::Number || cell.Kind == TCellKind::Date ||
            cell.Kind == TCellKind::Formula) &&
           std::isfinite(cell.Number);
}
} // namespace

TExactNumbers InexactlyWrittenNumbers(const TWorkbookSheet& sheet) {
    TExactNumbers numbers;
    for (const auto& [pos, cell] : sheet.Cells())
        if (writtenAsNumber(cell) && !writtenExactly(cell.Number))
            numbers.emplace(pos, ExactNumberText(cell.Number));
    return numbers;
}

bool WriteExactNumbers(std::string& sheetXml, const TExactNumbers& numbers) {
    static const std::string cellTag = "<c r=\"";
    std::string out;
    out.reserve(sheetXml.size() + 4 * numbers.size());
    std::size_t copied = 0;
    std::size_t replaced = 0;
    // out is built from copied stretches: each matched cell adds the text up to and including
    // "<v>", then its exact text, and copied jumps to "</v>", so the old digits are dropped.
    for (std::size_t pos = sheetXml.find(cellTag); pos != std::string::npos;
         pos = sheetXml.find(cellTag, pos + 1)) {
        const std::size_t refBegin = pos + cellTag.size();
        const std::size_t refEnd = sheetXml.find('"', refBegin);
        int row = 0, col = 0;
        // A cell whose reference is unterminated or does not parse is skipped, not failed.
        if (refEnd == std::string::npos ||
            !ParseCellRef(std::string_view(sheetXml).substr(refBegin, refEnd - refBegin), row, col))
            continue;
        const auto it = numbers.find({row, col});
        if (it == numbers.end())
            continue;
        const std::size_t cellEnd = sheetXml.find("</c>", refEnd);
        const std::size_t v = sheetXml.find("<v>", refEnd);
        const std::size_t vEnd = v == std::string::npos ? v : sheetXml.find("</v>", v);
        // The <v> must lie inside this cell; a "<v>" found past "</c>" belongs to a later cell, so
        // the whole edit fails.
        if (cellEnd == std::string::npos || vEnd == std::string::npos || vEnd > cellEnd)
            return false;
        out.append(sheetXml, copied, v + 3 - copied);
        out += it->second;
        copied = vEnd;
        ++replaced;
    }
    // A cell never found leaves the count short, and a cell met twice counts twice; in either case
    // sheetXml is left untouched.
    if (replaced != numbers.size())
        return false;
    out.append(sheetXml, copied, std::string::npos);
    sheetXml = std::move(out);
    return true;
}
