#include "app/UResultSet.h"

#include "model/UhVysledky.h"
#include "model/UoDef.h"
#include "platform/ZipReader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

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

void TRozbaleneSoubory::Odstran() {
    std::error_code ec;
    for (const std::string& file : soubory_)
        fs::remove(file, ec);
    soubory_.clear();
}

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;

std::string VMiB(std::uint64_t bytes) {
    return std::to_string((bytes + MiB - 1) / MiB) + " MiB";
}

// The members of the set: one per output number, the first in the archive wins.
std::map<int, std::string> ClenoveSady(const TZipReader& zip, const std::string& base) {
    std::map<int, std::string> clenove;
    for (const std::string& name : zip.Members()) {
        const int n = CisloVysledkuSady(name, base);
        if (n > 0)
            clenove.emplace(n, name);
        else if (!name.empty() && name.back() != '/')
            LogHlaseni(KodRozbaleni, "Vynechán soubor archivu: " + Tisknutelne(name));
    }
    return clenove;
}

// The most the set may unpack to: the fixed limit or the free space less the reserve.
std::uint64_t Strop(const fs::path& adrTmp, const TLimityRozbaleni& limity) {
    std::error_code ec;
    const fs::space_info space = fs::space(adrTmp, ec);
    const std::uint64_t volno = ec ? 0 : static_cast<std::uint64_t>(space.available);
    return std::min(limity.Celkem, volno > limity.Rezerva ? volno - limity.Rezerva : 0);
}

// The declared sizes against the limits; the total to unpack, or a refusal logged.
bool Zkontroluj(const TZipReader& zip, const std::map<int, std::string>& clenove,
                const fs::path& adrTmp, const TLimityRozbaleni& limity, std::uint64_t& celkem) {
    celkem = 0;
    std::string error;
    for (const auto& [n, name] : clenove) {
        TZipReader::TVelikost v;
        if (!zip.Velikost(name, v, &error)) {
            LogHlaseni(KodRozbaleni, "Chyba rozbalení: " + error);
            return false;
        }
        if (v.Rozbaleno > MiB &&
            static_cast<double>(v.Rozbaleno) > limity.Pomer * static_cast<double>(v.Zabaleno)) {
            LogHlaseni(KodRozbaleni, "Rozbalení odmítnuto: soubor " + Tisknutelne(name) +
                                         " by se rozbalil z " + std::to_string(v.Zabaleno) +
                                         " B na " + VMiB(v.Rozbaleno) + ", víc než " +
                                         std::to_string(static_cast<long long>(limity.Pomer)) +
                                         "násobek");
            return false;
        }
        celkem += v.Rozbaleno;
    }
    const std::uint64_t strop = Strop(adrTmp, limity);
    if (celkem <= strop)
        return true;
    LogHlaseni(KodRozbaleni, "Rozbalení odmítnuto: sada by zabrala " + VMiB(celkem) +
                                 ", v adresáři " + adrTmp.string() + " lze nejvýše " + VMiB(strop));
    return false;
}

} // namespace

std::vector<std::string> RozbalSadu(const fs::path& archive, const fs::path& adrTmp,
                                    const TRozbaleni& rizeni) {
    if (rizeni.Predchozi)
        rizeni.Predchozi->Odstran();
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
    const std::map<int, std::string> clenove =
        ClenoveSady(zip, TavbaUschovanehoBehu(archive.stem().string()));
    std::uint64_t celkem = 0, hotovo = 0;
    if (!Zkontroluj(zip, clenove, adrTmp, rizeni.Limity, celkem))
        return {};
    const std::uint64_t strop = Strop(adrTmp, rizeni.Limity);
    bool zruseno = false;
    // Also against members that unpack to more than they declare.
    const auto dalsi = [&](std::size_t kus) {
        hotovo += kus;
        zruseno = rizeni.Postup && !rizeni.Postup(hotovo, celkem);
        return !zruseno && hotovo <= celkem && hotovo <= strop;
    };
    TRozbaleneSoubory nove;
    for (const auto& [n, name] : clenove) {
        if (!zip.Extract(name, adrTmp, &error, dalsi)) {
            LogHlaseni(KodRozbaleni, zruseno ? std::string("Rozbalení přerušeno, nic nevybaleno")
                                             : "Chyba rozbalení, nic nevybaleno: " + error);
            return {}; // nove removes what was written
        }
        nove.Pridej((adrTmp / name).string());
    }
    std::vector<std::string> soubory = nove.Uvolni();
    if (rizeni.Predchozi)
        for (const std::string& file : soubory)
            rizeni.Predchozi->Pridej(file);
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
