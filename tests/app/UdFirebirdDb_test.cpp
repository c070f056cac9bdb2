/*
 * Tests TFirebirdDb, a row-level layer over a Qt SQL connection to Firebird, together with the
 * free functions for SQL scripts, database paths, the lock folder and database creation. Each
 * FirebirdDbTest gets a new model database in a temporary folder, and SetUp opens db_ on it. Rows
 * are TDbRow maps from column name to TDbValue, and fullRow fills every column from the table's Qt
 * record so a round trip covers all column types. Rewrite matches rows by ID, Write also deletes
 * named IDs and assigns new ones, and Select binds its values. A failed Rewrite returns false with
 * an error text and code 514, leaving the stored rows unchanged.
 */
#include "support/FirebirdTestSupport.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include <cstdlib>
#include <set>

// The Firebird client keeps character-set converters for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer suppressions, one rule per line, for leaks reported inside the two named
    // libraries.
    return "leak:libfbclient.so\nleak:libEngine12.so\n";
}

namespace {

const std::string Czech = "Žluťoučký kůň";
// A long text for the text blob of the grade data.
const std::string CzechBlob = Czech + " úpěl ďábelské ódy\n" + std::string(5000, 'x');

// The 21 tables of the model schema. SchemaHoldsTheTablesOfTheModel requires the open database to
// hold exactly these.
const std::set<std::string> ModelTables = {
    "KANALY",   "EXPERIMENT_TRYSKY", "TRYSKY_VR", "TRYSKY_MR", "TRYSKY_BOK",    "VALCE_VR",
    "VALCE_MR", "VALCE_BOK",         "MATERIAL",  "PRASKY",    "KRYSTALIZATOR", "KRYSTALIZATOR_ROZ",
    "TRYSKY",   "SEKUNDAR",          "STROJ",     "SEGMENTY",  "ROZMER",        "TECHNOLOGIE",
    "TOCEL",    "CHLADICIKRIVKA",    "PREHRATI"};

// Columns that fullRow writes with SetFlag rather than by type. OnlyCapitalAReadsTrue shows how
// such values read back.
const std::set<std::string> FlagColumns = {"UKLADAT", "SOCHORY", "NODEYES", "POCITAPRAVOU",
                                           "DESKOVYYES"};

class FirebirdDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn_ = NewModelDatabase(folder_.Path());
        std::string error;
        ASSERT_TRUE(db_.Open(conn_, error)) << error;
    }

    QSqlRecord columnsOf(const std::string& table) const {
        // With false, the connection db_ already opened is reused, not reopened.
        return QSqlDatabase::database(db_.ConnectionName(), false)
            .record(QString::fromStdString(table));
    }

    // A row holding a value in every column of the table: flags "A", Czech texts, and
    // numbers that tell the columns apart.
    TDbRow fullRow(const std::string& table, std::int64_t id) const {
        TDbRow row;
        const QSqlRecord record = columnsOf(table);
        for (int i = 0; i < record.count(); ++i) {
            const std::string name = record.fieldName(i).toStdString();
            const int type = record.field(i).metaType().id();
            // ID and the flag columns are checked before the type, so they get their own values
            // whatever type the record reports.
            if (name == "ID")
                row.SetInt(name, id);
            else if (FlagColumns.count(name))
                row.SetFlag(name, true);
            else if (type == QMetaType::Int)
                row.SetInt(name, 100 + i);
            else if (type == QMetaType::Double)
                row.SetDouble(name, i + 0.125);
            else if (type == QMetaType::QString)
                row.SetString(name, Czech);
            else
                row.SetString(name, CzechBlob);
        }
        return row;
    }

    // The row read holds the written values and NULL in every other column.
    static void expectSameValues(const TDbRow& read, const TDbRow& written) {
        // Every column read but not written must be NULL. The second loop then checks that no
        // written column is missing from the read.
        for (const auto& [name, value] : read.Columns()) {
            if (written.Has(name))
                EXPECT_EQ(value, written.Columns().at(name)) << name;
            else
                EXPECT_TRUE(read.IsNull(name)) << name;
        }
        for (const auto& column : written.Columns())
            EXPECT_TRUE(read.Has(column.first)) << column.first;
    }

    TDbRows selectAll(const std::string& table, const std::string& order = "ID") {
        TDbRows rows;
        std::string error;
        EXPECT_TRUE(db_.SelectAll(table, order, rows, error)) << error;
        return rows;
    }

    static TDbRow circuit(std::int64_t id, const std::string& name) {
        TDbRow row;
        row.SetInt("ID", id);
        row.SetString("NAZEV", name);
        // PRUTOK and POCETTRYSEK derive from id, so id 2 gives 20.0 and 3, and each row can be
        // recognised by its values. TLAK is left unset.
        row.SetDouble("PRUTOK", 10.0 * static_cast<double>(id));
        row.SetInt("POCETTRYSEK", id + 1);
        return row;
    }

    TTempFolder folder_;
    TFbConnection conn_;
    TFirebirdDb db_;
};

