/*
 * Tests TDMFIB, the module that connects the model database, runs named load steps after Connect,
 * and runs named save steps in SaveModel and again when it is destroyed. Load and save steps are
 * lambdas over TModelDb, registered with SetLoadSteps and SetSaveSteps before Connect. The helpers
 * step and throwing build steps that record their names in a vector, so the tests can compare
 * which ones ran. Whether a save step runs depends on IsLoaded and MarkChanged. TCircuits and
 * ToMaterial round-trip real rows through SEKUNDAR and TOCEL, and a server test runs only when
 * three environment variables name a Firebird server.
 */
#include "app/UdData.h"
#include "app/UdFIB.h"
#include "model/UoMaterial.h"
#include "support/FirebirdTestSupport.h"

#include <QSqlDatabase>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

const std::string Czech = "Žluťoučký kůň";

// A stand-in for a model object kept in the table SEKUNDAR: circuit names, constructor
// defaults until loaded, saved with IDs from 1.
struct TCircuits {
    // Defaults survive a load from an empty table, which lets the tests tell a load that read rows
    // from one that found none.
    std::vector<std::string> Names = {"výchozí 1", "výchozí 2", "výchozí 3"};

    bool Load(TModelDb& db) {
        TDbRows rows;
        std::string error;
        // A read error throws. As FirstUnhandledLoadFailureEndsTheLoad shows, a throwing load step
        // ends the load and stays unloaded.
        if (!db.SelectAll("SEKUNDAR", "ID", rows, error))
            throw std::runtime_error(error);
        if (rows.empty())
            return true; // an empty table keeps the defaults
        // Names is cleared only when rows exist, so a table with one row replaces all three
        // defaults.
        Names.clear();
        for (const TDbRow& row : rows)
            Names.push_back(row.GetString("NAZEV"));
        return true;
    }

    bool Save(TModelDb& db) const {
        TDbRows rows;
        for (std::size_t i = 0; i < Names.size(); ++i) {
            TDbRow row;
            // IDs are positions plus one, so saving two names writes rows 1 and 2. Rewrite then
            // drops any stored row with another ID.
            row.SetInt("ID", static_cast<std::int64_t>(i + 1));
            row.SetString("NAZEV", Names[i]);
            rows.push_back(row);
        }
        std::string error;
        if (!db.Rewrite("SEKUNDAR", rows, error))
            throw std::runtime_error(error);
        return true;
    }
};

// Returns pairs of ID and name in ID order, so a whole table can be compared in one EXPECT_EQ.
std::vector<std::pair<std::int64_t, std::string>> circuitRows(TModelDb& db) {
    TDbRows rows;
    std::string error;
    EXPECT_TRUE(db.SelectAll("SEKUNDAR", "ID", rows, error)) << error;
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const TDbRow& row : rows)
        out.emplace_back(row.GetInt("ID"), row.GetString("NAZEV"));
    return out;
}

// Every row and column of every table, in ID order.
using TObsah = std::map<std::string, std::vector<std::map<std::string, TDbValue>>>;
// Snapshots every table of the open connection as column maps, so a before-and-after comparison
// catches any changed, added or lost value.
TObsah obsah(TFirebirdDb& db) {
    TObsah o;
    // With false, QSqlDatabase returns the connection the module already opened instead of opening
    // it.
    for (const QString& table : QSqlDatabase::database(db.ConnectionName(), false).tables()) {
        TDbRows rows;
        std::string error;
        EXPECT_TRUE(db.SelectAll(table.toStdString(), "ID", rows, error)) << error;
        auto& kept = o[table.toStdString()];
        for (const TDbRow& row : rows)
            kept.push_back(row.Columns());
    }
    return o;
}

// Builds a step that appends its name to ran and returns result. The vector ran is captured by
// reference and must outlive the step.
TDbStep step(const std::string& name, std::vector<std::string>& ran, bool result = true) {
    return {name, [name, &ran, result](TModelDb&) {
                ran.push_back(name);
                return result;
            }};
}

// Like step, but the step throws after recording itself, to test how the module handles an
// exception from a step.
TDbStep throwing(const std::string& name, std::vector<std::string>& ran, const std::string& what) {
    return {name, [name, &ran, what](TModelDb&) -> bool {
                ran.push_back(name);
                throw std::runtime_error(what);
            }};
}

