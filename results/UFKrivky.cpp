/*
 * Plots temperature along the strand at nine points of the cross-section plus a "+" point.
 * MrizkaKrivek picks three columns, three rows and a quarter column. Krivky maps each RadyKrivek
 * entry to a node, and KrivkaTeploty reads that node in every slice. TFKrivky fills ten series and
 * sets the axes and the zone, solidification and cast-length marks. After each draw it paints a
 * key below the plot and the liquidus and solidus values at the right edge. KlicRezu only computes
 * the key's geometry; KresliKlic paints it.
 */
#include "results/UFKrivky.h"

#include "model/UoDef.h"
#include "results/UtFormular.h"
#include "results/UtGrafKonvence.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The temperature axis is fixed at 600..1600 °C.
constexpr double TeplotaOd = 600.0; // °C, the temperature axis
constexpr double TeplotaDo = 1600.0;
constexpr int VyskaKlice = 50;                                       // pixels
constexpr int PosunKlice = 50;                                       // key below the plot, pixels
constexpr int VyskaPisma = 12;                                       // pixels
// 50 + 50 + 2·12 = 124 pixels reserved below the plot.
constexpr int MistoKlice = PosunKlice + VyskaKlice + 2 * VyskaPisma; // below the plot

struct TRadaKrivky {
    const char* Titulek;
    int Radek;   // 0..2 of the sampling rows
    int Sloupec; // 0..2 of the sampling columns, 3 for the "+" column
    QColor Barva;
};

// The order matches the series index. Each title's digits are the 1-based row and column, and "+"
// takes the middle row and column 3.
const std::array<TRadaKrivky, TFKrivky::PocetKrivek> RadyKrivek = {{
    {"11", 0, 0, QColor(255, 0, 0)},
    {"12", 0, 1, QColor(0, 128, 0)},
    {"13", 0, 2, QColor(255, 255, 0)},
    {"21", 1, 0, QColor(0, 0, 255)},
    {"22", 1, 1, QColor(128, 0, 128)},
    {"23", 1, 2, QColor(128, 128, 128)},
    {"31", 2, 0, QColor(255, 0, 255)},
    {"32", 2, 1, QColor(0, 128, 128)},
    {"33", 2, 2, QColor(0, 0, 128)},
    {"+", 1, 3, QColor(128, 0, 0)},
}};

const QColor BarvaSymbolu(128, 0, 128); // the "+" of the key is purple in both views

// x places of the labels of the three sampling columns: the centre line once, the
// middle column and the narrow side on both halves.
std::vector<int> MistaSloupce(int sloupec, int L, int W) {
    // For example, L = 0 and W = 200 put column 0 at 100, column 1 at 50 and 150, and column 2 at
    // -10 and 200.
    switch (sloupec) {
    case 0:
        return {L + W / 2};
    case 1:
        return {L + W / 4, L + W - W / 4};
    default:
        return {L - 10, L + W};
    }
}

int MistoRadku(int radek, int T, int H) {
    // Row 0 sits 14 px above the rectangle, row 1 at its middle less 5 px, and row 2 on its bottom
    // edge.
    switch (radek) {
    case 0:
        return T - 14;
    case 1:
        return T + H / 2 - 5;
    default:
        return T + H;
    }
}

} // namespace

std::optional<TMrizkaKrivek> MrizkaKrivek(const TTemperatureFile& pole) {
    // Checking the last node of the first slice confirms that the whole cross-section is stored.
    if (pole.nw < 1 || pole.nh < 1 || !pole.PoleTeplot.Contains(pole.nw - 1, pole.nh - 1, 0))
        return std::nullopt;
    TMrizkaKrivek m;
    // For example, nw = 7 gives columns 0, 3, 6 and SloupecPlus 1; nh = 4 gives rows 0, 1, 3.
    m.Sloupec = {0, (pole.nw - 1) / 2, pole.nw - 1};
    m.Radek = {0, (pole.nh - 1) / 2, pole.nh - 1};
    m.SloupecPlus = (pole.nw - 1) / 4;
    return m;
}

