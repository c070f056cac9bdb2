#include "results/UFGrafTavba.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoSetting.h"
#include "results/UFTabulka.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

constexpr double PulOkna = 30.0; // s either side of a single time
const QColor BarvaKurzoru = Qt::cyan;
const QColor BarvaDeliciCary = Qt::darkGray;

QCPItemLine* VodorovnaCara(QCustomPlot* plot, QCPAxisRect* rect) {
    auto* line = new QCPItemLine(plot);
    line->setPen(QPen(BarvaDeliciCary, 2));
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

TPasmo PasmoSlotu(int slot) {
    return slot <= 2 ? TPasmo::Dolni : slot <= 4 ? TPasmo::Stredni : TPasmo::Horni;
}

bool LevaOsaSlotu(int slot) {
    return slot % 2 == 1;
}

std::array<TSlotTavby, PocetSlotu> SlotyTavby(const TSetting& setting, const TChannels& channels) {
    std::array<TSlotTavby, PocetSlotu> sloty;
    for (int n = 1; n <= PocetSlotu; ++n) {
        TSlotTavby& s = sloty[static_cast<std::size_t>(n - 1)];
        s.Slot = n;
        s.Kanal = setting.GetKanal(n);
        s.Aktivni = setting.GetAktivKanal(n);
        const TChannel& c = channels.GetItem(s.Kanal);
        s.TitulOsy = QString::fromStdString(c.Nazev + " [" + c.Jednotka + "]");
        s.Barva = QColor::fromRgb(c.BarvaRGB());
        // Limits that enclose nothing (or are not numbers) leave the axis automatic.
        if (!setting.GetAutoKanal(n) && c.Minimum < c.Maximum)
            s.Rozsah = std::make_pair(c.Minimum, c.Maximum);
    }
    return sloty;
}

TBodKanalu BodKanalu(const TChannels& channels, int kanal) {
    return {channels.GetItem(0).Aktualni(), channels.GetItem(kanal).Filtrovany()};
}

TTextyTavby TextyTavby(const TSetting& setting, const TChannels& channels, char decSep) {
    TTextyTavby t;
    t.Cas = QString::fromStdString(FormatCasDne(channels.GetItem(0).Aktualni(), false));
    const double delka = channels.GetItem(KanalOdlitaDelka).Filtrovany();
    t.Delka = QString::fromStdString(FormatFixed(delka, 12, 1, decSep));
    for (int n = 1; n <= PocetSlotu; ++n) {
        const TChannel& c = channels.GetItem(setting.GetKanal(n));
        t.Hodnoty[static_cast<std::size_t>(n - 1)] =
            QString::fromStdString(FormatHodnotyKanalu(c, c.Filtrovany(), decSep));
    }
    return t;
}

TFGrafTavba::TFGrafTavba(const TGrafKontext& kontext, const TSetting& setting,
                         const TChannels& channels, QWidget* parent)
    : TFGraf(Druh, kontext, parent), Nastaveni(setting), Kanaly(channels),
      Sloty(SlotyTavby(setting, channels)) {
    OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
    BuildBands();
    BuildSeries();
    BuildCursors();
    BuildEdits();
    AddPoints();
    ShowHint();
    Rescale();
    Chart()->Plot()->replot();
}

QString NapovedaTavby(const std::array<TSlotTavby, PocetSlotu>& sloty, double casVystupu) {
    const bool zobrazeny =
        std::any_of(sloty.begin(), sloty.end(), [](const TSlotTavby& s) { return s.Aktivni; });
    if (!zobrazeny)
        return QStringLiteral("Není zobrazen žádný kanál: kanály grafu 1 až 6 a jejich "
                              "zobrazení se volí v nastavení (Kanál, Aktivní kanál).");
    if (casVystupu == 0.0)
        return QStringLiteral("Zatím nejsou žádné výsledky: graf se plní během výpočtu "
                              "(Start) nebo při procházení uložených výsledků.");
    return {};
}

void TFGrafTavba::ShowHint() {
    const QString text = NapovedaTavby(Sloty, BodKanalu(Kanaly, 0).Cas);
    if (!Hint) {
        Hint = new QCPItemText(Chart()->Plot());
        Hint->setClipAxisRect(Pasma[1]);
        Hint->position->setAxisRect(Pasma[1]);
        Hint->position->setType(QCPItemPosition::ptAxisRectRatio);
        Hint->position->setCoords(0.5, 0.5);
        Hint->setPositionAlignment(Qt::AlignCenter);
        Hint->setTextAlignment(Qt::AlignCenter);
        QFont font = Hint->font();
        font.setPointSize(11);
        Hint->setFont(font);
        Hint->setColor(Qt::darkGray);
    }
    Hint->setText(text);
    Hint->setVisible(!text.isEmpty());
}

void TFGrafTavba::BuildBands() {
    TGraphEx& graf = *Chart();
    graf.SetLegend(TGraphEx::TLegenda::Skryta);
    QCustomPlot* plot = graf.Plot();
    plot->setBackground(Qt::white);
    plot->setInteractions({});
    Pasma[0] = plot->axisRect();
    QCPLayoutGrid* grid = plot->plotLayout();
    auto* skupina = new QCPMarginGroup(plot);
    for (std::size_t b = 1; b < Pasma.size(); ++b) {
        Pasma[b] = new QCPAxisRect(plot);
        grid->insertRow(0);
        grid->addElement(0, 0, Pasma[b]);
    }
    QCPAxis* cas = Pasma[0]->axis(QCPAxis::atBottom);
    for (QCPAxisRect* rect : Pasma) {
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, skupina);
        QCPAxis* x = rect->axis(QCPAxis::atBottom);
        graf.SetDateTimeAxis(x, QStringLiteral("hh:mm:ss"));
        rect->axis(QCPAxis::atRight)->setVisible(true);
        rect->axis(QCPAxis::atRight)->grid()->setVisible(false);
        rect->axis(QCPAxis::atTop)->setVisible(false);
        if (x != cas) {
            x->setTickLabels(false);
            connect(cas, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), x,
                    qOverload<const QCPRange&>(&QCPAxis::setRange));
        }
    }
    cas->setLabel(QStringLiteral("Čas"));
    // Lines between the lower and the middle band and between the middle and the upper one.
    VodorovnaCara(plot, Pasma[0]);
    VodorovnaCara(plot, Pasma[1]);
}

