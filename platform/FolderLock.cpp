/*
 * Holds a folder by a flock on a descriptor opened on it: exclusive if free at construction,
 * shared after Share, and released when the descriptor closes.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace {
bool Lock(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR)
            return false;
    return true;
}
} // namespace

TFolderLock::TFolderLock(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // LOCK_NB makes the exclusive attempt fail at once while another program holds the folder.
    exclusive_ = fd_ >= 0 && Lock(fd_, LOCK_EX | LOCK_NB);
}

TFolderLock::TFolderLock(TFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), exclusive_(std::exchange(other.exclusive_, false)) {}

TFolderLock::~TFolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

void TFolderLock::Share() {
    if (fd_ >= 0)
        Lock(fd_, LOCK_SH);
    exclusive_ = false;
}
