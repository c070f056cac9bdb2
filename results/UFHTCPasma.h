// Heat-transfer zones ("Alfa pásma"): the spray heat-transfer coefficient of one face of
// the strand as a contour map of 16 fixed levels over every second slice, optionally with
// a coloured surface, seen from straight above.
#pragma once

#include "results/UtGraphEx.h"
#include "results/UtHTCForm.h"
#include "results/UtKonturGraf.h"

class QButtonGroup;

class TFHTCPasma : public THTCForm {
    Q_OBJECT
public:
    static constexpr int KrokRezu = 2;

    TFHTCPasma(const TOkrajVstupy& vstupy, const TGrafKontext& kontext, QWidget* parent = nullptr);

    // The face handler: refills the map for "&Malý R", "&Velký R" or "&Bok".
    void RadioGroup1Click(int face);
    TSideType Face() const { return Plocha; }

    TGraphEx* Chart() const { return Graf; }
    TKonturGraf* Kontury() const { return Kontura; }
    QButtonGroup* Plochy() const { return Skupina; }

private:
    TGraphEx* Graf;
    TKonturGraf* Kontura;
    QButtonGroup* Skupina = nullptr;
    TSideType Plocha = MalyR;

    void BuildPanel();
};
