// The narrow database interface through which model objects load and save their
// tables. The Firebird implementation lives in app/; tests may use an in-memory one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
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

// The key of a row the program read: its ID; none for a row not read (a new one).
using TDbKey = std::optional<std::int64_t>;
// Sets the row's ID to the key when there is one; a row without an ID is a new row.
void SetKey(TDbRow& row, const TDbKey& key);

// What a write does to one table. A written row with an ID is the stored row of that ID
// (inserted under it when there is none); a written row without an ID is a new row and
// gets a fresh ID above every stored and written one. Stored rows not written stay as they
// are, unless Remove names their ID or RemoveUnwritten is set. Columns named in Optional
// are written only where the table has them.
struct TDbTableWrite {
    std::string Table;
    TDbRows Rows;
    std::vector<std::int64_t> Remove; // rows the user removed
    bool RemoveUnwritten = false;     // the table holds the written rows and no other
    std::vector<std::string> Optional;
};
// The tables one change of the model writes, in one transaction.
using TDbWrite = std::vector<TDbTableWrite>;

// What a table write changes, row by row: a row is the stored row with the same ID. A
// written row with a stored row sets only the columns it carries whose value differs, so
// every column the program does not write keeps its value exactly (NULL included); the
// other written rows are inserted, those without an ID under a fresh one. Text written
// empty where a NULL is stored leaves the NULL: readers take NULL as empty.
struct TDbRewritePlan {
    std::vector<std::int64_t> Delete; // IDs of the stored rows removed
    TDbRows Update;                   // "ID" and the changed columns of each kept row
    TDbRows Insert;                   // written rows without a stored row, each with its ID
};
TDbRewritePlan PlanRewrite(const TDbRows& stored, const TDbTableWrite& write);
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
    // Writes the tables as TDbTableWrite says, all in one transaction: on failure nothing
    // is changed and false is returned with error set.
    virtual bool Write(const TDbWrite& tables, std::string& error) = 0;

    // Convenience: the table holds the written rows and no other, matched by ID; columns
    // a row does not carry keep their stored values.
    bool Rewrite(const std::string& table, const TDbRows& rows, std::string& error) {
        TDbTableWrite write{table, rows, {}, true, {}};
        return Write({write}, error);
    }
    // Convenience: ordered select of a whole table.
    bool SelectAll(const std::string& table, const std::string& orderBy, TDbRows& rows,
                   std::string& error) {
        return Select(table, {}, orderBy, rows, error);
    }
};
