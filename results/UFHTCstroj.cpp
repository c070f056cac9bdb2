/*
 * Draws the coefficient or heat-flow curve of one face, either along the strand at one node or
 * across the face at one slice. The state is Face, Smer, the section index s and its position c in
 * mm, plus MezeAlfa. Each handler updates that state and calls Prekresli, which picks ReDrawAlfa
 * or ReDrawTok from the type group. Both end in Dokonci, which draws the imposed flow on the right
 * axis, the footer and the machine lines, and counts draws in PocetKresleni.
 */
#include "results/UFHTCstroj.h"

#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "results/UtFormular.h"
#include "results/UtRovina.h"
#include "results/UtVolby.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Message codes given to LogHlaseni when the form opens and when it closes.
constexpr int KodOtevreni = 110;
constexpr int KodZavreni = 111;
} // namespace

TFHTCstroj::TFHTCstroj(const TOkrajVstupy& vstupy, const TGrafKontext& kontext, double maxGrafHTC,
                       QWidget* parent)
    : THTCForm(QStringLiteral("Křivky součinitele přestupu tepla"), vstupy, kontext, parent),
      MaxGrafHTC(maxGrafHTC), Graf(new TGraphEx(this)) {
    Graf->SetDecSep(Kontext().DecSep);
    LogHlaseni(KodOtevreni, "Zobrazen graf součinitelů přestupu tepla");
    BuildChart();
    BuildPanel();
    OkButton()->setToolTip(QStringLiteral("Zavre panel zobrazení teplotní historie"));
    // The close is logged only when OK is clicked; the lambda captures nothing.
    connect(OkButton(), &QPushButton::clicked, this,
            [] { LogHlaseni(KodZavreni, "Zavřen graf součinitelů přestupu tepla"); });
    ReDrawAlfa();
}

void TFHTCstroj::BuildChart() {
    Telo()->addWidget(Graf, 1);
    Graf->setToolTip(QStringLiteral("Grafy casové historie teplot v zadaných bodech"));
    Graf->SetLegend(TGraphEx::TLegenda::Skryta);
    // This one series carries both the coefficient and the heat flow. Only the title and axis
    // title change between them.
    Alfa = Graf->AddLineSeries(QStringLiteral("Součinitel"), Qt::blue, 2.0);
    QCPAxis* prava = Graf->Plot()->yAxis2;
    Graf->SetAxisTitle(prava, QStringLiteral("Tepelný tok [kW]"));
    // The imposed flow has its own scale on the right axis (yAxis2).
    Tok = Graf->AddLineSeries(QStringLiteral("Tepelný tok"), Qt::magenta, 2.0, prava);
}

namespace {
// Return in the section edit applies the section; it does not reach the form's default
// button, which would close the form.
class TReturnPouzijeRez : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        // Non-key events pass on to the edit unchanged.
        if (udalost->type() != QEvent::KeyPress)
            return false;
        const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
        if (klavesa != Qt::Key_Return && klavesa != Qt::Key_Enter)
            return false;
        // interpretText commits the typed text. With keyboard tracking off, that emits
        // valueChanged, which reaches OvcEditRezEnter.
        if (auto* edit = qobject_cast<QAbstractSpinBox*>(objekt))
            edit->interpretText();
        // The key is consumed even when the object is not a spin box.
        return true;
    }
};
} // namespace

QButtonGroup* TFHTCstroj::Skupina(const QString& titulek, const QString& napoveda,
                                  std::initializer_list<const char*> texty) {
    const auto [box, skupina] = SkupinaVoleb(this, titulek, texty);
    box->setToolTip(napoveda);
    skupina->button(0)->setChecked(true);
    // Inserting at count() - 2 keeps the groups in the order they are created, ahead of the
    // panel's last two widgets.
    BottomPanel()->insertWidget(BottomPanel()->count() - 2, box);
    return skupina;
}

