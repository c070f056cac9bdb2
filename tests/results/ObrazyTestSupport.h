// The machine, slab and settings the cone and cross-section picture tests draw with.
#pragma once

#include "model/UoFileT.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "results/UtGrafKontext.h"
#include "tests/results/ResultsTestSupport.h"

namespace restest {

// A 250 mm slab in 100 mm slices under a 900 mm mould, a 3 m radius and a 4 m straight part;
// liquidus 1500 °C, solidus 1400 °C. The field is the test's own.
struct TObrazyStroje {
    TempDir dir;
    TSetting nastaveni{dir.Path()};
    TSlab slab;
    TStroj stroj;
    TGrafKontext k;
    TTemperatureFile pole;
    TObrazyStroje() {
        slab.dz = 100;
        slab.dh = 50;
        slab.Height = 250;
        stroj.CrystHeight = 900;
        stroj.Radius = 3000;
        stroj.StraightPart = 4000;
        stroj.Burning = 500;
        k.Level = 100;
        k.TSolidus = 1400;
        k.Tlikvidus = 1500;
    }
};

} // namespace restest
