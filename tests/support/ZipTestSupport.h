// Writes small zip archives for the tests, member names taken as given (folder parts and
// ".." included), so that the readers can be tried against hostile archives; reads back
// what the program wrote into one.
#pragma once

#include "platform/ZipReader.h"

#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {

using TMembers = std::vector<std::pair<std::string, std::string>>; // name, content

// Members packed by method (ZIP_CM_DEFLATE, ZIP_CM_BZIP2, ...; libzip's default when not given).
inline bool WriteZip(const std::filesystem::path& file, const TMembers& members,
                     zip_int32_t method = ZIP_CM_DEFAULT) {
    int code = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    for (const auto& [name, content] : members) {
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        const zip_int64_t index = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 ||
            zip_set_file_compression(za, static_cast<zip_uint64_t>(index), method, 0) != 0) {
            if (index < 0)
                zip_source_free(src);
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

// Names of the archive's members in archive order; false when it cannot be read.
inline bool ZipEntries(const std::filesystem::path& archive, std::vector<std::string>& names) {
    TZipReader reader;
    if (!reader.Open(archive))
        return false;
    names = reader.Members();
    return true;
}

// Content of one member; false when the archive or the member cannot be read.
inline bool ZipReadEntry(const std::filesystem::path& archive, const std::string& name,
                         std::string& content) {
    TZipReader reader;
    return reader.Open(archive) && reader.Read(name, content);
}

} // namespace ziptest
