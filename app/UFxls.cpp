/*
 * Keeps one TWorkbook by value in the dialog and shows one of its sheets at a time through a
 * TListModel that holds a reference to it. The tab bar chooses the sheet with SetSheet. Every
 * change of sheet, current cell or cell data runs UkazBunku, which refreshes the cell reference
 * label and the read-only cell line. Nacteni reads into a fresh workbook and moves it into Sesit
 * only on success, then rebuilds the tabs. Zapsani hands any open cell editor's text to the sheet
 * and saves the workbook as .xlsx. Confirm and AskOpenFileName are plain function members, so a
 * caller can replace the questions they ask.
 */
#include "app/UFxls.h"

#include "app/UApplication.h"
#include "app/UMain.h"
#include "app/UPrubehPrace.h"
#include "model/UoDef.h"
#include "model/UoSetting.h"
#include "platform/NumberText.h"
#include "results/UtFormular.h"
#include "results/UtSouborDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace {
constexpr int KodSesitu = 1184;
} // namespace

TListModel::TListModel(TWorkbook& workbook, char decSep, QObject* parent)
    : QAbstractTableModel(parent), Sesit(workbook), DecSep(decSep) {}

const TWorkbookSheet* TListModel::AktualniList() const {
    // An index outside the sheets gives null, for example List 0 of a workbook with no sheets;
    // data then shows nothing, and setData refuses the edit.
    return List >= 0 && List < Sesit.SheetCount() ? &Sesit.Sheet(List) : nullptr;
}

void TListModel::SetSheet(int index) {
    // A reset rather than dataChanged: any cell can differ between two sheets, while the row and
    // column counts stay the same.
    beginResetModel();
    List = index;
    endResetModel();
}

void TListModel::Reload() {
    // Keeps the index within 0..count-1, for example List 5 with 3 sheets becomes 2; with no
    // sheets the bound is max(-1, 0) = 0.
    SetSheet(std::clamp(List, 0, std::max(Sesit.SheetCount() - 1, 0)));
}

int TListModel::rowCount(const QModelIndex& parent) const {
    // The grid always shows 254 rows and 32 columns, whatever the sheet holds; a valid parent has
    // no children, as in any flat table.
    return parent.isValid() ? 0 : Radku;
}

int TListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Sloupcu;
}

QVariant TListModel::data(const QModelIndex& index, int role) const {
    const TWorkbookSheet* list = AktualniList();
    // Roles other than display and edit return an empty value, so alignment, colours and fonts are
    // left to the view.
    if (!list || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TWorkbookCell& c = list->Cell(index.row(), index.column());
    // The editor shows a formula as typed, the grid its value.
    if (role == Qt::EditRole && c.Kind == TCellKind::Formula)
        return QString::fromStdString("=" + c.Text);
    return QString::fromStdString(c.Display(DecSep, Sesit.DateSystem()));
}

QVariant TListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QString::fromStdString(ColumnName(section));
    // Sections count from 0, so section 0 is labelled "1".
    return QString::number(section + 1);
}

Qt::ItemFlags TListModel::flags(const QModelIndex& index) const {
    // Every cell can be edited, empty ones included.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

TWorkbookCell TListModel::BunkaZTextu(const QString& text, char decSep) {
    const QString t = text.trimmed();
    // Whitespace alone gives a default cell, which clears the cell it is set into.
    if (t.isEmpty())
        return {};
    if (t.startsWith(QLatin1Char('=')))
        return TWorkbookCell::FromFormula(t.mid(1).toStdString(), std::nan(""));
    double v = 0;
    if (ReadUserNumber(t.toStdString(), decSep, v))
        return TWorkbookCell::FromNumber(v);
    // Text that does not read as a number, such as "abc", is kept as text after trimming.
    return TWorkbookCell::FromText(t.toStdString());
}

bool TListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A workbook with no sheets gets one here, so typing into the grid always has a sheet to go
    // into.
    if (Sesit.SheetCount() == 0)
        Sesit.AddSheet("Sheet1");
    if (!AktualniList())
        return false;
    Sesit.Sheet(List).SetCell(index.row(), index.column(), BunkaZTextu(value.toString(), DecSep));
    // The dialog is connected to this signal and refreshes the cell line from it.
    emit dataChanged(index, index);
    return true;
}

