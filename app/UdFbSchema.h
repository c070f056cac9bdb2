// The model database's schema and demo scripts (compiled into the program) and the
// creation of a new database file through the Firebird client library.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TFbConnection;
class TFirebirdDb;

// The statements of an SQL script, split at ';' outside quotes and comments; comments
// are dropped, empty statements skipped.
std::vector<std::string> SplitSqlScript(std::string_view script);

// The creation script of every table of the model database.
std::string_view ModelSchemaScript();
// The tables the creation script makes, in upper case and in script order.
std::vector<std::string> ModelSchemaTables();
// The tables of the creation script that the connected database lacks (all of them when it
// is not connected).
std::vector<std::string> MissingModelTables(const TFirebirdDb& db);
// The statements that fill a new model database with the demo casting case (may be empty).
std::string_view DemoDataScript();

struct TCreateOptions {
    // The file is there already, empty, made by the program for this database alone.
    bool Overwrite = false;
    // Called once the empty database is made (0) and after each statement is committed
    // (how many are).
    std::function<void(std::size_t done)> Progress;
};

// Creates the database file conn.Database (a plain path through the embedded engine,
// "host:path" through a server) with page size 8192, SQL dialect 3 and character set UTF8,
// then runs the statements, each committed on its own. A failure drops the half-made
// database and returns false with error set (never holding the password).
bool CreateFirebirdDatabase(const TFbConnection& conn, const std::vector<std::string>& statements,
                            std::string& error, const TCreateOptions& options = {});

// Adds to a connected model database, in one transaction, the columns the schema gained
// after the database was made (the oxygen content of the current steel, TOCEL.O), each
// logged (709); a failure is logged (514), changes nothing and returns false. Tables the
// database does not have are left to the loaders.
bool UpgradeModelSchema(TFirebirdDb& db);

// Fills a new model database with the demo casting case. Returns false with error set
// when a statement fails (then nothing of the demo data stays).
bool LoadDemoData(TFirebirdDb& db, std::string& error);

// Stops the Firebird client's own threads and closes what it still holds; called once at
// the end of the process, after every connection is closed.
void ShutdownFirebirdClient();

// The Firebird client catches SIGINT and SIGTERM itself and would shut every connection
// down under the program (reason fb_shutrsn_signal): such a shutdown is refused, so that
// the program's own handling closes everything in order. False when it cannot be set.
bool RefuseFirebirdSignalShutdown();
