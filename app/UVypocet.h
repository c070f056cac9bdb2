// The control of a calculation, shared by the calculation panel and the headless
// benchmark: the start sequence (settings, field, channels, boundary conditions, solver
// and its parameters, initial enthalpy, start), "Změna", Stop, and the wait for the end
// of a run and of all its results work. Every call is made on one thread (the GUI
// thread); the solver and the results work run on their own threads.
#pragma once

#include "model/UhKmodel.h"
#include "model/UhVysledky.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class TDataGlobal;

// The panel's values: time step, output interval, result-file spacing and switches.
struct TVypocetVolby {
    double VypKrok = 0.6;  // s
    double VypTisk = 20.0; // s
    int RedeniTisku = 6;   // every n-th output writes a result file
    bool StacionarniKonec = false;
    bool SaveOkrajYes = false;
    bool RuseniEbin = false;
    bool OkrajNemenit = false;
    int Vlakna = 0; // solver threads; 0 = every processor
};

class TVypocet {
public:
    TVypocet(TDataGlobal& global, IKontiNotify& notify);
    ~TVypocet(); // stops a run and waits for it
    TVypocet(const TVypocet&) = delete;
    TVypocet& operator=(const TVypocet&) = delete;

    // The start sequence. False, with a logged message, when a run has not ended yet, when
    // the boundary conditions of the mould cannot be computed, or when the solver refuses
    // its parameters (a time step beyond the stability bound among them).
    bool Start(const TVypocetVolby& volby);
    // New time step, output interval, speed and casting temperature for the running solver
    // (RedeniTisku is not taken); the boundary conditions are recomputed and the channels
    // filled again. False, with a message, when no calculation runs or the solver refuses.
    bool Zmena(const TVypocetVolby& volby);
    // "Změna" after a change of the model objects made by zmenaModelu while the solver runs
    // (a line of the demo record): the change is made while the results work keeps off the
    // model, the slab keeps the grid of the run (a change of its size or mesh is dropped
    // with a message), and the solver also gets material tables rebuilt from the steel.
    bool ZmenaModelu(const TVypocetVolby& volby, const std::function<void()>& zmenaModelu);
    // The panel's values into the settings (also what Stop takes from the controls).
    void UlozNastaveni(const TVypocetVolby& volby);
    // Sets the stop flag; the solver makes a last output and ends.
    void Stop();
    // Stop, then waits for the solver and the results work (shut-down).
    void StopAndWait();
    // True while the solver or its results work runs.
    bool Running() const;

    // GUI thread, after the main window was told of an output or of the end: the latest
    // field, channels and boundary conditions into the global data module (the result
    // counter and Technology.Poradi come with the field), with the mould's heat balance
    // and maps and the selected circuit of that boundary computation.
    bool PrevezmiVysledek();

    TKontiModel* Model() const { return model_.get(); }
    TVysledky* Vysledky() const { return vysledky_.get(); }

private:
    void Nastaveni(const TVypocetVolby& volby, bool redeni);
    TKontiParametry Parametry(const TVypocetVolby& volby) const;
    std::vector<double> PocatecniEntalpie(const TSolverMaterialTables& tables, double TCast,
                                          bool ruseniEntalpie);
    void Uklid();
    void PrevezmiOkraj();
    bool Predej(const TVypocetVolby& volby, bool material);
    void ZmenModel(const std::function<void()>& zmenaModelu);

    TDataGlobal& g_;
    IKontiNotify& notify_;
    std::unique_ptr<TVysledky> vysledky_; // outlives the solver, which writes into it
    std::unique_ptr<TKontiModel> model_;
};

// The main window's side of IKontiNotify: WM_VYSLEDEK after each output, WM_KONECVYPOCTU at
// the steady state (an error end posts nothing: its text is logged and the end follows);
// the end of a run as a queued call on the window's thread.
class TVypocetNotifyMain : public IKontiNotify {
public:
    TVypocetNotifyMain(QObject* mainWindow, std::function<void(TEndReason)> ukonceno = {});
    void Vysledek() override;
    void KonecVypoctu() override;
    void ChybaVypoctu(const std::string& text) override;
    void Ukonceno(TEndReason reason) override;

private:
    QObject* main_;
    std::function<void(TEndReason)> ukonceno_;
};
