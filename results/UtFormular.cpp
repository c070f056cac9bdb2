#include "results/UtFormular.h"

#include "model/UoDef.h"
#include "results/UtOsetreni.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

QLocale DisplayLocale(char decSep) {
    QLocale locale = decSep == ',' ? QLocale(QLocale::Czech, QLocale::CzechRepublic) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString PlainFloat(double value, char decSep) {
    if (!std::isfinite(value))
        return QString::number(value);
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    QString s = QString::fromLatin1(text);
    // "%g" writes the C locale's point whatever the process locale.
    s.replace(QLatin1Char('.'), QLatin1Char(decSep));
    return s;
}

QString FixedText(double value, int width, int decimals, char decSep) {
    return QString::fromStdString(FormatFixed(value, width, decimals, decSep));
}

namespace {
// Internal range of the fields: anything typed is kept, the field's own range is checked on OK.
constexpr double SirokyRozsah = 1e15;
constexpr int SirokyCelyRozsah = 2000000000;
// The spin box rounds every value through this many decimals: enough that a value given
// with up to 15 significant digits comes back as the same double.
constexpr int VnitrnichMist = 40;
const char* const PopisPole = "popisPole";

// The shortest text that reads back as the same double, with at least `decimals`
// decimals, "." as separator.
std::string shortestText(double value, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    const std::size_t tecka = s.find('.');
    const int mist = tecka == std::string::npos ? 0 : static_cast<int>(s.size() - tecka - 1);
    if (decimals > mist) {
        if (tecka == std::string::npos)
            s += '.';
        s.append(static_cast<std::size_t>(decimals - mist), '0');
    }
    return s;
}

void markRange(QAbstractSpinBox* spin, bool inRange, const QString& range) {
    QPalette p = spin->palette();
    p.setColor(QPalette::Text,
               inRange ? QApplication::palette(spin).color(QPalette::Text) : QColor(Qt::red));
    spin->setPalette(p);
    // The hint tells the range while the value lies outside it.
    if (!spin->property("napoveda").isValid())
        spin->setProperty("napoveda", spin->toolTip());
    spin->setToolTip(inRange ? spin->property("napoveda").toString()
                             : QStringLiteral("Hodnota mimo rozsah ") + range);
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
} // namespace

TCisloPole::TCisloPole(double min, double max, int decimals, char decSep, QWidget* parent)
    : QDoubleSpinBox(parent), min_(min), max_(max), shownDecimals_(std::max(decimals, 0)),
      sep_(decSep) {
    setLocale(DisplayLocale(decSep));
    setDecimals(VnitrnichMist);
    QDoubleSpinBox::setRange(-SirokyRozsah, SirokyRozsah);
    // Only what the user does marks the field as changed, not values the editor shows.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        zmeneno_ = true;
        oznacRozsah();
    });
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { oznacRozsah(); });
}

void TCisloPole::SetRange(double min, double max) {
    min_ = min;
    max_ = max;
    if (proPohled_)
        QDoubleSpinBox::setRange(min, max);
    oznacRozsah();
    updateGeometry();
}

bool TCisloPole::VRozsahu() const {
    return value() >= min_ && value() <= max_;
}

void TCisloPole::oznacRozsah() {
    bool ok = false;
    const double typed = parse(lineEdit()->text(), ok);
    const bool inRange = !zmeneno_ || !ok || (typed >= min_ && typed <= max_);
    markRange(this, inRange, textFromValue(min_) + QStringLiteral(" až ") + textFromValue(max_));
}

QString TCisloPole::normalized(QString text) const {
    text = text.trimmed();
    // Both separators are taken; the text then carries the field's own.
    text.replace(QLatin1Char(sep_ == ',' ? '.' : ','), QLatin1Char(sep_));
    return text;
}

// "1," and ",5" are read as 1.0 and 0.5.
double TCisloPole::parse(const QString& text, bool& ok) const {
    QString t = normalized(text);
    if (t.endsWith(QLatin1Char(sep_)))
        t += QLatin1Char('0');
    const int znamenko = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (t.mid(znamenko).startsWith(QLatin1Char(sep_)))
        t.insert(znamenko, QLatin1Char('0'));
    return locale().toDouble(t, &ok);
}

