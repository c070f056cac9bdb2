#include "platform/XlsxPackage.h"

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <zip.h>

#include <charconv>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace sax = orcus::sax;

namespace {
using TPart = std::vector<unsigned char>;

template <typename Handler> void parseXml(const TPart& xml, Handler& handler) {
    orcus::sax_parser<Handler> parser(reinterpret_cast<const char*>(xml.data()), xml.size(),
                                      handler);
    parser.parse();
}

// The relationships of a part: target by id, and the target of the main document.
class TRelsHandler : public orcus::sax_handler {
public:
    std::map<std::string, std::string> Targets;
    std::string OfficeDocument;

    void attribute(const sax::parser_attribute& a) {
        if (a.name == "Id")
            id_ = a.value;
        else if (a.name == "Target")
            target_ = a.value;
        else if (a.name == "Type")
            type_ = a.value;
    }
    void start_element(const sax::parser_element& e) {
        if (e.name == "Relationship") {
            Targets[id_] = target_;
            if (OfficeDocument.empty() && type_.ends_with("/officeDocument"))
                OfficeDocument = target_;
        }
        id_.clear();
        target_.clear();
        type_.clear();
    }

private:
    std::string id_, target_, type_;
};

// The workbook part: the date system and the sheets with their relationship ids, in order.
class TWorkbookHandler : public orcus::sax_handler {
public:
    bool Date1904 = false;
    std::vector<std::pair<std::string, std::string>> Sheets; // name, relationship id

    void attribute(const sax::parser_attribute& a) {
        if (a.name == "name" && a.ns.empty())
            name_ = a.value;
        else if (a.name == "id" && !a.ns.empty())
            id_ = a.value;
        else if (a.name == "date1904")
            date1904_ = a.value;
    }
    void start_element(const sax::parser_element& e) {
        if (e.name == "workbookPr")
            Date1904 = date1904_ == "1" || date1904_ == "true";
        else if (e.name == "sheet")
            Sheets.emplace_back(name_, id_);
        name_.clear();
        id_.clear();
        date1904_.clear();
    }

private:
    std::string name_, id_, date1904_;
};

// The cells of a worksheet part, placed as liborcus's sheet reader places them: a row or a
// cell without its reference follows the previous one.
class TSheetHandler : public orcus::sax_handler {
public:
    explicit TSheetHandler(const TXlsxPackage::TVisit& visit) : visit_(visit) {}

    void attribute(const sax::parser_attribute& a) {
        if (!a.ns.empty())
            return;
        if (a.name == "r")
            ref_ = a.value;
        else if (a.name == "t")
            type_ = a.value;
    }
    void start_element(const sax::parser_element& e) {
        if (e.name == "row")
            startRow();
        else if (e.name == "c")
            startCell();
        else if (inCell_)
            startInCell(e.name);
        ref_.clear();
        type_.clear();
    }
    void end_element(const sax::parser_element& e) {
        if (!inCell_)
            return;
        if (e.name == "c")
            endCell();
        else if (e.name == "v")
            inValue_ = false;
        else if (e.name == "t")
            inText_ = false;
        else if (e.name == "rPh")
            inPhonetic_ = false;
    }
    void characters(std::string_view text, bool) {
        if (inText_)
            text_ += text;
        else if (inValue_ && !text.empty())
            hasValue_ = true;
    }

private:
    void startRow() {
        int r = 0;
        const auto res = std::from_chars(ref_.data(), ref_.data() + ref_.size(), r);
        row_ = res.ec == std::errc() && r > 0 ? r - 1 : row_ + 1;
        col_ = -1;
    }
    void startCell() {
        int r = 0, c = 0;
        if (ParseCellRef(ref_, r, c)) {
            row_ = r;
            col_ = c;
        } else {
            ++col_;
        }
        inCell_ = true;
        inlineType_ = type_ == "inlineStr";
        hasValue_ = hasFormula_ = hasInline_ = false;
        text_.clear();
    }
    void startInCell(std::string_view name) {
        if (name == "v")
            inValue_ = true;
        else if (name == "f")
            hasFormula_ = true;
        else if (name == "is")
            hasInline_ = true;
        else if (name == "rPh") // a phonetic reading, not part of the text
            inPhonetic_ = true;
        else if (name == "t")
            inText_ = hasInline_ && !inPhonetic_;
    }
    void endCell() {
        inCell_ = inValue_ = inText_ = inPhonetic_ = false;
        if (inlineType_ && hasInline_) {
            if (!text_.empty())
                visit_(row_, col_, &text_);
        } else if (hasValue_ || hasFormula_) {
            visit_(row_, col_, nullptr);
        }
    }