TEST_F(FirebirdDbTest, SchemaHoldsTheTablesOfTheModel) {
    const QStringList tables = QSqlDatabase::database(db_.ConnectionName(), false).tables();
    std::set<std::string> names;
    for (const QString& t : tables)
        names.insert(t.toStdString());
    EXPECT_EQ(names, ModelTables);
    EXPECT_TRUE(columnsOf("TRYSKY_BOK").contains("SEGMENT"));
    EXPECT_TRUE(columnsOf("CHLADICIKRIVKA").contains("MIN"));
    EXPECT_TRUE(columnsOf("CHLADICIKRIVKA").contains("MAX"));
    EXPECT_EQ(columnsOf("MATERIAL").count(), 9 + 18 * 3 + 2);
    EXPECT_EQ(columnsOf("KANALY").count(), 22);
}

TEST_F(FirebirdDbTest, EveryTableKeepsCzechTextFlagsAndNumbers) {
    for (const std::string& table : ModelTables) {
        SCOPED_TRACE(table);
        const TDbRow written = fullRow(table, 1);
        std::string error;
        // One full row per table. The row read back must equal the written map exactly, every
        // column included.
        ASSERT_TRUE(db_.Rewrite(table, {written}, error)) << error;
        const TDbRows rows = selectAll(table);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Columns(), written.Columns());
    }
    const TDbRow material = selectAll("MATERIAL").at(0);
    EXPECT_EQ(material.GetString("DATA"), CzechBlob);
    EXPECT_EQ(material.GetString("NAZEV"), Czech);
    EXPECT_EQ(selectAll("TRYSKY_VR").at(0).GetDouble("SEGMENT"),
              columnsOf("TRYSKY_VR").indexOf("SEGMENT") + 0.125);
    EXPECT_TRUE(selectAll("STROJ").at(0).GetFlag("SOCHORY"));
}

TEST_F(FirebirdDbTest, RewriteLeavesExactlyTheNewRows) {
    std::string error;
    TDbRows old;
    for (int id = 1; id <= 5; ++id)
        old.push_back(circuit(id, "starý " + std::to_string(id)));
    // Five rows, then three with IDs 1 to 3. Rows 4 and 5 must go, and the kept rows take the new
    // values.
    ASSERT_TRUE(db_.Rewrite("SEKUNDAR", old, error)) << error;

    const TDbRows fresh = {circuit(1, "okruh 1"), circuit(2, "okruh 2"), circuit(3, "okruh 3")};
    ASSERT_TRUE(db_.Rewrite("SEKUNDAR", fresh, error)) << error;
    const TDbRows rows = selectAll("SEKUNDAR");
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].GetInt("ID"), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].GetString("NAZEV"), "okruh " + std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(rows[i].GetDouble("PRUTOK"), 10.0 * static_cast<double>(i + 1));
        EXPECT_EQ(rows[i].GetInt("POCETTRYSEK"), static_cast<std::int64_t>(i + 2));
        // Neither rewrite wrote TLAK, so it stays NULL.
        EXPECT_TRUE(rows[i].IsNull("TLAK"));
    }
}

