// Labels that never overlap: each label offers its places in order of preference (its own
// row, then a staggered one, ...); a label takes the first place that meets no label placed
// before it, and is left out where every place would. Labels earlier in the list win.
#pragma once

#include <QRectF>

#include <vector>

// The index of the place each label takes, or -1 for a label that is left out.
std::vector<int> RozmistiPopisy(const std::vector<std::vector<QRectF>>& mista, double mezera = 2.0);

// Places for a label in `rows` rows: its rectangle, then the same moved by `krok` per row
// (a negative step staggers upwards).
std::vector<QRectF> MistaVRadach(const QRectF& popis, int rows, double krok);
