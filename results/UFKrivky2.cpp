/*
 * Computes the points of the curve chart from the temperature field and keeps them on one chart.
 * The static helpers derive six node temperature curves from the shared sampling grid, the
 * centre-line shell thickness and the power-law thickness, each empty when the field cannot give
 * them. The constructor builds the series once, in the order Rada(n) indexes them. ReDraw fills
 * them, sets the shared marks and replots. It then places the metallurgical band and the pyrometer
 * notes, whose pixel positions need the axes already ranged, and replots again. AfterDraw paints
 * the key and the liquidus and solidus values over every finished draw.
 */
#include "results/UFKrivky2.h"

#include "results/UtFormular.h"
#include "results/UtGrafKonvence.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr double TloustkaDo = 125.0; // mm, the thickness axis
constexpr int PosunKlice = 34;       // key below the plot, pixels
constexpr int PosunPyrometru = 100;  // notes below the solidus, pixels
constexpr int VyskaPisma = 12;       // pixels
// Tag of the metallurgical band; removing by it before each new band leaves exactly one band
// however often the marks are placed.
const QString StitekMetalurgie = QStringLiteral("metalurgicka-delka");

struct TRadaTeploty {
    const char* Titulek;
    int Radek;   // 0..2 of the sampling rows
    int Sloupec; // 0 the centre line, 2 the narrow side
    QColor Barva;
};

// Entry n-1 feeds series Rada(n). Radek and Sloupec are indices into the grid's Radek and Sloupec
// arrays, so Sloupec 2 picks column nw-1. Radek * 3 + Sloupec picks the key colour, e.g. "23"
// gives 1 * 3 + 2 = 5.
const std::array<TRadaTeploty, TFKrivky2::PocetTeplot> RadyTeplot = {{
    {"11", 0, 0, QColor(0, 0, 255)},
    {"13", 0, 2, QColor(128, 128, 0)},
    {"21", 1, 0, QColor(0, 255, 0)},
    {"23", 1, 2, QColor(255, 0, 255)},
    {"31", 2, 0, QColor(0, 255, 255)},
    {"33", 2, 2, QColor(128, 128, 128)},
}};

const QColor BarvaKury(255, 0, 0);
const QColor BarvaZakona(255, 128, 0);

// Solidus front (mm below the meniscus) of thickness row j on the centre line.
TPolohaFronty PolohaSolidu(const TTemperatureFile& pole, int j) {
    // Column 0 is the centre line of the half width.
    return pole.Fronta(0, j, TTemperatureFile::FrontaSolidu);
}

// A front never reached lies deeper than any reached one.
bool HlubsiNeboStejna(TPolohaFronty a, TPolohaFronty b) {
    // An unreached a is deeper than anything, a reached a is never deeper than an unreached b, and
    // equal depths count as deeper, so later rows win ties.
    if (!a.Dosazena)
        return true;
    return b.Dosazena && a.Poloha >= b.Poloha;
}

} // namespace

// The grid is computed once for all six curves. Without it each curve keeps its title and colour
// at node (0, 0) with no points, so the series count never changes.
std::vector<TKrivka> TFKrivky2::Krivky(const TTemperatureFile& pole, double dz, double level) {
    const std::optional<TMrizkaKrivek> m = MrizkaKrivek(pole);
    std::vector<TKrivka> krivky;
    for (const TRadaTeploty& r : RadyTeplot) {
        TKrivka k{QString::fromUtf8(r.Titulek), 0, 0, r.Barva, {}};
        if (m) {
            k.i = m->Sloupec[static_cast<std::size_t>(r.Sloupec)];
            k.j = m->Radek[static_cast<std::size_t>(r.Radek)];
            k.Body = KrivkaTeploty(pole, k.i, k.j, dz, level);
        }
        krivky.push_back(std::move(k));
    }
    return krivky;
}

