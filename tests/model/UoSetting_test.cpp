/*
 * Checks TSetting: its constructor values derived from the program folder, its LoadFromIni and
 * SaveToIni through a TIniStore file, and the checks made while loading. SettingTest gives each
 * test a fresh temporary program folder with data, db, tmp and material subfolders. It routes the
 * message list into rows so tests can count (code, text) pairs, and TearDown detaches the sink and
 * deletes the folder. Loading settles the decimal separator first and takes a key's default when
 * the key is missing. A number out of range or unparseable falls back to its default with an 802
 * message, and missing working folders are reported and then created.
 */
#include "model/UoSetting.h"

#include "model/UoDef.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
// One message as the sink received it.
struct Row {
    int code;
    std::string text;
};

// A program folder with its working subfolders, a settings file in it, and a recording
// message list.
class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID plus a counter gives each test its own folder, even when several test
        // runs share the temporary directory.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("zorvida_setting_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // These are the working folders the constructor points at, so a load finds them present
        // and sends no message.
        for (const char* sub : {"data", "db", "tmp", "material"})
            fs::create_directories(dir / sub);
        ini = dir / "Zorvida.ini";
        // ResetPosledniHlaseni runs in SetUp, in TearDown and before each repeated load, so every
        // load starts from the same state.
        ResetPosledniHlaseni();
        // Every message the settings code sends is recorded as a (code, text) pair in rows.
        SetMessageListSink([this](int code, const std::string& text) {
            rows.push_back({code, text});
        });
    }
    void TearDown() override {
        // The sink captures this, so it is removed before the fixture is destroyed.
        SetMessageListSink(nullptr);
        ResetPosledniHlaseni();
        fs::remove_all(dir);
    }
    TSetting loadFrom(const std::string& text) {
        // Writes the given text as the whole settings file, in binary mode so it arrives byte for
        // byte.
        std::ofstream(ini, std::ios::binary) << text;
        TIniStore store(ini);
        EXPECT_TRUE(store.Load());
        // The settings start from the constructor values for dir, and the file's keys then
        // overwrite them.
        TSetting s(dir);
        s.LoadFromIni(store);
        return s;
    }
    // Counts the messages that match both code and text exactly.
    int count(int code, const std::string& text) const {
        int n = 0;
        for (const Row& r : rows)
            n += (r.code == code && r.text == text) ? 1 : 0;
        return n;
    }

    fs::path dir, ini;
    std::vector<Row> rows;
};

// Appending an empty component adds the trailing separator that AdrAktualni carries.
std::string slash(const fs::path& p) {
    return (p / "").string();
}
} // namespace

TEST_F(SettingTest, ConstructorValuesAndLinuxPaths) {
    TSetting s(dir);
    EXPECT_EQ(TSetting::IDClass, 800100);
    // Only the program folder ends with a separator; the working folders and database paths do
    // not.
    EXPECT_EQ(s.AdrAktualni, slash(dir));
    EXPECT_EQ(s.AdrData, (dir / "data").string());
    EXPECT_EQ(s.AdrArchiv, (dir / "db").string());
    EXPECT_EQ(s.AdrTmp, (dir / "tmp").string());
    EXPECT_EQ(s.AdrMaterial, (dir / "material").string());
    EXPECT_EQ(s.FIBDatabase, (dir / "db/DolmiraZPO.fdb").string());
    EXPECT_EQ(s.FIBBackup, (dir / "db/DolmiraZPO.fbk").string());
    EXPECT_EQ(s.FIBDatabaseData, (dir / "db/DolmiraZPO_0000.fdb").string());
    EXPECT_EQ(s.FIBBackupData, (dir / "db/DolmiraZPO_0000.fbk").string());
    EXPECT_EQ(s.FIBPass, "masterkey");
    EXPECT_EQ(s.FIBPassData, "masterkey");
    EXPECT_EQ(s.VypKrok, 0.3);
    EXPECT_EQ(s.VypTisk, 20.0);
    EXPECT_EQ(s.RedeniTisku, 6);
    EXPECT_FALSE(s.RezyYes);
    EXPECT_TRUE(s.SingleFileYes);
    EXPECT_EQ(s.PolohaPyr1, 0.0);
    // Six cut positions, addressed 1 to 6.
    const double cuts[] = {900, 2420, 7200, 14400, 20250, 22000};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(s.GetZvypRez(n), cuts[n - 1]);
    EXPECT_EQ(s.ZPyrometr1, 12000.0);
    EXPECT_EQ(s.TPyrometr2, 1000.0);
    EXPECT_EQ(s.SouborStroj, "dolmira.ccm.xls");
}

