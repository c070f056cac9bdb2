#include "model/UoDatabase.h"

#include "platform/NumberText.h"

#include <charconv>
#include <cmath>

namespace {
const TDbValue* find(const std::map<std::string, TDbValue>& cols, const std::string& name) {
    auto it = cols.find(name);
    return it == cols.end() ? nullptr : &it->second;
}
} // namespace

bool TDbRow::Has(const std::string& column) const {
    return find(cols_, column) != nullptr;
}

bool TDbRow::IsNull(const std::string& column) const {
    const TDbValue* v = find(cols_, column);
    return !v || std::holds_alternative<std::monostate>(*v);
}

double TDbRow::GetDouble(const std::string& column, double def) const {
    const TDbValue* v = find(cols_, column);
    if (!v)
        return def;
    if (auto p = std::get_if<double>(v))
        return *p;
    if (auto p = std::get_if<std::int64_t>(v))
        return static_cast<double>(*p);
    if (auto p = std::get_if<std::string>(v)) {
        double d;
        return ReadFileNumber(*p, d) ? d : def;
    }
    return def;
}

std::int64_t TDbRow::GetInt(const std::string& column, std::int64_t def) const {
    const TDbValue* v = find(cols_, column);
    if (!v)
        return def;
    if (auto p = std::get_if<std::int64_t>(v))
        return *p;
    if (auto p = std::get_if<double>(v))
        return std::isfinite(*p) ? static_cast<std::int64_t>(std::nearbyint(*p)) : def;
    if (auto p = std::get_if<std::string>(v)) {
        double d;
        return ReadFileNumber(*p, d) ? static_cast<std::int64_t>(std::nearbyint(d)) : def;
    }
    return def;
}

std::string TDbRow::GetString(const std::string& column, const std::string& def) const {
    const TDbValue* v = find(cols_, column);
    if (!v)
        return def;
    if (auto p = std::get_if<std::string>(v))
        return *p;
    if (auto p = std::get_if<std::int64_t>(v))
        return std::to_string(*p);
    if (auto p = std::get_if<double>(v)) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, *p);
        return std::string(buf, res.ptr);
    }
    return def;
}

bool TDbRow::GetFlag(const std::string& column) const {
    return GetString(column) == "A";
}
