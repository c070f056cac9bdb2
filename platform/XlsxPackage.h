// What an .xlsx package holds that liborcus 0.17 does not hand over, read from its parts with
// the library's own zip and XML readers: the workbook's date system (the date1904 flag of
// workbookPr), the texts of cells stored inline (t="inlineStr", written by many programs
// instead of shared strings), and where every cell holding a value or a formula lies, so
// that a cell the library left out can be named. libxlsxwriter 1.1.4 cannot write the 1904
// flag either: MarkXlsxDate1904 sets it in a package it has written.
#pragma once

#include "platform/Workbook.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream;
} // namespace orcus

class TXlsxPackage {
public:
    // A stored cell: its place and, for an inline string, its text (else null). It may
    // throw to stop the visit.
    using TVisit = std::function<void(int row, int col, const std::string* inlineText)>;

    TXlsxPackage();
    ~TXlsxPackage();
    TXlsxPackage(const TXlsxPackage&) = delete;
    TXlsxPackage& operator=(const TXlsxPackage&) = delete;

    // Reads the workbook part and finds the part of every sheet; throws on a bad package.
    void Open(const std::filesystem::path& file);
    TDateSystem DateSystem() const { return dates_; }
    // Visits, in file order, every cell of the named sheet that holds a value, a formula or
    // an inline text (a formatted empty cell holds none). A sheet without a part of its
    // own has no cells; throws on a part that cannot be read.
    void VisitCells(const std::string& sheet, const TVisit& visit) const;

private:
    std::vector<unsigned char> ReadPart(const std::string& name) const;

    std::unique_ptr<orcus::zip_archive_stream> stream_;
    std::unique_ptr<orcus::zip_archive> zip_;
    TDateSystem dates_ = TDateSystem::From1900;
    std::map<std::string, std::string> sheetParts_; // sheet name -> part name
};

// Marks an .xlsx written by libxlsxwriter as made for the 1904 date system; false with
// error set when the package cannot be rewritten.
bool MarkXlsxDate1904(const std::filesystem::path& file, std::string& error);
