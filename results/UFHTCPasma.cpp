/*
 * Draws the coefficient of one face as a contour map. The constructor builds the chart and
 * attaches a TKonturGraf to it, then gives the contour its fixed levels and tooltips and adds the
 * face group. RadioGroup1Click stores the face and refills the map. The constructor ends by
 * calling it with MalyR, so the map is filled before the form is shown.
 */
#include "results/UFHTCPasma.h"

#include "model/UoFileT.h"
#include "results/UtRovina.h"
#include "results/UtVolby.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFHTCPasma::TFHTCPasma(const TOkrajVstupy& vstupy, const TGrafKontext& kontext, QWidget* parent)
    : THTCForm(QStringLiteral("Teplotní pásma"), vstupy, kontext, parent), Graf(new TGraphEx(this)),
      Kontura(new TKonturGraf(*Graf)) {
    Graf->SetDecSep(Kontext().DecSep);
    Telo()->addWidget(Graf, 1);
    Graf->SetTitle(QStringLiteral("Heat transfer coeficient"));
    Graf->SetLegend(TGraphEx::TLegenda::Dole);
    Graf->SetFooterStyle(Qt::AlignLeft, Qt::blue);
    Graf->AddFooter(Paticka());
    Kontura->RadioPole()->setToolTip(QStringLiteral("Izopásma"));
    Kontura->RadioIzo()->setToolTip(QStringLiteral("Zobrazuje izočáry"));
    Kontura->RadioBoth()->setToolTip(QStringLiteral("Zobrazuje izobarvy a izočáry současně"));
    // The levels are set before the first fill at the end of the constructor.
    Kontura->SetUrovne(UrovneHTC());
    OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
    BuildPanel();
    RadioGroup1Click(MalyR);
}

void TFHTCPasma::BuildPanel() {
    const auto [box, skupina] =
        SkupinaVoleb(this, QStringLiteral("&Volba plochy"), {"&Malý R", "&Velký R", "&Bok"});
    box->setToolTip(QStringLiteral("Volba povrchu"));
    Skupina = skupina;
    Skupina->button(0)->setChecked(true);
    connect(Skupina, &QButtonGroup::idClicked, this, &TFHTCPasma::RadioGroup1Click);
    BottomPanel()->insertWidget(0, box);
}

void TFHTCPasma::RadioGroup1Click(int face) {
    Plocha = static_cast<TSideType>(face);
    // This checks the button when the handler is called directly, as the constructor does.
    Skupina->button(face)->setChecked(true);
    const TSitHTC sit = Sit();
    // Every second slice is sampled (KrokRezu = 2). Unlike the 3-D form, every click refills the
    // map, even for the same face.
    Kontura->Naplnit(
        MrizkaBodu(BodyPlochyAlfa(Okraj(), Plocha, sit.nw, sit.nh, sit.nz, KrokRezu)));
}
