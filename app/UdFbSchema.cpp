/*
 * Splits SQL scripts into statements, creates and fills new Firebird database files through the
 * client's C interface, checks and extends the model schema of a connected database, and controls
 * the client's shutdown. Creation builds a parameter block from the connection and creates the
 * file. It then runs each split statement in its own transaction and drops the file when one
 * fails. Error texts from the engine are stripped of the password before they leave. The table
 * list for the completeness check is read back from the same compiled schema script that creation
 * uses, so the two stay in step.
 */
#include "app/UdFbSchema.h"

#include "app/UdFirebirdDb.h"

#include "model/UoDef.h"

#include <UdSqlScripts.h>
#include <ibase.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace {

// Length of the quoted text starting at script[pos] (a '...' or "..." with doubled quotes).
std::size_t quotedLength(std::string_view script, std::size_t pos) {
    const char quote = script[pos];
    std::size_t i = pos + 1;
    while (i < script.size()) {
        if (script[i] == quote) {
            // A doubled quote stands for one quote inside the text: for 'it''s' at pos 0, the pair
            // at 3 and 4 is skipped and the closing quote at 6 gives length 7.
            if (i + 1 < script.size() && script[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1 - pos;
        }
        ++i;
    }
    // An unclosed quote runs to the end of the script.
    return script.size() - pos;
}

std::string trimmed(const std::string& s) {
    // An all-blank string has no first non-blank character and gives an empty result.
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Only ASCII letters change; the bytes of UTF-8 characters are left as they are.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string statusText(const ISC_STATUS* status) {
    std::string text;
    char buf[1024];
    const ISC_STATUS* vector = status;
    // fb_interpret advances vector past each message it formats, and the messages are joined with
    // "; ".
    while (fb_interpret(buf, sizeof buf, &vector) > 0) {
        if (!text.empty())
            text += "; ";
        text += buf;
    }
    return text.empty() ? "unknown Firebird error" : text;
}

// Firebird echoes parts of a failing statement; the password must never leave here.
std::string withoutSecret(std::string text, const std::string& secret) {
    if (secret.empty())
        return text;
    // Each occurrence is replaced, and the next search starts where the replacement begins.
    for (auto pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos))
        text.replace(pos, secret.size(), "***");
    return text;
}

// A database parameter block item of text.
void addText(std::string& dpb, char tag, const std::string& value) {
    dpb += tag;
    // The length takes one byte, so the value is cut at 255 bytes: user "abc" becomes tag, 3, 'a',
    // 'b', 'c'.
    dpb += static_cast<char>(std::min<std::size_t>(value.size(), 255));
    dpb.append(value, 0, std::min<std::size_t>(value.size(), 255));
}

// A database parameter block item of a number, four bytes, least significant first.
void addNumber(std::string& dpb, char tag, std::uint32_t value) {
    dpb += tag;
    dpb += static_cast<char>(4);
    for (int i = 0; i < 4; ++i)
        dpb += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string createParameters(const TFbConnection& conn, bool overwrite) {
    // The block starts with its version byte; user and password are left out when empty.
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    if (!conn.User.empty())
        addText(dpb, isc_dpb_user_name, conn.User);
    if (!conn.Password.empty())
        addText(dpb, isc_dpb_password, conn.Password);
    addNumber(dpb, isc_dpb_page_size, 8192);
    addNumber(dpb, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    addText(dpb, isc_dpb_set_db_charset, "UTF8");
    addText(dpb, isc_dpb_lc_ctype, "UTF8");
    if (overwrite)
        addNumber(dpb, isc_dpb_overwrite, 1);
    return dpb;
}

bool runStatement(isc_db_handle& db, const std::string& sql, std::string& error) {
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    // Each statement gets its own transaction, executed as dialect 3 and committed before the next
    // one, so a later failure leaves earlier statements committed.
    if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr) == 0 &&
        isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), 3, nullptr) == 0 &&
        isc_commit_transaction(status, &tr) == 0)
        return true;
    error = statusText(status);
    if (tr) {
        // The rollback's own status is discarded, so error keeps the reason of the original
        // failure.
        ISC_STATUS_ARRAY ignored{};
        isc_rollback_transaction(ignored, &tr);
    }
    return false;
}

} // namespace

