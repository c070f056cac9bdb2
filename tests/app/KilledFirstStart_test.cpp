// A kill during the first start never leaves a model database that later starts use or
// cannot open: the new database is built whole beside its place and renamed into it, a
// building cut short is removed at the next start, and a database that lacks the program's
// tables is reported by name with what it lacks and never used. Each kill moment is a
// second run of this test program (DISABLED_ZabityPrvniStart) that builds the database of
// a program folder and ends itself at a named stage of the building, as a kill would; the
// states a kill of an earlier version left are laid on disk directly.
#include "app/UZorvida.h"
#include "app/UdFIB.h"
#include "app/UdFbSchema.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/FirebirdTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr const char* PromennaSlozky = "ZORVIDA_ZABITI_SLOZKA";
constexpr const char* PromennaStadia = "ZORVIDA_ZABITI_STADIUM";
constexpr const char* PromennaPoctu = "ZORVIDA_ZABITI_POCET";
constexpr int KodZabiti = 77;
// The stage of a demo fill that a kill cuts in the middle, with half of it committed.
constexpr const char* UprostredNaplneni = "uprostred-naplneni";

fs::path ModelDb(const fs::path& slozka) {
    return slozka / "db" / "DolmiraZPO.fdb";
}

// Rows of each table of the schema; a table the database lacks is left out.
using TPocty = std::map<std::string, std::size_t>;
TPocty PoctyRadku(TFirebirdDb& db) {
    TPocty pocty;
    for (const std::string& table : ModelSchemaTables()) {
        TDbRows rows;
        std::string error;
        if (db.SelectAll(table, "", rows, error))
            pocty[table] = rows.size();
    }
    return pocty;
}

// The rows of a database the first start built without a kill.
const TPocty& UkazkovyPripad() {
    static const TPocty pocty = [] {
        static TTempFolder slozka;
        const TFbConnection conn = NewModelDatabase(slozka.Path());
        TFirebirdDb db;
        std::string error;
        EXPECT_TRUE(db.Open(conn, error)) << error;
        EXPECT_TRUE(LoadDemoData(db, error)) << error;
        return PoctyRadku(db);
    }();
    return pocty;
}

class ZabityPrvniStart : public ::testing::Test {
protected:
    void SetUp() override { UseProcessLockFolder(); }
    void TearDown() override {
        if (program)
            program->Shutdown();
    }

    fs::path Db() const { return ModelDb(folder.Path()); }

    // Runs the building of the program folder's new database in a process of its own that
    // ends at the count-th call of the stage; its exit code.
    int ZabijPriStavbe(const std::string& stadium, int pocet) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(PromennaSlozky, QString::fromStdString(folder.Path().string()));
        env.insert(PromennaStadia, QString::fromStdString(stadium));
        env.insert(PromennaPoctu, QString::number(pocet));
        QProcess kopie;
        kopie.setProcessEnvironment(env);
        kopie.setProcessChannelMode(QProcess::ForwardedChannels);
        kopie.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests",
                     "--gtest_filter=DISABLED_ZabityPrvniStart.*"});
        if (!kopie.waitForFinished(300000)) {
            kopie.kill();
            kopie.waitForFinished();
            return -1;
        }
        return kopie.exitStatus() == QProcess::NormalExit ? kopie.exitCode() : -1;
    }

    // The next start, as the program makes it.
    std::shared_ptr<TDMFIB> Spust() {
        program = std::make_unique<TZorvida>(TStartOptions{folder.Path(), "zorvida", {}, false});
        program->ModelDatabase = [](TDataGlobal& g) -> TModuleHolder {
            return ConnectModelDatabase(g);
        };
        program->Start();
        return program->Global()->ModelDb.lock();
    }

    // What the db folder holds beside the database.
    std::vector<std::string> Ostatni() const {
        std::vector<std::string> jine;
        for (const auto& e : fs::directory_iterator(Db().parent_path()))
            if (e.path() != Db())
                jine.push_back(e.path().filename().string());
        return jine;
    }

    // The program's log file (the main window takes the messages from the capture).
    std::string Log() const { return apptest::ReadText(folder.Path() / "zorvida.log"); }

    // The start runs on the whole demo case and nothing of the building is left.
    void UkazkovyPripadJeTam(const std::shared_ptr<TDMFIB>& modul) {
        ASSERT_NE(modul, nullptr);
        EXPECT_TRUE(modul->Connected()) << modul->Chyba();
        EXPECT_EQ(PoctyRadku(modul->Database()), UkazkovyPripad());
        EXPECT_EQ(Ostatni(), std::vector<std::string>{});
        for (const char* kod : {"[511]", "[512]", "[514]", "[708]", "[710]"})
            EXPECT_EQ(Log().find(kod), std::string::npos) << kod;
    }

    apptest::TempFolder folder;
    std::unique_ptr<TZorvida> program;
    TMessageCapture zpravy; // the message routine's sink while no main window is there
};

