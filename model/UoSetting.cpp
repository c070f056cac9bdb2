/*
 * Moves the program settings between TSetting and a path-based INI store, one section after
 * another, in the same order for loading and for saving. LoadFromIni first settles the decimal
 * separator and passes it to the store, because every Double after it is parsed with it. It then
 * reads the folders and checks them, creating any that are missing. Numbers go through the range
 * helpers, which log code 802 and keep the default when a value is out of range or is not a
 * number. The key tables are shared, so SaveToIni writes the same keys that LoadFromIni reads.
 */
#include "model/UoSetting.h"

#include "model/UhKmodel.h"
#include "model/UoDef.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace fs = std::filesystem;

namespace {
// Appending an empty component adds a trailing separator, so the folder "prog" becomes "prog/"
// with the platform's separator.
std::string withSeparator(const fs::path& folder) {
    return (folder / "").string();
}

// Maps the 1-based slot number to an array index: 1 gives 0 and 6 gives 5, while 0 or 7 throws
// before any array is touched.
std::size_t slot(int n) {
    if (n < 1 || n > TSetting::SlotCount)
        throw std::out_of_range("chart slot index " + std::to_string(n) + " outside 1..6");
    return static_cast<std::size_t>(n - 1);
}

// Text keys of a section, in the file's order, that keep the value held when missing;
// loading and saving share them so the two cannot drift apart.
using TTextKey = std::pair<const char*, std::string TSetting::*>;
// The current member value is the default for a missing key, so the paths set by the constructor
// survive a file that lacks these keys.
const TTextKey kFolderKeys[] = {{"Aktualni", &TSetting::AdrAktualni},
                                {"Data", &TSetting::AdrData},
                                {"Tmp", &TSetting::AdrTmp},
                                {"Material", &TSetting::AdrMaterial},
                                {"Db", &TSetting::AdrArchiv}};
const TTextKey kWorkbookKeys[] = {{"FileJet", &TSetting::SouborJet},
                                  {"FileOstrik", &TSetting::SouborOStrik},
                                  {"FileValce", &TSetting::SouborValce},
                                  {"FileKanaly", &TSetting::SouborKanaly},
                                  {"FileStroj", &TSetting::SouborStroj}};

// For example, numbered("Kanal", 3) gives "Kanal3".
std::string numbered(const char* key, int n) {
    return key + std::to_string(n);
}

// Ranges of the numbers read from the file. A value outside them would break what reads
// it (an animation interval that overflows, a channel that does not exist), so it falls
// back to the key's default with a message naming the range.
constexpr int KodRozsahu = 802;
// Every step the calculation takes is kept (a file of an earlier version holds 0.001 s and more).
constexpr double MinKrok = TKontiModel::NejmensiKrok, MaxKrok = 100.0; // s
constexpr double MinTisk = 0.01, MaxTisk = 1e6;                // s
constexpr int MaxRedeni = 100000;                              // outputs
constexpr double MaxPoloha = 100000.0;                         // mm along the strand
constexpr double NejmensiGrafHTC = 1.0, NejvetsiGrafHTC = 1e6; // W/m²K
constexpr int MaxPort = 65535;
constexpr int MaxKanal = 493; // the channel list holds the channels 0 to 493

// Integers print plainly, and whole Doubles print with no decimals. For other values, mist grows
// while |v| < 10^-mist, up to 15. For 0.00005, mist goes from 3 to 4 (below 0.001), then to 5
// (below 0.0001), and stops there.
template <class T> std::string Text(T v, char sep) {
    if constexpr (std::is_integral_v<T>)
        return std::to_string(v);
    else {
        if (v == std::trunc(v) && std::fabs(v) < 1e15)
            return FormatFixed(v, 0, 0, sep);
        // Three decimals, more for a value below them (the smallest time step, 0,0001 s).
        int mist = 3;
        while (mist < 15 && std::fabs(v) < std::pow(10.0, -mist))
            ++mist;
        return FormatFixed(v, 0, mist, sep);
    }
}

// The bounds are inclusive. A NaN fails both comparisons, so it also falls back to def. For
// example, CasAnimace = 0 against the range 1..3600 logs 802 and gives 5.
template <class T> T VRozsahu(const std::string& klic, T v, T def, T lo, T hi, char sep) {
    if (v >= lo && v <= hi)
        return v;
    LogHlaseni(KodRozsahu, "Hodnota " + klic + " = " + Text(v, sep) +
                               " v INI souboru leží mimo rozsah " + Text(lo, sep) + " až " +
                               Text(hi, sep) + ", platí " + Text(def, sep));
    return def;
}

// The message quotes the raw text of the key, so the user sees exactly what failed to parse.
template <class T> void NeniCislo(const TIniStore& store, const std::string& klic, T def, char sep) {
    LogHlaseni(KodRozsahu, "Hodnota " + klic + " = \"" + store.ReadString(klic, "") +
                               "\" v INI souboru není číslo, platí " + Text(def, sep));
}

// Text that is not an integer returns def without a range check. A parsed integer goes through
// VRozsahu. The '.' separator only affects the message, and integers ignore it.
int CtiInteger(const TIniStore& store, const std::string& klic, int def, int lo, int hi) {
    if (store.HoldsNoInteger(klic)) {
        NeniCislo(store, klic, def, '.');
        return def;
    }
    return VRozsahu(klic, store.ReadInteger(klic, def), def, lo, hi, '.');
}

// The value comes from CtiCisloIni, which already replaces a non-number with def, and the result
// is then range-checked with the same separator.
double CtiFloat(const TIniStore& store, const std::string& klic, double def, double lo, double hi,
                char sep) {
    return VRozsahu(klic, CtiCisloIni(store, klic, def, sep), def, lo, hi, sep);
}

} // namespace