QValidator::State TCisloPole::validate(QString& input, int& pos) const {
    input = normalized(input);
    pos = std::min(pos, static_cast<int>(input.size()));
    if (input.isEmpty() || input == QStringLiteral("-") || input == QStringLiteral("+") ||
        input == QString(QLatin1Char(sep_)) || input == QStringLiteral("-") + QLatin1Char(sep_))
        return QValidator::Intermediate;
    // Digits, one separator and a leading sign; no exponent, no grouping.
    static const QRegularExpression cislo(QStringLiteral("^[+-]?[0-9]*[.,]?[0-9]*$"));
    if (!cislo.match(input).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    const double v = parse(input, ok);
    if (!ok)
        return QValidator::Intermediate;
    return std::fabs(v) <= SirokyRozsah ? QValidator::Acceptable : QValidator::Invalid;
}

double TCisloPole::valueFromText(const QString& text) const {
    bool ok = false;
    const double v = parse(text, ok);
    if (!ok)
        return value();
    // A view's field holds what it shows.
    return proPohled_ ? parse(textFromValue(v), ok) : v;
}

void TCisloPole::JenZobrazeni() {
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
    QDoubleSpinBox::setRange(min_, max_);
    lineEdit()->setText(textFromValue(value()));
}

QString TCisloPole::textFromValue(double value) const {
    if (zaokrouhlit_)
        return FixedText(value, 0, shownDecimals_, sep_);
    QString s = QString::fromStdString(shortestText(value, shownDecimals_));
    s.replace(QLatin1Char('.'), QLatin1Char(sep_));
    return s;
}

void TCisloPole::fixup(QString& input) const {
    input = normalized(input);
}

void TCisloPole::stepBy(int steps) {
    zmeneno_ = true;
    // Steps stay within the field's range; a value outside it steps back into it.
    setValue(std::clamp(value() + steps * singleStep(), min_, max_));
    selectAll();
}

QSize TCisloPole::sizeHint() const {
    ensurePolished();
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    return sizeForEnds(*this, opt, lineEdit()->sizeHint().height(), textFromValue(min_).left(18),
                       textFromValue(max_).left(18));
}

QSize TCisloPole::minimumSizeHint() const {
    return sizeHint();
}

TCelePole::TCelePole(int min, int max, QWidget* parent) : QSpinBox(parent), min_(min), max_(max) {
    setRange(-SirokyCelyRozsah, SirokyCelyRozsah);
    auto mark = [this] {
        markRange(this, !zmeneno_ || VRozsahu(), QStringLiteral("%1 až %2").arg(min_).arg(max_));
    };
    connect(lineEdit(), &QLineEdit::textEdited, this, [this, mark] {
        zmeneno_ = true;
        bool ok = false;
        const int typed = lineEdit()->text().trimmed().toInt(&ok);
        markRange(this, !ok || (typed >= min_ && typed <= max_),
                  QStringLiteral("%1 až %2").arg(min_).arg(max_));
    });
    connect(this, &QSpinBox::valueChanged, this, mark);
}

void TCelePole::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    if (proPohled_)
        QSpinBox::setRange(min, max);
    updateGeometry();
}

void TCelePole::JenZobrazeni() {
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

void TCelePole::ProPohled() {
    proPohled_ = true;
    QSpinBox::setRange(min_, max_);
}

void TCelePole::stepBy(int steps) {
    zmeneno_ = true;
    setValue(std::clamp(value() + steps * singleStep(), min_, max_));
    selectAll();
}

QSize TCelePole::sizeHint() const {
    ensurePolished();
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    return sizeForEnds(*this, opt, lineEdit()->sizeHint().height(), textFromValue(min_),
                       textFromValue(max_));
}

TCisloPole* NewFloatSpin(double min, double max, double step, int decimals, char decSep,
                         const QString& hint) {
    auto* spin = new TCisloPole(min, max, decimals, decSep);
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
    n.remove(QLatin1Char('&'));
    control->setProperty(PopisPole, n.trimmed());
}

QString FieldName(const QWidget* control) {
    return control ? control->property(PopisPole).toString() : QString();
}

QLabel* AddRefusalLine(QBoxLayout* layout) {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("duvodOdmitnuti"));
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    label->hide();
    layout->addWidget(label);
    return label;
}

