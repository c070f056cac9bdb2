// How the platform layer reports a failure: the call returns false and, where the caller
// asked for it, leaves the reason in *error.
#pragma once

#include <cstring>
#include <string>

inline bool Fail(std::string* error, const std::string& what) {
    if (error)
        *error = what;
    return false;
}

// The reason with the system's text of an errno value: "what: No such file or directory".
// The value is passed in, since a close or unlink after the failing call may change errno.
inline std::string SystemReason(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}
