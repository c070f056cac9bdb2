#include "platform/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without surrounding blanks and a leading "+" (not one followed by a sign); empty
// when nothing is left.
std::string_view Core(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return {};
    }
    return text;
}

// A plain decimal ("-1.25e+3"): its significant digits without leading and trailing zeros
// and the power of ten of the first of them; false for anything else.
bool SignificantDigits(std::string_view text, std::string& digits, long& exponent) {
    digits.clear();
    std::size_t i = 0;
    long point = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
         ++i) {
        if (text[i] != '.')
            digits += text[i];
        else if (point >= 0)
            return false;
        else
            point = static_cast<long>(digits.size());
    }
    if (point < 0)
        point = static_cast<long>(digits.size());
    long power = 0;
    if (i < text.size()) {
        if ((text[i] != 'e' && text[i] != 'E') || ++i == text.size())
            return false;
        if (text[i] == '+')
            ++i;
        const auto res = std::from_chars(text.data() + i, text.data() + text.size(), power);
        if (res.ec != std::errc() || res.ptr != text.data() + text.size())
            return false;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return false;
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    exponent = point - static_cast<long>(first) - 1 + power;
    return true;
}

// The largest double rounded to 15 significant digits (as spreadsheet programs show it) or
// 16 (as openpyxl, XlsxWriter and pandas write it) reads past it; such a text is the
// largest double, not an overflow. core is without its sign.
bool IsRoundedLargest(std::string_view core) {
    std::string digits, largest;
    long exponent = 0, largestExponent = 0;
    if (!SignificantDigits(core, digits, exponent) || digits.size() < 15 || digits.size() > 16)
        return false;
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::numeric_limits<double>::max(),
                      std::chars_format::scientific, static_cast<int>(digits.size()) - 1);
    return SignificantDigits(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)),
                             largest, largestExponent) &&
           largest == digits && largestExponent == exponent;
}

bool ReadDouble(std::string_view core, double& out) {
    if (core.empty())
        return false;
    double v = 0.0;
    const auto res = std::from_chars(core.data(), core.data() + core.size(), v);
    if (res.ptr != core.data() + core.size())
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = core.front() == '-';
        if (!IsRoundedLargest(core.substr(negative ? 1 : 0)))
            return false;
        v = negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

template <class Int> bool ReadWhole(std::string_view text, Int& out) {
    const std::string_view core = Core(text);
    if (core.empty())
        return false;
    Int v = 0;
    const auto res = std::from_chars(core.data(), core.data() + core.size(), v);
    if (res.ec != std::errc() || res.ptr != core.data() + core.size())
        return false;
    out = v;
    return true;
}

} // namespace

bool ReadFileNumber(std::string_view text, double& out) {
    return ReadDouble(Core(text), out);
}

bool ReadUserNumber(std::string_view text, char decSep, double& out) {
    const std::string_view core = Core(text);
    if (decSep == '.' || core.find(decSep) == std::string_view::npos)
        return ReadDouble(core, out);
    if (core.find('.') != std::string_view::npos)
        return false; // both separators: not a number the user meant
    std::string dotted(core);
    for (char& c : dotted)
        if (c == decSep)
            c = '.';
    return ReadDouble(dotted, out);
}

bool ReadStoredNumber(std::string_view text, double& out) {
    return ReadUserNumber(text, ',', out);
}

bool ReadInteger(std::string_view text, long long& out) {
    return ReadWhole(text, out);
}

bool ReadInteger(std::string_view text, int& out) {
    return ReadWhole(text, out);
}