// A key holding a Double is read as written, with either separator. Anything else logs 802 and
// returns def.
double CtiCisloIni(const TIniStore& store, const std::string& key, double def, char decSep) {
    if (!store.HoldsNoFloat(key))
        return store.ReadFloat(key, def);
    NeniCislo(store, key, def, decSep);
    return def;
}

namespace {
// A missing folder is reported and created (one level); a failed creation is reported too.
void ensureFolder(const std::string& folder, const std::string& missingText) {
    std::error_code ec;
    // The error_code overloads report failures through ec instead of throwing, so a path that
    // cannot be examined counts as missing.
    if (fs::is_directory(folder, ec))
        return;
    LogHlaseni(801, missingText + folder);
    // An empty name is reported without an attempt to create it. create_directory makes only the
    // last level, so a missing parent ends in message 800. A false result with an existing
    // directory afterwards is not treated as a failure.
    if (folder.empty() || (!fs::create_directory(folder, ec) && !fs::is_directory(folder, ec)))
        LogHlaseni(800, "Nemohu vytvorit " + folder);
}
} // namespace

// These defaults are what LoadFromIni keeps for missing folder and database keys. Only AdrAktualni
// gets the trailing separator.
TSetting::TSetting(const fs::path& programFolder) : programFolder_(withSeparator(programFolder)) {
    const fs::path folder = programFolder;
    AdrAktualni = programFolder_;
    AdrData = (folder / "data").string();
    AdrArchiv = (folder / "db").string();
    AdrTmp = (folder / "tmp").string();
    AdrMaterial = (folder / "material").string();
    FIBDatabase = (folder / "db" / "DolmiraZPO.fdb").string();
    FIBBackup = (folder / "db" / "DolmiraZPO.fbk").string();
    FIBDatabaseData = (folder / "db" / "DolmiraZPO_0000.fdb").string();
    FIBBackupData = (folder / "db" / "DolmiraZPO_0000.fbk").string();
}

// An empty DecSep gives ','. After LoadFromIni, DecSep is always "," or ".".
char TSetting::DecSepChar() const {
    return DecSep.empty() ? ',' : DecSep.front();
}

