// Temperature curves along the strand at a 3 x 3 grid of cross-section nodes (view kind
// 1). The sampling of the curves, the key picture of the cross-section drawn under the
// plot and the machine marks on the length axis are shared with the second curve view.
#pragma once

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCPGraph;
class QPainter;

// The sampling grid of the cross-section: columns 0, (nw-1)/2, nw-1 across the half width,
// rows 0, (nh-1)/2, nh-1 across the thickness, and the column (nw-1)/4 of the "+" curve.
struct TMrizkaKrivek {
    std::array<int, 3> Sloupec{};
    std::array<int, 3> Radek{};
    int SloupecPlus = 0;
};
// Nothing to sample when the field lacks nodes in a direction or its counts exceed its
// arrays (a result file loaded without resizing them).
std::optional<TMrizkaKrivek> MrizkaKrivek(const TTemperatureFile& pole);

// The temperature of node (i, j) along the strand: (k * dz + level, T(i, j, k)) for
// k = 0 .. nz-1, in mm from the top of the mould and °C. Empty for a node outside the field.
std::vector<QPointF> KrivkaTeploty(const TTemperatureFile& pole, int i, int j, double dz,
                                   double level);

// One temperature curve: legend title, node, colour and points.
struct TKrivka {
    QString Titulek;
    int i = 0, j = 0;
    QColor Barva;
    std::vector<QPointF> Body;
};

// The key picture: a rectangle for the whole cross-section (small-radius face on top,
// narrow sides left and right) with the curve titles at their nodes, mirrored where a node
// lies on both halves, and the "+" symbol.
struct TPopisKlice {
    QString Text;
    QColor Barva;
    QPoint Misto; // top-left corner of the text, chart pixels
};
struct TKlicRezu {
    QRect Obdelnik;
    std::vector<TPopisKlice> Popisy;
};
struct TKlicVstup {
    QRect Plocha;   // plot rectangle of the chart
    int Posun = 50; // the key's top lies this far below the plot
    bool Sochor = false;
    // Label colours of "11" .. "33" row by row; an invalid colour leaves the label out.
    std::array<QColor, 9> Barvy{};
    int nw = 0, nh = 0;
    int sx = 1, sy = 1; // direction of the "+" offsets
    int SloupecSymbolu = 0, RadekSymbolu = 0;
};
TKlicRezu KlicRezu(const TKlicVstup& vstup);
void KresliKlic(QPainter& painter, const TKlicRezu& klic);

// Writes text with its top-left corner at p.
void KresliText(QPainter& painter, QPoint p, const QString& text);
// A pixel coordinate of the chart as an integer; far-off or undefined values are clamped
// so that a wild value of the model never overflows the conversion.
int PixelBodu(double pixel);
// A temperature as whole degrees in four places ("%4.0f"), optionally with " °C".
QString TeplotaText(double t, bool jednotka);

// The marks both curve views set on every refresh: bottom axis 0 .. machine length, left
// axis 600 .. 1600 °C, the blue machine-zone lines, the yellow band from solidus to
// liquidus and the cast-length line, which is kept and moved.
void NastavZnackyKrivek(TGraphEx& graf, const TGrafKontext& k, TGraphLine* odlito);
// The lime dotted line at the cast length of the run, which the user may drag.
TGraphLine* PridejCaruOdlitku(TGraphEx& graf);
// Position of that line: (OdlitaDelka - OdlitaDelkaStart) in mm.
double PolohaOdlitku(const TGrafKontext& k);

class TFKrivky : public TFGraf {
    Q_OBJECT
public:
    static constexpr int PocetKrivek = 10;

    TFKrivky(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
             QWidget* parent = nullptr);

    void ReDraw() override;

    // The ten curves in series order "11", "12", "13", "21", "22", "23", "31", "32",
    // "33", "+"; all without points when the field has nothing to sample.
    static std::vector<TKrivka> Krivky(const TTemperatureFile& pole, double dz, double level);

    QCPGraph* Teplota(int n) const { return Teploty.at(static_cast<std::size_t>(n - 1)); }
    TGraphLine* CaraOdlitku() const { return Odlito; }
    TCisloPole* EditSirka() const { return Sirka; }
    TCisloPole* EditVyska() const { return Vyska; }
    // The key picture for the chart's current plot rectangle.
    TKlicRezu Klic() const;

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    std::array<QCPGraph*, PocetKrivek> Teploty{};
    TGraphLine* Odlito = nullptr;
    TCisloPole* Sirka = nullptr;
    TCisloPole* Vyska = nullptr;
    int SloupecSymbolu = 0;
    int RadekSymbolu = 0;

    void BuildChart();
    void BuildPanel();
    void FillCurves();
    void SetEdits();
    void AfterDraw(QPainter& painter);
};
