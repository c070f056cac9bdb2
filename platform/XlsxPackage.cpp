/*
 * Opens an .xlsx package with libzip and checks every member's declared sizes against the limits
 * before anything is unpacked. It then follows the root relationships to the workbook part, reads
 * its date system and sheet list, and maps each sheet name to its worksheet member through the
 * workbook's relationships. VisitCells parses one sheet part again on demand and reports each
 * stored cell through a callback. WithRelativeTargets rebuilds the package in memory with absolute
 * relationship targets made relative, while AddDate1904 and PatchXlsxParts edit members of an
 * already written file. Open or OpenBytes must come first, because readPart, VisitCells and
 * WithRelativeTargets use the archive and maps they fill.
 */
#include "platform/XlsxPackage.h"

#include "platform/ZipReader.h"

#include <orcus/sax_parser.hpp>

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace sax = orcus::sax;

namespace {
template <typename Handler> void parseXml(const std::string& xml, Handler& handler) {
    // The handlers here collect attributes in attribute() and act on them in start_element(),
    // which relies on the parser reporting an element's attributes before its start.
    orcus::sax_parser<Handler> parser(xml.data(), xml.size(), handler);
    parser.parse();
}

// The relationships of a part: target by id, and the target of the main document.
class TRelsHandler : public orcus::sax_handler {
public:
    // Relationship id mapped to its target as written, relative or absolute; a repeated id keeps
    // the last target.
    std::map<std::string, std::string> Targets;
    // The target of the first officeDocument relationship; it stays empty when there is none.
    std::string OfficeDocument;
    // A part of the package named by an absolute target (a link outside it aside).
    bool AbsoluteTarget = false;

    void attribute(const sax::parser_attribute& a) {
        if (a.name == "Id")
            id_ = a.value;
        else if (a.name == "Target")
            target_ = a.value;
        else if (a.name == "Type")
            type_ = a.value;
        else if (a.name == "TargetMode")
            mode_ = a.value;
    }
    void start_element(const sax::parser_element& e) {
        if (e.name == "Relationship") {
            Targets[id_] = target_;
            if (OfficeDocument.empty() && type_.ends_with("/officeDocument"))
                OfficeDocument = target_;
            // A target of mode External may also start with '/', but it is no member of the
            // package, so it is not counted.
            AbsoluteTarget = AbsoluteTarget || (target_.starts_with('/') && mode_ != "External");
        }
        // Cleared after every element so that one element's attributes never carry over to the
        // next; a Relationship with no Id is stored under the empty id.
        id_.clear();
        target_.clear();
        type_.clear();
        mode_.clear();
    }

private:
    std::string id_, target_, type_, mode_;
};

// The workbook part: the date system and the sheets with their relationship ids, in order.
class TWorkbookHandler : public orcus::sax_handler {
public:
    bool Date1904 = false;
    std::vector<std::pair<std::string, std::string>> Sheets; // name, relationship id

