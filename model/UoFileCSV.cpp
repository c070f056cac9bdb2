#include "model/UoFileCSV.h"

#include "model/UoDef.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

bool isSeparator(char c) {
    return c == ' ' || c == ';' || c == '\t' || c == '\r';
}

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

bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + ((m == 2 && leap) ? 1 : 0);
}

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
    return tok.size() == 2 && tok[1].find(':') == std::string::npos && CtiCislo(tok[1]);
}

bool TFileCSV::ParseLine(std::size_t r, const std::string& line, int nMaxKanaly) {
    std::vector<std::string> tok = tokens(line, nMaxKanaly);
    if (tok.size() >= 2) {
        const bool ok =
            Zaznam ? CtiCislo(tok[1], &Casy[r]) : ParseDateTime(tok[0], tok[1], Casy[r]);
        if (!ok)
            return false;
    }
    // A plant file's first value is column 3; a record's token c is channel c.
    const std::size_t posun = Zaznam ? 0 : 1;
    for (std::size_t j = 2; j < tok.size(); ++j) {
        std::size_t column = j + posun;
        if (column >= static_cast<std::size_t>(Sloupcu))
            break;
        double v = 0;
        CtiCislo(tok[j], &v); // an unreadable value stays 0
        Hodnoty[r][column] = std::isfinite(v) ? v : 0.0;
    }
    return true;
}

bool TFileCSV::LoadFromFile(int nMaxKanaly) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        return true;
    Casy.clear();
    Hodnoty.clear();
    pocet = 0;
    Zaznam = false;
    std::string line;
    std::getline(in, line); // the header
    for (std::size_t cisloRadku = 2; std::getline(in, line); ++cisloRadku) {
        if (tokens(line, 1).empty())
            continue;
        if (Hodnoty.empty())
            Zaznam = JeRadekZaznamu(line);
        Casy.push_back(0.0);
        Hodnoty.emplace_back();
        Hodnoty.back().fill(0.0);
        if (!ParseLine(Hodnoty.size() - 1, line, nMaxKanaly)) {
            LogHlaseni(1180, "Chybné datum nebo čas na řádku " + std::to_string(cisloRadku) +
                                 " souboru " + FileName);
            Casy.pop_back();
            Hodnoty.pop_back();
            Hodnoty.shrink_to_fit();
            return false;
        }
        pocet = static_cast<int>(Hodnoty.size());
    }
    Casy.shrink_to_fit();
    Hodnoty.shrink_to_fit();
    return true;
}

namespace {
// The largest magnitude of a column, 1 for a column of zeros.
double Meritko(const std::vector<TFileCSV::TRadek>& hodnoty, int n, std::size_t c) {
    double m = 0;
    for (int r = 0; r < n; ++r)
        m = std::max(m, std::fabs(hodnoty[static_cast<std::size_t>(r)][c]));
    return m > 0 ? m : 1.0;
}

double Konecne(double x) {
    constexpr double nejvetsi = std::numeric_limits<double>::max();
    return std::clamp(x, -nejvetsi, nejvetsi);
}
} // namespace

bool TFileCSV::ComputeStatistika() {
    for (TRadek* t :
         {&Prumer, &Min, &Max, &PrumOdchylka, &SmerOdchylka, &Rozptyl, &Sklon, &Spicatost})
        t->fill(0.0);
    const int n = pocet;
    if (n < 2)
        return false;
    for (std::size_t c = 3; c < static_cast<std::size_t>(Sloupcu); ++c) {
        // Sums of the scaled values y = x / k cannot overflow.
        const double k = Meritko(Hodnoty, n, c);
        double sum = 0, lo = 1e10, hi = -1e10;
        for (int r = 0; r < n; ++r) {
            double x = Hodnoty[static_cast<std::size_t>(r)][c];
            sum += x / k;
            lo = x < lo ? x : lo;
            hi = x > hi ? x : hi;
        }
        const double m = sum / n;
        double sAbs = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        for (int r = 0; r < n; ++r) {
            double d = Hodnoty[static_cast<std::size_t>(r)][c] / k - m;
            sAbs += std::fabs(d);
            s1 += d;
            s2 += d * d;
            s3 += d * d * d;
            s4 += d * d * d * d;
        }
        Prumer[c] = m * k;
        Min[c] = lo;
        Max[c] = hi;
        PrumOdchylka[c] = sAbs / n * k;
        // The correction term can leave a tiny negative value for a near-constant column.
        const double rozptyl = std::max(0.0, (s2 - s1 * s1 / n) / (n - 1));
        Rozptyl[c] = Konecne(rozptyl * k * k);
        SmerOdchylka[c] = Konecne(std::sqrt(rozptyl) * k);
        if (rozptyl != 0.0) {
            const double sigma = std::sqrt(rozptyl);
            Sklon[c] = s3 / (n * sigma * sigma * sigma);
            Spicatost[c] = s4 / (n * rozptyl * rozptyl) - 3.0;
        }
    }
    return true;
}
