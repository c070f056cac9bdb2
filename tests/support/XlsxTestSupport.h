// Writes small .xlsx packages part by part, as other spreadsheet programs write them: with
// inline strings, in the 1904 date system, with error values. libxlsxwriter writes none of
// these, so the tests build the XML parts themselves.
#pragma once

#include "tests/support/ZipTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace xlsxtest {

struct TSheetXml {
    std::string Name;
    std::string Rows; // the <row> elements of its sheetData
};

// The cell style s="1" shows a number by dateFormat; s="0" is "General".
inline bool WriteXlsx(const std::filesystem::path& file, const std::vector<TSheetXml>& sheets,
                      bool date1904 = false, const std::string& dateFormat = "d.m.yyyy") {
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string types = head + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                        R"(<Default Extension="xml" ContentType="application/xml"/>)"
                        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)";
    std::string book = head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><workbookPr" +
                       (date1904 ? " date1904=\"1\"" : "") + "/><sheets>";
    std::string bookRels =
        head + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
        "<Relationship Id=\"rIdStyles\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    ziptest::TMembers members;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        book += "<sheet name=\"" + sheets[i].Name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        bookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
                    "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        members.emplace_back("xl/worksheets/sheet" + n + ".xml",
                             head + "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheets[i].Rows +
                                 "</sheetData></worksheet>");
    }
    members.emplace_back("[Content_Types].xml", types + "</Types>");
    members.emplace_back("_rels/.rels",
                         head + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
                             "<Relationship Id=\"rId1\" Type=\"" + rel +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    members.emplace_back("xl/workbook.xml", book + "</sheets></workbook>");
    members.emplace_back("xl/_rels/workbook.xml.rels", bookRels + "</Relationships>");
    members.emplace_back(
        "xl/styles.xml",
        head + "<styleSheet xmlns=\"" + main + "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" +
            dateFormat +
            "\"/></numFmts><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
            "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
            "fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" "
            "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>");
    return ziptest::WriteZip(file, members);
}

// The content of a part of a written package (empty when it cannot be read).
inline std::string Part(const std::filesystem::path& file, const std::string& name) {
    std::string content;
    ziptest::ZipReadEntry(file, name, content);
    return content;
}

} // namespace xlsxtest
