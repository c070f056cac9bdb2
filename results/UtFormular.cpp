/*
 * Provides number fields and dialog helpers for forms. TCisloPole and TCelePole are spin boxes
 * that accept any typed text and keep their own range apart from a wide internal range. They mark
 * text that is out of range or no number in red with a hint, instead of correcting it. On OK,
 * dialog code checks them through FieldIsNumber, FieldHoldsValue and FieldsInRange; a refusal is
 * logged, shown in the red line from AddRefusalLine, and focus moves to the field, switching tab
 * pages as needed. The other helpers format numbers for a separator, build buttons, grids, pagers
 * and read-only tables, and centre a window.
 */
#include "results/UtFormular.h"

#include "model/UoDef.h"
#include "platform/NumberText.h"
#include "results/UtOsetreni.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>

QLocale DisplayLocale(char decSep) {
    // A comma selects the Czech locale; any other separator selects the C locale.
    QLocale locale = decSep == ',' ? QLocale(QLocale::Czech, QLocale::CzechRepublic) : QLocale::c();
    // Group separators are off, so 1234.5 never shows with a thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString PlainFloat(double value, char decSep) {
    // Infinities and NaN go to QString::number. Finite values get at most 15 significant digits,
    // e.g. 1234.5 with ',' gives "1234,5" and 1e20 gives "1e+20".
    if (!std::isfinite(value))
        return QString::number(value);
    // "%.15g" of the C locale, whatever the process locale; then the separator asked for.
    char text[64];
    const char* const end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    QString s = QString::fromLatin1(text, static_cast<qsizetype>(end - text));
    s.replace(QLatin1Char('.'), QLatin1Char(decSep));
    return s;
}

QString FixedText(double value, int width, int decimals, char decSep) {
    return QString::fromStdString(FormatFixed(value, width, decimals, decSep));
}

namespace {
// Internal range of the fields: anything typed is kept, the field's own range is checked on OK.
constexpr double SirokyRozsah = 1e15;
// The integer counterpart of SirokyRozsah, used for TCelePole's internal range.
constexpr int SirokyCelyRozsah = 2000000000;
// The spin box rounds every value it is given through this many decimals: the most it takes,
// so that a value filled in (down to about 1e-307) comes back as the same double.
constexpr int VnitrnichMist = DBL_MAX_10_EXP + DBL_DIG;
// Name of the dynamic property that holds a field's caption for refusal messages.
const char* const PopisPole = "popisPole";

// The shortest text that reads back as the same double, with at least `decimals`
// decimals, "." as separator.
std::string shortestText(double value, int decimals) {
    // Fixed notation of a double near the top of its range takes over 300 characters, hence the
    // size.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    const std::size_t tecka = s.find('.');
    // Example: 2.5 with decimals 3 gives "2.5", mist 1, and two zeros are appended: "2.500". 3.0
    // gives "3", a point, then "3.000".
    const int mist = tecka == std::string::npos ? 0 : static_cast<int>(s.size() - tecka - 1);
    if (decimals > mist) {
        if (tecka == std::string::npos)
            s += '.';
        s.append(static_cast<std::size_t>(decimals - mist), '0');
    }
    return s;
}

const QString MimoRozsah = QStringLiteral("Hodnota mimo rozsah ");

void markRange(QAbstractSpinBox* spin, bool inRange, const QString& outHint) {
    QPalette p = spin->palette();
    // The colour is taken from the application palette, not the field's current one, so clearing a
    // red mark restores the normal colour.
    p.setColor(QPalette::Text,
               inRange ? QApplication::palette(spin).color(QPalette::Text) : QColor(Qt::red));
    spin->setPalette(p);
    // The hint tells the range while the value lies outside it.
    if (!spin->property("napoveda").isValid())
        spin->setProperty("napoveda", spin->toolTip());
    const QString hint = inRange ? spin->property("napoveda").toString() : outHint;
    // Setting it only on a change avoids resetting the tooltip on every paint, since both fields
    // call this from paintEvent.
    if (spin->toolTip() != hint)
        spin->setToolTip(hint);
}
// The size of a spin box wide enough for the longer of its two end texts (the box polished,
// its style option filled).
QSize sizeForEnds(const QAbstractSpinBox& spin, const QStyleOptionSpinBox& opt, int editHeight,
                  const QString& minText, const QString& maxText) {
    const QFontMetrics fm(spin.fontMetrics());
    int w = 0;
    for (const QString& text : {minText, maxText})
        w = std::max(w, fm.horizontalAdvance(text + QLatin1Char(' ')));
    const QSize hint(w + 2, editHeight);
    return spin.style()->sizeFromContents(QStyle::CT_SpinBox, &opt, hint, &spin);
}

// A key of the field goes to the spin box (`zakladni`); Return takes a number and goes no
// further: it presses no button of the dialog. A text that is no number stays, marked.
void potvrd(QKeyEvent* event, bool cislo, const std::function<void()>& zakladni,
            const std::function<void()>& oznac) {
    // Both the main Return key and the keypad Enter key count.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || cislo)
        zakladni();
    else
        oznac();
    if (enter)
        event->accept();
}

// Leaving a field whose text is no number: the spin box would put its last value back; the
// text stays as typed, so that OK can refuse it and the user sees what is wrong.
void opustPole(QLineEdit* edit, bool cislo, const std::function<void()>& zakladni,
               const std::function<void()>& oznac) {
    // The text is saved because the base handler may replace it.
    const QString napsano = edit->text();
    zakladni();
    if (cislo)
        return;
    // Blocking signals keeps the restore from emitting textChanged.
    const QSignalBlocker ticho(edit);
    edit->setText(napsano);
    oznac();
}

void oznacNeniCislo(QAbstractSpinBox* spin, const QString& proc) {
    markRange(spin, false, proc);
}

QString neniCislo(const QString& napsano, const char* co) {
    // Builds the "is not ..." message around the trimmed text; co names the kind expected.
    return QStringLiteral("hodnota „%1“ není %2").arg(napsano.trimmed(), QString::fromUtf8(co));
}
} // namespace