// Rows are matched by ID: a kept row changes only in the columns written (a NULL text
// written empty stays NULL), a row not written goes, a new one comes with NULL elsewhere.
TEST_F(FirebirdDbTest, RewriteKeepsEveryColumnTheRowsDoNotCarry) {
    std::string error;
    const TDbRows stored = {fullRow("SEGMENTY", 1), fullRow("SEGMENTY", 2), fullRow("SEGMENTY", 3)};
    ASSERT_TRUE(db_.Rewrite("SEGMENTY", stored, error)) << error;
    // Rows 1 to 3 are stored full, then row 3's NAZEV and KOTA_START are set to NULL directly in
    // SQL.
    ASSERT_TRUE(db_.ExecuteScript({"UPDATE SEGMENTY SET NAZEV = NULL, KOTA_START = NULL "
                                   "WHERE ID = 3"},
                                  error))
        << error;
    TDbRows written;
    // Written IDs are 3, 1 and 4. ID 2 is not named and is removed, and ID 4 is new. Only NAZEV
    // and KOTA_START are written, with NAZEV empty except for row 1.
    for (std::int64_t id : {3, 1, 4}) {
        TDbRow& row = written.emplace_back();
        row.SetInt("ID", id);
        row.SetString("NAZEV", id == 1 ? "nový" : "");
        row.SetDouble("KOTA_START", 0.0);
    }
    ASSERT_TRUE(db_.Rewrite("SEGMENTY", written, error)) << error;
    const TDbRows rows = selectAll("SEGMENTY");
    ASSERT_EQ(rows.size(), 3u);

    TDbRow first = stored[0];
    first.SetString("NAZEV", "nový");
    first.SetDouble("KOTA_START", 0.0);
    // Row 1 keeps every other column from stored and takes the two written values.
    EXPECT_EQ(rows[0].Columns(), first.Columns());
    // Row 3 is compared with stored[2], adjusted for the two columns written after the SQL update.
    TDbRow third = stored[2];
    third.Set("NAZEV", std::monostate{}); // read as empty text, written empty
    third.SetDouble("KOTA_START", 0.0);   // numbers as written: readers differ on NULL
    EXPECT_EQ(rows[1].Columns(), third.Columns());
    // Row 4 is new, so only its written columns hold values and the rest are NULL.
    expectSameValues(rows[2], written[2]);
}

// A write keeps the stored rows it does not name, removes those it is told to, and gives
// a new row an ID above every stored and written one.
TEST_F(FirebirdDbTest, AWriteKeepsUnnamedRowsAndGivesANewRowAFreshId) {
    std::string error;
    // Stored IDs are 3, 9 and 4, so the highest is 9.
    ASSERT_TRUE(db_.Rewrite("SEKUNDAR", {circuit(3, "tři"), circuit(9, "devět"), circuit(4, "čtyři")},
                            error))
        << error;
    TDbRow novy;
    novy.SetString("NAZEV", "nový");
    // This write updates ID 4, adds a row without an ID and deletes ID 3. The new row gets 10, one
    // above the largest ID, 9. ID 9 is not named and stays.
    const TDbTableWrite write{"SEKUNDAR", {circuit(4, "čtyři znovu"), novy}, {3}, false, {}};
    ASSERT_TRUE(db_.Write({write}, error)) << error;
    const TDbRows rows = selectAll("SEKUNDAR");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].GetInt("ID"), 4);
    EXPECT_EQ(rows[0].GetString("NAZEV"), "čtyři znovu");
    EXPECT_EQ(rows[1].GetInt("ID"), 9);
    EXPECT_EQ(rows[1].GetString("NAZEV"), "devět");
    EXPECT_EQ(rows[2].GetInt("ID"), 10);
    EXPECT_EQ(rows[2].GetString("NAZEV"), "nový");
}

