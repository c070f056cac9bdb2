// The file routines of the temperature field: the numbered result file, the heat's
// channel-record file and the restart file "E.BIN".
#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoEvalue.h"
#include "model/UoFileT.h"
#include "model/UoJmenoVysledku.h"
#include "model/UoMaterial.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoTechnology.h"
#include "platform/AtomicFile.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

// Codes passed to LogHlaseni: KodChybiSoubor when the result file to read does not exist,
// KodChybnySoubor for a result file or channel record that fails to parse, KodZapis for any failed
// write, and KodEbin when E.BIN does not match the grid.
constexpr int KodChybiSoubor = 1160;
constexpr int KodChybnySoubor = 1161;
constexpr int KodZapis = 1163;
constexpr int KodEbin = 1164;

// A first line longer than this is a channel record.
constexpr std::size_t DelkaRadkuKanalu = 50;
// Largest node count in one direction.
constexpr long long MaxUzlu = 1000000;
// The grid of a strand: steps between 0.1 mm and 10 m, a cross-section of at most 10 m
// and a length of at most 100 m (mm).
constexpr double MinKrokSite = 0.1, MaxKrokSite = 10000.0;
constexpr double MaxPrurez = 10000.0, MaxDelka = 100000.0;
// Temperatures are written in width 7 with one decimal; these still leave a leading blank.
constexpr double TeplotaMin = -999.9;
constexpr double TeplotaMax = 9999.9;
// Channel values beyond this magnitude are written at it.
constexpr double MaxHodnotaKanalu = 1e15;

// ---------------------------------------------------------------- formatting

std::string Cislo(long long v, int width) {
    // Pads on the left with blanks up to width, so Cislo(42, 5) gives "   42"; a number longer
    // than width is returned whole and widens its column.
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// A number that fits a text field: not a number becomes 0, the rest is bounded.
double Omezeno(double v, double lo, double hi) {
    // NaN becomes 0; infinities and large values are clamped to the nearer bound, so Omezeno(1e9,
    // -999.9, 9999.9) gives 9999.9.
    return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi);
}

void PridejTeplotu(std::string& s, double t) {
    // Every temperature takes exactly seven characters, and even -999.9 leaves a leading blank, so
    // the values of a row stay separated when read back by splitting on blanks.
    AppendFixedOneDecimal(s, Omezeno(t, TeplotaMin, TeplotaMax), 7);
}

std::string HodnotaKanalu(const TChannel& c) {
    // The channel's own field width and decimals are clamped to 0..40 and 0..15 before formatting,
    // so a bad setting cannot ask for a huge or negative field.
    const double v = Omezeno(c.Aktualni(), -MaxHodnotaKanalu, MaxHodnotaKanalu);
    return FormatFixed(v, std::clamp(c.Nwidth, 0, 40), std::clamp(c.Ndec, 0, 15));
}

// Built by appending: GCC 12 takes "0" joined to a temporary string for an overlapping copy
// (its bug 105651) and warns.
std::string Dva(int v) {
    // Adds a leading zero only below ten, so Dva(7) gives "07" and Dva(12) gives "12".
    std::string text(v < 10 ? 1 : 0, '0');
    text += std::to_string(v);
    return text;
}

// Date part of days since 1899-12-30 as dd.mm.yyyy (no blanks, whatever the locale).
std::string Datum(double dny) {
    // A negative, NaN or too large day count is written as day 0, which comes out as 30.12.1899.
    if (!(dny >= 0 && dny < 2958466)) // up to 31.12.9999
        dny = 0;
    // Civil date from days since 1970-01-01.
    long long z = static_cast<long long>(std::floor(dny)) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next civil year in this March-based count, hence the
    // added 1 when m is at most 2.
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    return Dva(static_cast<int>(d)) + "." + Dva(static_cast<int>(m)) + "." + std::to_string(y);
}

// Seconds as the time of day hh:mm:ss they reach past midnight.
std::string CasDne(double sekundy) {
    // Only the whole seconds of a finite positive value below 1e15 are used, taken modulo one day;
    // 3725.9 gives 3725, that is "01:02:05", and 90000 wraps to "01:00:00".
    long long s = std::isfinite(sekundy) && sekundy > 0 && sekundy < 1e15
                      ? static_cast<long long>(std::floor(sekundy)) % 86400
                      : 0;
    return Dva(static_cast<int>(s / 3600)) + ":" + Dva(static_cast<int>(s / 60 % 60)) + ":" +
           Dva(static_cast<int>(s % 60));
}

double HodnotaNeboNula(const TChannels& channels, int c) {
    // A missing channel gives 0, which Datum writes as 30.12.1899 and CasDne writes as 00:00:00.
    return channels.IsValidIndex(c) ? channels.GetItem(c).Aktualni() : 0.0;
}

// Channels 2 .. NMaxKanaly-1, each followed by ";".
std::string KanalyOdDvou(const TChannels& channels) {
    std::string s;
    // Channels 0 and 1 are left out here because callers write them as a date and a time
    // themselves.
    for (int c = 2; c < channels.NMaxKanaly(); ++c)
        s += HodnotaKanalu(channels.GetItem(c)) + ";";
    return s;
}