std::vector<QPointF> KrivkaTeploty(const TTemperatureFile& pole, int i, int j, double dz,
                                   double level) {
    std::vector<QPointF> body;
    // The node must exist in the last slice, so GetT is valid for every k.
    const bool uvnitr = i >= 0 && j >= 0 && i < pole.nw && j < pole.nh && pole.nz >= 1 &&
                        pole.PoleTeplot.Contains(i, j, pole.nz - 1);
    if (!uvnitr)
        return body;
    body.reserve(static_cast<std::size_t>(pole.nz));
    for (int k = 0; k < pole.nz; ++k)
        body.emplace_back(k * dz + level, pole.GetT(i, j, k));
    return body;
}

TKlicRezu KlicRezu(const TKlicVstup& v) {
    // A billet key is a 50×50 square; a slab key is 200×50.
    const int W = v.Sochor ? VyskaKlice : 4 * VyskaKlice;
    const int H = VyskaKlice;
    const int L = v.Plocha.x();
    const int T = v.Plocha.y() + v.Plocha.height() + v.Posun;
    TKlicRezu klic;
    klic.Obdelnik = QRect(L, T, W, H);
    for (int n = 0; n < 9; ++n) {
        const QColor& barva = v.Barvy[static_cast<std::size_t>(n)];
        // A grid entry with an invalid colour gets no label.
        if (!barva.isValid())
            continue;
        // For example, n = 4 gives row 2, column 2, so the label is "22", matching the series
        // titles.
        const QString text = QString::number((n / 3 + 1) * 10 + n % 3 + 1);
        const int y = MistoRadku(n / 3, T, H);
        for (int x : MistaSloupce(n % 3, L, W))
            klic.Popisy.push_back({text, barva, QPoint(x, y)});
    }
    // A grid of one node in a direction has no spacing to step the symbol by.
    const int krokX = v.nw > 1 ? W / (v.nw - 1) : 0;
    const int krokY = v.nh > 1 ? H / (v.nh - 1) : 0;
    // The symbol is offset right of centre by whole node steps and raised from the bottom edge. sx
    // and sy flip the direction.
    const QPoint plus(L + W / 2 + 4 + v.sx * krokX * v.SloupecSymbolu,
                      T + H - v.sy * krokY * v.RadekSymbolu - 5);
    klic.Popisy.push_back({QStringLiteral("+"), BarvaSymbolu, plus});
    return klic;
}

