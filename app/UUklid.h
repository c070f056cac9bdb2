// What a killed program leaves behind, removed at the next start, and nothing else: the
// files and folders it made for itself alone, which carry its name and its mark
// (MarkedBase): the temporaries of cut writes in the data, temporary and program folders,
// the databases whose building was cut short in the folders of the local databases, and the
// unpacked sets in the temporary folder; and the unpacked set that an earlier version's set
// record names. A folder another running program holds is left as it is; the folders cleaned
// stay held (THeldFolders) while this program runs.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

class THeldFolders;

// Also takes the mark off the finished files an earlier version left marked there, and
// says which of the folders keep no marks (OhlasSlozkyBezZnacek).
void UklidPozustatky(THeldFolders& drzene, const std::filesystem::path& programFolder,
                     const std::filesystem::path& adrData, const std::filesystem::path& adrTmp,
                     const std::vector<std::filesystem::path>& slozkyDatabazi = {});

// Logs 1165 once for each existing folder (the same folder named twice once) in which the
// program's mark cannot be kept (odmitaZnacky, FolderRefusesMarks by default): what a kill
// leaves there no start removes, the temporaries of cut writes, and in adrTmp also the
// unpacked set of a killed load.
void OhlasSlozkyBezZnacek(const std::vector<std::filesystem::path>& folders,
                          const std::filesystem::path& adrTmp,
                          const std::function<bool(const std::filesystem::path&)>& odmitaZnacky);