// A short name in the header must not split its column or line.
std::string Zkratka(std::string s) {
    // Keeps the header's column count equal to the data's: a ";" or a control character in a
    // channel's short name would add a column or break the line.
    for (char& ch : s)
        if (ch == ';' || static_cast<unsigned char>(ch) < 0x20)
            ch = '_';
    return s;
}

std::string Vytisknutelne(const std::string& s) {
    std::string r = s;
    // Replaces control characters and DEL with '?', so that a rejected name can be quoted in a log
    // message without breaking its line.
    for (char& ch : r)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = '?';
    return r;
}

// ---------------------------------------------------------------- parsing

bool CtiCislo(std::string_view token, double& v) {
    // Number parsing is left to ReadFileNumber and ReadInteger; these wrappers only give them
    // local names.
    return ReadFileNumber(token, v);
}

bool CtiCele(std::string_view token, long long& v) {
    return ReadInteger(token, v);
}

// Splits at any of the separators; a run of separators counts as one.
template <class F> void ProTokeny(std::string_view s, std::string_view oddelovace, F&& f) {
    // The callback returns false to stop early, and the callers use this to stop at the first bad
    // token; "  1  2 " yields "1" and then "2", and an empty or all-blank text yields no token.
    std::size_t i = 0;
    while (i < s.size()) {
        i = s.find_first_not_of(oddelovace, i);
        if (i == std::string_view::npos)
            return;
        std::size_t j = s.find_first_of(oddelovace, i);
        if (j == std::string_view::npos)
            j = s.size();
        if (!f(s.substr(i, j - i)))
            return;
        i = j;
    }
}

constexpr std::string_view Mezery = " \t";