TEST_F(SettingTest, MissingKeysGiveTheirDefaults) {
    // A freshly constructed instance to compare against the one loaded from an empty file.
    const TSetting fresh(dir);
    TSetting s = loadFrom("");
    EXPECT_EQ(s.VypKrok, 0.3);
    // Some keys default on load to values other than the constructor's: VypTisk 20 becomes 10,
    // RezyYes false becomes true and PolohaPyr1 0 becomes 12000.
    EXPECT_EQ(s.VypTisk, 10.0);
    EXPECT_TRUE(s.RezyYes);
    EXPECT_EQ(s.PolohaPyr1, 12000.0);
    EXPECT_EQ(s.PolohaPyr2, 20000.0);
    EXPECT_EQ(s.DolniRadaYes, 0);
    EXPECT_EQ(s.FIBUser, "SYSDBA");
    EXPECT_EQ(s.FIBUserData, "SYSDBA");
    EXPECT_EQ(s.FIBPass, "masterkey");
    EXPECT_EQ(s.FIBdll, "gds32.dll");
    EXPECT_EQ(s.DecSep, ",");
    EXPECT_EQ(s.ArchivniServer, TSetting::DefaultArchivniServer);
    EXPECT_EQ(s.IPadresa, TSetting::DefaultIPadresa);
    // Every other stored property keeps its constructor value.
    EXPECT_EQ(s.AdrAktualni, fresh.AdrAktualni);
    EXPECT_EQ(s.AdrData, fresh.AdrData);
    EXPECT_EQ(s.FIBDatabase, fresh.FIBDatabase);
    EXPECT_EQ(s.FIBBackupData, fresh.FIBBackupData);
    EXPECT_EQ(s.RedeniTisku, 6);
    EXPECT_EQ(s.CasAnimace, 5);
    EXPECT_EQ(s.MaxMetDelka, 20000.0);
    EXPECT_TRUE(s.AutoGrafHTC);
    EXPECT_EQ(s.MaxGrafHTC, 5000.0);
    EXPECT_FALSE(s.StacionarniKonec);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(s.GetZvypRez(n), fresh.GetZvypRez(n));
        EXPECT_EQ(s.GetKanal(n), 0);
        EXPECT_FALSE(s.GetAktivKanal(n));
    }
    // All four working folders exist, so no message is sent.
    EXPECT_TRUE(rows.empty()); // every folder exists
}

TEST_F(SettingTest, BooleanWordsAndRezyZero) {
    // Rezy=0 reads as false, ANO and a as true and NE as false; AutoKanal2 is absent and stays
    // false.
    std::ofstream(ini) << "[Zrezy]\nRezy=0\n[Parametry]\nStacionarniKonec=ANO\nOkrajNemenit=NE\n"
                          "[Grafy]\nAutoKanal3=a\n";
    TIniStore store(ini);
    ASSERT_TRUE(store.Load());
    TSetting s(dir);
    // A value set before the load is replaced by the one in the file.
    s.OkrajNemenit = true; // held value, overridden by "NE"
    s.LoadFromIni(store);
    EXPECT_FALSE(s.RezyYes);
    EXPECT_TRUE(s.StacionarniKonec);
    EXPECT_FALSE(s.OkrajNemenit);
    EXPECT_TRUE(s.GetAutoKanal(3));
    EXPECT_FALSE(s.GetAutoKanal(2));
}