// The solidification array must hold column 0 down to the last row, or the fronts below are not
// read.
std::optional<int> TFKrivky2::RadekKury(const TTemperatureFile& pole) {
    if (pole.nw < 1 || pole.nh < 1 || !pole.PoleTuhnuti.Contains(0, pole.nh - 1, 0))
        return std::nullopt;
    std::optional<int> jm;
    // Any row whose front is not deeper than this start value leaves the result empty. E.g.
    // reached fronts 800 and 900 and an unreached one in rows 0..2 give row 2. Reached fronts 900,
    // 900 give row 1.
    TPolohaFronty max = TPolohaFronty::V(0.0);
    for (int j = 0; j < pole.nh; ++j)
        if (HlubsiNeboStejna(PolohaSolidu(pole, j), max)) {
            max = PolohaSolidu(pole, j);
            jm = j;
        }
    return jm;
}

double TFKrivky2::TloustkaVRezu(const TTemperatureFile& pole, int k, double dh, double polovina,
                                double TS) {
    // Rows run from the small-radius face (j = 0) towards the middle. The first node at or above
    // TS ends the shell.
    for (int j = 0; j < pole.nh; ++j) {
        const double T = pole.GetT(0, j, k);
        if (T >= TS) {
            // The face itself is already at the solidus, so there is no shell.
            if (j == 0)
                return 0.0;
            const double Tpevna = pole.GetT(0, j - 1, k);
            // Linear between the last solid node j-1 and node j, e.g. dh = 10, TS = 1450, T(2) =
            // 1400, T(3) = 1500 gives (2 + 50 / 100) * 10 = 25 mm. The divisor is positive because
            // Tpevna < TS <= T.
            return std::min(polovina, (j - 1 + (TS - Tpevna) / (T - Tpevna)) * dh);
        }
        // Solid at the middle node, or at the first node beyond the middle.
        if (j * dh >= polovina)
            break;
    }
    return polovina;
}

std::vector<QPointF> TFKrivky2::TloustkaKury(const TTemperatureFile& pole, const TSlab& slab,
                                             double level, double TS) {
    // Every slice reads column 0 down to row nh-1, so the array must contain the far corner. A
    // non-positive or NaN dh would give no thickness scale.
    if (pole.nw < 1 || pole.nh < 2 || pole.nz < 1 ||
        !pole.PoleTeplot.Contains(0, pole.nh - 1, pole.nz - 1) || !(slab.dh > 0.0))
        return {};
    const double dh = slab.dh;
    std::vector<QPointF> body;
    body.reserve(static_cast<std::size_t>(pole.nz));
    for (int k = 0; k < pole.nz; ++k)
        body.emplace_back(level + k * slab.dz, TloustkaVRezu(pole, k, dh, slab.Height / 2.0, TS));
    return body;
}

std::vector<QPointF> TFKrivky2::ParabolickyZakon(const TTemperatureFile& pole, const TSlab& slab,
                                                 double level, double castSpeed) {
    // The end of the law is the deepest centre-line solidus, found by RadekKury.
    const std::optional<int> jm = RadekKury(pole);
    if (!jm || !(castSpeed > 0.0) || !(slab.dz >= 0.0))
        return {};
    // A centre line that never solidifies gives the law no end to reach.
    const TPolohaFronty konec = PolohaSolidu(pole, *jm);
    if (!konec.Dosazena)
        return {};
    // mm become m, and dividing by the casting speed gives minutes. E.g. 12000 mm at 1.2 gives 10
    // min.
    const double tml = konec.Poloha / 1000.0 / castSpeed; // min
    if (!(tml > 0.0) || !std::isfinite(tml))
        return {};
    // Chosen so that K * tml^0.6 equals half the height. E.g. height 250 and tml 10 give K = 125 /
    // 10^0.6 ≈ 31.4.
    const double K = slab.Height / (2.0 * std::pow(tml, ExponentKury));
    if (!std::isfinite(K))
        return {};
    // The law starts at zero thickness at the level. The following points use the slab's nz, one
    // per step dz.
    std::vector<QPointF> body{{level, 0.0}};
    for (int n = 1; n <= slab.nz; ++n) {
        const double t = n * slab.dz / castSpeed / 1000.0;
        body.emplace_back(n * slab.dz + level, K * std::pow(t, ExponentKury));
    }
    return body;
}

