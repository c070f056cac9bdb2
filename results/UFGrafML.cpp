#include "results/UFGrafML.h"

#include "results/UtFormular.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int SirkaDelice = 3;    // pixels
constexpr int NejmensiVyska = 40; // pixels
const QColor BarvaSolidu(0, 0, 255);
const QColor BarvaLikvidu(255, 0, 0);

bool MaUzly(const TTemperatureFile& pole, int i, int j) {
    return pole.nw >= 1 && pole.nh >= 1 && pole.PoleTuhnuti.Contains(i, j, 2);
}

// A node whose front was never reached has no position: it breaks the line there (the chart
// leaves a gap at a position that is no number), so a cone still open is not drawn closed
// across it. A reached front is drawn wherever it lies.
double PolohaKresby(TPolohaFronty f) {
    return f.Dosazena ? f.Poloha : std::numeric_limits<double>::quiet_NaN();
}

void SetSeries(QCPGraph* rada, const std::vector<QPointF>& body) {
    // The series runs along its vertical axis: the key is the position across the strand.
    QVector<double> klic, hodnota;
    for (const QPointF& p : body) {
        klic.append(p.y());
        hodnota.append(p.x());
    }
    rada->setData(klic, hodnota);
}

} // namespace

std::vector<QPointF> TFGrafML::FrontaSirky(const TTemperatureFile& pole, TFronta fronta,
                                           double dw) {
    const int m = pole.nh / 2;
    std::vector<QPointF> body;
    if (!MaUzly(pole, pole.nw - 1, m))
        return body;
    for (int i = pole.nw - 1; i >= 0; --i)
        body.emplace_back(PolohaKresby(pole.Fronta(i, m, fronta)), -i * dw);
    for (int i = 0; i < pole.nw; ++i)
        body.emplace_back(PolohaKresby(pole.Fronta(i, m, fronta)), i * dw);
    return body;
}

std::vector<QPointF> TFGrafML::FrontaTloustky(const TTemperatureFile& pole, TFronta fronta,
                                              double dh) {
    std::vector<QPointF> body;
    if (!MaUzly(pole, 0, pole.nh - 1))
        return body;
    for (int j = 0; j < pole.nh; ++j)
        body.emplace_back(PolohaKresby(pole.Fronta(0, j, fronta)), j * dh);
    return body;
}

std::pair<int, int> TFGrafML::VyskyGrafu(int vyskaFormy) {
    const int tretina = std::max(0, (vyskaFormy - VyskaOstatnich) / 3);
    return {tretina * 2, tretina};
}

TFGrafML::TFGrafML(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
                   QWidget* parent)
    : TFGraf(5, kontext, parent), Pole(pole), Slab(slab) {
    CentreOnScreen(this);
    BuildCharts();
    BuildPanel();
    ReDraw();
}

QCPGraph* TFGrafML::AddFront(TGraphEx& graf, const QString& name, const QColor& color) {
    QCustomPlot* plot = graf.Plot();
    QCPGraph* rada = plot->addGraph(plot->yAxis, plot->xAxis);
    rada->setName(name);
    rada->setPen(QPen(color, 2.0));
    return rada;
}

