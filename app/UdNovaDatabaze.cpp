/*
 * Builds a new local database whole: it reserves a marked temporary file beside the target,
 * creates the schema there, fills it through a connection of its own, syncs it, and renames it
 * into place without replacing anything. It then syncs the folder and clears the mark. Every
 * failure after the reservation unlinks the temporary, and Stadium is called between the steps.
 */
#include "app/UdNovaDatabaze.h"

#include "app/UdFbSchema.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void stadium(const TNovaDatabaze& nova, const char* nazev) {
    if (nova.Stadium)
        nova.Stadium(nazev);
}

// What the engine wrote reaches the disk before the name does.
void synchronizuj(const fs::path& path, int flags) {
    // A file that cannot be opened is not synced, and nothing is reported.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the temporary into place unless a file is there already (existuje set).
bool presun(const std::string& docasna, const std::string& cil, bool& existuje) {
    existuje = false;
    // RENAME_NOREPLACE fails with EEXIST when the target already exists, so a file another copy
    // put there is never replaced.
    if (::renameat2(AT_FDCWD, docasna.c_str(), AT_FDCWD, cil.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS mean the rename flag is unsupported; any other errno is a failure, and
    // EEXIST among them marks an occupied target.
    if (errno != EINVAL && errno != ENOSYS) {
        existuje = errno == EEXIST;
        return false;
    }
    // A file system without that kind of rename: a link never replaces a file either.
    if (::link(docasna.c_str(), cil.c_str()) != 0) {
        existuje = errno == EEXIST;
        return false;
    }
    ::unlink(docasna.c_str());
    return true;
}

// Fills the new database through a connection of its own, closed before the rename.
bool napln(const TFbConnection& conn, const TNovaDatabaze& nova, std::string& error) {
    // db's destructor closes the connection when napln returns, so the file is no longer in use by
    // the time it is renamed.
    TFirebirdDb db;
    if (!db.Open(conn, error))
        return false;
    try {
        if (nova.Naplneni)
            nova.Naplneni(db);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    } catch (...) {
        error = "neznámá chyba";
        return false;
    }
    stadium(nova, "naplnena");
    return true;
}

} // namespace

TVytvoreni VytvorCelouDatabazi(const TFbConnection& conn, const TNovaDatabaze& nova,
                               std::string& error) {
    const fs::path cil = FirebirdDatabaseName(conn.Database);
    std::string docasna = (cil.parent_path() / MarkedTemplate(cil.filename().string())).string();
    const int fd = CreateMarkedFile(docasna);
    if (fd < 0) {
        error = "nelze vytvořit soubor v " + cil.parent_path().string() + ": " +
                std::strerror(errno);
        return TVytvoreni::Chyba;
    }
    ::close(fd);
    TFbConnection stavba = conn;
    stavba.Database = docasna;
    TCreateOptions volby;
    volby.Overwrite = true; // the marked file just made, empty
    // A count of 0 is the empty database just made; each later count is one more schema statement
    // done.
    volby.Progress = [&nova](std::size_t hotovo) {
        stadium(nova, hotovo == 0 ? "zalozena" : "tabulka");
    };
    if (!CreateFirebirdDatabase(stavba, nova.Schema, error, volby)) {
        ::unlink(docasna.c_str());
        return TVytvoreni::Chyba;
    }
    stadium(nova, "schema");
    if (!napln(stavba, nova, error)) {
        ::unlink(docasna.c_str());
        return TVytvoreni::Chyba;
    }
    stadium(nova, "zavrena");
    synchronizuj(docasna, O_RDONLY);
    bool existuje = false;
    if (!presun(docasna, cil.string(), existuje)) {
        // When the target was occupied, error is left unset; otherwise errno still describes the
        // failed rename or link.
        if (!existuje)
            error = "nelze přejmenovat " + docasna + " na " + cil.string() + ": " +
                    std::strerror(errno);
        ::unlink(docasna.c_str());
        return existuje ? TVytvoreni::Existuje : TVytvoreni::Chyba;
    }
    // Syncing the folder makes the rename itself durable, not only the file's contents.
    synchronizuj(cil.parent_path(), O_RDONLY | O_DIRECTORY);
    stadium(nova, "prejmenovana");
    // The mark is cleared only after the rename, so a kill before this point leaves a marked file
    // for the next start's clean-up.
    UnmarkFinished(cil);
    return TVytvoreni::Vytvorena;
}
