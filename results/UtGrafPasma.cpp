/*
 * Lays TGrafPasma out on a TGraphEx: the plot's own axis rect becomes the lower band and two new
 * rects are inserted above it, sharing left and right margins so that the value axes line up. The
 * range is set on the lower band's bottom axis alone, and the other two bottom axes follow it by
 * signal. The constructor runs BuildBands before BuildSeries and BuildCursors, which both read
 * Pasma. Mouse moves reach PosunKurzor, whose Posouva flag stops nested moves so that
 * KurzorPosunut is emitted once. Each full axis title is kept in an axis property and shortened
 * again after every layout pass.
 */
#include "results/UtGrafPasma.h"

namespace {

const QColor BarvaKurzoru = Qt::cyan;
const QColor BarvaDeliciCary = Qt::darkGray;
const char* const PlnyTitul = "plnyTitul"; // the axis's whole title

// A line along the top edge of a band: the boundary to the band above it.
QCPItemLine* VodorovnaCara(QCustomPlot* plot, QCPAxisRect* rect) {
    auto* line = new QCPItemLine(plot);
    line->setPen(QPen(BarvaDeliciCary, 2));
    // Unclipped, the boundary stays drawn over the whole top edge of the rect.
    line->setClipToAxisRect(false);
    line->setSelectable(false);
    for (QCPItemPosition* p : {line->start, line->end}) {
        p->setAxisRect(rect);
        p->setType(QCPItemPosition::ptAxisRectRatio);
    }
    line->start->setCoords(0, 0);
    line->end->setCoords(1, 0);
    return line;
}

} // namespace

// Slot 3 gives Stredni, slot 6 gives Horni.
TPasmo PasmoSlotu(int slot) {
    return slot <= 2 ? TPasmo::Dolni : slot <= 4 ? TPasmo::Stredni : TPasmo::Horni;
}

// Slots 1, 3 and 5 use the left axis; 2, 4 and 6 use the right one.
bool LevaOsaSlotu(int slot) {
    return slot % 2 == 1;
}

// Parented to graf, this object lives as long as the chart.
TGrafPasma::TGrafPasma(TGraphEx& graf, TSouhra souhra)
    : QObject(&graf), Graf_(graf), Souhra(souhra) {
    BuildBands();
    BuildSeries();
    BuildCursors();
}

QCPAxis* TGrafPasma::OsaX() const {
    return Pasma[0]->axis(QCPAxis::atBottom);
}

void TGrafPasma::BuildBands() {
    Graf_.SetLegend(TGraphEx::TLegenda::Skryta);
    QCustomPlot* plot = Graf_.Plot();
    plot->setBackground(Qt::white);
    plot->setInteractions({});
    // Each new rect goes in at row 0, so the last one inserted ends on top: from the top the rows
    // are Pasma[2], Pasma[1], Pasma[0], that is Horni, Stredni, Dolni.
    Pasma[0] = plot->axisRect();
    QCPLayoutGrid* grid = plot->plotLayout();
    auto* skupina = new QCPMarginGroup(plot);
    for (std::size_t b = 1; b < Pasma.size(); ++b) {
        Pasma[b] = new QCPAxisRect(plot);
        grid->insertRow(0);
        grid->addElement(0, 0, Pasma[b]);
    }
    QCPAxis* spolecna = OsaX();
    for (QCPAxisRect* rect : Pasma) {
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, skupina);
        QCPAxis* x = rect->axis(QCPAxis::atBottom);
        rect->axis(QCPAxis::atRight)->setVisible(true);
        rect->axis(QCPAxis::atRight)->grid()->setVisible(false);
        rect->axis(QCPAxis::atTop)->setVisible(false);
        // The other bands hide their time labels and copy every range change of the shared axis.
        if (x != spolecna) {
            x->setTickLabels(false);
            connect(spolecna, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), x,
                    qOverload<const QCPRange&>(&QCPAxis::setRange));
        }
    }
    SetOsaXCasem(true);
    // Once the bands have their heights, before they are drawn.
    connect(plot, &QCustomPlot::afterLayout, this, &TGrafPasma::ZkratTituly);
    // The top edges of the lower and middle bands are the two boundaries; the upper band has none
    // above it.
    VodorovnaCara(plot, Pasma[0]);
    VodorovnaCara(plot, Pasma[1]);
}

void TGrafPasma::SetOsaXCasem(bool casem) {
    for (QCPAxisRect* rect : Pasma) {
        QCPAxis* x = rect->axis(QCPAxis::atBottom);
        if (casem)
            Graf_.SetDateTimeAxis(x, QStringLiteral("hh:mm:ss"));
        else
            x->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    }
}

void TGrafPasma::SetOsaXTrvanim() {
    for (QCPAxisRect* rect : Pasma) {
        QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
        ticker->setTimeFormat(QStringLiteral("%h:%m:%s"));
        rect->axis(QCPAxis::atBottom)->setTicker(ticker);
    }
}

