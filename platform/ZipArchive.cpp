/*
 * Appends one file at a time to a zip archive in place, deflating it on several threads, and lists
 * an archive's members through libzip. An append reads the archive's end record and central
 * directory, saves the archive's length and every byte from the directory on in a journal file,
 * writes the new member over the old directory, then writes a new directory and end record, and
 * removes the journal. A journal left behind is rolled back under an exclusive flock before the
 * next append or read, and readers open under a shared flock. An append refuses any archive that
 * needs ZIP64, whether it reads one or would have to write one.
 */
#include "platform/ZipArchive.h"

#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "platform/ProcessorCount.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Record signatures of the ZIP format: local header, central directory record, end of central
// directory, and the ZIP64 end locator.
constexpr std::uint32_t PodpisLokalni = 0x04034b50;
constexpr std::uint32_t PodpisAdresar = 0x02014b50;
constexpr std::uint32_t PodpisKonec = 0x06054b50;
constexpr std::uint32_t PodpisKonec64 = 0x07064b50;
// Fixed sizes of the end record and of a directory record before its name; the end record's
// comment can be up to 0xFFFF bytes, so it always lies within the last 22 + 65535 bytes.
constexpr std::size_t DelkaKonce = 22, DelkaZaznamu = 46;
constexpr std::size_t NejdelsiKomentar = 0xFFFF;
// A 32-bit size or offset field holding all ones means its real value is stored in a ZIP64 extra
// field.
constexpr std::uint64_t Mez32 = 0xFFFFFFFFu;
// General purpose flag bit 11 marks the member's name as UTF-8.
constexpr std::uint16_t PriznakUtf8 = 0x0800;
constexpr std::uint16_t MetodaDeflate = 8;
// Version 2.0 is the version needed to extract deflate; "made by" has host 3 (Unix) in its high
// byte and spec version 3.0 in its low byte.
constexpr std::uint16_t VerzePotrebna = 20, VerzeUnix = (3 << 8) | 30;
// A journal file must begin with these bytes, or CtiZurnal rejects it.
constexpr char MagieZurnalu[8] = {'Z', 'V', 'Z', 'J', 'R', 'N', 'L', '1'};

// Must be called right after the failing call, before anything else can change errno.
std::string Errno(const std::string& what) {
    return SystemReason(what, errno);
}

// ---------------------------------------------------------------- little-endian fields

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b)
        out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

// Little-endian read with no bounds check, so callers must ensure at + bytes <= in.size(). The
// bytes 50 4b 03 04 read as 0x04034b50.
std::uint64_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int b = bytes - 1; b >= 0; --b)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(b)]);
    return v;
}

// ---------------------------------------------------------------- file access

