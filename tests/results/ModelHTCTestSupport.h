// The model objects a boundary computation reads, for the heat-transfer views' tests.
#pragma once

#include "model/UoFileT.h"
#include "model/UoMould.h"
#include "model/UoOkraj.h"
#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "results/UtGrafKontext.h"
#include "tests/results/PohledyTestSupport.h"

namespace restest {

// The model objects a boundary computation reads, as their constructors leave them, on a
// 250 mm slab with dh = 25 mm.
struct TModelHTC {
    TSlab Slab;
    TStroj Stroj;
    TMould Mould;
    TSekudarniChlazeni Chlazeni;
    TTechnology Technology;
    TOstrikPlan OstrikPlan;
    TValce Valce;
    TTrysky Trysky;
    TTemperatureFile Pole;
    TGrafKontext Kontext = KontextPohledu();

    TModelHTC() {
        Slab.Width = 1500;
        Slab.Height = 250;
        Slab.nw = 16;
        Slab.nh = 11;
        Slab.nz = 30;
        Slab.dw = 50;
        Slab.dh = 25;
        Slab.dz = 100;
        Pole = PoleUzlu(16, 11, 30, 100.0);
        Kontext.Delka = 3000;
    }
    TOkrajVstupy Vstupy() const {
        return {Slab,  Stroj,  Mould, Chlazeni, Technology, OstrikPlan,
                Valce, Trysky, Pole,  false,    {}};
    }
};

} // namespace restest