// Line by line through a text; a final "\r" of a line is dropped.
class TRadky {
public:
    explicit TRadky(std::string_view text) : text_(text) {}
    bool Dalsi(std::string_view& radek) {
        if (pos_ >= text_.size())
            return false;
        // The last line needs no final "\n"; a text ending in "\n" yields no extra empty line,
        // because pos_ then reaches the size.
        std::size_t e = text_.find('\n', pos_);
        if (e == std::string_view::npos)
            e = text_.size();
        radek = text_.substr(pos_, e - pos_);
        if (!radek.empty() && radek.back() == '\r')
            radek.remove_suffix(1);
        // pos_ may land one past the end when no "\n" was found, which Dalsi and Zbyva both treat
        // as the end.
        pos_ = e + 1;
        // cislo_ is the 1-based number of the line last returned, used in error messages.
        ++cislo_;
        return true;
    }
    int Cislo() const { return cislo_; }
    // Counts the bytes not yet read, including the "\n" characters.
    std::size_t Zbyva() const { return pos_ >= text_.size() ? 0 : text_.size() - pos_; }
    long long ZbyvaRadku() const {
        if (pos_ >= text_.size())
            return 0;
        std::string_view rest = text_.substr(pos_);
        // Counts the lines not yet read: the "\n" characters plus one for a last line that has
        // none.
        return std::count(rest.begin(), rest.end(), '\n') + (rest.back() != '\n');
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int cislo_ = 0;
};

// Sets the message and returns false, so that a parser can fail with a single return statement.
bool Chyba(std::string& error, const std::string& text) {
    error = text;
    return false;
}

std::string NaRadku(int radek) {
    return " na řádku " + std::to_string(radek);
}

// The date the channel record starts with (dd.mm.yyyy); none for another text or the date of
// day 0, written for an output that had no time.
std::optional<double> DatumZaznamu(std::string_view radek) {
    // Only the text before the first blank, ";" or tab is looked at, and it must be exactly ten
    // characters with dots at positions 2 and 5.
    const std::string_view text = radek.substr(0, radek.find_first_of(" ;\t"));
    int d = 0, m = 0, y = 0;
    // from_chars must use up exactly n characters, so "1a" or "1 " in a day field fails; a sign is
    // caught by the range tests that follow.
    const auto cast = [&](std::size_t od, std::size_t n, int& v) {
        if (od + n > text.size())
            return false;
        const auto r = std::from_chars(text.data() + od, text.data() + od + n, v);
        return r.ec == std::errc() && r.ptr == text.data() + od + n;
    };
    // The day is checked only against 1..31, not against the month; the year test also rejects
    // 30.12.1899, the text Datum writes for day 0.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.' || !cast(0, 2, d) ||
        !cast(3, 2, m) || !cast(6, 4, y) || d < 1 || d > 31 || m < 1 || m > 12 || y < 1900)
        return std::nullopt;
    const double den = DenDatumu(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    // Anything DenDatumu does not turn into a positive day count is treated as no date.
    if (!(den > 0))
        return std::nullopt;
    return den;
}

// The progress line: cast length, model time (s) and output number. Only the model time is
// taken (the channel record carries the cast length); a line that gives none is no fault.
std::optional<double> ModelovyCasPrubehu(std::string_view radek) {
    int t = 0;
    std::optional<double> cas;
    // Only the second token is taken, and scanning stops after it, so "12345.0 600.0 3" gives
    // 600.0; a negative, non-finite or unreadable value leaves the result empty.
    ProTokeny(radek, Mezery, [&](std::string_view token) {
        double v = 0;
        if (t++ == 1 && CtiCislo(token, v) && std::isfinite(v) && v >= 0)
            cas = v;
        return t < 2;
    });
    return cas;
}

bool CtiPocty(TRadky& radky, TVysledkovySoubor& out, std::string& error) {
    std::string_view radek;
    if (!radky.Dalsi(radek))
        return Chyba(error, "chybí počty uzlů");
    std::vector<long long> n;
    bool ok = true;
    // Parsing stops at the first token that is not an integer, and n then holds a count other than
    // three or ok is false, so either way the line is rejected.
    ProTokeny(radek, Mezery, [&](std::string_view t) {
        long long v = 0;
        ok = CtiCele(t, v);
        n.push_back(v);
        return ok;
    });
    if (!ok || n.size() != 3)
        return Chyba(error, "chybné počty uzlů" + NaRadku(radky.Cislo()));
    // At least two nodes are needed in each direction, because the sizes below are computed from
    // (n - 1) steps.
    for (long long v : n)
        if (v < 2 || v > MaxUzlu)
            return Chyba(error, "nepřípustný počet uzlů " + std::to_string(v));
    out.nw = static_cast<int>(n[0]);
    out.nh = static_cast<int>(n[1]);
    out.nz = static_cast<int>(n[2]);
    return true;
}

bool CtiKroky(TRadky& radky, TVysledkovySoubor& out, std::string& error) {
    std::string_view radek;
    if (!radky.Dalsi(radek))
        return Chyba(error, "chybí kroky sítě");
    std::vector<double> d;
    bool ok = true;
    ProTokeny(radek, Mezery, [&](std::string_view t) {
        double v = 0;
        // Zero and negative steps already fail here; the range test below covers the rest,
        // including the check that the value is a number.
        ok = CtiCislo(t, v) && v > 0;
        d.push_back(v);
        return ok;
    });
    if (!ok || d.size() != 3)
        return Chyba(error, "chybné kroky sítě" + NaRadku(radky.Cislo()));
    out.dw = d[0];
    out.dh = d[1];
    out.dz = d[2];
    for (double krok : d)
        if (!(krok >= MinKrokSite && krok <= MaxKrokSite))
            return Chyba(error, "nepřípustný krok sítě " + FormatFixed(krok, 0, 5) +
                                    " mm (kroky sítě leží mezi 0.1 a 10000 mm)" +
                                    NaRadku(radky.Cislo()));
    // The slab's sizes follow from the counts and steps.
    if (!(2.0 * (out.nw - 1) * out.dw <= MaxPrurez && (out.nh - 1) * out.dh <= MaxPrurez &&
          (out.nz - 1) * out.dz <= MaxDelka))
        return Chyba(error, "nepřípustné rozměry sítě (šířka a tloušťka nejvýše 10000 mm, délka "
                            "nejvýše 100000 mm)" +
                                NaRadku(radky.Cislo()));
    return true;
}

// A grid the program accepts: no more nodes than the largest one.
bool SitPrijata(const TVysledkovySoubor& f, std::string& error) {
    // Divides by nz instead of multiplying all three counts; nz is at least 2 here because
    // CtiPocty ran first.
    if (static_cast<long long>(f.nw) * f.nh <= TSlab::MaxUzlu / f.nz)
        return true;
    return Chyba(error, "síť má víc uzlů, než program přijímá (nejvýše " +
                            std::to_string(TSlab::MaxUzlu) + ")");
}

// The blocks the counts announce must fit the rest of the text: a position line and nh
// lines per slice, each temperature taking at least two characters.
bool DelkaOdpovida(const TRadky& radky, const TVysledkovySoubor& f, std::string& error) {
    // Checked before CtiTeploty allocates nw*nh*nz values, so that a short file with large counts
    // is rejected without allocating that memory; for example, counts of 1000 each need at least
    // 2e9 remaining bytes.
    const long long radku = static_cast<long long>(f.nz) * (f.nh + 1);
    const long long uzlu = static_cast<long long>(f.nw) * f.nh;
    const long long zbyva = static_cast<long long>(radky.Zbyva());
    // A temperature needs at least one digit and one separator, hence the factor of two; the test
    // on lines needs nz*(nh+1) lines still to come.
    if (radku > zbyva || uzlu * 2 > zbyva || uzlu * f.nz > zbyva / 2 || radku > radky.ZbyvaRadku())
        return Chyba(error, "soubor je kratší, než udávají počty uzlů");
    return true;
}

bool CtiTeploty(TRadky& radky, TVysledkovySoubor& out, std::string& error) {
    // Temperatures are stored slice by slice, then row by row, with i changing fastest, the same
    // order ResultText writes them in.
    out.Teploty.assign(static_cast<std::size_t>(out.nw) * out.nh * out.nz, 0.0);
    std::size_t idx = 0;
    std::string_view radek;
    for (int k = 0; k < out.nz; ++k) {
        if (!radky.Dalsi(radek)) // the slice position is not read back
            return Chyba(error, "soubor je zkrácen");
        for (int j = 0; j < out.nh; ++j) {
            if (!radky.Dalsi(radek))
                return Chyba(error, "soubor je zkrácen");
            int n = 0;
            bool ok = true;
            ProTokeny(radek, Mezery, [&](std::string_view t) {
                double v = 0;
                // A row with more than nw values stops at the extra value, and a row with fewer is
                // caught by the count check below; either one rejects the file.
                ok = n < out.nw && CtiCislo(t, v);
                if (ok)
                    out.Teploty[idx + static_cast<std::size_t>(n++)] = v;
                return ok;
            });
            if (!ok || n != out.nw)
                return Chyba(error, "chybné teploty" + NaRadku(radky.Cislo()));
            idx += static_cast<std::size_t>(out.nw);
        }
    }
    return true;
}

bool CtiSoubor(const std::filesystem::path& soubor, std::string& text, std::string& error) {
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    const std::uintmax_t velikost = std::filesystem::file_size(soubor, ec);
    if (ec)
        return Chyba(error, "soubor nelze číst");
    if (velikost > MaxVelikostVysledku)
        return Chyba(error, "soubor je příliš velký (" + std::to_string(velikost) +
                                " B, výsledkový soubor má nejvýše " +
                                std::to_string(MaxVelikostVysledku) + " B)");
    std::ifstream in(soubor, std::ios::binary);
    if (!in)
        return Chyba(error, "soubor nelze otevřít");
    text.assign(static_cast<std::size_t>(velikost), '\0');
    in.read(text.data(), static_cast<std::streamsize>(velikost));
    // The string is cut to the bytes actually read, in case the file got shorter between file_size
    // and the read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

// ---------------------------------------------------------------- restart file

void PridejLE(std::string& out, std::uint64_t v, int bytes) {
    // Writes the low bytes first, so the file's byte order does not depend on the host.
    for (int b = 0; b < bytes; ++b)
        out.push_back(static_cast<char>((v >> (8 * b)) & 0xff));
}

// The inverse of PridejLE: p must point to at least `bytes` readable bytes.
std::uint64_t CtiLE(const char* p, int bytes) {
    std::uint64_t v = 0;
    for (int b = 0; b < bytes; ++b)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[b])) << (8 * b);
    return v;
}

} // namespace