TEST_F(SettingTest, SeparatorIsInForceBeforeTheFirstDouble) {
    // An empty Oddelovac gives ","; the comma-written numbers after it parse because the separator
    // is settled before any number is read.
    TSetting comma = loadFrom("[Czech]\nOddelovac=\n[Evalue]\nKrok=0,25\nTisk=12,5\n");
    EXPECT_EQ(comma.DecSep, ",");
    EXPECT_EQ(comma.VypKrok, 0.25);
    EXPECT_EQ(comma.VypTisk, 12.5);
    // With "." as the separator, a point-written number parses too.
    TSetting point = loadFrom("[Czech]\nOddelovac=.\n[Zrezy]\nMaxMetDelka=21000.5\n");
    EXPECT_EQ(point.DecSepChar(), '.');
    EXPECT_EQ(point.MaxMetDelka, 21000.5);
}

// A number outside its range falls back to the key's default with a message naming the
// range; the values at the ends of the ranges are taken.
TEST_F(SettingTest, OutOfRangeValuesFallBackToTheirDefaults) {
    // zprava holds the expected text. Empty means the value is taken silently, nullptr means
    // exactly one 802 message whose text is not checked, and any other text must appear exactly
    // once. For example, Krok=-0,5 lies below 0,0001, so VypKrok keeps 0.3 and the message prints
    // both numbers with a comma and three decimals.
    const struct {
        const char* text;
        std::function<double(const TSetting&)> hodnota;
        double ocekavana;
        const char* zprava; // empty: taken without a message
    } pripady[] = {
        {"[Evalue]\nCasAnimace=2147483647\n", [](const TSetting& s) { return s.CasAnimace; }, 5,
         "Hodnota CasAnimace = 2147483647 v INI souboru leží mimo rozsah 1 až 3600, platí 5"},
        {"[Evalue]\nCasAnimace=3600\n", [](const TSetting& s) { return s.CasAnimace; }, 3600, ""},
        {"[Evalue]\nCasAnimace=0\n", [](const TSetting& s) { return s.CasAnimace; }, 5,
         "Hodnota CasAnimace = 0 v INI souboru leží mimo rozsah 1 až 3600, platí 5"},
        {"[Evalue]\nRedeniTisku=-3\n", [](const TSetting& s) { return s.RedeniTisku; }, 6,
         "Hodnota RedeniTisku = -3 v INI souboru leží mimo rozsah 0 až 100000, platí 6"},
        {"[Evalue]\nKrok=-0,5\n", [](const TSetting& s) { return s.VypKrok; }, 0.3,
         "Hodnota Krok = -0,500 v INI souboru leží mimo rozsah 0,0001 až 100, platí 0,300"},
        {"[Evalue]\nTisk=nan\n", [](const TSetting& s) { return s.VypTisk; }, 10,
         "Hodnota Tisk = \"nan\" v INI souboru není číslo, platí 10"},
        {"[Evalue]\nRedeniTisku=2,5\n", [](const TSetting& s) { return s.RedeniTisku; }, 6,
         "Hodnota RedeniTisku = \"2,5\" v INI souboru není číslo, platí 6"},
        {"[Czech]\nOddelovac=.\n[Evalue]\nKrok=0,45\n", [](const TSetting& s) { return s.VypKrok; },
         0.45, ""},
        {"[Grafy]\nKanal4=494\n", [](const TSetting& s) { return s.GetKanal(4); }, 0,
         "Hodnota Kanal4 = 494 v INI souboru leží mimo rozsah 0 až 493, platí 0"},
        {"[Grafy]\nKanal4=493\n", [](const TSetting& s) { return s.GetKanal(4); }, 493, ""},
        {"[Grafy]\nKanal2=-1\n", [](const TSetting& s) { return s.GetKanal(2); }, 0, nullptr},
        {"[Zrezy]\nPolohaPyr1=1e300\n", [](const TSetting& s) { return s.PolohaPyr1; }, 12000,
         nullptr},
        {"[Zrezy]\n3=-10\n", [](const TSetting& s) { return s.GetZvypRez(3); }, 7200, nullptr},
        {"[ArchivServer]\nTCPsocketPort=70000\n", [](const TSetting& s) { return s.TCPsocketPort; },
         0, nullptr},
        {"[GrafHTC]\nMaxGrafHTC=0\n", [](const TSetting& s) { return s.MaxGrafHTC; }, 5000,
         nullptr},
    };
    // Each case gets a clean record; note that Krok=0,45 still reads as 0.45 when the separator is
    // ".".
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        rows.clear();
        ResetPosledniHlaseni();
        const TSetting s = loadFrom(p.text);
        EXPECT_EQ(p.hodnota(s), p.ocekavana);
        int zprav = 0;
        for (const Row& r : rows)
            zprav += r.code == 802;
        // Expects no 802 message for an empty text and exactly one otherwise, the nullptr cases
        // included.
        EXPECT_EQ(zprav, p.zprava && !*p.zprava ? 0 : 1);
        if (p.zprava && *p.zprava) {
            EXPECT_EQ(count(802, p.zprava), 1);
        }
    }
}

