// The global data module: starts the log file, owns the settings store "Zorvida.ini" and
// the single instances of the model objects that every form shares, and saves the
// settings and closes the log at exit.
#pragma once

#include "model/UoChannel.h"
#include "model/UoEvalue.h"
#include "model/UoFileT.h"
#include "model/UoJet.h"
#include "model/UoMaterial.h"
#include "model/UoMould.h"
#include "model/UoOkraj.h"
#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "platform/HeldFolders.h"
#include "platform/IniStore.h"
#include "platform/LogFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TDMFIB;

// The log file from the start block to the stop block. It is the first member of the data
// module, so it is set up before the model objects exist and closed after they are gone.
class TLogSession {
public:
    TLogSession(const std::filesystem::path& programFolder, const std::string& programName,
                const std::vector<std::string>& params);
    // Removes the log-file writer of LogHlaseni, then writes the stop block.
    ~TLogSession();
    TLogSession(const TLogSession&) = delete;
    TLogSession& operator=(const TLogSession&) = delete;

    TLogFile& Log() { return log_; }

private:
    TLogFile log_;
};

class TDataGlobal {
public:
    // programFolder: the folder of the program ("Zorvida.ini", the log file and the working
    // folders lie there); programName names the log file "<programName>.log".
    explicit TDataGlobal(const std::filesystem::path& programFolder,
                         const std::string& programName = "zorvida",
                         const std::vector<std::string>& params = {});
    // Saves the settings; the model objects are freed next and the stop block is last.
    ~TDataGlobal();
    TDataGlobal(const TDataGlobal&) = delete;
    TDataGlobal& operator=(const TDataGlobal&) = delete;

    void LoadSettings();
    void SaveSettings();

    const std::filesystem::path& ProgramFolder() const { return programFolder_; }
    TIniStore& Storage() { return store_; }
    TLogFile& Log() { return logSession_.Log(); }

    static constexpr const char* IniFileName = "Zorvida.ini";

private:
    std::filesystem::path programFolder_;
    TLogSession logSession_;
    TIniStore store_;

public:
    // The folders this program writes into, held until it ends (THeldFolders).
    THeldFolders DrzeneSlozky;
    // The model objects, created in this order when the module is created.
    TSetting Setting;
    TSlab Slab;
    TStroj Stroj;
    TTechnology Technology;
    ToMaterial Material;
    TMould Mould;
    ToJets Jets;
    TOstrikPlan OstrikPlan;
    TValce Valce;
    TSekudarniChlazeni SekudarniChlazeni;
    TOkrajVypocet OkrajVypocet;
    TChannels Channels;
    TEvalue Evalue;
    TTrysky Trysky;
    TTemperatureFile TemperatureFile;
    // The model-database module while it exists (editors read grades and mark what they changed).
    std::weak_ptr<TDMFIB> ModelDb;

    // The field's grid, segment ends and meniscus level as the slab, machine and mould
    // now stand.
    TFieldGeometry FieldGeometry() const;
    std::vector<double> SegmentEnds() const;
    double Hladina() const;
    // Sizes the field for the slab grid (a calculation start, a recomputation).
    void ResetField();
    // What a boundary computation and the channel mapping read.
    TOkrajVstupy OkrajVstupy() const;
    TEvalueModel EvalueModel();
    // The boundary conditions computed on this thread (a start, "Změna", a recomputation,
    // a result file read), then PrevezmiOkraj. False, with nothing handed on, as
    // TOkrajVypocet::Compute.
    bool PrepocitejOkraj();
    // What the last boundary computation left aside into the shared objects: the mould's
    // heat balance and maps and the selected cooling circuit. GUI thread only.
    void PrevezmiOkraj();
};