// ---------------------------------------------------------------- names

namespace {

// Bytes of the UTF-8 sequence that begins with b; 0 for a byte no sequence begins with.
std::size_t DelkaSekvence(unsigned char b) {
    // Bytes 0x80..0xC1 are continuation bytes or leads that only form overlong two-byte sequences,
    // and 0xF5 and above would give points beyond U+10FFFF, so they all give 0.
    if (b < 0x80)
        return 1;
    if (b >= 0xc2 && b < 0xe0)
        return 2;
    if (b >= 0xe0 && b < 0xf0)
        return 3;
    if (b >= 0xf0 && b < 0xf5)
        return 4;
    return 0;
}

// Code points of valid UTF-8 text; -1 when the text is not valid UTF-8 (a cut sequence, an
// overlong form, a surrogate or a point beyond U+10FFFF).
long ZnakuUtf8(const std::string& text) {
    long znaku = 0;
    // znaku is incremented once per sequence, so the result counts code points, not bytes.
    for (std::size_t i = 0; i < text.size(); ++znaku) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t delka = DelkaSekvence(b);
        if (delka == 0 || i + delka > text.size())
            return -1;
        for (std::size_t k = 1; k < delka; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return -1;
        // The second byte tells the invalid cases apart: after E0, below A0 is overlong; after ED,
        // A0 and above are surrogates; after F0, below 90 is overlong; after F4, 90 and above is
        // beyond U+10FFFF.
        const auto b1 = static_cast<unsigned char>(delka > 1 ? text[i + 1] : 0);
        if ((b == 0xe0 && b1 < 0xa0) || (b == 0xed && b1 >= 0xa0) || (b == 0xf0 && b1 < 0x90) ||
            (b == 0xf4 && b1 >= 0x90))
            return -1;
        i += delka;
    }
    return znaku;
}

} // namespace

