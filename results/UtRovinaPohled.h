// The frame of the two views of one plane of the temperature field (zones and 3-D field):
// the plane radio group, the section edit with its step and upper limit, the section
// state (index, index last drawn, coordinate) and the plane redraw that the plane and
// section handlers call. Each view draws the plane's grid and writes its footer itself.
#pragma once

#include "results/UFGraf.h"
#include "results/UtRovina.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class TSlab;
class TTemperatureFile;

class TRovinaPohled : public TFGraf {
    Q_OBJECT
public:
    TRovinaPohled(int kind, const TTemperatureFile& pole, const TSlab& slab,
                  const TGrafKontext& kontext, QWidget* parent);

    TRovina Rovina() const { return Volba; }
    TRez Rez() const { return Aktualni; }
    int NakreslenyIndex() const { return Nakresleny; }
    QButtonGroup* Roviny() const { return Skupina; }
    TCisloPole* EditRezu() const { return Edit; }
    QString Popis() const { return PopisZ; }

    // The plane handler: section 0, the edit's limits for the plane, then the plane redraw.
    void RadioGroup1Click(int index);
    // The section handler: the coordinate snapped to the plane's nodes, then (as the view
    // decides) the plane redraw.
    void OvcSimpleField1Change(double value);
    // Draws the chosen plane at the current section unless that section is drawn already.
    void ReDrawRez();

protected:
    const TTemperatureFile& Pole;
    const TSlab& Slab;

    // Whether the plane change also sets the edit's increment to the plane's step.
    virtual bool KrokPodleRoviny() const = 0;
    // Whether a section change redraws even when the snapped coordinate stayed the same.
    virtual bool VzdyPrekreslit() const = 0;
    // Draws the grid of the plane with its title (no plane chosen: an empty grid).
    virtual void KresliRovinu(TRovina rovina, const TMrizka& mrizka) = 0;
    // Writes the footer of the plane redraw; popis is the zone caption of the section.
    virtual void PatickaRezu(const QString& popis) = 0;
    virtual bool PoleView() const = 0;

    TRozsahRoviny Rozsah(TRovina rovina) const;
    // Section 0 (also in the edit) when the current one lies outside the plane in the
    // field as it is now.
    void OverRez(TRovina rovina);
    void NastavEdit(double hodnota);
    void NastavRovinu(TRovina rovina);

private:
    QButtonGroup* Skupina = nullptr;
    TCisloPole* Edit = nullptr;
    TRovina Volba = TRovina::Zadna;
    TRez Aktualni;
    int Nakresleny = 0;
    QString PopisZ;
    bool Plneni = false; // the edit is being set by the view, not by the user

    void BuildPanel(const QString& popisEditu);
};