class TFd {
public:
    // Owns one descriptor and closes it on destruction or reset; -1 means none.
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Repeats pread until all n bytes are in, retrying on EINTR. Reaching the end of the file early
// fails instead of giving fewer bytes, and out stays resized to n either way.
bool ReadAt(int fd, std::string& out, std::uint64_t at, std::size_t n) {
    out.resize(n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, out.data() + done, n - done, static_cast<off_t>(at + done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += static_cast<std::size_t>(r);
    }
    return true;
}

// Writes into the archive file; stops short, as a kill would, after the crash tests' limit.
class TZapis {
public:
    TZapis(int fd, const TZipPreruseni* p)
        : fd_(fd), zbyva_(p ? p->PoBajtech : TZipPreruseni{}.PoBajtech) {}
    // Writes at most the remaining budget. With 100 bytes left and n = 150, it writes 100, sets
    // the budget to 0, marks the write cut off and returns false, and every later write then
    // writes nothing.
    bool Zapis(const char* data, std::size_t n, std::uint64_t at) {
        const std::size_t smi = static_cast<std::size_t>(std::min<std::uint64_t>(n, zbyva_));
        std::size_t done = 0;
        while (done < smi) {
            const ssize_t w = ::pwrite(fd_, data + done, smi - done, static_cast<off_t>(at + done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += static_cast<std::size_t>(w);
        }
        zbyva_ -= smi;
        preruseno_ = smi < n;
        return !preruseno_;
    }
    bool Preruseno() const { return preruseno_; }

private:
    int fd_;
    std::uint64_t zbyva_;
    bool preruseno_ = false;
};

// fsyncs the folder holding file so that a created or removed name survives a crash; a bare file
// name uses ".".
bool SyncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    TFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// ---------------------------------------------------------------- the central directory

struct TClen {
    std::string Jmeno;
    std::string Zaznam; // the whole central directory record
};

// The archive's end: its members' directory and where it begins. An empty file is a new
// archive.
struct TAdresar {
    std::uint64_t Zacatek = 0; // offset of the central directory = end of the member data
    std::vector<TClen> Cleny;
};

// Scans the tail backwards for an end record whose comment length reaches exactly to the end of
// the file, so a signature that merely appears inside a comment or member data is not taken. A
// tail shorter than 22 bytes is never scanned. The ZIP64 locator is 20 bytes and sits right before
// the end record.
bool NajdiKonec(int fd, std::uint64_t delka, std::string& konec, std::string* error) {
    const std::uint64_t n = std::min<std::uint64_t>(delka, DelkaKonce + NejdelsiKomentar);
    std::string tail;
    if (!ReadAt(fd, tail, delka - n, static_cast<std::size_t>(n)))
        return Fail(error, Errno("nelze číst archiv"));
    for (std::size_t at = tail.size() >= DelkaKonce ? tail.size() - DelkaKonce + 1 : 0; at-- > 0;) {
        if (Get(tail, at, 4) != PodpisKonec ||
            at + DelkaKonce + Get(tail, at + 20, 2) != tail.size())
            continue;
        if (at >= 20 && Get(tail, at - 20, 4) == PodpisKonec64)
            return Fail(error, "archiv ve formátu ZIP64 nelze doplnit");
        konec = tail.substr(at, DelkaKonce);
        return true;
    }
    return Fail(error, "soubor není archiv zip");
}

// Walks pocet records, each 46 bytes plus the name, extra and comment lengths stored at offsets
// 28, 30 and 32. Each record is bounds-checked before its fields are read, and bytes after the
// last counted record are ignored.
bool RozeberAdresar(const std::string& cd, std::uint64_t pocet, TAdresar& a, std::string* error) {
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < pocet; ++i) {
        if (at + DelkaZaznamu > cd.size() || Get(cd, at, 4) != PodpisAdresar)
            return Fail(error, "poškozený adresář archivu");
        const std::size_t jmeno = Get(cd, at + 28, 2), extra = Get(cd, at + 30, 2),
                          komentar = Get(cd, at + 32, 2);
        const std::size_t delka = DelkaZaznamu + jmeno + extra + komentar;
        if (at + delka > cd.size())
            return Fail(error, "poškozený adresář archivu");
        a.Cleny.push_back({cd.substr(at + DelkaZaznamu, jmeno), cd.substr(at, delka)});
        at += delka;
    }
    return true;
}

// An empty file gives no members and Zacatek 0, so the first member goes at offset 0.
bool CtiAdresar(int fd, std::uint64_t delka, TAdresar& a, std::string* error) {
    a = {};
    if (delka == 0)
        return true;
    std::string konec;
    if (!NajdiKonec(fd, delka, konec, error))
        return false;
    // End record fields: the total entry count at 10, the directory size at 12, and its offset at
    // 16.
    const std::uint64_t pocet = Get(konec, 10, 2), velikost = Get(konec, 12, 4),
                        zacatek = Get(konec, 16, 4);
    // Any of these fields at its maximum means the real values live in ZIP64 records.
    if (pocet == 0xFFFF || velikost == Mez32 || zacatek == Mez32)
        return Fail(error, "archiv ve formátu ZIP64 nelze doplnit");
    if (zacatek + velikost > delka)
        return Fail(error, "poškozený adresář archivu");
    std::string cd;
    if (!ReadAt(fd, cd, zacatek, static_cast<std::size_t>(velikost)))
        return Fail(error, Errno("nelze číst archiv"));
    a.Zacatek = zacatek;
    return RozeberAdresar(cd, pocet, a, error);
}

// ---------------------------------------------------------------- the journal

// What an append changes: the archive's length and its bytes from the central directory on.
struct TZurnal {
    std::uint64_t Delka = 0;
    std::uint64_t Zacatek = 0;
    std::string Konec;
};

// Layout: the magic (8 bytes), Delka, Zacatek and the length of Konec (8 each), then Konec, then a
// CRC-32 of everything before it (4). A new empty archive's 22-byte end record gives 32 + 22 + 4 =
// 58 bytes.
std::string ZapisZurnalu(const TZurnal& z) {
    std::string out(MagieZurnalu, sizeof MagieZurnalu);
    Put(out, z.Delka, 8);
    Put(out, z.Zacatek, 8);
    Put(out, z.Konec.size(), 8);
    out += z.Konec;
    Put(out, crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())),
        4);
    return out;
}

// Answers false for a journal that is missing, short, has the wrong magic, fails its CRC or has
// lengths that do not agree. A journal torn while being written is therefore never used to roll
// back.
bool CtiZurnal(const fs::path& file, TZurnal& z) {
    std::string in;
    {
        TFd fd(::open(file.c_str(), O_RDONLY));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 ||
            !ReadAt(fd.get(), in, 0, static_cast<std::size_t>(st.st_size)))
            return false;
    }
    constexpr std::size_t Hlavicka = sizeof MagieZurnalu + 3 * 8;
    if (in.size() < Hlavicka + 4 || std::memcmp(in.data(), MagieZurnalu, sizeof MagieZurnalu) != 0)
        return false;
    const std::size_t body = in.size() - 4;
    if (Get(in, body, 4) !=
        crc32(0, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(body)))
        return false;
    z.Delka = Get(in, sizeof MagieZurnalu, 8);
    z.Zacatek = Get(in, sizeof MagieZurnalu + 8, 8);
    const std::uint64_t n = Get(in, sizeof MagieZurnalu + 16, 8);
    // Konec must fill the body exactly and must end at the old length.
    if (Hlavicka + n != body || z.Zacatek + n != z.Delka)
        return false;
    z.Konec = in.substr(Hlavicka, static_cast<std::size_t>(n));
    return true;
}

