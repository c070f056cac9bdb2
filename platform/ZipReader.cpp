/*
 * Reads zip archives through libzip. Open first rolls back any cut-off append with ObnovZip, then
 * opens the archive read-only under the read lock and caches the member names. Read, Velikost and
 * Extract need that open handle and fail with a message without it. Read loads a member into
 * memory, up to MaxMemberSize. Extract streams a member into a temporary file and renames it only
 * when the byte count matches the declared size exactly. Both treat a member that yields more or
 * fewer bytes than declared as damaged.
 */
#include "platform/ZipReader.h"

#include "platform/Failure.h"
#include "platform/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a libzip open error code into its text; the error struct is finalised only after the text
// has been copied into the std::string.
std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}
} // namespace

TZipReader::~TZipReader() {
    Close();
}

void TZipReader::Close() {
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    members_.clear();
}

bool TZipReader::Open(const std::filesystem::path& archive, std::string* error) {
    // Any archive opened earlier is closed first, so a failed Open leaves the reader closed, with
    // IsOpen false and no members.
    Close();
    // An append cut off by a kill is rolled back first; one under way is waited for.
    if (!ObnovZip(archive, error))
        return false;
    int code = 0;
    // The lock lasts only until Open returns, which covers opening and listing the names; later
    // Read and Extract calls run without it.
    TZipCteniZamek zamek(archive);
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!za)
        return Fail(error, "archiv " + archive.string() + " nelze otevřít: " + ZipErrorText(code));
    const zip_int64_t count = zip_get_num_entries(za, 0);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        // A null name becomes an empty string, so position i in members_ still matches archive
        // index i.
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.emplace_back(name ? name : "");
    }
    // The handle and the names are stored only once the listing is complete.
    archive_ = za;
    members_ = std::move(names);
    return true;
}

bool TZipReader::Read(std::string_view member, std::string& content, std::string* error) const {
    content.clear();
    if (!archive_)
        return Fail(error, "archiv není otevřen");
    const std::string name(member);
    // The string_view is copied into a std::string first, because libzip needs a NUL-terminated
    // name.
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_GUESS);
    zip_stat_t st;
    zip_stat_init(&st);
    // A missing name, a failed stat and a stat without a size all give the same "not in archive"
    // failure.
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return Fail(error, "člen " + name + " v archivu není");
    // Checked before resize, so a member declaring, say, 2 GiB fails here without allocating
    // anything.
    if (st.size > MaxMemberSize)
        return Fail(error, "člen " + name + " je příliš velký");
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return Fail(error, "člen " + name + " nelze číst: " + zip_strerror(archive_));
    content.resize(static_cast<std::size_t>(st.size));
    std::size_t got = 0;
    // zip_fread may return fewer bytes than asked, so it loops until the buffer is full; 0 (end)
    // or a negative value (error) stops early, and the check below catches the shortfall.
    while (got < content.size()) {
        const zip_int64_t n = zip_fread(file, content.data() + got, content.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // One byte more than announced is a damaged archive as well.
    char extra = 0;
    // Once the buffer is full, one more read must return 0. A 1 means the member holds more than
    // declared, a negative value means an error, and both make whole false.
    const bool whole = got == content.size() && zip_fread(file, &extra, 1) == 0;
    // The error text is taken before zip_fclose, which ends the file object it comes from.
    std::string reason = whole ? "" : zip_file_strerror(file);
    zip_fclose(file);
    if (!whole) {
        content.clear();
        return Fail(error, "člen " + name + " je poškozen: " + reason);
    }
    return true;
}

bool TZipReader::Velikost(std::string_view member, TVelikost& velikost, std::string* error) const {
    if (!archive_)
        return Fail(error, "archiv není otevřen");
    const std::string name(member);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, name.c_str(), ZIP_FL_ENC_GUESS, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        return Fail(error, "člen " + name + " v archivu není");
    velikost = {st.size, st.comp_size};
    return true;
}

// With pomer 50, 10 MiB unpacked from 100 KiB is 10485760 > 5120000, so true. 512 KiB unpacked is
// false at any ratio, and so is exactly 1 MiB.
bool TZipReader::NadPomer(const TVelikost& v, double pomer) {
    constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
    return v.Rozbaleno > MiB &&
           static_cast<double>(v.Rozbaleno) > pomer * static_cast<double>(v.Zabaleno);
}

namespace {

// Deleter for the unique_ptr in Extract, so the member is closed on every return path.
struct TZipFileClose {
    void operator()(zip_file_t* f) const {
        if (f)
            zip_fclose(f);
    }
};

// The member's bytes into the open file; no more than the declared size.
bool Kopiruj(zip_file_t* file, std::uint64_t declared, std::FILE* out,
             const std::function<bool(std::size_t)>& dalsi, std::string& reason) {
    std::vector<char> buffer(256 * 1024);
    std::uint64_t got = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0) {
            reason = zip_file_strerror(file);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::uint64_t>(n);
        // Checked before the callback and the write, so bytes beyond the declared size never reach
        // the file.
        if (got > declared) {
            reason = "obsahuje víc dat, než udává archiv";
            return false;
        }
        if (dalsi && !dalsi(static_cast<std::size_t>(n))) {
            reason = "rozbalení zastaveno";
            return false;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out) !=
            static_cast<std::size_t>(n)) {
            reason = "nelze zapsat";
            return false;
        }
    }
    // A member that ends early (got below declared) fails as well; only an exact match succeeds.
    if (got != declared)
        reason = "je kratší, než udává archiv";
    return got == declared;
}

} // namespace