namespace {
// Shows the page of every pager that holds the field.
void showPagesOf(QWidget* field) {
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(field))
                    tabs->setCurrentIndex(i);
}
} // namespace

void Refuse(QWidget* dialog, QWidget* field, int code, const std::string& reason) {
    LogHlaseni(code, reason);
    if (QLabel* line =
            dialog ? dialog->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti")) : nullptr) {
        // A refusal repeated word for word is shown again, not taken for the old one.
        line->setText(QString::fromStdString(reason));
        line->show();
        QApplication::beep();
    }
    if (field) {
        showPagesOf(field);
        field->setFocus(Qt::OtherFocusReason);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            spin->selectAll();
        else if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
}

bool FieldsInRange(QWidget* dialog, int code, const std::string& prefix) {
    const auto refuse = [&](QWidget* field, const QString& typed, const QString& range) {
        const QString name = FieldName(field);
        Refuse(dialog, field, code,
               prefix + (name.isEmpty() ? std::string() : name.toStdString() + ": ") + "hodnota " +
                   typed.toStdString() + " je mimo rozsah " + range.toStdString());
        return false;
    };
    for (QAbstractSpinBox* spin : dialog->findChildren<QAbstractSpinBox*>()) {
        if (spin->isReadOnly() || !spin->isEnabled())
            continue;
        if (auto* f = dynamic_cast<TCisloPole*>(spin); f && f->Zmeneno() && !f->VRozsahu())
            return refuse(f, f->textFromValue(f->value()),
                          f->textFromValue(f->Min()) + QStringLiteral(" až ") +
                              f->textFromValue(f->Max()));
        if (auto* f = dynamic_cast<TCelePole*>(spin); f && f->Zmeneno() && !f->VRozsahu())
            return refuse(f, QString::number(f->value()),
                          QStringLiteral("%1 až %2").arg(f->Min()).arg(f->Max()));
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
    button->setAutoDefault(false);
    return button;
}

TOkStorno AddOkStorno(QBoxLayout* layout, QObject* owner, const QString& okHint,
                      const QString& stornoHint, std::function<void()> ok,
                      std::function<void()> storno, std::initializer_list<QPushButton*> vlevo) {
    TOkStorno b;
    b.Ok = NewButton(QStringLiteral("&OK"), okHint);
    QObject::connect(b.Ok, &QPushButton::clicked, owner, [ok = std::move(ok)] { RunGuarded(ok); });
    if (storno) {
        b.Storno = NewButton(QStringLiteral("&Storno"), stornoHint);
        QObject::connect(b.Storno, &QPushButton::clicked, owner, std::move(storno));
    }
    b.Duvod = AddRefusalLine(layout);
    auto* row = b.Radek = new QHBoxLayout;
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
    table->setProperty("headingRows", headingRows);
    return table;
}

void SetTableRows(QTableWidget* table, int rows) {
    const int headings = table->property("headingRows").toInt();
    for (int r = headings; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            delete table->takeItem(r, c);
    table->setRowCount(rows);
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const int headings = table->property("headingRows").toInt();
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
    return {area.x() + (area.width() - form.width()) / 2,
            area.y() + (area.height() - form.height()) / 2};
}

QRect ScreenAreaFor(const QWidget& form) {
    const QScreen* screen = nullptr;
    if (const QWidget* parent = form.parentWidget())
        screen = parent->window()->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CentreOnScreen(QWidget* form) {
    const QRect area = ScreenAreaFor(*form);
    if (area.isValid())
        form->move(CentredPosition(form->size(), area));
}
