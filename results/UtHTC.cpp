/*
 * Turns the boundary-condition arrays of a TOkrajVypocet into chart data for the heat-transfer
 * views. Each curve first lists its positions with Mista. It then reads α, the imposed flow or the
 * ambient temperature at each position through bounds-checked lookups and skips any position the
 * arrays do not hold, so a curve can have fewer points than positions. The heat flow combines α
 * with TeplotaPovrchu and the element area from PlochaPrvku.
 */
#include "results/UtHTC.h"

#include "model/UoFileT.h"
#include "results/UtFormular.h"
#include "results/UtRovina.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// α or Φ of (face, slice, node); false when the arrays do not hold that entry.
bool Hodnota(const tHTCProfile& mapa, TSideType face, int k, int uzel, double& out) {
    // The profile is indexed by face, then slice, then node; each row can have its own length, so
    // the node is checked against that row.
    const T2Ddouble& m = mapa[face];
    if (k < 0 || uzel < 0 || static_cast<std::size_t>(k) >= m.size())
        return false;
    const auto& rez = m[static_cast<std::size_t>(k)];
    if (static_cast<std::size_t>(uzel) >= rez.size())
        return false;
    out = rez[static_cast<std::size_t>(uzel)];
    return true;
}

int PocetUzlu(const TSitHTC& sit, TSideType face) {
    // The narrow side (Bok) spans the thickness, so it uses nh nodes; both wide faces use the nw
    // width nodes.
    return face == Bok ? sit.nh : sit.nw;
}

double KrokUzlu(const TSitHTC& sit, TSideType face) {
    return face == Bok ? sit.dh : sit.dw;
}

// One position of a curve: the slice and the node it reads, and where it is drawn.
struct TMisto {
    int k, uzel;
    double x;
};

// The places of a curve in drawing order: along the strand every slice at node s; across
// a wide face each width node on both sides of the centre line; across the narrow side
// each thickness node.
std::vector<TMisto> Mista(const TSitHTC& sit, TVolbaHTC v) {
    std::vector<TMisto> mista;
    if (v.Smer == TSmerHTC::Podel) {
        for (int k = 0; k < sit.nz; ++k)
            mista.push_back({k, v.s, sit.Hladina + k * sit.dz});
        return mista;
    }
    const double krok = KrokUzlu(sit, v.Face);
    for (int n = 0; n < PocetUzlu(sit, v.Face); ++n) {
        mista.push_back({v.s, n, n * krok});
        // The wide faces are drawn symmetric about the centre line, so each width node is placed
        // at +n krok and at -n krok with the same value.
        if (v.Face != Bok)
            mista.push_back({v.s, n, -n * krok});
    }
    return mista;
}

double TeplotaOkoli(const TOkrajVypocet& okraj, TSideType face, int k, bool& ok) {
    const T1Ddouble& t = okraj.Tokoli(face);
    // ok is false when slice k lies outside the face's ambient row; the 0.0 returned then goes
    // unused, because KrivkaTepla skips that position.
    ok = k >= 0 && static_cast<std::size_t>(k) < t.size();
    return ok ? t[static_cast<std::size_t>(k)] : 0.0;
}

double PlochaPrvku(const TSitHTC& sit, TSideType face) {
    // Steps are in mm, so mm² over 1e6 gives m²: dz 10 and dw 5 give 50 mm², that is 5e-5 m².
    return sit.dz * KrokUzlu(sit, face) / 1e6; // m²
}

} // namespace

bool SpocitejOkrajPohledu(TOkrajVypocet& okraj, const TOkrajVstupy& vstupy) {
    // A copy with SaveOkrajYes cleared, so the caller's inputs keep their own flag.
    TOkrajVstupy vlastni = vstupy;
    vlastni.SaveOkrajYes = false;
    return okraj.Compute(vlastni);
}

std::vector<QVector3D> BodyPlochyAlfa(const TOkrajVypocet& okraj, TSideType face, int nw, int nh,
                                      int nz, int krok) {
    std::vector<QVector3D> body;
    if (krok < 1)
        return body;
    const int uzlu = face == Bok ? nh : nw;
    // Integer division drops a partial last step: nz 10 and krok 3 give j 0 to 2, that is slices
    // 0, 3 and 6. The x coordinate is j, not the slice number.
    for (int j = 0; j < nz / krok; ++j) {
        const int k = j * krok;
        for (int n = 0; n < uzlu; ++n) {
            double alfa = 0;
            // Nodes the map does not hold are skipped, not drawn as zero.
            if (!Hodnota(okraj.PoleAlfa, face, k, n, alfa))
                continue;
            if (face == Bok) {
                body.emplace_back(float(j), float(alfa), float(n));
            } else {
                // Wide-face points are mirrored about z = nw, so nw width nodes span z from 1 to 2
                // nw - 1.
                body.emplace_back(float(j), float(alfa), float(nw + n));
                body.emplace_back(float(j), float(alfa), float(nw - n));
            }
        }
    }
    return body;
}

