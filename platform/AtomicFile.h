// Files written so that a reader never sees half of what was written: a whole file through
// a temporary file beside the target, flushed, then renamed over it; a file created once
// with its whole first content; lines appended whole to a record file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// What the program makes for itself alone (temporaries of its writes, unpacked sets) is
// named MarkedTemplate(base) and carries an extended attribute of the program's own from
// its creation on, so that a start tells a killed program's leftovers by both: a name
// alone any user may give his files ("notes.zorvida-before"), the attribute only the
// program sets. On a file system without extended attributes nothing is marked, and a
// start removes nothing there.
inline constexpr std::string_view TemporaryMark = ".zorvida-";
// mkstemp's "XXXXXX": six of A-Z, a-z, 0-9.
inline constexpr std::size_t TemporaryLetters = 6;
// What MarkedTemplate adds to a base.
inline constexpr std::size_t MarkedTail = TemporaryMark.size() + TemporaryLetters;

// base, ".zorvida-" and "XXXXXX": the template CreateMarkedFile or CreateMarkedFolder fill.
std::string MarkedTemplate(std::string_view base);
// Creates a file named after path (a MarkedTemplate in its folder, whose letters it fills)
// and marks it; where the file system allows, the file gets its name only once marked, so
// a kill never leaves it unmarked. Returns the descriptor, or -1 with errno. A file that
// cannot be marked is still made (and a start never removes it).
int CreateMarkedFile(std::string& path);
// Creates a folder named after path (a MarkedTemplate) and marks it; false with errno. A
// kill in the instant between the two leaves the folder, empty, to the user.
bool CreateMarkedFolder(std::string& path);
// Takes the program's mark off a file it made for itself under a temporary name and has
// since moved to its lasting place (a database built whole beside it).
void Unmark(const std::filesystem::path& entry);
// The base of a file or folder that the program made for itself (its name and its mark),
// else empty; a link is never the program's.
std::string MarkedBase(const std::filesystem::path& entry);

// The temporary that WriteFileAtomic and CreateFileOnce write beside the target is a
// CreateMarkedFile of MarkedTemplate(target name).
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
