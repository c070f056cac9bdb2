/*
 * Registers a factory for each docked result view kind, numbered 1 to 12, and three modal
 * heat-transfer dialogs under action names. Each docked factory captures g and the main window's
 * graph context by reference and builds its view from the shared model objects when called, so
 * main and g must outlive every call. The modal factories build a fresh context with
 * FillGrafKontext each time a dialog opens, so it reflects g at that moment.
 */
#include "app/UResultViews.h"

#include "app/UMain.h"
#include "app/Udglobal.h"
#include "results/UFCCM3D.h"
#include "results/UFGrafInterval.h"
#include "results/UFGrafML.h"
#include "results/UFGrafTavba.h"
#include "results/UFGrafU.h"
#include "results/UFHTC3D.h"
#include "results/UFHTCPasma.h"
#include "results/UFHTCstroj.h"
#include "results/UFKrivky.h"
#include "results/UFKrivky2.h"
#include "results/UFKuzel.h"
#include "results/UFPasma.h"
#include "results/UFProfil.h"
#include "results/UFRezy.h"
#include "results/UFTabulka.h"

// Every docked result view of the program by its kind, and the modal heat-transfer views.
void RegisterResultViews(TMain& main, TDataGlobal& g) {
    // k refers into main, so every view shares the one context main holds.
    const TGrafKontext& k = main.GrafKontext();
    main.RegisterResultView(
        1, [&](QWidget* p) { return new TFKrivky(g.TemperatureFile, g.Slab, k, p); });
    main.RegisterResultView(
        2, [&](QWidget* p) { return new TFPasma(g.TemperatureFile, g.Slab, g.Technology, k, p); });
    main.RegisterResultView(
        3, [&](QWidget* p) { return new TFCCM3D(g.TemperatureFile, g.Slab, k, p); });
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

    // The heat-transfer views are modal and show the model as it stands when they open.
    auto kontext = [&g] {
        TGrafKontext htc;
        FillGrafKontext(htc, g);
        return htc;
    };
    main.RegisterModalForm(QStringLiteral("AHTCpasma"), [&g, kontext](QWidget* p) -> QDialog* {
        return new TFHTCPasma(g.OkrajVstupy(), kontext(), p);
    });
    main.RegisterModalForm(QStringLiteral("AHTC3d"), [&g, kontext](QWidget* p) -> QDialog* {
        return new TFHTC3D(g.OkrajVstupy(), kontext(), p);
    });
    main.RegisterModalForm(QStringLiteral("AHTCstroj"), [&g, kontext](QWidget* p) -> QDialog* {
        // This dialog also receives the setting's HTC graph maximum.
        return new TFHTCstroj(g.OkrajVstupy(), kontext(), g.Setting.MaxGrafHTC, p);
    });
}
