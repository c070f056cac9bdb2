#include "app/UResultSet.h"

#include "model/UhVysledky.h"
#include "model/UoDef.h"
#include "platform/ZipReader.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace fs = std::filesystem;

namespace {
constexpr int KodRozbaleni = 677;

bool StejneBezVelikosti(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The archive's member names for the log: control characters shown as '?'.
std::string Tisknutelne(std::string_view name) {
    std::string out(name);
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = '?';
    return out;
}
} // namespace

int CisloVysledkuSady(std::string_view name, std::string_view base) {
    constexpr std::string_view pripona = ".DAT";
    if (!TZipReader::IsPlainFileName(name) || base.empty() ||
        name.size() < base.size() + 1 + 1 + pripona.size())
        return 0;
    if (!StejneBezVelikosti(name.substr(0, base.size()), base) || name[base.size()] != '.' ||
        !StejneBezVelikosti(name.substr(name.size() - pripona.size()), pripona))
        return 0;
    const std::string_view cislo =
        name.substr(base.size() + 1, name.size() - base.size() - 1 - pripona.size());
    if (cislo.empty() || cislo.size() > 3 || cislo[0] == '0' ||
        !std::all_of(cislo.begin(), cislo.end(),
                     [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        return 0;
    int n = 0;
    for (char ch : cislo)
        n = n * 10 + (ch - '0');
    return n <= MaxCisloVysledku ? n : 0;
}

std::vector<std::string> RozbalSadu(const fs::path& archive, const fs::path& adrTmp) {
    std::error_code ec;
    if (adrTmp.empty() || !fs::is_directory(adrTmp, ec)) {
        LogHlaseni(KodRozbaleni, "Adresář pro rozbalení není definován");
        return {};
    }
    TZipReader zip;
    std::string error;
    if (!zip.Open(archive, &error)) {
        LogHlaseni(KodRozbaleni, "Chyba rozbalení: " + error);
        return {};
    }
    // A kept earlier run ("<heat>_<date>-<time>.zip") holds the heat's own member names.
    const std::string base = TavbaUschovanehoBehu(archive.stem().string());
    // One member per output number, the first in the archive wins.
    std::map<int, std::string> clenove;
    for (const std::string& name : zip.Members()) {
        const int n = CisloVysledkuSady(name, base);
        if (n > 0)
            clenove.emplace(n, name);
        else if (!name.empty() && name.back() != '/')
            LogHlaseni(KodRozbaleni, "Vynechán soubor archivu: " + Tisknutelne(name));
    }
    std::vector<std::string> soubory;
    for (const auto& [n, name] : clenove) {
        if (zip.Extract(name, adrTmp, &error))
            soubory.push_back((adrTmp / name).string());
        else
            LogHlaseni(KodRozbaleni, "Chyba rozbalení: " + error);
    }
    LogHlaseni(KodRozbaleni, "Vybaleno: " + std::to_string(soubory.size()));
    return soubory;
}

int TResultSet::Prvni() const {
    return CanStep() ? 0 : -1;
}

int TResultSet::Posledni() const {
    return CanStep() ? FileSetSize() - 1 : -1;
}

int TResultSet::Dalsi() {
    if (!CanStep())
        return -1;
    const int i = FileSetIndex + 1;
    if (i >= FileSetSize()) {
        FileSetIndex = FileSetSize() - 1;
        return -1;
    }
    return std::max(i, 0);
}

int TResultSet::Predchozi() {
    if (!CanStep())
        return -1;
    const int i = FileSetIndex - 1;
    if (i < 0) {
        FileSetIndex = 0;
        return -1;
    }
    return std::min(i, FileSetSize() - 1);
}

int TResultSet::Tick() const {
    if (!CanStep())
        return -1;
    const int i = FileSetIndex + 1;
    return i >= 0 && i < FileSetSize() ? i : 0;
}
