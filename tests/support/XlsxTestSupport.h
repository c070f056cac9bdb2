// Writes small .xlsx packages part by part, as other spreadsheet programs write them: with
// inline strings, in the 1904 date system, with error values. libxlsxwriter writes none of
// these, so the tests build the XML parts themselves.
#pragma once

#include "tests/support/ZipTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace xlsxtest {

// One worksheet: Name goes into the workbook's sheet element and Rows into the sheet's sheetData,
// both as given, with no escaping.
struct TSheetXml {
    std::string Name;
    std::string Rows; // the <row> elements of its sheetData
};

namespace detail {
// XML declaration put before every part the package holds.
inline const std::string Head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
inline const std::string Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string Rel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string Package = "http://schemas.openxmlformats.org/package/2006/";
inline const std::string Office = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// The type is appended to the relationships namespace, so "styles" gives a Type ending in
// "/relationships/styles".
inline std::string Relationship(const std::string& id, const std::string& type,
                                const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + Rel + "/" + type + "\" Target=\"" + target +
           "\"/>";
}

inline std::string Relationships(const std::string& items) {
    return Head + "<Relationships xmlns=\"" + Package + "relationships\">" + items +
           "</Relationships>";
}

// PartName is absolute within the package, hence the leading slash: Override("xl/styles.xml",
// "styles") gives PartName "/xl/styles.xml" and a ContentType ending in
// "spreadsheetml.styles+xml".
inline std::string Override(const std::string& part, const std::string& type) {
    return "<Override PartName=\"/" + part + "\" ContentType=\"" + Office + type + "+xml\"/>";
}

// Style 0 is "General", style 1 shows a number by dateFormat (number format 164).
inline std::string Styles(const std::string& dateFormat) {
    // The cellXfs order is what a cell's s attribute indexes, so the General xf must stay first
    // and the date xf second; 164 is the first number format id left free by the built-in ones.
    return Head + "<styleSheet xmlns=\"" + Main + "\">" +
           "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" + dateFormat +
           "\"/></numFmts>"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
           "<borders count=\"1\"><border/></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"2\"><xf numFmtId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"164\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
}
} // namespace detail

// The cell style s="1" shows a number by dateFormat; s="0" is "General".
inline bool WriteXlsx(const std::filesystem::path& file, const std::vector<TSheetXml>& sheets,
                      bool date1904 = false, const std::string& dateFormat = "d.m.yyyy") {
    using namespace detail;
    std::string types =
        Override("xl/workbook.xml", "sheet.main") + Override("xl/styles.xml", "styles");
    // Without the date1904 attribute, readers use the 1900 date system.
    std::string book = Head + "<workbook xmlns=\"" + Main + "\" xmlns:r=\"" + Rel +
                       "\"><workbookPr" + (date1904 ? " date1904=\"1\"" : "") + "/><sheets>";
    // A fixed id keeps the styles relationship apart from the sheets' ids rId1 to rIdN.
    std::string bookRels = Relationship("rIdStyles", "styles", "styles.xml");
    ziptest::TMembers members;
    // Sheets count from 1: the second sheet (i = 1) gets part "worksheets/sheet2.xml", sheetId 2
    // and r:id "rId2", and that id must match its relationship in bookRels.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // Relative to xl/, as workbook relationships resolve from the workbook's folder; the
        // content type override and the zip member need the "xl/" prefix added.
        const std::string part = "worksheets/sheet" + n + ".xml";
        types += Override("xl/" + part, "worksheet");
        book +=
            "<sheet name=\"" + sheets[i].Name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        bookRels += Relationship("rId" + n, "worksheet", part);
        members.emplace_back("xl/" + part, Head + "<worksheet xmlns=\"" + Main + "\"><sheetData>" +
                                               sheets[i].Rows + "</sheetData></worksheet>");
    }
    // The Defaults type every .rels and .xml part; the Overrides collected above give the
    // workbook, styles and sheets their own types.
    members.emplace_back("[Content_Types].xml",
                         Head + "<Types xmlns=\"" + Package + "content-types\">" +
                             "<Default Extension=\"rels\" ContentType=\"application/"
                             "vnd.openxmlformats-package.relationships+xml\"/>"
                             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
                             types + "</Types>");
    // Package-level relationships have their own id scope, so rId1 here does not clash with the
    // first sheet's rId1.
    members.emplace_back("_rels/.rels",
                         Relationships(Relationship("rId1", "officeDocument", "xl/workbook.xml")));
    members.emplace_back("xl/workbook.xml", book + "</sheets></workbook>");
    members.emplace_back("xl/_rels/workbook.xml.rels", Relationships(bookRels));
    members.emplace_back("xl/styles.xml", Styles(dateFormat));
    // True only when libzip wrote and closed the whole archive.
    return ziptest::WriteZip(file, members);
}

// The content of a part of a written package (empty when it cannot be read).
inline std::string Part(const std::filesystem::path& file, const std::string& name) {
    std::string content;
    // When the archive cannot be opened, content is never touched and comes back empty.
    ziptest::ZipReadEntry(file, name, content);
    return content;
}

} // namespace xlsxtest