double TSetting::GetZvypRez(int n) const {
    return ZvypRez_[slot(n)];
}
void TSetting::SetZvypRez(int n, double value) {
    ZvypRez_[slot(n)] = value;
}
int TSetting::GetKanal(int n) const {
    return Kanal_[slot(n)];
}
void TSetting::SetKanal(int n, int value) {
    Kanal_[slot(n)] = value;
}
int TSetting::GetBarva(int n) const {
    return Barva_[slot(n)];
}
void TSetting::SetBarva(int n, int value) {
    Barva_[slot(n)] = value;
}
bool TSetting::GetAutoKanal(int n) const {
    return AutoKanal_[slot(n)];
}
void TSetting::SetAutoKanal(int n, bool value) {
    AutoKanal_[slot(n)] = value;
}
bool TSetting::GetAktivKanal(int n) const {
    return AktivKanal_[slot(n)];
}
void TSetting::SetAktivKanal(int n, bool value) {
    AktivKanal_[slot(n)] = value;
}

void TSetting::LoadFromIni(TIniStore& store) {
    // The separator comes first: the Doubles of the file are written with it.
    store.SetPath("INI\\Czech");
    // The store must be given the separator before any Double is read, so this section comes
    // first.
    DecSep = store.ReadString("Oddelovac", ",");
    // Any other character would make the numbers written with it unreadable.
    if (DecSep != "," && DecSep != ".") {
        // An empty separator is replaced silently. Any other unusable text is reported before
        // being replaced with ",".
        if (!DecSep.empty())
            LogHlaseni(KodRozsahu, "Oddělovač desetinných míst \"" + DecSep +
                                       "\" v INI souboru není \",\" ani \".\", platí \",\"");
        DecSep = ",";
    }
    store.SetDecSep(DecSepChar());

    // The folders are checked right after they are read. This may reset AdrAktualni to the program
    // folder before anything else uses it.
    loadFolders(store);
    checkFolders();

    store.SetPath("INI\\Evalue");
    // A step the demo case's grid runs stably with (alternating with 1.5 times it).
    VypKrok = CtiFloat(store, "Krok", VychoziKrok, MinKrok, MaxKrok, DecSepChar());
    VypTisk = CtiFloat(store, "Tisk", 10.0, MinTisk, MaxTisk, DecSepChar());
    // An output reduction of 0 is accepted. Values above 100000 fall back to 6.
    RedeniTisku = CtiInteger(store, "RedeniTisku", 6, 0, MaxRedeni);
    // The animation interval must lie between 1 and MaxCasAnimace (3600 s), with 5 as the
    // fallback.
    CasAnimace = CtiInteger(store, "CasAnimace", 5, 1, TSetting::MaxCasAnimace);

    loadZrezy(store);

    // The workbook names are read back too, so that a name chosen in the dialog survives.
    store.SetPath("INI\\Soubory");
    for (const auto& [key, member] : kWorkbookKeys)
        this->*member = store.ReadString(key, this->*member);

    store.SetPath("INI\\GrafHTC");
    AutoGrafHTC = store.ReadBoolean("AutoGrafHTC", AutoGrafHTC);
    // The fallback is the current MaxGrafHTC (5000 on a fresh object). The accepted range is 1 to
    // 1e6 W/m²K.
    MaxGrafHTC =
        CtiFloat(store, "MaxGrafHTC", MaxGrafHTC, NejmensiGrafHTC, NejvetsiGrafHTC, DecSepChar());

    store.SetPath("INI\\ArchivServer");
    // Unlike most keys, these two fall back to the class constants rather than the current values,
    // so a missing key resets a value set earlier.
    ArchivniServer = store.ReadString("ArchivServer", DefaultArchivniServer);
    IPadresa = store.ReadString("IPAdresa", DefaultIPadresa);
    // The port keeps its current value when the key is missing, and must lie in 0..65535.
    TCPsocketPort = CtiInteger(store, "TCPsocketPort", TCPsocketPort, 0, MaxPort);
    TCPSocketYes = store.ReadBoolean("TCPsocketYes", TCPSocketYes);

    loadGrafy(store);
    loadDatabaze(store);

    store.SetPath("INI\\Parametry");
    // StacionarniKonec and OkrajNemenit are atomic: the current value converts to bool as the
    // default, and the assignment stores the result atomically.
    StacionarniKonec = store.ReadBoolean("StacionarniKonec", StacionarniKonec);
    OkrajZapisovat = store.ReadBoolean("OkrajZapisovat", OkrajZapisovat);
    OmezeneZobrazeni = store.ReadBoolean("OmezeneZobrazeni", OmezeneZobrazeni);
    RuseniEbin = store.ReadBoolean("RuseniEbin", RuseniEbin);
    OkrajNemenit = store.ReadBoolean("OkrajNemenit", OkrajNemenit);
}