TCisloPole::TCisloPole(double min, double max, int decimals, char decSep, QWidget* parent)
    : QDoubleSpinBox(parent), min_(min), max_(max), shownDecimals_(std::max(decimals, 0)),
      sep_(decSep) {
    setLocale(DisplayLocale(decSep));
    // The base spin box's decimals and range are set wide so it never rounds or clamps what is
    // typed; min_, max_ and shownDecimals_ are the field's real limits.
    setDecimals(VnitrnichMist);
    QDoubleSpinBox::setRange(-SirokyRozsah, SirokyRozsah);
    // Only what the user does marks the field as changed, not values the editor shows.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        zmeneno_ = true;
        oznacRozsah();
    });
    // Values set from code also re-mark the field, though they do not set zmeneno_.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { oznacRozsah(); });
}

void TCisloPole::SetRange(double min, double max) {
    min_ = min;
    max_ = max;
    // Until ProPohled, only min_ and max_ change: a value outside the new range is kept and only
    // marked.
    if (proPohled_)
        QDoubleSpinBox::setRange(min, max);
    oznacRozsah();
    // The size hint depends on the end texts of the range.
    updateGeometry();
}

bool TCisloPole::VRozsahu() const {
    // Checks the held value, not the typed text; text that is no number leaves the last value in
    // place.
    return value() >= min_ && value() <= max_;
}

// A number in the user's form that the field can hold; "-0" is 0.
bool TCisloPole::cti(const QString& text, double& out) const {
    double v = 0.0;
    // Both a failed parse and a magnitude above 1e15 count as no number here; ProcNeniCislo tells
    // the two apart.
    if (!ReadUserNumber(text.toStdString(), sep_, v) || std::fabs(v) > SirokyRozsah)
        return false;
    out = v == 0.0 ? 0.0 : v;
    return true;
}

QString TCisloPole::ProcNeniCislo() const {
    double v = 0.0;
    const QString napsano = lineEdit()->text();
    if (cti(napsano, v))
        return {};
    // Text that reads as a number but is too large is reported as out of the field's own range,
    // not as no number.
    if (ReadUserNumber(napsano.toStdString(), sep_, v))
        return QStringLiteral("hodnota %1 je mimo rozsah ").arg(napsano.trimmed()) +
               textFromValue(min_) + QStringLiteral(" až ") + textFromValue(max_);
    return neniCislo(napsano, "číslo");
}