void TFHTCstroj::BuildPanel() {
    auto* popis = new QLabel(QStringLiteral("Řez [mm]"), this);
    // The range and step follow the face (see NastavEdit).
    Edit = NewFloatSpin(0.0, Kontext().Delka, Vstupy.Slab.dz, 1, Kontext().DecSep);
    Edit->ProPohled();
    // Without keyboard tracking, valueChanged fires when editing finishes, not on every keystroke.
    Edit->setKeyboardTracking(false);
    // The filter is parented to the edit, so it is deleted with it.
    Edit->installEventFilter(new TReturnPouzijeRez(Edit));
    popis->setBuddy(Edit);
    BottomPanel()->insertWidget(0, popis);
    BottomPanel()->insertWidget(1, Edit);
    // The edit is set up before its change handler is connected.
    NastavEdit(Vstupy.Slab.dz, Kontext().Delka, 0.0);
    connect(Edit, &QDoubleSpinBox::valueChanged, this, &TFHTCstroj::OvcEditRezEnter);
    Povrchy = Skupina(QStringLiteral("&Povrch"), QStringLiteral("Volba povrchu kontislitku."),
                      {"&Malý poloměr", "&Velký poloměr", "&Bok"});
    Roviny =
        Skupina(QStringLiteral("&Rovina"), QStringLiteral("Volba rezu"), {"&Podél", "&Napříč"});
    Typy = Skupina(QStringLiteral("&Typ"), QStringLiteral("Volba typu grafu"),
                   {"&Součinitel", "&Tepelný tok"});
    Automaticky = new QCheckBox(QStringLiteral("&Automaticky"), this);
    BottomPanel()->insertWidget(BottomPanel()->count() - 2, Automaticky);
    connect(Povrchy, &QButtonGroup::idClicked, this, &TFHTCstroj::RadioGroupPovrchClick);
    connect(Roviny, &QButtonGroup::idClicked, this, &TFHTCstroj::RadioGroup2Click);
    connect(Typy, &QButtonGroup::idClicked, this, &TFHTCstroj::RadioGroup3Click);
    connect(Automaticky, &QCheckBox::clicked, this, &TFHTCstroj::CheckBoxAutoClick);
}

// Sets the edit without running its change handler.
void TFHTCstroj::NastavEdit(double krok, double maximum, double hodnota) {
    const QSignalBlocker blok(Edit);
    // The range is set before the value, so the value is clamped to the new range. The blocker
    // keeps valueChanged from reaching OvcEditRezEnter until the scope ends.
    Edit->setSingleStep(krok);
    Edit->SetRange(0.0, maximum);
    Edit->setValue(hodnota);
}

// Shows the section drawn in the field; the field marks its text anew, but the section
// is not taken again.
void TFHTCstroj::UkazRez(double rez) {
    // Signals are not blocked here, so valueChanged is still emitted; Plneni makes OvcEditRezEnter
    // return at once.
    Plneni = true;
    Edit->setValue(rez);
    Plneni = false;
}

void TFHTCstroj::RadioGroupPovrchClick(int face) {
    Face = static_cast<TSideType>(face);
    const TSlab& slab = Vstupy.Slab;
    if (Face == Bok) {
        // The narrow side starts at the section nearest mid-height, and the edit ranges over the
        // full height.
        const TRez rez = IndexRezu(slab.Height / 2, slab.dh, slab.nh);
        s = rez.s;
        c = rez.c;
        NastavEdit(slab.dh, slab.Height, c);
    } else {
        // The wide faces start at section 0, with the edit ranging over half the width.
        s = 0;
        c = 0.0;
        NastavEdit(slab.dw, slab.Width / 2, 0.0);
    }
    Prekresli();
}

void TFHTCstroj::RadioGroup2Click(int smer) {
    Smer = static_cast<TSmerHTC>(smer);
    const TSlab& slab = Vstupy.Slab;
    // Changing direction resets the section to the start.
    s = 0;
    c = 0.0;
    if (Smer == TSmerHTC::Napric)
        NastavEdit(slab.dz, Kontext().Delka, 0.0);
    else
        NastavEdit(slab.dw, slab.Width / 2, 0.0);
    Prekresli();
}

void TFHTCstroj::RadioGroup3Click(int) {
    Prekresli();
}