TEST_F(FirebirdDbTest, ChannelsKeepTheirOwnIds) {
    TDbRows channels;
    // IDs 493, 0 and 7 are stored as given, including 0, and are not renumbered.
    for (std::int64_t id : {493, 0, 7}) {
        TDbRow row;
        row.SetInt("ID", id);
        row.SetString("NAZEV", "kanál " + std::to_string(id));
        row.SetFlag("UKLADAT", id == 7);
        channels.push_back(row);
    }
    std::string error;
    ASSERT_TRUE(db_.Rewrite("KANALY", channels, error)) << error;
    // Ascending order gives 0, 7, 493.
    const TDbRows rows = selectAll("KANALY", "ID ASC");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].GetInt("ID"), 0);
    EXPECT_EQ(rows[1].GetInt("ID"), 7);
    EXPECT_EQ(rows[2].GetInt("ID"), 493);
    EXPECT_EQ(rows[2].GetString("NAZEV"), "kanál 493");
    EXPECT_FALSE(rows[0].GetFlag("UKLADAT"));
    EXPECT_TRUE(rows[1].GetFlag("UKLADAT"));
}

TEST_F(FirebirdDbTest, SavingTwiceLeavesTheSameRows) {
    const TDbRows rows = {fullRow("TECHNOLOGIE", 1), fullRow("TECHNOLOGIE", 2)};
    std::string error;
    ASSERT_TRUE(db_.Rewrite("TECHNOLOGIE", rows, error)) << error;
    const TDbRows once = selectAll("TECHNOLOGIE");
    ASSERT_TRUE(db_.Rewrite("TECHNOLOGIE", rows, error)) << error;
    const TDbRows twice = selectAll("TECHNOLOGIE");
    ASSERT_EQ(twice.size(), 2u);
    for (std::size_t i = 0; i < twice.size(); ++i) {
        // A second rewrite of the same rows must change nothing.
        EXPECT_EQ(once[i].Columns(), twice[i].Columns());
        EXPECT_EQ(twice[i].Columns(), rows[i].Columns());
    }
}

struct TBadRow {
    const char* what;
    TDbRow row;
};

TEST_F(FirebirdDbTest, FailureInTheMiddleOfARewriteKeepsTheOldRows) {
    TDbRow unknownColumn = circuit(2, "nový 2");
    unknownColumn.SetDouble("NEEXISTUJE", 1.0);
    TDbRow textInNumber = circuit(2, "nový 2");
    textInNumber.SetString("PRUTOK", "není číslo");
    // Each bad row sits between two good ones, so the failure comes mid-rewrite. The duplicate
    // case repeats ID 1 from the first row.
    const TBadRow cases[] = {{"duplicate ID", circuit(1, "nový 1 znovu")},
                             {"unknown column", unknownColumn},
                             {"text in a number column", textInNumber}};
    std::string error;
    // Old rows carry only four columns, so they are compared with expectSameValues, which requires
    // the rest to stay NULL.
    const TDbRows old = {circuit(1, "starý 1"), circuit(2, "starý 2"), circuit(3, "starý 3")};
    ASSERT_TRUE(db_.Rewrite("SEKUNDAR", old, error)) << error;
    for (const TBadRow& c : cases) {
        SCOPED_TRACE(c.what);
        TMessageCapture messages;
        error.clear();
        EXPECT_FALSE(
            db_.Rewrite("SEKUNDAR", {circuit(1, "nový 1"), c.row, circuit(3, "nový 3")}, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(messages.HasCode(514));
        const TDbRows rows = selectAll("SEKUNDAR");
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < rows.size(); ++i)
            expectSameValues(rows[i], old[i]);
    }
}

TEST_F(FirebirdDbTest, OnlyCapitalAReadsTrue) {
    // Only the exact text A reads true. Lower case, N, empty text and NULL all read false.
    const std::pair<TDbValue, bool> cases[] = {{std::string("A"), true},
                                               {std::string("a"), false},
                                               {std::string("N"), false},
                                               {std::string(""), false},
                                               {std::monostate{}, false}};
    TDbRows rows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TDbRow row;
        row.SetInt("ID", static_cast<std::int64_t>(i + 1));
        row.Set("NODEYES", cases[i].first);
        rows.push_back(row);
    }
    std::string error;
    ASSERT_TRUE(db_.Rewrite("ROZMER", rows, error)) << error;
    const TDbRows read = selectAll("ROZMER");
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].GetFlag("NODEYES"), cases[i].second) << "row " << i + 1;
}

