// A new local database is made whole or not at all: it is built under a temporary name
// beside its place (MarkedTemplate of its name, with the program's mark from the start, so
// that the next start's clean-up removes what a kill cut short), its schema made, its first
// data written and its connection closed, and only then renamed into place, never over a
// file that another copy of the program put there meanwhile.
#pragma once

#include "app/UdFirebirdDb.h"

#include <functional>
#include <string>
#include <vector>

struct TNovaDatabaze {
    // The schema statements, each committed on its own.
    std::vector<std::string> Schema;
    // Writes the first data into the new database; an exception is a failure.
    std::function<void(TFirebirdDb&)> Naplneni;
    // Called at each stage of the building: "zalozena" (the empty database made), "tabulka"
    // (after each schema statement), "schema", "naplnena" (still connected), "zavrena" and
    // "prejmenovana" (in place, still marked). Tests end the process there.
    std::function<void(const char* stadium)> Stadium;
};

enum class TVytvoreni {
    Vytvorena, // the whole database is in place
    Existuje,  // a file took the place first: it is kept, the new database dropped
    Chyba,     // nothing was left behind
};

// conn.Database is a plain path, its folder exists. Chyba with error set (never holding the
// password).
TVytvoreni VytvorCelouDatabazi(const TFbConnection& conn, const TNovaDatabaze& nova,
                               std::string& error);