// A journal that is already gone is not an error; the result of the folder sync is ignored.
bool OdstranZurnal(const fs::path& archive, std::string* error) {
    if (::unlink(ZurnalZip(archive).c_str()) != 0 && errno != ENOENT)
        return Fail(error, Errno("nelze odstranit žurnál archivu " + archive.string()));
    SyncFolder(archive);
    return true;
}

// Puts the archive back as the journal describes it; the archive is locked by the caller.
bool VratZpet(int fd, const fs::path& archive, const TZurnal& z, std::string* error) {
    TZapis zapis(fd, nullptr);
    if (!zapis.Zapis(z.Konec.data(), z.Konec.size(), z.Zacatek) ||
        ::ftruncate(fd, static_cast<off_t>(z.Delka)) != 0 || ::fsync(fd) != 0)
        return Fail(error, Errno("nelze obnovit archiv " + archive.string()));
    return OdstranZurnal(archive, error);
}

// With the archive locked: a journal left behind is rolled back.
bool ObnovZamceny(int fd, const fs::path& archive, std::string* error) {
    const fs::path zurnal = ZurnalZip(archive);
    std::error_code ec;
    if (!fs::exists(zurnal, ec))
        return true;
    TZurnal z;
    if (!CtiZurnal(zurnal, z))
        return Fail(error, "žurnál archivu " + archive.string() + " je poškozen");
    return VratZpet(fd, archive, z, error);
}

// ---------------------------------------------------------------- the new member

