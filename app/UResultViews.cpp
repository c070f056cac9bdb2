#include "app/UResultViews.h"

#include "app/UMain.h"
#include "app/Udglobal.h"
#include "results/UFGrafInterval.h"
#include "results/UFGrafML.h"
#include "results/UFGrafTavba.h"
#include "results/UFGrafU.h"
#include "results/UFKrivky.h"
#include "results/UFKrivky2.h"
#include "results/UFKuzel.h"
#include "results/UFProfil.h"
#include "results/UFRezy.h"
#include "results/UFTabulka.h"

// Every docked result view of the program by its kind. The zone view TFPasma (kind 2) and
// the field view TFCCM3D (kind 3) are not part of the program yet; their actions stay off.
void RegisterResultViews(TMain& main, TDataGlobal& g) {
    const TGrafKontext& k = main.GrafKontext();
    main.RegisterResultView(
        1, [&](QWidget* p) { return new TFKrivky(g.TemperatureFile, g.Slab, k, p); });
    main.RegisterResultView(
        4, [&](QWidget* p) { return new TFProfil(g.TemperatureFile, g.Slab, k, p); });
    main.RegisterResultView(
        5, [&](QWidget* p) { return new TFGrafML(g.TemperatureFile, g.Slab, k, p); });
    main.RegisterResultView(
        6, [&](QWidget* p) { return new TFGrafInterval(g.TemperatureFile, g.Slab, k, p); });
    main.RegisterResultView(7, [&](QWidget* p) {
        return new TFKuzel(k, g.TemperatureFile, g.Slab, g.Stroj, g.Setting, p);
    });
    main.RegisterResultView(
        8, [&](QWidget* p) { return new TFRezy(k, g.TemperatureFile, g.Slab, g.Setting, p); });
    main.RegisterResultView(
        9, [&](QWidget* p) { return new TFGrafU(k, g.TemperatureFile, g.Slab, g.Stroj, p); });
    main.RegisterResultView(10,
                            [&](QWidget* p) { return new TFTabulka(k, g.Channels, g.Setting, p); });
    main.RegisterResultView(
        11, [&](QWidget* p) { return new TFGrafTavba(k, g.Setting, g.Channels, p); });
    main.RegisterResultView(
        12, [&](QWidget* p) { return new TFKrivky2(g.TemperatureFile, g.Slab, g.Setting, k, p); });
}
