// Nozzle experiments and types for the nozzle viewer tests.
#pragma once

#include "model/UoJet.h"
#include "model/UoTrysky.h"

#include <initializer_list>

namespace trysky {

// An experiment at the given flow (l/min): profile 1, 0.8, 0.5, 0 at 0, 100, 200, 300 mm,
// a plateau of 100 W/m²K per l/min, a Gaussian of σ = 0.1·T + 20 mm.
inline ToJet& PridejExperiment(ToJets& jets, double prutok, double omezeniX = 300, double z1 = -100,
                               double z2 = 100) {
    ToJet* e = jets.Add();
    e->Experiment = "E" + std::to_string(jets.NuJets());
    e->Tryska = "Testovací";
    e->Prutok = prutok;
    e->Tlak = 0.1 * prutok;
    e->OmezeniX = omezeniX;
    e->OmezeniZ1 = z1;
    e->OmezeniZ2 = z2;
    e->a = e->b = 100.0 * prutok;
    e->c = 0.01;
    e->d = 800.0;
    e->Qr = 0.1;
    e->Pr = 20.0;
    e->k2 = 15.0;
    e->K1 = 0.0015;
    const double a[] = {1.0, 0.8, 0.5, 0.0};
    for (int i = 0; i < 4; ++i)
        e->SetA(i, a[i]);
    return *e;
}

// A type of the experiments at the 1-based positions, bound to the list.
inline TTryska& PridejTyp(TTrysky& trysky, const ToJets& jets, const char* nazev,
                          std::initializer_list<int> experimenty) {
    TTryska* t = trysky.Add();
    t->Tryska = nazev;
    for (int n : experimenty)
        t->AddExperimentID(n);
    t->Bind(jets);
    return *t;
}

} // namespace trysky
