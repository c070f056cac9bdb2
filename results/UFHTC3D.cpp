/*
 * Shows the spray heat-transfer coefficient of one chosen face as a 3-D surface. The constructor
 * builds the surface and footer, and BuildPanel adds the face choice. ReDraw turns the face's
 * boundary data into grid rows for TPlocha3D. Vybrana holds the face chosen and Nakreslena the one
 * drawn last; starting them at 0 and -1 makes the constructor's ReDraw always draw.
 */
#include "results/UFHTC3D.h"

#include "model/UoFileT.h"
#include "results/UtRovina.h"
#include "results/UtVolby.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TOsyHTC3D OsyHTC3D(TSideType face) {
    return {QStringLiteral("Délka [řez]"), QStringLiteral("HTC [W/m²K]"),
            face == Bok ? QStringLiteral("Tloušťka [uzel]") : QStringLiteral("Šířka [uzel]")};
}

TFHTC3D::TFHTC3D(const TOkrajVstupy& vstupy, const TGrafKontext& kontext, QWidget* parent)
    : THTCForm(QStringLiteral("Součinitel přestupu tepla"), vstupy, kontext, parent) {
    Telo()->addWidget(TucnyTitulek(QStringLiteral("Součinitel přestupu tepla na povrchu"), this));
    Plocha3D = new TPlocha3D(Kontext().DecSep, this);
    // The value axis starts at 0, and its upper end is left open.
    Plocha3D->SetRozsahY(0.0, std::nullopt);
    Plocha3D->SetHloubka(0.15);
    Telo()->addWidget(Plocha3D, 1);
    PatickaL = new QLabel(Paticka(), this);
    Telo()->addWidget(PatickaL);
    BuildPanel();
    ReDraw();
}

void TFHTC3D::BuildPanel() {
    const auto [box, skupina] =
        SkupinaVoleb(this, QStringLiteral("Plocha bramy"), {"Malý rádius", "Velký rádius", "Bok"});
    box->setToolTip(QStringLiteral("Zvolte plochu bramy pro zobrazení"));
    Skupina = skupina;
    Skupina->button(0)->setChecked(true);
    connect(Skupina, &QButtonGroup::idClicked, this, &TFHTC3D::RadioGroup1Click);
    BottomPanel()->insertWidget(0, box);
}

QString TFHTC3D::Footer() const {
    return PatickaL->text();
}

void TFHTC3D::RadioGroup1Click(int item) {
    Vybrana = item;
    // This checks the button even when the handler is called directly rather than by a click.
    Skupina->button(item)->setChecked(true);
    ReDraw();
}

void TFHTC3D::ReDraw() {
    // Choosing the face already drawn again skips the rebuild.
    if (Vybrana == Nakreslena)
        return;
    const TSitHTC sit = Sit();
    // The item number is used directly as the TSideType value.
    const auto face = static_cast<TSideType>(Vybrana);
    const TOsyHTC3D osy = OsyHTC3D(face);
    Plocha3D->SetOsy(osy.Delka, osy.Hodnota, osy.Napric);
    Plocha3D->Naplnit(RadkyPlochy(
        MrizkaBodu(BodyPlochyAlfa(Okraj(), face, sit.nw, sit.nh, sit.nz, KrokRezu))));
    Nakreslena = Vybrana;
}
