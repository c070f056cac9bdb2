// The model-database module: the one connection to the model database, the start-up
// load of the model objects and their write-back at exit.
#pragma once

#include "app/UdFirebirdDb.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

class THeldFolders;
// One loader or saver of a model object. Run returns true when it did its work and false
// when it failed and reported that itself; an exception is a failure it did not handle.
struct TDbStep {
    std::string Name;
    std::function<bool(TModelDb&)> Run;
};
using TDbSteps = std::vector<TDbStep>;

class TDMFIB {
public:
    // Fills a new model database, connected, before it takes its place; an exception is a
    // failure (then no database is made).
    using TDemoHook = std::function<void(TFirebirdDb&)>;
    // Called at each named stage of the building of a new database (TNovaDatabaze::Stadium).
    using TStageHook = std::function<void(const char* stage)>;

    // tmpDir: the temporary folder of the settings (lock folder of the embedded engine).
    explicit TDMFIB(std::filesystem::path tmpDir);
    // Writes the model back (SaveModel) and disconnects.
    ~TDMFIB();
    TDMFIB(const TDMFIB&) = delete;
    TDMFIB& operator=(const TDMFIB&) = delete;

    // The loaders in start-up order and the savers in exit order; a saver has the name
    // of the loader of the same object.
    void SetLoadSteps(TDbSteps steps) { loadSteps_ = std::move(steps); }
    void SetSaveSteps(TDbSteps steps) { saveSteps_ = std::move(steps); }
    // Replaces the filling of a new database with the demo casting case.
    void SetDemoHook(TDemoHook hook) { demoHook_ = std::move(hook); }
    void SetStageHook(TStageHook hook) { stageHook_ = std::move(hook); }
    // The folder of a new local database is held from before anything is built in it, so
    // that another copy's start never takes the building for a killed program's leftover.
    void SetHeldFolders(THeldFolders* held) { held_ = held; }

    // (Re)connects with the settings values; a missing local database file is first built
    // whole, filled by the demo hook, beside its place and renamed into it. A database that
    // lacks tables of the schema is reported (naming the file and the tables) and closed:
    // the program then runs as not connected. Ends with LoadModel whatever the outcome.
    void Connect(const TFbConnection& conn);
    void Disconnect();
    // Runs the loaders in order; the first failure one does not handle ends the load.
    void LoadModel();
    // Runs the savers of the objects loaded or changed, only while connected; a failing
    // saver is logged and the next one still runs.
    void SaveModel();
    // An editor changed the object: it is written at exit even if its load failed.
    void MarkChanged(const std::string& name) { changed_.insert(name); }

    bool Connected() const { return connected_; }
    // Why the model objects are not those of the database (the connection failed or the load
    // broke off, as the database reported it); empty when they were loaded.
    const std::string& Chyba() const { return chyba_; }
    // The database connected to, as the engine names it.
    const std::string& Databaze() const { return databaze_; }
    bool IsLoaded(const std::string& name) const { return loaded_.count(name) > 0; }
    TModelDb& Db() { return db_; }
    TFirebirdDb& Database() { return db_; }

private:
    void createIfMissing(const TFbConnection& conn);
    bool hasAllTables();

    std::filesystem::path tmpDir_;
    TFirebirdDb db_;
    bool connected_ = false;
    TDbSteps loadSteps_, saveSteps_;
    TDemoHook demoHook_;
    TStageHook stageHook_;
    THeldFolders* held_ = nullptr;
    std::set<std::string> loaded_, changed_;
    std::string chyba_, databaze_;
};