void TFGrafML::BuildCharts() {
    TGraphEx& g1 = *Chart();
    Graf2 = new TGraphEx(this);
    Graf2->SetDecSep([this] { return Kontext().DecSep; });
    TGraphEx& g2 = *Graf2;
    g1.SetTitle(QStringLiteral("Kužel tuhnutí - Izolikvidus - Izosolidus"));
    g1.SetFooterStyle(Qt::AlignLeft, QColor(0, 0, 255));
    g1.SetLegend(TGraphEx::TLegenda::Dole);
    g2.SetLegend(TGraphEx::TLegenda::Skryta);
    for (TGraphEx* g : {&g1, &g2}) {
        g->SetAxisTitle(g->XAxis(), QStringLiteral("Délka [mm]"));
        g->SetAxisRange(g->XAxis(), 0.0, Kontext().Delka);
        SetZoneLines(*g, TZonyStyl::GrafML, Kontext(), QPen(Qt::black));
    }
    g1.SetAxisTitle(g1.YAxis(), QStringLiteral("Šířka [mm]"));
    g2.SetAxisTitle(g2.YAxis(), QStringLiteral("Výška [mm]"));
    g2.SetAxisRange(g2.YAxis(), 0.0, std::nullopt);
    Rady[0] = AddFront(g1, QStringLiteral("Ts"), BarvaSolidu);
    Rady[1] = AddFront(g1, QStringLiteral("Tl"), BarvaLikvidu);
    Rady[2] = AddFront(g2, QStringLiteral("Tl"), BarvaLikvidu);
    Rady[3] = AddFront(g2, QStringLiteral("Ts"), BarvaSolidu);

    // The two charts share one place for the tool bar: the clicked chart's is shown.
    Delic = new QSplitter(Qt::Vertical, this);
    Delic->setHandleWidth(SirkaDelice);
    Delic->setStyleSheet(QStringLiteral("QSplitter::handle { background: blue; }"));
    Delic->setChildrenCollapsible(false);
    auto* telo = static_cast<QVBoxLayout*>(layout());
    telo->removeWidget(&g1);
    Delic->addWidget(&g1);
    Delic->addWidget(&g2);
    // The shares of the form height hold down to small forms; the charts' own hints
    // would otherwise claim more.
    for (TGraphEx* g : {&g1, &g2})
        g->setMinimumHeight(NejmensiVyska);
    Grafy = new QWidget(this);
    auto* drzak = new QVBoxLayout(Grafy);
    drzak->setContentsMargins(0, 0, 0, 0);
    drzak->addWidget(Delic);
    telo->insertWidget(0, Grafy, 1);
    for (TGraphEx* g : {&g1, &g2})
        connect(g->Plot(), &QCustomPlot::mousePress, this, [this, g] { SetAktivniGraf(g); });
    SetAktivniGraf(&g1);
}

void TFGrafML::BuildPanel() {
    RezX = NewFloatSpin(0.0, Slab.Width, 1.0, 2, Kontext().DecSep);
    RezY = NewFloatSpin(0.0, Slab.Height, 1.0, 2, Kontext().DecSep);
    RezX->ProPohled();
    RezY->ProPohled();
    RezX->setValue(0.0);
    RezY->setValue(Slab.Height / 2.0);
    int at = 0;
    for (auto [edit, text] : {std::pair{RezX, "Řez X [mm]"}, std::pair{RezY, "Řez &Y [mm]"}}) {
        auto* popis = new QLabel(QString::fromUtf8(text), this);
        popis->setBuddy(edit);
        BottomPanel()->insertWidget(at++, popis);
        BottomPanel()->insertWidget(at++, edit);
    }
}

void TFGrafML::SetAktivniGraf(TGraphEx* graf) {
    Aktivni = graf;
    for (TGraphEx* g : {Chart(), Graf2})
        g->ToolBar()->setVisible(g == graf);
}

void TFGrafML::ReDraw() {
    SetSeries(Series(1), FrontaSirky(Pole, Solidus, Slab.dw));
    SetSeries(Series(2), FrontaSirky(Pole, Likvidus, Slab.dw));
    SetSeries(Series(4), FrontaTloustky(Pole, Solidus, Slab.dh));
    SetSeries(Series(3), FrontaTloustky(Pole, Likvidus, Slab.dh));
    for (TGraphEx* g : {Chart(), Graf2}) {
        g->SetAxisRange(g->XAxis(), 0.0, Kontext().Delka);
        SetZoneLines(*g, TZonyStyl::GrafML, Kontext(), QPen(Qt::black));
    }
    SetPaticka(Paticka());
    Chart()->Replot();
    Graf2->Replot();
}

// The upper chart takes two thirds, the lower one a third of the form height left by the
// tool bar and the bottom panel.
void TFGrafML::resizeEvent(QResizeEvent* event) {
    TFGraf::resizeEvent(event);
    const auto [horni, dolni] = VyskyGrafu(event->size().height());
    // The splitter sets its own size limits from the charts, so its holder carries ours.
    Grafy->setMaximumHeight(horni + dolni + Delic->handleWidth());
    layout()->activate();
    Delic->setSizes({horni, dolni});
}
