/*
 * Unpacks a heat's archive of numbered result files into a locked folder of its own in the
 * temporary folder, and steps through the loaded set. RozbalSadu picks members with ClenoveSady,
 * checks declared sizes and free space in Zkontroluj, makes and locks the folder, then extracts
 * with Vybal, whose callback stops on a cancel or on bytes beyond the declared total or the cap. A
 * TRozbalenaSada owns folder and lock until Prevezmi moves both into a TRozbaleneSoubory, after
 * that object's previous set is removed. UklidZaznamSady and OpustenaSada find leftovers to
 * remove.
 */
#include "app/UResultSet.h"

#include "model/UhVysledky.h"
#include "model/UoDef.h"
#include "platform/AtomicFile.h"
#include "platform/ZipReader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// Message code of every log line written while unpacking.
constexpr int KodRozbaleni = 677;

// The archive's member names for the log: control characters shown as '?'.
std::string Tisknutelne(std::string_view name) {
    std::string out(name);
    // Bytes 0x00 to 0x1F and DEL become '?' one for one, so the length stays; bytes 0x80 and up
    // are kept, which leaves UTF-8 names readable.
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = '?';
    return out;
}

// The base of an unpacked set's folder name (MarkedTemplate).
constexpr std::string_view NazevSady = ".sada";

// A file's identity in the set record: a file that took its place since is another one.
struct TIdentita {
    unsigned long long Inode = 0;
    unsigned long long Velikost = 0;
    long long Zmena = 0; // last modification, ns
    bool operator==(const TIdentita&) const = default;
};

// Uses lstat, so a symbolic link is not followed and never matches; false for anything but a
// regular file. The modification time is folded into nanoseconds: 5 s and 7 ns give 5000000007.
bool Identita(const fs::path& file, TIdentita& id) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    id = {static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    return true;
}

// The file of a record line ("<inode> <size> <modified> <file>") when it is still the file
// recorded, with a result file's name.
bool TentyzSoubor(const std::string& radek, fs::path& file) {
    std::istringstream in(radek);
    TIdentita zapsana, ted;
    // The three numbers must be followed by exactly one space; the rest of the line, spaces
    // included, is the path.
    if (!(in >> zapsana.Inode >> zapsana.Velikost >> zapsana.Zmena) || in.get() != ' ')
        return false;
    std::string jmeno;
    std::getline(in, jmeno);
    file = jmeno;
    std::string_view heat;
    int n = 0;
    // Only an absolute path whose file name parses as a result file name, and whose inode, size
    // and modification time all equal the recorded ones, passes; a replaced or rewritten file does
    // not.
    return file.is_absolute() && RozdelJmenoVysledku(file.filename().string(), heat, n) &&
           Identita(file, ted) && ted == zapsana;
}
} // namespace

// The folder is removed while still locked and the lock goes afterwards, so OpustenaSada cannot
// see the folder unlocked while its files remain. Removal errors are ignored.
void TRozbaleneSoubory::Odstran() {
    std::error_code ec;
    if (!slozka_.empty())
        fs::remove_all(slozka_, ec);
    slozka_.clear();
    zamek_.reset();
    soubory_.clear();
}

fs::path ZaznamSady(const fs::path& programFolder) {
    return programFolder / ".rozbalena-sada.lst";
}

// A missing record reads as no lines. A file is removed only when TentyzSoubor accepts its line
// and lzeUklidit accepts its folder. The record is then removed whatever happened, followed by
// every regular file beside it whose MarkedBase is the record's file name.
int UklidZaznamSady(const fs::path& zaznam,
                    const std::function<bool(const fs::path& folder)>& lzeUklidit) {
    std::ifstream in(zaznam);
    std::error_code ec;
    int pocet = 0;
    for (std::string radek; std::getline(in, radek);) {
        fs::path file;
        if (TentyzSoubor(radek, file) && lzeUklidit(file.parent_path()) && fs::remove(file, ec))
            ++pocet;
    }
    in.close();
    fs::remove(zaznam, ec);
    // With an error code, a folder that cannot be listed gives an empty range.
    for (const auto& e : fs::directory_iterator(zaznam.parent_path(), ec))
        if (e.symlink_status(ec).type() == fs::file_type::regular &&
            MarkedBase(e.path()) == zaznam.filename().string())
            fs::remove(e.path(), ec);
    return pocet;
}