void KresliText(QPainter& painter, QPoint p, const QString& text) {
    // The large rectangle with TextDontClip anchors the text at its top-left corner without
    // wrapping or clipping.
    painter.drawText(QRect(p, QSize(1000, 100)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     text);
}

void KresliKlic(QPainter& painter, const TKlicRezu& klic) {
    // save and restore keep this pen, brush and font from leaking into later painting.
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(klic.Obdelnik);
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(VyskaPisma);
    painter.setFont(pismo);
    for (const TPopisKlice& popis : klic.Popisy) {
        painter.setPen(popis.Barva);
        KresliText(painter, popis.Misto, popis.Text);
    }
    painter.restore();
}

int PixelBodu(double pixel) {
    constexpr double Mez = 1e6;
    // A non-finite pixel maps to 0. Clamping to ±1e6 keeps the int conversion in range for values
    // far off the axis.
    if (!std::isfinite(pixel))
        return 0;
    return static_cast<int>(std::clamp(pixel, -Mez, Mez));
}

QString TeplotaText(double t, bool jednotka) {
    QString text = FixedText(t, 4, 0);
    if (jednotka)
        text += QStringLiteral(" °C");
    return text;
}

double PolohaOdlitku(const TGrafKontext& k) {
    // Converts metres to mm: 12.5 - 2.5 m gives 10000 mm.
    return (k.OdlitaDelka - k.OdlitaDelkaStart) * 1000.0;
}

TGraphLine* PridejCaruOdlitku(TGraphEx& graf) {
    // A green dotted vertical line at 0; NastavZnackyKrivek moves it to the cast length.
    return graf.AddVLine(0.0, QPen(QColor(0, 255, 0), 3, Qt::DotLine), true);
}

void NastavZnackyKrivek(TGraphEx& graf, const TGrafKontext& k, TGraphLine* odlito) {
    graf.SetAxisRange(graf.XAxis(), 0.0, k.Delka);
    graf.SetAxisRange(graf.YAxis(), TeplotaOd, TeplotaDo);
    SetZoneLines(graf, TZonyStyl::Krivky, k, QPen(Qt::blue, 2));
    SetSolidificationBand(graf, k, QBrush(Qt::yellow));
    // A null line is skipped.
    if (odlito)
        odlito->SetValue(PolohaOdlitku(k));
}

// ---------------------------------------------------------------------------------------

std::vector<TKrivka> TFKrivky::Krivky(const TTemperatureFile& pole, double dz, double level) {
    // Without a grid, all ten curves are still returned with no points, so every series gets
    // emptied.
    const std::optional<TMrizkaKrivek> m = MrizkaKrivek(pole);
    std::vector<TKrivka> krivky;
    for (const TRadaKrivky& r : RadyKrivek) {
        TKrivka k{QString::fromUtf8(r.Titulek), 0, 0, r.Barva, {}};
        if (m) {
            // Column 3 stands for the quarter column of the "+" curve.
            k.i = r.Sloupec == 3 ? m->SloupecPlus : m->Sloupec[static_cast<std::size_t>(r.Sloupec)];
            k.j = m->Radek[static_cast<std::size_t>(r.Radek)];
            k.Body = KrivkaTeploty(pole, k.i, k.j, dz, level);
        }
        krivky.push_back(std::move(k));
    }
    return krivky;
}

TFKrivky::TFKrivky(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
                   QWidget* parent)
    : TFGraf(1, kontext, parent), Pole(pole), Slab(slab) {
    CentreOnScreen(this);
    BuildChart();
    BuildPanel();
    ReDraw();
}

void TFKrivky::BuildChart() {
    TGraphEx& g = *Chart();
    g.setToolTip(QStringLiteral("Grafy časové historie teplot v zadaných bodech"));
    g.SetAxisTitle(g.XAxis(), QStringLiteral("Délka [mm]"));
    g.SetAxisTitle(g.YAxis(), QStringLiteral("Teplota [°C]"));
    g.SetLegend(TGraphEx::TLegenda::Dole);
    for (std::size_t n = 0; n < RadyKrivek.size(); ++n)
        Teploty[n] =
            g.AddLineSeries(QString::fromUtf8(RadyKrivek[n].Titulek), RadyKrivek[n].Barva, 2.0);
    // The cast-length line is created once here; ReDraw only moves it.
    Odlito = PridejCaruOdlitku(g);
    // Room below the plot for the key and on the right for the solidus and liquidus.
    g.Plot()->axisRect()->setMinimumMargins(QMargins(0, 0, 40, MistoKlice));
    // The key and the liquidus and solidus labels are painted on every draw through this callback.
    g.SetAfterDraw([this](QPainter& painter) { AfterDraw(painter); });
}

void TFKrivky::BuildPanel() {
    // Each insert advances at, so labels and edits keep their order ahead of the existing panel
    // widgets.
    auto pridej = [this](int& at, QWidget* w) { BottomPanel()->insertWidget(at++, w); };
    int at = 0;
    pridej(at, new QLabel(QStringLiteral("Pozice vykreslovaného bodu"), this));
    // The steps and ranges follow the slab (see SetEdits).
    Sirka = NewFloatSpin(0.0, 100.0, 1.0, 1, Kontext().DecSep);
    Vyska = NewFloatSpin(0.0, 100.0, 1.0, 1, Kontext().DecSep);
    for (auto [edit, text] : {std::pair{Sirka, "Šířka [mm]"}, std::pair{Vyska, "Výška [mm]"}}) {
        edit->ProPohled();
        edit->setValue(0.0);
        pridej(at, new QLabel(QString::fromUtf8(text), this));
        pridej(at, edit);
    }
    if (OkButton())
        OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
}

void TFKrivky::SetEdits() {
    Sirka->setSingleStep(Slab.dw);
    Sirka->SetRange(0.0, Slab.Width / 2.0);
    Vyska->setSingleStep(Slab.dh);
    // Vyska keeps its current minimum; only its top follows the slab height.
    Vyska->SetRange(Vyska->Min(), Slab.Height);
}

void TFKrivky::FillCurves() {
    const std::vector<TKrivka> krivky = Krivky(Pole, Slab.dz, Kontext().Level);
    for (std::size_t n = 0; n < krivky.size(); ++n)
        SetSeriesPoints(Teploty[n], krivky[n].Body);
    TGraphEx& g = *Chart();
    Teploty[0]->setPen(QPen(RadyKrivek[0].Barva, 2.0));
    // Visibility is set anew on every fill.
    for (int n : {5, 6, 9})
        g.SetSeriesVisible(Teplota(n), true);
    g.SetSeriesVisible(Teplota(10), false);
}

void TFKrivky::ReDraw() {
    TGraphEx& g = *Chart();
    g.SetTitle(QStringLiteral("Teplota v bodě příčného řezu"));
    FillCurves();
    SetEdits();
    SloupecSymbolu = 0;
    // On every redraw the symbol returns to column 0 and the middle row: nh = 5 gives row 2.
    RadekSymbolu = Pole.nh >= 1 ? (Pole.nh - 1) / 2 : 0;
    NastavZnackyKrivek(g, Kontext(), Odlito);
    // Above the plot, clear of the curves and of the solidification band.
    SetSegmentLines(g, Kontext(), TSegmentPopis::NazevNad);
    SetPaticka(Paticka());
    g.Replot();
}

TKlicRezu TFKrivky::Klic() const {
    TKlicVstup v;
    v.Plocha = Chart()->PlotRect();
    v.Posun = PosunKlice;
    v.Sochor = Kontext().Sochor;
    for (std::size_t n = 0; n < v.Barvy.size(); ++n)
        v.Barvy[n] = RadyKrivek[n].Barva;
    v.nw = Pole.nw;
    v.nh = Pole.nh;
    // A negative edit value flips the symbol's offset in that direction.
    v.sx = Sirka->value() >= 0 ? 1 : -1;
    v.sy = Vyska->value() >= 0 ? 1 : -1;
    v.SloupecSymbolu = SloupecSymbolu;
    v.RadekSymbolu = RadekSymbolu;
    return KlicRezu(v);
}

void TFKrivky::AfterDraw(QPainter& painter) {
    KresliKlic(painter, Klic());
    // Liquidus and solidus at the right edge of the plot, at the height of their value.
    const QRect plocha = Chart()->PlotRect();
    // The labels start one pixel right of the plot.
    const int vpravo = plocha.x() + plocha.width() + 1;
    QCPAxis* osa = Chart()->YAxis();
    const double TL = Kontext().Tlikvidus, TS = Kontext().TSolidus;
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(VyskaPisma);
    painter.setFont(pismo);
    painter.setPen(Qt::red);
    // The liquidus sits 8 px above its level and the solidus 2 px below, so close values stay
    // apart.
    KresliText(painter, QPoint(vpravo, PixelBodu(osa->coordToPixel(TL)) - 8),
               TeplotaText(TL, false));
    KresliText(painter, QPoint(vpravo, PixelBodu(osa->coordToPixel(TS)) + 2),
               TeplotaText(TS, false));
}