// Any separator but "," or "." would corrupt every number written afterwards.
TEST_F(SettingTest, ForeignDecimalSeparatorFallsBackToComma) {
    // None of these is "," or ".", so each falls back to "," with one 802 message, and Krok=0,25
    // after it still reads as 0.25.
    for (const char* oddelovac : {"5", ";", "x"}) {
        SCOPED_TRACE(oddelovac);
        rows.clear();
        ResetPosledniHlaseni();
        const TSetting s =
            loadFrom(std::string("[Czech]\nOddelovac=") + oddelovac + "\n[Evalue]\nKrok=0,25\n");
        EXPECT_EQ(s.DecSep, ",");
        EXPECT_EQ(s.VypKrok, 0.25);
        EXPECT_EQ(count(802, std::string("Oddělovač desetinných míst \"") + oddelovac +
                                 "\" v INI souboru není \",\" ani \".\", platí \",\""),
                  1);
    }
}

TEST_F(SettingTest, EveryStoredPropertyRoundTrips) {
    TSetting a(dir);
    // The new program folder must exist, because a missing one is replaced on load.
    fs::create_directories(dir / "jinde");
    a.OmezeneZobrazeni = true;
    a.RuseniEbin = true;
    a.StacionarniKonec = true;
    a.OkrajNemenit = true;
    a.OkrajZapisovat = true;
    a.AdrAktualni = slash(dir / "jinde");
    // These four working folders do not exist yet, so loading b reports them and creates them.
    a.AdrData = (dir / "d2").string();
    a.AdrArchiv = (dir / "a2").string();
    a.AdrTmp = (dir / "t2").string();
    a.AdrMaterial = (dir / "m2").string();
    a.VypKrok = 0.35;
    a.VypTisk = 7.25;
    a.RedeniTisku = 3;
    a.RezyYes = false;
    for (int n = 1; n <= 6; ++n) {
        a.SetZvypRez(n, 1000.5 * n);
        a.SetKanal(n, 10 + n);
        a.SetBarva(n, n + 1);
        a.SetAutoKanal(n, n % 2 == 0);
        a.SetAktivKanal(n, n % 3 == 0);
    }
    a.MaxMetDelka = 18123.25;
    a.PolohaPyr1 = 11111.1;
    a.PolohaPyr2 = 22222.2;
    a.DolniRadaYes = 4;
    a.CasAnimace = 9;
    a.SouborJet = "j.xls";
    a.SouborOStrik = "o.xls";
    a.SouborValce = "v.xls";
    a.SouborKanaly = "k.xls";
    a.SouborStroj = "s.xls";
    a.AutoGrafHTC = false;
    a.MaxGrafHTC = 4321.5;
    a.ArchivniServer = "//server/share/";
    a.IPadresa = "10.0.0.7";
    a.TCPSocketYes = true;
    a.TCPsocketPort = 5001;
    a.FIBDatabaseData = "host:/data/v.fdb";
    a.FIBBackupData = "/data/v.fbk";
    a.FIBUserData = "RESULTS";
    a.FIBPassData = "heslo1";
    a.FIBDatabase = "/data/m.fdb";
    a.FIBBackup = "/data/m.fbk";
    a.FIBUser = "MODEL";
    a.FIBPass = "heslo2";
    a.FIBdll = "libfbclient.so.2";
    // Not stored: must come back at their constructor values.
    a.Tminimalni = 777.0;
    a.TPyrometr1 = 1234.0;
    a.SaveOkrajYes = true;
    a.FileNameCSV = "mereni.csv";
    a.IPprodleva = 33;
    {
        TIniStore store(ini);
        a.SaveToIni(store);
        ASSERT_TRUE(store.Save());
    }
    TIniStore store(ini);
    ASSERT_TRUE(store.Load());
    // b starts at its constructor values, so every match below comes from the file.
    TSetting b(dir);
    b.LoadFromIni(store);

    EXPECT_EQ(b.OmezeneZobrazeni, a.OmezeneZobrazeni);
    EXPECT_EQ(b.RuseniEbin, a.RuseniEbin);
    EXPECT_EQ(b.StacionarniKonec, a.StacionarniKonec);
    EXPECT_EQ(b.OkrajNemenit, a.OkrajNemenit);
    EXPECT_EQ(b.OkrajZapisovat, a.OkrajZapisovat);
    EXPECT_EQ(b.AdrAktualni, a.AdrAktualni);
    EXPECT_EQ(b.AdrData, a.AdrData);
    EXPECT_EQ(b.AdrArchiv, a.AdrArchiv);
    EXPECT_EQ(b.AdrTmp, a.AdrTmp);
    EXPECT_EQ(b.AdrMaterial, a.AdrMaterial);
    EXPECT_EQ(b.VypKrok, a.VypKrok);
    EXPECT_EQ(b.VypTisk, a.VypTisk);
    EXPECT_EQ(b.RedeniTisku, a.RedeniTisku);
    EXPECT_EQ(b.RezyYes, a.RezyYes);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(b.GetZvypRez(n), a.GetZvypRez(n));
        EXPECT_EQ(b.GetKanal(n), a.GetKanal(n));
        EXPECT_EQ(b.GetBarva(n), a.GetBarva(n));
        EXPECT_EQ(b.GetAutoKanal(n), a.GetAutoKanal(n));
        EXPECT_EQ(b.GetAktivKanal(n), a.GetAktivKanal(n));
    }
    EXPECT_EQ(b.MaxMetDelka, a.MaxMetDelka);
    EXPECT_EQ(b.PolohaPyr1, a.PolohaPyr1);
    EXPECT_EQ(b.PolohaPyr2, a.PolohaPyr2);
    EXPECT_EQ(b.DolniRadaYes, a.DolniRadaYes);
    EXPECT_EQ(b.CasAnimace, a.CasAnimace);
    EXPECT_EQ(b.DecSep, a.DecSep);
    EXPECT_EQ(b.SouborJet, a.SouborJet);
    EXPECT_EQ(b.SouborOStrik, a.SouborOStrik);
    EXPECT_EQ(b.SouborValce, a.SouborValce);
    EXPECT_EQ(b.SouborKanaly, a.SouborKanaly);
    EXPECT_EQ(b.SouborStroj, a.SouborStroj);
    EXPECT_EQ(b.AutoGrafHTC, a.AutoGrafHTC);
    EXPECT_EQ(b.MaxGrafHTC, a.MaxGrafHTC);
    EXPECT_EQ(b.ArchivniServer, a.ArchivniServer);
    EXPECT_EQ(b.IPadresa, a.IPadresa);
    EXPECT_EQ(b.TCPSocketYes, a.TCPSocketYes);
    EXPECT_EQ(b.TCPsocketPort, a.TCPsocketPort);
    EXPECT_EQ(b.FIBDatabaseData, a.FIBDatabaseData);
    EXPECT_EQ(b.FIBBackupData, a.FIBBackupData);
    EXPECT_EQ(b.FIBUserData, a.FIBUserData);
    EXPECT_EQ(b.FIBPassData, a.FIBPassData);
    EXPECT_EQ(b.FIBDatabase, a.FIBDatabase);
    EXPECT_EQ(b.FIBBackup, a.FIBBackup);
    EXPECT_EQ(b.FIBUser, a.FIBUser);
    EXPECT_EQ(b.FIBPass, a.FIBPass);
    EXPECT_EQ(b.FIBdll, a.FIBdll);

    EXPECT_EQ(b.Tminimalni, 600.0);
    EXPECT_EQ(b.TPyrometr1, 1000.0);
    EXPECT_FALSE(b.SaveOkrajYes);
    EXPECT_EQ(b.FileNameCSV, "");
    EXPECT_EQ(b.IPprodleva, 0);

    // The four new working folders were missing: each reported and created; no password
    // appears in any message.
    EXPECT_EQ(count(801, "Adresár pro pracovní data neexistuje " + a.AdrData), 1);
    EXPECT_TRUE(fs::is_directory(a.AdrTmp));
    for (const Row& r : rows) {
        EXPECT_EQ(r.text.find("heslo"), std::string::npos) << r.text;
    }
}

