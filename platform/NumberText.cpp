#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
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

bool ReadDouble(std::string_view core, double& out) {
    if (core.empty())
        return false;
    double v = 0.0;
    const auto res = std::from_chars(core.data(), core.data() + core.size(), v);
    if (res.ec != std::errc() || res.ptr != core.data() + core.size() || !std::isfinite(v))
        return false;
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
