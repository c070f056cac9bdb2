/*
 * Computes a 3-D surface's drawn axis lengths, the label height and spacing, and the number of
 * segments an axis can hold. It also picks a label format with enough decimals. A length and a
 * spacing give UsekyOsy3D its count, and a range with that count gives FormatPopisku3D its format.
 */
#include "results/UtOsy3D.h"

#include <algorithm>
#include <cmath>

TDelkyOs3D DelkyOs3D(float pomer, float vodorovnyPomer, float rozsahX, float rozsahZ) {
    const float vodorovne = std::min(pomer, 2.0f);
    // For pomer 4, the horizontal factor is 2 and the vertical one 0.5, so the axes get lengths 4
    // and 1.
    const float svisle = pomer > 2.0f ? 2.0f / pomer : 1.0f;
    float sirka = vodorovnyPomer, hloubka = 1.0f;
    if (vodorovnyPomer <= 0.0f) {
        sirka = std::max(rozsahX, 0.0f);
        hloubka = std::max(rozsahZ, 0.0f);
    }
    const float delsi = std::max(sirka, hloubka);
    // Written as !(delsi > 0) so that a NaN range also takes the equal-length default.
    if (!(delsi > 0.0f))
        return {2.0f * vodorovne, 2.0f * svisle, 2.0f * vodorovne};
    return {2.0f * vodorovne * sirka / delsi, 2.0f * svisle, 2.0f * vodorovne * hloubka / delsi};
}

float VyskaPopisku3D(float bodyPisma) {
    return 0.05f + bodyPisma / 500.0f;
}

float RozestupPopisku3D(float vyskaPopisku, int znaku, bool natocene) {
    // The label's height holds a margin round the text; the camera sees a floor axis at a
    // slant, so labels a label and a half apart still touch there.
    const float rozestup = vyskaPopisku * (2.0f + float(std::max(znaku - 2, 0)) / 3.0f);
    return natocene ? 2.0f * rozestup : rozestup;
}

int UsekyOsy3D(float delka, float rozestup, int nejvice) {
    if (!(rozestup > 0.0f) || !(delka > 0.0f))
        return 1;
    const auto vejde = static_cast<int>(std::floor(delka / rozestup));
    return std::clamp(vejde, 1, std::max(nejvice, 1));
}

QString FormatPopisku3D(double rozsah, int useky) {
    const double krok = useky > 0 ? std::abs(rozsah) / useky : 0.0;
    int mist = 0;
    if (krok > 0.0 && krok < 1.0)
        mist = std::min(3, static_cast<int>(std::ceil(-std::log10(krok) - 1e-9)));
    return QStringLiteral("%.%1f").arg(mist);
}
