// View of the heat removed from the strand along its length: the heat of every slice of
// the mesh as a line and the heat of every machine segment as a bar in the middle of the
// segment, with the machine-zone lines, the segment lines and the solidus-liquidus band.
#pragma once

#include "results/UFGraf.h"

#include <vector>

class TSlab;
class TStroj;
class TTemperatureFile;

// One point of a series: position along the strand (mm from the top of the mould) and
// heat removed.
struct TBodTepla {
    double Z = 0.0;
    double Teplo = 0.0;
};

// Heat removed per slice, at L + k dz for the slices of the mesh; empty when the field is
// smaller than the mesh (a result of another mesh).
std::vector<TBodTepla> TeploRezu(const TTemperatureFile& field, const TSlab& slab, double hladina);
// Segments that get a bar: the machine's segments, but never more than the field's
// segment tables hold.
int PocetSloupcuSegmentu(const TTemperatureFile& field, int nSegmentu);
// Heat removed per machine segment, at the middle slice of each segment.
std::vector<TBodTepla> TeploSegmentu(const TTemperatureFile& field, int nSegmentu, double hladina,
                                     double dz);

class TFGrafU : public TFGraf {
    Q_OBJECT
public:
    static constexpr int Druh = 9;

    // The collaborators belong to the caller and outlive the view.
    TFGrafU(const TGrafKontext& kontext, const TTemperatureFile& field, const TSlab& slab,
            const TStroj& stroj, QWidget* parent = nullptr);

    void ReDraw() override;

    QCPGraph* SerieTeplo() const { return Teplo; }
    QCPBars* SeriesSuma() const { return Suma; }

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    const TStroj& Stroj;
    QCPGraph* Teplo;
    QCPBars* Suma;
};
