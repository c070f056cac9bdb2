#include "app/UResultViews.h"

#include "app/UMain.h"
#include "app/Udglobal.h"

// Each view unit is registered once it is part of the program. The zone view TFPasma
// (kind 2) and the field view TFCCM3D (kind 3) join here the same way.
#if __has_include("results/UFKrivky.h")
#include "results/UFKrivky.h"
#define ZORVIDA_VIEW_1 1
#endif
#if __has_include("results/UFPasma.h")
#include "results/UFPasma.h"
#define ZORVIDA_VIEW_2 1
#endif
#if __has_include("results/UFCCM3D.h")
#include "results/UFCCM3D.h"
#define ZORVIDA_VIEW_3 1
#endif
#if __has_include("results/UFHTCstroj.h")
#include "results/UFHTC3D.h"
#include "results/UFHTCPasma.h"
#include "results/UFHTCstroj.h"
#define ZORVIDA_VIEW_HTC 1
#endif
#if __has_include("results/UFProfil.h")
#include "results/UFProfil.h"
#define ZORVIDA_VIEW_4 1
#endif
#if __has_include("results/UFGrafML.h")
#include "results/UFGrafML.h"
#define ZORVIDA_VIEW_5 1
#endif
#if __has_include("results/UFGrafInterval.h")
#include "results/UFGrafInterval.h"
#define ZORVIDA_VIEW_6 1
#endif
#if __has_include("results/UFKuzel.h")
#include "results/UFKuzel.h"
#define ZORVIDA_VIEW_7 1
#endif
#if __has_include("results/UFRezy.h")
#include "results/UFRezy.h"
#define ZORVIDA_VIEW_8 1
#endif
#if __has_include("results/UFGrafU.h")
#include "results/UFGrafU.h"
#define ZORVIDA_VIEW_9 1
#endif
#if __has_include("results/UFTabulka.h")
#include "results/UFTabulka.h"
#define ZORVIDA_VIEW_10 1
#endif
#if __has_include("results/UFGrafTavba.h")
#include "results/UFGrafTavba.h"
#define ZORVIDA_VIEW_11 1
#endif
#if __has_include("results/UFKrivky2.h")
#include "results/UFKrivky2.h"
#define ZORVIDA_VIEW_12 1
#endif

void RegisterResultViews([[maybe_unused]] TMain& main, [[maybe_unused]] TDataGlobal& g) {
    [[maybe_unused]] const TGrafKontext& k = main.GrafKontext();
#ifdef ZORVIDA_VIEW_1
    main.RegisterResultView(
        1, [&](QWidget* p) { return new TFKrivky(g.TemperatureFile, g.Slab, k, p); });
#endif
#ifdef ZORVIDA_VIEW_2
    main.RegisterResultView(
        2, [&](QWidget* p) { return new TFPasma(g.TemperatureFile, g.Slab, g.Technology, k, p); });
#endif
#ifdef ZORVIDA_VIEW_3
    main.RegisterResultView(
        3, [&](QWidget* p) { return new TFCCM3D(g.TemperatureFile, g.Slab, k, p); });
#endif
#ifdef ZORVIDA_VIEW_HTC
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
        return new TFHTCstroj(g.OkrajVstupy(), kontext(), g.Setting.MaxGrafHTC, p);
    });
#endif
#ifdef ZORVIDA_VIEW_4
    main.RegisterResultView(
        4, [&](QWidget* p) { return new TFProfil(g.TemperatureFile, g.Slab, k, p); });
#endif
#ifdef ZORVIDA_VIEW_5
    main.RegisterResultView(
        5, [&](QWidget* p) { return new TFGrafML(g.TemperatureFile, g.Slab, k, p); });
#endif
#ifdef ZORVIDA_VIEW_6
    main.RegisterResultView(
        6, [&](QWidget* p) { return new TFGrafInterval(g.TemperatureFile, g.Slab, k, p); });
#endif
#ifdef ZORVIDA_VIEW_7
    main.RegisterResultView(7, [&](QWidget* p) {
        return new TFKuzel(k, g.TemperatureFile, g.Slab, g.Stroj, g.Setting, p);
    });
#endif
#ifdef ZORVIDA_VIEW_8
    main.RegisterResultView(
        8, [&](QWidget* p) { return new TFRezy(k, g.TemperatureFile, g.Slab, g.Setting, p); });
#endif
#ifdef ZORVIDA_VIEW_9
    main.RegisterResultView(
        9, [&](QWidget* p) { return new TFGrafU(k, g.TemperatureFile, g.Slab, g.Stroj, p); });
#endif
#ifdef ZORVIDA_VIEW_10
    main.RegisterResultView(10,
                            [&](QWidget* p) { return new TFTabulka(k, g.Channels, g.Setting, p); });
#endif
#ifdef ZORVIDA_VIEW_11
    main.RegisterResultView(
        11, [&](QWidget* p) { return new TFGrafTavba(k, g.Setting, g.Channels, p); });
#endif
#ifdef ZORVIDA_VIEW_12
    main.RegisterResultView(
        12, [&](QWidget* p) { return new TFKrivky2(g.TemperatureFile, g.Slab, g.Setting, k, p); });
#endif
}
