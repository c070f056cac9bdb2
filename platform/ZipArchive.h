// The heat's zip archive of result files. A file is added in place: its member is written
// where the central directory began, followed by a new central directory, so adding costs
// the same however many members the archive holds. Before the archive is touched, its old
// directory and length go into a journal beside it ("<archive>.jrn"); an append cut off by
// a kill or a power loss is rolled back from that journal the next time the archive is
// opened, so the archive always opens with every member completed before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

// Crash tests: the append stops, as a kill would, once this many bytes have gone into the
// archive file (its journal is then left behind).
struct TZipPreruseni {
    std::uint64_t PoBajtech = std::numeric_limits<std::uint64_t>::max();
};

// Adds file to archive under its own name, replacing a member of that name; creates the
// archive when it does not exist. On failure the archive keeps its members. Deflate at its
// fastest level: a result file is packed about six times faster than at the default
// level, for an archive about 45 % larger. Archives beyond 4 GiB (ZIP64) are refused.
bool AddToZip(const std::filesystem::path& archive, const std::filesystem::path& file,
              std::string* error = nullptr, const TZipPreruseni* preruseni = nullptr);
// AddToZip, then removes the file: the file is moved into the archive. A file that could
// not be added stays where it was.
bool MoveToZip(const std::filesystem::path& archive, const std::filesystem::path& file,
               std::string* error = nullptr);
// Rolls back an append that was cut off, when its journal is there (waits for an append
// under way); true when the archive is consistent afterwards.
bool ObnovZip(const std::filesystem::path& archive, std::string* error = nullptr);
// The journal of an append under way or cut off.
std::filesystem::path ZurnalZip(const std::filesystem::path& archive);

// Held while an archive is opened for reading: an append waits for it and it waits for an
// append, so a reader never meets a directory being rewritten.
class TZipCteniZamek {
public:
    explicit TZipCteniZamek(const std::filesystem::path& archive);
    ~TZipCteniZamek();
    TZipCteniZamek(const TZipCteniZamek&) = delete;
    TZipCteniZamek& operator=(const TZipCteniZamek&) = delete;

private:
    int fd_ = -1;
};

// Names of the archive's entries in archive order; false when it cannot be read.
bool ZipEntries(const std::filesystem::path& archive, std::vector<std::string>& names,
                std::string* error = nullptr);