// An empty result means the name is accepted; the path checks come before the UTF-8 check, so a
// name with "/" gets the separator reason even when it is also invalid UTF-8.
std::string DuvodIdTavby(const std::string& meltage) {
    if (meltage.empty())
        return "nelze použít v názvu souboru: je prázdné";
    if (meltage.find("..") != std::string::npos ||
        std::any_of(meltage.begin(), meltage.end(), [](char ch) {
            const auto u = static_cast<unsigned char>(ch);
            return ch == '/' || ch == '\\' || u < 0x20 || u == 0x7f;
        }))
        return "nelze použít v názvu souboru: obsahuje oddělovač složek, \"..\" nebo řídicí znak";
    const long znaku = ZnakuUtf8(meltage);
    if (znaku < 0)
        return "není platný text UTF-8";
    // The limit counts code points, so a name of accented letters may take more bytes than
    // MaxZnakuIdTavby.
    if (znaku > MaxZnakuIdTavby)
        return "má " + std::to_string(znaku) + " znaků, sloupec TAVBA databáze pojme nejvýše " +
               std::to_string(MaxZnakuIdTavby);
    return {};
}

std::string OdmitnutiIdTavby(const std::string& meltage) {
    const std::string duvod = DuvodIdTavby(meltage);
    // The name is quoted through Vytisknutelne, so that a control character in it cannot break the
    // log line.
    return duvod.empty() ? duvod
                         : "Označení tavby \"" + Vytisknutelne(meltage) + "\" " + duvod;
}

// Logs the reason and returns false for a rejected name; both writers call it before building any
// file name from meltage.
bool PlatneIdTavby(const std::string& meltage) {
    const std::string zprava = OdmitnutiIdTavby(meltage);
    if (!zprava.empty())
        LogHlaseni(KodIdTavby, zprava);
    return zprava.empty();
}

std::filesystem::path NazevVysledku(const std::string& adrData, const std::string& meltage, int n) {
    return std::filesystem::path(adrData) / JmenoVysledku(meltage, n);
}

std::filesystem::path NazevZaznamu(const std::string& adrData, const std::string& meltage) {
    // The name is used as given, so callers check it with PlatneIdTavby first.
    return std::filesystem::path(adrData) / (meltage + ".CSV");
}

std::filesystem::path NazevEbin(const std::string& adrTmp) {
    return std::filesystem::path(adrTmp) / "E.BIN";
}

// ---------------------------------------------------------------- result file

std::string TTemperatureFile::ResultText(const TChannels& channels, const TSlab& slab) const {
    // The reserve estimate allows seven characters per temperature and one newline per row, plus
    // room for the four header lines.
    std::string s;
    s.reserve(static_cast<std::size_t>(std::max(nz, 0)) * std::max(nh, 0) *
                  (7 * static_cast<std::size_t>(std::max(nw, 0)) + 1) +
              8192);
    s += Datum(HodnotaNeboNula(channels, 0)) + ";" + CasDne(HodnotaNeboNula(channels, 1)) + ";" +
         KanalyOdDvou(channels) + "\n";
    const double big = 1e30;
    s += FormatFixed(Omezeno(odlitadelka_, -big, big), 15, 1) + " " +
         FormatFixed(Omezeno(AktualniCas, -big, big), 15, 1) + " " + Cislo(cislovypoctu, 15) + "\n";
    s += Cislo(nw, 5) + Cislo(nh, 5) + Cislo(nz, 5) + "\n";
    s += FormatFixed(Omezeno(slab.dw, -big, big), 12, 5) +
         FormatFixed(Omezeno(slab.dh, -big, big), 12, 5) +
         FormatFixed(Omezeno(slab.dz, -big, big), 12, 5) + "\n";
    // When the counts do not fit the field, zeros are written, so that the rows still match the
    // counts in the header.
    const bool uplne = CountsFitField();
    for (int k = 0; k < nz; ++k) {
        // Each slice starts with its position k*dz; CtiTeploty skips this line when reading.
        s += FormatFixed(Omezeno(k * slab.dz, -big, big), 12, 5) + "\n";
        for (int j = 0; j < nh; ++j) {
            for (int i = 0; i < nw; ++i)
                PridejTeplotu(s, uplne ? PoleTeplot(i, j, k) : 0.0);
            s += "\n";
        }
    }
    return s;
}

bool TTemperatureFile::SaveToFile(const TChannels& channels, const TSlab& slab,
                                  const std::string& adrData, const std::string& meltage) {
    if (!PlatneIdTavby(meltage))
        return false;
    // FileNameVysledky is set before the write, so it names the intended file even when the write
    // fails.
    FileNameVysledky = NazevVysledku(adrData, meltage, cislovypoctu).string();
    std::string error;
    // The text is written in one atomic step with mode 0644, so a reader never sees half a result
    // file.
    if (!WriteFileAtomic(FileNameVysledky, ResultText(channels, slab), 0644, &error)) {
        LogHlaseni(KodZapis, "Chyba zápisu souboru " + FileNameVysledky + ": " + error);
        return false;
    }
    return true;
}