class DMFIBTest : public ::testing::Test {
protected:
    void SetUp() override { UseProcessLockFolder(); }

    // Names a file in a db subfolder that does not exist yet, so the tests can see whether Connect
    // creates it.
    TFbConnection missingDatabase() const {
        return {(folder_.Path() / "db" / "DolmiraZPO.fdb").string(), "SYSDBA", "masterkey"};
    }

    // A path below a plain file: neither the folder nor the database can be made.
    TFbConnection unreachable() const {
        // Writes a plain file so that a path below it can never be a folder.
        const auto file = folder_.Path() / "soubor.txt";
        std::ofstream(file) << "x";
        return {(file / "db" / "x.fdb").string(), "SYSDBA", "Heslo-Tajne-42"};
    }

    TTempFolder folder_;
};

TEST_F(DMFIBTest, MissingDatabaseIsCreatedThenFilledByTheDemoHook) {
    const TFbConnection conn = missingDatabase();
    int demoCalls = 0;
    TMessageCapture messages;
    TDMFIB fib(folder_.Path());
    // The hook must run once, with an open connection, when the module has just created the
    // database.
    fib.SetDemoHook([&](TFirebirdDb& db) {
        ++demoCalls;
        EXPECT_TRUE(db.IsConnected());
    });
    fib.Connect(conn);
    EXPECT_TRUE(fib.Connected());
    EXPECT_TRUE(std::filesystem::exists(conn.Database));
    EXPECT_EQ(demoCalls, 1);
    EXPECT_TRUE(messages.Has(706, "Připojeno lokální databázi"));
    // Code 707 is expected on this creation path, alongside the connection message 706.
    EXPECT_TRUE(messages.HasCode(707));
    TDbRows rows;
    std::string error;
    // An empty order string selects without ordering. With the hook set, no demo rows are written,
    // so the table stays empty.
    EXPECT_TRUE(fib.Db().SelectAll("TECHNOLOGIE", "", rows, error)) << error;
    EXPECT_TRUE(rows.empty());

    fib.Connect(conn); // the database exists now: no second demo fill
    EXPECT_TRUE(fib.Connected());
    EXPECT_EQ(demoCalls, 1);
}

TEST_F(DMFIBTest, NewDatabaseWithTheBuiltInDemoScriptConnectsCleanly) {
    TMessageCapture messages;
    TDMFIB fib(folder_.Path());
    fib.Connect(missingDatabase());
    EXPECT_TRUE(fib.Connected());
    EXPECT_FALSE(messages.HasCode(514));
    EXPECT_FALSE(messages.HasCode(511));
    // The tables hold rows exactly when the program carries demo data.
    std::size_t rowCount = 0;
    const QStringList tables =
        QSqlDatabase::database(fib.Database().ConnectionName(), false).tables();
    // The same count of 21 tables that the schema script yields.
    EXPECT_EQ(tables.size(), 21);
    for (const QString& table : tables) {
        TDbRows rows;
        std::string error;
        EXPECT_TRUE(fib.Db().SelectAll(table.toStdString(), "", rows, error)) << error;
        rowCount += rows.size();
    }
    // Rows exist exactly when the compiled-in demo script holds statements, so the check holds
    // either way.
    EXPECT_EQ(rowCount > 0, !SplitSqlScript(DemoDataScript()).empty());
}

TEST_F(DMFIBTest, UnreachableDatabaseIsReportedAndTheLoadStillRuns) {
    std::vector<std::string> ran;
    TMessageCapture messages;
    TDMFIB fib(folder_.Path());
    // The load step is still called after a failed connection and sees a closed database.
    // Returning false leaves it unloaded.
    fib.SetLoadSteps({{"Channels", [&](TModelDb& db) {
                           ran.push_back("Channels");
                           EXPECT_FALSE(db.IsConnected());
                           return false;
                       }}});
    EXPECT_NO_THROW(fib.Connect(unreachable()));
    EXPECT_FALSE(fib.Connected());
    EXPECT_TRUE(messages.HasCode(708));
    // The message says why, as the database reports it.
    EXPECT_TRUE(
        messages.HasPart(511, "Chyba při připojení k databázi, zkontroluj cesty a opakuj: "));
    EXPECT_FALSE(messages.Has(511, "Chyba při připojení k databázi, zkontroluj cesty a opakuj: "));
    EXPECT_FALSE(messages.HasCode(706));
    EXPECT_EQ(ran, std::vector<std::string>{"Channels"});
    // The password from unreachable must not appear in any message.
    EXPECT_FALSE(messages.Mentions("Heslo-Tajne-42"));
}

