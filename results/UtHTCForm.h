// The frame of the modal heat-transfer views: a dialog centred on the screen that computes
// the boundary conditions of the current model into a boundary object of its own when it
// is created (so that a running calculation's boundary object stays as it is), and an OK
// button that closes it. The views post nothing to the main window.
#pragma once

#include "model/UoOkraj.h"
#include "results/UtGrafKontext.h"
#include "results/UtHTC.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

class THTCForm : public QDialog {
    Q_OBJECT
public:
    // vstupy and the model objects they name belong to the caller and outlive the dialog.
    THTCForm(const QString& caption, const TOkrajVstupy& vstupy, const TGrafKontext& kontext,
             QWidget* parent);

    const TOkrajVypocet& Okraj() const { return OkrajPohledu; }
    const TGrafKontext& Kontext() const { return Kon; }
    QPushButton* OkButton() const { return Ok; }

protected:
    const TOkrajVstupy Vstupy;
    QVBoxLayout* Telo() const { return TeloL; }
    QHBoxLayout* BottomPanel() const { return Panel; }
    // The case's grid (the slab's counts and steps, on which the maps are computed), the
    // meniscus level and the mould height.
    TSitHTC Sit() const;
    // "Meltage - …; Casting speed … m/min, Size … x … mm".
    QString Paticka() const;

private:
    TGrafKontext Kon;
    TOkrajVypocet OkrajPohledu;
    QVBoxLayout* TeloL;
    QHBoxLayout* Panel;
    QPushButton* Ok;
};