std::vector<TUroven> UrovneHTC() {
    const std::array<std::pair<double, unsigned>, 16> tabulka = {{
        {100, 0xB76E6E},
        {200, 0xBF7F7F},
        {400, 0xC99494},
        {600, 0xD1A2A2},
        {800, 0xD2A5A5},
        {1000, 0xCD9B9B},
        {1200, 0xC48888},
        {1400, 0xBA7474},
        {1600, 0xB46868},
        {1800, 0xB46969},
        {2000, 0xBB7777},
        {2500, 0xC58B8B},
        {3000, 0xCE9D9D},
        {3500, 0xD3A6A6},
        {4500, 0xD0A1A1},
        {5000, 0xC68D8D},
    }};
    std::vector<TUroven> urovne;
    // Each packed colour goes through BarvaBGR; the values rise in table order from 100 to 5000.
    for (const auto& [hodnota, barva] : tabulka)
        urovne.push_back({hodnota, BarvaBGR(barva)});
    return urovne;
}

std::vector<QPointF> KrivkaAlfa(const TOkrajVypocet& okraj, const TSitHTC& sit, TVolbaHTC v) {
    std::vector<QPointF> body;
    for (const TMisto& m : Mista(sit, v)) {
        double alfa = 0;
        if (Hodnota(okraj.PoleAlfa, v.Face, m.k, m.uzel, alfa))
            body.emplace_back(m.x, alfa);
    }
    return body;
}

double TeplotaPovrchu(const TTemperatureFile& pole, TSideType face, int uzel, int k) {
    // The last node of a row is read straight from the field below; every other node comes from
    // the face's surface accessor.
    const bool posledni = uzel == (face == Bok ? pole.nh : pole.nw) - 1;
    if (!posledni) {
        if (face == MalyR)
            return pole.GetTPovrchMalyR(uzel, k);
        if (face == VelkyR)
            return pole.GetTPovrchVelkyR(uzel, k);
        return pole.GetTPovrchBok(uzel, k);
    }
    // Bok reads width column nw - 1 at thickness node uzel; MalyR reads thickness row 0 and VelkyR
    // row nh - 1 at width node uzel.
    const int i = face == Bok ? pole.nw - 1 : uzel;
    const int j = face == Bok ? uzel : (face == MalyR ? 0 : pole.nh - 1);
    if (!pole.PoleTeplot.Contains(i, j, k))
        return TTemperatureFile::GetTPovrchNahradni(k);
    const double t = pole.GetT(i, j, k);
    // A non-finite value or one below Limits.Tminimalni falls back to the field's substitute for
    // that slice, as does a node outside the field.
    if (!std::isfinite(t) || t < pole.Limits.Tminimalni)
        return TTemperatureFile::GetTPovrchNahradni(k);
    return t;
}

std::vector<QPointF> KrivkaTepla(const TOkrajVypocet& okraj, const TTemperatureFile& pole,
                                 const TSitHTC& sit, TVolbaHTC v) {
    std::vector<QPointF> body;
    const double plocha = PlochaPrvku(sit, v.Face);
    for (const TMisto& m : Mista(sit, v)) {
        double alfa = 0;
        bool okoli = false;
        const double ta = TeplotaOkoli(okraj, v.Face, m.k, okoli);
        if (!okoli || !Hodnota(okraj.PoleAlfa, v.Face, m.k, m.uzel, alfa))
            continue;
        const double ts = TeplotaPovrchu(pole, v.Face, m.uzel, m.k);
        // α in W/m²K times area in m² times a difference in K gives W, and dividing by 1000 gives
        // kW: α 1000, A 5e-5 m² and Ts - Ta 900 give 45 W, plotted as 0.045.
        body.emplace_back(m.x, alfa * plocha * (ts - ta) / 1000.0);
    }
    return body;
}

std::vector<QPointF> KrivkaToku(const TOkrajVypocet& okraj, const TSitHTC& sit, TVolbaHTC v) {
    std::vector<QPointF> body;
    // Written as !(dz > 0), the test also rejects NaN and keeps the division below from dividing
    // by zero.
    if (v.Face != MalyR || v.Smer != TSmerHTC::Podel || !(sit.dz > 0))
        return body;
    // Mould height over slice step, rounded: 800 mm with dz 10 gives 80, so only slices from 81 on
    // are plotted.
    const double konec = std::nearbyint(sit.CrystHeight / sit.dz);
    const double plocha = PlochaPrvku(sit, v.Face);
    for (const TMisto& m : Mista(sit, v)) {
        double tok = 0;
        if (m.k > konec && Hodnota(okraj.PoleToku, v.Face, m.k, m.uzel, tok))
            body.emplace_back(m.x, tok * plocha / 1000.0);
    }
    return body;
}

QString PatickaHTC(const std::string& meltage, double castSpeed, double width, double height,
                   char decSep) {
    return QStringLiteral("Meltage - %1; Casting speed %2 m/min, Size %3 x %4 mm")
        .arg(QString::fromStdString(meltage), FixedText(castSpeed, 4, 2, decSep),
             FixedText(width, 4, 0, decSep), FixedText(height, 4, 0, decSep));
}