// True only for a real directory (not a link) with the set's marked name whose TFolderLock reports
// Exclusive.
bool OpustenaSada(const fs::path& folder) {
    std::error_code ec;
    return fs::symlink_status(folder, ec).type() == fs::file_type::directory &&
           MarkedBase(folder) == NazevSady && TFolderLock(folder).Exclusive();
}

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
// Skipped member names the log line shows, and how much of each.
constexpr std::size_t VynechanychVHlaseni = 5;
constexpr std::size_t DelkaJmenaVHlaseni = 80;

// Rounds up: 1 byte gives "1 MiB", 1048577 bytes "2 MiB", 0 bytes "0 MiB".
std::string VMiB(std::uint64_t bytes) {
    return std::to_string((bytes + MiB - 1) / MiB) + " MiB";
}

// Cuts at 80 bytes, stepping back over UTF-8 continuation bytes (10xxxxxx) so no character is
// split. If byte 80 continues a two-byte character that starts at byte 79, the cut is at 79.
std::string ZkracenoProHlaseni(std::string_view name) {
    if (name.size() <= DelkaJmenaVHlaseni)
        return Tisknutelne(name);
    // Not inside a UTF-8 sequence.
    std::size_t delka = DelkaJmenaVHlaseni;
    while (delka > 0 && (static_cast<unsigned char>(name[delka]) & 0xC0) == 0x80)
        --delka;
    return Tisknutelne(name.substr(0, delka)) + "…";
}

// One line for every skipped member: their count and the first few names, each with
// why it is no result file of the heat.
void ZapisVynechane(std::size_t pocet, const std::vector<std::string>& prvni) {
    if (pocet == 0)
        return;
    std::string seznam;
    for (const std::string& name : prvni)
        seznam += (seznam.empty() ? "" : ", ") + name;
    // More skipped members than listed are marked by a trailing ellipsis.
    if (pocet > prvni.size())
        seznam += ", …";
    LogHlaseni(KodRozbaleni, "Vynecháno souborů archivu, které nejsou výsledky tavby: " +
                                 std::to_string(pocet) + " (" + seznam + ")");
}

// The members of the set: one per output number, the first in the archive wins.
std::map<int, std::string> ClenoveSady(const TZipReader& zip, const std::string& base) {
    std::map<int, std::string> clenove;
    std::size_t vynechano = 0;
    std::vector<std::string> prvni;
    for (const std::string& name : zip.Members()) {
        std::string duvod;
        const int n = CisloVysledku(name, base, &duvod);
        if (n > 0) {
            clenove.emplace(n, name);
        } else if (!name.empty() && name.back() != '/') {
            if (prvni.size() < VynechanychVHlaseni)
                prvni.push_back(ZkracenoProHlaseni(name) + ": " + duvod);
            ++vynechano;
        }
    }
    ZapisVynechane(vynechano, prvni);
    return clenove;
}

// The most the set may unpack to: the fixed limit or the free space less the reserve.
std::uint64_t Strop(const fs::path& adrTmp, const TLimityRozbaleni& limity) {
    std::error_code ec;
    const fs::space_info space = fs::space(adrTmp, ec);
    const std::uint64_t volno = ec ? 0 : static_cast<std::uint64_t>(space.available);
    // Free space at or below the reserve gives 0 rather than an unsigned wraparound.
    return std::min(limity.Celkem, volno > limity.Rezerva ? volno - limity.Rezerva : 0);
}

// The ratio as a whole number, fraction dropped: 5000.0 gives "5000násobek".
std::string Nasobek(const TLimityRozbaleni& limity) {
    return std::to_string(static_cast<long long>(limity.Pomer)) + "násobek";
}