void TSetting::loadFolders(TIniStore& store) {
    store.SetPath("INI\\Adresare");
    for (const auto& [key, member] : kFolderKeys)
        this->*member = store.ReadString(key, this->*member);
}

// Four folders are created when missing. AdrAktualni is not created; an invalid one is replaced
// with the program folder, which ends with a separator.
void TSetting::checkFolders() {
    ensureFolder(AdrArchiv, "Adresár databázových dat neexistuje ");
    ensureFolder(AdrMaterial, "Adresár materiálových dat neexistuje ");
    ensureFolder(AdrTmp, "Pracovní adresár neexistuje ");
    ensureFolder(AdrData, "Adresár pro pracovní data neexistuje ");
    std::error_code ec;
    if (!fs::is_directory(AdrAktualni, ec)) {
        LogHlaseni(801, "Aktuální adresár je špatne nastaven " + AdrAktualni);
        AdrAktualni = programFolder_;
    }
}

void TSetting::loadZrezy(TIniStore& store) {
    store.SetPath("INI\\Zrezy");
    MaxMetDelka = CtiFloat(store, "MaxMetDelka", 20000.0, 0.0, MaxPoloha, DecSepChar());
    // Any nonzero integer turns the cuts on. SaveToIni writes 1 or 0.
    RezyYes = store.ReadInteger("Rezy", 1) != 0;
    // The cut keys are "1" to "6". Each falls back to the slot's current position, which starts at
    // 900, 2420, 7200, 14400, 20250 and 22000 mm.
    for (int n = 1; n <= SlotCount; ++n)
        SetZvypRez(n,
                   CtiFloat(store, std::to_string(n), GetZvypRez(n), 0.0, MaxPoloha, DecSepChar()));
    // The pyrometer positions fall back to 12000 and 20000 mm, not to their current values.
    PolohaPyr1 = CtiFloat(store, "PolohaPyr1", 12000.0, 0.0, MaxPoloha, DecSepChar());
    PolohaPyr2 = CtiFloat(store, "PolohaPyr2", 20000.0, 0.0, MaxPoloha, DecSepChar());
    // DolniRada is stored as read, with no range check.
    DolniRadaYes = store.ReadInteger("DolniRada", 0);
}

void TSetting::loadGrafy(TIniStore& store) {
    store.SetPath("INI\\Grafy");
    for (int n = 1; n <= SlotCount; ++n)
        SetKanal(n, CtiInteger(store, numbered("Kanal", n), GetKanal(n), 0, MaxKanal));
    for (int n = 1; n <= SlotCount; ++n)
        SetBarva(n, store.ReadInteger(numbered("Barva", n), GetBarva(n)));
    for (int n = 1; n <= SlotCount; ++n)
        SetAutoKanal(n, store.ReadBoolean(numbered("AutoKanal", n), GetAutoKanal(n)));
    for (int n = 1; n <= SlotCount; ++n)
        SetAktivKanal(n, store.ReadBoolean(numbered("AktivKanal", n), GetAktivKanal(n)));
}

void TSetting::loadDatabaze(TIniStore& store) {
    store.SetPath("INI\\Databaze");
    FIBDatabase = store.ReadString("FIBDatabaze", FIBDatabase);
    FIBBackup = store.ReadString("FIBBackup", FIBBackup);
    // The user names and passwords fall back to the class constants. The paths fall back to the
    // values from the constructor.
    FIBUser = store.ReadString("USER", DefaultAdminUser);
    FIBPass = store.ReadString("PASS", DefaultAdminPassword);
    FIBdll = store.ReadString("FIBdll", DefaultClientLibrary);
    FIBDatabaseData = store.ReadString("FIBDatabazeDATA", FIBDatabaseData);
    FIBBackupData = store.ReadString("FIBBackupDATA", FIBBackupData);
    FIBUserData = store.ReadString("USERDATA", DefaultAdminUser);
    FIBPassData = store.ReadString("PASSDATA", DefaultAdminPassword);
}