// Serie and Osy are indexed slot - 1; slot 4, for one, draws on the right axis of the middle band.
void TGrafPasma::BuildSeries() {
    QCustomPlot* plot = Graf_.Plot();
    for (int slot = 1; slot <= PocetSlotu; ++slot) {
        QCPAxisRect* rect = Pasmo(PasmoSlotu(slot));
        QCPAxis* osa = rect->axis(LevaOsaSlotu(slot) ? QCPAxis::atLeft : QCPAxis::atRight);
        Serie[static_cast<std::size_t>(slot - 1)] =
            plot->addGraph(rect->axis(QCPAxis::atBottom), osa);
        Osy[static_cast<std::size_t>(slot - 1)] = osa;
    }
}

void TGrafPasma::StylSlotu(int slot, const QString& titul, const QColor& barva) {
    Series(slot)->setPen(QPen(barva, 2));
    QCPAxis* osa = OsaSlotu(slot);
    // The whole title is stored before ZkratTituly runs, so the shortening works from the new
    // title; a band with no height yet keeps it whole until the next layout.
    osa->setProperty(PlnyTitul, titul);
    osa->setLabel(titul);
    ZkratTituly();
    osa->setLabelColor(barva);
    osa->setTickLabelColor(barva);
    osa->setBasePen(QPen(barva));
}

QString TGrafPasma::TitulSlotu(int slot) const {
    return OsaSlotu(slot)->property(PlnyTitul).toString();
}

// A title along a side axis is drawn centred on the band: no longer than the band is high,
// it keeps within the band.
void TGrafPasma::ZkratTituly() {
    for (QCPAxis* osa : Osy) {
        const QString titul = osa->property(PlnyTitul).toString();
        // A few pixels spare: the drawn text is a little longer than its advance.
        const int delka = osa->axisRect()->height() - 4;
        if (titul.isEmpty() || delka <= 0)
            continue;
        const QString zkraceny =
            QFontMetrics(osa->labelFont()).elidedText(titul, Qt::ElideRight, delka);
        if (osa->label() != zkraceny)
            osa->setLabel(zkraceny);
    }
}

void TGrafPasma::BuildCursors() {
    QCustomPlot* plot = Graf_.Plot();
    for (std::size_t b = 0; b < Pasma.size(); ++b) {
        auto* k = new QCPItemLine(plot);
        k->setPen(QPen(BarvaKurzoru, 2));
        k->setClipAxisRect(Pasma[b]);
        k->setSelectable(false);
        // x follows the band's bottom axis, while y is a 0..1 share of the band, so the cursor
        // spans its full height at any value range.
        for (QCPItemPosition* p : {k->start, k->end}) {
            p->setAxisRect(Pasma[b]);
            p->setAxes(Pasma[b]->axis(QCPAxis::atBottom), Pasma[b]->axis(QCPAxis::atLeft));
            p->setTypeX(QCPItemPosition::ptPlotCoords);
            p->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        NastavKurzor(k, 0);
        Kurzory[b] = k;
    }
    // Without tracking, mouseMove would come only while a button is held.
    plot->setMouseTracking(true);
    connect(plot, &QCustomPlot::mouseMove, this, &TGrafPasma::MouseMove);
}

double TGrafPasma::PolohaKurzoru(TPasmo pasmo) const {
    return Kurzor(pasmo)->start->coords().x();
}

void TGrafPasma::NastavKurzor(QCPItemLine* kurzor, double key) {
    kurzor->start->setCoords(key, 0);
    kurzor->end->setCoords(key, 1);
}

void TGrafPasma::PosunKurzor(TPasmo pasmo, double key) {
    if (Posouva)
        return;
    struct TKonec {
        bool& Priznak;
        ~TKonec() { Priznak = false; }
    } konec{Posouva = true};
    NastavKurzor(Kurzor(pasmo), key);
    // With DolniAStredni the upper cursor is skipped here, so only a move of the upper band itself
    // shifts it.
    for (TPasmo jiny : {TPasmo::Dolni, TPasmo::Stredni, TPasmo::Horni})
        if (Souhra == TSouhra::Vsechny || jiny != TPasmo::Horni)
            NastavKurzor(Kurzor(jiny), key);
    emit KurzorPosunut(pasmo, key);
}

void TGrafPasma::MouseMove(QMouseEvent* event) {
    const QPointF pos = event->position();
    for (std::size_t b = 0; b < Pasma.size(); ++b) {
        if (!Pasma[b]->rect().contains(pos.toPoint()))
            continue;
        // The first band under the mouse decides, and the key comes from that band's bottom axis;
        // outside every band nothing moves.
        PosunKurzor(static_cast<TPasmo>(b),
                    Pasma[b]->axis(QCPAxis::atBottom)->pixelToCoord(pos.x()));
        // A queued replot lets quick mouse moves share one repaint.
        Graf_.Plot()->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
}
