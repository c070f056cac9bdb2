// Local solidification interval (view kind 6): the local solidification time of every node
// of the cross-section as a surface over the width (mirrored about the centre plane) and
// the thickness, with the longest time and its place in the footer.
#pragma once

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "results/UFGraf.h"
#include "results/UtRytmusZobrazeni.h"

#include <QColor>
#include <QStringList>
#include <QVector3D>

#include <vector>

class QLabel;
class QToolBar;

class Q3DSurface;

class TFGrafInterval : public TFGraf {
    Q_OBJECT
public:
    static constexpr int KrokuPalety = 32;

    TFGrafInterval(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
                   QWidget* parent = nullptr);

    // The footer follows at once; the surface in the pace of Tempo.
    void ReDraw() override;
    // Shows a surface waiting in the pace at once (tests).
    void DokonciKresleni() { Rytmus.ZobrazCekajici(); }
    TRytmusZobrazeni& Tempo() { return Rytmus; }

    // The longest local solidification time and its node, scanning the thickness rows
    // and within each row the width; among equal times the last one scanned wins. 0 s at
    // node (0, 0) when the field has no nodes.
    struct TMaximum {
        double Cas = 0.0;
        int i = 0, j = 0;
    };
    static TMaximum MaxCasTuhnuti(const TTemperatureFile& pole);
    // Rows of the surface, one per thickness node (z = j), each running across the width
    // x = 1 .. 2nw-1 mirrored about the centre plane x = nw, with y the local time at node
    // |x - nw|. Empty when the field has no nodes.
    static std::vector<std::vector<QVector3D>> PlochaIntervalu(const TTemperatureFile& pole);
    // Footer lines, top to bottom: the longest time with its place (mm), flows, speed, heat.
    static QStringList PatickaIntervalu(const TGrafKontext& k, const TMaximum& m, double dw,
                                        double dh);
    // The colour scale of the surface, low to high.
    static std::vector<QColor> Paleta();
    // Whether a screen of this colour depth shows the surface well.
    static bool DostatekBarev(int hloubka) { return hloubka >= 16; }
    // Whether this display can show the surface: an OpenGL context and a platform that
    // embeds the surface's window.
    static bool OpenGLDostupne();

    // Null where the display has no OpenGL; the view then shows a note in its place.
    Q3DSurface* Surface() const { return Plocha; }
    QStringList Footer() const { return Radky; }
    // The chart tool bar (copy, save, print) acting on Obrazek.
    QToolBar* ToolBar() const { return Nastroje; }
    // The surface as the screen shows it; empty where there is no surface.
    QImage Obrazek() const;

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    Q3DSurface* Plocha = nullptr;
    QLabel* Paticka = nullptr;
    QToolBar* Nastroje = nullptr;
    QStringList Radky;
    TRytmusZobrazeni Rytmus;

    void BuildSurface();
    void FillSurface();
};