TEST_F(DMFIBTest, FirstUnhandledLoadFailureEndsTheLoad) {
    std::vector<std::string> ran;
    TMessageCapture messages;
    TDMFIB fib(folder_.Path());
    // Trace: Channels returns false and the load goes on, and OstrikPlan succeeds. Valce throws,
    // which ends the load with message 512, so Jets never runs and only OstrikPlan counts as
    // loaded.
    fib.SetLoadSteps({step("Channels", ran, false), step("OstrikPlan", ran),
                      throwing("Valce", ran, "tabulka chybí"), step("Jets", ran)});
    fib.LoadModel();
    EXPECT_EQ(ran, (std::vector<std::string>{"Channels", "OstrikPlan", "Valce"}));
    EXPECT_TRUE(messages.Has(512, "Chyba při čtení dat z databáze"));
    EXPECT_FALSE(fib.IsLoaded("Channels"));
    EXPECT_TRUE(fib.IsLoaded("OstrikPlan"));
    EXPECT_FALSE(fib.IsLoaded("Valce"));
    EXPECT_FALSE(fib.IsLoaded("Jets"));
}

TEST_F(DMFIBTest, SaveWritesOnlyObjectsLoadedOrChangedAndGoesOnAfterAFailure) {
    const TFbConnection conn = NewModelDatabase(folder_.Path());
    std::vector<std::string> loaded, saved;
    TMessageCapture messages;
    {
        TDMFIB fib(folder_.Path());
        fib.SetLoadSteps({step("Channels", loaded), step("Mould", loaded),
                          step("Stroj", loaded, false), step("Slab", loaded, false),
                          step("Material", loaded)});
        // Channels, Mould and Material load, while Stroj and Slab return false. Slab is then
        // marked changed, so it is saved, while Stroj is neither loaded nor changed and is
        // skipped. Mould throws, is reported as 999, and saving goes on.
        fib.SetSaveSteps({step("Channels", saved), throwing("Mould", saved, "disk je plný"),
                          step("Stroj", saved), step("Slab", saved), step("Material", saved)});
        fib.Connect(conn);
        ASSERT_TRUE(fib.Connected());
        fib.MarkChanged("Slab");
        fib.SaveModel();
        EXPECT_EQ(saved, (std::vector<std::string>{"Channels", "Mould", "Slab", "Material"}));
        EXPECT_TRUE(messages.Has(999, "Vyjímka aplikace: disk je plný"));
        saved.clear();
    } // the module writes the model back once more when it is freed
    // The destructor saves again with the same selection, even though saved was cleared inside the
    // block.
    EXPECT_EQ(saved, (std::vector<std::string>{"Channels", "Mould", "Slab", "Material"}));
}

TEST_F(DMFIBTest, NothingIsSavedWhileNotConnected) {
    std::vector<std::string> ran;
    {
        TDMFIB fib(folder_.Path());
        fib.SetLoadSteps({step("Channels", ran)});
        fib.SetSaveSteps({step("Channels", ran), step("Slab", ran)});
        fib.Connect(unreachable());
        fib.MarkChanged("Slab");
        fib.SaveModel();
    }
    // Only the load step ran. SaveModel and the destructor write nothing while disconnected, even
    // for Slab marked changed.
    EXPECT_EQ(ran, std::vector<std::string>{"Channels"}); // the load only
}

