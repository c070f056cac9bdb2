/*
 * Builds the plane and section controls of a plane view and keeps three things in step with the
 * drawing: the chosen plane, the current section and the section last drawn. A plane click resets
 * the section, reads the plane's range into the edit and redraws. An edit change snaps the value
 * to a node through NejblizsiRez, then redraws when the view asks for it or the coordinate moved.
 * ReDrawRez skips a section already drawn, checks that the section still lies in the plane, and
 * hands the grid and the zone caption to the view's KresliRovinu and PatickaRezu.
 */
#include "results/UtRovinaPohled.h"

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UtVolby.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TRovinaPohled::TRovinaPohled(int kind, const TTemperatureFile& pole, const TSlab& slab,
                             const TGrafKontext& kontext, QWidget* parent)
    : TFGraf(kind, kontext, parent), Pole(pole), Slab(slab) {
    // Kind 2 labels the edit as a coordinate; every other kind labels it as a section.
    BuildPanel(kind == 2 ? QStringLiteral("Souřadnice řezu [mm]") : QStringLiteral("Řez [mm]"));
}

void TRovinaPohled::BuildPanel(const QString& popisEditu) {
    const auto [box, skupina] =
        SkupinaVoleb(this, QStringLiteral("Volba roviny řezu XYZ"), {"&XZ", "X&Y", "Y&Z"});
    Skupina = skupina;
    connect(Skupina, &QButtonGroup::idClicked, this, &TRovinaPohled::RadioGroup1Click);
    auto* popis = new QLabel(popisEditu, this);
    // The edit starts over the slab's height in steps of dh. A plane click later replaces its
    // upper limit and, where the view wants it, its step.
    Edit = NewFloatSpin(0.0, Slab.Height, Slab.dh, 1, Kontext().DecSep);
    Edit->ProPohled();
    Edit->setValue(0.0);
    // The section is taken when typing ends (Return, leaving the edit), not at every
    // keystroke: a half-typed number would snap to a node and be written back.
    Edit->setKeyboardTracking(false);
    popis->setBuddy(Edit);
    connect(Edit, &QDoubleSpinBox::valueChanged, this, &TRovinaPohled::OvcSimpleField1Change);
    BottomPanel()->insertWidget(0, box);
    BottomPanel()->insertWidget(1, popis);
    BottomPanel()->insertWidget(2, Edit);
}

TRozsahRoviny TRovinaPohled::Rozsah(TRovina rovina) const {
    return RozsahRoviny(rovina, Slab, Pole, Kontext().Delka);
}

void TRovinaPohled::NastavEdit(double hodnota) {
    // Plneni around setValue keeps OvcSimpleField1Change from treating the view's own write as a
    // user's edit.
    Plneni = true;
    Edit->setValue(hodnota);
    Plneni = false;
}

void TRovinaPohled::NastavRovinu(TRovina rovina) {
    Volba = rovina;
    if (QAbstractButton* b = Skupina->button(static_cast<int>(rovina)))
        b->setChecked(true);
}

void TRovinaPohled::RadioGroup1Click(int index) {
    NastavRovinu(static_cast<TRovina>(index));
    // The section is cleared and Nakresleny is set apart from it, so ReDrawRez does not take the
    // new plane as drawn already.
    Aktualni = {};
    Nakresleny = 1;
    const TRozsahRoviny r = Rozsah(Volba);
    Plneni = true;
    Edit->SetRange(Edit->Min(), r.Mez);
    if (KrokPodleRoviny())
        Edit->setSingleStep(r.Krok);
    Edit->setValue(0.0);
    Plneni = false;
    ReDrawRez();
}

void TRovinaPohled::OvcSimpleField1Change(double value) {
    if (Plneni)
        return;
    // The coordinate before snapping is kept, so the redraw can be skipped when the snapped
    // coordinate comes out the same.
    const double predtim = Aktualni.c;
    Aktualni.c = value;
    if (Volba != TRovina::Zadna) {
        const TRozsahRoviny r = Rozsah(Volba);
        Aktualni = NejblizsiRez(value, r.Krok, r.Pocet);
        // A position past either end shows the end section, and the edit says which.
        if (Aktualni.Mimo)
            NastavEdit(Aktualni.c);
    }
    if (VzdyPrekreslit() || Aktualni.c != predtim)
        ReDrawRez();
}

void TRovinaPohled::OverRez(TRovina rovina) {
    const TRez platny = PlatnyRez(Aktualni, Rozsah(rovina).Pocet);
    if (platny.s == Aktualni.s)
        return;
    Aktualni = platny;
    NastavEdit(Aktualni.c);
}

void TRovinaPohled::ReDrawRez() {
    // An index equal to the one last drawn returns at once, so a repeated edit value costs no
    // redraw.
    if (Aktualni.s == Nakresleny)
        return;
    PopisZ.clear();
    TMrizka mrizka;
    if (Volba != TRovina::Zadna) {
        OverRez(Volba);
        mrizka = MrizkaBodu(BodyRoviny(Pole, Volba, Aktualni.s));
        PopisZ =
            PopisZony(Volba, Aktualni.c,
                      {Slab.Height, Slab.Width, Slab.dw, Slab.dh, Slab.dz, &Kontext()}, PoleView());
    }
    KresliRovinu(Volba, mrizka);
    PatickaRezu(PopisZ);
    Nakresleny = Aktualni.s;
}
