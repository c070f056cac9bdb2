// Building blocks the preparation editors share: spin edits that show numbers with the
// display decimal separator, a caption above a control, read-only tables whose first rows
// carry the headings, buttons with hints, centring on the screen, and the model-database
// module an editor's OK saves through.
#pragma once

#include "model/UoDatabase.h"

#include <QDoubleSpinBox>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLocale;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDMFIB;

// The locale that writes numbers with the given decimal separator and no grouping.
QLocale DisplayLocale(char decSep);
// The plain float-to-text conversion: up to 15 significant digits, no trailing zeros.
QString PlainFloat(double value, char decSep);
// printf-style "%width.decimalsf" with the given decimal separator.
QString FixedText(double value, int width, int decimals, char decSep);

// A float spin edit that shows its value in the plain conversion (no fixed decimals).
class TPlainSpin : public QDoubleSpinBox {
public:
    explicit TPlainSpin(QWidget* parent = nullptr);
    QString textFromValue(double value) const override;
};

// Float spin edit with range, step and decimals (decimals < 0: the plain conversion).
QDoubleSpinBox* NewFloatSpin(double min, double max, double step, int decimals, char decSep,
                             const QString& hint = {});
QSpinBox* NewIntSpin(int min, int max, const QString& hint = {});
// The caption above the control; the caption's mnemonic focuses the control.
QWidget* CaptionAbove(const QString& caption, QWidget* control);
// A page of captioned edits laid out in equal columns, filled row by row from the top.
QGridLayout* NewEditGrid(QWidget* page, int columns);
QPushButton* NewButton(const QString& caption, const QString& hint);

// The bottom row of an editor: `vlevo` (if any) on the left, "&Storno" and "&OK" on the
// right with their hints. OK runs under the application's error handler.
struct TOkStorno {
    QPushButton* Ok = nullptr;
    QPushButton* Storno = nullptr;
};
TOkStorno AddOkStorno(QBoxLayout* layout, QObject* owner, const QString& okHint,
                      const QString& stornoHint, std::function<void()> ok,
                      std::function<void()> storno, QPushButton* vlevo = nullptr);
// The hints of the slab, machine and technology editors' buttons.
extern const char* const HintOK;
extern const char* const HintStorno;
// A pager with its tabs at the bottom.
QTabWidget* NewPager();

// A table nobody edits; its heading rows are ordinary rows drawn like headers.
QTableWidget* NewReadOnlyTable(int columns, int headingRows);
// Sets the row count (headings included) and clears the data rows.
void SetTableRows(QTableWidget* table, int rows);
void SetCell(QTableWidget* table, int row, int column, const QString& text);
QString CellText(const QTableWidget* table, int row, int column);

// One column of a table of database rows: the field and its heading.
struct TDbSloupec {
    std::string Pole;
    QString Nadpis;
};
// A read-only table of database rows: one heading row, an empty first column, then the
// fields; numbers with two decimals ("%.2f"), whole numbers and texts as they are.
void FillDbTable(QTableWidget* table, const std::vector<TDbSloupec>& sloupce,
                 const std::vector<TDbRow>& rows, char decSep);

void CenterOnScreen(QWidget* form);

// The database an editor saves through, nullptr when none is connected.
TModelDb* ConnectedDb(TDMFIB* module);

// After an editor's OK has applied its copy to the model object `name` (the loader's name):
// marks it for the write-back at exit and saves it now. A save that fails, or no connected
// database, is logged (514 with `what` and the reason) and false returned; the object stays
// marked, so the write-back at exit tries again.
using TSaveStep = std::function<bool(TModelDb& db, std::string& error)>;
bool SaveEdited(TDMFIB* module, const std::string& name, const std::string& what,
                const TSaveStep& save);
