// What an .xlsx package holds that liborcus 0.17 does not hand over, read from its parts with
// libzip and liborcus's XML parser: the workbook's date system (the date1904 flag of
// workbookPr), the texts of cells stored inline (t="inlineStr", written by many programs
// instead of shared strings), the value of every cell as its text (liborcus's own number
// parser is off by a unit in the last place now and then), and where every cell holding a
// value or a formula lies, so that a cell the library left out can be named. Sheet parts
// may be named by absolute targets ("/xl/worksheets/sheet1.xml", as openpyxl writes them),
// which liborcus 0.17 does not find: WithRelativeTargets gives the package as it can read it.
// The sizes the members declare are checked against limits before any part is unpacked.
// libxlsxwriter 1.1.4 cannot write the 1904 flag, nor every number exactly:
// PatchXlsxParts mends a package it has written.
#pragma once

#include "platform/Workbook.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

// Limits of a package, as the result-set unpacking has them: the members together may not
// unpack to more than Total, and no member over 1 MiB (nor all of them together) to more
// than Ratio times its packed size. A sheet part packs about 10:1; a bomb goes to 1000:1.
struct TXlsxLimits {
    std::uint64_t Total = std::uint64_t(1) << 30;
    double Ratio = 100.0;
};

// A stored cell as its sheet part holds it.
struct TStoredCell {
    int Row = 0;
    int Col = 0;
    std::string_view Type;               // the t attribute: "" or "n" for a number, "s", "str"…
    const std::string* Inline = nullptr; // the text of an inline string, else null
    std::string_view Value;              // the text of its <v> element, as stored
};

class TXlsxPackage {
public:
    // It may throw to stop the visit.
    using TVisit = std::function<void(const TStoredCell& cell)>;

    TXlsxPackage() = default;
    ~TXlsxPackage();
    TXlsxPackage(const TXlsxPackage&) = delete;
    TXlsxPackage& operator=(const TXlsxPackage&) = delete;

    // Checks the members' sizes, reads the workbook part and finds the part of every sheet;
    // throws with the reason on a bad package or one over the limits. OpenBytes reads a
    // package held in memory, which must outlive the reading.
    void Open(const std::filesystem::path& file, const TXlsxLimits& limits = {});
    void OpenBytes(std::string_view bytes, const TXlsxLimits& limits = {});
    TDateSystem DateSystem() const { return dates_; }
    // Sheet names in workbook order.
    const std::vector<std::string>& SheetNames() const { return sheetNames_; }
    // Whether a relationship names a part by an absolute target.
    bool HasAbsoluteTargets() const { return absoluteTargets_; }
    // Visits, in file order, every cell of the named sheet that holds a value, a formula or
    // an inline text (a formatted empty cell holds none). A sheet without a part of its
    // own has no cells; throws on a part that cannot be read.
    void VisitCells(const std::string& sheet, const TVisit& visit) const;
    // The whole package with every relationship target made relative to the part naming it;
    // throws when it cannot be made.
    std::string WithRelativeTargets() const;

private:
    void openArchive(zip* archive, const TXlsxLimits& limits, std::uint64_t packageSize);
    std::string readPart(const std::string& name) const;

    zip* zip_ = nullptr;
    std::filesystem::path file_;
    std::string_view bytes_;
    TDateSystem dates_ = TDateSystem::From1900;
    bool absoluteTargets_ = false;
    std::vector<std::string> sheetNames_;
    std::map<std::string, std::string> sheetParts_; // sheet name -> part name
};

// Reads the named parts of a package written by libxlsxwriter, lets edit change each, and
// writes the package again; false with error set when a part is missing, an edit answers
// false, or the package cannot be rewritten.
using TPartEdit = std::function<bool(std::string& content)>;
bool PatchXlsxParts(const std::filesystem::path& file,
                    const std::vector<std::pair<std::string, TPartEdit>>& edits,
                    std::string& error);
// Marks the workbook part as made for the 1904 date system (an edit for PatchXlsxParts).
bool AddDate1904(std::string& workbookXml);
