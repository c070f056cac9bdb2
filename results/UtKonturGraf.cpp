/*
 * Drives a contour chart on a TGraphEx: two colour maps and one curve per level share the chart's
 * axes. SetUrovne sorts the levels, and PrebudujUrovne then replaces the iso-line curves, the
 * legend boxes and the band gradient. Naplnit fills the surface, the band map and the curves from
 * a grid, either computing the content itself or taking what Spocitej computed elsewhere. The
 * display mode, held in RezimZobrazeni and mirrored by the radio buttons, switches which series
 * are visible.
 */
#include "results/UtKonturGraf.h"

#include <QRadioButton>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

void NaplnMapu(QCPColorMap* mapa, const TMrizka& m) {
    QCPColorMapData* data = mapa->data();
    // An invalid grid empties the map, so no stale cells stay on the chart.
    if (!m.Platna()) {
        data->setSize(0, 0);
        return;
    }
    data->setSize(m.Nx, m.Ny);
    // The range runs from the first node to the last, so each cell is centred on a node.
    data->setRange(QCPRange(m.X(0), m.X(m.Nx - 1)), QCPRange(m.Y(0), m.Y(m.Ny - 1)));
    for (int iy = 0; iy < m.Ny; ++iy)
        for (int ix = 0; ix < m.Nx; ++ix)
            data->setCell(ix, iy, m(ix, iy));
}

void NaplnCaru(QCPCurve* cara, const std::vector<TUsecka>& usecky) {
    QVector<double> x, y, t;
    const double nan = std::nan("");
    for (const TUsecka& u : usecky) {
        // A NaN point after each segment breaks the curve, so no segment is joined to the next
        // one.
        for (QPointF p : {u.A, u.B, QPointF(nan, nan)}) {
            t.append(t.size());
            x.append(p.x());
            y.append(p.y());
        }
    }
    // t is the running point index and the data is passed as already sorted, so the points keep
    // the order they were appended in.
    cara->setData(t, x, y, true);
}

// Blue for the lowest values through green and yellow to red for the highest.
QCPColorGradient PaletaPlochy(int kroku) {
    QCPColorGradient g;
    g.clearColorStops();
    for (int n = 0; n < kroku; ++n) {
        const double podil = double(n) / (kroku - 1);
        // Hue runs from 240° at the low end down to 0° at the high end; with 32 steps the stops
        // sit at n/31.
        g.setColorStopAt(podil, QColor::fromHsvF(float((1.0 - podil) * 240.0 / 360.0), 1.0f, 1.0f));
    }
    g.setLevelCount(kroku);
    return g;
}

} // namespace

TKonturGraf::TKonturGraf(TGraphEx& graf)
    : QObject(&graf), Graf(graf), MapaPasem(new QCPColorMap(graf.XAxis(), graf.YAxis())),
      MapaPlochy(new QCPColorMap(graf.XAxis(), graf.YAxis())) {
    MapaPlochy->setName(QStringLiteral("Pole"));
    MapaPlochy->setGradient(PaletaPlochy(KrokuPalety));
    MapaPlochy->setInterpolate(true);
    MapaPasem->setName(QStringLiteral("Izočáry"));
    MapaPasem->setInterpolate(false);
    // Both maps stay out of the legend, which lists only the level boxes.
    for (QCPColorMap* m : {MapaPlochy, MapaPasem})
        m->removeFromLegend();
    Graf.XAxis()->setVisible(false);
    Graf.YAxis()->setVisible(false);
    BuildRadio();
    ZobrazRezim();
}

void TKonturGraf::BuildRadio() {
    const char* texty[3] = {"&Pole", "&Izočáry", "&Oboje"};
    const TRezim rezimy[3] = {TRezim::Pole, TRezim::Izocary, TRezim::Oboje};
    Graf.ToolBar()->addSeparator();
    // The buttons follow the order of TRezim, so SetRezim can pick a button by the mode's number.
    for (int n = 0; n < 3; ++n) {
        Radio[n] = new QRadioButton(QString::fromUtf8(texty[n]), Graf.ToolBar());
        Graf.ToolBar()->addWidget(Radio[n]);
        const TRezim rezim = rezimy[n];
        connect(Radio[n], &QRadioButton::clicked, this, [this, rezim] { SetRezim(rezim); });
    }
    // Matches the initial RezimZobrazeni.
    Radio[1]->setChecked(true);
}

QString TKonturGraf::TextUrovne(double hodnota) {
    // Rounded to the nearest whole unit: 2499.6 gives "2500".
    return QString::number(std::llround(hodnota));
}

void TKonturGraf::SetUrovne(const std::vector<TUroven>& urovne) {
    Serazene = SeradUrovne(urovne);
    PrebudujUrovne();
}

