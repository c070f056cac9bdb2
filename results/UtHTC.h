// The data of the heat-transfer views: the boundary conditions computed for the views into
// a boundary object of their own, the coefficient map of a face, and the curves of the
// coefficient, of the heat flow and of the imposed flow along the strand or across a face.
// Every loop is bounded by the sizes the arrays really have.
#pragma once

#include "model/UoDef.h"
#include "model/UoOkraj.h"
#include "results/UtKontury.h"

#include <QPointF>
#include <QString>
#include <QVector3D>

#include <vector>

class TTemperatureFile;

// Computes the boundary conditions of the model as it stands into okraj, an object of
// the view's own: the boundary object a running solver reads is never reallocated or
// written, and no export files are written. False when the computation failed (logged).
bool SpocitejOkrajPohledu(TOkrajVypocet& okraj, const TOkrajVstupy& vstupy);

// Points (x, y = coefficient, z) of the face's map at every krok-th slice, slice k = j krok
// for j = 0 .. nz / krok - 1: on the wide faces (j, α(k, i), nw + i) and (j, α(k, i), nw - i)
// for the width nodes i, on the narrow side (j, α(k, j2), j2) for the thickness nodes j2.
// nw, nh, nz are the counts of the grid the maps were computed on.
std::vector<QVector3D> BodyPlochyAlfa(const TOkrajVypocet& okraj, TSideType face, int nw, int nh,
                                      int nz, int krok);

// The 16 levels of the coefficient map (W/m²K, colours of the form).
std::vector<TUroven> UrovneHTC();

// The curves of one face: along the strand at node s of the face (width node on the wide
// faces, thickness node on the narrow side), or across the face at slice s.
enum class TSmerHTC { Podel, Napric };
struct TVolbaHTC {
    TSideType Face = MalyR;
    TSmerHTC Smer = TSmerHTC::Podel;
    int s = 0;
};
// The geometry the curves are placed by: the case's node counts, the mesh steps (mm), the
// meniscus level H (mm) and the mould height (mm).
struct TSitHTC {
    int nw = 0, nh = 0, nz = 0;
    double dw = 0, dh = 0, dz = 0;
    double Hladina = 0;
    double CrystHeight = 0;
};

// The coefficient (W/m²K): along, (H + k dz, α(k, s)); across a wide face, (i dw, α(s, i))
// and (-i dw, α(s, i)); across the narrow side, (j dh, α(s, j)).
std::vector<QPointF> KrivkaAlfa(const TOkrajVypocet& okraj, const TSitHTC& sit, TVolbaHTC v);
// The heat flow of each face element, α A (Ts - Ta) with A = dz w (w = dw on the wide
// faces, dh on the narrow side), in kW, at the same positions as the coefficient.
std::vector<QPointF> KrivkaTepla(const TOkrajVypocet& okraj, const TTemperatureFile& pole,
                                 const TSitHTC& sit, TVolbaHTC v);
// The imposed flow of the small-radius face's elements along the strand below the mould
// (slices beyond the mould height over dz, rounded), in kW as the heat flow; empty for any
// other face or across a face.
std::vector<QPointF> KrivkaToku(const TOkrajVypocet& okraj, const TSitHTC& sit, TVolbaHTC v);

// Surface temperature (°C) of node `uzel` of the face at slice k: the mean of the node
// and its neighbour, or at the last node of a row the node's own temperature; the field's
// stand-in where that is outside the field or below its minimum.
double TeplotaPovrchu(const TTemperatureFile& pole, TSideType face, int uzel, int k);

// The footer of the coefficient map and surface.
QString PatickaHTC(const std::string& meltage, double castSpeed, double width, double height,
                   char decSep);