TEST_F(DMFIBTest, EmptyDatabaseGetsTheCurrentRowsAndSavingTwiceKeepsThem) {
    const TFbConnection conn = NewModelDatabase(folder_.Path());
    TCircuits circuits;
    TDMFIB fib(folder_.Path());
    fib.SetLoadSteps({{"SekudarniChlazeni", [&](TModelDb& db) { return circuits.Load(db); }}});
    fib.SetSaveSteps({{"SekudarniChlazeni", [&](TModelDb& db) { return circuits.Save(db); }}});
    fib.Connect(conn);
    ASSERT_TRUE(fib.IsLoaded("SekudarniChlazeni"));
    // SEKUNDAR is empty in a new model database, so the load keeps all three defaults yet still
    // counts as loaded.
    EXPECT_EQ(circuits.Names.size(), 3u); // defaults kept
    const std::vector<std::pair<std::int64_t, std::string>> expected = {
        {1, "výchozí 1"}, {2, "výchozí 2"}, {3, "výchozí 3"}};
    fib.SaveModel();
    EXPECT_EQ(circuitRows(fib.Db()), expected);
    // A second save must not duplicate rows, since rows are written by ID.
    fib.SaveModel();
    EXPECT_EQ(circuitRows(fib.Db()), expected);

    // Two names after three: the rewrite removes row 3.
    circuits.Names = {Czech, "druhý"};
    fib.SaveModel();
    EXPECT_EQ(circuitRows(fib.Db()),
              (std::vector<std::pair<std::int64_t, std::string>>{{1, Czech}, {2, "druhý"}}));
    // Reconnecting runs the load steps again, and the Czech text reads back unchanged.
    fib.Connect(conn);
    EXPECT_EQ(circuits.Names, (std::vector<std::string>{Czech, "druhý"}));
}

// A model database made before the current steel had a column for its oxygen content: the
// connection adds the column, says so once, and every stored value stays; the steel loads
// from it, and its oxygen then comes back after a restart.
TEST_F(DMFIBTest, AnOlderDatabaseGainsTheOxygenColumnAndKeepsItsData) {
    // The first Connect creates the database. It is then made older by dropping column O from
    // TOCEL and setting C, so the load has a value to check.
    const TFbConnection conn = missingDatabase();
    TObsah pred;
    {
        TDMFIB fib(folder_.Path());
        fib.Connect(conn);
        ASSERT_TRUE(fib.Connected());
        std::string error;
        ASSERT_TRUE(fib.Database().ExecuteScript(
            {"ALTER TABLE TOCEL DROP O", "UPDATE TOCEL SET C = 0.1234"}, error))
            << error;
        // The snapshot is taken without column O, for comparison after the module adds the column
        // back.
        pred = obsah(fib.Database());
        ASSERT_EQ(pred["TOCEL"].size(), 1u);
    }
    const std::string zprava = "Do tabulky TOCEL doplněn sloupec O (obsah kyslíku)";
    // First pass at 0: the module adds the column with NULL, which loads as 0, and message 709
    // appears once. The steel then sets 0.5 and saves it on destruction, so the second pass reads
    // 0.5 with no 709.
    for (double kyslik : {0.0, 0.5}) {
        SCOPED_TRACE("oxygen " + std::to_string(kyslik));
        TMessageCapture messages;
        ToMaterial ocel;
        TDMFIB fib(folder_.Path());
        fib.SetLoadSteps({{"Material", [&](TModelDb& db) { return ocel.LoadFromDB(db); }}});
        fib.SetSaveSteps({{"Material", [&](TModelDb& db) { return ocel.SaveToDB(db); }}});
        fib.Connect(conn);
        ASSERT_TRUE(fib.Connected());
        EXPECT_EQ(messages.Count(709, zprava), kyslik == 0.0 ? 1 : 0); // the first time only
        EXPECT_FALSE(messages.HasCode(514));
        EXPECT_FALSE(messages.HasCode(777));
        ASSERT_TRUE(fib.IsLoaded("Material"));
        EXPECT_EQ(ocel.C(), 0.1234);
        EXPECT_EQ(ocel.Prvek(TPrvek::O), kyslik);
        if (kyslik == 0.0) {
            TObsah po = obsah(fib.Database());
            ASSERT_EQ(po["TOCEL"].size(), 1u);
            auto& radek = po["TOCEL"].front();
            ASSERT_TRUE(radek.count("O"));
            // The added column holds NULL in the stored row. Once it is removed, the snapshot must
            // equal the one taken before.
            EXPECT_TRUE(std::holds_alternative<std::monostate>(radek["O"]));
            radek.erase("O");
            EXPECT_TRUE(po == pred); // every other table, row and value as it was
        }
        ocel.SetPrvek(TPrvek::O, 0.5); // written at exit
    }
}