// One member's declared sizes against the limits; a refusal is logged.
bool ZkontrolujClen(const std::string& name, const TZipReader::TVelikost& v,
                    const TLimityRozbaleni& limity) {
    std::string duvod;
    if (v.Rozbaleno > limity.Soubor)
        duvod = "na " + VMiB(v.Rozbaleno) + ", výsledkový soubor má nejvýše " + VMiB(limity.Soubor);
    else if (TZipReader::NadPomer(v, limity.Pomer))
        duvod = "z " + std::to_string(v.Zabaleno) + " B na " + VMiB(v.Rozbaleno) + ", víc než " +
                Nasobek(limity);
    if (duvod.empty())
        return true;
    LogHlaseni(KodRozbaleni,
               "Rozbalení odmítnuto: soubor " + Tisknutelne(name) + " by se rozbalil " + duvod);
    return false;
}

// The declared sizes against the limits; the total to unpack, or a refusal logged.
bool Zkontroluj(const TZipReader& zip, const std::map<int, std::string>& clenove,
                const fs::path& adrTmp, const TLimityRozbaleni& limity, std::uint64_t& celkem) {
    TZipReader::TVelikost sada;
    std::string error;
    for (const auto& [n, name] : clenove) {
        TZipReader::TVelikost v;
        if (!zip.Velikost(name, v, &error)) {
            LogHlaseni(KodRozbaleni, "Chyba rozbalení: " + error);
            return false;
        }
        if (!ZkontrolujClen(name, v, limity))
            return false;
        sada.Rozbaleno += v.Rozbaleno;
        sada.Zabaleno += v.Zabaleno;
    }
    celkem = sada.Rozbaleno;
    // Many members each just under the exemption are a bomb as well.
    if (TZipReader::NadPomer(sada, limity.Pomer)) {
        LogHlaseni(KodRozbaleni, "Rozbalení odmítnuto: sada by se rozbalila z " +
                                     std::to_string(sada.Zabaleno) + " B na " +
                                     VMiB(sada.Rozbaleno) + ", víc než " + Nasobek(limity));
        return false;
    }
    // Free space is measured here for the refusal; Vybal gets a cap measured again just before
    // extracting.
    const std::uint64_t strop = Strop(adrTmp, limity);
    if (celkem <= strop)
        return true;
    LogHlaseni(KodRozbaleni, "Rozbalení odmítnuto: sada by zabrala " + VMiB(celkem) +
                                 ", v adresáři " + adrTmp.string() + " lze nejvýše " + VMiB(strop));
    return false;
}

// A folder of its own inside adrTmp; empty when it cannot be made.
fs::path NovaSlozka(const fs::path& adrTmp) {
    std::string sablona = (adrTmp / MarkedTemplate(NazevSady)).string();
    if (!CreateMarkedFolder(sablona))
        return {};
    return sablona;
}

// Unpacks the members into the staging folder, watching the progress and the limits.
bool Vybal(const TZipReader& zip, const std::map<int, std::string>& clenove, const fs::path& slozka,
           const TRozbaleni& rizeni, std::uint64_t celkem, std::uint64_t strop) {
    std::uint64_t hotovo = 0;
    bool zruseno = false;
    // Also against members that unpack to more than they declare.
    const auto dalsi = [&](std::size_t kus) {
        hotovo += kus;
        // Without Postup nothing cancels; the limits still apply.
        zruseno = rizeni.Postup && !rizeni.Postup(hotovo, celkem);
        return !zruseno && hotovo <= celkem && hotovo <= strop;
    };
    std::string error;
    for (const auto& [n, name] : clenove)
        if (!zip.Extract(name, slozka, &error, dalsi)) {
            // zruseno tells a cancel apart from every other failure, overruns included.
            LogHlaseni(KodRozbaleni, zruseno ? std::string("Rozbalení přerušeno, nic nevybaleno")
                                             : "Chyba rozbalení, nic nevybaleno: " + error);
            return false;
        }
    return true;
}

} // namespace

// Joins the folder with each member name. After Prevezmi or Zahod the names are cleared, so the
// list is empty.
std::vector<std::string> TRozbalenaSada::Soubory() const {
    std::vector<std::string> soubory;
    for (const std::string& name : jmena_)
        soubory.push_back((slozka_ / name).string());
    return soubory;
}

