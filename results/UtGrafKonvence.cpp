/*
 * Draws the shared parts of result charts from a TGrafKontext: footer text lines, dashed segment
 * lines with their labels, four zone lines and the band from solidus to liquidus. Each Set
 * function first removes the items carrying its own tag, so calling it again replaces its items
 * instead of adding more. Segment labels are linked to their lines through an object property.
 * Once SetSegmentLines has run, they are placed again after every layout pass of the plot, where a
 * label that would overlap another moves to a second row or is hidden.
 */
#include "results/UtGrafKonvence.h"

#include "model/UoDef.h"
#include "results/UtRozlozeniPopisu.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Tags group the items each Set function owns, so it can remove its earlier items and leave the
// others alone.
const QString StitekSegmentu = QStringLiteral("segmenty");
const QString StitekZon = QStringLiteral("zony");
const QString StitekPasma = QStringLiteral("pasmo-tuhnuti");
constexpr double NejmensiKonecSegmentu = 1.0; // mm; a smaller end closes the list
constexpr int VyskaPopisu = 14;               // pixels
// Names above the plot: the bottom of the first row this far above the plot's top, a
// free gap between neighbouring labels.
constexpr double NadGrafem = 3.0;             // pixels
constexpr double MezeraPopisu = 6.0;          // pixels

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QFont PismoPopisu() {
    QFont font;
    font.setPixelSize(VyskaPopisu);
    return font;
}

// The height of one row of segment labels.
double RadekPopisu() {
    return QFontMetricsF(PismoPopisu()).height();
}

// Pixel offset of a label from the top end of its line.
QPointF PosunPopisu(TSegmentPopis popis) {
    // Offsets are in pixels from the line's start anchor. NazevNad lifts the name by one row plus
    // the gap, above the plot's top edge. Styles not listed here, other than NazevMezi, use the
    // default offset.
    switch (popis) {
    case TSegmentPopis::Cislo:
        return {-34, 15};
    case TSegmentPopis::NazevNad:
        return {-18, -(RadekPopisu() + NadGrafem)};
    default:
        return {-18, 15};
    }
}

QCPItemText* PopisSegmentu(TGraphEx& chart, const TGrafKontext& k, TSegmentPopis popis, int i,
                           TGraphLine* cara, double predchozi) {
    const bool cislo = popis == TSegmentPopis::Cislo;
    // Numbered labels show the index as counted here, from 0, so the first line reads "Seg.0".
    // Name labels take the segment name at the same index.
    const QString text = cislo ? QStringLiteral("Seg.%1").arg(i) : Q(k.NazevSegmentu[i]);
    const QColor barva = popis == TSegmentPopis::NazevNad ? Qt::black : Qt::red;
    QCPItemText* label = chart.AddNote(text, barva, VyskaPopisu, popis == TSegmentPopis::NazevMezi);
    QCPItemPosition* p = label->position;
    // NazevMezi mixes coordinate types: x is in plot units and y is in pixels from the line's
    // start. For example, a previous end of 800 and this end of 2400 put the name at x = 1600.
    if (popis == TSegmentPopis::NazevMezi) {
        // Half way between the previous line (the origin for the first) and this one.
        p->setTypeX(QCPItemPosition::ptPlotCoords);
        p->setTypeY(QCPItemPosition::ptAbsolute);
        p->setParentAnchorY(cara->start);
        p->setCoords((predchozi + cara->Value()) / 2.0, 15);
    } else {
        p->setType(QCPItemPosition::ptAbsolute);
        p->setParentAnchor(cara->start);
        p->setCoords(PosunPopisu(popis));
    }
    return label;
}

// The label's vertical offset as placed, before any staggering.
const char* const ZakladY = "zorvidaZakladY";
// The line a label names.
const char* const CaraPopisu = "zorvidaCaraPopisu";

// A view hides a segment line where it means nothing (across the strand); its label goes
// with it.
bool CaraSkryta(const QCPItemText* popis) {
    // The line is read back from the property SetSegmentLines stores. A label without that
    // property is treated as having a visible line.
    const auto* cara =
        qobject_cast<const QCPAbstractItem*>(popis->property(CaraPopisu).value<QObject*>());
    return cara && !cara->visible();
}

