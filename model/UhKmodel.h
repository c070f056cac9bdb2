// The solver of the strand's temperature field: runs the thermal kernel (UhKernel.h) on a
// thread of its own, step after step, and hands the field over at every output interval.
//
// Life of a run: fill Parametry, Init (tables, face maps, initial enthalpy), Start (or Run
// on the calling thread), outputs through IKontiOutput, end on Stop, on the steady state,
// on divergence or on an error; OnEnd says which. The model owns the stop flag StopVypoctu:
// Start clears it before the solver thread exists, Stop sets it, and the end of a run sets
// it; nothing else writes it. The flag is read once at the end of every step: a stop read
// there makes that step's output the last one and ends the run, so a run that is stopped
// always ends with exactly one last output. While it runs, Zmena hands over new parameters
// and PredejOkraje new face maps; both are taken between steps.
//
// Boundary maps recomputed by the results work: when the receiver of the outputs hands
// them back (IKontiOutput::VraciOkraje), it answers every output n but the last with
// OkrajeVystupu(n, maps or none), and the solver applies the answer to output n at output
// n + 1, waiting for it there if it has not come yet. So the steps a set of maps acts on
// are fixed by the output it was computed from, and a run repeats bit for bit whatever the
// timing of the results work and the number of threads.
#pragma once

#include "model/UhKernel.h"
#include "model/UoDef.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

// Parameters of a run, filled by the calculation panel before Init and handed over again
// by "Změna". The grid (counts, sizes, dz) is taken at Init and stays fixed for the run.
struct TKontiParametry {
    double HalfWidthM = 0.0; // m
    double HeightM = 0.0;    // m
    double LengthM = 0.0;    // m, machine length below the meniscus; the grid uses dz
    double dz = 0.0;         // m, the slab's slice spacing
    int nw = 0, nh = 0, nz = 0;
    double TCast = 0.0;     // °C
    double CastSpeed = 0.0; // m/min
    double VypKrok = 0.6;   // s
    double VypTisk = 20.0;  // s
    // Handed over by the panel, not used by the solver.
    std::string Meltage;
    double Latentni = 0.0, Tlikvidus = 0.0, TSolidus = 0.0, Tokoli = 0.0;
    // Settings values.
    double Tminimalni = 600.0;
    bool StacionarniKonec = false;
    char DecSep = '.';
    int Vlakna = 0; // solver threads; 0 = every processor the program may run on
};

// What an output hands over: the field after the step and the progress values.
struct TOutputData {
    int nw = 0, nh = 0, nz = 0;
    std::span<const double> T;   // °C, node (i, j, k) at (k * nh + j) * nw + i
    std::span<const double> H;   // J/m³, same layout
    double Trvani = 0.0;         // s of wall time since the previous output
    double TeplotniRozdil = 0.0; // K, change of the monitored node since the previous output
    double AktualniCas = 0.0;    // s of model time
    double CasodStartu = 0.0;    // s of wall time since the start
    double Odlitadelka = 0.0;    // m cast
    int Cislo = 0;               // number of the output in the run, from 1
    int PocetKroku = 0;          // the solver step counter at this output
    bool Posledni = false;       // output made because the run was stopped
};

enum class TEndReason { Stop, Stacionarni, Divergence, Chyba };

// Receives the outputs of a run on the solver thread. OnOutput copies the field into the
// temperature-field object and starts the results work; the spans are valid only during
// the call. OnEnd comes once, after the last output.
class IKontiOutput {
public:
    virtual ~IKontiOutput() = default;
    virtual void OnOutput(const TOutputData& data) = 0;
    virtual void OnEnd(TEndReason reason, const std::string& text) = 0;
    // True when every output but the last is answered by OkrajeVystupu; asked on the
    // solver thread at every output.
    virtual bool VraciOkraje() const { return false; }
};

class TKontiModel {
public:
    TKontiParametry Parametry; // filled before Init

    explicit TKontiModel(IKontiOutput& output);
    ~TKontiModel(); // stops a running calculation and waits for it
    TKontiModel(const TKontiModel&) = delete;
    TKontiModel& operator=(const TKontiModel&) = delete;

    // Prepares a run from Parametry: material tables, face maps and the initial
    // enthalpy (flat, as in TOutputData; empty = casting enthalpy everywhere). False, with a
    // message, for bad input or a time step beyond the stability bound.
    bool Init(const TSolverMaterialTables& tables, const TKontiOkraje& okraje,
              std::span<const double> pocatecniH = {});
    // Runs Execute on a thread of its own / on the calling thread.
    void Start();
    void Run();
    // Asks the running calculation to end: it makes a last output at the end of the current
    // step. A Stop made after Start is never lost, however soon.
    void Stop();
    void Join();
    bool Bezi() const { return running_.load(); }