// A kill at each stage of the building, then a normal start: the demo case is there.
TEST_F(ZabityPrvniStart, AKillAtAnyStageOfTheBuildingLeavesNothingTheNextStartUses) {
    struct TPripad {
        const char* Stadium;
        int Pocet;
    };
    const TPripad pripady[] = {
        {"zalozena", 1},          // the empty database made
        {"tabulka", 1},           // the first table made
        {"tabulka", 10},          // half of the schema
        {"schema", 1},            // the schema made, no data
        {UprostredNaplneni, 1},   // half of the demo case committed
        {"naplnena", 1},          // filled, still connected
        {"zavrena", 1},           // closed, before the rename
        {"prejmenovana", 1},      // in place, its mark still on
    };
    ASSERT_GT(ModelSchemaTables().size(), 10U);
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(std::string(p.Stadium) + " " + std::to_string(p.Pocet));
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        ASSERT_EQ(ZabijPriStavbe(p.Stadium, p.Pocet), KodZabiti);
        const bool naMiste = std::string(p.Stadium) == "prejmenovana";
        EXPECT_EQ(fs::exists(Db()), naMiste);
        EXPECT_EQ(Ostatni().size(), naMiste ? 0U : 1U);
        UkazkovyPripadJeTam(Spust());
        program->Shutdown();
        program.reset();
    }
}

// What a kill of a first start left, then a normal start: a building cut short is removed
// and made again whole; a database in the place of the model database (an earlier
// version's cut creation) that lacks tables is named with what it lacks and never used.
TEST_F(ZabityPrvniStart, WhatAKilledBuildingLeftIsRemovedCompletedOrReported) {
    const std::vector<std::string> schema = SplitSqlScript(ModelSchemaScript());
    const std::vector<std::string> tabulky = ModelSchemaTables();
    const auto bezTabulek = [&](const std::vector<std::string>& chybejici) {
        std::vector<std::string> prikazy;
        if (chybejici.size() == tabulky.size())
            return prikazy; // the empty database alone
        for (const std::string& sql : schema)
            if (std::none_of(chybejici.begin(), chybejici.end(), [&](const std::string& t) {
                    return sql.find(" " + t + " ") != std::string::npos ||
                           sql.find(" " + t + "(") != std::string::npos;
                }))
                prikazy.push_back(sql);
        return prikazy;
    };
    struct TPripad {
        const char* Nazev;
        std::vector<std::string> Chybejici; // tables the database lacks
        bool Docasna;                       // a building under the temporary name
    };
    const std::vector<TPripad> pripady = {
        {"a building cut short in its schema", {"TOCEL", "STROJ"}, true},
        {"a building cut short before its data", {}, true},
        {"no tables", tabulky, false},
        {"some tables missing", {"TOCEL", "STROJ"}, false},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        fs::remove_all(folder.Path());
        fs::create_directories(Db().parent_path());
        const fs::path soubor = p.Docasna ? apptest::DocasnyZapisu(Db()) : Db();
        TCreateOptions volby;
        volby.Overwrite = p.Docasna;
        std::string error;
        ASSERT_TRUE(CreateFirebirdDatabase({soubor.string(), "SYSDBA", ""},
                                           bezTabulek(p.Chybejici), error, volby))
            << error;
        auto modul = Spust(); // the program's own: let go before it ends
        ASSERT_NE(modul, nullptr);
        if (p.Docasna) {
            UkazkovyPripadJeTam(modul);
            modul.reset();
            program->Shutdown();
            program.reset();
            continue;
        }
        std::string seznam;
        for (const std::string& t : tabulky)
            if (std::find(p.Chybejici.begin(), p.Chybejici.end(), t) != p.Chybejici.end())
                seznam += (seznam.empty() ? "" : ", ") + t;
        EXPECT_NE(Log().find("[710] Databáze " + Db().string() + " není úplná, chybí tabulky: " +
                             seznam + ";"),
                  std::string::npos)
            << Log();
        EXPECT_FALSE(modul->Connected());
        EXPECT_EQ(Log().find("[706]"), std::string::npos);
        EXPECT_NE(modul->Chyba().find(seznam), std::string::npos) << modul->Chyba();
        // Nothing is written back at exit: the tables it has stay empty.
        modul.reset();
        program->Shutdown();
        program.reset();
        TFirebirdDb db;
        ASSERT_TRUE(db.Open({Db().string(), "SYSDBA", ""}, error)) << error;
        TPocty prazdne;
        for (const std::string& t : tabulky)
            if (std::find(p.Chybejici.begin(), p.Chybejici.end(), t) == p.Chybejici.end())
                prazdne[t] = 0;
        EXPECT_EQ(PoctyRadku(db), prazdne);
    }
}

