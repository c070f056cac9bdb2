// What a killed program leaves behind, removed at the next start, and nothing else: the
// files and folders it made for itself alone, which carry its name and its mark
// (MarkedBase): the temporaries of cut writes in the data, temporary and program folders,
// the databases whose building was cut short in the folders of the local databases, and the
// unpacked sets in the temporary folder; and the unpacked set that an earlier version's set
// record names. A folder another running program holds is left as it is; the folders cleaned
// stay held (THeldFolders) while this program runs.
#pragma once

#include <filesystem>
#include <vector>

class THeldFolders;

void UklidPozustatky(THeldFolders& drzene, const std::filesystem::path& programFolder,
                     const std::filesystem::path& adrData, const std::filesystem::path& adrTmp,
                     const std::vector<std::filesystem::path>& slozkyDatabazi = {});
