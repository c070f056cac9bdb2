// Temperature curves of the two outer columns of the cross-section (view kind 12), with
// the shell thickness on the centre line, the power-law shell thickness, the band of the
// metallurgical length and the computed pyrometer temperatures.
#pragma once

#include "model/UoFileT.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"
#include "results/UFKrivky.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCPGraph;
class QCPItemText;

class TFKrivky2 : public TFGraf {
    Q_OBJECT
public:
    static constexpr int PocetTeplot = 6;
    static constexpr double ExponentKury = 0.6;

    TFKrivky2(const TTemperatureFile& pole, const TSlab& slab, const TSetting& setting,
              const TGrafKontext& kontext, QWidget* parent = nullptr);

    void ReDraw() override;

    // The six temperature curves "11", "13", "21", "23", "31", "33"; without points when
    // the field has nothing to sample.
    static std::vector<TKrivka> Krivky(const TTemperatureFile& pole, double dz, double level);
    // The thickness row of the centre line whose solidus lies deepest (a row that never
    // solidified lies deeper than any other); a tie goes to the later row. None when the
    // field has no such row.
    static std::optional<int> RadekKury(const TTemperatureFile& pole);
    // Shell thickness on the centre line, one point per slice k at level + k * dz: the depth
    // below the small-radius face where the temperature falls to the solidus TS, linear
    // between the last solid node and the next; half the thickness once the solid reaches
    // the middle. Empty when the field has fewer than two thickness rows or no slice, or
    // the slab no thickness step.
    static std::vector<QPointF> TloustkaKury(const TTemperatureFile& pole, const TSlab& slab,
                                             double level, double TS);
    // The shell thickness of one slice k, as above (mm).
    static double TloustkaVRezu(const TTemperatureFile& pole, int k, double dh, double polovina,
                                double TS);
    // The power-law shell thickness K * t^0.6 (t in minutes) that reaches half the thickness
    // where the centre line solidifies. Empty when that time is not a positive number (no
    // casting speed, a field not yet evaluated), which leaves the curve undefined.
    static std::vector<QPointF> ParabolickyZakon(const TTemperatureFile& pole, const TSlab& slab,
                                                 double level, double castSpeed);
    // Text of a pyrometer note: "%4.0f °C".
    static QString PyrometrText(double t) { return TeplotaText(t, true); }

    // Series: n = 1 .. 6 the temperatures, 7 the shell thickness "Tl", 8 the power law.
    QCPGraph* Rada(int n) const { return Rady.at(static_cast<std::size_t>(n - 1)); }
    QCPItemText* Pyrometr(int n) const { return Pyrometry.at(static_cast<std::size_t>(n - 1)); }
    QCPItemRect* PasmoMetalurgie() const { return Pasmo; }
    TGraphLine* CaraOdlitku() const { return Odlito; }
    TKlicRezu Klic() const;

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    const TSetting& Setting;
    std::array<QCPGraph*, PocetTeplot + 2> Rady{};
    std::array<QCPItemText*, 2> Pyrometry{};
    QCPItemRect* Pasmo = nullptr;
    TGraphLine* Odlito = nullptr;

    void BuildChart();
    void BuildThicknessAxis();
    void FillSeries();
    void PlaceMarks();
    void AfterDraw(QPainter& painter);
};