std::uint32_t DosCas(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const int rok = std::max(tm.tm_year + 1900, 1980) - 1980;
    const std::uint32_t datum =
        static_cast<std::uint32_t>((rok << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    const std::uint32_t cas =
        static_cast<std::uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return (datum << 16) | cas;
}

// Zabaleno counts the deflated bytes written and Velikost the file's bytes read.
struct TNovyClen {
    std::string Jmeno;
    std::uint32_t Cas = 0;
    std::uint32_t Crc = 0;
    std::uint64_t Zabaleno = 0, Velikost = 0;
};

// The fields a local header and a directory record share, from the version needed to
// the extra field's length.
void PutPopis(std::string& out, const TNovyClen& c) {
    Put(out, VerzePotrebna, 2);
    Put(out, PriznakUtf8, 2);
    Put(out, MetodaDeflate, 2);
    Put(out, c.Cas, 4);
    Put(out, c.Crc, 4);
    Put(out, c.Zabaleno, 4);
    Put(out, c.Velikost, 4);
    Put(out, c.Jmeno.size(), 2);
    Put(out, 0, 2); // extra field
}

std::string Hlavicka(const TNovyClen& c) {
    std::string h;
    Put(h, PodpisLokalni, 4);
    PutPopis(h, c);
    return h + c.Jmeno;
}

// Produces 4 + 2 + 26 + 2+2+2+4 + 4 = 46 bytes plus the name, matching DelkaZaznamu. poloha is the
// offset of the member's local header.
std::string ZaznamAdresare(const TNovyClen& c, std::uint64_t poloha) {
    std::string z;
    Put(z, PodpisAdresar, 4);
    Put(z, VerzeUnix, 2);
    PutPopis(z, c);
    Put(z, 0, 2);              // comment
    Put(z, 0, 2);              // disk
    Put(z, 0, 2);              // internal attributes
    Put(z, 0100644u << 16, 4); // external attributes: a plain file, rw-r--r--
    Put(z, poloha, 4);
    return z + c.Jmeno;
}

// Level 1, with negative window bits for raw deflate without a zlib wrapper, as ZIP stores it.
struct TDeflate {
    z_stream s{};
    bool ok = false;
    TDeflate() { ok = deflateInit2(&s, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~TDeflate() {
        if (ok)
            deflateEnd(&s);
    }
};

// One part of a round: a raw deflate stream of its own, ended by a sync flush (its end on a
// byte boundary) or, for the last part of the file, by the final block. Streams so ended
// follow one another as one deflate stream: no part refers back to another.
struct TCast {
    const char* data = nullptr;
    std::size_t size = 0;
    bool last = false;
    std::string out;
    std::uint32_t crc = 0;
    bool ok = false;

    // The CRC covers only this part's bytes and is combined later. The output starts at
    // deflateBound plus a margin and doubles whenever deflate fills it. The loop ends once input
    // is used up with room to spare, and for the last part only once the stream has ended.
    void Zabal() {
        crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
        TDeflate d;
        if (!d.ok)
            return;
        out.resize(deflateBound(&d.s, static_cast<uLong>(size)) + 64);
        d.s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        d.s.avail_in = static_cast<uInt>(size);
        std::size_t hotovo = 0;
        for (;;) {
            d.s.next_out = reinterpret_cast<Bytef*>(out.data() + hotovo);
            d.s.avail_out = static_cast<uInt>(out.size() - hotovo);
            const int r = deflate(&d.s, last ? Z_FINISH : Z_SYNC_FLUSH);
            hotovo = out.size() - d.s.avail_out;
            if (r == Z_STREAM_ERROR)
                return;
            if (d.s.avail_out != 0 && d.s.avail_in == 0 && (!last || r == Z_STREAM_END))
                break;
            out.resize(out.size() * 2);
        }
        out.resize(hotovo);
        ok = true;
    }
};

// Each round is split into parts of at least 256 KiB, and at most 4 parts are packed at a time.
constexpr std::size_t Kolo = 8 * 1024 * 1024; // bytes read and packed at once
constexpr std::size_t NejmensiCast = 256 * 1024;
constexpr unsigned NejvicCasti = 4;

// Reads up to Kolo bytes (fewer only at the end of the file).
bool CtiKolo(int vstup, std::string& kolo, std::string* error) {
    kolo.resize(Kolo);
    std::size_t n = 0;
    while (n < kolo.size()) {
        const ssize_t r = ::read(vstup, kolo.data() + n, kolo.size() - n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Fail(error, Errno("nelze číst soubor"));
        if (r == 0)
            break;
        n += static_cast<std::size_t>(r);
    }
    kolo.resize(n);
    return true;
}

// Splits a round into parts of at least NejmensiCast and packs them at once, each on a
// thread of its own but the first.
std::vector<TCast> ZabalKolo(const std::string& kolo, bool posledni) {
    const unsigned jader =
        std::max(1u, std::min(NejvicCasti, static_cast<unsigned>(UsableProcessorCount())));
    const std::size_t casti =
        std::clamp<std::size_t>(kolo.size() / NejmensiCast, 1, static_cast<std::size_t>(jader));
    std::vector<TCast> c(casti);
    for (std::size_t n = 0; n < casti; ++n) {
        const std::size_t od = kolo.size() * n / casti, po = kolo.size() * (n + 1) / casti;
        c[n].data = kolo.data() + od;
        c[n].size = po - od;
        c[n].last = posledni && n + 1 == casti;
    }
    std::vector<std::jthread> vlakna;
    for (std::size_t n = 1; n < casti; ++n)
        vlakna.emplace_back([&c, n] { c[n].Zabal(); });
    c[0].Zabal();
    // Destroying each jthread joins it, so every part is packed before c is returned.
    vlakna.clear(); // joins
    return c;
}

// Packs the file's content into the archive from offset at on; fills crc and sizes.
bool Zabal(int vstup, TZapis& zapis, std::uint64_t at, TNovyClen& c, std::string* error) {
    c.Crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    std::string kolo;
    for (bool posledni = false; !posledni;) {
        if (!CtiKolo(vstup, kolo, error))
            return false;
        // A file whose size is an exact multiple of Kolo ends with an empty round. Its single
        // empty part, finished with Z_FINISH, supplies the final block.
        posledni = kolo.size() < Kolo;
        for (const TCast& cast : ZabalKolo(kolo, posledni)) {
            if (!cast.ok)
                return Fail(error, "nelze spustit kompresi");
            if (!zapis.Zapis(cast.out.data(), cast.out.size(), at + c.Zabaleno))
                return Fail(error, Errno("nelze zapsat archiv"));
            c.Zabaleno += cast.out.size();
            c.Crc = static_cast<std::uint32_t>(
                crc32_combine(c.Crc, cast.crc, static_cast<z_off_t>(cast.size)));
            c.Velikost += cast.size;
        }
    }
    return true;
}

// Produces 22 bytes: the signature, two 2-byte disk numbers written as one zero, entries on this
// disk and in total, directory size and offset, and a zero comment length.
std::string KonecArchivu(std::size_t pocet, std::uint64_t velikost, std::uint64_t zacatek) {
    std::string k;
    Put(k, PodpisKonec, 4);
    Put(k, 0, 4); // disk numbers
    Put(k, pocet, 2);
    Put(k, pocet, 2);
    Put(k, velikost, 4);
    Put(k, zacatek, 4);
    Put(k, 0, 2);
    return k;
}

// The member at the old directory's place, then the new directory and its end record.
bool PripisClen(int fd, int vstup, const TAdresar& a, TNovyClen& c, TZapis& zapis,
                std::string* error) {
    const std::string prazdna = Hlavicka(c);
    const std::uint64_t data = a.Zacatek + prazdna.size();
    if (!zapis.Zapis(prazdna.data(), prazdna.size(), a.Zacatek) ||
        !Zabal(vstup, zapis, data, c, error))
        return Fail(error, Errno("nelze zapsat archiv"));
    const std::string hlavicka = Hlavicka(c);
    std::string cd;
    std::size_t pocet = 0;
    for (const TClen& m : a.Cleny)
        if (m.Jmeno != c.Jmeno) {
            cd += m.Zaznam;
            ++pocet;
        }
    cd += ZaznamAdresare(c, a.Zacatek);
    const std::uint64_t zacatek = data + c.Zabaleno;
    // This is checked only after the data is written; when it fails, Pripis rolls the archive
    // back.
    if (c.Velikost >= Mez32 || zacatek + cd.size() >= Mez32 || pocet + 1 >= 0xFFFF)
        return Fail(error, "archiv by přesáhl 4 GiB nebo 65535 souborů (ZIP64 nelze zapsat)");
    const std::string cele = cd + KonecArchivu(pocet + 1, cd.size(), zacatek);
    if (!zapis.Zapis(hlavicka.data(), hlavicka.size(), a.Zacatek) ||
        !zapis.Zapis(cele.data(), cele.size(), zacatek))
        return Fail(error, Errno("nelze zapsat archiv"));
    // Truncating drops whatever the old directory left beyond the new end, as when a small new
    // member covers less than the old directory did.
    if (::ftruncate(fd, static_cast<off_t>(zacatek + cele.size())) != 0 || ::fsync(fd) != 0)
        return Fail(error, Errno("nelze zapsat archiv"));
    return true;
}

// Blocks until the lock is granted, retrying after signals.
bool Uzamkni(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// A new archive is first written whole and empty (its end record alone), so that a kill at
// any later moment leaves an archive that opens.
bool ZalozArchiv(const fs::path& archive, bool& zalozen, std::string* error) {
    std::error_code ec;
    zalozen = false;
    if (fs::exists(archive, ec))
        return true;
    std::string chyba;
    if (!WriteFileAtomic(archive, KonecArchivu(0, 0, 0), 0644, &chyba) || !SyncFolder(archive))
        return Fail(error, "nelze založit archiv " + archive.string() + ": " + chyba);
    zalozen = true;
    return true;
}

// The archive opened and locked for an append, a cut-off append rolled back.
bool OtevriProPripis(const fs::path& archive, TFd& fd, std::uint64_t& delka, std::string* error) {
    fd.reset(::open(archive.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        return Fail(error, Errno("nelze otevřít archiv " + archive.string()));
    if (!Uzamkni(fd.get(), LOCK_EX))
        return Fail(error, Errno("nelze zamknout archiv " + archive.string()));
    if (!ObnovZamceny(fd.get(), archive, error))
        return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Fail(error, Errno("nelze číst archiv " + archive.string()));
    delka = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Adds the member to the locked archive under the protection of the journal.
bool Pripis(int fd, const fs::path& archive, std::uint64_t delka, int vstup, TNovyClen& c,
            const TZipPreruseni* preruseni, std::string* error) {
    TAdresar a;
    if (!CtiAdresar(fd, delka, a, error))
        return false;
    TZurnal z{delka, a.Zacatek, {}};
    if (delka > a.Zacatek && !ReadAt(fd, z.Konec, a.Zacatek, delka - a.Zacatek))
        return Fail(error, Errno("nelze číst archiv " + archive.string()));
    std::string chyba;
    if (!WriteFileAtomic(ZurnalZip(archive), ZapisZurnalu(z), 0644, &chyba) || !SyncFolder(archive))
        return Fail(error, "nelze zapsat žurnál archivu: " + chyba);
    TZapis zapis(fd, preruseni);
    if (PripisClen(fd, vstup, a, c, zapis, error))
        return OdstranZurnal(archive, error);
    // Rollback errors are not reported here, so the first error is the one the caller sees.
    if (!zapis.Preruseno()) // the crash tests' kill leaves the journal for the next open
        VratZpet(fd, archive, z, nullptr);
    return false;
}

} // namespace

// The journal sits beside the archive under the archive's name plus ".jrn".
fs::path ZurnalZip(const fs::path& archive) {
    return fs::path(archive.string() + ".jrn");
}

// Checks cheaply for a journal before opening and locking the archive.
bool ObnovZip(const fs::path& archive, std::string* error) {
    std::error_code ec;
    if (!fs::exists(ZurnalZip(archive), ec))
        return true;
    TFd fd(::open(archive.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) // nothing was written yet: the journal is all that is left
        return errno == ENOENT ? OdstranZurnal(archive, error)
                               : Fail(error, Errno("nelze otevřít archiv " + archive.string()));
    if (!Uzamkni(fd.get(), LOCK_EX))
        return Fail(error, Errno("nelze zamknout archiv " + archive.string()));
    return ObnovZamceny(fd.get(), archive, error);
}

// Holds a shared flock for the object's lifetime and so waits while an append holds the exclusive
// lock. An archive that cannot be opened leaves no lock and fd_ at -1.
TZipCteniZamek::TZipCteniZamek(const fs::path& archive)
    : fd_(::open(archive.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0 && !Uzamkni(fd_, LOCK_SH)) {
        ::close(fd_);
        fd_ = -1;
    }
}

TZipCteniZamek::~TZipCteniZamek() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The member is named by the file's last path component and carries its modification time. The
// order is: create the archive if it is missing, lock it and roll back any journal, then append.
bool AddToZip(const fs::path& archive, const fs::path& file, std::string* error,
              const TZipPreruseni* preruseni) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Fail(error, "soubor neexistuje: " + file.string());
    TFd vstup(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (vstup.get() < 0)
        return Fail(error, Errno("nelze číst soubor " + file.string()));
    bool zalozen = false;
    if (!ZalozArchiv(archive, zalozen, error))
        return false;
    TFd fd;
    std::uint64_t delka = 0;
    struct stat st {};
    ::fstat(vstup.get(), &st);
    TNovyClen c{file.filename().string(), DosCas(st.st_mtime), 0, 0, 0};
    if (OtevriProPripis(archive, fd, delka, error) &&
        Pripis(fd.get(), archive, delka, vstup.get(), c, preruseni, error))
        return true;
    // The archive is removed only if this call created it and no journal remains; a remaining
    // journal means a cut-off write that the next open rolls back.
    if (zalozen && !fs::exists(ZurnalZip(archive), ec))
        fs::remove(archive, ec); // nothing of this call is left
    return false;
}

// The file is removed only after the append succeeds, and a file that is already gone counts as
// removed.
bool MoveToZip(const fs::path& archive, const fs::path& file, std::string* error) {
    if (!AddToZip(archive, file, error))
        return false;
    std::error_code ec;
    if (!fs::remove(file, ec) && ec)
        return Fail(error, "nelze odstranit soubor " + file.string() + ": " + ec.message());
    return true;
}

// ---------------------------------------------------------------- reading

namespace {

// Turns a zip_open error code into libzip's text for it.
std::string OpenChyba(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// zip_discard closes the handle without writing anything back, which suits read-only use.
struct TZipClose {
    void operator()(zip_t* za) const {
        if (za)
            zip_discard(za);
    }
};
using TZip = std::unique_ptr<zip_t, TZipClose>;

// Rolls back any journal, then opens under the shared lock so that no append is midway while
// zip_open reads the directory. The lock is released when the function returns.
TZip OtevriCteni(const fs::path& archive, std::string* error) {
    if (!ObnovZip(archive, error))
        return nullptr;
    TZipCteniZamek zamek(archive);
    int code = 0;
    TZip za(zip_open(archive.c_str(), ZIP_RDONLY, &code));
    if (!za)
        Fail(error, "nelze otevřít archiv " + archive.string() + ": " + OpenChyba(code));
    return za;
}

} // namespace

// Names come in directory order, and a name libzip cannot give is stored as an empty string. names
// is cleared first, so it stays empty on failure.
bool ZipEntries(const fs::path& archive, std::vector<std::string>& names, std::string* error) {
    names.clear();
    TZip za = OtevriCteni(archive, error);
    if (!za)
        return false;
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
        names.emplace_back(name ? name : "");
    }
    return true;
}
