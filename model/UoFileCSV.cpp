/*
 * Reads a text file of timed rows into flat storage and computes per-column statistics over it.
 * LoadFromFile first checks the memory the file would need, skips the header, and lets the first
 * data row decide whether the file is a record (its second token is a plain number) or a plant
 * file (date and time tokens). ParseLine then appends each row's time to Casy, its values to
 * Hodnoty and the row's end offset to Zacatky, widening sirka_. ComputeStatistika reads those rows
 * back through ProHodnoty in three passes: scale, sums and extremes, then central moments.
 * Vyprazdni resets all of this shared state.
 */
#include "model/UoFileCSV.h"

#include "model/UoDef.h"
#include "platform/MemoryInfo.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {
// A whole token as a number of a file of the system; false when it is none.
bool CtiCislo(const std::string& t, double* out = nullptr) {
    double v = 0;
    if (!ReadFileNumber(t, v))
        return false;
    if (out)
        *out = v;
    return true;
}

// The carriage return counts as a separator so that a CRLF line's trailing '\r' never ends up in
// its last token.
bool isSeparator(char c) {
    return c == ' ' || c == ';' || c == '\t' || c == '\r';
}

// Runs of separators count as one, so empty fields vanish. For example, "a;;b" gives {"a","b"}. At
// most maxTokens tokens are taken, and each is cut to 255 characters.
std::vector<std::string> tokens(const std::string& line, int maxTokens) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size() && static_cast<int>(out.size()) < maxTokens) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::size_t start = i;
        while (i < line.size() && !isSeparator(line[i]))
            ++i;
        out.push_back(line.substr(start, std::min<std::size_t>(i - start, 255)));
    }
    return out;
}

// Each part must be a whole int with nothing left over. An empty part, as in "1..2" or after a
// trailing separator, fails because from_chars rejects it. "30.12.1899" gives {30,12,1899}.
bool parseInts(const std::string& text, char sep, std::vector<int>& parts) {
    parts.clear();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(sep, pos);
        if (end == std::string::npos)
            end = text.size();
        int v = 0;
        auto res = std::from_chars(text.data() + pos, text.data() + end, v);
        if (res.ec != std::errc() || res.ptr != text.data() + end)
            return false;
        parts.push_back(v);
        pos = end + 1;
    }
    return true;
}

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
long daysFromEpoch(int y, int m, int d) {
    // Counts days in 400-year eras of 146097 days, with years starting in March so the leap day
    // comes last. Only the difference is used, so 1899-12-30 gives 0 and 1900-01-01 gives 2.
    auto civil = [](int yy, int mm, int dd) {
        yy -= mm <= 2;
        const long era = (yy >= 0 ? yy : yy - 399) / 400;
        const long yoe = yy - era * 400;
        const long doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe;
    };
    return civil(y, m, d) - civil(1899, 12, 30);
}

// Applies the Gregorian leap rule: 29.2.1900 fails and 29.2.2000 passes.
bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + ((m == 2 && leap) ? 1 : 0);
}

// Accepts d.m.y or y-m-d. For example, "31.12.1899" and "1899-12-31" both give 1 day.
bool parseDate(const std::string& text, long& days) {
    std::vector<int> p;
    int y = 0, m = 0, d = 0;
    if (parseInts(text, '.', p) && p.size() == 3) {
        d = p[0], m = p[1], y = p[2];
    } else if (parseInts(text, '-', p) && p.size() == 3) {
        y = p[0], m = p[1], d = p[2];
    } else {
        return false;
    }
    if (!validDate(y, m, d))
        return false;
    days = daysFromEpoch(y, m, d);
    return true;
}

// Accepts h:mm or h:mm:ss, where the seconds may have a fraction. For example, "12:30" gives
// 45000/86400 = 0.520833. A field out of range fails.
bool parseTime(const std::string& text, double& fraction) {
    std::size_t c1 = text.find(':');
    if (c1 == std::string::npos)
        return false;
    std::size_t c2 = text.find(':', c1 + 1);
    int h = 0, mi = 0;
    double s = 0;
    auto ok = [](auto res, const char* end) { return res.ec == std::errc() && res.ptr == end; };
    const char* b = text.data();
    if (!ok(std::from_chars(b, b + c1, h), b + c1))
        return false;
    std::size_t mEnd = c2 == std::string::npos ? text.size() : c2;
    if (!ok(std::from_chars(b + c1 + 1, b + mEnd, mi), b + mEnd))
        return false;
    if (c2 != std::string::npos &&
        !ok(std::from_chars(b + c2 + 1, b + text.size(), s), b + text.size()))
        return false;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || !(s >= 0 && s < 60))
        return false;
    fraction = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    return true;
}
} // namespace

