#include "app/UdFIB.h"

#include "app/UdFbSchema.h"
#include "model/UoDef.h"

#include <exception>
#include <stdexcept>

namespace {
void defaultDemoData(TFirebirdDb& db) {
    std::string error;
    if (!LoadDemoData(db, error))
        LogHlaseni(514, "Chyba při zápisu do databáze, demo data: " + error);
}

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

TDMFIB::~TDMFIB() {
    SaveModel();
    Disconnect();
}

void TDMFIB::Connect(const TFbConnection& conn) {
    Disconnect();
    chyba_.clear();
    databaze_ = FirebirdDatabaseName(conn.Database);
    try {
        EnsureFirebirdLockFolder(tmpDir_);
        const bool created = createIfMissing(conn);
        std::string error;
        // A connection that does not open is a failed attempt: the message asks to check
        // the paths.
        if (!db_.Open(conn, error))
            throw std::runtime_error(error);
        if (db_.IsConnected()) {
            LogHlaseni(706, "Připojeno lokální databázi");
            connected_ = true;
            if (created)
                fillDemoData();
            UpgradeModelSchema(db_);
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

bool TDMFIB::createIfMissing(const TFbConnection& conn) {
    if (conn.Database.empty() || !IsLocalDatabasePath(conn.Database) ||
        std::filesystem::exists(FirebirdDatabaseName(conn.Database)))
        return false;
    std::error_code ec; // a folder that cannot be made shows in the creation's error
    std::filesystem::create_directories(
        std::filesystem::path(FirebirdDatabaseName(conn.Database)).parent_path(), ec);
    std::string error;
    if (!CreateFirebirdDatabase(conn, SplitSqlScript(ModelSchemaScript()), error)) {
        LogHlaseni(708, "Nelze vytvořit lokální databázi: " + error);
        return false;
    }
    LogHlaseni(707, "Vytvořena nová lokální databáze " + FirebirdDatabaseName(conn.Database));
    return true;
}

void TDMFIB::fillDemoData() {
    if (!demoHook_)
        return;
    try {
        demoHook_(db_);
    } catch (...) {
        LogHlaseni(514, "Chyba při zápisu do databáze, demo data: " +
                            exceptionText(std::current_exception()));
    }
}

void TDMFIB::LoadModel() {
    loaded_.clear();
    try {
        for (const TDbStep& step : loadSteps_)
            if (step.Run(db_))
                loaded_.insert(step.Name);
    } catch (...) {
        LogHlaseni(512, "Chyba při čtení dat z databáze");
        if (chyba_.empty())
            chyba_ = "Chyba při čtení dat z databáze: " + exceptionText(std::current_exception());
    }
}

void TDMFIB::SaveModel() {
    if (!connected_ || !db_.IsConnected())
        return;
    for (const TDbStep& step : saveSteps_) {
        if (!IsLoaded(step.Name) && !changed_.count(step.Name))
            continue;
        try {
            step.Run(db_);
        } catch (...) {
            LogHlaseni(999, "Vyjímka aplikace: " + exceptionText(std::current_exception()));
        }
    }
}
