/*
 * Holds the button hints of the preparation editors, fills a read-only table from database rows,
 * and routes an editor's save through the model-database module. FillDbTable lays out a heading
 * row and a blank first column, then looks up each column's field in the row's map. SaveEdited
 * marks the object changed before it asks ConnectedDb for a database, so the mark stays even when
 * the save step fails or no database is connected.
 */
#include "app/UEditorPrvky.h"

#include "app/UdFIB.h"
#include "model/UoDef.h"

#include <QTableWidget>

const char* const HintOK = "Uložení rozměrů bramy";
const char* const HintStorno = "Zrušení změn a zavření panelu";

namespace {
// Turns one database value into cell text: a double through FixedText with the given separator, an
// integer in decimal, a string as it is; any other alternative of the variant gives an empty text.
QString dbText(const TDbValue& value, char decSep) {
    if (const auto* d = std::get_if<double>(&value))
        return FixedText(*d, 0, 2, decSep);
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    if (const auto* t = std::get_if<std::string>(&value))
        return QString::fromStdString(*t);
    return {};
}
} // namespace

void FillDbTable(QTableWidget* table, const std::vector<TDbSloupec>& sloupce,
                 const std::vector<TDbRow>& rows, char decSep) {
    // One column more than fields and one row more than records: column 0 and row 0 are the blank
    // column and the heading row, so field c lands in column c+1 and record r in row r+1.
    table->setColumnCount(static_cast<int>(sloupce.size()) + 1);
    SetTableRows(table, static_cast<int>(rows.size()) + 1);
    for (int c = 0; c < static_cast<int>(sloupce.size()); ++c)
        SetCell(table, 0, c + 1, sloupce[static_cast<std::size_t>(c)].Nadpis);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& cols = rows[static_cast<std::size_t>(r)].Columns();
        SetCell(table, r + 1, 0, QString());
        for (int c = 0; c < static_cast<int>(sloupce.size()); ++c) {
            // A field the row lacks leaves its cell empty rather than failing.
            const auto it = cols.find(sloupce[static_cast<std::size_t>(c)].Pole);
            SetCell(table, r + 1, c + 1, it == cols.end() ? QString() : dbText(it->second, decSep));
        }
    }
    table->resizeColumnsToContents();
}

TModelDb* ConnectedDb(TDMFIB* module) {
    if (!module || !module->Connected())
        return nullptr;
    return &module->Db();
}

bool SaveEdited(TDMFIB* module, const std::string& name, const std::string& what,
                const TSaveStep& save) {
    if (module)
        module->MarkChanged(name);
    TModelDb* db = ConnectedDb(module);
    // This reason stands when no database is connected; the save step may overwrite it with its
    // own.
    std::string error = "databáze není připojena";
    if (db && save(*db, error))
        return true;
    LogHlaseni(514, "Chyba při zápisu do databáze, " + what + ": " + error);
    return false;
}
