/*
 * Shows the temperature history: each channel slot is plotted over time on its own band axis of
 * one chart, with read-only fields in the bottom panel for model time, cast length and slot
 * values. SlotyTavby reads channel choice, activity, colour and fixed limits from the settings
 * once, in the constructor. AddPoints appends the current point of each active slot and
 * NovaHistorie clears all series; both are followed by ShowHint and Rescale so that the hint and
 * the time axis follow the points. ReDraw rewrites the fields, hint and ranges but adds no points.
 */
#include "results/UFGrafTavba.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoEvalue.h"
#include "model/UoSetting.h"
#include "results/UFTabulka.h"
#include "results/UtFormular.h"
#include "results/UtHodnotaKanalu.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// With 30 s, outputs closer than 60 s apart get a 60 s window around their middle.
constexpr double PulOkna = 30.0;     // s: the time axis spans at least twice this
constexpr double PrazdnaOsa = 600.0; // s: the time axis before the first point
constexpr int OkrajPole = 16;        // px: the frame and margins of a field around its text

// A field shows the whole of its text (a date and time is longer than a number).
void UkazText(QLineEdit* pole, const QString& text) {
    pole->setText(text);
    pole->setCursorPosition(0);
    // The minimum width only grows, so a shorter value never narrows a field that once held a
    // longer one.
    const int sirka = pole->fontMetrics().horizontalAdvance(text) + OkrajPole;
    if (pole->minimumWidth() < sirka)
        pole->setMinimumWidth(sirka);
}
} // namespace

std::array<TSlotTavby, PocetSlotu> SlotyTavby(const TSetting& setting, const TChannels& channels) {
    std::array<TSlotTavby, PocetSlotu> sloty;
    // Slots are numbered from 1 as the setting getters expect and stored at index n-1.
    for (int n = 1; n <= PocetSlotu; ++n) {
        TSlotTavby& s = sloty[static_cast<std::size_t>(n - 1)];
        s.Slot = n;
        s.Kanal = setting.GetKanal(n);
        s.Aktivni = setting.GetAktivKanal(n);
        const TChannel& c = channels.GetItem(s.Kanal);
        // The date-time channel gets a date axis title, and its limits and values go through
        // DateTimeKey.
        s.Datum = s.Kanal == Kanal::Cas;
        s.TitulOsy = QString::fromStdString(c.Nazev) +
                     (s.Datum ? QStringLiteral(" [datum, čas]")
                              : QString::fromStdString(" [" + c.Jednotka + "]"));
        s.Barva = QColor::fromRgb(c.BarvaRGB());
        // Limits that enclose nothing (or are not numbers) leave the axis automatic.
        if (!setting.GetAutoKanal(n) && c.Minimum < c.Maximum)
            s.Rozsah = s.Datum ? std::make_pair(TGraphEx::DateTimeKey(c.Minimum),
                                                TGraphEx::DateTimeKey(c.Maximum))
                               : std::make_pair(c.Minimum, c.Maximum);
    }
    return sloty;
}

TBodKanalu BodKanalu(const TChannels& channels, int kanal) {
    // Every point is keyed by model time, so all slots share one time axis.
    const double cas = channels.GetItem(Kanal::ModelovyCas).Aktualni();
    // A NaN value keeps the time key but leaves a gap in the curve.
    if (NikdyNedosazeno(channels, kanal))
        return {cas, std::numeric_limits<double>::quiet_NaN()};
    return {cas, channels.GetItem(kanal).Aktualni()};
}

TBodKanalu BodSlotu(const TChannels& channels, const TSlotTavby& slot) {
    TBodKanalu b = BodKanalu(channels, slot.Kanal);
    // NaN is not converted, so the gap survives the date conversion.
    if (slot.Datum && std::isfinite(b.Hodnota))
        b.Hodnota = TGraphEx::DateTimeKey(b.Hodnota);
    return b;
}

bool MaVystup(const TChannels& channels) {
    // Both channels reading exactly zero counts as no output yet, and the constructor then adds no
    // points.
    return channels.GetItem(Kanal::Cas).Aktualni() != 0.0 ||
           channels.GetItem(Kanal::ModelovyCas).Aktualni() != 0.0;
}

TTextyTavby TextyTavby(const std::array<TSlotTavby, PocetSlotu>& sloty, const TChannels& channels,
                       char decSep) {
    TTextyTavby t;
    t.Cas =
        QString::fromStdString(FormatCasModelu(channels.GetItem(Kanal::ModelovyCas).Aktualni()));
    const double delka = channels.GetItem(KanalOdlitaDelka).Aktualni();
    t.Delka = FixedText(delka, 12, 1, decSep);
    // Inactive slots keep empty texts, so WriteEdits blanks their fields.
    for (const TSlotTavby& s : sloty)
        if (s.Aktivni)
            t.Hodnoty[static_cast<std::size_t>(s.Slot - 1)] =
                TextHodnotyKanalu(channels, s.Kanal, decSep);
    return t;
}

TFGrafTavba::TFGrafTavba(const TGrafKontext& kontext, const TSetting& setting,
                         const TChannels& channels, QWidget* parent)
    : TFGraf(Druh, kontext, parent), Kanaly(channels), Sloty(SlotyTavby(setting, channels)),
      Pasma(new TGrafPasma(*Chart(), TGrafPasma::TSouhra::DolniAStredni)) {
    OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
    StyleSeries();
    BuildEdits();
    // Points come after the series are styled, and ShowHint and Rescale after the points, so both
    // see them.
    if (MaVystup(channels))
        AddPoints();
    ShowHint();
    Rescale();
    Chart()->Plot()->replot();
}