bool ParseDateTime(const std::string& date, const std::string& time, double& out) {
    long days = 0;
    double fraction = 0;
    if (!parseDate(date, days) || !parseTime(time, fraction))
        return false;
    // Days before the epoch keep the time of day positive, as date-time values do.
    out = days >= 0 ? days + fraction : days - fraction;
    return true;
}

bool TFileCSV::JeRadekZaznamu(const std::string& line) {
    const std::vector<std::string> tok = tokens(line, 2);
    // Only the first two tokens are read. A time token holds a colon, so a clock time never passes
    // as a record row.
    return tok.size() == 2 && tok[1].find(':') == std::string::npos && CtiCislo(tok[1]);
}

bool TFileCSV::ParseLine(const std::string& line, int nMaxKanaly) {
    std::vector<std::string> tok = tokens(line, nMaxKanaly);
    double cas = 0;
    // A row with a single token keeps time 0 and no values, but is still counted as a row.
    if (tok.size() >= 2) {
        const bool ok =
            Zaznam ? CtiCislo(tok[1], &cas) : ParseDateTime(tok[0], tok[1], cas);
        if (!ok)
            return false;
    }
    // A plant file's first value is column 3; a record's token c is channel c.
    int column = PrvniSloupec();
    // Values fill the columns from PrvniSloupec() onwards. Tokens beyond column Sloupcu are
    // dropped, and sirka_ becomes the widest row's last column + 1.
    for (std::size_t j = 2; j < tok.size() && column < Sloupcu; ++j, ++column) {
        double v = 0;
        CtiCislo(tok[j], &v); // an unreadable value stays 0
        Hodnoty.push_back(std::isfinite(v) ? v : 0.0);
        sirka_ = std::max(sirka_, column + 1);
    }
    Casy.push_back(cas);
    // Zacatky receives this row's end offset in Hodnoty, so each pair of consecutive entries
    // bounds one row's values.
    Zacatky.push_back(Hodnoty.size());
    pocet = static_cast<int>(Casy.size());
    return true;
}

void TFileCSV::Vyprazdni() {
    // Zacatky starts with 0, the first row's start, so it always holds one entry more than there
    // are rows. The file kind stays undecided until the first data row.
    Casy = {};
    Hodnoty = {};
    Zacatky = {0};
    pocet = 0;
    sirka_ = 0;
    Zaznam = false;
}

namespace {
// Number of lines read between two calls of the progress callback.
constexpr std::size_t RadkuNaDotaz = 4096;

// Whether the file, read whole, fits into the memory there is; when not, says so.
bool VejdeSe(const std::string& soubor, std::uint64_t dostupnaPamet) {
    std::error_code ec;
    const std::uint64_t velikost = std::filesystem::file_size(soubor, ec);
    // If the file size cannot be read, or the available memory is unknown (0), the load goes
    // ahead.
    if (ec || dostupnaPamet == 0)
        return true;
    const std::uint64_t odhad = TFileCSV::OdhadPameti(velikost);
    if (odhad <= dostupnaPamet)
        return true;
    constexpr double MiB = 1024.0 * 1024.0;
    const std::string text = FormatFixed(static_cast<double>(odhad) / MiB, 0, 0) +
                             " MiB paměti, volných je jen " +
                             FormatFixed(static_cast<double>(dostupnaPamet) / MiB, 0, 0) + " MiB";
    LogHlaseni(1180, "Soubor " + soubor + " je příliš velký a nebyl načten: zabral by až " + text);
    return false;
}
} // namespace

bool TFileCSV::LoadFromFile(int nMaxKanaly, const TPrubehCSV& prubeh, std::uint64_t dostupnaPamet) {
    std::ifstream in(FileName, std::ios::binary);
    // A file that cannot be opened returns true and keeps the previous contents. A file too large
    // to load returns false before anything is cleared.
    if (!in)
        return true;
    if (!VejdeSe(FileName, dostupnaPamet ? dostupnaPamet : AvailableMemory()))
        return false;
    Vyprazdni();
    std::error_code ec;
    const std::uint64_t velikost = std::filesystem::file_size(FileName, ec);
    std::string line;
    bool ok = true;
    std::getline(in, line); // the header
    for (std::size_t cisloRadku = 2; std::getline(in, line); ++cisloRadku) {
        // Every 4096th line passes the bytes read and the file size to the callback. A false
        // answer empties all the data and returns false.
        if (prubeh && cisloRadku % RadkuNaDotaz == 0 &&
            !prubeh(static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0)),
                    velikost)) {
            Vyprazdni();
            return false;
        }
        // Lines made only of separators are skipped.
        if (tokens(line, 1).empty())
            continue;
        // The first data row decides the kind for the whole file.
        if (Casy.empty())
            Zaznam = JeRadekZaznamu(line);
        // On a bad date or time the rows read so far stay loaded, but reading stops and the load
        // returns false.
        if (!ParseLine(line, nMaxKanaly)) {
            LogHlaseni(1180, "Chybné datum nebo čas na řádku " + std::to_string(cisloRadku) +
                                 " souboru " + FileName);
            ok = false;
            break;
        }
    }
    Casy.shrink_to_fit();
    Hodnoty.shrink_to_fit();
    Zacatky.shrink_to_fit();
    return ok;
}