TFKrivky2::TFKrivky2(const TTemperatureFile& pole, const TSlab& slab, const TSetting& setting,
                     const TGrafKontext& kontext, QWidget* parent)
    : TFGraf(12, kontext, parent), Pole(pole), Slab(slab), Setting(setting) {
    CentreOnScreen(this);
    BuildChart();
    if (OkButton())
        OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
    // The first refresh fills the series built just before.
    ReDraw();
}

void TFKrivky2::BuildThicknessAxis() {
    TGraphEx& g = *Chart();
    QCPAxis* osa = g.Plot()->yAxis2;
    g.SetAxisTitle(osa, QStringLiteral("Tloušťka licí kůry [mm]"));
    g.SetAxisRange(osa, 0.0, TloustkaDo);
    // Red matches the "Tl" series drawn on this axis.
    osa->setLabelColor(Qt::red);
    osa->setTickLabelColor(Qt::red);
    osa->setTickLabels(true);
    osa->setSubTicks(false);
    osa->grid()->setVisible(false);
}

void TFKrivky2::BuildChart() {
    TGraphEx& g = *Chart();
    g.setToolTip(QStringLiteral("Grafy časové historie teplot v zadaných bodech"));
    g.SetAxisTitle(g.XAxis(), QStringLiteral("Délka [mm]"));
    g.SetAxisTitle(g.YAxis(), QStringLiteral("Teplota [°C]"));
    BuildThicknessAxis();
    g.SetLegend(TGraphEx::TLegenda::Dole);
    for (std::size_t n = 0; n < RadyTeplot.size(); ++n)
        Rady[n] =
            g.AddLineSeries(QString::fromUtf8(RadyTeplot[n].Titulek), RadyTeplot[n].Barva, 2.0);
    QCPAxis* tloustka = g.Plot()->yAxis2;
    // Both thickness series use the right-hand axis (0 .. 125 mm), not the temperature axis.
    Rady[PocetTeplot] = g.AddLineSeries(QStringLiteral("Tl"), BarvaKury, 2.0, tloustka);
    Rady[PocetTeplot + 1] = g.AddLineSeries(QStringLiteral("Pz"), BarvaZakona, 2.0, tloustka);
    Odlito = PridejCaruOdlitku(g);
    // Room above the plot for the segment names and below it for the key.
    g.Plot()->axisRect()->setMinimumMargins(QMargins(0, 20, 0, PosunKlice + 50 + 2 * VyskaPisma));
    for (QCPItemText*& note : Pyrometry) {
        note = g.AddNote(QString(), Qt::black, VyskaPisma);
        // x is in plot coordinates (mm along the strand), y in absolute pixels, so a note can hang
        // a fixed distance below the solidus line.
        note->position->setTypeX(QCPItemPosition::ptPlotCoords);
        note->position->setTypeY(QCPItemPosition::ptAbsolute);
    }
    g.SetAfterDraw([this](QPainter& painter) { AfterDraw(painter); });
    // Every press on the plot re-places the band and the notes against the current axes and
    // replots.
    connect(g.Plot(), &QCustomPlot::mousePress, this, [this] {
        PlaceMarks();
        Chart()->Plot()->replot();
    });
}

void TFKrivky2::FillSeries() {
    TGraphEx& g = *Chart();
    const double level = Kontext().Level;
    const std::vector<TKrivka> krivky = Krivky(Pole, Slab.dz, level);
    // Only the first six series take temperature curves; the pens are reset to each curve's
    // colour.
    for (std::size_t n = 0; n < krivky.size(); ++n) {
        SetSeriesPoints(Rady[n], krivky[n].Body);
        Rady[n]->setPen(QPen(krivky[n].Barva, 2.0));
    }
    // Series 4 ("23") and 6 ("33") are made visible on every refresh; the other temperature series
    // keep their visibility.
    for (int n : {4, 6})
        g.SetSeriesVisible(Rada(n), true);
    SetSeriesPoints(Rada(7), TloustkaKury(Pole, Slab, level, Kontext().TSolidus));
    Rada(7)->setPen(QPen(BarvaKury, 2.0));
    g.SetSeriesVisible(Rada(7), true);
    // Series 8 keeps the pen it got at creation.
    SetSeriesPoints(Rada(8), ParabolickyZakon(Pole, Slab, level, Kontext().CastSpeed));
    g.SetSeriesVisible(Rada(8), true);
}