// A server database ("host:path") is never made nor renamed by the program, but one that
// lacks tables of the program is reported with them and not used either.
TEST(FirebirdServer, AServerDatabaseLackingTablesIsReportedAndNotUsed) {
    const char* host = std::getenv("ZORVIDA_FB_SERVER");
    const char* user = std::getenv("ZORVIDA_FB_USER");
    const char* password = std::getenv("ZORVIDA_FB_PASSWORD");
    if (!host || !*host || !user || !password)
        GTEST_SKIP() << "no Firebird server: test.sh starts one";
    UseProcessLockFolder();
    TTempFolder folder; // the server runs as another user: it must be able to write here
    fs::permissions(folder.Path(), fs::perms::all);
    const TFbConnection conn{std::string(host) + ":" + (folder.Path() / "server.fdb").string(),
                             user, password};
    std::vector<std::string> schema;
    for (const std::string& sql : SplitSqlScript(ModelSchemaScript()))
        if (sql.find(" TOCEL") == std::string::npos)
            schema.push_back(sql);
    std::string error;
    ASSERT_TRUE(CreateFirebirdDatabase(conn, schema, error)) << error;
    TMessageCapture zpravy;
    std::vector<std::string> ulozeno;
    {
        TDMFIB fib(folder.Path());
        fib.SetSaveSteps({{"Channels", [&](TModelDb&) {
                               ulozeno.push_back("Channels");
                               return true;
                           }}});
        fib.Connect(conn);
        EXPECT_FALSE(fib.Connected());
        fib.MarkChanged("Channels");
    }
    EXPECT_TRUE(zpravy.HasPart(710, "Databáze " + conn.Database +
                                        " není úplná, chybí tabulky: TOCEL; program pracuje bez "
                                        "databáze. Doplňte tabulky skriptem schématu"));
    EXPECT_FALSE(zpravy.HasCode(706));
    EXPECT_TRUE(ulozeno.empty());
    if (*password) {
        EXPECT_FALSE(zpravy.Mentions(password));
    }
}

// The second run: builds the database of the program folder it is given and ends itself,
// as a kill would, at the stage it is given.
TEST(DISABLED_ZabityPrvniStart, StavbaDatabaze) {
    const char* slozka = std::getenv(PromennaSlozky);
    const char* stadium = std::getenv(PromennaStadia);
    const char* pocet = std::getenv(PromennaPoctu);
    if (!slozka || !stadium || !pocet)
        GTEST_SKIP() << "run by ZabityPrvniStart";
    const std::string kde = stadium;
    const int kolikaty = std::atoi(pocet);
    int volani = 0;
    TDMFIB fib(fs::path(slozka) / "tmp");
    fib.SetStageHook([&](const char* s) {
        if (kde == s && ++volani >= kolikaty)
            std::_Exit(KodZabiti);
    });
    if (kde == UprostredNaplneni)
        fib.SetDemoHook([](TFirebirdDb& db) {
            std::vector<std::string> pulka = SplitSqlScript(DemoDataScript());
            pulka.resize(pulka.size() / 2);
            std::string error;
            if (db.ExecuteScript(pulka, error))
                std::_Exit(KodZabiti);
        });
    fib.Connect({ModelDb(slozka).string(), "SYSDBA", ""});
    std::_Exit(1); // the stage never came
}

} // namespace
