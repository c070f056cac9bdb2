#include "app/UEditorPrvky.h"

#include "app/UApplication.h"
#include "app/UdFIB.h"
#include "model/UoDef.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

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

TPlainSpin::TPlainSpin(QWidget* parent) : QDoubleSpinBox(parent) {
    // Enough decimals that the value is kept as computed; the text drops what is not needed.
    setDecimals(10);
}

QString TPlainSpin::textFromValue(double value) const {
    const char sep = locale().decimalPoint().at(0).toLatin1();
    // Ten decimals at most, as the spin edit keeps them.
    return PlainFloat(std::round(value * 1e10) / 1e10, sep);
}

QDoubleSpinBox* NewFloatSpin(double min, double max, double step, int decimals, char decSep,
                             const QString& hint) {
    QDoubleSpinBox* spin = decimals < 0 ? new TPlainSpin : new QDoubleSpinBox;
    spin->setLocale(DisplayLocale(decSep));
    if (decimals >= 0)
        spin->setDecimals(decimals);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setToolTip(hint);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

QSpinBox* NewIntSpin(int min, int max, const QString& hint) {
    auto* spin = new QSpinBox;
    spin->setRange(min, max);
    spin->setToolTip(hint);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

QWidget* CaptionAbove(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption);
    label->setBuddy(control);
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

const char* const HintOK = "Uložení rozměrů bramy";
const char* const HintStorno = "Zrušení změn a zavření panelu";

TOkStorno AddOkStorno(QBoxLayout* layout, QObject* owner, const QString& okHint,
                      const QString& stornoHint, std::function<void()> ok,
                      std::function<void()> storno, QPushButton* vlevo) {
    TOkStorno b{NewButton(QStringLiteral("&OK"), okHint),
                NewButton(QStringLiteral("&Storno"), stornoHint)};
    QObject::connect(b.Ok, &QPushButton::clicked, owner, [ok = std::move(ok)] { RunGuarded(ok); });
    QObject::connect(b.Storno, &QPushButton::clicked, owner, std::move(storno));
    auto* row = new QHBoxLayout;
    if (vlevo)
        row->addWidget(vlevo);
    row->addStretch();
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

namespace {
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
    table->setColumnCount(static_cast<int>(sloupce.size()) + 1);
    SetTableRows(table, static_cast<int>(rows.size()) + 1);
    for (int c = 0; c < static_cast<int>(sloupce.size()); ++c)
        SetCell(table, 0, c + 1, sloupce[static_cast<std::size_t>(c)].Nadpis);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& cols = rows[static_cast<std::size_t>(r)].Columns();
        SetCell(table, r + 1, 0, QString());
        for (int c = 0; c < static_cast<int>(sloupce.size()); ++c) {
            const auto it = cols.find(sloupce[static_cast<std::size_t>(c)].Pole);
            SetCell(table, r + 1, c + 1, it == cols.end() ? QString() : dbText(it->second, decSep));
        }
    }
    table->resizeColumnsToContents();
}

void CenterOnScreen(QWidget* form) {
    // A form given its size keeps it; the others take the size their layout asks for.
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form->move(area.x() + (area.width() - form->width()) / 2,
                   area.y() + (area.height() - form->height()) / 2);
    }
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
    std::string error = "databáze není připojena";
    if (db && save(*db, error))
        return true;
    LogHlaseni(514, "Chyba při zápisu do databáze, " + what + ": " + error);
    return false;
}
