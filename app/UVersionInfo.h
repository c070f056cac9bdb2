// The program's identity (what a version resource holds on other platforms): product name,
// description, version from the build and legal text, as the identity record ProgramID
// holds them.
#pragma once

#include <string>

class QLabel;
class QString;
class QWidget;

struct TVersionInfo {
    std::string ProductName;
    std::string FileDescription;
    std::string FileVersion;
    std::string LegalText; // the fixed legal prefix followed by the legal text
};

TVersionInfo ReadVersionInfo();

// A bold label for the identity texts of the splash window and the about box; pointSize 0
// keeps the default size. Each window colours it its own way.
QLabel* NewIdentityLabel(const QString& text, int pointSize, QWidget* parent);
