#include "results/UFGrafTavba.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoSetting.h"
#include "results/UFTabulka.h"
#include "results/UtFormular.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {
constexpr double PulOkna = 30.0; // s either side of a single time
} // namespace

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
    t.Delka = FixedText(delka, 12, 1, decSep);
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
      Sloty(SlotyTavby(setting, channels)),
      Pasma(new TGrafPasma(*Chart(), TGrafPasma::TSouhra::DolniAStredni)) {
    OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
    StyleSeries();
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
    Pasma->OsaX()->setLabel(QStringLiteral("Čas"));
    for (const TSlotTavby& s : Sloty) {
        Series(s.Slot)->setPen(QPen(s.Barva, 2));
        Series(s.Slot)->setVisible(s.Aktivni);
        if (!s.Aktivni)
            continue;
        if (s.Slot == 1)
            Pasma->OsaX()->setLabel(QStringLiteral("Čas [h:m:s]"));
        Pasma->StylSlotu(s.Slot, s.TitulOsy, s.Barva);
    }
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
    Pasma->OsaX()->setRange(od, po);
}

void TFGrafTavba::WriteEdits() {
    const TTextyTavby t = TextyTavby(Nastaveni, Kanaly, Kontext().DecSep);
    Edit1->setText(t.Cas);
    EditDelkaOdlitku->setText(t.Delka);
    for (std::size_t n = 0; n < Edity.size(); ++n)
        Edity[n]->setText(t.Hodnoty[n]);
}

void TFGrafTavba::ReDraw() {
    WriteEdits();
    ShowHint();
    Rescale();
    Chart()->Plot()->replot();
}