void TFGrafTavba::BuildSeries() {
    QCustomPlot* plot = Chart()->Plot();
    for (const TSlotTavby& s : Sloty) {
        QCPAxisRect* rect = Pasma[static_cast<std::size_t>(PasmoSlotu(s.Slot))];
        QCPAxis* osa = rect->axis(LevaOsaSlotu(s.Slot) ? QCPAxis::atLeft : QCPAxis::atRight);
        QCPGraph* g = plot->addGraph(rect->axis(QCPAxis::atBottom), osa);
        g->setPen(QPen(s.Barva, 2));
        g->setVisible(s.Aktivni);
        Serie[static_cast<std::size_t>(s.Slot - 1)] = g;
        Osy[static_cast<std::size_t>(s.Slot - 1)] = osa;
        if (!s.Aktivni)
            continue;
        if (s.Slot == 1)
            rect->axis(QCPAxis::atBottom)->setLabel(QStringLiteral("Čas [h:m:s]"));
        osa->setLabel(s.TitulOsy);
        osa->setLabelColor(s.Barva);
        osa->setTickLabelColor(s.Barva);
        osa->setBasePen(QPen(s.Barva));
    }
}

void TFGrafTavba::BuildCursors() {
    QCustomPlot* plot = Chart()->Plot();
    for (std::size_t b = 0; b < Pasma.size(); ++b) {
        auto* k = new QCPItemLine(plot);
        k->setPen(QPen(BarvaKurzoru, 2));
        k->setClipAxisRect(Pasma[b]);
        k->setSelectable(false);
        for (QCPItemPosition* p : {k->start, k->end}) {
            p->setAxisRect(Pasma[b]);
            p->setAxes(Pasma[b]->axis(QCPAxis::atBottom), Pasma[b]->axis(QCPAxis::atLeft));
            p->setTypeX(QCPItemPosition::ptPlotCoords);
            p->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        k->start->setCoords(0, 0);
        k->end->setCoords(0, 1);
        Kurzory[b] = k;
    }
    plot->setMouseTracking(true);
    connect(plot, &QCustomPlot::mouseMove, this, &TFGrafTavba::MouseMove);
}

void TFGrafTavba::BuildEdits() {
    auto edit = [this] {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        BottomPanel()->insertWidget(BottomPanel()->count() - 1, e);
        return e;
    };
    Edit1 = edit();
    EditDelkaOdlitku = edit();
    for (QLineEdit*& e : Edity)
        e = edit();
}

void TFGrafTavba::AddPoints() {
    for (const TSlotTavby& s : Sloty) {
        if (!s.Aktivni)
            continue;
        const TBodKanalu b = BodKanalu(Kanaly, s.Kanal);
        // The container keeps the keys in order: a point lands at its place in time.
        Series(s.Slot)->addData(TGraphEx::DateTimeKey(b.Cas), b.Hodnota);
    }
}

void TFGrafTavba::Rescale() {
    double od = std::numeric_limits<double>::max();
    double po = std::numeric_limits<double>::lowest();
    for (const TSlotTavby& s : Sloty) {
        if (!s.Aktivni || Series(s.Slot)->dataCount() == 0)
            continue;
        bool ok = false;
        const QCPRange r = Series(s.Slot)->getKeyRange(ok);
        od = std::min(od, r.lower);
        po = std::max(po, r.upper);
        if (s.Rozsah)
            OsaSlotu(s.Slot)->setRange(s.Rozsah->first, s.Rozsah->second);
        else
            OsaSlotu(s.Slot)->rescale(true);
    }
    if (od > po)
        return;
    if (od == po) {
        od -= PulOkna;
        po += PulOkna;
    }
    Pasma[0]->axis(QCPAxis::atBottom)->setRange(od, po);
}

void TFGrafTavba::WriteEdits() {
    const TTextyTavby t = TextyTavby(Nastaveni, Kanaly, Kontext().DecSep);
    Edit1->setText(t.Cas);
    EditDelkaOdlitku->setText(t.Delka);
    for (std::size_t n = 0; n < Edity.size(); ++n)
        Edity[n]->setText(t.Hodnoty[n]);
}

void TFGrafTavba::ReDraw() {
    AddPoints();
    WriteEdits();
    ShowHint();
    Rescale();
    Chart()->Plot()->replot();
}

double TFGrafTavba::PolohaKurzoru(TPasmo pasmo) const {
    return Kurzor(pasmo)->start->coords().x();
}

void TFGrafTavba::SyncCursors(QCPItemLine* changed, QCPItemLine* c1, QCPItemLine* c2) {
    const double x = changed->start->coords().x();
    for (QCPItemLine* c : {c1, c2}) {
        c->start->setCoords(x, 0);
        c->end->setCoords(x, 1);
    }
}

void TFGrafTavba::PosunKurzor(TPasmo pasmo, double key) {
    QCPItemLine* k = Kurzor(pasmo);
    k->start->setCoords(key, 0);
    k->end->setCoords(key, 1);
    SyncCursors(k, Kurzor(TPasmo::Dolni), Kurzor(TPasmo::Stredni));
}

void TFGrafTavba::MouseMove(QMouseEvent* event) {
    const QPointF pos = event->position();
    for (std::size_t b = 0; b < Pasma.size(); ++b) {
        if (!Pasma[b]->rect().contains(pos.toPoint()))
            continue;
        PosunKurzor(static_cast<TPasmo>(b),
                    Pasma[b]->axis(QCPAxis::atBottom)->pixelToCoord(pos.x()));
        Chart()->Plot()->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
}
