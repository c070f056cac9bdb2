#include "results/UtHTCForm.h"

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"
#include "results/UtFormular.h"

#include <QHBoxLayout>
#include <QPushButton>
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
    const TOkStorno b = AddOkStorno(layout, this, {}, {}, [this] { accept(); }, {});
    Ok = b.Ok;
    Panel = b.Radek;
    // OK is the default button: Return closes the dialog (fields that take Return keep it).
    Ok->setDefault(true);
    SpocitejOkrajPohledu(OkrajPohledu, Vstupy);
}

TSitHTC THTCForm::Sit() const {
    // The maps are computed on the slab's grid, whatever grid the field last had.
    const TSlab& s = Vstupy.Slab;
    return {s.nw, s.nh, s.nz, s.dw, s.dh, s.dz, Kon.Hladina, Kon.CrystHeight};
}

QString THTCForm::Paticka() const {
    return PatickaHTC(Kon.Meltage, Kon.CastSpeed, Kon.Width, Kon.Height, Kon.DecSep);
}