    const TXlsxPackage::TVisit& visit_;
    std::string ref_, type_, text_;
    int row_ = -1;
    int col_ = -1;
    bool inCell_ = false, inlineType_ = false, inValue_ = false, inText_ = false;
    bool inPhonetic_ = false, hasValue_ = false, hasFormula_ = false, hasInline_ = false;
};

std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relsOf(const std::string& part) {
    const std::string folder = folderOf(part);
    const std::string name = folder.empty() ? part : part.substr(folder.size() + 1);
    return (folder.empty() ? "" : folder + "/") + "_rels/" + name + ".rels";
}

// A relationship target as a member name: absolute from the package root, or relative to
// the folder of the part that names it.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    const std::string path =
        target.starts_with('/') || folder.empty() ? target : folder + "/" + target;
    std::vector<std::string> names;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(begin, end - begin);
        if (name == ".." && !names.empty())
            names.pop_back();
        else if (!name.empty() && name != "." && name != "..")
            names.push_back(name);
        begin = end + 1;
    }
    std::string member;
    for (const std::string& name : names)
        member += (member.empty() ? "" : "/") + name;
    return member;
}
} // namespace

TXlsxPackage::TXlsxPackage() = default;
TXlsxPackage::~TXlsxPackage() = default;

void TXlsxPackage::Open(const fs::path& file) {
    stream_ = std::make_unique<orcus::zip_archive_stream_fd>(file.c_str());
    zip_ = std::make_unique<orcus::zip_archive>(stream_.get());
    zip_->load();
    TRelsHandler root;
    parseXml(ReadPart("_rels/.rels"), root);
    const std::string workbook =
        resolveTarget({}, root.OfficeDocument.empty() ? "xl/workbook.xml" : root.OfficeDocument);
    TWorkbookHandler book;
    parseXml(ReadPart(workbook), book);
    dates_ = book.Date1904 ? TDateSystem::From1904 : TDateSystem::From1900;
    TRelsHandler rels;
    parseXml(ReadPart(relsOf(workbook)), rels);
    for (const auto& [name, id] : book.Sheets)
        if (auto it = rels.Targets.find(id); it != rels.Targets.end())
            sheetParts_[name] = resolveTarget(folderOf(workbook), it->second);
}

void TXlsxPackage::VisitCells(const std::string& sheet, const TVisit& visit) const {
    const auto it = sheetParts_.find(sheet);
    if (it == sheetParts_.end())
        return;
    TSheetHandler handler(visit);
    parseXml(ReadPart(it->second), handler);
}

std::vector<unsigned char> TXlsxPackage::ReadPart(const std::string& name) const {
    TPart part;
    if (!zip_->read_file_entry(name, part))
        throw std::runtime_error("v sešitu chybí část " + name);
    return part;
}

namespace {
bool readMember(zip_t* za, zip_int64_t index, std::string& content) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* member = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
    if (!member)
        return false;
    content.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_fread(member, content.data(), content.size());
    zip_fclose(member);
    return got == static_cast<zip_int64_t>(content.size());
}

// libxlsxwriter always writes a workbookPr element; the flag goes in as its first attribute.
bool addDate1904(std::string& workbookXml) {
    static const std::string tag = "<workbookPr";
    const auto pos = workbookXml.find(tag);
    if (pos == std::string::npos)
        return false;
    workbookXml.insert(pos + tag.size(), " date1904=\"1\"");
    return true;
}
} // namespace

bool MarkXlsxDate1904(const fs::path& file, std::string& error) {
    int code = 0;
    zip_t* za = zip_open(file.c_str(), 0, &code);
    if (!za) {
        error = "nelze otevřít zapsaný sešit";
        return false;
    }
    // The buffer is read by zip_close, so it lives until then.
    std::string xml;
    const zip_int64_t index = zip_name_locate(za, "xl/workbook.xml", 0);
    bool ok = index >= 0 && readMember(za, index, xml) && addDate1904(xml);
    zip_source_t* source = ok ? zip_source_buffer(za, xml.data(), xml.size(), 0) : nullptr;
    if (source && zip_file_replace(za, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        zip_source_free(source);
        source = nullptr;
    }
    if (!source || zip_close(za) != 0) {
        error = std::string("nelze zapsat systém datumů 1904: ") + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}
