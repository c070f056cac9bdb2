// Solidification cone chart (view kind 5): the isosolidus and isoliquidus positions along
// the strand across the width at mid-thickness (upper chart, mirrored about the centre
// plane) and across the thickness at the centre plane (lower chart).
#pragma once

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"

#include <QPointF>

#include <array>
#include <utility>
#include <vector>

class QCPGraph;
class QSplitter;

class TFGrafML : public TFGraf {
    Q_OBJECT
public:
    // Which front: the index of its position in the evaluation of a node.
    enum TFronta { Solidus = 0, Likvidus = 1 };
    // Height of the form taken by the tool bar and the bottom panel (pixels).
    static constexpr int VyskaOstatnich = 80;

    TFGrafML(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
             QWidget* parent = nullptr);

    void ReDraw() override;

    // The front across the width at mid-thickness row nh / 2: (position, -i * dw) for
    // i = nw-1 .. 0, then (position, +i * dw) for i = 0 .. nw-1. Empty without such nodes.
    // The position of a node whose front was never reached is NaN, a gap in the line.
    static std::vector<QPointF> FrontaSirky(const TTemperatureFile& pole, TFronta fronta,
                                            double dw);
    // The front across the thickness at the centre plane: (position, j * dh), j = 0 .. nh-1,
    // NaN where never reached.
    static std::vector<QPointF> FrontaTloustky(const TTemperatureFile& pole, TFronta fronta,
                                               double dh);
    // Heights of the upper and lower chart for a form height: two thirds and one third of
    // what the tool bar and the bottom panel leave.
    static std::pair<int, int> VyskyGrafu(int vyskaFormy);

    TGraphEx* Chart1() const { return Chart(); }
    TGraphEx* Chart2() const { return Graf2; }
    // The chart whose tool bar is shown: the one clicked last, the upper one at first.
    TGraphEx* AktivniGraf() const { return Aktivni; }
    void SetAktivniGraf(TGraphEx* graf);
    // 1, 2: "Ts" and "Tl" across the width; 3, 4: "Tl" and "Ts" across the thickness.
    QCPGraph* Series(int n) const { return Rady.at(static_cast<std::size_t>(n - 1)); }
    TCisloPole* EditX() const { return RezX; }
    TCisloPole* EditY() const { return RezY; }
    QSplitter* Splitter() const { return Delic; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    TGraphEx* Graf2 = nullptr;
    TGraphEx* Aktivni = nullptr;
    QWidget* Grafy = nullptr;
    QSplitter* Delic = nullptr;
    std::array<QCPGraph*, 4> Rady{};
    TCisloPole* RezX = nullptr;
    TCisloPole* RezY = nullptr;

    void BuildCharts();
    void BuildPanel();
    QCPGraph* AddFront(TGraphEx& graf, const QString& name, const QColor& color);
};
