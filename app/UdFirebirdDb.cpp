/*
 * Implements the model database over Qt SQL's QIBASE driver, with one named Qt connection per
 * object that Open registers and Close or the destructor removes. Table and column names must pass
 * isIdentifier and are double-quoted into the SQL. Every value is bound as a parameter after
 * columnValue checks it against the table's record. Select builds a SELECT from ANDed equalities
 * and an optional order, and readAll reads its rows, trimming CHAR padding and upper-casing column
 * names. Write checks every table, drops optional columns a table lacks, then in one transaction
 * reads each table's stored rows and applies PlanRewrite's deletions, updates and inserts in that
 * order.
 */
#include "app/UdFirebirdDb.h"

#include "model/UoDef.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Table and column names are checked and quoted, never taken as SQL text: upper-case
// letters, digits, '_' and '$', as the schema spells them.
bool isIdentifier(const std::string& name) {
    // Example: "SLAB_1" passes, while "slab", "1A", the empty string and any name longer than 63
    // characters fail.
    if (name.empty() || name.size() > 63 || name[0] < 'A' || name[0] > 'Z')
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
            return false;
    return true;
}

// The double quotes make Firebird take the name exactly as spelled, case included; isIdentifier
// has already refused any name holding a '"'.
std::string sqlName(const std::string& identifier) {
    return '"' + identifier + '"';
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::string errorText(const QSqlError& error) {
    return error.text().toStdString();
}

// "COLUMN" or "COLUMN ASC" / "COLUMN DESC" into an ORDER BY clause.
bool orderClause(const std::string& orderBy, std::string& clause, std::string& error) {
    // Stream extraction splits on whitespace: "NAME DESC" gives column "NAME" and direction
    // "DESC", and any third word lands in rest and is refused.
    std::istringstream in(orderBy);
    std::string column, direction, rest;
    in >> column >> direction >> rest;
    // An empty or all-blank orderBy adds no clause and is not an error.
    if (column.empty())
        return true;
    if (direction.empty())
        direction = "ASC";
    // The direction is compared case-sensitively, so "NAME desc" is refused; "NAME" alone becomes
    // ORDER BY "NAME" ASC.
    if (!isIdentifier(column) || (direction != "ASC" && direction != "DESC") || !rest.empty()) {
        error = "invalid order: " + orderBy;
        return false;
    }
    clause = " ORDER BY " + sqlName(column) + ' ' + direction;
    return true;
}

bool selectStatement(const std::string& table, const TDbParams& where, const std::string& orderBy,
                     std::string& sql, std::string& error) {
    if (!isIdentifier(table)) {
        error = "invalid table name: " + table;
        return false;
    }
    sql = "SELECT * FROM " + sqlName(table);
    for (std::size_t i = 0; i < where.size(); ++i) {
        if (!isIdentifier(where[i].first)) {
            error = "invalid column name: " + where[i].first;
            return false;
        }
        // Example: table "T" with where pairs for A and B gives SELECT * FROM "T" WHERE "A" = ?
        // AND "B" = ?; Select binds the values in the same order.
        sql += (i == 0 ? " WHERE " : " AND ") + sqlName(where[i].first) + " = ?";
    }
    std::string order;
    if (!orderClause(orderBy, order, error))
        return false;
    sql += order;
    return true;
}

QVariant toVariant(const TDbValue& value) {
    if (auto p = std::get_if<std::int64_t>(&value))
        return QVariant(static_cast<qlonglong>(*p));
    if (auto p = std::get_if<double>(&value))
        return QVariant(*p);
    if (auto p = std::get_if<std::string>(&value))
        return QVariant(qs(*p));
    // A value that is not an integer, double or string becomes an invalid QVariant, which binds as
    // SQL NULL.
    return QVariant();
}

TDbValue fromVariant(const QVariant& value) {
    if (value.isNull())
        return std::monostate{};
    // Every integer width maps to int64 and both float widths to double, so callers see only
    // TDbValue's alternatives; any other type goes through toString.
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return static_cast<std::int64_t>(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    // The bytes are copied unchanged, with no decoding.
    case QMetaType::QByteArray: { // text blobs arrive as UTF-8 bytes
        const QByteArray bytes = value.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    default:
        return value.toString().toStdString();
    }
}

// CHAR columns come back blank-padded to their byte length (four bytes a character in
// UTF8); the value is the text without the padding, as Firebird compares it.
bool isFixedText(const QSqlField& field) {
    // The low bit of the driver's type code is masked off, so both the plain and the nullable form
    // of the CHAR type compare equal to SQL_TEXT.
    return (field.typeID() & ~1) == SQL_TEXT;
}

void trimPadding(TDbValue& value) {
    if (auto p = std::get_if<std::string>(&value))
        p->erase(p->find_last_not_of(' ') + 1);
}

// Names come in the row's own column order, the same order insertRows binds in, so names and
// parameter marks line up.
std::vector<std::string> columnsOf(const TDbRow& row) {
    std::vector<std::string> columns;
    for (const auto& column : row.Columns())
        columns.push_back(column.first);
    return columns;
}

bool checkColumns(const TDbRows& rows, std::string& error) {
    for (const TDbRow& row : rows) {
        // A row with no columns is refused here, before any INSERT with an empty column list could
        // be built.
        if (row.Columns().empty()) {
            error = "row without columns";
            return false;
        }
        for (const auto& column : row.Columns())
            if (!isIdentifier(column.first)) {
                error = "invalid column name: " + column.first;
                return false;
            }
    }
    return true;
}

// Example: columns A and B on table T give INSERT INTO "T" ("A", "B") VALUES (?, ?).
std::string insertStatement(const std::string& table, const std::vector<std::string>& columns) {
    std::string names, marks;
    for (const std::string& c : columns) {
        names += (names.empty() ? "" : ", ") + sqlName(c);
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + sqlName(table) + " (" + names + ") VALUES (" + marks + ")";
}

void readRows(QSqlQuery& query, TDbRows& rows) {
    // The record is taken once; names are upper-cased so row keys are upper case whatever case the
    // driver reports.
    const QSqlRecord record = query.record();
    while (query.next()) {
        TDbRow row;
        for (int i = 0; i < record.count(); ++i) {
            TDbValue value = fromVariant(query.value(i));
            if (isFixedText(record.field(i)))
                trimPadding(value);
            row.Set(record.fieldName(i).toUpper().toStdString(), std::move(value));
        }
        rows.push_back(std::move(row));
    }
}

// Only signed integer widths and float types count as numeric here; text for other column types is
// bound as given.
bool isNumberColumn(const QSqlField& field) {
    switch (field.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The value to bind for a column of the table. The driver turns text that is not a number
// into 0 without a word, so text for a number column must be a number.
bool columnValue(const QSqlRecord& columns, const std::string& name, const TDbValue& value,
                 QVariant& bound, std::string& error) {
    // A name missing from the table's record fails as an unknown column before anything is bound.
    const int index = columns.indexOf(qs(name));
    if (index < 0) {
        error = "unknown column " + name;
        return false;
    }
    if (std::holds_alternative<std::string>(value) && isNumberColumn(columns.field(index))) {
        // The text is parsed through a one-column row's GetDouble with NaN as the fallback, so NaN
        // marks text that did not read as a number; a parsed value is bound as a double instead of
        // the text.
        TDbRow probe;
        probe.Set(name, value);
        const double number = probe.GetDouble(name, std::nan(""));
        if (std::isnan(number)) {
            error = "column " + name + ": not a number: " + std::get<std::string>(value);
            return false;
        }
        bound = QVariant(number);
        return true;
    }
    bound = toVariant(value);
    return true;
}

bool insertRows(QSqlDatabase& db, const std::string& table, const TDbRows& rows,
                std::string& error) {
    // db.record of a table the connection does not know is empty, and that is reported before
    // anything is prepared.
    const QSqlRecord columns = db.record(qs(table));
    if (columns.isEmpty()) {
        error = "unknown table " + table;
        return false;
    }
    QSqlQuery insert(db);
    std::vector<std::string> prepared;
    for (const TDbRow& row : rows) {
        std::vector<std::string> names = columnsOf(row);
        // The statement is prepared again only when the column list differs from the previous
        // row's. Example: rows {A,B}, {A,B}, {A} prepare twice.
        if (names != prepared) {
            if (!insert.prepare(qs(insertStatement(table, names)))) {
                error = errorText(insert.lastError());
                return false;
            }
            prepared = std::move(names);
        }
        int i = 0;
        // Bind positions follow row.Columns(), the order columnsOf gave the statement, so the i-th
        // value meets the i-th mark.
        for (const auto& [name, value] : row.Columns()) {
            QVariant bound;
            if (!columnValue(columns, name, value, bound, error))
                return false;
            insert.bindValue(i++, bound);
        }
        if (!insert.exec()) {
            error = errorText(insert.lastError());
            return false;
        }
    }
    // finish tells the driver that no more data will be read from this query before the
    // transaction ends.
    insert.finish();
    return true;
}

// Runs the prepared query and reads every row it returns.
bool readAll(QSqlQuery& query, TDbRows& rows, std::string& error) {
    if (!query.exec()) {
        error = errorText(query.lastError());
        return false;
    }
    readRows(query, rows);
    // next() returns false both at the end of the rows and on a fetch failure, so lastError after
    // the loop tells the two apart.
    const bool ok = !query.lastError().isValid();
    if (!ok)
        error = errorText(query.lastError());
    query.finish();
    return ok;
}

bool readStored(QSqlDatabase& db, const std::string& table, TDbRows& rows, std::string& error) {
    QSqlQuery query(db);
    // Forward-only reading fetches each row once, in order, without keeping earlier rows for
    // scrolling.
    query.setForwardOnly(true);
    if (!query.prepare(qs("SELECT * FROM " + sqlName(table)))) {
        error = errorText(query.lastError());
        return false;
    }
    return readAll(query, rows, error);
}

bool deleteRows(QSqlDatabase& db, const std::string& table, const std::vector<std::int64_t>& ids,
                std::string& error) {
    // With no IDs nothing is prepared or run, and the call succeeds.
    if (ids.empty())
        return true;
    QSqlQuery remove(db);
    if (!remove.prepare(qs("DELETE FROM " + sqlName(table) + " WHERE " + sqlName("ID") + " = ?"))) {
        error = errorText(remove.lastError());
        return false;
    }
    // One prepared statement deletes each ID in turn; the first failure stops the rest, and
    // earlier deletions are left to the transaction's rollback.
    for (std::int64_t id : ids) {
        remove.bindValue(0, static_cast<qlonglong>(id));
        if (!remove.exec()) {
            error = errorText(remove.lastError());
            return false;
        }
    }
    remove.finish();
    return true;
}

// UPDATE of the row's columns other than ID, the row chosen by its ID.
bool updateRow(QSqlQuery& update, const QSqlRecord& columns, const std::string& table,
               const TDbRow& row, std::string& error) {
    std::string set;
    // The SET list is built per row, so rows may carry different columns, and update is prepared
    // again for every row.
    for (const auto& column : row.Columns())
        if (column.first != "ID")
            set += (set.empty() ? "" : ", ") + sqlName(column.first) + " = ?";
    if (!update.prepare(qs("UPDATE " + sqlName(table) + " SET " + set + " WHERE " +
                           sqlName("ID") + " = ?"))) {
        error = errorText(update.lastError());
        return false;
    }
    int i = 0;
    for (const auto& [name, value] : row.Columns()) {
        QVariant bound;
        if (!columnValue(columns, name, value, bound, error))
            return false;
        if (name != "ID")
            update.bindValue(i++, bound);
    }
    QVariant id;
    // ID is bound last, at the mark after WHERE. Example: columns A, B and ID give SET "A" = ?,
    // "B" = ? WHERE "ID" = ?, binding A at 0, B at 1 and ID at 2.
    if (!columnValue(columns, "ID", row.Columns().at("ID"), id, error))
        return false;
    update.bindValue(i, id);
    if (!update.exec()) {
        error = errorText(update.lastError());
        return false;
    }
    return true;
}

bool updateRows(QSqlDatabase& db, const std::string& table, const TDbRows& rows,
                std::string& error) {
    if (rows.empty())
        return true;
    // The record is not checked for emptiness here; within rewriteRows, readStored has already run
    // a SELECT on this table.
    const QSqlRecord columns = db.record(qs(table));
    QSqlQuery update(db);
    for (const TDbRow& row : rows)
        if (!updateRow(update, columns, table, row, error))
            return false;
    update.finish();
    return true;
}

// The stored rows are read in the write's own transaction, so what is kept is what is
// replaced.
bool rewriteRows(QSqlDatabase& db, const TDbTableWrite& write, std::string& error) {
    TDbRows stored;
    // Reading through the same connection inside the open transaction means the plan is made from
    // exactly the rows that the deletes and updates then act on.
    if (!readStored(db, write.Table, stored, error))
        return false;
    const TDbRewritePlan plan = PlanRewrite(stored, write);
    // && stops at the first failing phase and leaves error set, so inTransaction rolls everything
    // back.
    return deleteRows(db, write.Table, plan.Delete, error) &&
           updateRows(db, write.Table, plan.Update, error) &&
           insertRows(db, write.Table, plan.Insert, error);
}

// Every table name and column name is checked before any transaction begins, so a bad name touches
// nothing.
bool checkWrite(const TDbWrite& tables, std::string& error) {
    for (const TDbTableWrite& write : tables) {
        if (!isIdentifier(write.Table)) {
            error = "invalid table name: " + write.Table;
            return false;
        }
        if (!checkColumns(write.Rows, error))
            return false;
    }
    return true;
}

bool executeAll(QSqlDatabase& db, const std::vector<std::string>& statements, std::string& error) {
    QSqlQuery query(db);
    for (const std::string& sql : statements) {
        // Each statement runs unprepared, as text, and is finished before the next one runs on the
        // same query.
        if (!query.exec(qs(sql))) {
            error = errorText(query.lastError());
            return false;
        }
        query.finish();
    }
    return true;
}

// Runs work inside one transaction: committed when it succeeds, rolled back otherwise.
template <class Work> bool inTransaction(QSqlDatabase db, std::string& error, Work work) {
    if (!db.transaction()) {
        error = errorText(db.lastError());
        return false;
    }
    // Commit is tried only after work succeeds; a failed commit sets no error through work, so the
    // connection's lastError fills it.
    if (work(db) && db.commit())
        return true;
    // An error already set by work is kept rather than replaced by the connection's.
    if (error.empty())
        error = errorText(db.lastError());
    db.rollback();
    return false;
}

QString uniqueConnectionName() {
    // Qt connection names are process-wide; the atomic counter gives each object its own numbered
    // name, 1, 2 and so on, even when objects are made on several threads.
    static std::atomic<int> counter{0};
    return QStringLiteral("zorvida_fb_%1").arg(++counter);
}

} // namespace

bool IsLocalDatabasePath(const std::string& database) {
    // Examples: "db/x.fdb" has no colon and is local; "srv:/data/x.fdb" has its first slash after
    // the colon and is not; "/data/a:b.fdb" has a slash before the colon and is local.
    const auto colon = database.find(':');
    if (colon == std::string::npos)
        return true;
    const auto slash = database.find('/');
    return slash != std::string::npos && slash < colon;
}

std::string FirebirdDatabaseName(const std::string& database) {
    // An empty name and a "host:path" name are returned unchanged. lexically_normal drops "." and
    // ".." segments, so "db/../x.fdb" becomes x.fdb directly under the working directory.
    if (database.empty() || !IsLocalDatabasePath(database))
        return database;
    return std::filesystem::absolute(database).lexically_normal().string();
}

void EnsureFirebirdLockFolder(const std::filesystem::path& tmpDir) {
    const char* current = std::getenv("FIREBIRD_LOCK");
    if (current && *current)
        return;
    std::error_code ec;
    // Failures of temp_directory_path, absolute and create_directories are swallowed into ec, and
    // the variable is set anyway.
    std::filesystem::path base = tmpDir.empty() ? std::filesystem::temp_directory_path(ec) : tmpDir;
    const std::filesystem::path folder = std::filesystem::absolute(base / "firebird", ec);
    std::filesystem::create_directories(folder, ec);
    // The 0 overwrite flag leaves in place a value set between the getenv check and this call.
    setenv("FIREBIRD_LOCK", folder.c_str(), 0);
}

TFirebirdDb::TFirebirdDb() : name_(uniqueConnectionName()) {}

TFirebirdDb::~TFirebirdDb() {
    Close();
}

bool TFirebirdDb::Open(const TFbConnection& conn, std::string& error) {
    // Dropping any earlier connection first means addDatabase below starts with no connection
    // under name_.
    Close();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name_);
        if (!db.isValid()) {
            error = "the Qt SQL driver QIBASE is not available";
        } else {
            db.setDatabaseName(qs(FirebirdDatabaseName(conn.Database)));
            db.setUserName(qs(conn.User));
            db.setPassword(qs(conn.Password));
            // The UTF8 character set makes text travel as UTF-8, which toVariant and fromVariant
            // assume.
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            ok = db.open();
            if (!ok)
                error = errorText(db.lastError());
        }
    }
    // A failed open leaves no registered connection, so IsConnected stays false and Close finds
    // nothing to do.
    if (!ok)
        QSqlDatabase::removeDatabase(name_);
    return ok;
}

void TFirebirdDb::Close() {
    if (!QSqlDatabase::contains(name_))
        return;
    {
        // Passing false fetches the handle without trying to open the connection.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool TFirebirdDb::IsConnected() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

bool TFirebirdDb::Select(const std::string& table, const TDbParams& where,
                         const std::string& orderBy, TDbRows& rows, std::string& error) {
    // Rows are cleared first, so every failure returns none.
    rows.clear();
    std::string sql;
    // Names are validated before the connection is checked, so a bad name is reported as such even
    // when disconnected.
    if (!selectStatement(table, where, orderBy, sql, error))
        return false;
    if (!IsConnected()) {
        error = "not connected";
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    // The table's record supplies the column types that columnValue checks each where value
    // against.
    const QSqlRecord columns = db.record(qs(table));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(qs(sql))) {
        error = errorText(query.lastError());
        return false;
    }
    for (std::size_t i = 0; i < where.size(); ++i) {
        QVariant bound;
        if (!columnValue(columns, where[i].first, where[i].second, bound, error))
            return false;
        query.bindValue(static_cast<int>(i), bound);
    }
    return readAll(query, rows, error);
}

// The write without the optional columns the table lacks; each one lacking is reported
// once for the life of the connection object.
TDbTableWrite TFirebirdDb::withColumnsOfTable(const TDbTableWrite& write) {
    // With no optional columns the write is returned as is, and ColumnNames is never queried.
    if (write.Optional.empty())
        return write;
    const std::vector<std::string> columns = ColumnNames(write.Table);
    TDbTableWrite kept = write;
    for (const std::string& column : write.Optional) {
        // An empty column list (no connection or no such table) drops nothing, leaving the failure
        // to the write itself.
        if (columns.empty() || std::find(columns.begin(), columns.end(), column) != columns.end())
            continue;
        for (TDbRow& row : kept.Rows) {
            TDbRow without;
            for (const auto& [name, value] : row.Columns())
                if (name != column)
                    without.Set(name, value);
            row = std::move(without);
        }
        // The key is "TABLE.COLUMN", and set::insert reports a new key only once, so repeated
        // writes log a lacking column once per object.
        if (lackingReported_.insert(write.Table + "." + column).second)
            LogHlaseni(713, "Tabulka " + write.Table + " v databázi nemá sloupec " + column +
                                ", zapisuje se bez něj");
    }
    return kept;
}

bool TFirebirdDb::Write(const TDbWrite& tables, std::string& error) {
    error.clear();
    // A failed checkWrite keeps its own error; the connection is checked only for a valid write.
    if (checkWrite(tables, error) && !IsConnected())
        error = "not connected";
    TDbWrite written;
    // Optional columns are resolved before the transaction starts, so their schema queries run
    // outside it.
    if (error.empty())
        for (const TDbTableWrite& write : tables)
            written.push_back(withColumnsOfTable(write));
    std::string table; // the table whose write failed
    const bool ok =
        error.empty() &&
        inTransaction(QSqlDatabase::database(name_, false), error, [&](QSqlDatabase& db) {
            for (const TDbTableWrite& write : written) {
                // table records the table being rewritten, so a failure, or a failed commit after
                // the last table, is logged under that name.
                table = write.Table;
                if (!rewriteRows(db, write, error))
                    return false;
            }
            return true;
        });
    if (!ok) {
        // Example: tables A and B failing before the transaction are logged as "A, B"; a failure
        // inside B's rewrite is logged as "B".
        std::string names = table; // the failing table, or all when none had begun
        for (std::size_t i = 0; table.empty() && i < tables.size(); ++i)
            names += (i == 0 ? "" : ", ") + tables[i].Table;
        LogHlaseni(514, "Chyba při zápisu do databáze, tabulka " + names + ": " + error);
    }
    return ok;
}

std::vector<std::string> TFirebirdDb::ColumnNames(const std::string& table) const {
    std::vector<std::string> names;
    // An invalid name returns an empty list without touching the database.
    if (!isIdentifier(table) || !IsConnected())
        return names;
    const QSqlRecord columns = QSqlDatabase::database(name_, false).record(qs(table));
    for (int i = 0; i < columns.count(); ++i)
        names.push_back(columns.fieldName(i).toUpper().toStdString());
    return names;
}

bool TFirebirdDb::ExecuteScript(const std::vector<std::string>& statements, std::string& error) {
    error.clear();
    if (!IsConnected()) {
        error = "not connected";
        return false;
    }
    return inTransaction(QSqlDatabase::database(name_, false), error,
                         [&](QSqlDatabase& db) { return executeAll(db, statements, error); });
}
