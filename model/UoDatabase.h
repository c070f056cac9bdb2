// The narrow database interface through which model objects load and save their
// tables. The Firebird implementation lives in app/; tests may use an in-memory one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A column value: NULL, integer, floating-point number or text (UTF-8).
using TDbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One row of a table, columns by upper-case name.
class TDbRow {
public:
    void Set(const std::string& column, TDbValue value) { cols_[column] = std::move(value); }
    void SetInt(const std::string& column, std::int64_t v) { cols_[column] = v; }
    void SetDouble(const std::string& column, double v) { cols_[column] = v; }
    void SetString(const std::string& column, const std::string& v) { cols_[column] = v; }
    // Database flags are the texts "A" and "N".
    void SetFlag(const std::string& column, bool v) { cols_[column] = std::string(v ? "A" : "N"); }

    bool Has(const std::string& column) const;
    bool IsNull(const std::string& column) const;
    // Readers convert between number kinds; NULL, a missing column or text that is
    // not a number gives the default.
    double GetDouble(const std::string& column, double def = 0.0) const;
    std::int64_t GetInt(const std::string& column, std::int64_t def = 0) const;
    std::string GetString(const std::string& column, const std::string& def = {}) const;
    // True only for exactly "A".
    bool GetFlag(const std::string& column) const;

    const std::map<std::string, TDbValue>& Columns() const { return cols_; }

private:
    std::map<std::string, TDbValue> cols_;
};

using TDbRows = std::vector<TDbRow>;

// What a table rewrite changes, row by row: a row is the stored row with the same ID.
// Stored rows whose ID is not written are deleted; a written row with a stored row sets
// only the columns it carries whose value differs, so every column the program does not
// write keeps its value exactly (NULL included); the other written rows are inserted.
// Text written empty where a NULL is stored leaves the NULL: readers take NULL as empty.
struct TDbRewritePlan {
    std::vector<std::int64_t> Delete; // IDs of the stored rows not written
    TDbRows Update;                   // "ID" and the changed columns of each kept row
    TDbRows Insert;                   // written rows without a stored row
};
TDbRewritePlan PlanRewrite(const TDbRows& stored, const TDbRows& rows);
// Column = value conditions of a parameterised select (for example KRIVKA, ROZMER).
using TDbParams = std::vector<std::pair<std::string, TDbValue>>;

class TModelDb {
public:
    virtual ~TModelDb() = default;
    virtual bool IsConnected() const = 0;
    // SELECT * FROM table [WHERE col = :col AND ...] [ORDER BY orderBy]; an empty orderBy
    // selects in the table's own order. Returns false with error set on failure.
    virtual bool Select(const std::string& table, const TDbParams& where,
                        const std::string& orderBy, TDbRows& rows, std::string& error) = 0;
    // Makes the table hold the written rows, in one transaction, as PlanRewrite says:
    // rows are matched by ID, and columns a row does not carry keep their stored values.
    // On failure the old rows stay and false is returned with error set.
    virtual bool Rewrite(const std::string& table, const TDbRows& rows, std::string& error) = 0;

    // Convenience: ordered select of a whole table.
    bool SelectAll(const std::string& table, const std::string& orderBy, TDbRows& rows,
                   std::string& error) {
        return Select(table, {}, orderBy, rows, error);
    }
};