void TCisloPole::oznacRozsah() {
    double typed = 0.0;
    // Only after a user edit does the typed text count. Until then the field shows as in range,
    // whatever value was set.
    if (zmeneno_ && !cti(lineEdit()->text(), typed)) {
        oznacNeniCislo(this, ProcNeniCislo());
        return;
    }
    // The check uses the parsed text, so the mark follows each keystroke before the spin box
    // commits a value.
    const bool inRange = !zmeneno_ || (typed >= min_ && typed <= max_);
    markRange(this, inRange, MimoRozsah + textFromValue(min_) + QStringLiteral(" až ") +
                                 textFromValue(max_));
}

void TCisloPole::SetDecSep(char decSep) {
    if (decSep == sep_)
        return;
    double v = 0.0;
    const QString napsano = lineEdit()->text();
    // Parsing uses the old separator, before sep_ changes. A number is then rewritten from value()
    // in the new form; e.g. with value() 2.5, "2,5" becomes "2.5".
    const bool cislo = cti(napsano, v);
    sep_ = decSep;
    setLocale(DisplayLocale(decSep));
    // A text that is no number stays as typed, to be refused.
    const QSignalBlocker ticho(cislo ? nullptr : lineEdit());
    lineEdit()->setText(cislo ? textFromValue(value()) : napsano);
    updateGeometry();
}

void TCisloPole::NejviceMist(int decimals) {
    nejviceMist_ = decimals;
    // When nejviceMist_ is 0 or more, textFromValue rounds to that many decimals and trims zeros
    // down to shownDecimals_. The text is rewritten at once.
    lineEdit()->setText(textFromValue(value()));
}

// Whatever was typed stays in the field: a text that is no number (yet) is Intermediate,
// never Invalid, so no keystroke is dropped.
QValidator::State TCisloPole::validate(QString& input, int& pos) const {
    // pos is clamped to the text length.
    pos = std::min(pos, static_cast<int>(input.size()));
    double v = 0.0;
    return cti(input, v) ? QValidator::Acceptable : QValidator::Intermediate;
}

double TCisloPole::valueFromText(const QString& text) const {
    // The text the field shows for its value stands for that value, all its digits.
    if (!lineEdit()->isModified() && text == textFromValue(value()))
        return value();
    double v = 0.0;
    // Unreadable text keeps the current value.
    if (!cti(text, v))
        return value();
    // A view's field holds what it shows.
    if (proPohled_)
        cti(textFromValue(v), v);
    return v;
}

void TCisloPole::JenZobrazeni() {
    // With rounding on, textFromValue uses FixedText with shownDecimals_.
    zaokrouhlit_ = true;
    // Never read back: the value is held as shown.
    setDecimals(shownDecimals_);
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    lineEdit()->setText(textFromValue(value()));
}

void TCisloPole::ProPohled() {
    proPohled_ = true;
    zaokrouhlit_ = true;
    setDecimals(shownDecimals_);
    // Only here does the base spin box take the field's real range, so values set later are
    // clamped to it.
    QDoubleSpinBox::setRange(min_, max_);
    lineEdit()->setText(textFromValue(value()));
}

QString TCisloPole::textFromValue(double value) const {
    // Read-only and view fields show fixed decimals. Editable fields show the shortest exact text,
    // or nejviceMist_ decimals when that is set.
    if (zaokrouhlit_)
        return FixedText(value, 0, shownDecimals_, sep_);
    QString s = QString::fromStdString(nejviceMist_ >= 0
                                           ? FormatFixed(value, 0, nejviceMist_)
                                           : shortestText(value, shownDecimals_));
    // Example: nejviceMist_ 4, shownDecimals_ 1 and value 2.5 give "2.5000", trimmed to "2.5".
    // With shownDecimals_ 0, 3 gives "3.0000", then "3.", then "3".
    if (nejviceMist_ > shownDecimals_ && s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')) &&
               s.size() - s.indexOf(QLatin1Char('.')) - 1 > shownDecimals_)
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // The text is built with '.' throughout, so the separator is swapped only at the end.
    s.replace(QLatin1Char('.'), QLatin1Char(sep_));
    return s;
}

// Nothing is made of a text the user typed: it is a number or it is refused.
void TCisloPole::fixup(QString&) const {}

void TCisloPole::stepBy(int steps) {
    // A step counts as a user change, so the range mark applies from then on.
    zmeneno_ = true;
    // Steps stay within the field's range; a value outside it steps back into it.
    setValue(std::clamp(value() + steps * singleStep(), min_, max_));
    // Selecting the text lets the next keystroke replace the stepped value.
    selectAll();
}

