// Writes a whole file atomically: a temporary file beside the target, flushed, then
// renamed over it, so a reader never sees a half-written file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     unsigned mode = 0644, std::string* error = nullptr);
