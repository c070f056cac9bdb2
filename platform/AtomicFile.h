// Files written so that a reader never sees half of what was written: a whole file through
// a temporary file beside the target, flushed, then renamed over it; a file created once
// with its whole first content; lines appended whole to a record file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A name the program gives only what it makes for itself (temporaries, unpacked sets):
// base, then a mark no user or other program puts in a name, ".zorvida-" and mkstemp's
// "XXXXXX". The template for mkstemp or mkdtemp.
std::string MarkedTemplate(std::string_view base);
// base when name is such a name (what a killed program leaves behind), else empty.
std::string MarkedBase(std::string_view name);
// The temporary file that WriteFileAtomic and CreateFileOnce write beside the target is
// MarkedTemplate(target name). The target's name when name is such a temporary, else empty.
std::string AtomicTemporaryTarget(std::string_view name);
// Letters as mkstemp and mkdtemp put them in place of "XXXXXX": six of A-Z, a-z, 0-9.
bool IsTemporaryLetters(std::string_view letters);

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     unsigned mode = 0644, std::string* error = nullptr);

// Creates the file with its whole content unless it exists: written beside it, flushed and
// linked in place, so it never replaces a file another writer has just created. False
// with exists set when the file was there first, or with a reason when it cannot be made.
bool CreateFileOnce(const std::filesystem::path& file, std::string_view content, bool& exists,
                    unsigned mode = 0644, std::string* error = nullptr);

// Appends whole lines to an existing file in one write, flushed; a file whose last line
// was cut short gets its line end first. False with a reason when it cannot be written.
bool AppendLines(const std::filesystem::path& file, std::string_view lines,
                 std::string* error = nullptr);

// Whether files can be created in the folder: a temporary file is made there and removed
// (permission bits alone say nothing for root or for a file system like /proc). False
// with a reason when the folder is missing or refuses the file.
bool CanCreateFilesIn(const std::filesystem::path& folder, std::string* error = nullptr);
