// Cross-section of the cast slab and the computational mesh over half its width:
// from the centre plane to the narrow side, across the thickness from the small-radius
// face to the large-radius face, and along the strand over the length delka.
// Nodes sit on both edges, so n nodes span n - 1 spacings.
#pragma once

#include "model/UoDatabase.h"

#include <string>

class TSlab {
public:
    // The largest grid the program accepts, in nodes: ten million, some thirty times the
    // demo grid (20 x 11 x 1601). The solver, the results work and every result file are
    // sized by it.
    static constexpr long long MaxUzlu = 10'000'000;

    // Lengths in mm. The constructor values need not agree with each other.
    double Width = 1530; // full slab width
    double Height = 250; // slab thickness
    double delka = 0;    // strand length covered by the mesh
    double dw = 20;      // spacing across the half width
    double dh = 20;      // spacing across the thickness
    double dz = 20;      // spacing along the strand
    int nw = 20;         // node counts
    int nh = 10;
    int nz = 1200;
    bool nodeyes = false; // true: counts given, spacings follow; false: the reverse
    TDbKey Key = 1;       // ID of the ROZMER record read (1 when none was read)

    // Spacings from the counts. A count below 2 leaves nothing to divide and a width
    // or thickness that is not positive (or a negative length) no mesh, and a grid of
    // more than MaxUzlu nodes is not accepted: such a request is refused with a message
    // and the slab keeps its values.
    bool ComputeSpacing();
    // Counts from the spacings; a spacing below 1 mm (or not a number) becomes 1 mm first.
    // Refused with a message, changing nothing, for sizes that give no valid mesh or more
    // than MaxUzlu nodes.
    bool ComputeNodes();
    // ComputeSpacing when nodeyes, else ComputeNodes.
    bool ComputeGrid();

    // The first ROZMER record by ID; an empty table leaves the slab as it is. On a
    // database error returns false with error set and the slab unchanged.
    bool LoadFromDB(TModelDb& db, std::string* error = nullptr);
    // Writes the slab back to the ROZMER record it was read from (ID 1 when none was).
    bool SaveToDB(TModelDb& db, std::string* error = nullptr) const;
};
