// The result set the main window steps through: the numbered result files of one heat,
// "<heat>.<n>.DAT" (UoJmenoVysledku), as unpacked from the heat's archive into the
// temporary folder, and the file now shown.
#pragma once

#include "model/UoFileT.h"
#include "model/UoJmenoVysledku.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The files a set unpacked; removes them (only those) when told and when it goes. Given a
// record file, it keeps their list there as well, each file with its inode, size and time
// of change, so
// that the start after a killed program removes them (UklidZaznamSady) and nothing else.
class TRozbaleneSoubory {
public:
    TRozbaleneSoubory() = default;
    explicit TRozbaleneSoubory(std::filesystem::path zaznam) : zaznam_(std::move(zaznam)) {}
    ~TRozbaleneSoubory() { Odstran(); }
    TRozbaleneSoubory(const TRozbaleneSoubory&) = delete;
    TRozbaleneSoubory& operator=(const TRozbaleneSoubory&) = delete;

    void Pridej(const std::string& file) { soubory_.push_back(file); }
    // Removes the files and the record.
    void Odstran();
    // The files, no longer removed by this object.
    std::vector<std::string> Uvolni() { return std::exchange(soubory_, {}); }
    const std::vector<std::string>& Soubory() const { return soubory_; }
    // Writes the record: the files and those about to be moved in (now, then).
    void Zaznamenej(const std::vector<std::pair<std::string, std::string>>& prichozi = {}) const;

private:
    std::filesystem::path zaznam_;
    mutable bool zaznamenano_ = false; // the record is this object's to remove
    std::vector<std::string> soubory_;
};

// The set record of the program folder; hidden, so the file lists do not show it.
std::filesystem::path ZaznamSady(const std::filesystem::path& programFolder);
// Removes the files that a killed program's set record names and that are still the same
// files (inode, size, time of change) with a result file's name, in a folder that lzeUklidit
// allows; then the record and any temporary of it. Returns how many files it removed.
int UklidZaznamSady(const std::filesystem::path& zaznam,
                    const std::function<bool(const std::filesystem::path& folder)>& lzeUklidit);
// A staging folder of an unpacking: ".rozbaleni-" and six letters or digits.
bool JeSlozkaRozbaleni(std::string_view name);

struct TRozbaleni;

// A set unpacked into a staging folder of its own inside the temporary folder, so that
// nothing of it touches the loaded set's files before the set is whole. What is still
// staged goes with the object.
class TRozbalenaSada {
public:
    TRozbalenaSada() = default;
    ~TRozbalenaSada() { Zahod(); }
    TRozbalenaSada(const TRozbalenaSada&) = delete;
    TRozbalenaSada& operator=(const TRozbalenaSada&) = delete;

    // The staged files, in number order.
    std::vector<std::string> Soubory() const;
    // Moves the set into the temporary folder in place of the previous set (when given),
    // whose files the new set does not replace are removed; the previous set's list then
    // names the new files. Returns the files in number order.
    std::vector<std::string> Prevezmi(TRozbaleneSoubory* predchozi);
    // Removes what is staged and the staging folder.
    void Zahod();

private:
    friend bool RozbalSadu(const std::filesystem::path&, const std::filesystem::path&,
                           const TRozbaleni&, TRozbalenaSada&);
    std::filesystem::path adrTmp_;
    std::filesystem::path slozka_;
    std::vector<std::string> jmena_; // member names, in number order
};

// How an unpacking runs: its limits, the previous set's files (replaced by the new ones
// once the new set is whole), and its progress: bytes done of the total, false to cancel.
// Postup is called on the unpacking's thread.
struct TRozbaleni {
    TLimityRozbaleni Limity;
    TRozbaleneSoubory* Predchozi = nullptr;
    std::function<bool(std::uint64_t hotovo, std::uint64_t celkem)> Postup;
};

// Unpacks the set of a heat archive into a staging folder inside adrTmp: only the members
// named "<base>.<n>.DAT", base being the archive's name without folder and extension (the
// heat id for a kept earlier run, "<heat>_YYYYMMDD-HHMMSS.zip"), and nothing with a folder
// part. Logs 677 with the count, or why nothing was unpacked: an archive without such
// members, a set beyond the limits, a cancel or a damaged member leave nothing of it
// behind. Never touches the previous set. May run on any thread.
bool RozbalSadu(const std::filesystem::path& archive, const std::filesystem::path& adrTmp,
                const TRozbaleni& rizeni, TRozbalenaSada& sada);
// Unpacks and takes the set over at once (rizeni.Predchozi replaced); returns the files
// written into adrTmp, in number order (one per number), or nothing.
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