QString NapovedaTavby(const std::array<TSlotTavby, PocetSlotu>& sloty, bool maBody) {
    const bool zobrazeny =
        std::any_of(sloty.begin(), sloty.end(), [](const TSlotTavby& s) { return s.Aktivni; });
    // No active slot takes precedence over no points; an empty result hides the hint.
    if (!zobrazeny)
        return QStringLiteral("Není zobrazen žádný kanál.\nKanály grafu se volí v nabídce "
                              "Databáze, položka Práce s CSV, na záložce Nástavení\n"
                              "(1. až 6. kanál: Kanál, Aktivní); graf je převezme při "
                              "příštím otevření.");
    if (!maBody)
        return QStringLiteral("Zatím nejsou žádné výsledky: graf se plní během výpočtu "
                              "(Start) nebo při procházení uložených výsledků.");
    return {};
}

bool TFGrafTavba::MaBody() const {
    return std::any_of(Sloty.begin(), Sloty.end(), [this](const TSlotTavby& s) {
        return s.Aktivni && Series(s.Slot)->dataCount() > 0;
    });
}

void TFGrafTavba::ShowHint() {
    const QString text = NapovedaTavby(Sloty, MaBody());
    // The hint item is made once and centred in the middle band in ratio coordinates (0.5, 0.5),
    // clipped to that band.
    if (!Hint) {
        Hint = new QCPItemText(Chart()->Plot());
        Hint->setClipAxisRect(Pasma->Pasmo(TPasmo::Stredni));
        Hint->position->setAxisRect(Pasma->Pasmo(TPasmo::Stredni));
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

void TFGrafTavba::StyleSeries() {
    Pasma->SetOsaXTrvanim();
    Pasma->OsaX()->setLabel(QStringLiteral("Čas lití [h:m:s]"));
    for (const TSlotTavby& s : Sloty) {
        Series(s.Slot)->setPen(QPen(s.Barva, 2));
        Series(s.Slot)->setVisible(s.Aktivni);
        if (s.Aktivni)
            Pasma->StylSlotu(s.Slot, s.TitulOsy, s.Barva);
        // Only active date slots get a date axis; others keep the band's number axis.
        if (s.Aktivni && s.Datum)
            Chart()->SetDateTimeAxis(OsaSlotu(s.Slot), FormatOsyData);
    }
}

void TFGrafTavba::BuildEdits() {
    auto edit = [this] {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        // Each field goes before the panel's last item, so they appear as model time, cast length,
        // then slots 1 onward.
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
        const TBodKanalu b = BodSlotu(Kanaly, s);
        // The container keeps the keys in order: a point lands at its place in time.
        Series(s.Slot)->addData(b.Cas, b.Hodnota);
    }
}

void TFGrafTavba::NovaHistorie() {
    for (const TSlotTavby& s : Sloty)
        Series(s.Slot)->data()->clear();
    ShowHint();
    Rescale();
    Chart()->Plot()->replot();
}

void TFGrafTavba::Rescale() {
    // The bounds start inverted so that a chart with no points leaves od > po below.
    double od = std::numeric_limits<double>::max();
    double po = std::numeric_limits<double>::lowest();
    for (const TSlotTavby& s : Sloty) {
        if (!s.Aktivni || Series(s.Slot)->dataCount() == 0)
            continue;
        // The time axis spans every output, a gap in the curve included.
        const QSharedPointer<QCPGraphDataContainer> body = Series(s.Slot)->data();
        // The container is kept in key order, so its first and last keys are the slot's earliest
        // and latest times.
        od = std::min(od, body->constBegin()->key);
        po = std::max(po, (body->constEnd() - 1)->key);
        // Value axes are set only for slots that have points; a fixed Rozsah wins over rescaling.
        if (s.Rozsah)
            OsaSlotu(s.Slot)->setRange(s.Rozsah->first, s.Rozsah->second);
        else
            OsaSlotu(s.Slot)->rescale(true);
    }
    if (od > po) {
        // An empty chart shows 0 to 600 s.
        Pasma->OsaX()->setRange(0.0, PrazdnaOsa);
        return;
    }
    // Outputs close in time still get a span whose ticks read as distinct seconds.
    if (po - od < 2 * PulOkna) {
        const double stred = (od + po) / 2;
        od = stred - PulOkna;
        po = stred + PulOkna;
    }
    Pasma->OsaX()->setRange(od, po);
}

void TFGrafTavba::WriteEdits() {
    const TTextyTavby t = TextyTavby(Sloty, Kanaly, Kontext().DecSep);
    UkazText(Edit1, t.Cas);
    UkazText(EditDelkaOdlitku, t.Delka);
    for (std::size_t n = 0; n < Edity.size(); ++n)
        UkazText(Edity[n], t.Hodnoty[n]);
}

void TFGrafTavba::ReDraw() {
    // Refreshes texts, hint and ranges from the channels without adding points; replotting comes
    // last so every change shows.
    WriteEdits();
    ShowHint();
    Rescale();
    Chart()->Plot()->replot();
}
