// What a killed program leaves behind, removed at the next start, and nothing else: the
// temporaries of cut writes (AtomicFile's names) of a heat's result, record and archive
// files in the data folder and of the restart file in the temporary folder, the staging
// folders of an unpacking, and the unpacked set that the set record of the program folder
// names. The folders stay held (FolderLock) while the program runs, so a second program
// started beside it cleans none of them.
#pragma once

#include "platform/FolderLock.h"

#include <filesystem>
#include <vector>

class TUklid {
public:
    TUklid(const std::filesystem::path& programFolder, const std::filesystem::path& adrData,
           const std::filesystem::path& adrTmp);

private:
    std::vector<TFolderLock> zamky_;
};
