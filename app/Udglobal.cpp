/*
 * Builds the program's shared data module and the log session that spans its life. The log session
 * is constructed first: it opens the log, writes the start block and routes LogHlaseni to the
 * file. The settings store and the model objects follow in declaration order. The constructor then
 * allocates the boundary computation for the slab, loads the settings and sizes the temperature
 * field. PrepocitejOkraj hands boundary results into the mould and the secondary cooling only
 * after a successful computation. Destruction saves the settings first; the log session, declared
 * before the model objects, goes after them, so its stop block comes last.
 */
#include "app/Udglobal.h"

#include "model/UoDef.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {
TLogAppInfo appInfo(const fs::path& folder, const std::string& name,
                    const std::vector<std::string>& params) {
    return TLogAppInfo{name, ProgramID.FileVersion, folder.string(), params};
}
} // namespace

TLogSession::TLogSession(const fs::path& programFolder, const std::string& programName,
                         const std::vector<std::string>& params)
    : log_(programFolder / (programName + ".log"), appInfo(programFolder, programName, params)) {
    // The file must be open before the start block is written to it.
    log_.Open();
    log_.WriteBlock({"{/}{LNumOff}{*80*}", ">>>> Start {App_name}  v {App_ver}{80@}{now}",
                     "{@12}From : {App_path}", "{@12}Prms : {App_prm-}{/}"});
    ResetPosledniHlaseni();
    // The sink captures this, so the destructor has to remove it before log_ closes.
    SetLogFileSink([this](int code, const std::string& text) { log_.WriteMessage(code, text); });
    // What start-up logs before the message list exists is shown there when it opens.
    HoldMessagesForList(true);
}

TLogSession::~TLogSession() {
    // Held messages are released and the sink removed before the stop block, so nothing reaches
    // the log once it is closed.
    HoldMessagesForList(false);
    SetLogFileSink(nullptr);
    log_.WriteBlock({"{LNumOff}", "<<<< Stop  {App_name}{80@}{now}", "{*80*}{/}"});
    log_.Close();
}

TDataGlobal::TDataGlobal(const fs::path& programFolder, const std::string& programName,
                         const std::vector<std::string>& params)
    : programFolder_(programFolder),
      logSession_(programFolder, programName, params),
      store_(programFolder / IniFileName),
      Setting(programFolder),
      Evalue(EvalueModel()) {
    // Allocated from the slab as its constructor left it, before the settings are loaded.
    OkrajVypocet.Allocate(Slab);
    LoadSettings();
    // The slab still has its constructor grid here: the database loads it later.
    ResetField();
}

TFieldGeometry TDataGlobal::FieldGeometry() const {
    return TFieldGeometry{Slab.nw, Slab.nh, Slab.nz, Slab.dw, Slab.dh, Slab.dz, Slab.Height};
}

std::vector<double> TDataGlobal::SegmentEnds() const {
    std::vector<double> ends;
    // The count is clamped to [0, MaxSegmentu]: a negative NSegmentu gives no ends, and a count
    // above the maximum gives only MaxSegmentu ends.
    for (int i = 0; i < std::clamp(Stroj.NSegmentu, 0, TStroj::MaxSegmentu); ++i)
        ends.push_back(Stroj.GetKotaEnd(i));
    return ends;
}

double TDataGlobal::Hladina() const { return Mould.GetHladina(Technology.Level); }

void TDataGlobal::ResetField() { TemperatureFile.Reset(FieldGeometry(), SegmentEnds(), Hladina()); }

TOkrajVstupy TDataGlobal::OkrajVstupy() const {
    return TOkrajVstupy{Slab,       Stroj,   Mould,  SekudarniChlazeni,   Technology,
                        OstrikPlan, Valce,   Trysky, TemperatureFile,     Setting.SaveOkrajYes,
                        Setting.AdrTmp};
}

bool TDataGlobal::PrepocitejOkraj() {
    // A failed computation leaves nothing worth handing on.
    if (!OkrajVypocet.Compute(OkrajVstupy()))
        return false;
    PrevezmiOkraj();
    return true;
}

void TDataGlobal::PrevezmiOkraj() {
    Mould.PrevezmiBilanci(OkrajVypocet.Krystalizator());
    // A negative index means no circuit was selected, and the active circuit stays as it was.
    if (OkrajVypocet.VybranyOkruh() >= 0)
        SekudarniChlazeni.SetActiveCircle(OkrajVypocet.VybranyOkruh());
}

TEvalueModel TDataGlobal::EvalueModel() {
    return TEvalueModel{Channels, Setting,  Slab,           Technology,
                        Mould,    SekudarniChlazeni, Material, TemperatureFile, nullptr};
}

TDataGlobal::~TDataGlobal() {
    SaveSettings();
}

void TDataGlobal::LoadSettings() {
    std::string error;
    // A missing file is an empty store: the settings keep their constructor values.
    if (!store_.Load(&error))
        LogHlaseni(101, "Chyba při čtení INI souboru: " + error);
    // Runs even after a failed load, so the settings read whatever the store holds.
    Setting.LoadFromIni(store_);
    LogHlaseni(101, "Načtení konfigurace z INI souboru");
    LogHlaseni(101, "Načtení konfigurace z XLS souboru");
}

void TDataGlobal::SaveSettings() {
    Setting.SaveToIni(store_);
    std::string error;
    // A failed save logs the error and returns before the success message.
    if (!store_.Save(&error)) {
        LogHlaseni(100, "Chyba při ukládání konfigurace do INI souboru: " + error);
        return;
    }
    LogHlaseni(100, "Uložení konfigurace do INI souboru");
}
