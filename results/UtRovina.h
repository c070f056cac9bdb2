// What the zone view and the field view share: the plane of the strand chosen by the user
// (longitudinal at a thickness node, cross-section at a slice, longitudinal at a width
// node), its section index and coordinate, the points the plane contributes to the grid
// (the width mirrored about the centre line), the grid those points form, and the zone
// caption of a section.
#pragma once

#include "results/UtGrafKontext.h"
#include "results/UtKontury.h"

#include <QColor>
#include <QString>
#include <QVector3D>

#include <vector>

class TSlab;
class TTemperatureFile;

enum class TRovina { Zadna = -1, XZ = 0, XY = 1, YZ = 2 };

// The section of a plane: index s and coordinate c (mm).
struct TRez {
    int s = 0;
    double c = 0.0;
    bool Mimo = false; // the coordinate asked for lay outside the sections
};

// The section nearest to the coordinate c for sections krok mm apart, pocet of them:
// s = c / krok rounded (halves to even) and c = s * krok. A step that is zero, negative or
// not a number, or an index outside 0 .. pocet - 1, gives section 0 at 0 mm.
TRez IndexRezu(double c, double krok, int pocet);
// The same, except that a coordinate beyond the last section gives the last one and one
// below the first the first (both marked Mimo): the section the user meant by a coordinate
// past either end of the strand.
TRez NejblizsiRez(double c, double krok, int pocet);

// Step (mm) and upper limit (mm) of the section edit in a plane, and the number of its
// sections in the field.
struct TRozsahRoviny {
    double Krok = 0.0;
    double Mez = 0.0;
    int Pocet = 0;
};
TRozsahRoviny RozsahRoviny(TRovina rovina, const TSlab& slab, const TTemperatureFile& pole,
                           double delkaStroje);

// Points (x, y = temperature in °C, z) of the plane at section s:
//   XZ: (k, T(i, s, k), nw + i) and (k, T(i, s, k), nw - i)
//   XY: (nw + i, T(i, j, s), j) and (nw - i, T(i, j, s), j)
//   YZ: (k, T(s, j, k), j)
// Empty when s lies outside the plane's range or the counts exceed the field's arrays.
std::vector<QVector3D> BodyRoviny(const TTemperatureFile& pole, TRovina rovina, int s);

// The regular grid the points span: x and z as they occur (sorted, a repeated position
// taken once, the last value given for it kept), y as the value. Positions are taken as
// equally spaced between the smallest and the largest.
TMrizka MrizkaBodu(const std::vector<QVector3D>& body);
// Rows of a 3-D surface from the grid, one per z, each running along x.
std::vector<std::vector<QVector3D>> RadkyPlochy(const TMrizka& mrizka);

// Title of the plane: "Teplotní pole v podélném řezu" or "… v příčném řezu".
QString TitulekRoviny(TRovina rovina);
// Titles of the horizontal axes of a plane's surface: x runs along the length in the
// longitudinal planes and across the width in the cross-section; z across the width in XZ
// and across the thickness in XY and YZ.
struct TOsyRoviny {
    QString X, Z;
};
TOsyRoviny OsyRoviny(TRovina rovina);
// "Sekce %d = %5.0f mm".
QString TextSekce(const TRez& rez);

// Zone caption of section coordinate c in the plane (empty when no zone applies). The
// cross-section of the field view has its own zone bounds and the pyrometer place.
struct TZonyRezu {
    double Height = 0.0, Width = 0.0, dw = 0.0, dh = 0.0, dz = 0.0;
    const TGrafKontext* Kontext = nullptr;
};
QString PopisZony(TRovina rovina, double c, const TZonyRezu& z, bool poleView);

// The section kept while the field changes: section 0 at 0 mm when s lies outside
// 0 .. pocet - 1 (a field of another mesh was loaded meanwhile).
TRez PlatnyRez(TRez rez, int pocet);

// A colour of the system's form files, 00BBGGRR.
QColor BarvaBGR(unsigned bgr);
