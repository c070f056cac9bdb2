// The model database interface over Qt SQL's Firebird driver: one named connection,
// selects with bound parameters, and table rewrites in one transaction.
#pragma once

#include "model/UoDatabase.h"

#include <QString>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The settings values of one database connection. Database is a plain file path (the
// embedded engine, no server) or "host:path" (a Firebird server).
struct TFbConnection {
    std::string Database;
    std::string User;
    std::string Password;
};

// True when the database name is a plain path, opened by the embedded engine.
bool IsLocalDatabasePath(const std::string& database);
// The name handed to Firebird: a plain path made absolute, "host:path" unchanged.
std::string FirebirdDatabaseName(const std::string& database);
// The embedded engine needs a writable lock folder; unless FIREBIRD_LOCK is already set,
// it becomes the folder "firebird" under tmpDir (created when missing).
void EnsureFirebirdLockFolder(const std::filesystem::path& tmpDir);

class TFirebirdDb : public TModelDb {
public:
    TFirebirdDb();
    ~TFirebirdDb() override;
    TFirebirdDb(const TFirebirdDb&) = delete;
    TFirebirdDb& operator=(const TFirebirdDb&) = delete;

    // Opens the connection (character set UTF8). False with error set when it fails;
    // the error text never holds the password.
    bool Open(const TFbConnection& conn, std::string& error);
    // Closes the connection (every statement is finished before).
    void Close();

    bool IsConnected() const override;
    bool Select(const std::string& table, const TDbParams& where, const std::string& orderBy,
                TDbRows& rows, std::string& error) override;
    // Reads the stored rows of each table and deletes, updates and inserts as PlanRewrite
    // says, every table in one transaction; a failure rolls back, is logged and returns
    // false. An optional column the table lacks is left out (logged once, 713).
    bool Write(const TDbWrite& tables, std::string& error) override;

    // The column names of the table in upper case; empty when there is no such table or
    // no connection.
    std::vector<std::string> ColumnNames(const std::string& table) const;

    // Runs the statements in one transaction; a failure rolls everything back.
    bool ExecuteScript(const std::vector<std::string>& statements, std::string& error);

    // The Qt SQL connection name (for the database browser's models).
    const QString& ConnectionName() const { return name_; }

private:
    TDbTableWrite withColumnsOfTable(const TDbTableWrite& write);

    QString name_;
    std::set<std::string> lackingReported_;
};