// Round trip against a Firebird server ("host:path"); test.sh starts one on 127.0.0.1.
TEST(FirebirdServer, ModelRoundTripThroughAServer) {
    const char* host = std::getenv("ZORVIDA_FB_SERVER");
    const char* user = std::getenv("ZORVIDA_FB_USER");
    const char* password = std::getenv("ZORVIDA_FB_PASSWORD");
    // Without all three variables, or with an empty host, the test is skipped.
    if (!host || !*host || !user || !password)
        GTEST_SKIP() << "no Firebird server: test.sh starts one with tests/firebird_server.sh "
                        "and sets ZORVIDA_FB_SERVER, ZORVIDA_FB_USER and ZORVIDA_FB_PASSWORD";
    UseProcessLockFolder();
    TTempFolder folder; // the server runs as another user: it must be able to write here
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    // The host:path form marks the database as remote rather than local.
    const TFbConnection conn{std::string(host) + ":" + (folder.Path() / "server.fdb").string(),
                             user, password};
    std::string error;
    // The database is made here from the schema script, because the module does not create server
    // databases, as the zero demo count checks.
    ASSERT_TRUE(CreateFirebirdDatabase(conn, SplitSqlScript(ModelSchemaScript()), error)) << error;

    TMessageCapture messages;
    TCircuits circuits;
    {
        TDMFIB fib(folder.Path());
        int demoCalls = 0;
        fib.SetDemoHook([&](TFirebirdDb&) { ++demoCalls; });
        fib.SetLoadSteps({{"SekudarniChlazeni", [&](TModelDb& db) { return circuits.Load(db); }}});
        fib.SetSaveSteps({{"SekudarniChlazeni", [&](TModelDb& db) { return circuits.Save(db); }}});
        fib.Connect(conn);
        ASSERT_TRUE(fib.Connected());
        EXPECT_TRUE(messages.Has(706, "Připojeno lokální databázi"));
        EXPECT_EQ(demoCalls, 0); // a server database is never created by the module
        circuits.Names = {Czech, "druhý", "třetí"};
        fib.SaveModel();
        fib.SaveModel();
        const std::vector<std::pair<std::int64_t, std::string>> expected = {
            {1, Czech}, {2, "druhý"}, {3, "třetí"}};
        EXPECT_EQ(circuitRows(fib.Db()), expected);

        TDbRow duplicate;
        duplicate.SetInt("ID", 1);
        // Two rows with ID 1 must fail and leave the three stored rows as they were.
        EXPECT_FALSE(fib.Db().Rewrite("SEKUNDAR", {duplicate, duplicate}, error));
        EXPECT_EQ(circuitRows(fib.Db()), expected);

        TDMData data(folder.Path());
        data.Connect(conn);
        EXPECT_TRUE(data.Connected());
        TFbConnection wrong = conn;
        // A wrong password makes the reconnect fail and leaves the results module disconnected.
        // The wrong password must not appear in any message.
        wrong.Password = std::string(password) + "x";
        data.Connect(wrong);
        EXPECT_FALSE(data.Connected());
        EXPECT_TRUE(messages.HasPart(
            511, "Chyba při připojení k databázi výsledků, zkontroluj cesty a opakuj: "));
        EXPECT_FALSE(messages.Mentions(wrong.Password));
    }
    circuits.Names.clear();
    // A fresh module, after the first one saved on destruction, reads the three names back from
    // the server.
    TDMFIB again(folder.Path());
    again.SetLoadSteps({{"SekudarniChlazeni", [&](TModelDb& db) { return circuits.Load(db); }}});
    again.Connect(conn);
    EXPECT_EQ(circuits.Names, (std::vector<std::string>{Czech, "druhý", "třetí"}));
    EXPECT_FALSE(messages.Mentions(password));
}

} // namespace