void TFHTCstroj::OvcEditRezEnter() {
    if (Plneni)
        return;
    const TSitHTC sit = Sit();
    const bool napric = Smer == TSmerHTC::Napric;
    // Across the face, slices are stepped by dz. Along the strand, nodes are stepped by dh on the
    // narrow side and by dw on the wide faces.
    const double krok = napric ? sit.dz : (Face == Bok ? sit.dh : sit.dw);
    const int pocet = napric ? sit.nz : (Face == Bok ? sit.nh : sit.nw);
    const TRez rez = NejblizsiRez(Edit->value(), krok, pocet);
    // A position past either end of the strand or the face shows the end section, and the
    // field says which.
    if (rez.Mimo)
        UkazRez(rez.c);
    // The section drawn is the one the field shows: only the same section again (the
    // same node or slice) is not drawn anew.
    const bool jiny = rez.s != s || rez.c != c;
    // s and c are stored even when nothing is redrawn.
    s = rez.s;
    c = rez.c;
    if (jiny)
        Prekresli();
}

void TFHTCstroj::CheckBoxAutoClick() {
    // Automatic mode drops the fixed ends; otherwise the axis runs from 0 to MaxGrafHTC. Until the
    // box is first clicked, MezeAlfa holds 0..AlfaMax.
    if (Automaticky->isChecked())
        MezeAlfa.reset();
    else
        MezeAlfa = std::make_pair(0.0, MaxGrafHTC);
    Prekresli();
}

void TFHTCstroj::Prekresli() {
    // Button id 1 is the heat flow; any other id draws the coefficient.
    if (Typy->checkedId() == 1)
        ReDrawTok();
    else
        ReDrawAlfa();
}

void TFHTCstroj::ReDrawAlfa() {
    Graf->SetTitle(QStringLiteral("Součinitel přestupu tepla"));
    Graf->SetAxisTitle(Graf->YAxis(), QStringLiteral("Součinitel přestupu tepla [W/m^2K]"));
    SetSeriesPoints(Alfa, KrivkaAlfa(Okraj(), Sit(), Volba()));
    // Either both ends are fixed or both follow the data.
    if (MezeAlfa)
        Graf->SetAxisRange(Graf->YAxis(), MezeAlfa->first, MezeAlfa->second);
    else
        Graf->SetAxisRange(Graf->YAxis(), std::nullopt, std::nullopt);
    Dokonci();
}

void TFHTCstroj::ReDrawTok() {
    Graf->SetTitle(QStringLiteral("Tepelný tok"));
    Graf->SetAxisTitle(Graf->YAxis(), QStringLiteral("Tepelný tok [kW]"));
    SetSeriesPoints(Alfa, KrivkaTepla(Okraj(), Vstupy.Pole, Sit(), Volba()));
    // The heat flow in kW has its own scale; the coefficient's fixed ends do not fit it.
    Graf->SetAxisRange(Graf->YAxis(), std::nullopt, std::nullopt);
    Dokonci();
}

// What both curves end with: the imposed flow of the face, the footer, the length axis,
// the machine lines along the strand.
void TFHTCstroj::Dokonci() {
    SetSeriesPoints(Tok, KrivkaToku(Okraj(), Sit(), Volba()));
    // Face indexes this table directly as 0, 1 or 2.
    const char* povrch[3] = {"Povrch malého rádiusu - Řez =", "Povrch velkého rádiusu - Řez =",
                             "Povrch boční strany - Řez ="};
    Graf->ClearFooter();
    Graf->AddFooter(QString::fromUtf8(povrch[Face]) + FixedText(c, 5, 0) + QStringLiteral(" mm"));
    const bool podel = Smer == TSmerHTC::Podel;
    Graf->SetAxisTitle(Graf->XAxis(),
                       podel ? QStringLiteral("Délka [mm]") : QStringLiteral("Šířka [mm]"));
    // The zone and segment lines are rebuilt on every draw and kept so that they can be hidden.
    // They are shown only along the strand, where the x axis is length.
    Zony = SetZoneLines(*Graf, TZonyStyl::GrafU, Kontext(), QPen(Qt::red, 2));
    Segmenty = SetSegmentLines(*Graf, Kontext(), TSegmentPopis::NazevMezi);
    for (TGraphLine* cara : Zony)
        cara->setVisible(podel);
    for (const TSegmentCara& seg : Segmenty) {
        seg.Cara->setVisible(podel);
        seg.Popis->setVisible(podel);
    }
    Graf->Replot();
    // Counts completed draws; Prekresleni reads the count.
    ++PocetKresleni;
}
