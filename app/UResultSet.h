// The result set the main window steps through: the numbered result files of one heat,
// "<heat>.<n>.DAT" for the outputs n = 1 .. 999, as unpacked from the heat's archive into
// the temporary folder, and the file now shown.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Highest output number a set file may carry.
constexpr int MaxCisloVysledku = 999;

// The output number n of a set file named "<base>.<n>.DAT" (base compared in any case,
// extension in any case, n from 1 to 999 written without leading zeros); 0 for any other
// name, a name with a folder part included.
int CisloVysledkuSady(std::string_view name, std::string_view base);

// Unpacks the set of a heat archive into adrTmp: only the members named
// "<base>.<n>.DAT", base being the archive's name without folder and extension (the heat
// id for a kept earlier run, "<heat>_YYYYMMDD-HHMMSS.zip"), and
// nothing with a folder part. Returns the files written, in number order (one per number).
// Logs 677 with the count, or why nothing was unpacked.
std::vector<std::string> RozbalSadu(const std::filesystem::path& archive,
                                    const std::filesystem::path& adrTmp);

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