// The sections are written in the loader's order. Doubles are formatted with DecSepChar, so a
// following LoadFromIni parses them with the same separator.
void TSetting::SaveToIni(TIniStore& store) const {
    // Doubles are written with the same separator the loader will read them with.
    store.SetPath("INI\\Czech");
    store.WriteString("Oddelovac", DecSep);
    store.SetDecSep(DecSepChar());

    saveFolders(store);

    store.SetPath("INI\\Evalue");
    store.WriteFloat("Krok", VypKrok);
    store.WriteFloat("Tisk", VypTisk);
    store.WriteInteger("RedeniTisku", RedeniTisku);
    store.WriteInteger("CasAnimace", CasAnimace);

    saveZrezy(store);

    // The same workbook key table as the loader is used, so every name read is also written.
    store.SetPath("INI\\Soubory");
    for (const auto& [key, member] : kWorkbookKeys)
        store.WriteString(key, this->*member);

    store.SetPath("INI\\GrafHTC");
    store.WriteBoolean("AutoGrafHTC", AutoGrafHTC);
    store.WriteFloat("MaxGrafHTC", MaxGrafHTC);

    store.SetPath("INI\\ArchivServer");
    store.WriteString("ArchivServer", ArchivniServer);
    store.WriteString("IPAdresa", IPadresa);
    store.WriteInteger("TCPsocketPort", TCPsocketPort);
    store.WriteBoolean("TCPsocketYes", TCPSocketYes);

    saveGrafy(store);
    saveDatabaze(store);

    store.SetPath("INI\\Parametry");
    store.WriteBoolean("StacionarniKonec", StacionarniKonec);
    store.WriteBoolean("OkrajZapisovat", OkrajZapisovat);
    store.WriteBoolean("OmezeneZobrazeni", OmezeneZobrazeni);
    store.WriteBoolean("RuseniEbin", RuseniEbin);
    store.WriteBoolean("OkrajNemenit", OkrajNemenit);
}

void TSetting::saveFolders(TIniStore& store) const {
    store.SetPath("INI\\Adresare");
    for (const auto& [key, member] : kFolderKeys)
        store.WriteString(key, this->*member);
}

void TSetting::saveZrezy(TIniStore& store) const {
    store.SetPath("INI\\Zrezy");
    store.WriteFloat("MaxMetDelka", MaxMetDelka);
    // Writing 1 or 0 matches the loader's nonzero test, so RezyYes survives a round trip.
    store.WriteInteger("Rezy", RezyYes ? 1 : 0);
    for (int n = 1; n <= SlotCount; ++n)
        store.WriteFloat(std::to_string(n), GetZvypRez(n));
    store.WriteFloat("PolohaPyr1", PolohaPyr1);
    store.WriteFloat("PolohaPyr2", PolohaPyr2);
    store.WriteInteger("DolniRada", DolniRadaYes);
}

void TSetting::saveGrafy(TIniStore& store) const {
    store.SetPath("INI\\Grafy");
    for (int n = 1; n <= SlotCount; ++n)
        store.WriteInteger(numbered("Kanal", n), GetKanal(n));
    for (int n = 1; n <= SlotCount; ++n)
        store.WriteInteger(numbered("Barva", n), GetBarva(n));
    for (int n = 1; n <= SlotCount; ++n)
        store.WriteBoolean(numbered("AutoKanal", n), GetAutoKanal(n));
    for (int n = 1; n <= SlotCount; ++n)
        store.WriteBoolean(numbered("AktivKanal", n), GetAktivKanal(n));
}

// Every key that loadDatabaze reads is written here, so a save followed by a load returns the same
// strings.
void TSetting::saveDatabaze(TIniStore& store) const {
    store.SetPath("INI\\Databaze");
    store.WriteString("FIBDatabaze", FIBDatabase);
    store.WriteString("FIBBackup", FIBBackup);
    store.WriteString("USER", FIBUser);
    store.WriteString("PASS", FIBPass);
    store.WriteString("FIBdll", FIBdll);
    store.WriteString("FIBDatabazeDATA", FIBDatabaseData);
    store.WriteString("FIBBackupDATA", FIBBackupData);
    store.WriteString("USERDATA", FIBUserData);
    store.WriteString("PASSDATA", FIBPassData);
}
