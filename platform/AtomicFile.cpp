/*
 * Creates files and folders for the program's own use, named by a base, a fixed mark and six
 * random letters, and tags them with an extended attribute. It also writes whole files through
 * such temporaries. CreateMarkedFile first makes an unnamed file, tags it and links it under a
 * free name, and falls back to mkostemp. WriteFileAtomic and CreateFileOnce write, flush and close
 * the temporary before giving it the target's name. MarkedBase recognises an entry as the
 * program's only by both its name and its attribute.
 */
#include "platform/AtomicFile.h"

#include "platform/Failure.h"

#include <algorithm>
#include <cerrno>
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
// Marked accepts only this exact value at exactly this length.
constexpr std::string_view MarkValue = "docasny";
constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The template for a temporary beside the file.
std::string TemporaryTemplate(const std::filesystem::path& file) {
    // A bare file name has an empty parent, so the template becomes a name relative to the current
    // folder.
    return (file.parent_path() / MarkedTemplate(file.filename().string())).string();
}

bool IsTemporaryLetters(std::string_view letters) {
    return letters.size() == TemporaryLetters &&
           std::all_of(letters.begin(), letters.end(),
                       [](char ch) { return Letters.find(ch) != std::string_view::npos; });
}

// base when name is MarkedTemplate(base) with its letters filled, else empty.
std::string_view NamedBase(std::string_view name) {
    // The name must be longer than the tail, so the base is never empty. The mark must stand right
    // before the last six characters, and all of those must come from Letters; for example,
    // "a.txt.zorvida-Ab3xY9" gives "a.txt".
    if (name.size() <= MarkedTail ||
        name.substr(name.size() - MarkedTail, TemporaryMark.size()) != TemporaryMark ||
        !IsTemporaryLetters(name.substr(name.size() - TemporaryLetters)))
        return {};
    return name.substr(0, name.size() - MarkedTail);
}

bool Mark(int fd) {
    return ::fsetxattr(fd, MarkAttribute, MarkValue.data(), MarkValue.size(), 0) == 0;
}

bool Marked(const std::filesystem::path& entry) {
    // The buffer is one byte larger than the value, so a longer stored value either fails or
    // returns more bytes, and both miss the size check.
    char value[MarkValue.size() + 1];
    const ssize_t n = ::lgetxattr(entry.c_str(), MarkAttribute, value, sizeof value);
    return n == static_cast<ssize_t>(MarkValue.size()) &&
           std::string_view(value, MarkValue.size()) == MarkValue;
}

// Fills the template's last six letters at random.
void FillLetters(std::string& path) {
    // One generator, seeded once, is shared by all threads, and the mutex serialises its use.
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    // Only the last TemporaryLetters characters are replaced, so the path must end with the
    // template's six letters.
    for (std::size_t i = path.size() - TemporaryLetters; i < path.size(); ++i)
        path[i] = Letters[pick(generator)];
}

// An unnamed file in the folder, marked, then given a free name of the template; -1 where
// the file system has no unnamed files or no attributes.
int CreateMarkedUnnamed(std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // O_TMPFILE creates a file with no name in the folder; an empty parent means the current
    // folder.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (Mark(fd)) {
        // The /proc link to the descriptor lets linkat give the unnamed file a name. EEXIST means
        // the letters collided, so new ones are drawn, up to 100 times; any other error gives up.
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
    // On failure, path keeps the last letters tried, which is why CreateMarkedFile restores the
    // template.
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        // An interrupted write is retried, and a write of zero bytes counts as failure so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A partial write leaves the rest for the next round.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string MarkedTemplate(std::string_view base) {
    return std::string(base) + std::string(TemporaryMark) + std::string(TemporaryLetters, 'X');
}

int CreateMarkedFile(std::string& path) {
    // The template is copied because the unnamed attempt overwrites path's letters.
    const std::string sablona = path;
    if (const int fd = CreateMarkedUnnamed(path); fd >= 0)
        return fd;
    // Named at once and marked right after.
    path = sablona;
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    // Mark's result does not decide success, so on a file system without attributes the file is
    // still made, only unmarked.
    if (fd >= 0)
        Mark(fd);
    return fd;
}

bool CreateMarkedFolder(std::string& path) {
    // mkdtemp fills the letters of path in place and creates the folder under that name; the mark
    // is then set through a descriptor opened on it.
    if (!::mkdtemp(path.data()))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        Mark(fd);
        ::close(fd);
    }
    return true;
}

void Unmark(const std::filesystem::path& entry) {
    ::lremovexattr(entry.c_str(), MarkAttribute);
}

std::string MarkedBase(const std::filesystem::path& entry) {
    const std::string name = entry.filename().string();
    const std::string_view base = NamedBase(name);
    std::error_code ec;
    // symlink_status does not follow links, so a link is neither regular nor a directory and
    // yields empty; an unreadable entry does too.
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
    if (!WriteAll(fd, content)) {
        const int code = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, SystemReason("nelze zapsat " + file.string(), code));
    }
    // fsync comes before the rename so the content is on disk before the name points to it; a
    // failed close counts as a failed write.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, SystemReason("nelze zapsat " + file.string(), code));
    }
    // rename replaces the target in one step, so a reader sees either the old content or the new,
    // whole.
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
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own failure also fails the call.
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
    // O_APPEND makes every write land at the current end; the file must already exist.
    int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, std::strerror(errno));
    struct stat st {};
    char posledni = '\n';
    std::string data;
    // pread reads the last byte without moving the offset. An empty file, or a failed stat or
    // read, adds no line end.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &posledni, 1, st.st_size - 1) == 1 &&
        posledni != '\n')
        data = '\n';
    data += lines;
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok)
        Fail(error, std::strerror(errno));
    // A close error is reported only when everything before it went well, so the first reason is
    // kept.
    if (::close(fd) != 0 && ok)
        ok = Fail(error, std::strerror(errno));
    return ok;
}

bool CanCreateFilesIn(const std::filesystem::path& folder, std::string* error) {
    // The trial file gets a marked temporary name like any other and is removed right after.
    std::string tmp = (folder / MarkedTemplate(".zkouska-zapisu")).string();
    int fd = CreateMarkedFile(tmp);
    if (fd < 0)
        return Fail(error, SystemReason("nelze vytvořit soubor v " + folder.string(), errno));
    ::close(fd);
    ::unlink(tmp.c_str());
    return true;
}
