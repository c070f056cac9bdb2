// Transverse temperature profile (view kind 4): the temperatures of the small-radius and
// large-radius faces across the whole width (mirrored about the centre line) and of the
// narrow side across the thickness, at one cross-section chosen by its distance below the
// meniscus.
#pragma once

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QCPErrorBars;
class QCPGraph;
class QPainter;

class TFProfil : public TFGraf {
    Q_OBJECT
public:
    // Distances below the meniscus beyond this (mm) show the meniscus slice.
    static constexpr double NejvetsiRez = 34000.0;

    // The shown section: distance below the meniscus (mm) and slice index.
    struct TRez {
        double z = 0.0;
        int k = 0;
    };

    TFProfil(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
             QWidget* parent = nullptr);

    void ReDraw() override;

    // The section for a typed distance: outside 0 .. 34000 mm it is the meniscus; the
    // slice is z / dz rounded to the nearest (ties to even); a slice beyond the field's nz
    // or a step that is not positive gives slice 0 at 0 mm.
    static TRez VolbaRezu(double z, double dz, int nz);
    // A face across the whole width at thickness row j and slice k: (i * dw, T) and
    // (-i * dw, T) for i = 0 .. nw-1. Empty when the nodes lie outside the field.
    static std::vector<QPointF> ProfilSirky(const TTemperatureFile& pole, int j, int k, double dw);
    // The narrow side (column nw-1) at slice k: (j * dh, T) for j = 0 .. nh-1.
    static std::vector<QPointF> ProfilBoku(const TTemperatureFile& pole, int k, double dh);
    // "Příčný řez %4d = %5.0f mm".
    static QString PopisRezu(const TRez& rez);
    // The machine zones whose open interval holds z (none on a boundary).
    static QStringList TextyZony(double z, const TGrafKontext& k);
    // Whether z lies within one step of the pyrometers 220 mm below the mould end.
    static bool UPyrometru(double z, const TGrafKontext& k, double dz);

    TRez Rez() const { return Stav; }
    TCisloPole* EditRez() const { return Edit; }
    QCheckBox* CheckBox(int n) const { return Volby.at(static_cast<std::size_t>(n - 1)); }
    // 1 small radius, 2 pyrometers, 3 large radius, 4 narrow side.
    QCPGraph* Series(int n) const { return Rady.at(static_cast<std::size_t>(n - 1)); }
    QCPErrorBars* PyrometerBars() const { return Chyby; }

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    TRez Stav;
    std::array<QCPGraph*, 4> Rady{};
    QCPErrorBars* Chyby = nullptr;
    std::array<QCheckBox*, 3> Volby{};
    TCisloPole* Edit = nullptr;

    void BuildChart();
    void BuildPanel();
    void SectionChanged(double z);
    void CheckBoxClick(int n);
    void AfterDraw(QPainter& painter);
};
