/*
 * Registers the five preparation editors with the main window as modal forms, each built on demand
 * by a factory that receives the parent widget. Every factory locks ModelDb at the moment the
 * editor is created and hands the editor the raw pointer, so an editor opened when the module is
 * gone gets nullptr.
 */
#include "app/UEditory.h"

#include "app/UFBrama.h"
#include "app/UFSekundarni.h"
#include "app/UFStroj.h"
#include "app/UFTechnologie.h"
#include "app/UMain.h"
#include "app/UdFIB.h"
#include "app/Udglobal.h"
#include "app/UfMould.h"

void InstallEditors(TMain& main, TDataGlobal& g) {
    main.RegisterModalForm(QStringLiteral("ABrama"), [&g](QWidget* parent) {
        return new TFBrama(g, g.ModelDb.lock().get(), parent);
    });
    main.RegisterModalForm(QStringLiteral("ATechnologie"), [&g](QWidget* parent) {
        return new TFTechnologie(g, g.ModelDb.lock().get(), parent);
    });
    // The machine editor also opens while a calculation runs, for inspection: its OK is
    // refused until the run has ended.
    main.RegisterModalForm(QStringLiteral("AStroj"), [&g, &main](QWidget* parent) {
        return new TFStroj(
            g, g.ModelDb.lock().get(), [&main] { return main.CalculationRunning(); }, parent);
    });
    main.RegisterModalForm(QStringLiteral("AKrystalizator"), [&g, &main](QWidget* parent) {
        return new TFMould(
            g, g.ModelDb.lock().get(), [&main] { return main.CalculationRunning(); }, parent);
    });
    main.RegisterModalForm(QStringLiteral("ASekundarni"), [&g](QWidget* parent) {
        return new TFSekundarni(g, g.ModelDb.lock().get(), parent);
    });
}