namespace {
double Konecne(double x) {
    // Turns infinities into the largest finite magnitude, so an overflowing result stays finite.
    constexpr double nejvetsi = std::numeric_limits<double>::max();
    return std::clamp(x, -nejvetsi, nejvetsi);
}

// Calls f(c, x) for every record in order and every column c from 3 up to the widest
// record's end, with x = 0 where the record holds no value; the columns beyond hold only
// zeros. Each column thus sees its values in record order, as a column-wise pass would.
template <class F> void ProHodnoty(const TFileCSV& csv, F&& f) {
    // Columns from Sirka() up to Sloupcu are never visited, so their sums stay zero.
    const int konec = std::max(csv.Sirka(), 3);
    for (std::size_t r = 0; r < static_cast<std::size_t>(csv.pocet); ++r)
        for (int c = 3; c < konec; ++c)
            f(static_cast<std::size_t>(c), csv.Hodnota(r, c));
}
} // namespace

bool TFileCSV::ComputeStatistika() {
    for (TRadek* t :
         {&Prumer, &Min, &Max, &PrumOdchylka, &SmerOdchylka, &Rozptyl, &Sklon, &Spicatost})
        t->fill(0.0);
    const int n = pocet;
    // At least two rows are needed because the variance divides by n - 1. With fewer, every
    // statistic stays 0.
    if (n < 2)
        return false;
    // A column is scaled by its largest magnitude k first: sums of x / k cannot overflow.
    TRadek k{}, sum{}, sAbs{}, s1{}, s2{}, s3{}, s4{};
    // For example, values 2 and -4 give k = 4, scaled to 0.5 and -1. A column of zeros gets k = 1.
    ProHodnoty(*this, [&](std::size_t c, double x) { k[c] = std::max(k[c], std::fabs(x)); });
    for (double& m : k)
        m = m > 0 ? m : 1.0;
    TRadek lo, hi;
    lo.fill(1e10);
    hi.fill(-1e10);
    ProHodnoty(*this, [&](std::size_t c, double x) {
        sum[c] += x / k[c];
        lo[c] = x < lo[c] ? x : lo[c];
        hi[c] = x > hi[c] ? x : hi[c];
    });
    TRadek m{};
    for (std::size_t c = 0; c < m.size(); ++c)
        m[c] = sum[c] / n;
    // s1 would be zero in exact arithmetic. It is kept to correct the rounding of the mean in the
    // variance below.
    ProHodnoty(*this, [&](std::size_t c, double x) {
        const double d = x / k[c] - m[c];
        sAbs[c] += std::fabs(d);
        s1[c] += d;
        s2[c] += d * d;
        s3[c] += d * d * d;
        s4[c] += d * d * d * d;
    });
    for (std::size_t c = 3; c < static_cast<std::size_t>(Sloupcu); ++c) {
        // A column no record holds is all zeros: its minimum and maximum are 0.
        const bool nuly = static_cast<int>(c) >= Sirka();
        Prumer[c] = m[c] * k[c];
        Min[c] = nuly ? 0.0 : lo[c];
        Max[c] = nuly ? 0.0 : hi[c];
        PrumOdchylka[c] = sAbs[c] / n * k[c];
        // The correction term can leave a tiny negative value for a near-constant column.
        const double rozptyl = std::max(0.0, (s2[c] - s1[c] * s1[c] / n) / (n - 1));
        Rozptyl[c] = Konecne(rozptyl * k[c] * k[c]);
        SmerOdchylka[c] = Konecne(std::sqrt(rozptyl) * k[c]);
        // A constant column keeps a skewness and kurtosis of 0. Both divide by n rather than n -
        // 1, and neither is rescaled by k because they have no unit; 3 is subtracted from the
        // kurtosis.
        if (rozptyl != 0.0) {
            const double sigma = std::sqrt(rozptyl);
            Sklon[c] = s3[c] / (n * sigma * sigma * sigma);
            Spicatost[c] = s4[c] / (n * rozptyl * rozptyl) - 3.0;
        }
    }
    return true;
}
