// What the preparation editors share beyond the form helpers of results/UtFormular: the
// hints of their buttons, tables of database rows, and the model-database module an
// editor's OK saves through.
#pragma once

#include "model/UoDatabase.h"
#include "results/UtFormular.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QTableWidget;
class TDMFIB;

// The hints of the slab, machine and technology editors' buttons.
extern const char* const HintOK;
extern const char* const HintStorno;

// One column of a table of database rows: the field and its heading.
struct TDbSloupec {
    std::string Pole;
    QString Nadpis;
};
// A read-only table of database rows: one heading row, an empty first column, then the
// fields; numbers with two decimals ("%.2f"), whole numbers and texts as they are.
void FillDbTable(QTableWidget* table, const std::vector<TDbSloupec>& sloupce,
                 const std::vector<TDbRow>& rows, char decSep);

// The database an editor saves through, nullptr when none is connected.
TModelDb* ConnectedDb(TDMFIB* module);

// After an editor's OK has applied its copy to the model object `name` (the loader's name):
// marks it for the write-back at exit and saves it now. A save that fails, or no connected
// database, is logged (514 with `what` and the reason) and false returned; the object stays
// marked, so the write-back at exit tries again.
using TSaveStep = std::function<bool(TModelDb& db, std::string& error)>;
bool SaveEdited(TDMFIB* module, const std::string& name, const std::string& what,
                const TSaveStep& save);
