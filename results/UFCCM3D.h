// Temperature field (view kind 3): one plane of the field as a 3-D surface whose height is
// the temperature, over the width (mirrored about the centre line) and the length or the
// thickness.
#pragma once

#include "results/UtPlocha3D.h"
#include "results/UtPozadi.h"
#include "results/UtRovinaPohled.h"

#include <QStringList>

class QLabel;

class TFCCM3D : public TRovinaPohled {
    Q_OBJECT
public:
    static constexpr int Druh = 3;
    static constexpr double TeplotaMin = 600.0, TeplotaMax = 1600.0;
    static constexpr double Hloubka = 0.15; // depth of the surface, share of its length

    // The collaborators belong to the caller and outlive the view.
    TFCCM3D(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
            QWidget* parent = nullptr);

    // The surface grows with the grid: its rows are computed on a worker from a copy of
    // the plane and shown when done, in the pace of the surface's Tempo; rows overtaken by
    // a newer drawing (or by the plane handlers, which draw at once) are never shown.
    void ReDraw() override;
    // Waits for the rows under way and shows them (tests).
    void DokonciKresleni();

    // Camera zoom of a plane (%): the cross-section a little closer.
    static float ZoomRoviny(TRovina rovina) { return rovina == TRovina::XY ? 97.0f : 95.0f; }

    TPlocha3D* Plocha() const { return Plocha3D; }
    QString Title() const;
    QStringList Footer() const { return Radky; }

protected:
    bool KrokPodleRoviny() const override { return true; }
    bool VzdyPrekreslit() const override { return true; }
    bool PoleView() const override { return true; }
    void KresliRovinu(TRovina rovina, const TMrizka& mrizka) override;
    void PatickaRezu(const QString& popis) override;

private:
    TPlocha3D* Plocha3D;
    QLabel* Titulek;
    QLabel* Paticka;
    QStringList Radky;
    TPozadi Kresleni{this}; // last member: freed first, while the view still exists

    void Kresli(TRovina rovina, const TMrizka& mrizka);
    // The title and the axis titles of the plane drawn.
    void PopisRoviny(TRovina rovina);
    void SetRadky(const QStringList& radky);
};
