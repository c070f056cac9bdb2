#include "results/UtHTCForm.h"

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"
#include "results/UtFormular.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int Sirka = 1100, Vyska = 720;
}

THTCForm::THTCForm(const QString& caption, const TOkrajVstupy& vstupy, const TGrafKontext& kontext,
                   QWidget* parent)
    : QDialog(parent), Vstupy(vstupy), Kon(kontext) {
    setWindowTitle(caption);
    resize(Sirka, Vyska);
    CentreOnScreen(this);
    auto* layout = new QVBoxLayout(this);
    TeloL = new QVBoxLayout;
    layout->addLayout(TeloL, 1);
    Panel = new QHBoxLayout;
    Panel->addStretch(1);
    layout->addLayout(Panel);
    Ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"),
                         this);
    Panel->addWidget(Ok);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    SpocitejOkrajPohledu(OkrajPohledu, Vstupy);
}

TSitHTC THTCForm::Sit() const {
    const TTemperatureFile& p = Vstupy.Pole;
    const TSlab& s = Vstupy.Slab;
    return {p.nw, p.nh, p.nz, s.dw, s.dh, s.dz, Kon.Hladina, Kon.CrystHeight};
}

QString THTCForm::Paticka() const {
    return PatickaHTC(Kon.Meltage, Kon.CastSpeed, Kon.Width, Kon.Height, Kon.DecSep);
}
