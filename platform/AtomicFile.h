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
// program sets. A file the program has finished carries no mark: it loses it before it
// gets its final name, so no copy of it (cp -a, rsync -X, tar --xattrs) ever looks like
// a leftover. On a file system without extended attributes nothing is marked, and a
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
// Creates a folder named after path (a MarkedTemplate) and marks it; false with errno. The
// folder is made and marked under a name of its own (base ".zorvida-novy-" and six
// letters) and only then gets path's name, so that under that name it is always marked;
// a kill in the instant before leaves that folder, empty, which no start removes.
bool CreateMarkedFolder(std::string& path);
// The base of a file or folder that the program made for itself (its name and its mark),
// else empty; a link is never the program's.
std::string MarkedBase(const std::filesystem::path& entry);

// The temporary that WriteFileAtomic and CreateFileOnce write beside the target is a
// CreateMarkedFile of MarkedTemplate(target name); it is unmarked once written, before it
// takes the target's name. A kill in between leaves it unmarked, to the user.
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

// Whether a file made in the folder cannot carry the program's mark (a file system without
// user extended attributes: FAT, NFS before 4.2, tmpfs before Linux 6.6); false also where
// no file can be made at all. Nothing of the trial stays in the folder.
bool FolderRefusesMarks(const std::filesystem::path& folder);
// Takes the mark off a finished file: one an earlier version left marked, or one built under
// a temporary name and since moved to its lasting place (a database built whole beside it);
// only a plain file without a temporary's name. True when it had one and it is gone.
bool UnmarkFinished(const std::filesystem::path& entry);

// Whether files can be created in the folder: a temporary file is made there and removed
// (permission bits alone say nothing for root or for a file system like /proc). False
// with a reason when the folder is missing or refuses the file.
bool CanCreateFilesIn(const std::filesystem::path& folder, std::string* error = nullptr);