    void attribute(const sax::parser_attribute& a) {
        // A sheet's name is the unprefixed name attribute, while its relationship id is the
        // namespaced one (r:id).
        if (a.name == "name" && a.ns.empty())
            name_ = a.value;
        else if (a.name == "id" && !a.ns.empty())
            id_ = a.value;
        else if (a.name == "date1904")
            date1904_ = a.value;
    }
    void start_element(const sax::parser_element& e) {
        // Only "1" and "true" select the 1904 system; any other value, or no workbookPr at all,
        // keeps 1900.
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
    // The callback is held by reference, so it must outlive the handler, as it does within
    // VisitCells.
    explicit TSheetHandler(const TXlsxPackage::TVisit& visit) : visit_(visit) {}

    void attribute(const sax::parser_attribute& a) {
        // Namespaced attributes are ignored, so only the plain r and t are taken.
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
        // Only ends inside a cell matter; a row needs no end handling because the next row sets
        // its own number.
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
    // Text inside an inline string's <t> goes to text_, and text of a <v> goes to value_. It is
    // appended because one element's text may arrive in more than one call.
    void characters(std::string_view text, bool) {
        if (inText_)
            text_ += text;
        else if (inValue_)
            value_ += text;
    }

private:
    void startRow() {
        int r = 0;
        const auto res = std::from_chars(ref_.data(), ref_.data() + ref_.size(), r);
        // r is 1-based, so r="5" gives row 4. A missing, non-numeric or non-positive r takes the
        // row after the previous one. col_ = -1 makes a following cell without reference land in
        // column 0.
        row_ = res.ec == std::errc() && r > 0 ? r - 1 : row_ + 1;
        col_ = -1;
    }
    void startCell() {
        int r = 0, c = 0;
        // A cell with a readable reference jumps there; otherwise it goes one column right of the
        // previous cell.
        if (ParseCellRef(ref_, r, c)) {
            row_ = r;
            col_ = c;
        } else {
            ++col_;
        }
        inCell_ = true;
        // type_ is cleared at the end of every start_element, so the cell's t is copied now to
        // last until the cell ends.
        cellType_ = type_;
        hasFormula_ = hasInline_ = false;
        text_.clear();
        value_.clear();
    }
    // Elements inside a cell only set flags, which characters() uses to route text. A <t> collects
    // text only within <is> and outside an <rPh>, so the phonetic runs of an inline string are
    // dropped.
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
        // Inline points at text_, which the next cell clears, so the callback must copy what it
        // keeps.
        TStoredCell cell{row_, col_, cellType_, nullptr, value_};
        // An inline string is reported only when its text is not empty, and any other cell only
        // when it has a value or a formula; a bare <c> carrying just a style is not visited.
        if (cellType_ == "inlineStr" && hasInline_) {
            cell.Inline = &text_;
            if (!text_.empty())
                visit_(cell);
        } else if (!value_.empty() || hasFormula_) {
            visit_(cell);
        }
    }

    const TXlsxPackage::TVisit& visit_;
    std::string ref_, type_, cellType_, text_, value_;
    int row_ = -1;
    int col_ = -1;
    bool inCell_ = false, inValue_ = false, inText_ = false;
    bool inPhonetic_ = false, hasFormula_ = false, hasInline_ = false;
};

std::string folderOf(const std::string& part) {
    // Gives the folder without a trailing slash, or "" for a member at the root.
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relsOf(const std::string& part) {
    const std::string folder = folderOf(part);
    const std::string name = folder.empty() ? part : part.substr(folder.size() + 1);
    return (folder.empty() ? "" : folder + "/") + "_rels/" + name + ".rels";
}

// The folder of the part a relationships part belongs to: "xl/_rels/workbook.xml.rels" ->
// "xl", "_rels/.rels" -> "".
std::string sourceFolderOfRels(const std::string& rels) {
    const std::string folder = folderOf(rels); // ".../_rels"
    return folder == "_rels" ? std::string() : folderOf(folder);
}

// Splits on '/', dropping empty names and "." while ".." removes the previous name. A ".." at the
// top is dropped, so "../a" gives [a] and "xl/../x.xml" gives [x.xml].
std::vector<std::string> pathNames(const std::string& path) {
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
    return names;
}

std::string joined(const std::vector<std::string>& names, std::size_t from = 0) {
    // Joins the names from index from onward with '/'; an empty or too short list gives "".
    std::string path;
    for (std::size_t i = from; i < names.size(); ++i)
        path += (path.empty() ? "" : "/") + names[i];
    return path;
}

// A relationship target as a member name: absolute from the package root, or relative to
// the folder of the part that names it.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    // From folder "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", while
    // "/xl/styles.xml" gives "xl/styles.xml" because pathNames drops the leading slash.
    return joined(
        pathNames(target.starts_with('/') || folder.empty() ? target : folder + "/" + target));
}

// An absolute target as seen from folder: "/xl/worksheets/sheet1.xml" from "xl" is
// "worksheets/sheet1.xml".
std::string relativeTarget(const std::string& folder, const std::string& target) {
    const std::vector<std::string> from = pathNames(folder);
    const std::vector<std::string> to = pathNames(target);
    std::size_t common = 0;
    // Shared leading folders are skipped, but the target's last name is always kept, so a target
    // with at least one name never comes out empty. One "../" climbs out of each remaining folder
    // of from.
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::string path;
    for (std::size_t i = common; i < from.size(); ++i)
        path += "../";
    return path + joined(to, common);
}

// Rewrites the absolute targets of a relationships part (outside ones such as links to
// files elsewhere aside); true when one was rewritten.
bool makeTargetsRelative(std::string& xml, const std::string& folder) {
    bool changed = false;
    // The search also meets the <Relationships> root element, which has no Target= and is skipped.
    // Searching on from pos + 1 after a replace still lands on the next element, since the edit
    // lies before it.
    for (std::size_t pos = xml.find("<Relationship"); pos != std::string::npos;
         pos = xml.find("<Relationship", pos + 1)) {
        const std::size_t end = xml.find('>', pos);
        if (end == std::string::npos)
            break;
        const std::string_view element(xml.data() + pos, end - pos);
        // Any element containing "External" anywhere, such as TargetMode="External", is left
        // alone.
        if (element.find("External") != std::string_view::npos)
            continue;
        const std::size_t attr = element.find("Target=");
        // attr + 7 is the quote after Target= and attr + 8 the first character of the value, so
        // both must lie inside the element.
        if (attr == std::string_view::npos || attr + 8 >= element.size())
            continue;
        const char quote = element[attr + 7];
        const std::size_t begin = pos + attr + 8;
        const std::size_t close = xml.find(quote, begin);
        // Only a value that starts with '/' and closes before the element's '>' is rewritten.
        if (close == std::string::npos || close > end || xml[begin] != '/')
            continue;
        const std::string target = xml.substr(begin, close - begin);
        xml.replace(begin, close - begin, relativeTarget(folder, target));
        changed = true;
    }
    return changed;
}

bool isRelsPart(std::string_view name) {
    return name.ends_with(".rels");
}

std::string inMiB(std::uint64_t bytes) {
    constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
    // Rounds up: 1 byte gives "1 MiB", and so does exactly 2^20 bytes.
    return std::to_string((bytes + MiB - 1) / MiB) + " MiB";
}

std::string memberName(zip_t* za, zip_uint64_t index) {
    const char* name = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    return name ? name : "";
}

// The declared sizes of every member against the limits; throws with the reason. A packed
// size beyond the package's own size is a lie that would defeat the ratio.
void checkSizes(zip_t* za, const TXlsxLimits& limits, std::uint64_t packageSize) {
    // Both sizes of each member must be known. Its packed size must lie within the package, its
    // ratio within limits.Ratio per NadPomer, and its unpacked size and the running total within
    // limits.Total.
    const zip_int64_t count = zip_get_num_entries(za, 0);
    TZipReader::TVelikost all;
    const std::string ratio = std::to_string(static_cast<long long>(limits.Ratio)) + "násobek";
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            throw std::runtime_error("nečitelná položka balíku");
        const TZipReader::TVelikost v{st.size, st.comp_size};
        // With packageSize 0, as Open passes when the file's size cannot be read, any member with
        // a nonzero packed size is reported as damaged.
        if (v.Zabaleno > packageSize)
            throw std::runtime_error("část " + memberName(za, static_cast<zip_uint64_t>(i)) +
                                     " je poškozena");
        if (TZipReader::NadPomer(v, limits.Ratio))
            throw std::runtime_error("část " + memberName(za, static_cast<zip_uint64_t>(i)) +
                                     " by se rozbalila z " + std::to_string(v.Zabaleno) + " B na " +
                                     inMiB(v.Rozbaleno) + ", víc než " + ratio);
        // The sums feed the whole-package ratio check after the loop.
        all.Rozbaleno += v.Rozbaleno;
        all.Zabaleno += v.Zabaleno;
        if (v.Rozbaleno > limits.Total || all.Rozbaleno > limits.Total)
            throw std::runtime_error("sešit by se rozbalil na víc než " + inMiB(limits.Total));
    }
    // Many members each just under the exemption are a bomb as well.
    if (TZipReader::NadPomer(all, limits.Ratio))
        throw std::runtime_error("sešit by se rozbalil z " + std::to_string(all.Zabaleno) +
                                 " B na " + inMiB(all.Rozbaleno) + ", víc než " + ratio);
}

std::string zipErrorText(zip_error_t& e) {
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// The member's content: no more than it declares, and all of it.
bool readMember(zip_t* za, zip_uint64_t index, std::string& content) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* member = zip_fopen_index(za, index, 0);
    if (!member)
        return false;
    // The buffer takes the declared size, and reading stops early on an error or an end. The
    // member counts as whole only when exactly that many bytes came and one more read yields
    // nothing, so content longer or shorter than declared fails.
    content.resize(static_cast<std::size_t>(st.size));
    std::size_t got = 0;
    while (got < content.size()) {
        const zip_int64_t n = zip_fread(member, content.data() + got, content.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    char extra = 0;
    const bool whole = got == content.size() && zip_fread(member, &extra, 1) == 0;
    zip_fclose(member);
    return whole;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("soubor nelze otevřít");
    // The whole file is read into memory in binary mode.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TXlsxPackage::~TXlsxPackage() {
    if (zip_)
        zip_discard(zip_);
}

void TXlsxPackage::Open(const fs::path& file, const TXlsxLimits& limits) {
    int code = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        throw std::runtime_error(zipErrorText(e));
    }
    file_ = file;
    std::error_code ec;
    // When the size cannot be read, 0 is passed on to the size check.
    const std::uintmax_t size = fs::file_size(file, ec);
    openArchive(za, limits, ec ? 0 : size);
}

void TXlsxPackage::OpenBytes(std::string_view bytes, const TXlsxLimits& limits) {
    zip_error_t e;
    zip_error_init(&e);
    // bytes_ keeps only a view of the caller's buffer, which WithRelativeTargets reads again
    // later, so that buffer must outlive the package.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &e) : nullptr;
    if (!za) {
        // No archive took the source, so it is freed here.
        if (src)
            zip_source_free(src);
        throw std::runtime_error(zipErrorText(e));
    }
    zip_error_fini(&e);
    bytes_ = bytes;
    openArchive(za, limits, bytes.size());
}

void TXlsxPackage::openArchive(zip_t* archive, const TXlsxLimits& limits,
                               std::uint64_t packageSize) {
    if (zip_)
        zip_discard(zip_);
    // The new archive is stored before the checks run, so the destructor frees it even when a
    // check or a part read throws. The sheet maps are cleared so that nothing from an earlier
    // package remains.
    zip_ = archive;
    sheetNames_.clear();
    sheetParts_.clear();
    checkSizes(zip_, limits, packageSize);
    TRelsHandler root;
    parseXml(readPart("_rels/.rels"), root);
    // Without an officeDocument relationship, the usual xl/workbook.xml is tried.
    const std::string workbook =
        resolveTarget({}, root.OfficeDocument.empty() ? "xl/workbook.xml" : root.OfficeDocument);
    TWorkbookHandler book;
    parseXml(readPart(workbook), book);
    dates_ = book.Date1904 ? TDateSystem::From1904 : TDateSystem::From1900;
    TRelsHandler rels;
    // The workbook's own relationships map each sheet's r:id to its member, resolved from the
    // workbook's folder: "worksheets/sheet1.xml" beside "xl/workbook.xml" becomes
    // "xl/worksheets/sheet1.xml".
    parseXml(readPart(relsOf(workbook)), rels);
    // Only the root part and the workbook's relationships decide whether the package has absolute
    // targets.
    absoluteTargets_ = root.AbsoluteTarget || rels.AbsoluteTarget;
    for (const auto& [name, id] : book.Sheets) {
        sheetNames_.push_back(name);
        // A sheet whose id has no relationship keeps its name but gets no member, and VisitCells
        // then visits nothing for it.
        if (auto it = rels.Targets.find(id); it != rels.Targets.end())
            sheetParts_[name] = resolveTarget(folderOf(workbook), it->second);
    }
}

void TXlsxPackage::VisitCells(const std::string& sheet, const TVisit& visit) const {
    const auto it = sheetParts_.find(sheet);
    if (it == sheetParts_.end())
        return;
    TSheetHandler handler(visit);
    parseXml(readPart(it->second), handler);
}

std::string TXlsxPackage::readPart(const std::string& name) const {
    // A missing member and a member whose content does not match its declared size both throw,
    // with different messages.
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_RAW);
    std::string part;
    if (index < 0)
        throw std::runtime_error("v sešitu chybí část " + name);
    if (!readMember(zip_, static_cast<zip_uint64_t>(index), part))
        throw std::runtime_error("část " + name + " je poškozena");
    return part;
}

std::string TXlsxPackage::WithRelativeTargets() const {
    // bytes_ has data only after OpenBytes; otherwise the file is read again from disk.
    const std::string original = bytes_.data() ? std::string(bytes_) : readFile(file_);
    // libzip frees the buffer it was given when the rewritten package replaces it.
    void* copy = std::malloc(std::max<std::size_t>(original.size(), 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, original.data(), original.size());
    zip_error_t e;
    zip_error_init(&e);
    // freep 1 hands copy over to the source; if the source cannot be created, copy is freed here
    // instead.
    zip_source_t* src = zip_source_buffer_create(copy, original.size(), 1, &e);
    if (!src)
        std::free(copy);
    // The archive is opened writable from the in-memory source, so zip_close writes the rewritten
    // package back into that source.
    zip_t* za = src ? zip_open_from_source(src, 0, &e) : nullptr;
    if (!za) {
        if (src)
            zip_source_free(src);
        throw std::runtime_error(zipErrorText(e));
    }
    zip_error_fini(&e);
    // The source outlives the archive: the rewritten package is read from it.
    zip_source_keep(src);
    std::list<std::string> parts; // read by zip_close
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    // Only .rels members are read, and only those with an absolute target are replaced; the loop
    // stops at the first failure.
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::string name = memberName(za, index);
        if (!isRelsPart(name))
            continue;
        // A std::list keeps each string at its address while more are added, as the buffers passed
        // to zip_source_buffer need.
        std::string& xml = parts.emplace_back();
        ok = readMember(za, index, xml);
        if (!ok || !makeTargetsRelative(xml, sourceFolderOfRels(name)))
            continue;
        zip_source_t* part = zip_source_buffer(za, xml.data(), xml.size(), 0);
        ok = part && zip_file_replace(za, index, part, 0) == 0;
        // A source that zip_file_replace did not take is still owned here.
        if (part && !ok)
            zip_source_free(part);
    }
    // On failure the archive is discarded and the kept source freed.
    if (!ok || zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(src);
        throw std::runtime_error("balík nelze přepsat");
    }
    std::string result;
    zip_stat_t st;
    zip_stat_init(&st);
    // The source now holds the rewritten package, which is read whole in one call; a short read
    // empties result, which then throws.
    if (zip_source_open(src) == 0) {
        if (zip_source_stat(src, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            result.resize(static_cast<std::size_t>(st.size));
            if (zip_source_read(src, result.data(), result.size()) !=
                static_cast<zip_int64_t>(result.size()))
                result.clear();
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    if (result.empty())
        throw std::runtime_error("balík nelze přepsat");
    return result;
}

bool AddDate1904(std::string& workbookXml) {
    // libxlsxwriter always writes a workbookPr element; the flag goes in as its first
    // attribute.
    static const std::string tag = "<workbookPr";
    // Only the first "<workbookPr" is changed, and without one nothing changes. "<workbookPr/>"
    // becomes "<workbookPr date1904="1"/>".
    const auto pos = workbookXml.find(tag);
    if (pos == std::string::npos)
        return false;
    workbookXml.insert(pos + tag.size(), " date1904=\"1\"");
    return true;
}

bool PatchXlsxParts(const fs::path& file,
                    const std::vector<std::pair<std::string, TPartEdit>>& edits,
                    std::string& error) {
    int code = 0;
    // The written file is opened for editing in place. Each edit reads the named member, lets edit
    // change the text, and replaces the member with it; nothing reaches the file before zip_close.
    zip_t* za = zip_open(file.c_str(), 0, &code);
    if (!za) {
        error = "nelze otevřít zapsaný sešit";
        return false;
    }
    // The buffers are read by zip_close, so they live until then.
    std::list<std::string> parts;
    bool ok = true;
    for (const auto& [name, edit] : edits) {
        const zip_int64_t index = zip_name_locate(za, name.c_str(), 0);
        std::string& xml = parts.emplace_back();
        // A missing member, a read that does not match the declared size, or an edit returning
        // false each fail.
        ok = index >= 0 && readMember(za, static_cast<zip_uint64_t>(index), xml) && edit(xml);
        zip_source_t* source = ok ? zip_source_buffer(za, xml.data(), xml.size(), 0) : nullptr;
        // When ok is already false, source is null, so ok stays false.
        ok = source && zip_file_replace(za, static_cast<zip_uint64_t>(index), source, 0) == 0;
        if (source && !ok)
            zip_source_free(source);
        if (!ok) {
            error = "nelze upravit část " + name + " zapsaného sešitu";
            break;
        }
    }
    // On any failure the archive is discarded without writing, so the file keeps its earlier
    // content; error names the failing part or gives the zip_close reason.
    if (!ok || zip_close(za) != 0) {
        if (ok)
            error = std::string("nelze dopsat sešit: ") + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}