bool TZipReader::Extract(std::string_view member, const std::filesystem::path& folder,
                         std::string* error, const std::function<bool(std::size_t)>& dalsi) const {
    const std::string name(member);
    // Checked before anything touches the disk. A name such as "a/b" or ".." is refused, so folder
    // / name stays inside folder.
    if (!IsPlainFileName(member))
        return Fail(error, "člen " + name + " nemá prosté jméno souboru");
    TVelikost velikost;
    // Velikost also fails when no archive is open, so archive_ is non-null below.
    if (!Velikost(member, velikost, error))
        return false;
    std::unique_ptr<zip_file_t, TZipFileClose> file(
        zip_fopen(archive_, name.c_str(), ZIP_FL_ENC_GUESS));
    if (!file)
        return Fail(error, "člen " + name + " nelze číst: " + zip_strerror(archive_));
    const std::filesystem::path target = folder / name;
    // mkstemp rewrites the XXXXXX in place, hence the mutable string. The temporary file sits in
    // the target folder, so the rename stays within one file system.
    std::string tmp = (folder / (name + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return Fail(error, "soubor " + target.string() + " nelze vytvořit");
    ::fchmod(fd, 0644);
    std::FILE* out = ::fdopen(fd, "wb");
    std::string reason;
    bool ok = out && Kopiruj(file.get(), velikost.Rozbaleno, out, dalsi, reason);
    // fclose runs before "&& ok" is evaluated, so it always runs, and a failed flush fails the
    // extract. When fdopen failed, the bare descriptor is closed and ok becomes false.
    ok = (out ? std::fclose(out) == 0 : (::close(fd), false)) && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(tmp, target, ec);
    if (!ok || ec) {
        // Any failure removes the temporary file, so a stopped member leaves nothing behind.
        // Failures without a reason, such as fdopen or rename, report "nelze zapsat".
        std::filesystem::remove(tmp, ec);
        return Fail(error, "člen " + name + " " + (reason.empty() ? "nelze zapsat" : reason));
    }
    return true;
}

bool TZipReader::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        // Bytes of 0x80 and above pass, so UTF-8 names are accepted; only separators and ASCII
        // control bytes are refused.
        return ch == '/' || ch == '\\' || u < 0x20 || u == 0x7f;
    });
}

bool TZipReader::IsZipFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    // A file shorter than four bytes, or one that cannot be opened, is not a zip. Only these four
    // bytes are checked, not the rest of the archive.
    if (!in.read(head, 4))
        return false;
    const std::string_view h(head, 4);
    return h == std::string_view("PK\x03\x04", 4) || h == std::string_view("PK\x05\x06", 4) ||
           h == std::string_view("PK\x07\x08", 4);
}
