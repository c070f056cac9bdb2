#include "platform/AtomicFile.h"

#include "platform/Failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Users and other programs name files ".tmp", "~" or "-1"; none names one ".zorvida-XXXXXX".
constexpr std::string_view Mark = ".zorvida-";
constexpr std::size_t TemporaryLetters = 6; // mkstemp's XXXXXX

// The template of mkstemp for a temporary beside the file.
std::string TemporaryTemplate(const std::filesystem::path& file) {
    return (file.parent_path() / MarkedTemplate(file.filename().string())).string();
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string MarkedTemplate(std::string_view base) {
    return std::string(base) + std::string(Mark) + std::string(TemporaryLetters, 'X');
}

std::string MarkedBase(std::string_view name) {
    const std::size_t tail = Mark.size() + TemporaryLetters;
    if (name.size() <= tail || name.substr(name.size() - tail, Mark.size()) != Mark ||
        !IsTemporaryLetters(name.substr(name.size() - TemporaryLetters)))
        return {};
    return std::string(name.substr(0, name.size() - tail));
}

std::string AtomicTemporaryTarget(std::string_view name) {
    return MarkedBase(name);
}

bool IsTemporaryLetters(std::string_view letters) {
    return letters.size() == TemporaryLetters &&
           std::all_of(letters.begin(), letters.end(), [](char ch) {
               return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                      (ch >= 'a' && ch <= 'z');
           });
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content, unsigned mode,
                     std::string* error) {
    std::string tmp = TemporaryTemplate(file);
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return Fail(error,
                    SystemReason("nelze vytvořit dočasný soubor pro " + file.string(), errno));
    ::fchmod(fd, static_cast<mode_t>(mode));
    if (!WriteAll(fd, content)) {
        const int code = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, SystemReason("nelze zapsat " + file.string(), code));
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, SystemReason("nelze zapsat " + file.string(), code));
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, SystemReason("nelze přejmenovat " + file.string(), code));
    }
    return true;
}

bool CreateFileOnce(const std::filesystem::path& file, std::string_view content, bool& exists,
                    unsigned mode, std::string* error) {
    exists = false;
    std::string tmp = TemporaryTemplate(file);
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return Fail(error, std::strerror(errno));
    ::fchmod(fd, static_cast<mode_t>(mode));
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // A link, unlike a rename, never replaces a file another writer has just created.
    if (ok && ::link(tmp.c_str(), file.c_str()) != 0) {
        exists = errno == EEXIST;
        // A file system without hard links still gets the whole file by a rename.
        ok = !exists && ::rename(tmp.c_str(), file.c_str()) == 0;
    }
    if (!ok)
        Fail(error, std::strerror(errno));
    ::unlink(tmp.c_str());
    return ok;
}

bool AppendLines(const std::filesystem::path& file, std::string_view lines, std::string* error) {
    int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, std::strerror(errno));
    struct stat st {};
    char posledni = '\n';
    std::string data;
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &posledni, 1, st.st_size - 1) == 1 &&
        posledni != '\n')
        data = '\n';
    data += lines;
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok)
        Fail(error, std::strerror(errno));
    if (::close(fd) != 0 && ok)
        ok = Fail(error, std::strerror(errno));
    return ok;
}

bool CanCreateFilesIn(const std::filesystem::path& folder, std::string* error) {
    std::string tmp = (folder / MarkedTemplate(".zkouska-zapisu")).string();
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return Fail(error, SystemReason("nelze vytvořit soubor v " + folder.string(), errno));
    ::close(fd);
    ::unlink(tmp.c_str());
    return true;
}
