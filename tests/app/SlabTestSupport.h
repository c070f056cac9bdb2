// The small slab the result-file tests of the application write their fields on, and the
// coarse grid the tests that run the demo case use.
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

// The demo strand on about 95 mm between slices, so that a run to the steady state stays
// short (stable up to a step of 1.7 s).
inline void HrubaSitDema(TSlab& slab) {
    slab.nw = 8;
    slab.nh = 6;
    slab.nz = 321;
    ASSERT_TRUE(slab.ComputeSpacing());
}

} // namespace apptest
