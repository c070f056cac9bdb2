// Temperature zones (view kind 2): one plane of the field as a contour map of 16 fixed
// levels (solidus, liquidus and casting temperature among them), optionally with a
// coloured surface, seen from straight above. The refresh after each result shows the
// longitudinal plane at the current thickness node whatever plane is chosen; the plane
// and section handlers show the chosen plane.
#pragma once

#include "results/UtKonturGraf.h"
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

    void ReDraw() override;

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

    void ObnovUrovne();
};
