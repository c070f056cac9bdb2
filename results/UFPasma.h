// Temperature zones (view kind 2): one plane of the field as a contour map of 16 fixed
// levels (solidus, liquidus and casting temperature among them), optionally with a
// coloured surface, seen from straight above. Every drawing shows the plane and section
// the controls show (the longitudinal plane while no plane is chosen).
#pragma once

#include "results/UtKonturGraf.h"
#include "results/UtPozadi.h"
#include "results/UtRovinaPohled.h"

#include <QStringList>

#include <vector>

class TTechnology;

class TFPasma : public TRovinaPohled {
    Q_OBJECT
public:
    static constexpr int Druh = 2;
    static constexpr int PocetUrovni = 16;

    // The collaborators belong to the caller and outlive the view.
    TFPasma(const TTemperatureFile& pole, const TSlab& slab, const TTechnology& technology,
            const TGrafKontext& kontext, QWidget* parent = nullptr);

    // The contour map grows with the grid: its bands and lines are computed on a worker
    // from a copy of the plane and shown when done; a map overtaken by a newer drawing
    // (or by the plane handlers, which draw at once) is never shown.
    void ReDraw() override;
    // Waits for the map under way and shows it (tests).
    void DokonciKresleni();

    // The 16 levels in their table order (°C, colours of the form).
    static std::vector<TUroven> UrovnePasem(double solidus, double likvidus, double tcast);

    TKonturGraf* Kontury() const { return Kontura; }
    QStringList Footer() const { return Chart()->Footer(); }

protected:
    bool KrokPodleRoviny() const override { return false; }
    bool VzdyPrekreslit() const override { return false; }
    bool PoleView() const override { return false; }
    void KresliRovinu(TRovina rovina, const TMrizka& mrizka) override;
    void PatickaRezu(const QString& popis) override;

private:
    const TTechnology& Technology;
    TKonturGraf* Kontura;
    TPozadi Kresleni{this}; // freed before the chart, while the view still exists

    void ObnovUrovne();
    // The refresh's plane on the worker, or at once (the drawing at creation).
    void KresliZvolenou(bool naPozadi);
};