// The list is built before the folder moves, so it names the new folder. The previous set is
// removed first and then receives folder, lock and list. Without a previous set, the folder is
// only forgotten: its files stay on disk and no object removes them.
std::vector<std::string> TRozbalenaSada::Prevezmi(TRozbaleneSoubory* predchozi) {
    std::vector<std::string> soubory = Soubory();
    if (predchozi) {
        predchozi->Odstran();
        // Leaves slozka_ empty, so the destructor's Zahod does not remove the folder just handed
        // over.
        predchozi->slozka_ = std::exchange(slozka_, {});
        if (zamek_)
            predchozi->zamek_.emplace(std::move(*zamek_));
        predchozi->soubory_ = soubory;
    } else {
        slozka_.clear();
    }
    zamek_.reset();
    jmena_.clear();
    return soubory;
}

void TRozbalenaSada::Zahod() {
    jmena_.clear();
    if (!slozka_.empty()) {
        std::error_code ec;
        fs::remove_all(slozka_, ec);
        slozka_.clear();
    }
    zamek_.reset();
}

// Any earlier content of sada is discarded first. The archive is opened, members chosen and limits
// checked before any folder is made, so a refused archive leaves nothing on disk. The lock is
// taken as soon as the folder exists. jmena_ is filled only after every member has been extracted.
bool RozbalSadu(const fs::path& archive, const fs::path& adrTmp, const TRozbaleni& rizeni,
                TRozbalenaSada& sada) {
    sada.Zahod();
    std::error_code ec;
    if (adrTmp.empty() || !fs::is_directory(adrTmp, ec)) {
        LogHlaseni(KodRozbaleni, "Adresář pro rozbalení není definován");
        return false;
    }
    TZipReader zip;
    std::string error;
    if (!zip.Open(archive, &error)) {
        LogHlaseni(KodRozbaleni, "Chyba rozbalení: " + error);
        return false;
    }
    const std::map<int, std::string> clenove =
        ClenoveSady(zip, TavbaUschovanehoBehu(archive.stem().string()));
    if (clenove.empty()) {
        LogHlaseni(KodRozbaleni,
                   "V souboru " + archive.string() + " nejsou výsledkové soubory tavby");
        return false;
    }
    std::uint64_t celkem = 0;
    if (!Zkontroluj(zip, clenove, adrTmp, rizeni.Limity, celkem))
        return false;
    sada.slozka_ = NovaSlozka(adrTmp);
    if (!sada.slozka_.empty())
        sada.zamek_.emplace(sada.slozka_);
    if (sada.slozka_.empty()) {
        LogHlaseni(KodRozbaleni, "Chyba rozbalení: v adresáři " + adrTmp.string() +
                                     " nelze vytvořit složku pro rozbalení");
        return false;
    }
    if (!Vybal(zip, clenove, sada.slozka_, rizeni, celkem, Strop(adrTmp, rizeni.Limity))) {
        // A failed or cancelled extraction removes the folder with everything written so far.
        sada.Zahod();
        return false;
    }
    for (const auto& [n, name] : clenove)
        sada.jmena_.push_back(name);
    LogHlaseni(KodRozbaleni, "Vybaleno: " + std::to_string(clenove.size()));
    return true;
}

// On failure returns nothing and leaves rizeni.Predchozi as it was.
std::vector<std::string> RozbalSadu(const fs::path& archive, const fs::path& adrTmp,
                                    const TRozbaleni& rizeni) {
    TRozbalenaSada sada;
    if (!RozbalSadu(archive, adrTmp, rizeni, sada))
        return {};
    return sada.Prevezmi(rizeni.Predchozi);
}

int TResultSet::Prvni() const {
    return CanStep() ? 0 : -1;
}

int TResultSet::Posledni() const {
    return CanStep() ? FileSetSize() - 1 : -1;
}

// Returns the next index without storing it, except at the end, where FileSetIndex is clamped to
// the last file. With 3 files: index 1 gives 2; index 2 gives -1 and stays 2; index 5 gives -1 and
// becomes 2; index -4 gives 0.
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

// With 3 files: index 2 gives 1; index 0 gives -1 and stays 0; index 7 gives 2, clamped by min.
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

// Wraps without storing: with 3 files, index 2 gives 0 and index 0 gives 1; an out-of-range index
// such as -3 gives 0.
int TResultSet::Tick() const {
    if (!CanStep())
        return -1;
    const int i = FileSetIndex + 1;
    return i >= 0 && i < FileSetSize() ? i : 0;
}