// Segment labels that would overlap another are moved to a second row (above the plot for
// the names over it, lower inside it for the others) or left out; labels of lines outside
// the shown range are hidden. Run before every redraw, so zooming and resizing lay them out
// anew (after the layout step, before drawing).
void RozlozPopisySegmentu(TGraphEx& chart) {
    std::vector<QCPItemText*> popisy;
    std::vector<std::vector<QRectF>> mista;
    std::vector<double> kroky;
    const QRect plocha = chart.PlotRect();
    for (QCPAbstractItem* item : chart.Tagged(StitekSegmentu)) {
        auto* popis = qobject_cast<QCPItemText*>(item);
        if (!popis)
            continue;
        // The base offset is recorded once, on the first pass. Each later pass starts from it, so
        // staggering from an earlier redraw does not add up.
        if (!popis->property(ZakladY).isValid())
            popis->setProperty(ZakladY, popis->position->coords().y());
        const double zaklad = popis->property(ZakladY).toDouble();
        popis->position->setCoords(popis->position->coords().x(), zaklad);
        const QPointF bod = popis->position->pixelPosition();
        const QFontMetricsF metrika(popis->font());
        const QRectF obdelnik(bod,
                              QSizeF(metrika.horizontalAdvance(popis->text()), metrika.height()));
        // The step follows the sign of the base offset. Names above the plot, with a negative
        // base, stagger further up, and the others stagger further down. A font height of 17 gives
        // a step of 18 or −18.
        const double krok = (zaklad < 0 ? -1.0 : 1.0) * (metrika.height() + 1.0);
        const bool vRozsahu = !CaraSkryta(popis) && obdelnik.center().x() >= plocha.left() &&
                              obdelnik.center().x() <= plocha.right();
        popisy.push_back(popis);
        // A label whose line is hidden, or whose centre lies outside the plot horizontally, gets
        // no candidate places.
        mista.push_back(vRozsahu ? MistaVRadach(obdelnik, 2, krok) : std::vector<QRectF>{});
        kroky.push_back(krok);
    }
    // The result holds one choice per label. Below zero hides the label, zero keeps its base row,
    // and a positive choice moves it by that many steps.
    const std::vector<int> volba = RozmistiPopisy(mista, MezeraPopisu);
    for (std::size_t i = 0; i < popisy.size(); ++i) {
        popisy[i]->setVisible(volba[i] >= 0);
        if (volba[i] > 0)
            popisy[i]->position->setCoords(popisy[i]->position->coords().x(),
                                           popisy[i]->property(ZakladY).toDouble() +
                                               volba[i] * kroky[i]);
    }
}

// Names above the plot have their two rows within the plot's top margin, clear of the
// title above it.
void UvolniMistoNadGrafem(TGraphEx& chart) {
    QCPAxisRect* plocha = chart.Plot()->axisRect();
    QMargins okraje = plocha->minimumMargins();
    // The margin fits the gap, two rows, one pixel and the label gap. With rows 17 pixels high
    // that is ceil(3 + 34 + 1 + 6) = 44. A larger margin that is already set is kept.
    const int potreba = static_cast<int>(std::ceil(NadGrafem + 2 * RadekPopisu() + 1 + MezeraPopisu));
    okraje.setTop(std::max(okraje.top(), potreba));
    plocha->setMinimumMargins(okraje);
}

void RozkladatPopisyPredKreslenim(TGraphEx& chart) {
    QCustomPlot* plot = chart.Plot();
    // On the plot, the same property name marks that afterLayout is already connected. This keeps
    // repeated SetSegmentLines calls from connecting the layout step twice.
    if (plot->property(ZakladY).toBool())
        return;
    plot->setProperty(ZakladY, true);
    // The chart is the context object, so the connection ends with the chart. This makes capturing
    // it by reference hold for the connection's lifetime.
    QObject::connect(plot, &QCustomPlot::afterLayout, &chart,
                     [&chart] { RozlozPopisySegmentu(chart); });
}

} // namespace

QString RadekTavba(const TGrafKontext& k) {
    return Q(FormatTavba(k.Meltage, k.Znacka, k.Width, k.Height, k.DecSep));
}

QString RadekRychlost(const TGrafKontext& k, double castLength) {
    return Q(FormatRychlost(k.CastSpeed, k.Prehrati, castLength, k.DecSep));
}

QString RadekMetalurgickaDelka(const TGrafKontext& k) {
    return Q(FormatMetalurgickaDelka(k.MetalurgickaDelka, k.MetalurgickyPool, k.DecSep));
}

QString RadekPrutoky(const TGrafKontext& k) {
    return Q(FormatPrutoky(k.Prutoky, k.DecSep));
}

QString RadekCasTuhnutiMax(const TGrafKontext& k, double time, double x, double y) {
    return Q(FormatCasTuhnutiMax(time, x, y, k.DecSep));
}

double DelkaOdlitku(int kind, const TGrafKontext& k) {
    // Kinds 2, 4 and 7 show the cast length of the technology. The other kinds show the cast
    // length of the temperature-field result.
    return (kind == 2 || kind == 4 || kind == 7) ? k.OdlitaDelka : k.Odlitadelka;
}

QStringList PatickaGrafu(int kind, const TGrafKontext& k, const QString& casTuhnuti) {
    const QString rychlost = RadekRychlost(k, DelkaOdlitku(kind, k));
    // Only kinds 1, 4, 5, 6 and 12 have a footer. Any other kind gets an empty list.
    switch (kind) {
    case 1:
    case 4:
        return {RadekPrutoky(k), rychlost, RadekTavba(k)};
    case 5:
        return {RadekPrutoky(k), rychlost + "  " + RadekMetalurgickaDelka(k), RadekTavba(k)};
    case 6:
        return {casTuhnuti, RadekPrutoky(k), rychlost, RadekTavba(k)};
    case 12:
        return {RadekMetalurgickaDelka(k) + "   " + RadekPrutoky(k), rychlost, RadekTavba(k)};
    default:
        return {};
    }
}

