/*
 * Keeps an INI file in memory as ordered sections of key-value pairs. Load parses it, the Read and
 * Write calls work on the section chosen by SetPath, and Save writes everything back through
 * WriteFileAtomic. Section and key names match regardless of ASCII case.
 */
#include "platform/IniStore.h"

#include "platform/AtomicFile.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool sameName(const std::string& a, const std::string& b) {
    return upper(a) == upper(b);
}
} // namespace

bool TIniStore::Load(std::string* error) {
    // The store is cleared first, so a missing file leaves it empty and still counts as success.
    sections_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return true;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        if (error)
            *error = "nelze číst " + file_.string();
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = ToUtf8FromUtf8OrCp1250(buf.str());
    std::istringstream lines(text);
    std::string line;
    Section* sec = nullptr;
    while (std::getline(lines, line)) {
        line = trim(line);
        // Comment lines are not kept, so Save drops them.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // A bracketed line always opens a new section, even when a section of that name exists
        // already.
        if (line.front() == '[' && line.back() == ']') {
            sections_.push_back({trim(line.substr(1, line.size() - 2)), {}});
            sec = &sections_.back();
            continue;
        }
        auto eq = line.find('=');
        // Lines without '=' and pairs before any section are dropped. Only the first '=' splits,
        // so "a=b=c" gives key a and value b=c.
        if (eq == std::string::npos || !sec)
            continue;
        sec->entries.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    return true;
}

bool TIniStore::Save(std::string* error) const {
    std::string out;
    for (const Section& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries)
            out += k + "=" + v + "\n";
        out += "\n";
    }
    // Each section is followed by a blank line, and mode 0600 leaves the file to its owner alone.
    return WriteFileAtomic(file_, out, 0600, error);
}

void TIniStore::SetPath(const std::string& path) {
    std::string p = path;
    // A leading "INI\" or "INI/" is dropped, so "INI/Okno" selects section Okno.
    if (p.rfind("INI\\", 0) == 0 || p.rfind("INI/", 0) == 0)
        p = p.substr(4);
    section_ = p;
}

const std::string* TIniStore::find(const std::string& key) const {
    // Sections sharing the current name are searched in file order, and the first matching key
    // found in any of them wins.
    for (const Section& s : sections_)
        if (sameName(s.name, section_))
            for (const auto& [k, v] : s.entries)
                if (sameName(k, key))
                    return &v;
    return nullptr;
}

TIniStore::Section& TIniStore::current() {
    for (Section& s : sections_)
        if (sameName(s.name, section_))
            return s;
    // A missing section is created at the end, so a write always has a place to go.
    sections_.push_back({section_, {}});
    return sections_.back();
}

bool TIniStore::HasKey(const std::string& key) const {
    return find(key) != nullptr;
}

std::string TIniStore::ReadString(const std::string& key, const std::string& def) const {
    const std::string* v = find(key);
    return v ? *v : def;
}

int TIniStore::ReadInteger(const std::string& key, int def) const {
    const std::string* v = find(key);
    int out = 0;
    // A missing key, or text that ::ReadInteger rejects, gives def.
    return (v && ::ReadInteger(*v, out)) ? out : def;
}

double TIniStore::ReadFloat(const std::string& key, double def) const {
    const std::string* v = find(key);
    double out = 0;
    return (v && ReadStoredNumber(*v, out)) ? out : def;
}

bool TIniStore::HoldsNoFloat(const std::string& key) const {
    const std::string* v = find(key);
    double out = 0;
    // This is true only for a present key whose text does not parse; a missing key gives false.
    return v && !ReadStoredNumber(*v, out);
}

bool TIniStore::HoldsNoInteger(const std::string& key) const {
    const std::string* v = find(key);
    int out = 0;
    return v && !::ReadInteger(*v, out);
}

bool TIniStore::ReadBoolean(const std::string& key, bool def) const {
    const std::string* v = find(key);
    if (!v)
        return def;
    // Matching ignores case and surrounding spaces; text in neither list, such as "1", gives def.
    std::string u = upper(trim(*v));
    for (const char* w : {"TRUE", "YES", "Y", "A", "ANO"})
        if (u == w)
            return true;
    for (const char* w : {"FALSE", "NO", "N", "NE"})
        if (u == w)
            return false;
    return def;
}

void TIniStore::WriteString(const std::string& key, const std::string& value) {
    Section& s = current();
    for (auto& [k, v] : s.entries)
        if (sameName(k, key)) {
            // Only the first matching key is replaced, and it keeps its stored spelling.
            v = value;
            return;
        }
    s.entries.emplace_back(key, value);
}

void TIniStore::WriteInteger(const std::string& key, int value) {
    WriteString(key, std::to_string(value));
}

void TIniStore::WriteFloat(const std::string& key, double value) {
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, using '.', which is
    // then replaced by decSep_; for example, 2.5 with ',' becomes "2,5".
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    std::replace(s.begin(), s.end(), '.', decSep_);
    WriteString(key, s);
}

void TIniStore::WriteBoolean(const std::string& key, bool value) {
    // ReadBoolean reads these words back case-insensitively.
    WriteString(key, value ? "True" : "False");
}

std::vector<std::string> TIniStore::Sections() const {
    std::vector<std::string> names;
    // A section name that occurs twice in the file is listed twice.
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}
