/*
 * Reads typed values out of database rows with lenient conversion between kinds, and plans how a
 * table write becomes row deletes, updates and inserts against the rows already stored.
 * PlanRewrite matches written and stored rows by their ID column. It uses changedColumns and
 * storedAsWritten to keep only real changes, and firstFreshId to number new rows.
 */
#include "model/UoDatabase.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace {
const TDbValue* find(const std::map<std::string, TDbValue>& cols, const std::string& name) {
    auto it = cols.find(name);
    return it == cols.end() ? nullptr : &it->second;
}

bool isNumber(const TDbValue& v) {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}

double number(const TDbValue& v) {
    if (auto p = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*p);
    return std::get<double>(v);
}

// True when the stored value reads back as the written one, so it can stay as it is.
bool storedAsWritten(const TDbValue& stored, const TDbValue& written) {
    // Numbers compare by value across kinds, so a stored integer 5 matches a written 5.0. A stored
    // NULL matches written empty text as well as NULL.
    if (stored == written)
        return true;
    if (std::holds_alternative<std::monostate>(stored))
        if (auto text = std::get_if<std::string>(&written))
            return text->empty();
    return isNumber(stored) && isNumber(written) && number(stored) == number(written);
}

std::optional<std::int64_t> rowId(const TDbRow& row) {
    // A missing ID column counts as NULL, so such a row is treated as new.
    if (row.IsNull("ID"))
        return std::nullopt;
    return row.GetInt("ID");
}

// The written row's ID and the columns whose stored value differs.
TDbRow changedColumns(const TDbRow& stored, const TDbRow& written) {
    TDbRow changed;
    for (const auto& [column, value] : written.Columns()) {
        const TDbValue* old = find(stored.Columns(), column);
        // ID is always copied so the update can address its row. A column absent from the stored
        // row counts as changed.
        if (column == "ID" || !old || !storedAsWritten(*old, value))
            changed.Set(column, value);
    }
    return changed;
}
} // namespace

void SetKey(TDbRow& row, const TDbKey& key) {
    if (key)
        row.SetInt("ID", *key);
}

namespace {
// The ID above every stored and written one, for the first new row.
std::int64_t firstFreshId(const TDbRows& stored, const TDbRows& rows) {
    // Starts at 0, so the first fresh ID is at least 1. Example: stored IDs 3 and 7 with a written
    // ID 9 give 10.
    std::int64_t top = 0;
    for (const TDbRows* table : {&stored, &rows})
        for (const TDbRow& row : *table)
            if (const auto id = rowId(row))
                top = std::max(top, *id);
    return top + 1;
}
} // namespace

TDbRewritePlan PlanRewrite(const TDbRows& stored, const TDbTableWrite& write) {
    std::map<std::int64_t, const TDbRow*> byId;
    for (const TDbRow& row : stored)
        if (const auto id = rowId(row))
            byId.emplace(*id, &row);
    TDbRewritePlan plan;
    std::set<std::int64_t> written;
    std::int64_t fresh = firstFreshId(stored, write.Rows);
    for (const TDbRow& row : write.Rows) {
        const auto id = rowId(row);
        if (!id) {
            TDbRow& added = plan.Insert.emplace_back(row);
            // Each ID-less row takes the next number in write order, so two new rows after a top
            // ID of 9 get 10 and 11.
            added.SetInt("ID", fresh++);
            continue;
        }
        const auto old = byId.find(*id);
        // A written ID with no stored row is inserted under that ID. So is an ID repeated within
        // the write, because written already holds it.
        if (old == byId.end() || !written.insert(*id).second) {
            plan.Insert.push_back(row);
            continue;
        }
        TDbRow changed = changedColumns(*old->second, row);
        // A size of 1 means only ID came back: nothing differs, so no update is planned.
        if (changed.Columns().size() > 1)
            plan.Update.push_back(std::move(changed));
    }
    const std::set<std::int64_t> removed(write.Remove.begin(), write.Remove.end());
    for (const auto& [id, row] : byId)
        if (!written.count(id) && (write.RemoveUnwritten || removed.count(id)))
            plan.Delete.push_back(id);
    return plan;
}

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
        // Gives the shortest text that reads back as the same double, so 0.1 becomes "0.1".
        auto res = std::to_chars(buf, buf + sizeof buf, *p);
        return std::string(buf, res.ptr);
    }
    return def;
}

bool TDbRow::GetFlag(const std::string& column) const {
    return GetString(column) == "A";
}
