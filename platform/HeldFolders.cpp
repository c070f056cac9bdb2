/*
 * Keeps one FolderLock per held folder in a list guarded by a mutex. Folders are compared with
 * fs::equivalent, so two paths to the same folder count as one.
 */
#include "platform/HeldFolders.h"

#include <algorithm>

namespace fs = std::filesystem;

bool THeldFolders::holdsLocked(const fs::path& folder) const {
    return std::any_of(held_.begin(), held_.end(), [&](const THeld& h) {
        std::error_code ec;
        // An error, such as a folder that is gone, counts as not equivalent.
        return fs::equivalent(h.Folder, folder, ec);
    });
}

bool THeldFolders::Holds(const fs::path& folder) const {
    std::lock_guard lock(mutex_);
    return holdsLocked(folder);
}

void THeldFolders::Hold(const fs::path& folder) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec) || holdsLocked(folder))
        return;
    THeld h{folder, TFolderLock(folder)};
    // If the exclusive attempt failed, Share blocks until another start's exclusive lock ends.
    h.Lock.Share();
    held_.push_back(std::move(h));
}

bool THeldFolders::HoldExclusive(const fs::path& folder) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec) || holdsLocked(folder))
        return false;
    // The entry is kept even when exclusive is refused, so the folder stays held, shared.
    held_.push_back(THeld{folder, TFolderLock(folder)});
    if (held_.back().Lock.Exclusive())
        return true;
    held_.back().Lock.Share();
    return false;
}

void THeldFolders::Share() {
    std::lock_guard lock(mutex_);
    for (THeld& h : held_)
        if (h.Lock.Exclusive())
            h.Lock.Share();
}
