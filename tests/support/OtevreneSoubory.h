// Which files of a folder anyone opens while a view shows it, and a folder as a user may
// meet it. Header-only and free of Qt, so the tests of every layer can use it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// The entries of a folder that anyone opens while this watches (folders excepted: they are
// listed).
class TOtevreneSoubory {
public:
    explicit TOtevreneSoubory(const std::filesystem::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~TOtevreneSoubory() { ::close(fd_); }
    TOtevreneSoubory(const TOtevreneSoubory&) = delete;
    TOtevreneSoubory& operator=(const TOtevreneSoubory&) = delete;

    std::set<std::string> Jmena() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW)
                    jmena_.insert("(too many to list)");
                else if (!(e->mask & IN_ISDIR) && e->len > 0)
                    jmena_.insert(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return jmena_;
    }

private:
    int fd_;
    std::set<std::string> jmena_;
};

inline void ZapisSoubor(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Result files, an archive, files whose names tell no type, a FIFO, and a sub-folder.
inline void NaplnSlozku(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "podslozka");
    ZapisSoubor(folder / "H123.1.DAT", "  1523.5\n");
    ZapisSoubor(folder / "H123.zip", "PK\x03\x04 not really");
    ZapisSoubor(folder / "vysledek", "Tavba 123, bez přípony\n");
    ZapisSoubor(folder / "zaznam", std::string(4096, '\x01'));
    ZapisSoubor(folder / "podslozka" / "poznamka", "text\n");
    ASSERT_EQ(::mkfifo((folder / "fronta").c_str(), 0600), 0);
}