void TCisloPole::keyPressEvent(QKeyEvent* event) {
    // Return reaches the spin box only when the text reads as a number within 1e15; otherwise the
    // field is re-marked and keeps its text.
    potvrd(event, ProcNeniCislo().isEmpty(), [&] { QDoubleSpinBox::keyPressEvent(event); },
           [this] { oznacRozsah(); });
}

void TCisloPole::focusOutEvent(QFocusEvent* event) {
    double v = 0.0;
    // Readability is checked before the base handler runs, since that handler may rewrite the
    // text.
    opustPole(
        lineEdit(), cti(lineEdit()->text(), v), [&] { QDoubleSpinBox::focusOutEvent(event); },
        [this] { oznacRozsah(); });
}

void TCisloPole::paintEvent(QPaintEvent* event) {
    // Marking on every paint keeps the colour and hint current after changes that sent no signals,
    // such as text restored under a signal blocker.
    oznacRozsah();
    QDoubleSpinBox::paintEvent(event);
}

QSize TCisloPole::sizeHint() const {
    ensurePolished();
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    // The end texts are cut short so that a huge range does not make the field very wide.
    return sizeForEnds(*this, opt, lineEdit()->sizeHint().height(), textFromValue(min_).left(18),
                       textFromValue(max_).left(18));
}

QSize TCisloPole::minimumSizeHint() const {
    // The same as sizeHint, so layouts never shrink the field below the room its ends need.
    return sizeHint();
}

TCelePole::TCelePole(int min, int max, QWidget* parent) : QSpinBox(parent), min_(min), max_(max) {
    // As in TCisloPole, the base range is wide and min_ and max_ hold the real limits.
    setRange(-SirokyCelyRozsah, SirokyCelyRozsah);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        zmeneno_ = true;
        oznacRozsah();
    });
    connect(this, &QSpinBox::valueChanged, this, [this] { oznacRozsah(); });
}

// Digits alone, blanks around them and a sign allowed ("-" only where the range has
// negative numbers); within what the field can hold.
bool TCelePole::cti(const QString& text, int& out) const {
    // Static, so the expression is compiled once.
    static const QRegularExpression cele(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    const QString t = text.trimmed();
    // A minus is refused outright when the range has no negatives; e.g. "-0" in a 0..10 field
    // counts as no number.
    if (!cele.match(t).hasMatch() || (t.startsWith(QLatin1Char('-')) && min_ >= 0))
        return false;
    long long v = 0;
    // Values beyond the internal range are refused, so the cast to int below cannot overflow.
    if (!ReadInteger(t.toStdString(), v) || v < -SirokyCelyRozsah || v > SirokyCelyRozsah)
        return false;
    out = static_cast<int>(v);
    return true;
}

QString TCelePole::ProcNeniCislo() const {
    int v = 0;
    const QString napsano = lineEdit()->text();
    if (cti(napsano, v))
        return {};
    const QString rozsah = QStringLiteral("%1 až %2").arg(min_).arg(max_);
    long long velke = 0;
    // Text that ReadInteger can read but cti refused is reported as out of range.
    if (ReadInteger(napsano.toStdString(), velke))
        return QStringLiteral("hodnota %1 je mimo rozsah %2").arg(napsano.trimmed(), rozsah);
    return neniCislo(napsano, "celé číslo") + QStringLiteral(" (celé číslo od %1)").arg(rozsah);
}

void TCelePole::oznacRozsah() {
    int typed = 0;
    if (zmeneno_ && !cti(lineEdit()->text(), typed)) {
        oznacNeniCislo(this, ProcNeniCislo());
        return;
    }
    markRange(this, !zmeneno_ || (typed >= min_ && typed <= max_),
              MimoRozsah + QStringLiteral("%1 až %2").arg(min_).arg(max_));
}

QValidator::State TCelePole::validate(QString& input, int& pos) const {
    pos = std::min(pos, static_cast<int>(input.size()));
    int v = 0;
    return cti(input, v) ? QValidator::Acceptable : QValidator::Intermediate;
}

int TCelePole::valueFromText(const QString& text) const {
    int v = 0;
    // Unreadable text keeps the current value.
    return cti(text, v) ? v : value();
}

QString TCelePole::textFromValue(int value) const {
    return QString::number(value);
}

void TCelePole::fixup(QString&) const {}

void TCelePole::keyPressEvent(QKeyEvent* event) {
    potvrd(event, ProcNeniCislo().isEmpty(), [&] { QSpinBox::keyPressEvent(event); },
           [this] { oznacRozsah(); });
}

void TCelePole::focusOutEvent(QFocusEvent* event) {
    int v = 0;
    opustPole(
        lineEdit(), cti(lineEdit()->text(), v), [&] { QSpinBox::focusOutEvent(event); },
        [this] { oznacRozsah(); });
}

void TCelePole::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    if (proPohled_)
        QSpinBox::setRange(min, max);
    // Unlike TCisloPole::SetRange, the field is not re-marked here; the next paint does that.
    updateGeometry();
}

