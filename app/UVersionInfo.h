// The program's identity (what a version resource holds on other platforms): product name,
// description, version from the build and legal text. The splash window and the about box
// copy it into ProgramID.
#pragma once

#include <string>

struct TVersionInfo {
    std::string ProductName;
    std::string FileDescription;
    std::string FileVersion;
    std::string LegalText; // the fixed legal prefix followed by the legal text
};

TVersionInfo ReadVersionInfo();
// Writes ProductName, FileDescription, FileVersion and LegalText of ProgramID.
void FillProgramIdentity(const TVersionInfo& info);
