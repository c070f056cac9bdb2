// The C library's locale of a Czech desktop for the life of one object: printf writes and
// strtod reads a decimal comma, as after Qt has set the process locale from the desktop's.
// The locale before is back at the end. Header-only and free of Qt.
#pragma once

#include <clocale>
#include <cstdio>
#include <string>

class TCzechDesktopLocale {
public:
    TCzechDesktopLocale() : before_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
    }
    ~TCzechDesktopLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    TCzechDesktopLocale(const TCzechDesktopLocale&) = delete;
    TCzechDesktopLocale& operator=(const TCzechDesktopLocale&) = delete;

    // False when cs_CZ.UTF-8 is not installed (setup.sh generates it).
    bool Set() const { return set_; }
    // What printf now writes for 2.5: "2,5" in the Czech locale.
    static std::string PrintedTwoAndAHalf() {
        char text[8];
        std::snprintf(text, sizeof text, "%.1f", 2.5);
        return text;
    }

private:
    std::string before_;
    bool set_ = false;
};

// Skips the test when the locale is missing; fails it when the locale does not give the
// C library a decimal comma (then the test would prove nothing).
#define ZORVIDA_IN_CZECH_DESKTOP_LOCALE(guard)                                                     \
    TCzechDesktopLocale guard;                                                                     \
    if (!guard.Set())                                                                              \
        GTEST_SKIP() << "the locale cs_CZ.UTF-8 is not installed (setup.sh generates it)";         \
    ASSERT_EQ(TCzechDesktopLocale::PrintedTwoAndAHalf(), "2,5")