void TCelePole::JenZobrazeni() {
    // There is no rounding to set up, since the text is plain QString::number.
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

void TCelePole::ProPohled() {
    proPohled_ = true;
    QSpinBox::setRange(min_, max_);
}

void TCelePole::stepBy(int steps) {
    zmeneno_ = true;
    // Steps are clamped to min_..max_; e.g. 12 in a 0..10 field stepped up becomes 10.
    setValue(std::clamp(value() + steps * singleStep(), min_, max_));
    selectAll();
}

void TCelePole::paintEvent(QPaintEvent* event) {
    oznacRozsah();
    QSpinBox::paintEvent(event);
}

QSize TCelePole::sizeHint() const {
    ensurePolished();
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    return sizeForEnds(*this, opt, lineEdit()->sizeHint().height(), textFromValue(min_),
                       textFromValue(max_));
}

QString LimitText(double limit, double typed, int decimals, char decSep) {
    constexpr int NejviceMist = 15;
    // The side of typed relative to a bound: 1 above, -1 below, 0 equal.
    const auto poradi = [typed](double mez) { return (typed > mez) - (typed < mez); };
    int mist = std::max(decimals, 0);
    // Decimals are added, up to 15, until the rounded limit lies on the same side of typed as the
    // real limit. Example: limit 1.04, typed 1.02, decimals 1: "1.0" would put typed above the
    // limit, so 2 decimals are used, giving "1.04".
    for (; mist < NejviceMist; ++mist) {
        double ukazana = 0.0;
        if (ReadFileNumber(FormatFixed(limit, 0, mist), ukazana) &&
            poradi(ukazana) == poradi(limit))
            break;
    }
    return FixedText(limit, 0, mist, decSep);
}

void ApplyDecSep(QWidget* root, char decSep) {
    // Only TCisloPole children change; other double spin boxes are left alone.
    for (QDoubleSpinBox* spin : root->findChildren<QDoubleSpinBox*>())
        if (auto* pole = dynamic_cast<TCisloPole*>(spin))
            pole->SetDecSep(decSep);
}

TCisloPole* NewFloatSpin(double min, double max, double step, int decimals, char decSep,
                         const QString& hint) {
    auto* spin = new TCisloPole(min, max, decimals, decSep);
    // The step is the base spin box's; stepBy clamps the result to the field's range.
    spin->setSingleStep(step);
    spin->setToolTip(hint);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

TCelePole* NewIntSpin(int min, int max, const QString& hint) {
    auto* spin = new TCelePole(min, max);
    spin->setToolTip(hint);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

void NameField(QWidget* control, const QString& name) {
    QString n = name;
    // Mnemonic ampersands are removed and blanks trimmed, so "&Width " becomes "Width".
    n.remove(QLatin1Char('&'));
    control->setProperty(PopisPole, n.trimmed());
}

QString FieldName(const QWidget* control) {
    // A null control gives an empty name.
    return control ? control->property(PopisPole).toString() : QString();
}

QLabel* AddRefusalLine(QBoxLayout* layout) {
    auto* label = new QLabel;
    // ShowRefusal finds this label by its object name.
    label->setObjectName(QStringLiteral("duvodOdmitnuti"));
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    // Hidden until a refusal is shown.
    label->hide();
    layout->addWidget(label);
    return label;
}

namespace {
// Shows the page of every pager that holds the field.
void showPagesOf(QWidget* field) {
    // Every tab widget up the parent chain switches to the page that holds the field, so nested
    // pagers all reveal it.
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(field))
                    tabs->setCurrentIndex(i);
}
} // namespace

void ShowRefusal(QWidget* dialog, const std::string& reason) {
    QLabel* line = dialog ? dialog->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti")) : nullptr;
    // Without a dialog or a refusal line, nothing is shown.
    if (!line)
        return;
    // An empty reason clears and hides the line.
    if (reason.empty()) {
        line->clear();
        line->hide();
        return;
    }
    // A refusal repeated word for word is shown again, not taken for the old one.
    line->setText(QString::fromStdString(reason));
    line->show();
    QApplication::beep();
}

void Refuse(QWidget* dialog, QWidget* field, int code, const std::string& reason) {
    // The refusal is logged with the caller's code before it is shown.
    LogHlaseni(code, reason);
    ShowRefusal(dialog, reason);
    if (field) {
        showPagesOf(field);
        // Focus and selection let the user retype the refused value at once.
        field->setFocus(Qt::OtherFocusReason);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            spin->selectAll();
        else if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
}

QString ProcNeniCislo(const QWidget* field) {
    if (auto* f = dynamic_cast<const TCisloPole*>(field))
        return f->ProcNeniCislo();
    if (auto* f = dynamic_cast<const TCelePole*>(field))
        return f->ProcNeniCislo();
    // Other widgets are never reported as no number.
    return {};
}

bool FieldIsNumber(QWidget* dialog, QAbstractSpinBox* spin, int code, const std::string& prefix) {
    const QString proc = ProcNeniCislo(spin);
    if (proc.isEmpty())
        return true;
    const QString name = FieldName(spin);
    Refuse(dialog, spin, code,
           prefix + (name.isEmpty() ? std::string() : name.toStdString() + ": ") +
               proc.toStdString());
    return false;
}

namespace {
// Refuses the field's value, which lies outside its range.
bool refuseRange(QWidget* dialog, QAbstractSpinBox* spin, int code, const std::string& prefix) {
    QString typed, range;
    if (auto* f = dynamic_cast<TCisloPole*>(spin)) {
        // The held value and the limits are shown in the field's own format and separator.
        typed = f->textFromValue(f->value());
        range = f->textFromValue(f->Min()) + QStringLiteral(" až ") + f->textFromValue(f->Max());
    } else if (auto* f = dynamic_cast<TCelePole*>(spin)) {
        typed = QString::number(f->value());
        range = QStringLiteral("%1 až %2").arg(f->Min()).arg(f->Max());
    }
    const QString name = FieldName(spin);
    Refuse(dialog, spin, code,
           prefix + (name.isEmpty() ? std::string() : name.toStdString() + ": ") + "hodnota " +
               typed.toStdString() + " je mimo rozsah " + range.toStdString());
    return false;
}

bool inRange(const QAbstractSpinBox* spin) {
    if (auto* f = dynamic_cast<const TCisloPole*>(spin))
        return f->VRozsahu();
    if (auto* f = dynamic_cast<const TCelePole*>(spin))
        return f->VRozsahu();
    // Other spin boxes count as in range.
    return true;
}

bool changed(const QAbstractSpinBox* spin) {
    if (auto* f = dynamic_cast<const TCisloPole*>(spin))
        return f->Zmeneno();
    if (auto* f = dynamic_cast<const TCelePole*>(spin))
        return f->Zmeneno();
    // Other spin boxes count as unchanged.
    return false;
}
} // namespace

bool HoldsValueInRange(const QAbstractSpinBox* spin) {
    // Checks without any message or focus change: the text reads as a number and the held value
    // lies within min..max.
    return ProcNeniCislo(spin).isEmpty() && inRange(spin);
}

bool FieldHoldsValue(QWidget* dialog, QAbstractSpinBox* spin, int code, const std::string& prefix) {
    if (!FieldIsNumber(dialog, spin, code, prefix))
        return false;
    // Unlike FieldsInRange, the range is checked whether or not the user edited the field.
    return inRange(spin) || refuseRange(dialog, spin, code, prefix);
}

bool FieldsInRange(QWidget* dialog, int code, const std::string& prefix) {
    for (QAbstractSpinBox* spin : dialog->findChildren<QAbstractSpinBox*>()) {
        // Read-only and disabled fields are skipped, so view fields and switched-off inputs never
        // block OK.
        if (spin->isReadOnly() || !spin->isEnabled())
            continue;
        // Stops at the first field, in findChildren order, that fails, and refuses only that one.
        if (!FieldIsNumber(dialog, spin, code, prefix))
            return false;
        // An out-of-range value the user never touched passes, so a value set from code does not
        // block OK by itself.
        if (changed(spin) && !inRange(spin))
            return refuseRange(dialog, spin, code, prefix);
    }
    return true;
}

QWidget* CaptionAbove(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    // An existing name is kept; otherwise the caption becomes the name used in refusals.
    if (FieldName(control).isEmpty())
        NameField(control, caption);
    layout->addWidget(label);
    layout->addWidget(control);
    return box;
}

QGridLayout* NewEditGrid(QWidget* page, int columns) {
    auto* grid = new QGridLayout(page);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    grid->setAlignment(Qt::AlignTop);
    return grid;
}

QPushButton* NewButton(const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption);
    button->setToolTip(hint);
    // Not auto-default, so Return in a field does not press this button.
    button->setAutoDefault(false);
    return button;
}

TOkStorno AddOkStorno(QBoxLayout* layout, QObject* owner, const QString& okHint,
                      const QString& stornoHint, std::function<void()> ok,
                      std::function<void()> storno, std::initializer_list<QPushButton*> vlevo) {
    TOkStorno b;
    b.Ok = NewButton(QStringLiteral("&OK"), okHint);
    // OK's handler runs through RunGuarded; Storno's handler is connected directly.
    QObject::connect(b.Ok, &QPushButton::clicked, owner, [ok = std::move(ok)] { RunGuarded(ok); });
    // Without a storno handler there is no Storno button.
    if (storno) {
        b.Storno = NewButton(QStringLiteral("&Storno"), stornoHint);
        QObject::connect(b.Storno, &QPushButton::clicked, owner, std::move(storno));
    }
    // The refusal line goes into the layout above the button row, where ShowRefusal can find it.
    b.Duvod = AddRefusalLine(layout);
    auto* row = b.Radek = new QHBoxLayout;
    // Buttons passed in vlevo go on the left, before the stretch; Storno and OK sit on the right,
    // with OK last.
    for (QPushButton* button : vlevo)
        row->addWidget(button);
    row->addStretch();
    if (b.Storno)
        row->addWidget(b.Storno);
    row->addWidget(b.Ok);
    layout->addLayout(row);
    return b;
}

QTabWidget* NewPager() {
    auto* pager = new QTabWidget;
    pager->setTabPosition(QTabWidget::South);
    return pager;
}

QTableWidget* NewReadOnlyTable(int columns, int headingRows) {
    auto* table = new QTableWidget(headingRows, columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    // The heading-row count is stored on the table so that SetTableRows and SetCell can tell
    // headings from data.
    table->setProperty("headingRows", headingRows);
    return table;
}

void SetTableRows(QTableWidget* table, int rows) {
    const int headings = table->property("headingRows").toInt();
    // Only the items of data rows are deleted; heading rows keep theirs.
    for (int r = headings; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            delete table->takeItem(r, c);
    // rows is the total count, headings included; 1 heading and 5 data rows need 6.
    table->setRowCount(rows);
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const int headings = table->property("headingRows").toInt();
    // Column 0 is styled as a heading in every row.
    if (row < headings || column == 0) {
        // Heading rows and the numbering column look like the fixed cells of a grid.
        item->setBackground(table->palette().button());
        item->setTextAlignment(Qt::AlignCenter);
    } else {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    table->setItem(row, column, item);
}

QString CellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

QPoint CentredPosition(QSize form, const QRect& area) {
    // Example: a 400×300 form in a 1920×1080 area at (0, 0) goes to (760, 390). A form larger than
    // the area gets a negative offset.
    return {area.x() + (area.width() - form.width()) / 2,
            area.y() + (area.height() - form.height()) / 2};
}

QRect ScreenAreaFor(const QWidget& form) {
    const QScreen* screen = nullptr;
    // Prefers the screen of the parent's window, then the screen under the cursor, then the
    // primary screen.
    if (const QWidget* parent = form.parentWidget())
        screen = parent->window()->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // No screen at all gives an invalid rectangle, which CentreOnScreen ignores.
    return screen ? screen->availableGeometry() : QRect();
}

void CentreOnScreen(QWidget* form) {
    const QRect area = ScreenAreaFor(*form);
    if (area.isValid())
        form->move(CentredPosition(form->size(), area));
}