bool TTemperatureFile::AppendToCSV(const TChannels& channels, const std::string& adrData,
                                   const std::string& meltage) const {
    if (!PlatneIdTavby(meltage))
        return false;
    const std::filesystem::path soubor = NazevZaznamu(adrData, meltage);
    // Unlike the result file, the second column here is the raw value of channel 1, in seconds
    // with three decimals, not a time of day.
    const std::string radek =
        Datum(HodnotaNeboNula(channels, 0)) + ";" +
        FormatFixed(Omezeno(HodnotaNeboNula(channels, 1), -1e15, 1e15), 12, 3) + ";" +
        KanalyOdDvou(channels) + "\n";
    std::string error;
    bool existuje = std::filesystem::exists(soubor);
    bool ok = false;
    // The header of short names is written only when the file is created, in the same write as the
    // first row.
    if (!existuje) {
        std::string hlavicka;
        for (int c = 0; c < channels.NMaxKanaly(); ++c)
            hlavicka += Zkratka(channels.GetItem(c).Zkratka) + ";";
        // If the file appeared in the meantime, CreateFileOnce sets existuje, and the row is
        // appended below instead of the header being written twice.
        ok = CreateFileOnce(soubor, hlavicka + "\n" + radek, existuje, 0644, &error);
    }
    if (existuje)
        ok = AppendLines(soubor, radek, &error);
    if (!ok)
        LogHlaseni(KodZapis, "Chyba zápisu souboru " + soubor.string() + ": " + error);
    return ok;
}

// ---------------------------------------------------------------- channel line

bool TTemperatureFile::ParseChannelLine(std::string_view line, std::vector<double>& values,
                                        std::string& error) {
    values.clear();
    int t = 0;
    bool ok = true;
    // Blanks, ";" and tabs all separate tokens, so the record reads the same from a result file or
    // from the CSV, and empty columns are skipped.
    ProTokeny(line, " ;\t", [&](std::string_view token) {
        // Tokens 0 and 1 are the date and time.
        if (t++ < 2)
            return true;
        double v = 0;
        ok = CtiCislo(token, v);
        if (ok)
            values.push_back(v);
        else
            error = "hodnota kanálu " + std::to_string(t - 1) + " není číslo";
        return ok;
    });
    // On failure nothing is returned in part: the values already read are dropped.
    if (!ok)
        values.clear();
    return ok;
}

bool TTemperatureFile::ReadChannelLine(std::string_view line, TChannels& channels) const {
    std::vector<double> values;
    std::string error;
    if (!ParseChannelLine(line, values, error)) {
        LogHlaseni(KodChybnySoubor, "Chybný záznam kanálů: " + error);
        return false;
    }
    // Values beyond the last channel are ignored, and channels past the last value keep their
    // current values.
    const int n = std::min(static_cast<int>(values.size()) + 2, channels.NMaxKanaly());
    for (int c = 2; c < n; ++c)
        channels.GetItem(c).SetFiltrovany(values[static_cast<std::size_t>(c - 2)]);
    return true;
}

// ---------------------------------------------------------------- reader

bool TTemperatureFile::ParseResultText(std::string_view text, TVysledkovySoubor& out,
                                       std::string& error) {
    // out is reset first, so that fields of an earlier parse never survive a failure.
    out = TVysledkovySoubor();
    // An archive or container of result files is not itself one.
    if (text.substr(0, 4) == std::string_view("PK\x03\x04", 4))
        return Chyba(error, "soubor je archiv, ne výsledkový soubor");
    TRadky radky(text);
    std::string_view prvni;
    if (!radky.Dalsi(prvni))
        return Chyba(error, "soubor je prázdný");
    // Without a channel record the first line is the progress line.
    std::string_view prubeh = prvni;
    // Only the length of the line decides: a first line over DelkaRadkuKanalu characters is taken
    // as a channel record, and the progress line must then follow it.
    if (prvni.size() > DelkaRadkuKanalu) {
        out.MaKanaly = true;
        if (!ParseChannelLine(prvni, out.Kanaly, error))
            return false;
        out.Datum = DatumZaznamu(prvni);
        if (!radky.Dalsi(prubeh))
            return Chyba(error, "soubor je zkrácen");
    }
    out.ModelovyCas = ModelovyCasPrubehu(prubeh);
    // The checks run in order, and each one relies on the previous ones: the steps follow the
    // counts, and the grid and length tests need both before any temperatures are allocated or
    // read.
    if (!CtiPocty(radky, out, error) || !CtiKroky(radky, out, error) || !SitPrijata(out, error) ||
        !DelkaOdpovida(radky, out, error))
        return false;
    // Text after the last slice is not read and does not cause an error.
    return CtiTeploty(radky, out, error);
}

bool TTemperatureFile::ParseResultFile(const std::filesystem::path& file, TVysledkovySoubor& out,
                                       std::string& error) {
    std::string text;
    // Reading stops at the first error; the file's size is checked before its text is parsed.
    return CtiSoubor(file, text, error) && ParseResultText(text, out, error);
}

