/*
 * Builds the chart of removed heat along the strand. TeploRezu turns the per-slice heat table into
 * points at hladina + k·dz. TeploSegmentu places one bar per machine segment at that segment's
 * middle slice. TFGrafU::ReDraw clears both series, refills them from the field, slab and machine
 * it holds by reference, and redraws the zone, solidification and segment markings, so each call
 * reflects their current state. The constructor must create the line and bar series before its
 * closing call to ReDraw, which fills them.
 */
#include "results/UFGrafU.h"

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"

#include <algorithm>

namespace {

constexpr int SirkaSloupce = 14; // bar width in pixels

// The field must be at least as large as the slab's mesh in every direction. A larger field
// passes; a field of a smaller mesh does not.
bool PoleObsahujeSit(const TTemperatureFile& field, const TSlab& slab) {
    return field.nw >= slab.nw && field.nh >= slab.nh && field.nz >= slab.nz;
}

} // namespace

std::vector<TBodTepla> TeploRezu(const TTemperatureFile& field, const TSlab& slab, double hladina) {
    std::vector<TBodTepla> body;
    if (!PoleObsahujeSit(field, slab))
        return body;
    // The table may be shorter than the counts claim (a field not yet sized).
    const int n = std::min<long long>(slab.nz, static_cast<long long>(field.OdvedeneTeplo.size()));
    for (int k = 0; k < n; ++k)
        body.push_back({hladina + k * slab.dz, field.OdvedeneTeplo[static_cast<std::size_t>(k)]});
    return body;
}

int PocetSloupcuSegmentu(const TTemperatureFile& field, int nSegmentu) {
    // A segment s needs its first and last slice (SegmentIZ[s], SegmentIZ[s + 1]) and its sum.
    const long long konce = static_cast<long long>(field.SegmentIZ.size()) - 1;
    const long long sumy = static_cast<long long>(field.OdvedeneTeploSegment.size());
    return static_cast<int>(
        std::max(0LL, std::min({static_cast<long long>(nSegmentu), konce, sumy})));
}

std::vector<TBodTepla> TeploSegmentu(const TTemperatureFile& field, int nSegmentu, double hladina,
                                     double dz) {
    std::vector<TBodTepla> body;
    const int n = PocetSloupcuSegmentu(field, nSegmentu);
    for (int s = 0; s < n; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const int a = field.SegmentIZ[i];
        const int b = field.SegmentIZ[i + 1];
        // For example, a = 10 and b = 15 give slice 12.
        const int stred = a + (b - a) / 2; // halves toward zero
        body.push_back({hladina + dz * stred, field.OdvedeneTeploSegment[i]});
    }
    return body;
}

TFGrafU::TFGrafU(const TGrafKontext& kontext, const TTemperatureFile& field, const TSlab& slab,
                 const TStroj& stroj, QWidget* parent)
    : TFGraf(Druh, kontext, parent), Pole(field), Slab(slab), Stroj(stroj) {
    TGraphEx& graf = *Chart();
    graf.SetTitle(QStringLiteral("Odvedené teplo"));
    graf.SetAxisTitle(graf.XAxis(), QStringLiteral("Délka [mm]"));
    graf.SetAxisTitle(graf.YAxis(), QStringLiteral("Odvedené teplo [J]"));
    // The length axis starts at 0, and its upper end is left open.
    graf.SetAxisRange(graf.XAxis(), 0.0, std::nullopt);
    graf.SetLegend(TGraphEx::TLegenda::Dole);
    Teplo = graf.AddLineSeries(QStringLiteral("Teplo"), Qt::magenta, 2.0);
    Suma = graf.AddBarSeries(QStringLiteral("Teplo segmentem"), Qt::cyan, QPen(Qt::blue, 2));
    // With an absolute width type, each bar stays SirkaSloupce pixels wide at any zoom.
    Suma->setWidthType(QCPBars::wtAbsolute);
    Suma->setWidth(SirkaSloupce);
    ReDraw();
}

void TFGrafU::ReDraw() {
    TGraphEx& graf = *Chart();
    const TGrafKontext& k = Kontext();
    // The markings are rebuilt on every redraw from the current context.
    SetZoneLines(graf, TZonyStyl::GrafU, k, QPen(Qt::blue, 2));
    SetSolidificationBand(graf, k, QColor(255, 0, 0, 90));
    SetSegmentLines(graf, k, TSegmentPopis::Cislo);

    // Both series are cleared first so that repeated redraws do not pile up points.
    Teplo->data()->clear();
    Suma->data()->clear();
    const double hladina = k.Hladina;
    // The line is filled and made visible only when the field covers the mesh.
    if (PoleObsahujeSit(Pole, Slab)) {
        for (const TBodTepla& b : TeploRezu(Pole, Slab, hladina))
            Teplo->addData(b.Z, b.Teplo);
        graf.SetSeriesVisible(Teplo, true);
    }
    // The bars do not depend on the mesh check; their count is bounded by PocetSloupcuSegmentu
    // instead.
    for (const TBodTepla& b : TeploSegmentu(Pole, Stroj.NSegmentu, hladina, Slab.dz))
        Suma->addData(b.Z, b.Teplo);
    // The highest bar with its border stays inside the plot.
    graf.Replot();
    // The range is read after the replot. Only a positive top is raised by 8 % of the span:
    // 0..1000 becomes 0..1080.
    QCPRange rozsah = graf.YAxis()->range();
    if (rozsah.upper > 0)
        rozsah.upper += 0.08 * rozsah.size();
    graf.YAxis()->setRange(rozsah);
    // This replots the underlying plot so that the widened range takes effect.
    graf.Plot()->replot();
}
