// Building blocks every form shares: the locale and the number fields that show numbers
// with the display decimal separator, a caption above a control, the OK/Storno row with
// its refusal line, read-only tables whose first rows carry the headings, buttons with
// hints, and the centring of a form on its screen.
#pragma once

#include <QDoubleSpinBox>
#include <QPoint>
#include <QRect>
#include <QSpinBox>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLocale;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// The locale that writes numbers with the given decimal separator and no grouping.
QLocale DisplayLocale(char decSep);
// The plain float-to-text conversion: up to 15 significant digits, no trailing zeros.
QString PlainFloat(double value, char decSep);
// printf-style "%width.decimalsf" with the given decimal separator.
QString FixedText(double value, int width, int decimals, char decSep = '.');

// The number field of the editors. It shows its value with at least `decimals` decimals
// and as many more as the value needs, so a value nobody changed is kept exactly as it was
// set. It reads what was typed as the user's numbers are read everywhere (ReadUserNumber:
// the separator of the settings or ".", an exponent allowed, no grouping, finite). A typed
// value outside the field's range is kept as typed and shown in red: the editor's OK
// refuses it (see FieldsInRange), it is never replaced by another number. A text that is
// no number stays as typed, in red, and OK refuses it too. Return confirms the field alone.
class TCisloPole : public QDoubleSpinBox {
public:
    TCisloPole(double min, double max, int decimals, char decSep, QWidget* parent = nullptr);
    double Min() const { return min_; }
    double Max() const { return max_; }
    void SetRange(double min, double max);
    // The user typed in the field or stepped it since it was built.
    bool Zmeneno() const { return zmeneno_; }
    bool VRozsahu() const;
    // Why the text in the field is no number the field can hold; empty when it is one.
    QString ProcNeniCislo() const;
    // The separator of the settings changed: the field shows its value with the new one.
    void SetDecSep(char decSep);
    char DecSep() const { return sep_; }
    // Shows the value rounded to at most `decimals` decimals (trailing zeros left off down
    // to the field's own decimals); the value itself is kept as it was set.
    void NejviceMist(int decimals);
    // A field that only shows a computed value (never read back) shows it rounded to its
    // decimals.
    void JenZobrazeni();
    // A field of a view, whose value takes effect at once: it shows its value rounded to
    // its decimals, and a typed value beyond the range is taken as the nearest end (there
    // is no OK to refuse it).
    void ProPohled();

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Marked before it is drawn: a text the program put back (a value shown again sends no
    // signal when it is the value held) is red no longer.
    void paintEvent(QPaintEvent* event) override;

private:
    void oznacRozsah();
    bool cti(const QString& text, double& out) const;

    double min_;
    double max_;
    int shownDecimals_;
    int nejviceMist_ = -1;
    char sep_;
    bool zmeneno_ = false;
    bool zaokrouhlit_ = false;
    bool proPohled_ = false;
};

// The whole-number field of the editors: it takes digits alone (a sign where the range
// has negative numbers), never a separator or a group mark. A typed value outside the range
// is kept as typed, shown in red and refused by OK like that of TCisloPole; so is a text
// that is no whole number.
class TCelePole : public QSpinBox {
public:
    TCelePole(int min, int max, QWidget* parent = nullptr);
    int Min() const { return min_; }
    int Max() const { return max_; }
    bool Zmeneno() const { return zmeneno_; }
    bool VRozsahu() const { return value() >= min_ && value() <= max_; }
    QString ProcNeniCislo() const;
    void SetRange(int min, int max);
    // Shows its value only: read-only, without the step buttons.
    void JenZobrazeni();
    // A field of a view: a typed value beyond the range is taken as the nearest end.
    void ProPohled();
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& input) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Marked before it is drawn: a text the program put back (a value shown again sends no
    // signal when it is the value held) is red no longer.
    void paintEvent(QPaintEvent* event) override;

private:
    void oznacRozsah();
    bool cti(const QString& text, int& out) const;

    int min_;
    int max_;
    bool zmeneno_ = false;
    bool proPohled_ = false;
};

// The limit that refused a typed value, with as many decimals (`decimals` at least) as it
// takes for the limit shown to refuse the value too: 1489,52 is refused as not above
// 1489,53, never as not above 1489,5.
QString LimitText(double limit, double typed, int decimals, char decSep);

// Every number field under the widget shows its value with the separator (after a change
// of the settings).
void ApplyDecSep(QWidget* root, char decSep);

// Float spin edit with range, step and decimals (decimals < 0: as many as the value needs).
TCisloPole* NewFloatSpin(double min, double max, double step, int decimals, char decSep,
                         const QString& hint = {});
TCelePole* NewIntSpin(int min, int max, const QString& hint = {});
// The name a refusal gives the control (CaptionAbove sets it from the caption).
void NameField(QWidget* control, const QString& name);
QString FieldName(const QWidget* control);

// The line of a dialog that tells why OK refused (AddOkStorno puts one above its buttons).
QLabel* AddRefusalLine(QBoxLayout* layout);
// OK refused: the reason is logged with its code, shown in the dialog's refusal line, and
// the field (if any) is shown and focused with its text selected. The dialog stays open.
void Refuse(QWidget* dialog, QWidget* field, int code, const std::string& reason);
// A refusal the model has logged already (of an import or load the dialog ran) is shown in
// the dialog's refusal line; an empty reason hides the line: what it told no longer holds.
void ShowRefusal(QWidget* dialog, const std::string& reason);
// Why the text of a number field (TCisloPole, TCelePole) is no number it can hold; empty
// when it is one, or for any other widget.
QString ProcNeniCislo(const QWidget* field);
// The text of a number field must be a number it can hold; when it is none the field is
// refused ("<prefix><field>: hodnota „…“ není číslo") and false returned.
bool FieldIsNumber(QWidget* dialog, QAbstractSpinBox* spin, int code, const std::string& prefix);
// The number field holds a number within its range.
bool HoldsValueInRange(const QAbstractSpinBox* spin);
// The field holds a number within its range, typed or not (a value a run is started with);
// else it is refused ("<prefix><field>: ...") and false returned.
bool FieldHoldsValue(QWidget* dialog, QAbstractSpinBox* spin, int code, const std::string& prefix);
// The number fields of the dialog hold numbers, and those that the user changed must lie
// within their ranges;
// the first one that does not is refused ("<prefix><field>: ...") and false returned.
bool FieldsInRange(QWidget* dialog, int code, const std::string& prefix);
// The caption above the control; the caption's mnemonic focuses the control.
QWidget* CaptionAbove(const QString& caption, QWidget* control);
// A page of captioned edits laid out in equal columns, filled row by row from the top.
QGridLayout* NewEditGrid(QWidget* page, int columns);
QPushButton* NewButton(const QString& caption, const QString& hint);

// The bottom row of a form: the buttons `vlevo` on the left, "&Storno" and "&OK" on the
// right with their hints, above them the refusal line. OK runs under the application's
// error handler (RunGuarded). A form that has nothing to cancel passes no `storno`: its
// row has OK alone (Storno is then null).
struct TOkStorno {
    QPushButton* Ok = nullptr;
    QPushButton* Storno = nullptr;
    QLabel* Duvod = nullptr; // the refusal line
    // The row itself, for a view that puts controls of its own into it: the buttons
    // `vlevo`, a stretch, Storno (if any) and OK, in this order.
    QHBoxLayout* Radek = nullptr;
};
TOkStorno AddOkStorno(QBoxLayout* layout, QObject* owner, const QString& okHint,
                      const QString& stornoHint, std::function<void()> ok,
                      std::function<void()> storno, std::initializer_list<QPushButton*> vlevo = {});
// A pager with its tabs at the bottom.
QTabWidget* NewPager();

// A table nobody edits; its heading rows are ordinary rows drawn like headers.
QTableWidget* NewReadOnlyTable(int columns, int headingRows);
// Sets the row count (headings included) and clears the data rows.
void SetTableRows(QTableWidget* table, int rows);
void SetCell(QTableWidget* table, int row, int column, const QString& text);
QString CellText(const QTableWidget* table, int row, int column);

// Where a form of the given size stands centred in the area (halves rounded toward zero).
QPoint CentredPosition(QSize form, const QRect& area);
// The available area (without panels) of the screen a form opens on: its parent's screen,
// without a parent the screen under the cursor, else the primary one.
QRect ScreenAreaFor(const QWidget& form);
// Centres the form, at its present size, in the available area of its screen.
void CentreOnScreen(QWidget* form);