TEST_F(FirebirdDbTest, CoolingCurvesOfOneCurveAndThicknessOrderedByCircuit) {
    struct Curve {
        int id, krivka, rozmer, okruh;
    };
    // Only rows with KRIVKA 2 and ROZMER 250 match: IDs 1, 3, 5 and 7. IDs 2 and 6 differ in
    // KRIVKA and ID 4 in ROZMER. Ordered by OKRUH (1, 2, 3, 13) they give IDs 3, 5, 1, 7, and 13
    // coming last shows the order is numeric.
    const Curve curves[] = {{1, 2, 250, 3}, {2, 1, 250, 1}, {3, 2, 250, 1}, {4, 2, 180, 2},
                            {5, 2, 250, 2}, {6, 3, 250, 1}, {7, 2, 250, 13}};
    TDbRows rows;
    for (const Curve& c : curves) {
        TDbRow row;
        row.SetInt("ID", c.id);
        row.SetInt("KRIVKA", c.krivka);
        row.SetInt("ROZMER", c.rozmer);
        row.SetInt("OKRUH", c.okruh);
        row.SetDouble("MIN", 0.5 * c.id);
        row.SetDouble("MAX", 2.0 * c.id);
        row.SetString("NAZEV", "křivka");
        rows.push_back(row);
    }
    std::string error;
    ASSERT_TRUE(db_.Rewrite("CHLADICIKRIVKA", rows, error)) << error;

    TDbRows selected;
    ASSERT_TRUE(db_.Select("CHLADICIKRIVKA",
                           {{"KRIVKA", std::int64_t{2}}, {"ROZMER", std::int64_t{250}}}, "OKRUH",
                           selected, error))
        << error;
    std::vector<std::int64_t> ids, circuits;
    for (const TDbRow& r : selected) {
        ids.push_back(r.GetInt("ID"));
        circuits.push_back(r.GetInt("OKRUH"));
        EXPECT_DOUBLE_EQ(r.GetDouble("MIN"), 0.5 * static_cast<double>(r.GetInt("ID")));
        EXPECT_DOUBLE_EQ(r.GetDouble("MAX"), 2.0 * static_cast<double>(r.GetInt("ID")));
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 5, 1, 7}));
    EXPECT_EQ(circuits, (std::vector<std::int64_t>{1, 2, 3, 13}));

    // Before the parameters match anything the select is empty.
    ASSERT_TRUE(db_.Select("CHLADICIKRIVKA",
                           {{"KRIVKA", std::int64_t{0}}, {"ROZMER", std::int64_t{0}}}, "OKRUH",
                           selected, error));
    EXPECT_TRUE(selected.empty());
}

