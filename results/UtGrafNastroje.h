// Chart tools of the modal viewers and the surface views: the stepping of coordinate loops,
// the 3-D surface (with a note in its place where the display has no OpenGL) and its
// colour scale, the chart popups with copy, SVG export through a save dialog and landscape
// printing, and the fixed or automatic scale of the coefficient axes.
#pragma once

#include <QColor>
#include <QString>
#include <QVector3D>
#include <QtDataVisualization/QSurfaceDataProxy>

#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QMenu;
class QVBoxLayout;
class QWidget;
class TGraphEx;
class Q3DSurface;

// od, od + krok, ... while the value is at most do_ (a small tolerance absorbs rounding),
// and at least od itself. krok must be positive.
std::vector<double> KrokyOd(double od, double do_, double krok);

// A surface row set: rows along z, each across x, as the 3-D view takes them.
using TPlocha = std::vector<std::vector<QVector3D>>;
// Appends the mirrored row of one z: x = nw - n .. nw + n (n = N .. 0 .. N) with the
// values h[n] at the distance n from the centre, so every value stands on both sides.
void PridejZrcadlenyRadek(TPlocha& plocha, const std::vector<double>& h, int nw, float z);

// The 32-step colour scale of the surfaces, low to high.
std::vector<QColor> PaletaPlochy();
// Whether this display can embed a 3-D view (an OpenGL context on a windowing platform).
bool OpenGLDostupne();

// Whether the display's OpenGL is drawn by the processor (Mesa's llvmpipe and the like).
bool SoftwareOpenGL();
// A new 3-D surface graph. Where OpenGL is drawn by the processor every frame runs on the
// GUI thread's time, so the graph draws without multisampling and shadows there, which
// cost it several times the frame.
Q3DSurface* NovaPlocha3D();

// Point size of the font of the 3-D labels and axis titles: the surface scales its labels
// with this size, and the theme's own (the application font) leaves them a few pixels high.
constexpr float BodyPismaPlochy = 60.0f;
// What every 3-D surface shares: labels and axis titles as readable as a 2-D chart's
// (the theme's font enlarged, titles shown beside their axes), tick labels with the
// display decimal separator and a value axis labelled above the floor.
void NastavPlochu3D(Q3DSurface* plocha, char decSep);
// The camera of a surface: from the right and above, at `zoom` per cent of the view, a
// share farther and looking a little lower than the preset, so that the tick labels and
// axis titles in front of the floor stay within the view, at large and small sizes alike.
constexpr float PodilZoomu3D = 0.8f;
void NastavKameru3D(Q3DSurface* plocha, float zoom = 100.0f);
// The tick labels of the surface with this display decimal separator; a surface that has
// it already is left alone (a new locale lays its labels out again).
void NastavOddelovacPlochy(Q3DSurface* plocha, char decSep);

// A 3-D surface view with its title above, put into the layout; null (and a note in its
// place) where the display has no OpenGL.
Q3DSurface* VytvorPlochu(QVBoxLayout* layout, QWidget* owner, const QString& osaX,
                         const QString& osaY, const QString& osaZ, char decSep);
// A page with a bold title, the 3-D surface (or its note) and a footer label.
struct TStrana3D {
    QWidget* Strana = nullptr;
    QLabel* Titulek = nullptr;
    Q3DSurface* Plocha = nullptr;
    QLabel* Paticka = nullptr;
};
TStrana3D VytvorStranu3D(const QString& titulek, const QString& osaX, const QString& osaY,
                         const QString& osaZ, char decSep);

// The data of a surface from its rows; empty with fewer than two rows or a row of fewer
// than two points, which no surface can draw.
QSurfaceDataArray* DataPlochy(const std::vector<std::vector<QVector3D>>& radky);
// Replaces the surface's data and gives it the colour scale.
void NaplnPlochu(Q3DSurface* plocha, const TPlocha& data);
// Gives each horizontal axis as many ticks as its drawn length keeps apart for these rows
// (a short axis fewer), with as many decimals as its step needs.
void PopiskyOsPlochy(Q3DSurface* plocha, const TPlocha& data);

// A chart with a hidden legend, its axis captions and the display decimal separator.
TGraphEx* GrafBezLegendy(const QString& osaX, const QString& osaY, char decSep);
// The red note of a viewer that has nothing to draw (hidden until a text is set).
QLabel* ZpravaOkna();

// Left axes of the coefficient charts: automatic, or fixed from 0 to max.
void NastavOsyAlfa(std::initializer_list<TGraphEx*> grafy, bool automaticky, double max);

// Saves the chart as SVG under a name asked for by dotaz (given the suggested full path;
// empty = cancelled); written atomically. False when cancelled or not written.
bool ExportSvg(TGraphEx& graf, const QString& navrh,
               const std::function<QString(const QString&)>& dotaz);
// The save dialog for an SVG file, starting at the suggested path.
QString DotazSvg(QWidget* parent, const QString& navrh);
// Prints the chart on a landscape page chosen in the print dialog.
void TiskNaSirku(TGraphEx& graf, QWidget* parent);

// The popup of a chart with "&Kopie", "&Export" and "&Tisk"; an empty action leaves its
// item disabled.
QMenu* PopupGrafu(TGraphEx& graf, std::function<void()> kopie, std::function<void()> exportSvg,
                  std::function<void()> tisk);