bool TTemperatureFile::ReadResultFile(TChannels& channels, TSlab& slab,
                                      const TVysledkovySoubor* precteny) {
    TVysledkovySoubor cteny;
    if (!precteny) {
        std::error_code ec;
        if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec)) {
            LogHlaseni(KodChybiSoubor, "Výsledkový soubor neexistuje: " + FileName);
            return false;
        }
        std::string error;
        if (!ParseResultFile(FileName, cteny, error)) {
            LogHlaseni(KodChybnySoubor, "Chybný výsledkový soubor " + FileName + ": " + error);
            return false;
        }
    }
    // precteny lets a caller pass a file that is already parsed; it is checked again below because
    // it does not come through ParseResultText here.
    const TVysledkovySoubor& f = precteny ? *precteny : cteny;
    if (f.nw < 2 || f.nh < 2 || f.nz < 2 ||
        f.Teploty.size() != static_cast<std::size_t>(f.nw) * f.nh * f.nz) {
        LogHlaseni(KodChybnySoubor, "Chybný výsledkový soubor " + FileName + ": neúplná data");
        return false;
    }
    // Everything checked: now the channels, the field and the slab change.
    const int n = std::min(static_cast<int>(f.Kanaly.size()) + 2, channels.NMaxKanaly());
    for (int c = 2; c < n; ++c)
        channels.GetItem(c).SetFiltrovany(f.Kanaly[static_cast<std::size_t>(c - 2)]);
    // The record's own time columns are a date and a time of day; the model time of the
    // output is the progress line's. The output's time is its date alone (never the time of
    // an output shown before), marked as keeping no time of day.
    if (channels.IsValidIndex(Kanal::Cas)) {
        channels.GetItem(Kanal::Cas).SetFiltrovany(f.Datum.value_or(0.0));
        channels.GetItem(Kanal::Cas).BezCasuDne = true;
    }
    // A progress line without a model time leaves that channel as it was.
    if (f.ModelovyCas && channels.IsValidIndex(Kanal::ModelovyCas))
        channels.GetItem(Kanal::ModelovyCas).SetFiltrovany(*f.ModelovyCas);
    nw = f.nw;
    nh = f.nh;
    nz = f.nz;
    // The fields get one extra node in each direction over the counts; only the first nw*nh*nz
    // nodes are filled from the file.
    PoleEntalpie.Resize(nw + 1, nh + 1, nz + 1);
    PoleTeplot.Resize(nw + 1, nh + 1, nz + 1);
    SizeTuhnuti(nw + 1, nh + 1);
    EntalpieRezu.assign(std::size_t(nz) + 1, 0.0);
    OdvedeneTeplo.assign(std::size_t(nz) + 1, 0.0);
    std::size_t idx = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < nh; ++j)
            for (int i = 0; i < nw; ++i)
                PoleTeplot(i, j, k) = f.Teploty[idx++];
    slab.nw = nw;
    slab.nh = nh;
    slab.nz = nz;
    // Sizes are derived the same way CtiKroky checks them; for example, nw = 51 and dw = 10 give a
    // width of 1000 mm.
    slab.Width = 2.0 * (nw - 1) * f.dw;
    slab.Height = (nh - 1) * f.dh;
    slab.delka = (nz - 1) * f.dz;
    slab.ComputeSpacing();
    maxIZ_ = nz;
    return true;
}

namespace {

// Copies only the node counts, steps and sizes; the rest of the slab keeps what ChannelsToModel
// gave it.
void PrevezmiSit(TSlab& slab, const TSlab& sit) {
    slab.nw = sit.nw;
    slab.nh = sit.nh;
    slab.nz = sit.nz;
    slab.dw = sit.dw;
    slab.dh = sit.dh;
    slab.dz = sit.dz;
    slab.Width = sit.Width;
    slab.Height = sit.Height;
    slab.delka = sit.delka;
}

} // namespace

// Does nothing when the counts do not fit the field, so PoleEntalpie is never indexed out of
// range.
void TTemperatureFile::EntalpieZTeplot(const ToMaterial& material) {
    if (!CountsFitField())
        return;
    const TSolverMaterialTables tab = material.SolverTables();
    const int posledni = TSolverMaterialTables::Size - 1;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < nh; ++j)
            for (int i = 0; i < nw; ++i) {
                // The temperature indexes the Hv table by its whole part, clamped to 0..Size-1;
                // for example, t = 1500.4 gives Hv[1500] + 0.4*(Hv[1501] - Hv[1500]).
                const double t = std::clamp(PoleTeplot(i, j, k), 0.0, double(posledni));
                // m stops at Size-2, so m + 1 stays in the table, and t at the top end still gives
                // Hv[Size-1] exactly.
                const int m = std::min(static_cast<int>(t), posledni - 1);
                PoleEntalpie(i, j, k) = tab.Hv[m] + (t - m) * (tab.Hv[m + 1] - tab.Hv[m]);
            }
}