std::vector<std::string> SplitSqlScript(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    std::size_t i = 0;
    auto flush = [&] {
        std::string s = trimmed(current);
        if (!s.empty())
            statements.push_back(std::move(s));
        current.clear();
    };
    while (i < script.size()) {
        const char c = script[i];
        // A quoted text is copied whole, so a ';' or "--" inside it neither splits nor cuts:
        // "a;'x;y'" gives "a" and "'x;y'".
        if (c == '\'' || c == '"') {
            const std::size_t n = quotedLength(script, i);
            current.append(script.substr(i, n));
            i += n;
        } else if (script.compare(i, 2, "--") == 0) {
            // The newline is left in place and copied on the next pass, so words on either side of
            // a line comment stay apart.
            i = std::min(script.find('\n', i), script.size());
        } else if (script.compare(i, 2, "/*") == 0) {
            const auto end = script.find("*/", i + 2);
            i = end == std::string_view::npos ? script.size() : end + 2;
            // A space stands for the block comment so the words on its two sides do not join; an
            // unclosed comment drops the rest of the script.
            current += ' ';
        } else if (c == ';') {
            flush();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement needs no closing ';'.
    flush();
    return statements;
}

std::string_view ModelSchemaScript() {
    return ModelSchemaSql;
}

std::string_view DemoDataScript() {
    return DemoDataSql;
}

bool CreateFirebirdDatabase(const TFbConnection& conn, const std::vector<std::string>& statements,
                            std::string& error, const TCreateOptions& options) {
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const std::string name = FirebirdDatabaseName(conn.Database);
    const std::string dpb = createParameters(conn, options.Overwrite);
    if (isc_create_database(status, 0, name.c_str(), &db, static_cast<short>(dpb.size()),
                            dpb.data(), 0) != 0) {
        error = withoutSecret(statusText(status), conn.Password);
        return false;
    }
    std::size_t done = 0;
    // Progress sees 0 once the empty file exists, then 1, 2 and 3 for a script of three
    // statements.
    if (options.Progress)
        options.Progress(done);
    for (const std::string& sql : statements) {
        if (!runStatement(db, sql, error)) {
            error = withoutSecret(error, conn.Password);
            // The half-made file is dropped; when dropping fails, the handle is at least detached.
            if (isc_drop_database(status, &db) != 0)
                isc_detach_database(status, &db);
            return false;
        }
        if (options.Progress)
            options.Progress(++done);
    }
    isc_detach_database(status, &db);
    return true;
}

std::vector<std::string> ModelSchemaTables() {
    std::vector<std::string> tables;
    for (const std::string& sql : SplitSqlScript(ModelSchemaScript())) {
        std::istringstream words(sql);
        std::string create, table, name;
        // Only the first three words are read: "create table tocel (" and "CREATE TABLE TOCEL(A
        // INT" both give TOCEL once the name is cut at '(' and upper-cased.
        words >> create >> table >> name;
        if (upper(create) != "CREATE" || upper(table) != "TABLE" || name.empty())
            continue;
        name = name.substr(0, name.find('('));
        // A double-quoted name keeps its case and loses the quotes: "Ab" in double quotes gives
        // Ab.
        if (name.size() > 1 && name.front() == '"' && name.back() == '"')
            tables.push_back(name.substr(1, name.size() - 2));
        else
            tables.push_back(upper(name));
    }
    return tables;
}

std::vector<std::string> MissingModelTables(const TFirebirdDb& db) {
    std::vector<std::string> missing;
    for (const std::string& table : ModelSchemaTables())
        if (db.ColumnNames(table).empty())
            missing.push_back(table);
    return missing;
}

namespace {
// One column to add: its table, name, SQL type and a description for the log message.
struct TDoplnenySloupec {
    const char* Tabulka;
    const char* Sloupec;
    const char* Typ;
    const char* Popis;
};

// Columns of the schema script that a database made by an earlier version lacks.
const TDoplnenySloupec DoplneneSloupce[] = {
    {"TOCEL", "O", "DOUBLE PRECISION", "obsah kyslíku"},
};

bool chybi(TFirebirdDb& db, const TDoplnenySloupec& s) {
    const std::vector<std::string> sloupce = db.ColumnNames(s.Tabulka);
    // True only when the table exists (has columns) and lacks the column, compared by exact name;
    // a missing table is not reported here.
    return !sloupce.empty() && std::find(sloupce.begin(), sloupce.end(), s.Sloupec) == sloupce.end();
}
} // namespace

bool UpgradeModelSchema(TFirebirdDb& db) {
    std::vector<std::string> prikazy;
    std::vector<const TDoplnenySloupec*> doplnene;
    for (const TDoplnenySloupec& s : DoplneneSloupce)
        if (chybi(db, s)) {
            // For the listed entry this gives ALTER TABLE TOCEL ADD O DOUBLE PRECISION.
            prikazy.push_back(std::string("ALTER TABLE ") + s.Tabulka + " ADD " + s.Sloupec + " " +
                              s.Typ);
            doplnene.push_back(&s);
        }
    // A database that already has every column is left untouched.
    if (prikazy.empty())
        return true;
    std::string error;
    if (!db.ExecuteScript(prikazy, error)) {
        LogHlaseni(514, "Chyba při zápisu do databáze, doplnění sloupců: " + error);
        return false;
    }
    // The additions are logged only after the whole script has succeeded.
    for (const TDoplnenySloupec* s : doplnene)
        LogHlaseni(709, std::string("Do tabulky ") + s->Tabulka + " doplněn sloupec " + s->Sloupec +
                            " (" + s->Popis + ")");
    return true;
}

bool LoadDemoData(TFirebirdDb& db, std::string& error) {
    const std::vector<std::string> statements = SplitSqlScript(DemoDataScript());
    // An empty demo script succeeds without touching the database.
    if (statements.empty())
        return true;
    return db.ExecuteScript(statements, error);
}

void ShutdownFirebirdClient() {
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

namespace {
// A non-zero answer to the confirmation of a shutdown cancels it.
int odmitniSignal(const int reason, const int, void*) {
    // Only a shutdown caused by a signal is refused; any other reason is confirmed with 0.
    return reason == fb_shutrsn_signal ? 1 : 0;
}
} // namespace

bool RefuseFirebirdSignalShutdown() {
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, odmitniSignal, fb_shut_confirmation, nullptr);
    // A status vector of 1 followed by a non-zero code marks a failure to register the callback.
    return !(status[0] == 1 && status[1] != 0);
}