TFxls::TFxls(char decSep, QWidget* parent)
    : QDialog(parent), EditJmena_(new QLineEdit), Taby_(new QTabBar), Grid_(new QTableView),
      LabelBunky_(new QLabel(QStringLiteral("A1"))), EditBunky_(new QLineEdit) {
    setWindowTitle(QStringLiteral("Panel pro práci s Excel soubory bez Excelu"));
    setToolTip(QStringLiteral("Umožňuje snadnou editaci a zobrazení excel souborů"));
    resize(792, 566);
    // Only Yes returns true; closing the box counts as No.
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    AskOpenFileName = [this](const QString& name) {
        return SouborKOtevreni(this, QString(), name,
                               QStringLiteral("Excel files (*.xls *.xlsx);;All files (*)"));
    };
    // The workbook starts with one empty sheet and the tab bar with one matching tab, so tab index
    // and sheet index agree from the start.
    Sesit.AddSheet("Sheet1");
    Model_ = new TListModel(Sesit, decSep, this);
    Grid_->setModel(Model_);
    Grid_->verticalHeader()->setDefaultSectionSize(16);
    Grid_->verticalHeader()->setMinimumWidth(30);
    Grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Taby_->addTab(QStringLiteral("Sheet1"));
    Taby_->setShape(QTabBar::RoundedSouth);
    Taby_->setExpanding(false);
    EditBunky_->setReadOnly(true);
    // When the last tab is removed the tab bar reports -1, and the model stays on the sheet it
    // had.
    connect(Taby_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            Model_->SetSheet(i);
        UkazBunku();
    });
    connect(Grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UkazBunku(); });
    connect(Model_, &QAbstractItemModel::dataChanged, this, [this] { UkazBunku(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(BuildHorniRadek());
    auto* bunka = new QHBoxLayout;
    bunka->addWidget(LabelBunky_);
    bunka->addWidget(EditBunky_, 1);
    l->addLayout(bunka);
    l->addWidget(Grid_, 1);
    l->addWidget(Taby_, 0, Qt::AlignLeft);
    AddOkStorno(l, this, QStringLiteral("Zavření okna"), QString(), [this] { accept(); }, {});
    EditJmena_->setFocus();
}

QLayout* TFxls::BuildHorniRadek() {
    auto* radek = new QHBoxLayout;
    auto* popis = new QLabel(QStringLiteral("Jméno souboru"));
    popis->setBuddy(EditJmena_);
    // Return in the file-name field presses none of them.
    auto* vyber = NewButton(QStringLiteral("..."), QStringLiteral("Výběr souboru pro práci"));
    auto* nacteni =
        NewButton(QStringLiteral("&Načtení"), QStringLiteral("Načte ze zadaného souboru"));
    auto* zapsani =
        NewButton(QStringLiteral("&Zapsání"), QStringLiteral("Zapíše změny do Excel souboru"));
    connect(vyber, &QPushButton::clicked, this, [this] {
        const QString name = AskOpenFileName(EditJmena_->text());
        if (!name.isEmpty())
            EditJmena_->setText(name);
    });
    connect(nacteni, &QPushButton::clicked, this, [this] { RunGuarded([this] { Nacteni(); }); });
    connect(zapsani, &QPushButton::clicked, this, [this] { RunGuarded([this] { Zapsani(); }); });
    radek->addWidget(popis);
    radek->addWidget(EditJmena_, 1);
    for (QPushButton* b : {vyber, nacteni, zapsani})
        radek->addWidget(b);
    return radek;
}

bool TFxls::Nacteni() {
    const std::string soubor = EditJmena_->text().trimmed().toStdString();
    if (soubor.empty()) {
        // An empty or blank name is refused before anything is read.
        Refuse(this, EditJmena_, KodSesitu, "Není zadáno jméno souboru sešitu");
        return false;
    }
    // Read on a thread of its own with progress and Storno: a workbook may be large.
    TWorkbook novy;
    std::string error;
    bool nacteno = false;
    const QString text = QStringLiteral("Načítám sešit %1…").arg(QString::fromStdString(soubor));
    const bool dokonceno = PracujSPrubehem(this, text, [&](TPrubehPrace& prubeh) {
        // The reader reports its progress as two counts and is given whatever Pokracuj returns; a
        // run that does not complete is logged as cancelled and leaves Sesit as it was.
        nacteno = novy.Load(soubor, &error, [&prubeh](std::uint64_t h, std::uint64_t c) {
            return prubeh.Pokracuj(h, c);
        });
    });
    if (!dokonceno) {
        LogHlaseni(KodSesitu, "Načítání sešitu " + soubor + " zrušeno");
        return false;
    }
    if (!nacteno) {
        // Told in the window too: the sheets shown are still the workbook read before.
        Refuse(this, nullptr, KodSesitu, "Chyba čtení sešitu " + soubor + ": " + error);
        return false;
    }
    ShowRefusal(this, {});
    // Cells the reader could not give are not in the sheets and not written back.
    if (novy.LeftOut().Count > 0)
        LogHlaseni(KodSesitu, "Sešit " + soubor + ": " + novy.LeftOut().Describe());
    // Sesit is assigned to, not replaced: Model_ holds a reference to this same member, so the
    // reference stays valid and only the contents change.
    Sesit = std::move(novy);
    NaplnTaby();
    return true;
}

void TFxls::NaplnTaby() {
    // The tab bar's signals are blocked while the tabs are removed and added, so the handler does
    // not switch sheets for every intermediate tab.
    const QSignalBlocker blokace(Taby_);
    while (Taby_->count() > 0)
        Taby_->removeTab(0);
    for (int i = 0; i < Sesit.SheetCount(); ++i)
        Taby_->addTab(QString::fromStdString(Sesit.Sheet(i).Name()));
    Taby_->setCurrentIndex(0);
    // Called directly because the blocked tab bar emitted nothing. With a workbook of no sheets
    // the grid stays empty.
    Model_->SetSheet(0);
    // Cell A1 is made current so that the cell line shows the new sheet rather than the old one.
    Grid_->setCurrentIndex(Model_->index(0, 0));
    UkazBunku();
}

bool TFxls::Zapsani() {
    Grid_->setFocus(); // an open cell editor hands its text to the sheet
    QString jmeno = EditJmena_->text().trimmed();
    // A blank name writes nothing, and the dialog shows nothing either.
    if (jmeno.isEmpty())
        return false;
    // The workbook is written in the .xlsx format; a ".xls" name would lie about it.
    if (QFileInfo(jmeno).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0) {
        // For example "data.xls" becomes "data.xlsx". The edit shows the new name, so the next
        // write goes to the same file.
        jmeno += QLatin1Char('x');
        EditJmena_->setText(jmeno);
        LogHlaseni(KodSesitu, "Sešit se zapisuje ve formátu .xlsx: " + jmeno.toStdString());
    }
    // This check runs after the suffix change, so it is the .xlsx file whose existence counts;
    // answering No leaves that file untouched.
    if (QFileInfo::exists(jmeno) &&
        !Confirm(QStringLiteral("Soubor %1 existuje. Přepsat ho?").arg(jmeno)))
        return false;
    std::string error;
    // A failed write is only logged; the sheets in the dialog are unchanged.
    if (!Sesit.Save(jmeno.toStdString(), &error)) {
        LogHlaseni(KodSesitu, "Chyba zápisu sešitu " + jmeno.toStdString() + ": " + error);
        return false;
    }
    LogHlaseni(KodSesitu, "Sešit zapsán: " + jmeno.toStdString());
    return true;
}

void TFxls::UkazBunku() {
    const QModelIndex i = Grid_->currentIndex();
    // With no current cell, the label and the cell line keep their old text.
    if (!i.isValid())
        return;
    LabelBunky_->setText(QString::fromStdString(CellRef(i.row(), i.column())));
    // The edit role is used so that a formula shows with its "=" rather than its value.
    EditBunky_->setText(Model_->data(i, Qt::EditRole).toString());
}

void InstallXls(TMain& main, const TSetting& setting) {
    // setting is captured by reference, so it must outlive the registration; each dialog reads its
    // decimal separator when it is created.
    main.RegisterModalForm(QStringLiteral("Axls"), [&setting](QWidget* parent) -> QDialog* {
        return new TFxls(setting.DecSepChar(), parent);
    });
}
