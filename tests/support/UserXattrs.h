// Whether the tests' temporary folder keeps user extended attributes, which the program's
// mark of its own temporaries and unpacked sets is: tmpfs before Linux 6.6, FAT and NFS
// before 4.2 keep none, and a test of what the mark tells is skipped there, with the reason.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/xattr.h>
#include <unistd.h>

// A file is made in the folder, given a user attribute and removed.
inline bool KeepsUserXattrs(const std::filesystem::path& folder) {
    static std::atomic<int> counter{0};
    const std::filesystem::path probe =
        folder /
        (".zorvida_xattr_probe_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::ofstream(probe) << "x";
    const bool kept = ::setxattr(probe.c_str(), "user.zorvida_probe", "1", 1, 0) == 0;
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return kept;
}

inline bool TempFolderKeepsUserXattrs() {
    return KeepsUserXattrs(std::filesystem::temp_directory_path());
}

// In a test body or SetUp: skips the test where the temporary folder keeps no marks.
#define SKIP_WITHOUT_USER_XATTRS()                                                                 \
    do {                                                                                           \
        if (!TempFolderKeepsUserXattrs())                                                          \
            GTEST_SKIP() << "the temporary folder " << std::filesystem::temp_directory_path()      \
                         << " keeps no user extended attributes, the program's mark";              \
    } while (false)