bool TTemperatureFile::LoadFromFile(const TEvalueModel& model, const std::function<void()>& okraj,
                                    const TVysledkovySoubor* precteny) {
    // On failure nothing in the model has changed, because ReadResultFile changes it only after
    // all its checks.
    if (!ReadResultFile(model.Channels, model.Slab, precteny))
        return false;
    // The grid from the file is saved here, because ChannelsToModel may set slab sizes from the
    // channels and PrevezmiSit restores the grid afterwards.
    const TSlab sit = model.Slab;
    TEvalue evalue({model.Channels, model.Setting, model.Slab, model.Technology, model.Mould,
                    model.SekudarniChlazeni, model.Material, *this, model.Db});
    evalue.ChannelsToModel();
    // The field has the file's grid; a slab size from the channels must not give the slab
    // another one.
    PrevezmiSit(model.Slab, sit);
    // okraj runs after the grid is restored and before enthalpies are computed from temperatures.
    if (okraj)
        okraj();
    // The enthalpies, the extreme temperatures and the solidification are derived from the loaded
    // temperatures in that order, and only then are the results passed back to the channels.
    EntalpieZTeplot(model.Material);
    ComputeTminTmax();
    const TSlab& s = model.Slab;
    TTuhnutiInputs in;
    in.Tlikvidus = model.Material.StoredTlikvidus();
    in.TSolidus = model.Material.StoredTSolidus();
    in.CastSpeed = model.Technology.CastSpeed;
    in.Level = model.Technology.Level;
    in.PolohaPyr1 = model.Setting.PolohaPyr1;
    in.PolohaPyr2 = model.Setting.PolohaPyr2;
    ComputeTuhnuti({nw, nh, nz, s.dw, s.dh, s.dz, s.Height}, in);
    evalue.FieldToChannels();
    return true;
}

// ---------------------------------------------------------------- restart file

void TTemperatureFile::FillEntalpie(double value) {
    // Does nothing unless the field holds every node the counts name.
    if (nw < 1 || nh < 1 || nz < 1 || !PoleEntalpie.Contains(nw - 1, nh - 1, nz - 1))
        return;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < nh; ++j)
            for (int i = 0; i < nw; ++i)
                PoleEntalpie(i, j, k) = value;
}

bool TTemperatureFile::SaveEbin(const std::string& adrTmp, std::string* chyba) const {
    const std::filesystem::path soubor = NazevEbin(adrTmp);
    const bool uplne = CountsFitField();
    // When the counts do not fit the field, the file still gets written, with zero counts and no
    // values, which LoadEbin will reject as not matching the grid.
    const int n1 = uplne ? nw : 0, n2 = uplne ? nh : 0, n3 = uplne ? nz : 0;
    std::string data;
    // The layout is three 32-bit little-endian counts, then one 64-bit double per node in the
    // order k, j, i with i fastest; for example, a 3x3x3 grid takes 12 + 27*8 = 228 bytes.
    data.reserve(12 + static_cast<std::size_t>(n1) * n2 * n3 * 8);
    for (int n : {n1, n2, n3})
        PridejLE(data, static_cast<std::uint32_t>(n), 4);
    for (int k = 0; k < n3; ++k)
        for (int j = 0; j < n2; ++j)
            for (int i = 0; i < n1; ++i)
                PridejLE(data, std::bit_cast<std::uint64_t>(PoleEntalpie(i, j, k)), 8);
    std::string error;
    if (!WriteFileAtomic(soubor, data, 0644, &error)) {
        LogHlaseni(KodZapis, "Chyba zápisu souboru " + soubor.string() + ": " + error);
        if (chyba)
            *chyba = error;
        return false;
    }
    return true;
}

void TTemperatureFile::LoadEbin(const std::string& adrTmp, double value) {
    // The field is filled with `value` first, so that every early return leaves a uniform field.
    FillEntalpie(value);
    const std::filesystem::path soubor = NazevEbin(adrTmp);
    std::error_code ec;
    // A missing file returns quietly, without a log message.
    if (!std::filesystem::is_regular_file(soubor, ec) || !CountsFitField() || nw < 1 || nh < 1 ||
        nz < 1)
        return;
    std::string data, error;
    const std::size_t uzlu = static_cast<std::size_t>(nw) * nh * nz;
    bool ok = CtiSoubor(soubor, data, error) && data.size() >= 12;
    // The three counts must match the current grid exactly; bytes beyond the last node are allowed
    // and ignored.
    ok = ok && static_cast<std::int32_t>(CtiLE(data.data(), 4)) == nw &&
         static_cast<std::int32_t>(CtiLE(data.data() + 4, 4)) == nh &&
         static_cast<std::int32_t>(CtiLE(data.data() + 8, 4)) == nz &&
         (data.size() - 12) / 8 >= uzlu;
    std::vector<double> h;
    if (ok) {
        h.resize(uzlu);
        // Values are collected in h and reading stops at the first NaN or infinity, so a bad file
        // never leaves a partly loaded field.
        for (std::size_t u = 0; u < uzlu && ok; ++u) {
            h[u] = std::bit_cast<double>(CtiLE(data.data() + 12 + 8 * u, 8));
            ok = std::isfinite(h[u]);
        }
    }
    if (!ok) {
        LogHlaseni(KodEbin, "Soubor " + soubor.string() +
                                " neodpovídá síti, výpočet začíná ze stejnoměrného pole");
        return;
    }
    std::size_t u = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < nh; ++j)
            for (int i = 0; i < nw; ++i)
                PoleEntalpie(i, j, k) = h[u++];
}
