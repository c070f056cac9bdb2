// The results work of a calculation. At every output the solver hands its field over
// (OnOutput, on the solver thread): T and H are copied at once into a buffer of this
// object, and one worker thread then does the results work of each output in output
// order. At most MaxCekajicich outputs wait for the worker: when it is behind, the solver
// waits in OnOutput before its next step, so no output is dropped and the buffers do not
// grow with the length of the run. The worker's work per output: the copy into the field object,
// its extremes, the boundary conditions from the new surface temperatures (handed back to the
// solver as the answer to that output, which the solver applies at the next output; every
// output but the last is answered, with maps or without), the solidification evaluation, the
// channels, the channel record, and at every RedeniTisku-th output the result file, its move into
// the heat's archive and the restart file; then the main window is told. A channel record that
// cannot be appended, a result file that cannot be written or moved into the archive, or a
// restart file that cannot be written stops the run at that output (the main window is told of
// the error), so that no run goes on without keeping its results, leaving loose files beside an
// archive that does not take them, or leaving an older restart field to continue from.
//
// What the worker touches:
//   - writes only its own objects: the field object, a copy of the channels, a boundary
//     object and the mould with its heat balance; the GUI thread takes a copy of them
//     over (Prevezmi) when it is told of an output, so a view never reads what the
//     worker writes; besides those it sets Technology.Poradi, which only the technology
//     editor and the database write-back at exit read, neither while a calculation runs;
//   - reads the shared model objects (settings, slab, machine, mould, secondary cooling,
//     technology, spray plan, rolls, nozzle types, steel) under ZamkniModel's lock, which
//     the GUI thread takes when it writes them during a run (the mould balance of the
//     latest output, a demo line); the editors that change them are disabled while a
//     calculation runs.
#pragma once

#include "model/UhKmodel.h"
#include "model/UoChannel.h"
#include "model/UoFileT.h"
#include "model/UoMould.h"
#include "model/UoOkraj.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TSetting;
class TSlab;
class TStroj;
class TSekudarniChlazeni;
class TTechnology;
class TOstrikPlan;
class TValce;
class TTrysky;
class ToMaterial;

// The main window as the results work tells it of outputs and of the end of a run. Called
// on the worker thread; an implementation hops to the GUI thread itself.
class IKontiNotify {
public:
    virtual ~IKontiNotify() = default;
    // An output has been evaluated and its files written (WM_VYSLEDEK).
    virtual void Vysledek() = 0;
    // The steady-state test ended the run (WM_KONECVYPOCTU).
    virtual void KonecVypoctu() = 0;
    // The run ended by divergence or an error; the text has been logged.
    virtual void ChybaVypoctu(const std::string& text) = 0;
    // The run and all its results work have ended, whatever the reason (always the last call).
    virtual void Ukonceno(TEndReason reason) = 0;
};

// The shared model objects the results work reads.
struct TVysledkyModel {
    TSetting& Setting;
    TSlab& Slab;
    TStroj& Stroj;
    TMould& Mould;
    TSekudarniChlazeni& SekudarniChlazeni;
    TTechnology& Technology;
    TOstrikPlan& OstrikPlan;
    TValce& Valce;
    TTrysky& Trysky;
    ToMaterial& Material;
};

// Where the files of the run go, fixed at its start.
struct TVysledkySoubory {
    std::string AdrData; // result files, record file, archive
    std::string AdrTmp;  // restart file, boundary exports
    std::string Meltage; // heat id
    bool SaveOkrajYes = false;
};

// Wall time (s) per stage summed over the outputs, and the bytes written.
struct TVysledkyCasy {
    int Vystupy = 0;          // outputs handed over
    int Vyhodnocene = 0;      // outputs evaluated
    int Soubory = 0;          // result files written
    double KopieReseni = 0;   // copy on the solver thread (the solver waits for it)
    double Kopie = 0;         // copy into the field object on the worker
    double Okraj = 0;         // boundary conditions and their hand-over
    double Vyhodnoceni = 0;   // extremes and solidification
    double Kanaly = 0;        // channels and channel record
    double Predani = 0;       // copy offered to the GUI thread
    double Soubor = 0;        // result file, archive move and restart file together
    double SouborText = 0;    // of that: the result file
    double SouborArchiv = 0;  //          its move into the archive
    double SouborEbin = 0;    //          the restart file
    double CekaniReseni = 0;  // the solver waiting for the worker to catch up
    int NejvicCekajicich = 0; // most outputs that waited at once
    int Bufery = 0;           // field buffers allocated over the run
    std::uint64_t Bajty = 0;  // bytes written to files
};

// The solver's own progress at its latest output (ahead of the evaluated field while the
// results work catches up).
struct TPostupResice {
    bool Platny = false;
    int Vystupy = 0;
    double AktualniCas = 0.0;    // s of model time
    double Odlitadelka = 0.0;    // m cast
    double CasodStartu = 0.0;    // s of wall time since the start
    double Trvani = 0.0;         // s of wall time between the last two outputs
    double TeplotniRozdil = 0.0; // K
};

// What the GUI thread takes over after an output.
struct TVysledek {
    TTemperatureFile Pole;
    std::vector<TChannel> Kanaly;
    TOkrajVypocet Okraj;
};

