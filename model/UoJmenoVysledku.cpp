/*
 * Builds and parses numbered result file names of the form <heat>.<n>.DAT. RozdelJmenoVysledku
 * rejects paths and checks the extension without regard to case. It then splits the stem at its
 * last dot and hands the number to CtiCislo. CisloVysledku adds the heat comparison on top. Every
 * rejection goes through Nevyhovuje, which fills the optional reason and returns false.
 */
#include "model/UoJmenoVysledku.h"

#include "platform/ZipReader.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr std::string_view Pripona = ".DAT";

bool StejneBezVelikosti(std::string_view a, std::string_view b) {
    // Compares byte by byte after toupper. The unsigned char cast keeps bytes above 127 from
    // reaching toupper as negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool Nevyhovuje(std::string* duvod, const std::string& text) {
    // Returning false lets each check end with a single return statement.
    if (duvod)
        *duvod = text;
    return false;
}

// The number part: digits without a leading zero, from 1 to MaxCisloVysledku.
bool CtiCislo(std::string_view cislo, int& n, std::string* duvod) {
    if (cislo.empty() || !std::all_of(cislo.begin(), cislo.end(), [](char ch) {
            return std::isdigit(static_cast<unsigned char>(ch));
        }))
        return Nevyhovuje(duvod, "nemá číslo výstupu");
    if (cislo == "0")
        return Nevyhovuje(duvod, "má číslo výstupu 0, výstupy se číslují od 1");
    if (cislo[0] == '0')
        return Nevyhovuje(duvod, "číslo výstupu začíná nulou");
    long long v = 0;
    for (char ch : cislo) {
        // v never exceeds MaxCisloVysledku before the multiply, so v·10 + 9 fits in long long.
        // "2147483648" is rejected at its last digit.
        v = v * 10 + (ch - '0');
        if (v > MaxCisloVysledku)
            return Nevyhovuje(duvod,
                              "číslo výstupu je větší než " + std::to_string(MaxCisloVysledku));
    }
    n = static_cast<int>(v);
    return true;
}
} // namespace

std::string JmenoVysledku(std::string_view meltage, int n) {
    return std::string(meltage) + "." + std::to_string(n) + std::string(Pripona);
}

bool RozdelJmenoVysledku(std::string_view name, std::string_view& base, int& n,
                         std::string* duvod) {
    if (!TZipReader::IsPlainFileName(name))
        return Nevyhovuje(duvod, "obsahuje složku nebo řídicí znak");
    if (name.size() < Pripona.size() ||
        !StejneBezVelikosti(name.substr(name.size() - Pripona.size()), Pripona))
        return Nevyhovuje(duvod, "nemá příponu .DAT");
    const std::string_view stem = name.substr(0, name.size() - Pripona.size());
    // Splitting at the last dot lets a heat name contain dots: "A.B.12.DAT" gives base "A.B" and
    // the number 12. A dot at position 0 would leave an empty heat.
    const std::size_t tecka = stem.rfind('.');
    if (tecka == std::string_view::npos || tecka == 0)
        return Nevyhovuje(duvod, "nemá tvar <tavba>.<číslo>.DAT");
    if (!CtiCislo(stem.substr(tecka + 1), n, duvod))
        return false;
    base = stem.substr(0, tecka);
    return true;
}

int CisloVysledku(std::string_view name, std::string_view base, std::string* duvod) {
    std::string_view tavba;
    int n = 0;
    if (!RozdelJmenoVysledku(name, tavba, n, duvod))
        return 0;
    if (!StejneBezVelikosti(tavba, base)) {
        // Only the reason is wanted from this call; 0 is the failure result.
        Nevyhovuje(duvod, "je jiné tavby než " + std::string(base));
        return 0;
    }
    return n;
}
