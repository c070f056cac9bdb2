// The steel's thermophysical property model: formulas in temperature and composition,
// the property table with its interpolation, the IDS data readers (".um" files and the
// grade table's text) and the solver's material tables.
#include "model/UoMaterial.h"

#include "platform/NumberText.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

using E = TPrvek;

namespace {
constexpr int idx(TPrvek e) {
    return static_cast<int>(e);
}

// Display-table polynomials c0 + c1·T + c2·T² + c3·T³, T in °C.
constexpr double PolyVodivost[4] = {58.676, -0.051, 2.321e-05, -9.405e-11};
// IntegralKapacity integrates these same four coefficients, so changing them changes both the
// display specific heat and the display enthalpy built from it.
constexpr double PolyKapacita[4] = {392.035678, 1.12188, -0.00116357, 3.785874e-07};
constexpr double PolyHustota[4] = {7870.0, -0.448, 0.0002643, -1.551e-07};

// Horner's scheme, three multiplications. Example: PolyHustota at T = 0 gives 7870.
double Polynom(const double (&c)[4], double T) {
    return c[0] + T * (c[1] + T * (c[2] + T * c[3]));
}

// Enthalpy from 0 °C: the integral of the specific-heat polynomial.
double IntegralKapacity(double T) {
    const double* c = PolyKapacita;
    // This is the antiderivative with a zero constant, so the display enthalpy is 0 at 0 °C. Each
    // coefficient cₖ is divided by k + 1.
    return T * (c[0] + T * (c[1] / 2.0 + T * (c[2] / 3.0 + T * c[3] / 4.0)));
}

// Beyond any steel temperature: keeps a garbage argument from summing for ever.
constexpr double MaxStupenSumy = 1.0e7;

// Whole degrees 1..n summed by the formula enthalpy: T rounded, ties to even.
long StupneSumy(double T) {
    // Written as a negated comparison so that NaN, as well as anything below 1 °C, sums no
    // degrees.
    if (!(T >= 1.0))
        return 0;
    // With the default rounding mode, 1500.5 sums 1500 degrees and 1501.5 sums 1502. The cap keeps
    // a huge argument at ten million additions.
    return static_cast<long>(std::nearbyint(std::min(T, MaxStupenSumy)));
}

// The first pass stops at the first temperature below this threshold: 600 °C for a ".um" file, 1
// °C for the grade table's text.
constexpr double PrahSouboru = 600.0;
constexpr double PrahDatabaze = 1.0;
// Database text with fewer lines than this returns Kratka before anything is read.
constexpr std::size_t MinRadkuDatabaze = 10;
// The numeric columns map, in order, to temperature, enthalpy, specific heat, conductivity,
// density, then TabKontrakce, TabAlfa and TabViskozita.
constexpr int SloupcuCisel = 8;

struct TKlic {
    const char* klic;
    TPrvek prvek;
};
// Composition items of a header line: symbol padded to two characters, " =".
constexpr std::array<TKlic, 14> KliceHlavicky = {{{"C  =", E::C},
                                                  {"Si =", E::Si},
                                                  {"Mn =", E::Mn},
                                                  {"P  =", E::P},
                                                  {"S  =", E::S},
                                                  {"Cr =", E::Cr},
                                                  {"Ni =", E::Ni},
                                                  {"Cu =", E::Cu},
                                                  {"Mo =", E::Mo},
                                                  {"Al =", E::Al},
                                                  {"N  =", E::N},
                                                  {"Nb =", E::Nb},
                                                  {"Ti =", E::Ti},
                                                  {"V  =", E::V}}};

// Only blank and tab separate words. A trailing '\r' is removed earlier, by RadkyTextu.
bool Mezera(char ch) {
    return ch == ' ' || ch == '\t';
}

// The result views the argument's characters, so the argument must outlive it.
std::string_view Orizni(std::string_view s) {
    while (!s.empty() && Mezera(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Mezera(s.back()))
        s.remove_suffix(1);
    return s;
}

// A number of a material file: "." as decimal point, whatever the locale.
bool CtiCislo(std::string_view s, double& out) {
    return ReadFileNumber(s, out);
}

// Only a '#' in the very first column marks a header; an indented '#' line is read as data.
bool JeHlavicka(const std::string& line) {
    return !line.empty() && line.front() == '#';
}
bool JePrazdny(const std::string& line) {
    return Orizni(line).empty();
}

// Reads the composition items of one header line; false when a value is not a number.
bool CtiHlavicku(const std::string& line, TSlozeni& slozeni) {
    // Only the first occurrence of each key counts. A key missing from the line leaves that
    // element as it was.
    for (const TKlic& k : KliceHlavicky) {
        const std::size_t p = line.find(k.klic);
        if (p == std::string::npos)
            continue;
        // The value is the six characters starting one past the four-character key. Example: in "C
        // = 0.12 Si = 0.25" the C value is read from "0.12 S". Near the line's end fewer
        // characters are taken; a key at the very end yields an empty view.
        const std::string_view hodnota =
            p + 5 < line.size() ? std::string_view(line).substr(p + 5, 6) : std::string_view();
        if (!CtiCislo(hodnota, slozeni[idx(k.prvek)]))
            return false;
    }
    return true;
}

struct TRadekIds {
    std::array<double, SloupcuCisel> cisla{};
    std::string znacka;
};

// File data line: eight numbers, then the phase label (rest of the line).
bool CtiRadekSouboru(const std::string& line, TRadekIds& r) {
    // Each number is a run of non-blank characters after skipping blanks. A line with fewer than
    // eight words hands an empty word to CtiCislo.
    std::size_t i = 0;
    for (double& cislo : r.cisla) {
        while (i < line.size() && Mezera(line[i]))
            ++i;
        std::size_t end = i;
        while (end < line.size() && !Mezera(line[end]))
            ++end;
        if (!CtiCislo(std::string_view(line).substr(i, end - i), cislo))
            return false;
        i = end;
    }
    // The label is everything after the eighth number, trimmed, so it may contain blanks.
    r.znacka = std::string(Orizni(std::string_view(line).substr(i)));
    return true;
}

// Database data line: nine words; a word that is not a number reads 0.
void CtiRadekDatabaze(const std::string& line, TRadekIds& r) {
    // Unlike a file line, a database line never fails. Missing or non-numeric words become 0, and
    // the label is only the ninth word.
    const std::string radek(Orizni(line));
    for (int w = 0; w < SloupcuCisel; ++w) {
        double v = 0.0;
        r.cisla[w] = CtiCislo(ExtractWord(radek, w), v) ? v : 0.0;
    }
    r.znacka = ExtractWord(radek, SloupcuCisel);
    r.cisla[1] = std::max(r.cisla[1], 0.0); // negative enthalpy
}

// Labels shorter than three characters carry no phase.
bool MaFazi(const std::string& znacka, const char* faze) {
    // The phase is found as a substring, and one label can carry both phases. Example: "L" has no
    // phase, while "LIQ+SOL" sets both phase temperatures.
    return znacka.size() >= 3 && znacka.find(faze) != std::string::npos;
}

// The file name without folders, either separator.
std::string JmenoSouboru(const std::string& cesta) {
    // Example: "D:\mat\12050.um" gives "12050.um"; a name with no separator is returned unchanged.
    const std::size_t p = cesta.find_last_of("/\\");
    return p == std::string::npos ? cesta : cesta.substr(p + 1);
}

// A relative name lies in the material folder; a name from an old Windows installation
// ("D:\...") is looked up there by its file name.
std::filesystem::path CestaIds(const std::string& fileName,
                               const std::filesystem::path& adrMaterial) {
    // A backslash anywhere, or ':' as the second character, marks a Windows name. Otherwise an
    // absolute POSIX path is kept and a relative one is joined to adrMaterial.
    const bool windows =
        fileName.find('\\') != std::string::npos || (fileName.size() >= 2 && fileName[1] == ':');
    if (windows)
        return adrMaterial / JmenoSouboru(fileName);
    const std::filesystem::path p(fileName);
    return p.is_absolute() ? p : adrMaterial / p;
}

// Grade number from a file name such as "12050.um"; 99999 when the name is not a number.
int ZnackaZeJmena(const std::string& jmeno) {
    int v = 0;
    // Recompute calls this with the name already stripped of its extension, so "12050" gives
    // 12050.
    return ReadInteger(jmeno, v) ? v : 99999;
}

std::string NazevZeJmena(const std::string& fileName) {
    const std::string jmeno = JmenoSouboru(fileName);
    const std::size_t tecka = jmeno.find_last_of('.');
    // Only the last extension is removed. A name whose only dot is its first character is kept
    // whole: ".um" stays ".um".
    return tecka == std::string::npos || tecka == 0 ? jmeno : jmeno.substr(0, tecka);
}
} // namespace

// Example: "a\r\nb\n" gives {"a", "b"}, "a\n\nb" gives {"a", "", "b"}, and an empty text gives no
// lines. Only one '\r' directly before each '\n' is removed.
std::vector<std::string> ToMaterial::RadkyTextu(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// ---------------------------------------------------------------------------------------
// Formulas

double ToMaterial::TStav::ComputeLatentni() const {
    // A quadratic in C and Mn, in kJ/kg, scaled to J/kg. Example: C = 0.2, Mn = 1.0 gives 252168.8
    // J/kg; C = Mn = 0 gives 253380.
    const double C = Prvek(E::C);
    const double Mn = Prvek(E::Mn);
    return 1000.0 *
           (253.38 - 58.06 * C + 136.93 * Mn - 3.78 * C * Mn - 0.08 * C * C - 125.77 * Mn * Mn);
}

// The liquidus is fetched before the solidus because the solidus rule uses the stored liquidus.
// Each call recomputes and stores both, which is why this method is not const.
double ToMaterial::TStav::ComputeHustota(double T) {
    const double TL = GetTlikvidus();
    const double TS = GetTSolidus();
    auto kapalna = [&](double t) {
        return (1600.0 - t) * 0.0008 + 6980.0 - 0.128 * Prvek(E::C) - 0.069 * Prvek(E::Si) -
               0.0035 * Prvek(E::Mn);
    };
    double rho;
    if (T <= TS) {
        rho = 7800.0;
    } else if (T >= TL) {
        rho = kapalna(T);
    } else {
        // f runs from 0 at the liquidus to 1 at the solidus. This branch is reached only when TS <
        // T < TL, so TL - TS is positive here. Example: TL = 1500, TS = 1450, C = Si = Mn = 0, T =
        // 1475 gives f = 0.5 and rho = 7390.04.
        const double f = (TL - T) / (TL - TS);
        rho = (1.0 - f) * kapalna(TL) + f * 7800.0;
    }
    return std::max(rho, 6000.0);
}

double ToMaterial::TStav::ComputeVodivost(double T) {
    const double TL = GetTlikvidus();
    const double TS = GetTSolidus();
    const double C = Prvek(E::C);
    const double Mn = Prvek(E::Mn);
    // The liquid value is 26. The solid and mushy values come from a composition formula, and any
    // result below 26 is replaced by the carbon-free cubic.
    double lambda = 26.0;
    if (T < TL) {
        const double pevna =
            45.79 - 0.055 * T - 6.323 * C + 75.586 * Mn + 2.4e-05 * T * T - 83.0 * Mn * Mn;
        if (T <= TS) {
            lambda = pevna;
        } else {
            const double f = (TL - T) / (TL - TS);
            lambda = (1.0 - f) * 26.0 + f * pevna;
        }
    }
    if (lambda < 26.0)
        lambda = 58.676491 - 0.051443 * T + 2.320847e-05 * T * T - 9.405061e-11 * T * T * T;
    return lambda;
}

double ToMaterial::TStav::ComputeKapacita(double T) {
    const double TL = GetTlikvidus();
    const double TS = GetTSolidus();
    const double C = Prvek(E::C);
    // The liquid value is 840. Example of the solid formula: C = 0.2 at 1000 °C gives 664.555
    // J/kgK. Results below 400 fall back to the carbon-free line.
    double c = 840.0;
    if (T < TL) {
        const double pevna = 0.192 * T + 487.955 - 103.0 * C + 130.0 * C * C;
        if (T <= TS) {
            c = pevna;
        } else {
            const double f = (TL - T) / (TL - TS);
            c = (1.0 - f) * 840.0 + f * pevna;
        }
    }
    if (c < 400.0)
        c = 0.192 * T + 487.955;
    return c;
}

// Enthalpy at T given the sum of the specific heat over the whole degrees up to T.
double ToMaterial::TStav::EntalpieZeSumy(double T, double suma) {
    // The latent heat is added in full from the liquidus up, and linearly between solidus and
    // liquidus. Example: TL = 1500, TS = 1450, latent 250000, T = 1475 adds 125000.
    const double TL = GetTlikvidus();
    const double TS = GetTSolidus();
    if (T >= TL)
        return ComputeLatentni() + suma;
    if (T > TS)
        return suma + ComputeLatentni() / (TL - TS) * (T - TS);
    return suma;
}

double ToMaterial::TStav::ComputeEntalpie(double T) {
    double suma = 0.0;
    // This is a 1 K rectangle rule over ComputeKapacita. Each term recomputes the liquidus and
    // solidus, so a call near 1600 °C makes about 1600 such evaluations; TabulkyResice avoids this
    // with a running sum.
    const long n = StupneSumy(T);
    for (long i = 1; i <= n; ++i)
        suma += ComputeKapacita(static_cast<double>(i));
    return EntalpieZeSumy(T, suma);
}

// ---------------------------------------------------------------------------------------
// Table interpolation and the solver functions

double ToMaterial::TStav::Interpol(const std::vector<double>& Y, double T) const {
    // Requires TabTeplota to rise over rows 0..Nteplot, and each column to hold Nteplot + 1 rows.
    // Below row 0 the result is Y[0]. Example: X = {0, 600, 610}, Y = {0, 500, 520}, T = 605 gives
    // 510.
    const std::vector<double>& X = Tab.TabTeplota;
    const int N = Nteplot;
    double y = Y[0];
    for (int i = 0; i < N; ++i) {
        // The half-open interval skips rows with equal temperatures, so a repeated temperature
        // never divides by zero.
        if (X[i] <= T && T < X[i + 1]) {
            y = Y[i] + (Y[i + 1] - Y[i]) / (X[i + 1] - X[i]) * (T - X[i]);
            break;
        }
    }
    // The loop never matches T == X[N], so this step also covers the top row itself.
    if (T >= X[N])
        y = Y[N];
    return y;
}

double ToMaterial::TStav::GetKapacita(double T) {
    // IDSYes alone chooses between interpolating the IDS table and evaluating the formulas. The
    // same test is repeated in each of the four functions.
    return IDSYes ? Interpol(Tab.TabKapacita, T) : ComputeKapacita(T);
}
double ToMaterial::TStav::GetVodivost(double T) {
    return IDSYes ? Interpol(Tab.TabVodivost, T) : ComputeVodivost(T);
}
double ToMaterial::TStav::GetHustota(double T) {
    return IDSYes ? Interpol(Tab.TabHustota, T) : ComputeHustota(T);
}
double ToMaterial::TStav::GetEntalpie(double T) {
    return IDSYes ? Interpol(Tab.TabEntalpie, T) : ComputeEntalpie(T);
}

// Each public function holds the lock for exactly one evaluation. The formula versions stay
// non-const because they store the recomputed phase temperatures.
#define ZORVIDA_FUNKCE(Jmeno)                                                                      \
    double ToMaterial::Jmeno(double T) {                                                           \
        std::lock_guard lock(mutex_);                                                              \
        return d_.Jmeno(T);                                                                        \
    }
ZORVIDA_FUNKCE(GetKapacita)
ZORVIDA_FUNKCE(GetVodivost)
ZORVIDA_FUNKCE(GetHustota)
ZORVIDA_FUNKCE(GetEntalpie)
ZORVIDA_FUNKCE(ComputeKapacita)
ZORVIDA_FUNKCE(ComputeVodivost)
ZORVIDA_FUNKCE(ComputeHustota)
ZORVIDA_FUNKCE(ComputeEntalpie)
#undef ZORVIDA_FUNKCE

#define ZORVIDA_INTERPOL(Jmeno, Sloupec)                                                           \
    double ToMaterial::Jmeno(double T) const {                                                     \
        std::lock_guard lock(mutex_);                                                              \
        return d_.Interpol(d_.Tab.Sloupec, T);                                                     \
    }
ZORVIDA_INTERPOL(InterpolKapacita, TabKapacita)
ZORVIDA_INTERPOL(InterpolVodivost, TabVodivost)
ZORVIDA_INTERPOL(InterpolHustota, TabHustota)
ZORVIDA_INTERPOL(InterpolEntalpie, TabEntalpie)
#undef ZORVIDA_INTERPOL

double ToMaterial::ComputeLatentni() const {
    std::lock_guard lock(mutex_);
    return d_.ComputeLatentni();
}

// ---------------------------------------------------------------------------------------
// Solver tables

TSolverMaterialTables ToMaterial::TStav::TabulkyResice() {
    // Row i holds whole degree i. Rows 1..Posledni are computed; row Posledni + 1 and row 0 are
    // then padded from their neighbours.
    constexpr int Posledni = TSolverMaterialTables::Size - 2; // 1600 °C
    TSolverMaterialTables t;
    t.Kapacita.assign(TSolverMaterialTables::Size, 0.0);
    t.Vodivost.assign(TSolverMaterialTables::Size, 0.0);
    t.Hustota.assign(TSolverMaterialTables::Size, 0.0);
    t.Hv.assign(TSolverMaterialTables::Size, 0.0);
    // Every row's volumetric enthalpy Hv uses this single density at 1000 °C, not the row's own
    // density.
    const double hustota1000 = GetHustota(1000.0);
    // Running sum of the specific heat: the formula enthalpy at each whole degree without
    // summing from 1 °C again (the same additions in the same order).
    double suma = 0.0;
    for (int i = 1; i <= Posledni; ++i) {
        const double T = i;
        t.Kapacita[i] = GetKapacita(T);
        t.Vodivost[i] = GetVodivost(T);
        t.Hustota[i] = GetHustota(T);
        double h;
        if (IDSYes) {
            h = Interpol(Tab.TabEntalpie, T);
        } else {
            // StupneSumy(i) is i for whole i, so this running sum equals ComputeEntalpie's sum at
            // each degree.
            suma += t.Kapacita[i];
            h = EntalpieZeSumy(T, suma);
        }
        t.Hv[i] = h * hustota1000;
    }
    for (std::vector<double>* v : {&t.Kapacita, &t.Vodivost, &t.Hustota, &t.Hv}) {
        (*v)[Posledni + 1] = (*v)[Posledni];
        (*v)[0] = (*v)[1];
    }
    // Row 0 is 0 °C, where the enthalpy is zero; this overrides the copy of row 1 made just above.
    t.Hv[0] = 0.0;
    return t;
}

TSolverMaterialTables ToMaterial::SolverTables() const {
    // Kopie takes the data under the lock, and the tables are then built on the copy without
    // holding it. Liquidus and solidus recomputed here are stored only in the copy.
    return Kopie().TabulkyResice();
}

// ---------------------------------------------------------------------------------------
// Display table and rebuilding

void ToMaterial::TStav::ComputeTabulky() {
    // The display table always has rows 0..1000 for 600..1600 °C, so every column must hold
    // MaxTeplot rows. Composition enters only through the liquidus and solidus, and the stored
    // Latentni is used rather than ComputeLatentni.
    IDSYes = false;
    Nteplot = MaxTeplot - 1;
    const double TL = GetTlikvidus();
    const double TS = GetTSolidus();
    for (int i = 0; i < MaxTeplot; ++i) {
        const double T = 600.0 + i;
        double w = 0.0;
        // w is the liquid fraction. Example: TS = 1450, TL = 1500, T = 1475 gives w = 0.5, adding
        // half of Latentni.
        if (T >= TL)
            w = 1.0;
        else if (T > TS)
            w = (T - TS) / (TL - TS);
        Tab.TabTeplota[i] = T;
        Tab.TabVodivost[i] = Polynom(PolyVodivost, T);
        Tab.TabKapacita[i] = Polynom(PolyKapacita, T);
        Tab.TabHustota[i] = Polynom(PolyHustota, T);
        Tab.TabEntalpie[i] = IntegralKapacity(T) + Latentni * w;
    }
}

void ToMaterial::ComputeTabulky() {
    std::lock_guard lock(mutex_);
    d_.ComputeTabulky();
}

bool ToMaterial::Recompute(const std::filesystem::path& adrMaterial) {
    // Only Chybna stops here. When the file is missing, LoadIDSFile has already cleared IDSYes,
    // yet the name and grade number are still taken from FileName below.
    if (IDSYes()) {
        if (LoadIDSFile(adrMaterial) == TIdsVysledek::Chybna)
            return false;
        std::lock_guard lock(mutex_);
        // Example: FileName "D:\mat\12050.um" gives Nazev "12050" and Znacka 12050; a name that is
        // not a number gives Znacka 99999.
        d_.Nazev = NazevZeJmena(d_.FileName);
        d_.Znacka = ZnackaZeJmena(d_.Nazev);
    } else {
        ComputeTabulky();
    }
    std::lock_guard lock(mutex_);
    // Quality, then liquidus, then solidus: the solidus rule reads the liquidus stored just before
    // it.
    d_.GetQuality();
    d_.GetTlikvidus();
    d_.GetTSolidus();
    return true;
}

// ---------------------------------------------------------------------------------------
// IDS data

// Reads the lines into a new table and puts it in force only when every line was read.
TIdsVysledek ToMaterial::TStav::NactiIds(const std::vector<std::string>& lines, bool zDatabaze) {
    if (zDatabaze && lines.size() < MinRadkuDatabaze)
        return TIdsVysledek::Kratka;
    const double prah = zDatabaze ? PrahDatabaze : PrahSouboru;
    // Header values start from the current nominal composition, so elements absent from the
    // headers keep their values.
    TSlozeni slozeni = SlozeniIDS;
    // First pass: header lines (k) with their composition, then lines (m) down to the
    // first temperature below the threshold.
    int k = 0;
    int m = 0;
    // m counts lines up to and including the first one below the threshold, or every line when
    // none is below it. Blank lines count in m but not in k. The temperature is read from the
    // first nine characters.
    for (const std::string& line : lines) {
        ++m;
        if (JeHlavicka(line)) {
            ++k;
            if (!CtiHlavicku(line, slozeni))
                return TIdsVysledek::Chybna;
            continue;
        }
        if (JePrazdny(line))
            continue;
        double T = 0.0;
        if (!CtiCislo(std::string_view(line).substr(0, 9), T))
            return TIdsVysledek::Chybna;
        if (T < prah)
            break;
    }
    // The line after the headers is skipped.
    const int D = m - k - 1;
    if (D < 1)
        return TIdsVysledek::Chybna;
    // Second pass: the data lines fall in temperature, so the j-th line is row D + 1 - j.
    TTabulka tab = Tab;
    double tl = TlikvidusIDS;
    double ts = TSolidusIDS;
    for (int j = 1; j <= D; ++j) {
        const std::size_t li = static_cast<std::size_t>(k + j);
        if (li >= lines.size())
            break;
        TRadekIds r;
        if (zDatabaze)
            CtiRadekDatabaze(lines[li], r);
        else if (!CtiRadekSouboru(lines[li], r))
            return TIdsVysledek::Chybna;
        // A later line with the same phase overwrites an earlier one, so the last LIQ or SOL line
        // wins.
        if (MaFazi(r.znacka, "LIQ"))
            tl = r.cisla[0];
        if (MaFazi(r.znacka, "SOL"))
            ts = r.cisla[0];
        // Example: D = 3 puts lines k + 1, k + 2, k + 3 into rows 3, 2, 1, giving rising
        // temperatures in rising rows.
        const int row = D + 1 - j;
        // When D exceeds 1000, the first D - 1000 lines, the hottest, are dropped, and Nteplot is
        // capped to match.
        if (row >= MaxTeplot)
            continue; // beyond the table's capacity
        tab.TabTeplota[row] = r.cisla[0];
        // Enthalpy and specific heat are scaled by 1000 to the J units of the property functions.
        tab.TabEntalpie[row] = r.cisla[1] * 1000.0;
        tab.TabKapacita[row] = r.cisla[2] * 1000.0;
        tab.TabVodivost[row] = r.cisla[3];
        tab.TabHustota[row] = r.cisla[4];
        tab.TabKontrakce[row] = r.cisla[5];
        tab.TabAlfa[row] = r.cisla[6];
        tab.TabViskozita[row] = r.cisla[7];
        tab.TabZnacka[row] = r.znacka;
    }
    // Row 0 at 0 °C carries the lowest row's properties. The file's data stop near 600 °C,
    // so its enthalpy starts from 0 there to keep the enthalpy rising.
    tab.TabTeplota[0] = 0.0;
    tab.TabEntalpie[0] = zDatabaze ? tab.TabEntalpie[1] : 0.0;
    tab.TabKapacita[0] = tab.TabKapacita[1];
    tab.TabVodivost[0] = tab.TabVodivost[1];
    tab.TabHustota[0] = tab.TabHustota[1];
    tab.TabKontrakce[0] = tab.TabKontrakce[1];
    tab.TabAlfa[0] = tab.TabAlfa[1];
    tab.TabViskozita[0] = tab.TabViskozita[1];
    tab.TabZnacka[0].clear();

    // Everything is put in force together only after every line was read. IDSYes becomes true
    // whether the text came from a file or from the database.
    Tab = std::move(tab);
    Nteplot = std::min(D, MaxTeplot - 1);
    TlikvidusIDS = tl;
    TSolidusIDS = ts;
    SlozeniIDS = slozeni;
    IDSYes = true;
    return TIdsVysledek::Nacteno;
}

TIdsVysledek ToMaterial::LoadIDSFile(const std::filesystem::path& adrMaterial) {
    const std::filesystem::path cesta = CestaIds(FileName(), adrMaterial);
    std::error_code ec;
    // An empty name, a missing file, or an error while checking existence all give Chybi. IDSYes
    // is cleared and the tables are kept.
    if (FileName().empty() || !std::filesystem::exists(cesta, ec)) {
        SetIDSYes(false);
        return TIdsVysledek::Chybi;
    }
    // The whole file is read in binary mode and decoded to UTF-8 before splitting. A failed read
    // leaves the result Chybna.
    std::ifstream in(cesta, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    TIdsVysledek v = TIdsVysledek::Chybna;
    if (in) {
        const std::vector<std::string> lines = RadkyTextu(ToUtf8FromUtf8OrCp1250(text.str()));
        std::lock_guard lock(mutex_);
        v = d_.NactiIds(lines, false);
    }
    // Chybi is not logged here; only a malformed file reports 254.
    if (v == TIdsVysledek::Chybna)
        LogHlaseni(254, "Soubor IDS není korektní");
    return v;
}

TIdsVysledek ToMaterial::LoadIDSData() {
    TIdsVysledek v;
    {
        std::lock_guard lock(mutex_);
        const std::vector<std::string> lines = d_.IDSData;
        v = d_.NactiIds(lines, true);
    }
    // A database text that is too short is reported with the same message 254 as a malformed one.
    if (v == TIdsVysledek::Kratka || v == TIdsVysledek::Chybna)
        LogHlaseni(254, "Soubor IDS není korektní");
    return v;
}

// ---------------------------------------------------------------------------------------
// Table rows

double ToMaterial::RadekTabulky(const TStav& s, const std::vector<double> TTabulka::*sloupec,
                                int i) {
    // Rows outside 0..Nteplot read 0 even though the vectors hold more rows.
    return i < 0 || i > s.Nteplot ? 0.0 : (s.Tab.*sloupec)[i];
}

void ToMaterial::SetNteplot(int n) {
    std::lock_guard lock(mutex_);
    // Example: 1500 becomes 1000 and -3 becomes 0. Rows beyond the old Nteplot keep whatever
    // values they held before.
    d_.Nteplot = std::clamp(n, 0, MaxTeplot - 1);
}

void ToMaterial::ZapisRadek(std::vector<double> TTabulka::*sloupec, int i, double v) {
    std::lock_guard lock(mutex_);
    // Writes outside 0..Nteplot are ignored silently, so raise Nteplot first when adding rows.
    if (i >= 0 && i <= d_.Nteplot)
        (d_.Tab.*sloupec)[i] = v;
}

#define ZORVIDA_RADEK(Jmeno)                                                                       \
    double ToMaterial::Get##Jmeno(int i) const {                                                   \
        std::lock_guard lock(mutex_);                                                              \
        return RadekTabulky(d_, &TTabulka::Jmeno, i);                                              \
    }
ZORVIDA_RADEK(TabTeplota)
ZORVIDA_RADEK(TabEntalpie)
ZORVIDA_RADEK(TabKapacita)
ZORVIDA_RADEK(TabVodivost)
ZORVIDA_RADEK(TabHustota)
ZORVIDA_RADEK(TabKontrakce)
ZORVIDA_RADEK(TabAlfa)
ZORVIDA_RADEK(TabViskozita)
#undef ZORVIDA_RADEK

std::string ToMaterial::GetTabZnacka(int i) const {
    std::lock_guard lock(mutex_);
    // Out of range, the label reads as empty text, matching the 0 of the numeric rows.
    return i < 0 || i > d_.Nteplot ? std::string() : d_.Tab.TabZnacka[i];
}

void ToMaterial::SetTabTeplota(int i, double v) {
    ZapisRadek(&TTabulka::TabTeplota, i, v);
}
void ToMaterial::SetTabEntalpie(int i, double v) {
    ZapisRadek(&TTabulka::TabEntalpie, i, v);
}
void ToMaterial::SetTabKapacita(int i, double v) {
    ZapisRadek(&TTabulka::TabKapacita, i, v);
}
void ToMaterial::SetTabVodivost(int i, double v) {
    ZapisRadek(&TTabulka::TabVodivost, i, v);
}
void ToMaterial::SetTabHustota(int i, double v) {
    ZapisRadek(&TTabulka::TabHustota, i, v);
}
