#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content, unsigned mode,
                     std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + " " + file.string() + ": " + std::strerror(errno);
        return false;
    };
    std::string tmp = file.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return fail("nelze vytvořit dočasný soubor pro");
    ::fchmod(fd, static_cast<mode_t>(mode));
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("nelze zapsat");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("nelze zapsat");
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("nelze přejmenovat");
    }
    return true;
}
