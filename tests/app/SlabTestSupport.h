// The small slab the result-file tests of the application write their fields on.
#pragma once

#include "model/UoSlab.h"

#include <gtest/gtest.h>

namespace apptest {

// A 600 x 200 mm slab of the given length (mm) on an nw x nh x nz grid of nodes.
inline TSlab Slab600x200(int nw, int nh, int nz, double delka) {
    TSlab slab;
    slab.nodeyes = true;
    slab.nw = nw;
    slab.nh = nh;
    slab.nz = nz;
    slab.Width = 600;
    slab.Height = 200;
    slab.delka = delka;
    EXPECT_TRUE(slab.ComputeSpacing());
    return slab;
}

} // namespace apptest
