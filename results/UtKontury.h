// Iso-lines and level bands over a regular grid of values, by marching squares: each cell
// of four nodes is cut by the straight segment that joins the points where the level
// crosses its edges (linear along every edge). A cell whose diagonal corners lie on the
// same side (a saddle) is resolved by the mean of its four corners: when the mean reaches
// the level the centre counts as above it. A node exactly at the level counts as above.
#pragma once

#include <QColor>
#include <QPointF>

#include <vector>

// Values of a regular grid, node (ix, iy) at (X0 + ix Dx, Y0 + iy Dy). A node holding NaN
// has no value; no cell that touches it is cut.
struct TMrizka {
    int Nx = 0, Ny = 0;
    double X0 = 0.0, Dx = 1.0, Y0 = 0.0, Dy = 1.0;
    std::vector<double> Hodnoty; // node (ix, iy) at iy * Nx + ix

    double operator()(int ix, int iy) const {
        return Hodnoty[static_cast<std::size_t>(iy) * static_cast<std::size_t>(Nx) +
                       static_cast<std::size_t>(ix)];
    }
    double X(int ix) const { return X0 + ix * Dx; }
    double Y(int iy) const { return Y0 + iy * Dy; }
    // At least two nodes each way and one value per node.
    bool Platna() const {
        return Nx >= 2 && Ny >= 2 && Hodnoty.size() == static_cast<std::size_t>(Nx) * Ny;
    }
};

struct TUsecka {
    QPointF A, B;
};

// The iso-line of the level, as segments in grid coordinates; none for a grid without
// cells. Segments of zero length (a corner at the level) are left out.
std::vector<TUsecka> Izocara(const TMrizka& mrizka, double uroven);

// One contour level: values up to Hodnota fall into its band, drawn in Barva.
struct TUroven {
    double Hodnota = 0.0;
    QColor Barva;
};

// The levels ordered by value, each keeping its colour; equal values keep their order.
std::vector<TUroven> SeradUrovne(std::vector<TUroven> urovne);
// The band of a value among levels ordered by value: the first level whose value it does
// not exceed; a value above every level belongs to the last. -1 for NaN or no levels.
int PasmoHodnoty(const std::vector<TUroven>& serazene, double v);

// The bands of the grid sampled `jemnost` times finer in each direction (values
// interpolated bilinearly inside each cell), as band indices over the same extent; NaN
// where a cell has no value. An invalid grid gives an empty one.
TMrizka PasmaMrizky(const TMrizka& mrizka, const std::vector<TUroven>& serazene, int jemnost);
