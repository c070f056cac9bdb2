/*
 * Draws the temperature-zone view as a contour map of one plane. UrovnePasem builds the levels,
 * SeradUrovne orders them and ObnovUrovne hands them to the contour chart. The constructor draws
 * the chosen plane at once. ReDraw runs the contour computation on a worker through TPozadi and
 * applies the result on the GUI thread through the closure the worker returns. The plane handlers
 * (KresliRovinu) cancel any pending worker result before drawing, so an older map can never
 * overwrite the newer one.
 */
#include "results/UFPasma.h"

#include "model/UoTechnology.h"
#include "results/UtFormular.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <array>
#include <memory>

TFPasma::TFPasma(const TTemperatureFile& pole, const TSlab& slab, const TTechnology& technology,
                 const TGrafKontext& kontext, QWidget* parent)
    : TRovinaPohled(Druh, pole, slab, kontext, parent), Technology(technology),
      Kontura(new TKonturGraf(*Chart())) {
    // The first drawing is synchronous (KresliZvolenou(false)), so the view has a map as soon as
    // it is built.
    CentreOnScreen(this);
    TGraphEx& graf = *Chart();
    graf.SetAxisTitle(graf.XAxis(), QStringLiteral("Délka [mm]"));
    graf.SetAxisTitle(graf.YAxis(), QStringLiteral("Šířka [mm]"));
    graf.XAxis()->setVisible(false);
    graf.YAxis()->setVisible(false);
    graf.SetLegend(TGraphEx::TLegenda::Dole);
    graf.SetFooterStyle(Qt::AlignLeft, Qt::blue);
    graf.SetTitle(TitulekRoviny(TRovina::XZ));
    OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení pásem"));
    BottomPanel()->insertWidget(0, new QLabel(this));
    KresliZvolenou(false);
}

// The values come out in table order, not sorted: solidus, liquidus and casting temperature sit
// near the end whatever their values. Callers pass the list through SeradUrovne. Each colour
// constant goes through BarvaBGR.
std::vector<TUroven> TFPasma::UrovnePasem(double solidus, double likvidus, double tcast) {
    const std::array<std::pair<double, unsigned>, PocetUrovni> tabulka = {{
        {600, 0xFF0000},
        {700, 0xBF7F7F},
        {800, 0xC99494},
        {900, 0xD1A2A2},
        {1000, 0xD2A5A5},
        {1100, 0xCD9B9B},
        {1200, 0xC48888},
        {1250, 0xFFAF00},
        {1300, 0xFFFF80},
        {1350, 0xFFFF00},
        {1400, 0xC080FF},
        {1450, 0xFF80FF},
        {solidus, 0x01C8FF},
        {likvidus, 0x00FFFF},
        {tcast, 0x0000FF},
        {1600, 0x0000FF},
    }};
    std::vector<TUroven> urovne;
    for (const auto& [hodnota, barva] : tabulka)
        urovne.push_back({hodnota, BarvaBGR(barva)});
    return urovne;
}

// The level values follow the steel and the technology as they are at each drawing; the
// iso-lines are rebuilt only when a level has changed, so that those shown stay until the
// new map arrives.
void TFPasma::ObnovUrovne() {
    // The levels are sorted before comparing, so they compare with the chart's levels in the same
    // order. std::equal with both ranges returns false when the lengths differ, so the chart's
    // levels, empty at first, are replaced on the first drawing.
    const std::vector<TUroven> urovne =
        SeradUrovne(UrovnePasem(Kontext().TSolidus, Kontext().Tlikvidus, Technology.TCast));
    const std::vector<TUroven>& ted = Kontura->Urovne();
    const bool stejne = std::equal(urovne.begin(), urovne.end(), ted.begin(), ted.end(),
                                   [](const TUroven& a, const TUroven& b) {
                                       return a.Hodnota == b.Hodnota && a.Barva == b.Barva;
                                   });
    if (!stejne)
        Kontura->SetUrovne(urovne);
}

void TFPasma::KresliRovinu(TRovina rovina, const TMrizka& mrizka) {
    // Cancelling first means a worker map finishing later is discarded instead of replacing this
    // synchronous plane.
    Kresleni.Zrus();
    ObnovUrovne();
    // With no plane the title is left as it is; the grid is still drawn.
    if (rovina != TRovina::Zadna)
        Chart()->SetTitle(TitulekRoviny(rovina));
    Kontura->Naplnit(mrizka);
}

void TFPasma::PatickaRezu(const QString& popis) {
    const TGrafKontext& k = Kontext();
    // Unlike KresliZvolenou, the section text and its description lead the footer here.
    SetPaticka({TextSekce(Rez()) + QStringLiteral("   ") + popis, RadekTavba(k),
                RadekRychlost(k, k.OdlitaDelka), RadekPrutoky(k)});
    Chart()->Replot();
}

void TFPasma::ReDraw() {
    KresliZvolenou(true);
}

// A result, a step or a loaded set shows the plane the radio buttons show at the section
// the field shows, never another plane under those controls.
void TFPasma::KresliZvolenou(bool naPozadi) {
    // While no plane is chosen the longitudinal plane XZ is drawn, which keeps the title and the
    // points consistent with it.
    const TRovina rovina = Rovina() == TRovina::Zadna ? TRovina::XZ : Rovina();
    OverRez(rovina);
    ObnovUrovne();
    Chart()->SetTitle(TitulekRoviny(rovina));
    const TGrafKontext& k = Kontext();
    SetPaticka({RadekPrutoky(k), RadekRychlost(k, k.OdlitaDelka),
                TextSekce(Rez()) + QStringLiteral(";      ") + RadekTavba(k)});
    // The creation-time path cancels any pending work and fills the chart at once from the plane's
    // points.
    if (!naPozadi) {
        Kresleni.Zrus();
        Kontura->Naplnit(MrizkaBodu(BodyRoviny(Pole, rovina, Rez().s)));
        return;
    }
    // The points and the current levels are captured by value. The worker therefore reads neither
    // the field nor the chart, which the GUI thread may change meanwhile. The returned closure,
    // which fills the chart, runs later on the GUI thread.
    Kresleni.Spust([this, body = BodyRoviny(Pole, rovina, Rez().s),
                    urovne = Kontura->Urovne()]() -> TPozadi::TPouziti {
        auto obsah = std::make_shared<const TKonturGraf::TObsah>(
            TKonturGraf::Spocitej(MrizkaBodu(body), urovne));
        return [this, obsah] { Kontura->Naplnit(*obsah); };
    });
}

void TFPasma::DokonciKresleni() {
    Kresleni.Dokonci();
    // Dokonci only waits for the worker. Delivering the posted meta-call events to this view also
    // runs the queued closure, so the map is on the chart when this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
