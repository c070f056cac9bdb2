// The model values the result-view frame draws its footers, segment lines, zone lines
// and solidification band from. The main window fills it from the model objects before
// it asks the views to redraw; the views never change it.
#pragma once

#include "model/UoDef.h"

#include <array>
#include <string>

struct TGrafKontext {
    static constexpr int PocetSegmentu = 20;
    static constexpr int PocetOkruhu = 13;

    char DecSep = ','; // display decimal separator of the settings

    // Technology: heat id, casting speed (m/min), superheat (°C), cast length (m),
    // meniscus level (mm).
    std::string Meltage;
    double CastSpeed = 0.0;
    double Prehrati = 0.0;
    double OdlitaDelka = 0.0;
    double Level = 0.0;
    double OdlitaDelkaStart = 0.0; // cast length when the run started (m)

    // Steel: grade number, solidus and liquidus (°C).
    int Znacka = 0;
    double TSolidus = 0.0;
    double Tlikvidus = 0.0;

    // Slab size (mm).
    double Width = 0.0;
    double Height = 0.0;

    // Temperature field: cast length of the result (m), metallurgical length and liquid
    // pool (mm) with whether they were reached.
    double Odlitadelka = 0.0;
    TPolohaFronty MetalurgickaDelka;
    TPolohaFronty MetalurgickyPool;

    // Flows of the secondary-cooling circuits 1 to 13 (l/min).
    std::array<double, PocetOkruhu> Prutoky{};

    // Machine: segment ends (mm from the top of the mould) and names, mould height, arc
    // radius and the straight lengths (mm); Sochor: a billet machine.
    std::array<double, PocetSegmentu> KotaEnd{};
    std::array<std::string, PocetSegmentu> NazevSegmentu;
    double CrystHeight = 0.0;
    double Radius = 0.0;
    double UppCrystPart = 0.0;
    double CurvePart = 0.0;
    double StraightPart = 0.0;
    double Delka = 0.0;
    bool Sochor = false;

    // Mould: the meniscus level as the mould checks it (mm).
    double Hladina = 0.0;
};