// The band of the metallurgical length and the pyrometer notes; the notes hang at pixel
// offsets from the solidus, so they are placed after the axes have their ranges.
void TFKrivky2::PlaceMarks() {
    TGraphEx& g = *Chart();
    // Items are re-created here, not moved, so the previous band is removed first.
    g.RemoveTagged(StitekMetalurgie);
    Pasmo = g.AddBand(g.XAxis(), Pole.MetalurgickyPool, Pole.MetalurgickaDelka,
                      QBrush(QColor(255, 255, 0, 128), Qt::DiagCrossPattern));
    g.Tag(Pasmo, StitekMetalurgie);
    // Without a metallurgical length the band has no end.
    Pasmo->setVisible(Pole.MetalurgickaDelkaDosazena);
    // coordToPixel reads the ranges of the last replot, which is why ReDraw replots before calling
    // this.
    const double y = g.YAxis()->coordToPixel(Kontext().TSolidus) + PosunPyrometru;
    const std::array<std::pair<double, double>, 2> pyrometry = {
        {{Setting.PolohaPyr1, Pole.VypocetPyrometr1}, {Setting.PolohaPyr2, Pole.VypocetPyrometr2}}};
    for (std::size_t n = 0; n < Pyrometry.size(); ++n) {
        // PixelBodu clamps the pixel, so an extreme solidus cannot overflow the conversion.
        Pyrometry[n]->position->setCoords(pyrometry[n].first, PixelBodu(y));
        Pyrometry[n]->setText(PyrometrText(pyrometry[n].second));
    }
}

void TFKrivky2::ReDraw() {
    TGraphEx& g = *Chart();
    FillSeries();
    // The marks and segment lines must be set before the first replot fixes the axis ranges.
    NastavZnackyKrivek(g, Kontext(), Odlito);
    SetSegmentLines(g, Kontext(), TSegmentPopis::NazevNad);
    SetPaticka(Paticka());
    g.Replot();
    // The notes need the pixel mapping of that replot, so a second replot shows them.
    PlaceMarks();
    g.Plot()->replot();
}

TKlicRezu TFKrivky2::Klic() const {
    TKlicVstup v;
    v.Plocha = Chart()->PlotRect();
    v.Posun = PosunKlice;
    // Only the six curve colours are set. The other three stay invalid, so their labels are left
    // out, and the "+" offsets keep their defaults.
    v.Sochor = Kontext().Sochor;
    // Labels of the six curves only; the middle column has no curve here.
    for (const TRadaTeploty& r : RadyTeplot)
        v.Barvy[static_cast<std::size_t>(r.Radek * 3 + r.Sloupec)] = r.Barva;
    v.nw = Pole.nw;
    v.nh = Pole.nh;
    // The symbol sits on the middle row, e.g. nh = 5 gives row 2.
    v.RadekSymbolu = Pole.nh >= 1 ? (Pole.nh - 1) / 2 : 0;
    return KlicRezu(v);
}

void TFKrivky2::AfterDraw(QPainter& painter) {
    KresliKlic(painter, Klic());
    const QRect plocha = Chart()->PlotRect();
    // The values are written 44 pixels left of the plot's right edge.
    const int x = plocha.x() + plocha.width() - 44;
    QCPAxis* osa = Chart()->YAxis();
    const double TL = Kontext().Tlikvidus, TS = Kontext().TSolidus;
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(VyskaPisma);
    painter.setFont(pismo);
    painter.setPen(Qt::black);
    // The liquidus value sits 13 pixels above its line and the solidus value 2 pixels below its
    // own, so both stay beside their lines.
    KresliText(painter, QPoint(x, PixelBodu(osa->coordToPixel(TL)) - 13), TeplotaText(TL, true));
    KresliText(painter, QPoint(x, PixelBodu(osa->coordToPixel(TS)) + 2), TeplotaText(TS, true));
}
