/*
 * Holds the model-database connection and drives the model objects through it. Connect closes any
 * old connection, builds a missing local database file, opens the file, checks that every schema
 * table is there and upgrades the schema, then always runs LoadModel. The loaders and savers are
 * named steps supplied from outside. The names of those that loaded, together with those marked
 * changed, decide which savers run at exit. chyba_ carries the first reason the model objects are
 * not the database's: a failed connection, an incomplete database or a broken-off load.
 */
#include "app/UdFIB.h"

#include "app/UdFbSchema.h"
#include "app/UdNovaDatabaze.h"
#include "model/UoDef.h"
#include "platform/HeldFolders.h"

#include <exception>
#include <stdexcept>

namespace {
// The default demo hook turns a failing load of the demo script into an exception, which the
// hook's contract counts as a failure of the whole new database.
void defaultDemoData(TFirebirdDb& db) {
    std::string error;
    if (!LoadDemoData(db, error))
        throw std::runtime_error("demo data: " + error);
}

// Comma-separated list for messages: {"A", "B"} gives "A, B", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Rethrows the captured exception to read its what() text; anything not derived from
// std::exception gets a fixed text instead.
std::string exceptionText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "neznámá chyba";
    }
}
} // namespace


TDMFIB::TDMFIB(std::filesystem::path tmpDir)
    : tmpDir_(std::move(tmpDir)), demoHook_(defaultDemoData) {}

// Saving comes first because SaveModel does nothing once the connection is closed.
TDMFIB::~TDMFIB() {
    SaveModel();
    Disconnect();
}

void TDMFIB::Connect(const TFbConnection& conn) {
    // A reconnection starts from a closed connection and an empty reason, so a reason left from an
    // earlier attempt never shows.
    Disconnect();
    chyba_.clear();
    // Set before anything can fail, so the incomplete-database message of hasAllTables names this
    // file.
    databaze_ = FirebirdDatabaseName(conn.Database);
    try {
        EnsureFirebirdLockFolder(tmpDir_);
        createIfMissing(conn);
        std::string error;
        // A connection that does not open is a failed attempt: the message asks to check
        // the paths.
        if (!db_.Open(conn, error))
            throw std::runtime_error(error);
        // hasAllTables is asked only of an open connection, and the schema upgrade runs only on a
        // database that has every table.
        if (db_.IsConnected() && hasAllTables()) {
            LogHlaseni(706, "Připojeno lokální databázi");
            connected_ = true;
            UpgradeModelSchema(db_);
        } else if (!chyba_.empty()) {
            db_.Close();
        } else {
            chyba_ = "Nelze se připojit na lokální databázi";
            LogHlaseni(705, chyba_);
        }
    } catch (const std::exception& e) {
        // The reason, as the database reports it, tells a wrong path from a refused login.
        connected_ = false;
        chyba_ = e.what();
        LogHlaseni(511, std::string("Chyba při připojení k databázi, zkontroluj cesty a opakuj") +
                            ": " + e.what());
    } catch (...) {
        connected_ = false;
        chyba_ = "neznámá chyba";
        LogHlaseni(511, "Chyba při připojení k databázi, zkontroluj cesty a opakuj");
    }
    LoadModel();
}

void TDMFIB::Disconnect() {
    connected_ = false;
    db_.Close();
}

void TDMFIB::createIfMissing(const TFbConnection& conn) {
    // Nothing is built for an empty path, a path that is not local, or a file that is already
    // there.
    if (conn.Database.empty() || !IsLocalDatabasePath(conn.Database) ||
        std::filesystem::exists(FirebirdDatabaseName(conn.Database)))
        return;
    const std::filesystem::path folder =
        std::filesystem::path(FirebirdDatabaseName(conn.Database)).parent_path();
    std::error_code ec; // a folder that cannot be made shows in the creation's error
    std::filesystem::create_directories(folder, ec);
    // The folder is held before the building starts, not after it succeeds.
    if (held_)
        held_->Hold(folder);
    TNovaDatabaze nova{SplitSqlScript(ModelSchemaScript()), demoHook_, stageHook_};
    std::string error;
    switch (VytvorCelouDatabazi(conn, nova, error)) {
    case TVytvoreni::Vytvorena:
        LogHlaseni(707, "Vytvořena nová lokální databáze " + FirebirdDatabaseName(conn.Database));
        break;
    case TVytvoreni::Existuje: // another copy of the program made it meanwhile
        break;
    case TVytvoreni::Chyba:
        LogHlaseni(708, "Nelze vytvořit lokální databázi: " + error);
        break;
    }
}

// A database without the program's tables is never used as a whole one: the message names
// the file and what it lacks, and says what to do.
bool TDMFIB::hasAllTables() {
    const std::vector<std::string> missing = MissingModelTables(db_);
    if (missing.empty())
        return true;
    chyba_ = "Databáze " + databaze_ + " není úplná, chybí tabulky: " + joined(missing);
    const std::string rada =
        IsLocalDatabasePath(databaze_)
            ? "; program pracuje bez databáze. Soubor přejmenujte nebo odstraňte, při dalším "
              "startu bude vytvořena nová databáze s ukázkovým případem"
            : "; program pracuje bez databáze. Doplňte tabulky skriptem schématu";
    LogHlaseni(710, chyba_ + rada);
    return false;
}

void TDMFIB::LoadModel() {
    loaded_.clear();
    try {
        // A step returning false stays out of loaded_, but the loop goes on; only an exception
        // ends it.
        for (const TDbStep& step : loadSteps_)
            if (step.Run(db_))
                loaded_.insert(step.Name);
    } catch (...) {
        LogHlaseni(512, "Chyba při čtení dat z databáze");
        // A reason already set by the connection is kept; the load's own reason is recorded only
        // when none is set.
        if (chyba_.empty())
            chyba_ = "Chyba při čtení dat z databáze: " + exceptionText(std::current_exception());
    }
}

void TDMFIB::SaveModel() {
    if (!connected_ || !db_.IsConnected())
        return;
    for (const TDbStep& step : saveSteps_) {
        // Example: a loader "X" that returned false leaves "X" out of loaded_, so its saver is
        // skipped unless MarkChanged("X") was called.
        if (!IsLoaded(step.Name) && !changed_.count(step.Name))
            continue;
        try {
            step.Run(db_);
        } catch (...) {
            LogHlaseni(999, "Vyjímka aplikace: " + exceptionText(std::current_exception()));
        }
    }
}