TEST_F(SettingTest, FileUsesTheExpectedSectionsAndKeys) {
    TSetting a(dir);
    TIniStore store(ini);
    a.SaveToIni(store);
    ASSERT_TRUE(store.Save());
    // SaveToIni writes exactly these sections, in this order.
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"Czech", "Adresare", "Evalue", "Zrezy",
                                                          "Soubory", "GrafHTC", "ArchivServer",
                                                          "Grafy", "Databaze", "Parametry"}));
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    // Constructor values are written with the comma separator (Krok=0,3) and whole numbers without
    // decimals (Tisk=20). Booleans are written as True/False, except Rezy, which is written as 0.
    for (const char* line : {"Oddelovac=,\n", "Krok=0,3\n", "Tisk=20\n", "Rezy=0\n", "1=900\n",
                             "FIBDatabazeDATA=", "USERDATA=SYSDBA\n", "AktivKanal6=False\n",
                             "FileStroj=dolmira.ccm.xls\n", "OkrajNemenit=False\n"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line;
    // Fields that are not stored leave no key in the file.
    for (const char* absent : {"Tminimalni", "TPyrometr", "SaveOkraj", "IPprodleva"})
        EXPECT_EQ(text.str().find(absent), std::string::npos) << absent;
}

TEST_F(SettingTest, MissingDataFolderIsLoggedOnceAndCreated) {
    // With the data folder removed, the load sends exactly one message, 801, and creates the
    // folder.
    fs::remove(dir / "data");
    TSetting s = loadFrom("");
    const std::string text = "Adresár pro pracovní data neexistuje " + (dir / "data").string();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(count(801, text), 1);
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    // Present at the next start: nothing more to report.
    rows.clear();
    ResetPosledniHlaseni();
    // The folder now exists, so a second load sends nothing.
    loadFrom("");
    EXPECT_TRUE(rows.empty());
}

TEST_F(SettingTest, UncreatableFolderIsReported) {
    const std::string deep = (dir / "neni" / "tmp").string();
    // The parent of this folder is missing too and the folder is not created, so the load sends
    // 801 and then 800; AdrTmp keeps the path as read.
    TSetting s = loadFrom("[Adresare]\nTmp=" + deep + "\n");
    EXPECT_EQ(count(801, "Pracovní adresár neexistuje " + deep), 1);
    EXPECT_EQ(count(800, "Nemohu vytvorit " + deep), 1);
    EXPECT_EQ(s.AdrTmp, deep); // kept as read
}

TEST_F(SettingTest, MissingProgramFolderBecomesTheProgramsOwn) {
    const std::string gone = (dir / "neexistuje").string() + "/";
    // A program folder that does not exist gets message 801 and is replaced by the test folder
    // with its trailing separator.
    TSetting s = loadFrom("[Adresare]\nAktualni=" + gone + "\n");
    EXPECT_EQ(count(801, "Aktuální adresár je špatne nastaven " + gone), 1);
    EXPECT_EQ(s.AdrAktualni, slash(dir));
    EXPECT_FALSE(fs::exists(gone)); // the program folder is replaced, not created
}

TEST_F(SettingTest, WorkingCopyAndSlotIndexChecks) {
    TSetting s(dir);
    s.VypKrok = 0.2;
    s.SetKanal(6, 42);
    // A copy holds its own values: changing its VypKrok leaves s at 0.2, and the channel set
    // before copying comes along.
    TSetting copy = s;
    copy.VypKrok = 0.3;
    EXPECT_EQ(s.VypKrok, 0.2);
    EXPECT_EQ(copy.GetKanal(6), 42);
    // Slots are numbered 1 to 6, so 0 and 7 throw.
    EXPECT_THROW(s.GetKanal(0), std::out_of_range);
    EXPECT_THROW(s.SetZvypRez(7, 1.0), std::out_of_range);
}
