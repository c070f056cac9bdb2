// A working folder held by a running program: shared for the program's life, exclusive
// only for the moment a start cleans up what a killed program left there, so that a start
// never removes what another running program is writing into the same folder.
#pragma once

#include <filesystem>

class TFolderLock {
public:
    // Takes the folder exclusively when no other program holds it; Exclusive() tells.
    explicit TFolderLock(const std::filesystem::path& folder);
    ~TFolderLock();
    TFolderLock(TFolderLock&& other) noexcept;
    TFolderLock& operator=(TFolderLock&&) = delete;
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    bool Exclusive() const { return exclusive_; }
    // From now on shared with other programs (waits while another start cleans).
    void Share();

private:
    int fd_ = -1;
    bool exclusive_ = false;
};
