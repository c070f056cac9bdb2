// Heat transfer in 3-D ("Alfa 3d"): the spray heat-transfer coefficient of one face of the
// strand as a 3-D surface over every slice.
#pragma once

#include "results/UtHTCForm.h"
#include "results/UtPlocha3D.h"

#include <QStringList>

class QButtonGroup;
class QLabel;

// Axis titles of a face's surface: along the strand by slice, the coefficient, and across
// the face by node (the width on the wide faces, the thickness on the narrow side).
struct TOsyHTC3D {
    QString Delka, Hodnota, Napric;
};
TOsyHTC3D OsyHTC3D(TSideType face);

class TFHTC3D : public THTCForm {
    Q_OBJECT
public:
    static constexpr int KrokRezu = 1;

    TFHTC3D(const TOkrajVstupy& vstupy, const TGrafKontext& kontext, QWidget* parent = nullptr);

    // The item handler: the small-radius face, the large-radius face, the narrow side.
    void RadioGroup1Click(int item);
    // Redraws the surface when the chosen item is not the one drawn last.
    void ReDraw();

    TPlocha3D* Plocha() const { return Plocha3D; }
    QButtonGroup* Roviny() const { return Skupina; }
    QString Footer() const;
    int NakreslenaPlocha() const { return Nakreslena; }

private:
    TPlocha3D* Plocha3D;
    QLabel* PatickaL;
    QButtonGroup* Skupina = nullptr;
    int Vybrana = 0;
    int Nakreslena = -1;

    void BuildPanel();
};
