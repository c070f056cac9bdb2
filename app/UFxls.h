// The spreadsheet viewer "Panel pro práci s Excel soubory bez Excelu": reads a workbook,
// shows one sheet at a time in a grid with column letters and row numbers, switches
// sheets with tabs, takes typed values into the sheet and writes the workbook (.xlsx).
#pragma once

#include "platform/Workbook.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class TMain;
class TSetting;

// One sheet of a workbook as a grid: column letters and row numbers as headers, cells as
// the workbook shows them. Typed text becomes a formula when it begins with "=", a number
// when it reads as one ("." or the display separator), else text; empty text clears.
class TListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Sloupcu = 32;
    static constexpr int Radku = 254;

    TListModel(TWorkbook& workbook, char decSep, QObject* parent = nullptr);

    void SetSheet(int index);
    int Sheet() const { return List; }
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The cell a typed text makes.
    static TWorkbookCell BunkaZTextu(const QString& text, char decSep);

private:
    TWorkbook& Sesit;
    char DecSep;
    int List = 0;
    const TWorkbookSheet* AktualniList() const;
};

class TFxls : public QDialog {
    Q_OBJECT
public:
    explicit TFxls(char decSep, QWidget* parent = nullptr);

    // "&Načtení": reads the workbook named in the edit; a failure is logged and changes
    // nothing.
    bool Nacteni();
    // "&Zapsání": writes the workbook as .xlsx under the edit's name (a ".xls" name gets
    // ".xlsx"); an existing file is overwritten only when Confirm says so.
    bool Zapsani();

    std::function<bool(const QString& question)> Confirm;
    std::function<QString(const QString& name)> AskOpenFileName;

    const TWorkbook& Workbook() const { return Sesit; }
    QLineEdit* EditJmena() const { return EditJmena_; }
    QTabBar* Taby() const { return Taby_; }
    QTableView* Grid() const { return Grid_; }
    TListModel* Model() const { return Model_; }
    QLabel* LabelBunky() const { return LabelBunky_; }
    QLineEdit* EditBunky() const { return EditBunky_; }

private:
    TWorkbook Sesit;
    QLineEdit* EditJmena_;
    QTabBar* Taby_;
    QTableView* Grid_;
    TListModel* Model_;
    QLabel* LabelBunky_;
    QLineEdit* EditBunky_;

    QLayout* BuildHorniRadek();
    void NaplnTaby();
    void UkazBunku();
};

// Binds the viewer to the action "&Xls".
void InstallXls(TMain& main, const TSetting& setting);
