/*
 * Fills the read-only channel table. TextKanalu formats one cell of one channel, and the
 * constructor builds a grid of NMaxKanaly rows by 22 columns, sets the headers and widths, and
 * shows the "Ukladat" flag of each channel as a check state that the user cannot toggle. A label
 * and the grid's tooltip say where the definitions are kept and edited. OK accepts and Storno
 * rejects; neither changes the channel list.
 */
#include "app/UFKanalyEd.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "results/UtFormular.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char* const Hlavicky[TFKanalyEd::PocetSloupcu] = {
    "ID",       "Název",    "Poznámka", "Jednotka", "Zkratka", "Tabulka", "Záznam", "Typ",
    "Minimum",  "Maximum",  "Desetin",  "Šířka",    "Barva",   "Ukladat", "Filtr",  "Citlivost",
    "Standard", "Zesílení", "Posuv",    "Šablona",  "Od",      "Do"};
// Widths of the first eight columns only; the constructor gives every later column 64 pixels.
const int Sirky[8] = {30, 100, 200, 60, 60, 60, 60, 30};
constexpr int SloupecUkladat = 13;
// The browser's page "Kanály" is read-only too: the program writes its channel list back
// to KANALY at exit, so the hint names where the definitions really come from.
const char* const KdeSeUpravuji =
    "Jen pro čtení: definice kanálů jsou v tabulce KANALY modelové databáze; program je "
    "načítá při spuštění a zapisuje zpět při ukončení (okno „Databáze“, stránka „Kanály“, "
    "je jen zobrazuje).";

// Up to 15 significant digits, then the dot is swapped for the separator: 0.5 with ',' gives
// "0,5", and a very large value keeps its exponent form, as "1e+20".
QString Obecne(double v, char decSep) {
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(decSep));
}
} // namespace

QString TextKanalu(const TChannels& channels, int i, int col, char decSep) {
    const TChannel& c = channels.GetItem(i);
    auto s = [](const std::string& t) { return QString::fromStdString(t); };
    // Column 13 falls to the default and stays empty; the constructor shows that column as a check
    // state instead.
    switch (col) {
    case 0:
        // The ID column is the channel's position in the list, not a stored field.
        return QString::number(i);
    case 1:
        return s(c.Nazev);
    case 2:
        return s(c.Poznamka);
    case 3:
        return s(c.Jednotka);
    case 4:
        return s(c.Zkratka);
    case 5:
        return s(c.Tabulka);
    case 6:
        return s(c.Zaznam);
    case 7:
        return QString::number(c.Typ);
    case 8:
        return Obecne(c.Minimum, decSep);
    case 9:
        return Obecne(c.Maximum, decSep);
    case 10:
        return QString::number(c.Ndec);
    case 11:
        return QString::number(c.Nwidth);
    case 12:
        return QString::number(c.Barva);
    case 14:
        return QString::number(c.Filtr);
    case 15:
        return Obecne(c.Citlivost, decSep);
    case 16:
        return Obecne(c.Standard, decSep);
    case 17:
        return Obecne(c.Zesileni, decSep);
    case 18:
        return Obecne(c.Posuv, decSep);
    case 19:
        return QString::number(c.Template);
    case 20:
        return FixedText(c.L_Od, 0, 2, decSep);
    case 21:
        return FixedText(c.L_Do, 0, 2, decSep);
    default:
        return QString();
    }
}

TFKanalyEd::TFKanalyEd(const TChannels& channels, char decSep, QWidget* parent)
    : QDialog(parent), Grid_(new QTableWidget(channels.NMaxKanaly(), PocetSloupcu, this)) {
    setWindowTitle(QStringLiteral("Editace kanálů"));
    resize(862, 617);
    for (int col = 0; col < PocetSloupcu; ++col) {
        Grid_->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(Hlavicky[col])));
        // The col < 8 test keeps the index inside the eight-entry width table.
        Grid_->setColumnWidth(col, col < 8 ? Sirky[col] : 64);
    }
    // Moving row headers only changes the order shown; the items keep their rows, so row i is
    // still channel i.
    Grid_->verticalHeader()->setSectionsMovable(true);
    Grid_->verticalHeader()->setDefaultSectionSize(20);
    for (int i = 0; i < channels.NMaxKanaly(); ++i) {
        for (int col = 0; col < PocetSloupcu; ++col)
            Grid_->setItem(i, col, new QTableWidgetItem(TextKanalu(channels, i, col, decSep)));
        QTableWidgetItem* ukladat = Grid_->item(i, SloupecUkladat);
        // Clearing ItemIsUserCheckable keeps the box visible but stops the user toggling it; the
        // check state is set after this.
        ukladat->setFlags(ukladat->flags() & ~Qt::ItemIsUserCheckable);
        ukladat->setCheckState(channels.GetItem(i).Ukladat ? Qt::Checked : Qt::Unchecked);
    }
    // Nothing typed here would reach the channel list: the grid takes no text at all.
    Grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_->setToolTip(QString::fromUtf8(KdeSeUpravuji));
    auto* l = new QVBoxLayout(this);
    auto* kde = new QLabel(QString::fromUtf8(KdeSeUpravuji));
    kde->setObjectName(QStringLiteral("kdeSeUpravuji"));
    kde->setWordWrap(true);
    l->addWidget(kde);
    l->addWidget(Grid_, 1);
    const TOkStorno b = AddOkStorno(
        l, this, QStringLiteral("Zavření okna"), QStringLiteral("Zrušení změn a zavření panelu"),
        [this] { accept(); }, [this] { reject(); });
    ButtonOK_ = b.Ok;
    ButtonStorno_ = b.Storno;
}
