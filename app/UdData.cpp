#include "app/UdData.h"

#include "model/UoDef.h"

#include <stdexcept>

TDMData::TDMData(std::filesystem::path tmpDir) : tmpDir_(std::move(tmpDir)) {}

TDMData::~TDMData() {
    Disconnect();
}

void TDMData::Connect(const TFbConnection& conn) {
    Disconnect();
    try {
        EnsureFirebirdLockFolder(tmpDir_);
        std::string error;
        // A connection that does not open is a failed attempt: the message asks to check
        // the paths.
        if (!db_.Open(conn, error))
            throw std::runtime_error(error);
        if (db_.IsConnected()) {
            LogHlaseni(706, "Připojeno lokální databázi výsledků");
            connected_ = true;
        } else {
            LogHlaseni(705, "Nelze se připojit na databázi výsledků");
        }
    } catch (const std::exception& e) {
        // The reason, as the database reports it, tells a wrong path from a refused login.
        connected_ = false;
        LogHlaseni(
            511, std::string("Chyba při připojení k databázi výsledků, zkontroluj cesty a opakuj") +
                     ": " + e.what());
    } catch (...) {
        connected_ = false;
        LogHlaseni(511, "Chyba při připojení k databázi výsledků, zkontroluj cesty a opakuj");
    }
}

void TDMData::Disconnect() {
    connected_ = false;
    try {
        db_.Close();
    } catch (...) {
        LogHlaseni(513, "Chyba při odpojování databáze výsledků");
    }
}