void TKonturGraf::PrebudujUrovne() {
    QCustomPlot* plot = Graf.Plot();
    // The previous levels' curves and legend boxes are removed from the plot before new ones are
    // made, one of each per level.
    for (QCPCurve* c : Izocary)
        plot->removePlottable(c);
    for (QCPBars* b : Legenda)
        plot->removePlottable(b);
    Izocary.clear();
    Legenda.clear();
    QCPColorGradient pasma;
    pasma.clearColorStops();
    const int n = static_cast<int>(Serazene.size());
    for (int u = 0; u < n; ++u) {
        const TUroven& uroven = Serazene[static_cast<std::size_t>(u)];
        // Band u gets its stop at u / (n - 1): with 16 levels band 5 sits at 5/15. A single level
        // puts its stop at 0.
        pasma.setColorStopAt(n > 1 ? double(u) / (n - 1) : 0.0, uroven.Barva);
        auto* cara = new QCPCurve(Graf.XAxis(), Graf.YAxis());
        cara->setPen(QPen(Qt::black, 1));
        cara->removeFromLegend();
        Izocary.push_back(cara);
        // The legend's entry of a level: a box in the band's colour with the level value.
        auto* box = Graf.AddBarSeries(TextUrovne(uroven.Hodnota), uroven.Barva, QPen(Qt::black));
        Legenda.push_back(box);
    }
    // One colour per band index 0 .. n - 1, no blending between bands.
    pasma.setLevelCount(std::max(n, 2));
    MapaPasem->setGradient(pasma);
    // The data range maps band indices 0 to n - 1 onto the stops above; the max keeps the range
    // from being empty when there is one level.
    MapaPasem->setDataRange(QCPRange(0, std::max(n - 1, 1)));
    ZobrazRezim();
}

int TKonturGraf::Jemnost(int nx, int ny) {
    const double uzlu = std::max(1.0, double(nx) * double(ny));
    // j is chosen so that about nx ny j² samples stay near MaxVzorku: a 100 × 100 grid gives
    // sqrt(25) = 5, clamped to 4; a 300 × 300 grid gives 1.66, truncated to 1.
    const int j = static_cast<int>(std::sqrt(double(MaxVzorku) / uzlu));
    return std::clamp(j, 1, MaxJemnost);
}

TKonturGraf::TObsah TKonturGraf::Spocitej(const TMrizka& mrizka,
                                          const std::vector<TUroven>& serazene) {
    TObsah o;
    // Cary has one entry per level even for an invalid grid, so Naplnit empties every line.
    o.Cary.resize(serazene.size());
    if (!mrizka.Platna())
        return o;
    o.Mrizka = mrizka;
    o.Pasma = PasmaMrizky(mrizka, serazene, Jemnost(mrizka.Nx, mrizka.Ny));
    for (std::size_t u = 0; u < serazene.size(); ++u)
        o.Cary[u] = Izocara(mrizka, serazene[u].Hodnota);
    return o;
}

void TKonturGraf::Naplnit(const TMrizka& mrizka) {
    Naplnit(Spocitej(mrizka, Serazene));
}

void TKonturGraf::Naplnit(const TObsah& obsah) {
    const TMrizka& mrizka = obsah.Mrizka;
    const bool platna = mrizka.Platna();
    NaplnMapu(MapaPlochy, mrizka);
    NaplnMapu(MapaPasem, obsah.Pasma);
    // Fits the surface's colour scale to the new data; the band map keeps its fixed index range.
    if (platna)
        MapaPlochy->rescaleDataRange(true);
    for (std::size_t u = 0; u < Izocary.size(); ++u)
        NaplnCaru(Izocary[u], u < obsah.Cary.size() ? obsah.Cary[u] : std::vector<TUsecka>{});
    if (platna) {
        Graf.SetAxisRange(Graf.XAxis(), mrizka.X(0), mrizka.X(mrizka.Nx - 1));
        Graf.SetAxisRange(Graf.YAxis(), mrizka.Y(0), mrizka.Y(mrizka.Ny - 1));
    }
    Graf.Replot();
}

void TKonturGraf::SetRezim(TRezim rezim) {
    RezimZobrazeni = rezim;
    // Checking the button keeps the tool bar in step when the mode is set from code.
    Radio[static_cast<int>(rezim)]->setChecked(true);
    ZobrazRezim();
    Graf.Replot();
}

void TKonturGraf::ZobrazRezim() {
    // Oboje shows the surface with the lines over it; the band map is shown only in the contour
    // mode.
    const bool plocha = RezimZobrazeni != TRezim::Izocary;
    const bool cary = RezimZobrazeni != TRezim::Pole;
    MapaPlochy->setVisible(plocha);
    MapaPasem->setVisible(RezimZobrazeni == TRezim::Izocary);
    for (QCPCurve* c : Izocary)
        c->setVisible(cary);
}
