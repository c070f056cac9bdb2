// The global data module: starts the log file, owns the settings store "Zorvida.ini" and
// the single instances of the model objects that every form shares, and saves the
// settings and closes the log at exit.
#pragma once

#include "model/UoJet.h"
#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "platform/IniStore.h"
#include "platform/LogFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
    // The model objects, created in this order when the module is created.
    TSetting Setting;
    // Integrator: TSlab Slab and TStroj Stroj go here.
    TTechnology Technology;
    // Integrator: ToMaterial Material and TMould Mould go here.
    ToJets Jets;
    TOstrikPlan OstrikPlan;
    TValce Valce;
    TSekudarniChlazeni SekudarniChlazeni;
    // Integrator: TOkrajVypocet OkrajVypocet goes here (Allocate for the slab grid in the
    // constructor body, before LoadSettings), then TChannels Channels and TEvalue Evalue.
    TTrysky Trysky;
    // Integrator: TTemperatureFile TemperatureFile goes here (Reset in the constructor
    // body, after LoadSettings).
};

// The one global data module of the running program (set by the start-up sequence).
extern TDataGlobal* DataGlobal;
