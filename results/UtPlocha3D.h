// A 3-D surface of a result view: Q3DSurface in its window container under a tool bar that
// copies, saves and prints its picture (rendered off the screen by the graph itself, since
// a window container grabs blank), with a note in its place where the display offers no
// OpenGL. The surface has a smooth palette of 32 steps over its values and a grey wire net
// (left out on grids so dense that its lines would hide the colours).
#pragma once

#include "results/UtGrafNastroje.h"
#include "results/UtRytmusZobrazeni.h"

#include <QColor>
#include <QImage>
#include <QVector3D>
#include <QWidget>
#include <QtDataVisualization/QSurfaceDataProxy>

#include <optional>
#include <vector>

class Q3DSurface;
class QPrinter;
class QToolBar;

class TPlocha3D : public QWidget {
    Q_OBJECT
public:
    static constexpr int KrokuPalety = 32;

    // decSep: the display decimal separator of the tick labels.
    explicit TPlocha3D(char decSep, QWidget* parent = nullptr);

    // Whether this display can show a surface: an OpenGL context and a platform that
    // embeds the surface's window.
    static bool OpenGLDostupne();
    // Whether a screen of this colour depth shows the surface well.
    static bool DostatekBarev(int hloubka) { return hloubka >= 16; }
    // The colour scale of the surface, low to high.
    static std::vector<QColor> Paleta();

    // Null where the display has no OpenGL.
    Q3DSurface* Surface() const { return Plocha; }
    QToolBar* ToolBar() const { return Nastroje; }

    void SetOsy(const QString& x, const QString& y, const QString& z);
    // The display decimal separator of the tick labels, when the setting has changed.
    void SetDecSep(char decSep);
    // Ends of the value axis; an end left empty follows the data.
    void SetRozsahY(std::optional<double> min, std::optional<double> max);
    // Camera zoom in percent.
    void SetZoom(float procent);
    // Depth of the z axis as a share of the x axis.
    void SetHloubka(double podil);
    // Replaces the rows of the surface (each row along x, rows ordered by z) at once; rows
    // of fewer than two points or fewer than two rows leave the surface empty. A picture
    // waiting in the pace of Tempo is older and is dropped.
    void Naplnit(const std::vector<std::vector<QVector3D>>& radky);
    // The pace of the pictures that follow a run (ReDraw after each output).
    TRytmusZobrazeni& Tempo() { return Rytmus; }
    int PocetRadku() const;

    // The picture as the graph renders it; null without OpenGL.
    QImage Obrazek(QSize velikost = {}) const;
    bool CopyToClipboard() const;
    // PNG or JPEG by the file's extension, written atomically.
    bool SavePicture(const QString& file) const;
    bool PrintTo(QPrinter& printer) const;

public slots:
    void SaveWithDialog();
    void PrintWithDialog();

private:
    Q3DSurface* Plocha = nullptr;
    QToolBar* Nastroje = nullptr;
    std::optional<double> MinY, MaxY;
    TRytmusZobrazeni Rytmus;

    void BuildToolBar();
    void ApplyRozsahY();
    void NastavRozsahY(float od, float po);
};
