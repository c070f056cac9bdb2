// The result set the main window steps through: the numbered result files of one heat,
// "<heat>.<n>.DAT" (UoJmenoVysledku), as unpacked from the heat's archive into a folder of
// this program's own inside the temporary folder, and the file now shown.
#pragma once

#include "model/UoFileT.h"
#include "model/UoJmenoVysledku.h"
#include "platform/FolderLock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Limits of an unpacking: the set's total unpacked size may not exceed the smaller of
// Celkem and the temporary folder's free space less Rezerva; no member may unpack to more
// than a result file may hold (Soubor), nor to more than Pomer times its packed size, and
// neither may the set as a whole (sets and members under 1 MiB aside). A result file packs
// about 70:1 (deflate) and a uniform field about 1200:1 (bzip2); bombs go far beyond.
struct TLimityRozbaleni {
    std::uint64_t Celkem = std::uint64_t(4) << 30;
    std::uint64_t Rezerva = std::uint64_t(512) << 20;
    double Pomer = 5000.0;
    std::uint64_t Soubor = MaxVelikostVysledku;
};

// The loaded set: the folder of its own inside the temporary folder that the set was
// unpacked into, held by this program while the set is loaded, and its files. The folder
// goes with its files when told, when another set takes its place and with the object.
class TRozbaleneSoubory {
public:
    TRozbaleneSoubory() = default;
    ~TRozbaleneSoubory() { Odstran(); }
    TRozbaleneSoubory(const TRozbaleneSoubory&) = delete;
    TRozbaleneSoubory& operator=(const TRozbaleneSoubory&) = delete;

    // Removes the set's folder with its files.
    void Odstran();
    const std::vector<std::string>& Soubory() const { return soubory_; }
    const std::filesystem::path& Slozka() const { return slozka_; }

private:
    friend class TRozbalenaSada;
    std::filesystem::path slozka_;
    std::optional<TFolderLock> zamek_;
    std::vector<std::string> soubory_;
};

// The set record of the program folder that an earlier version kept (its unpacked files
// named with inode, size and time of change); hidden, so the file lists do not show it.
std::filesystem::path ZaznamSady(const std::filesystem::path& programFolder);
// Removes the files that such a record names and that are still the same files (inode,
// size, time of change) with a result file's name, in a folder that lzeUklidit allows;
// then the record and any temporary of it. Returns how many files it removed.
int UklidZaznamSady(const std::filesystem::path& zaznam,
                    const std::function<bool(const std::filesystem::path& folder)>& lzeUklidit);
// A folder of an unpacked set (CreateMarkedFolder of ".sada") that no running program holds.
bool OpustenaSada(const std::filesystem::path& folder);

struct TRozbaleni;

// A set unpacked into a folder of its own inside the temporary folder, which this program
// made and holds: nothing of it touches the loaded set, nor any file of anyone else, of
// another running copy of the program among them. What is not taken over goes with the
// object.
class TRozbalenaSada {
public:
    TRozbalenaSada() = default;
    ~TRozbalenaSada() { Zahod(); }
    TRozbalenaSada(const TRozbalenaSada&) = delete;
    TRozbalenaSada& operator=(const TRozbalenaSada&) = delete;

    // The files, in number order.
    std::vector<std::string> Soubory() const;
    // The set becomes the loaded one in place of the previous set (when given), which is
    // removed. Returns the files in number order.
    std::vector<std::string> Prevezmi(TRozbaleneSoubory* predchozi);
    // Removes the folder with what is in it.
    void Zahod();

private:
    friend bool RozbalSadu(const std::filesystem::path&, const std::filesystem::path&,
                           const TRozbaleni&, TRozbalenaSada&);
    std::filesystem::path slozka_;
    std::optional<TFolderLock> zamek_;
    std::vector<std::string> jmena_; // member names, in number order
};

// How an unpacking runs: its limits, the previous set (replaced by the new one once the
// new set is whole), and its progress: bytes done of the total, false to cancel.
// Postup is called on the unpacking's thread.
struct TRozbaleni {
    TLimityRozbaleni Limity;
    TRozbaleneSoubory* Predchozi = nullptr;
    std::function<bool(std::uint64_t hotovo, std::uint64_t celkem)> Postup;
};

// Unpacks the set of a heat archive into a folder of its own inside adrTmp: only the members
// named "<base>.<n>.DAT", base being the archive's name without folder and extension (the
// heat id for a kept earlier run, "<heat>_YYYYMMDD-HHMMSS.zip"), and nothing with a folder
// part. Logs 677 with the count, or why nothing was unpacked: an archive without such
// members, a set beyond the limits, a cancel or a damaged member leave nothing of it
// behind. Never touches the previous set. May run on any thread.
bool RozbalSadu(const std::filesystem::path& archive, const std::filesystem::path& adrTmp,
                const TRozbaleni& rizeni, TRozbalenaSada& sada);
// Unpacks and takes the set over at once (rizeni.Predchozi replaced); returns the files
// unpacked, in number order (one per number), or nothing.
std::vector<std::string> RozbalSadu(const std::filesystem::path& archive,
                                    const std::filesystem::path& adrTmp,
                                    const TRozbaleni& rizeni = {});

// A result file of a set read ahead, on the worker that unpacked it.
struct TPrectenyVysledek {
    bool Precteno = false;
    TVysledkovySoubor Soubor;
    std::string Chyba; // why it could not be read
};

// The set fields of the main window: loaded flag, the set's files and the index shown.
// The stepping routines return the index of the file to load, or -1 to load nothing.
struct TResultSet {
    bool FileSetLoaded = false;
    std::vector<std::string> FileSet;
    int FileSetIndex = 0;

    int FileSetSize() const { return static_cast<int>(FileSet.size()); }
    // Loaded and not empty: the stepping actions and the animation can work.
    bool CanStep() const { return FileSetLoaded && !FileSet.empty(); }

    int Prvni() const;
    int Posledni() const;
    // At the last file the index stays on it and nothing is loaded.
    int Dalsi();
    // At the first file the index stays on it and nothing is loaded.
    int Predchozi();
    // The animation: the next file, after the last one the first.
    int Tick() const;
};
