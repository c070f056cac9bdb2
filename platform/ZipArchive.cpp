#include "platform/ZipArchive.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error)
        *error = what;
    return false;
}

std::string ZipChyba(zip_t* za) {
    return zip_strerror(za);
}

std::string OpenChyba(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

struct TZipClose {
    void operator()(zip_t* za) const {
        if (za)
            zip_discard(za);
    }
};
using TZip = std::unique_ptr<zip_t, TZipClose>;

// A unique name beside the archive; the file itself is not left behind.
bool TemporaryName(const fs::path& archive, fs::path& tmp, std::string* error) {
    std::string name = archive.string() + ".tmpXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Fail(error, "nelze vytvořit dočasný soubor u archivu " + archive.string() + ": " +
                               std::strerror(errno));
    ::close(fd);
    tmp = name;
    return true;
}

// The temporary copy: the old archive's bytes, or nothing for a new archive.
bool PrepareCopy(const fs::path& archive, const fs::path& tmp, std::string* error) {
    std::error_code ec;
    if (!fs::exists(archive, ec)) {
        fs::remove(tmp, ec);
        return true;
    }
    if (!fs::copy_file(archive, tmp, fs::copy_options::overwrite_existing, ec))
        return Fail(error, "nelze zkopírovat archiv " + archive.string() + ": " + ec.message());
    return true;
}

bool AddEntry(const fs::path& tmp, const fs::path& file, std::string* error) {
    int code = 0;
    TZip za(zip_open(tmp.c_str(), ZIP_CREATE, &code));
    if (!za)
        return Fail(error, "nelze otevřít archiv: " + OpenChyba(code));
    zip_source_t* src = zip_source_file(za.get(), file.c_str(), 0, -1);
    if (!src)
        return Fail(error, "nelze číst soubor " + file.string() + ": " + ZipChyba(za.get()));
    const std::string name = file.filename().string();
    const zip_int64_t index =
        zip_file_add(za.get(), name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        return Fail(error, "nelze přidat soubor " + name + ": " + ZipChyba(za.get()));
    }
    zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    if (zip_close(za.get()) != 0)
        return Fail(error, "nelze zapsat archiv: " + ZipChyba(za.get()));
    (void)za.release(); // closed: nothing left to discard
    return true;
}

bool SyncFile(const fs::path& file, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok ? true
              : Fail(error, "nelze zapsat archiv " + file.string() + ": " + std::strerror(errno));
}

} // namespace

bool AddToZip(const fs::path& archive, const fs::path& file, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Fail(error, "soubor neexistuje: " + file.string());
    fs::path tmp;
    if (!TemporaryName(archive, tmp, error))
        return false;
    const bool ok =
        PrepareCopy(archive, tmp, error) && AddEntry(tmp, file, error) && SyncFile(tmp, error);
    if (ok && ::rename(tmp.c_str(), archive.c_str()) == 0)
        return true;
    if (ok)
        Fail(error, "nelze přejmenovat archiv " + archive.string() + ": " + std::strerror(errno));
    fs::remove(tmp, ec);
    return false;
}

bool MoveToZip(const fs::path& archive, const fs::path& file, std::string* error) {
    if (!AddToZip(archive, file, error))
        return false;
    std::error_code ec;
    if (!fs::remove(file, ec) && ec)
        return Fail(error, "nelze odstranit soubor " + file.string() + ": " + ec.message());
    return true;
}
