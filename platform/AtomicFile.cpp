#include "platform/AtomicFile.h"

#include "platform/Failure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The program's own extended attribute: users and other programs name files ".tmp", "~",
// "-1" or ".zorvida-backup", but only this program gives one the attribute.
constexpr const char* MarkAttribute = "user.zorvida";
constexpr std::string_view MarkValue = "docasny";
// The name a folder is made and marked under before it gets its MarkedTemplate name: no
// start claims it, and no user names his folders so.
constexpr std::string_view NewFolderMark = ".zorvida-novy-XXXXXX";
constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The template for a temporary beside the file.
std::string TemporaryTemplate(const std::filesystem::path& file) {
    return (file.parent_path() / MarkedTemplate(file.filename().string())).string();
}

bool IsTemporaryLetters(std::string_view letters) {
    return letters.size() == TemporaryLetters &&
           std::all_of(letters.begin(), letters.end(),
                       [](char ch) { return Letters.find(ch) != std::string_view::npos; });
}

// base when name is MarkedTemplate(base) with its letters filled, else empty.
std::string_view NamedBase(std::string_view name) {
    if (name.size() <= MarkedTail ||
        name.substr(name.size() - MarkedTail, TemporaryMark.size()) != TemporaryMark ||
        !IsTemporaryLetters(name.substr(name.size() - TemporaryLetters)))
        return {};
    return name.substr(0, name.size() - MarkedTail);
}

bool Mark(int fd) {
    return ::fsetxattr(fd, MarkAttribute, MarkValue.data(), MarkValue.size(), 0) == 0;
}

// The mark taken off a finished file before it gets its final name: a copy of the file a
// user makes keeps its attributes (cp -a, rsync -X, tar --xattrs) and must never look like
// a leftover. A file system without attributes has none to take.
bool Unmark(int fd) {
    return ::fremovexattr(fd, MarkAttribute) == 0 || errno == ENODATA || errno == ENOTSUP;
}

bool Marked(const std::filesystem::path& entry) {
    char value[MarkValue.size() + 1];
    const ssize_t n = ::lgetxattr(entry.c_str(), MarkAttribute, value, sizeof value);
    return n == static_cast<ssize_t>(MarkValue.size()) &&
           std::string_view(value, MarkValue.size()) == MarkValue;
}

// Fills the template's last six letters at random.
void FillLetters(std::string& path) {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    for (std::size_t i = path.size() - TemporaryLetters; i < path.size(); ++i)
        path[i] = Letters[pick(generator)];
}

// An unnamed file in the folder, marked, then given a free name of the template; -1 where
// the file system has no unnamed files or no attributes.
int CreateMarkedUnnamed(std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (Mark(fd)) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            FillLetters(path);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
    }
    ::close(fd);
    return -1;
}

// Renames without ever replacing what is there; where the file system cannot promise that,
// a name found free just before (six random letters of 62).
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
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
    return std::string(base) + std::string(TemporaryMark) + std::string(TemporaryLetters, 'X');
}

int CreateMarkedFile(std::string& path) {
    const std::string sablona = path;
    if (const int fd = CreateMarkedUnnamed(path); fd >= 0)
        return fd;
    // Named at once and marked right after.
    path = sablona;
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0)
        Mark(fd);
    return fd;
}

bool CreateMarkedFolder(std::string& path) {
    // Made and marked under a name that is neither the program's nor a user's, then given
    // the program's name: a folder under that name is always marked where it can be.
    if (path.size() < MarkedTail) {
        errno = EINVAL;
        return false;
    }
    std::string vznikajici = path.substr(0, path.size() - MarkedTail) + std::string(NewFolderMark);
    if (!::mkdtemp(vznikajici.data()))
        return false;
    if (const int fd = ::open(vznikajici.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        Mark(fd);
        ::close(fd);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        FillLetters(path);
        if (RenameNoReplace(vznikajici, path))
            return true;
        if (errno != EEXIST && errno != ENOTEMPTY)
            break;
    }
    const int code = errno;
    ::rmdir(vznikajici.c_str());
    errno = code;
    return false;
}

std::string MarkedBase(const std::filesystem::path& entry) {
    const std::string name = entry.filename().string();
    const std::string_view base = NamedBase(name);
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(entry, ec).type();
    if (base.empty() ||
        (type != std::filesystem::file_type::regular &&
         type != std::filesystem::file_type::directory) ||
        !Marked(entry))
        return {};
    return std::string(base);
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content, unsigned mode,
                     std::string* error) {
    std::string tmp = TemporaryTemplate(file);
    int fd = CreateMarkedFile(tmp);
    if (fd < 0)
        return Fail(error,
                    SystemReason("nelze vytvořit dočasný soubor pro " + file.string(), errno));
    ::fchmod(fd, static_cast<mode_t>(mode));
    // Unmarked before it is renamed: the file never carries the mark under its final name.
    // A kill after this leaves the temporary unmarked, to the user, like a file system
    // without attributes does.
    if (!WriteAll(fd, content) || !Unmark(fd)) {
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
    int fd = CreateMarkedFile(tmp);
    if (fd < 0)
        return Fail(error, std::strerror(errno));
    ::fchmod(fd, static_cast<mode_t>(mode));
    // Unmarked before it is linked in place, as in WriteFileAtomic.
    bool ok = WriteAll(fd, content) && Unmark(fd) && ::fsync(fd) == 0;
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

bool FolderRefusesMarks(const std::filesystem::path& folder) {
    // Without a name where the file system allows, so that nothing of it can stay.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    std::string tmp;
    if (fd < 0) {
        tmp = (folder / MarkedTemplate(".zkouska-znacky")).string();
        fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    const bool refused = !Mark(fd);
    ::close(fd);
    if (!tmp.empty())
        ::unlink(tmp.c_str());
    return refused;
}

bool UnmarkFinished(const std::filesystem::path& entry) {
    std::error_code ec;
    if (!NamedBase(entry.filename().string()).empty() ||
        std::filesystem::symlink_status(entry, ec).type() != std::filesystem::file_type::regular ||
        !Marked(entry))
        return false;
    return ::lremovexattr(entry.c_str(), MarkAttribute) == 0;
}

bool CanCreateFilesIn(const std::filesystem::path& folder, std::string* error) {
    std::string tmp = (folder / MarkedTemplate(".zkouska-zapisu")).string();
    int fd = CreateMarkedFile(tmp);
    if (fd < 0)
        return Fail(error, SystemReason("nelze vytvořit soubor v " + folder.string(), errno));
    ::close(fd);
    ::unlink(tmp.c_str());
    return true;
}