class TVysledky : public IKontiOutput {
public:
    // Outputs that may wait for the worker besides the one it is working on.
    static constexpr int MaxCekajicich = 2;

    TVysledky(const TVysledkyModel& model, IKontiNotify& notify);
    ~TVysledky() override; // waits for the worker
    TVysledky(const TVysledky&) = delete;
    TVysledky& operator=(const TVysledky&) = delete;

    // Before the run: the field as reset for it (grid, segment tables, result counter),
    // the channels, the boundary object of the start computation and the files.
    void Priprav(const TTemperatureFile& pole, const TChannels& kanaly, const TOkrajVypocet& okraj,
                 const TVysledkySoubory& soubory);
    // The solver that receives recomputed boundary maps (may be null).
    void SetModel(TKontiModel* model) { model_ = model; }
    // Starts the worker; it ends after the run's end has been handled.
    void Start();
    // Waits for the worker (the solver must have ended or be ending).
    void Join();
    // True from Start until the end of the run has been handled.
    bool Bezi() const { return bezi_.load(); }
    void SetSaveOkraj(bool value) { saveOkraj_ = value; }

    // IKontiOutput, on the solver thread.
    void OnOutput(const TOutputData& data) override;
    void OnEnd(TEndReason reason, const std::string& text) override;
    bool VraciOkraje() const override { return model_ != nullptr; }

    // GUI thread: copies the latest results into these objects; false when there are none.
    // The channel values are taken only when the lists are of equal length.
    bool Prevezmi(TTemperatureFile& pole, TChannels& kanaly, TOkrajVypocet* okraj = nullptr);
    std::shared_ptr<const TVysledek> Posledni() const;
    TVysledkyCasy Casy() const;
    // GUI thread: keeps the results work off the shared model objects while the caller
    // writes them (the mould balance handed on, a demo line); the worker holds it for the
    // evaluation of one output (not while its files are written).
    std::unique_lock<std::mutex> ZamkniModel() { return std::unique_lock(modelMutex_); }
    // The same lock if it is free now (not owned otherwise).
    std::unique_lock<std::mutex> ZkusZamknoutModel() {
        return std::unique_lock(modelMutex_, std::try_to_lock);
    }
    TPostupResice PostupResice() const;
    // Outputs handed over whose results work has not ended yet (the one under way included).
    int Zbyva() const;

private:
    struct TUloha {
        bool Konec = false;
        TEndReason Duvod = TEndReason::Stop;
        std::string Text;
        TOutputData Data; // spans empty: the values are in T and H
        std::vector<double> T, H;
    };

    class TOdpoved;

    void Worker();
    void Zpracuj(TUloha& u);
    void Ukonci(const TUloha& u);
    void KopirujPole(const TUloha& u);
    bool Vyhodnot(TOdpoved& odpoved);
    bool PripisZaznam();
    void PrepocitejOkraj(TOdpoved& odpoved);
    std::optional<TSlab> OcislujSoubor();
    bool ZapisSoubor(const TSlab& slab);
    bool ZapisVysledek(const TSlab& slab);
    void ZastavPriChybe();
    void Zverejni();
    void Uvolni(TUloha& u);
    void VezmiBufery(TUloha& u); // mutex_ held
    int Cekajici() const;        // mutex_ held
    void PridejBajty(std::uint64_t n);

    TVysledkyModel m_;
    IKontiNotify& notify_;
    TKontiModel* model_ = nullptr;
    TVysledkySoubory soubory_;
    std::atomic<bool> saveOkraj_{false};

    // Worker only.
    TTemperatureFile pole_;
    TChannels kanaly_;
    TOkrajVypocet okraj_;
    TMould krystalizator_; // the mould with the heat balance of the latest computation
    // Why the run was stopped by its results work (empty: it was not); logged once.
    std::string zastaveni_;
    bool zastaveniHlaseno_ = false;
    int krokyVystupu_ = 0; // the solver step counter at the output being evaluated

    std::mutex modelMutex_;         // the shared model objects, see ZamkniModel
    mutable std::mutex mutex_;      // guards fronta_, volne_, posledni_, casy_, postup_, prace_
    std::condition_variable cv_;    // work for the worker
    std::condition_variable misto_; // room in the queue for the solver
    std::deque<TUloha> fronta_;
    bool prace_ = false; // the worker is on an output
    TPostupResice postup_;
    std::vector<std::vector<double>> volne_; // buffers for reuse
    std::shared_ptr<const TVysledek> posledni_;
    TVysledkyCasy casy_;
    std::atomic<bool> bezi_{false};
    std::thread worker_;
};

// One run per archive: when the heat's archive holds result files (or cannot be read), it
// and the heat's record file are kept under "<heat>_YYYYMMDD-HHMMSS" names (the time given,
// a counter added should that name exist), logged; a record file without an archive too.
// False, with a message, when they cannot be renamed: the run must not start then.
bool UschovejPredchoziBeh(const std::string& adrData, const std::string& meltage, std::time_t cas);
// The heat id in the name stem of a kept run, "<heat>_YYYYMMDD-HHMMSS[-n]"; any other stem
// is returned as it is.
std::string TavbaUschovanehoBehu(const std::string& stem);

// The solver's face maps from a boundary object.
TKontiOkraje OkrajeProModel(const TOkrajVypocet& okraj);
