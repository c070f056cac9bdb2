// Heat-transfer curves of the machine ("Alfa stroje"): the spray heat-transfer coefficient
// or the heat flow of one face along the strand at one node, or across the face at one
// slice, with the imposed flow of the small-radius face below the mould, the machine
// segments and the machine zones.
#pragma once

#include "results/UtFormular.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGraphEx.h"
#include "results/UtHTCForm.h"

#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;

class TFHTCstroj : public THTCForm {
    Q_OBJECT
public:
    static constexpr double AlfaMax = 5000.0; // the left axis at creation, W/m²K

    // maxGrafHTC: the top of the coefficient axis when its automatic scaling is off.
    TFHTCstroj(const TOkrajVstupy& vstupy, const TGrafKontext& kontext, double maxGrafHTC,
               QWidget* parent = nullptr);

    // The coefficient and the heat-flow curve of the current face, direction and section.
    void ReDrawAlfa();
    void ReDrawTok();

    void RadioGroupPovrchClick(int face);
    void RadioGroup2Click(int smer);
    void RadioGroup3Click(int typ);
    void OvcEditRezEnter();
    void CheckBoxAutoClick();

    TVolbaHTC Volba() const { return {Face, Smer, s}; }
    double Rez() const { return c; }
    int Prekresleni() const { return PocetKresleni; }
    TGraphEx* Chart() const { return Graf; }
    QCPGraph* SerieHTC1() const { return Alfa; }
    QCPGraph* SeriesTok() const { return Tok; }
    TCisloPole* EditRezu() const { return Edit; }
    QButtonGroup* Povrch() const { return Povrchy; }
    QButtonGroup* Rovina() const { return Roviny; }
    QButtonGroup* Typ() const { return Typy; }
    QCheckBox* Auto() const { return Automaticky; }
    const std::vector<TGraphLine*>& ZoneLines() const { return Zony; }
    const std::vector<TSegmentCara>& SegmentLines() const { return Segmenty; }

private:
    double MaxGrafHTC;
    TGraphEx* Graf;
    QCPGraph* Alfa;
    QCPGraph* Tok;
    TCisloPole* Edit = nullptr;
    QButtonGroup* Povrchy = nullptr;
    QButtonGroup* Roviny = nullptr;
    QButtonGroup* Typy = nullptr;
    QCheckBox* Automaticky = nullptr;
    std::vector<TGraphLine*> Zony;
    std::vector<TSegmentCara> Segmenty;
    std::optional<std::pair<double, double>> MezeAlfa{{0.0, AlfaMax}};
    TSideType Face = MalyR;
    TSmerHTC Smer = TSmerHTC::Podel;
    int s = 0;
    double c = 0.0;
    int PocetKresleni = 0;
    bool Plneni = false; // the view sets the section edit, not the user

    void BuildChart();
    void BuildPanel();
    QButtonGroup* Skupina(const QString& titulek, const QString& napoveda,
                          std::initializer_list<const char*> texty);
    void NastavEdit(double krok, double maximum, double hodnota);
    void UkazRez(double rez);
    void Prekresli();
    void Dokonci();
};