int PocetSegmentovychCar(const TGrafKontext& k) {
    int n = 0;
    // Counting stops at the first end below 1 mm or after 20. Ends 900, 2100, 0, 3500 give 2
    // lines.
    while (n < TGrafKontext::PocetSegmentu && k.KotaEnd[n] >= NejmensiKonecSegmentu)
        ++n;
    return n;
}

std::vector<TSegmentCara> SetSegmentLines(TGraphEx& chart, const TGrafKontext& k,
                                          TSegmentPopis popis) {
    chart.RemoveTagged(StitekSegmentu);
    std::vector<TSegmentCara> cary;
    // The first line's name sits half way from 0, the origin. Each later name sits half way from
    // the previous end.
    double predchozi = 0.0;
    const int n = PocetSegmentovychCar(k);
    for (int i = 0; i < n; ++i) {
        TGraphLine* cara = chart.AddVLine(k.KotaEnd[i], QPen(Qt::red, 1, Qt::DashLine));
        QCPItemText* label = PopisSegmentu(chart, k, popis, i, cara, predchozi);
        // This link lets the layout step hide the label together with its line.
        label->setProperty(CaraPopisu, QVariant::fromValue<QObject*>(cara));
        chart.Tag(cara, StitekSegmentu);
        chart.Tag(label, StitekSegmentu);
        cary.push_back({cara, label});
        predchozi = k.KotaEnd[i];
    }
    // Only names placed above the plot need the wider top margin.
    if (popis == TSegmentPopis::NazevNad)
        UvolniMistoNadGrafem(chart);
    RozkladatPopisyPredKreslenim(chart);
    return cary;
}

std::vector<QCPItemText*> PopisySegmentu(const TGraphEx& chart) {
    std::vector<QCPItemText*> popisy;
    for (QCPAbstractItem* item : chart.Tagged(StitekSegmentu))
        if (auto* popis = qobject_cast<QCPItemText*>(item))
            popisy.push_back(popis);
    return popisy;
}

std::array<double, 4> PolohyZon(TZonyStyl styl, const TGrafKontext& k) {
    // The arc length is a quarter circle of the given radius. A radius of 8000 gives about
    // 12566.4.
    const double oblouk = k.Radius * std::numbers::pi / 2.0;
    switch (styl) {
    case TZonyStyl::Krivky: {
        const double konecOblouku = oblouk + k.CrystHeight;
        // The lines mark the meniscus level, the mould end, the arc end measured from the mould
        // height, and the end of the straight part after it.
        return {k.Level, k.CrystHeight, konecOblouku, konecOblouku + k.StraightPart};
    }
    case TZonyStyl::GrafU: {
        // This style takes the meniscus level from the mould check and starts the arc from the
        // upper mould part instead.
        const double konecOblouku = oblouk + k.UppCrystPart;
        return {k.Hladina, k.CrystHeight, konecOblouku, konecOblouku + k.StraightPart};
    }
    case TZonyStyl::GrafML:
    default: {
        // Positions are measured from the meniscus. A mould of 900 with a level of 100 puts the
        // first line at 800, and each later line adds the arc, the curve part and then the
        // straight part.
        const double a = k.CrystHeight - k.Level;
        const double b = oblouk + a;
        const double c = b + k.CurvePart;
        return {a, b, c, c + k.StraightPart};
    }
    }
}

std::vector<TGraphLine*> SetZoneLines(TGraphEx& chart, TZonyStyl styl, const TGrafKontext& k,
                                      const QPen& pen) {
    chart.RemoveTagged(StitekZon);
    std::vector<TGraphLine*> cary;
    // Exactly four lines are drawn, in the order of the positions above.
    for (double z : PolohyZon(styl, k)) {
        TGraphLine* cara = chart.AddVLine(z, pen);
        chart.Tag(cara, StitekZon);
        cary.push_back(cara);
    }
    return cary;
}

QCPItemRect* SetSolidificationBand(TGraphEx& chart, const TGrafKontext& k, const QBrush& brush,
                                   QCPAxis* axis) {
    chart.RemoveTagged(StitekPasma);
    // Without an axis given, the band spans the chart's own Y axis from solidus to liquidus.
    QCPItemRect* band = chart.AddBand(axis ? axis : chart.YAxis(), k.TSolidus, k.Tlikvidus, brush);
    chart.Tag(band, StitekPasma);
    return band;
}

void SetSeriesPoints(QCPGraph* series, const std::vector<QPointF>& points) {
    // The points are split into separate key and value vectors, which replace the series' whole
    // data in one call.
    QVector<double> x, y;
    for (const QPointF& p : points) {
        x.append(p.x());
        y.append(p.y());
    }
    series->setData(x, y);
}