    // New parameters for the running calculation (grid values are ignored): the time step
    // from the next step, speed and casting temperature from the next output, the output
    // interval from the next countdown to an output (the one that starts with that step when
    // it follows an output). Refused, with a message, beyond the stability bound.
    bool Zmena(const TKontiParametry& p);
    // New face maps, taken at the next output (after the results work's answer that output
    // takes, so that what the user changed stands).
    bool PredejOkraje(const TKontiOkraje& okraje);
    // The results work's answer to output `vystup`: the face maps recomputed from its field,
    // or none (not recomputed, or the computation failed). Applied at the next output.
    void OkrajeVystupu(int vystup, std::optional<TKontiOkraje> okraje);
    // New material tables, taken before the next step.
    bool RefreshMaterial(const TSolverMaterialTables& tables);

    // Inverse of the enthalpy table with a guess temperature.
    double GetTeplota(double H, double Tg) const;
    double GetVodivost(double T) const;
    static double GetAlfaKonvekce(double Ts, double Ta) { return konti::AlfaKonvekce(Ts, Ta); }
    static double GetAlfaRadiace(double Ts, double Ta) { return konti::AlfaRadiace(Ts, Ta); }

    // Volumetric enthalpy at the casting temperature, linear between whole degrees.
    static double EntalpieLiti(const TSolverMaterialTables& tables, double TCast);
    // Largest stable single step (s): positivity of the explicit update at the most
    // exposed node, a corner of the end slice (half a cell in every direction),
    // 1 / [2 a (1/dx² + 1/dy² + 1/dz²) + 2 h/C (1/dx + 1/dy) + 2 v/dz], with
    // a = max λ / min C, C = dHv/dT over the table, h the largest face coefficient (W/m²K)
    // and v the casting speed (m/min converted to m/s).
    static double MezStability(const TKontiSit& sit, const TSolverMaterialTables& tables,
                               double castSpeed, double alfaMax);
    // Largest face coefficient the maps can give up to TCast: the largest α of a node
    // without imposed flux or the largest natural convection, plus the largest radiation.
    static double MaxAlfaOkraje(const TKontiOkraje& okraje, const TKontiSit& sit, double TCast);
    double MezStability() const; // for the current run and its latest parameters
    // The steps a run is given: the refusal of an unstable step names the largest stable one
    // with MistaKroku decimals, so the smallest step is one unit of the last of them.
    static constexpr int MistaKroku = 4;
    static constexpr double NejmensiKrok = 1e-4; // s
    // The largest step of MistaKroku decimals whose alternation with 1.5 times it stays
    // within the single-step bound `mez` (the check of a run in its own arithmetic); 0 when
    // even NejmensiKrok does not.
    static double NejvetsiStabilniKrok(double mez);
    // The texts ("." as separator) of a refused step: the step with all its digits (the
    // shortest text that reads back as it, `decimals` at least), the longer step of the
    // alternation (1.5 times it) and the single-step bound `mez` with as many decimals as it
    // takes to show it below the longer step.
    struct TTextyKroku {
        std::string Krok, DelsiKrok, Mez;
    };
    static TTextyKroku TextyKroku(double krok, double mez, int decimals);

    const TKontiKernel* Kernel() const { return kernel_.get(); }

private:
    struct TPending {
        std::optional<TKontiParametry> parametry;
        std::optional<TKontiOkraje> okraje;
        std::optional<TSolverMaterialTables> tables;
    };

    void Execute();
    bool TimeStep(double& dt, double& doVypisu, double& t);
    void Output(double t, bool posledni);
    void PrevezmiOkrajeVystupu(int vystup);
    void TakePending();
    bool Pripraven() const;                               // mutex_ held
    bool CheckStability(const TKontiParametry& p) const;  // mutex_ held
    void NoteFaces(const TKontiOkraje& okraje);           // mutex_ held
    void NoteTables(const TSolverMaterialTables& tables); // mutex_ held
    void ApplyCasting();

    IKontiOutput& output_;
    TKontiParametry aktivni_; // parameters of the running calculation
    TKontiSit sit_;
    TSolverMaterialTables tables_;
    std::unique_ptr<TKontiKernel> kernel_;
    double v_ = 0.0, Hcast_ = 0.0;

    // Output and steady-state bookkeeping.
    std::chrono::steady_clock::time_point start_, lastOutput_;
    std::size_t monitor_ = 0;
    double predchoziTeplota_ = 0.0;
    double historie_[2] = {9000.0, 8000.0};
    int slot_ = 0;
    bool stacionarni_ = false;
    bool odpocetZacina_ = true; // the next step starts the countdown to an output

    // Guards pending_, aktivni_ against Zmena's reads, the stability inputs and odpovedi_.
    mutable std::mutex mutex_;
    TPending pending_;
    double lambdaMax_ = 0.0, kapacitaMin_ = 0.0; // of the current tables
    double alfaMapMax_ = 0.0, tokoliMin_ = 0.0;  // of the current face maps
    // Answers of the results work by output number, and the outputs made in this run.
    std::map<int, std::optional<TKontiOkraje>> odpovedi_;
    std::condition_variable odpoved_;
    int vystup_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
};
