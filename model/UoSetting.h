// Program settings: working folders, solver step and output interval, cross-section cuts,
// pyrometers, workbook names, chart slots, connection values and switches. Stored in
// "Zorvida.ini" through the path-based store (sections "INI\Czech", "INI\Adresare", ...).
//
// Threads: the solver and results threads read RedeniTisku, OkrajNemenit, StacionarniKonec,
// VypKrok and VypTisk while the calculation panel may change them, so those are atomic
// values. Every other property (the folders included) is written only on the GUI thread
// while no calculation runs. LoadFromIni and SaveToIni run before and after any run.
#pragma once

#include "platform/IniStore.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <string>

// An atomic value that can still be copied with the object holding it (working copies of
// the settings dialog); reads and writes look like those of a plain member.
template <class T> class TAtomicValue {
public:
    TAtomicValue(T value = T{}) : value_(value) {}
    TAtomicValue(const TAtomicValue& other) : value_(other.Get()) {}
    TAtomicValue& operator=(const TAtomicValue& other) {
        value_.store(other.Get());
        return *this;
    }
    TAtomicValue& operator=(T value) {
        value_.store(value);
        return *this;
    }
    operator T() const { return value_.load(); }
    T Get() const { return value_.load(); }

private:
    std::atomic<T> value_;
};

class TSetting {
public:
    // programFolder: the folder of the running program; the working folders and database
    // files start beneath it, and it replaces a program folder that does not exist.
    explicit TSetting(const std::filesystem::path& programFolder);

    // The store's file is read by the caller beforehand; the folder checks may log 801/800.
    void LoadFromIni(TIniStore& store);
    // Writes into the store; the caller saves the store's file afterwards.
    void SaveToIni(TIniStore& store) const;

    // The decimal separator for numbers shown to the user (first character of DecSep).
    char DecSepChar() const;

    // Indexed families, index 1..6; an index outside throws std::out_of_range.
    double GetZvypRez(int n) const;
    void SetZvypRez(int n, double value);
    int GetKanal(int n) const;
    void SetKanal(int n, int value);
    int GetBarva(int n) const;
    void SetBarva(int n, int value);
    bool GetAutoKanal(int n) const;
    void SetAutoKanal(int n, bool value);
    bool GetAktivKanal(int n) const;
    void SetAktivKanal(int n, bool value);

    static constexpr int IDClass = 800100;
    static constexpr int SlotCount = 6;
    // Used when the archive-server keys are missing.
    static constexpr const char* DefaultArchivniServer = "//archiv/zorvida/";
    static constexpr const char* DefaultIPadresa = "192.168.1.10";
    static constexpr const char* DefaultAdminUser = "SYSDBA";
    static constexpr const char* DefaultAdminPassword = "masterkey";
    static constexpr const char* DefaultClientLibrary = "gds32.dll";

    bool PocitaYes = false;
    bool SingleFileYes = true;
    bool OmezeneZobrazeni = false;
    bool RuseniEbin = false;
    TAtomicValue<bool> StacionarniKonec{false};
    TAtomicValue<bool> OkrajNemenit{false};
    bool OkrajZapisovat = false;
    std::string AdrAktualni; // ends with a path separator
    std::string AdrData;
    std::string AdrArchiv;
    std::string AdrTmp;
    std::string AdrMaterial;
    // The default time step: on the demo case's grid the largest stable step is 0.34 s.
    static constexpr double VychoziKrok = 0.3;
    TAtomicValue<double> VypKrok{VychoziKrok};
    TAtomicValue<double> VypTisk{20.0};
    TAtomicValue<int> RedeniTisku{6};
    double Tminimalni = 600.0;
    double Tmaximalni = 1600.0;
    bool RezyYes = false;
    double MaxMetDelka = 20000.0;
    double PolohaPyr1 = 0.0;
    double PolohaPyr2 = 0.0;
    int DolniRadaYes = 0;
    int CasAnimace = 5;
    static constexpr int MaxCasAnimace = 3600; // s per step, the largest taken
    std::string DecSep = ",";
    std::string SouborJet = "dolmira.jet.xls";
    std::string SouborOStrik = "dolmira.nzl.xls";
    std::string SouborValce = "dolmira.rol.xls";
    std::string SouborKanaly = "dolmira.ch.xls";
    std::string SouborStroj = "dolmira.ccm.xls";
    std::string SouborMaterial;
    bool AutoGrafHTC = true;
    double MaxGrafHTC = 5000.0;
    std::string FileNameCSV;
    std::string ArchivniServer;
    std::string IPadresa;
    bool TCPSocketYes = false;
    int TCPsocketPort = 0;
    int IPprodleva = 0;
    std::string ADOConString;
    std::string FIBDatabaseData;
    std::string FIBBackupData;
    std::string FIBUserData = DefaultAdminUser;
    std::string FIBPassData = DefaultAdminPassword;
    std::string FIBDatabase;
    std::string FIBBackup;
    std::string FIBUser = DefaultAdminUser;
    std::string FIBPass = DefaultAdminPassword;
    std::string FIBdll = DefaultClientLibrary;
    double ZPyrometr1 = 12000.0;
    double ZPyrometr2 = 20000.0;
    double TPyrometr1 = 1000.0;
    double TPyrometr2 = 1000.0;
    bool SaveOkrajYes = false;

private:
    void loadFolders(TIniStore& store);
    void checkFolders();
    void loadZrezy(TIniStore& store);
    void loadGrafy(TIniStore& store);
    void loadDatabaze(TIniStore& store);
    void saveFolders(TIniStore& store) const;
    void saveZrezy(TIniStore& store) const;
    void saveGrafy(TIniStore& store) const;
    void saveDatabaze(TIniStore& store) const;

    std::string programFolder_; // ends with a path separator
    std::array<double, SlotCount> ZvypRez_{900, 2420, 7200, 14400, 20250, 22000};
    std::array<int, SlotCount> Kanal_{};
    std::array<int, SlotCount> Barva_{};
    std::array<bool, SlotCount> AutoKanal_{};
    std::array<bool, SlotCount> AktivKanal_{};
};

// A Double of the settings file read as written, with either separator; a key that holds
// no number gives `def`, with the message the range checks of the settings give (802).
double CtiCisloIni(const TIniStore& store, const std::string& key, double def, char decSep);
