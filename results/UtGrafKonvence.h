// What the result charts share: the footer lines built by the report formatters, the
// lines at the ends of the machine segments, the machine-zone lines and the band between
// solidus and liquidus. Used by the docked views and by the modal heat-transfer views.
#pragma once

#include "results/UtGrafKontext.h"
#include "results/UtGraphEx.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Replaces the points of a series with the given (x, y) points, in their order.
void SetSeriesPoints(QCPGraph* series, const std::vector<QPointF>& points);

// Footer lines, with the display decimal separator of the context.
QString RadekTavba(const TGrafKontext& k);
QString RadekRychlost(const TGrafKontext& k, double castLength);
QString RadekMetalurgickaDelka(const TGrafKontext& k);
QString RadekPrutoky(const TGrafKontext& k);
QString RadekCasTuhnutiMax(const TGrafKontext& k, double time, double x, double y);

// Cast length a view kind shows in its speed line (m): the technology's for the zone
// view, the profile view and the cone picture, the result's for all others.
double DelkaOdlitku(int kind, const TGrafKontext& k);

// Footer lines, top to bottom, of the view kinds whose footer is made of the report lines
// alone: 1, 4, 5, 6 (casTuhnuti is its first line) and 12. Empty for other kinds, which
// compose their footers themselves from the lines above.
QStringList PatickaGrafu(int kind, const TGrafKontext& k, const QString& casTuhnuti = {});

// Where the label of a segment line goes and what it says.
enum class TSegmentPopis {
    Cislo,     // "Seg.%d" numbered from 0, red, left of the line inside the plot
    Nazev,     // segment name, red, left of the line inside the plot
    NazevNad,  // segment name, black, above the plot (which keeps room for two rows)
    NazevMezi, // segment name, red bold, between the previous line and this one
};
struct TSegmentCara {
    TGraphLine* Cara;
    QCPItemText* Popis;
};
// Number of segment lines: the ends up to the first one below 1 mm.
int PocetSegmentovychCar(const TGrafKontext& k);
// Replaces the segment lines of the chart (red dashed, on the bottom axis).
std::vector<TSegmentCara> SetSegmentLines(TGraphEx& chart, const TGrafKontext& k,
                                          TSegmentPopis popis);
// The labels of the chart's segment lines.
std::vector<QCPItemText*> PopisySegmentu(const TGraphEx& chart);

// Machine-zone line positions (mm along the strand), as each group of views places them.
enum class TZonyStyl {
    Krivky, // temperature curves: meniscus level, mould end, arc end, straight part end
    GrafU,  // heat removed and heat-transfer coefficients along the machine
    GrafML, // solidification cone: measured from the meniscus
};
std::array<double, 4> PolohyZon(TZonyStyl styl, const TGrafKontext& k);
// Replaces the zone lines of the chart (fixed, on the bottom axis).
std::vector<TGraphLine*> SetZoneLines(TGraphEx& chart, TZonyStyl styl, const TGrafKontext& k,
                                      const QPen& pen);
// Replaces the band from solidus to liquidus on the value axis (left axis by default).
QCPItemRect* SetSolidificationBand(TGraphEx& chart, const TGrafKontext& k, const QBrush& brush,
                                   QCPAxis* axis = nullptr);