TEST_F(FirebirdDbTest, ValuesAreBoundNeverPastedIntoTheStatement) {
    std::string error;
    ASSERT_TRUE(db_.Rewrite("STROJ", {fullRow("STROJ", 1)}, error)) << error;
    // Text that would alter the statement if pasted into it. The select must treat it only as a
    // value, finding row 2, and both rows must remain.
    const std::string hostile = "x' OR '1'='1'; DELETE FROM STROJ; --";
    TDbRow row = fullRow("STROJ", 2);
    row.SetString("NAZEV", hostile);
    ASSERT_TRUE(db_.Rewrite("STROJ", {fullRow("STROJ", 1), row}, error)) << error;

    TDbRows rows;
    ASSERT_TRUE(db_.Select("STROJ", {{"NAZEV", hostile}}, "", rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetInt("ID"), 2);
    EXPECT_EQ(selectAll("STROJ").size(), 2u);
}

TEST_F(FirebirdDbTest, NamesThatAreNotPlainIdentifiersAreRefused) {
    TDbRows rows;
    std::string error;
    // Each call puts non-identifier text where a name is expected: the table, the order, the order
    // direction and a column. Lower-case stroj is refused too.
    EXPECT_FALSE(db_.Select("STROJ; DELETE FROM STROJ", {}, "", rows, error));
    EXPECT_FALSE(db_.Select("STROJ", {}, "ID; DELETE FROM STROJ", rows, error));
    EXPECT_FALSE(db_.Select("STROJ", {}, "ID SIDEWAYS", rows, error));
    EXPECT_FALSE(db_.Select("STROJ", {{"NAZEV = NAZEV OR 1", std::int64_t{1}}}, "", rows, error));
    EXPECT_FALSE(db_.Select("stroj", {}, "", rows, error));
    // Text where a number is kept would match 0 once the driver converted it.
    EXPECT_FALSE(db_.Select("STROJ", {{"PROUD", std::string("abc")}}, "", rows, error));
    // An unknown column name is refused as well.
    EXPECT_FALSE(db_.Select("STROJ", {{"NEEXISTUJE", std::int64_t{0}}}, "", rows, error));
    TDbRow bad;
    bad.SetInt("ID", 1);
    // A column name carrying quotes and SQL. Rewrite refuses it and reports 514.
    bad.SetString("NAZEV\") VALUES ('x')--", "x");
    TMessageCapture messages;
    EXPECT_FALSE(db_.Rewrite("STROJ", {bad}, error));
    EXPECT_TRUE(messages.HasCode(514));
}

TEST_F(FirebirdDbTest, NothingIsReadOrWrittenWhenClosed) {
    // After Close, reads and writes fail with an error text.
    db_.Close();
    EXPECT_FALSE(db_.IsConnected());
    TDbRows rows;
    std::string error;
    EXPECT_FALSE(db_.SelectAll("STROJ", "ID", rows, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(db_.Rewrite("STROJ", {fullRow("STROJ", 1)}, error));
}

TEST_F(FirebirdDbTest, ScriptRunsAsOneTransaction) {
    std::string error;
    // The second insert repeats ID 1 and fails, and the first insert is undone with it, so the
    // table stays empty.
    EXPECT_FALSE(db_.ExecuteScript({"INSERT INTO PRASKY (ID, NAZEV) VALUES (1, 'prášek')",
                                    "INSERT INTO PRASKY (ID, NAZEV) VALUES (1, 'znovu')"},
                                   error));
    EXPECT_TRUE(selectAll("PRASKY").empty());
    ASSERT_TRUE(db_.ExecuteScript({"INSERT INTO PRASKY (ID, NAZEV) VALUES (1, 'prášek')"}, error))
        << error;
    EXPECT_EQ(selectAll("PRASKY").at(0).GetString("NAZEV"), "prášek");
}

TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments) {
    // Semicolons inside a line comment, a quoted text with a doubled quote, a block comment and a
    // quoted name do not split. The empty statements from ;; and the trailing blanks are dropped,
    // leaving three.
    const auto statements = SplitSqlScript(
        "-- comment; with a semicolon\n"
        "CREATE TABLE A (\"MIN\" INTEGER);\n"
        "INSERT INTO A VALUES ('a;b''c'); /* block; comment */ INSERT INTO \"A;B\" VALUES (1)\n"
        ";;  \n");
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0], "CREATE TABLE A (\"MIN\" INTEGER)");
    EXPECT_EQ(statements[1], "INSERT INTO A VALUES ('a;b''c')");
    EXPECT_EQ(statements[2], "INSERT INTO \"A;B\" VALUES (1)");
}

