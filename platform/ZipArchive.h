// The heat's zip archive of result files. A file is added through a temporary copy of the
// archive beside it, which is renamed over the archive once complete, so a reader (or a
// crash) never meets a half-written archive.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Adds file to archive under its own name, replacing an entry of that name; creates the
// archive when it does not exist. The old archive stays untouched on failure. Deflate at
// its fastest level: a result file is packed about six times faster than at the default
// level, for an archive about 45 % larger.
bool AddToZip(const std::filesystem::path& archive, const std::filesystem::path& file,
              std::string* error = nullptr);
// AddToZip, then removes the file: the file is moved into the archive. A file that could
// not be added stays where it was.
bool MoveToZip(const std::filesystem::path& archive, const std::filesystem::path& file,
               std::string* error = nullptr);
