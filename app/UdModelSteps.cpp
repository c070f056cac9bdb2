/*
 * Builds the ordered lists of named load and save steps for the model objects, and creates the two
 * database modules. Each step is a lambda holding g by reference, so g must outlive any module
 * that keeps the steps. A step's result is its success; "return x, true" uses the comma operator
 * to run the loader and report true whatever it returned. The Stroj and Slab loads go through
 * orThrow, so their failure ends the load with an exception instead of a false result.
 */
#include "app/UdModelSteps.h"

#include "app/Udglobal.h"

#include <stdexcept>

namespace {
// A loader whose failure is not its own to report: it ends the load (512).
std::function<bool(TModelDb&)> orThrow(std::function<bool(TModelDb&, std::string*)> step) {
    // The wrapped step fills an error string; a false result throws runtime_error with that text,
    // so the returned lambda only ever returns true.
    return [step](TModelDb& db) {
        std::string error;
        if (!step(db, &error))
            throw std::runtime_error(error);
        return true;
    };
}
} // namespace

TDbSteps ModelLoadSteps(TDataGlobal& g) {
    return {
        {"Channels", [&g](TModelDb& db) { return g.Channels.LoadFromDB(db); }},
        {"OstrikPlan", [&g](TModelDb& db) { return g.OstrikPlan.LoadFromDB(db), true; }},
        {"Valce", [&g](TModelDb& db) { return g.Valce.LoadFromDB(db), true; }},
        {"Jets", [&g](TModelDb& db) { return g.Jets.LoadFromDB(db), true; }},
        {"Mould", [&g](TModelDb& db) { return g.Mould.LoadFromDB(db), g.Mould.LoadedFromDb; }},
        {"Trysky", [&g](TModelDb& db) { return g.Trysky.LoadFromDB(db, g.Jets), true; }},
        {"SekudarniChlazeni",
         [&g](TModelDb& db) { return g.SekudarniChlazeni.LoadFromDB(db), true; }},
        {"Stroj",
         orThrow([&g](TModelDb& db, std::string* e) { return g.Stroj.LoadFromDB(db, e); })},
        {"Slab", orThrow([&g](TModelDb& db, std::string* e) { return g.Slab.LoadFromDB(db, e); })},
        {"Technology",
         [&g](TModelDb& db) {
             // Technology reads SekudarniChlazeni and g.Slab.Height, which earlier steps in this
             // list load, so it must stay after them.
             return g.Technology.LoadFromDB(db, g.SekudarniChlazeni, g.Slab.Height);
         }},
        {"Material",
         [&g](TModelDb& db) {
             // The database load alone decides the step's result; LoadSourceFromIni runs after it
             // either way and does not change it.
             const bool ok = g.Material.LoadFromDB(db);
             // What the material editor's OK confirmed beside the steel of the database.
             g.Material.LoadSourceFromIni(g.Storage(), &db, g.Setting.AdrMaterial);
             return ok;
         }},
    };
}

TDbSteps ModelSaveSteps(TDataGlobal& g) {
    // Logs under 514 with the object's name only when the save failed, and passes the result
    // through unchanged.
    auto reported = [](const char* what, bool ok, const std::string& error) {
        if (!ok)
            LogHlaseni(514, std::string("Chyba při zápisu do databáze, ") + what + ": " + error);
        return ok;
    };
    return {
        {"Channels", [&g](TModelDb& db) { return g.Channels.SaveToDB(db); }},
        {"Mould", [&g](TModelDb& db) { return g.Mould.SaveToDB(db), true; }},
        {"SekudarniChlazeni", [&g](TModelDb& db) { return g.SekudarniChlazeni.SaveToDB(db); }},
        {"Stroj",
         [&g, reported](TModelDb& db) {
             std::string e;
             return reported("stroj", g.Stroj.SaveToDB(db, &e), e);
         }},
        {"Slab",
         [&g, reported](TModelDb& db) {
             std::string e;
             return reported("rozměr bramy", g.Slab.SaveToDB(db, &e), e);
         }},
        {"Technology",
         [&g](TModelDb& db) { return g.Technology.SaveToDB(db, g.SekudarniChlazeni); }},
        {"Material",
         [&g, reported](TModelDb& db) {
             std::string e;
             return reported("ocel", g.Material.SaveToDB(db, &e), e);
         }},
    };
}

std::shared_ptr<TDMFIB> ConnectModelDatabase(TDataGlobal& g) {
    auto module = std::make_shared<TDMFIB>(g.Setting.AdrTmp);
    module->SetLoadSteps(ModelLoadSteps(g));
    module->SetSaveSteps(ModelSaveSteps(g));
    module->SetHeldFolders(&g.DrzeneSlozky);
    module->Connect(TFbConnection{g.Setting.FIBDatabase, g.Setting.FIBUser, g.Setting.FIBPass});
    // The field was sized for the slab's constructor grid: now it takes the loaded case's
    // grid and segments, so that every view counts the case's sections before any run.
    g.ResetField();
    // g.ModelDb keeps a shared owner of the module whose Db Evalue now points at.
    g.Evalue.SetDb(&module->Db());
    g.ModelDb = module;
    return module;
}

void PoleNaSitBramy(TDataGlobal& g, const TSlab* predtim) {
    const TTemperatureFile& p = g.TemperatureFile;
    const TSlab& s = g.Slab;
    // Steps are compared only when predtim is given. Example: predtim with dz 0.01 against a slab
    // with dz 0.02 resets the field even when the node counts match.
    const bool jineKroky = predtim && (predtim->dw != s.dw || predtim->dh != s.dh ||
                                       predtim->dz != s.dz);
    if (jineKroky || p.nw != s.nw || p.nh != s.nh || p.nz != s.nz)
        g.ResetField();
}

std::shared_ptr<TDMData> ConnectResultsDatabase(TDataGlobal& g) {
    // The results database module gets no load or save steps.
    auto module = std::make_shared<TDMData>(g.Setting.AdrTmp);
    module->Connect(
        TFbConnection{g.Setting.FIBDatabaseData, g.Setting.FIBUserData, g.Setting.FIBPassData});
    return module;
}