TEST(SqlScript, SchemaScriptIsCompiledIn) {
    const auto statements = SplitSqlScript(ModelSchemaScript());
    const auto tables =
        std::count_if(statements.begin(), statements.end(),
                      [](const std::string& s) { return s.rfind("CREATE TABLE", 0) == 0; });
    // Matches the 21 tables in ModelTables.
    EXPECT_EQ(tables, 21);
}

TEST(DatabasePath, PlainPathIsLocalHostPathIsAServer) {
    EXPECT_TRUE(IsLocalDatabasePath("/srv/db/DolmiraZPO.fdb"));
    EXPECT_TRUE(IsLocalDatabasePath("db/DolmiraZPO.fdb"));
    EXPECT_TRUE(IsLocalDatabasePath("/srv/a:b.fdb"));
    EXPECT_FALSE(IsLocalDatabasePath("127.0.0.1:/srv/db/DolmiraZPO.fdb"));
    EXPECT_FALSE(IsLocalDatabasePath("dbserver:DolmiraZPO"));
    // Server names pass through unchanged. Local names become absolute and normalised against the
    // current folder, so db/../db/x.fdb becomes the current folder plus db/x.fdb.
    EXPECT_EQ(FirebirdDatabaseName("127.0.0.1:/srv/x.fdb"), "127.0.0.1:/srv/x.fdb");
    EXPECT_EQ(FirebirdDatabaseName("db/../db/x.fdb"),
              (std::filesystem::current_path() / "db/x.fdb").string());
}

TEST(DatabasePath, LockFolderIsSetUnderTheTemporaryFolderOnlyWhenUnset) {
    UseProcessLockFolder();
    // UseProcessLockFolder runs first, so FIREBIRD_LOCK is set when read here. Its value is put
    // back at the end.
    const std::string saved = std::getenv("FIREBIRD_LOCK");
    TTempFolder tmp;
    unsetenv("FIREBIRD_LOCK");
    EnsureFirebirdLockFolder(tmp.Path());
    const char* set = std::getenv("FIREBIRD_LOCK");
    const std::string chosen = set ? set : "";
    EXPECT_EQ(chosen, (tmp.Path() / "firebird").string());
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "firebird"));
    // A second call with another folder leaves the already set value alone.
    EnsureFirebirdLockFolder(tmp.Path() / "other");
    EXPECT_EQ(std::string(std::getenv("FIREBIRD_LOCK")), chosen);
    setenv("FIREBIRD_LOCK", saved.c_str(), 1);
}

TEST(DatabaseCreation, FailureNamesNoPassword) {
    UseProcessLockFolder();
    TTempFolder tmp;
    // The password contains a quote, and it must not appear in the error text.
    const std::string secret = "Tajn3'Heslo";
    TFbConnection conn{(tmp.Path() / "missing-folder" / "x.fdb").string(), "SYSDBA", secret};
    std::string error;
    EXPECT_FALSE(CreateFirebirdDatabase(conn, SplitSqlScript(ModelSchemaScript()), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find(secret), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(conn.Database));
}

TEST(DatabaseCreation, BadStatementLeavesNoDatabaseBehind) {
    UseProcessLockFolder();
    TTempFolder tmp;
    TFbConnection conn{(tmp.Path() / "x.fdb").string(), "SYSDBA", ""};
    std::string error;
    // The second statement is incomplete, so creation fails and no database file may remain.
    EXPECT_FALSE(
        CreateFirebirdDatabase(conn, {"CREATE TABLE A (ID INTEGER)", "CREATE TABLE"}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(conn.Database));
}

} // namespace
