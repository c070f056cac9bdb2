// The folders a running program writes into, each held by a shared FolderLock from before
// it leaves anything there until the program ends, so that no other program's start
// ever takes its temporaries or its unpacked set for a killed program's leftovers.
#pragma once

#include "platform/FolderLock.h"

#include <filesystem>
#include <mutex>
#include <vector>

class THeldFolders {
public:
    // Holds the folder from now on (a missing one is not held); waits while another
    // program's start is cleaning it. Holding a folder twice holds it once.
    void Hold(const std::filesystem::path& folder);
    // Holds the folder, first exclusively when no other program holds it (true: it may be
    // cleaned now); Share() ends the exclusive part. False for a folder already held.
    bool HoldExclusive(const std::filesystem::path& folder);
    // Every folder held exclusively is shared with other programs from now on.
    void Share();
    bool Holds(const std::filesystem::path& folder) const;

private:
    struct THeld {
        std::filesystem::path Folder;
        TFolderLock Lock;
    };
    bool holdsLocked(const std::filesystem::path& folder) const;

    mutable std::mutex mutex_;
    std::vector<THeld> held_;
};
