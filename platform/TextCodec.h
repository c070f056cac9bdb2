// Conversions between UTF-8 and the Windows-1250 code page of old files.
#pragma once

#include <string>

bool IsValidUtf8(const std::string& text);
std::string Cp1250ToUtf8(const std::string& text);
// Text that is valid UTF-8 stays as it is; anything else is read as Windows-1250.
std::string ToUtf8FromUtf8OrCp1250(const std::string& text);
