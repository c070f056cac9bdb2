// The navigator of a database grid: first, previous, next, last, insert, delete, edit,
// post, cancel and refresh over a table view and its table model. Changes wait in the
// model until they are posted; a post writes them in one transaction of the model's
// connection. When the database refuses them, the transaction is rolled back and the
// changes wait again in the grid, editable, with the database's reason logged and shown
// beside the buttons; "Zrušit změny" drops them. A key left empty, or typed as a text that
// is no whole number within its column's range, is refused so before the database sees it
// (the driver would write it as 0); a key cell keeps what is typed as typed. A deletion asks
// first and is posted at once; a refused deletion leaves the row. A new record takes an ID
// unique in the whole table, whatever rows the grid's filter shows.
#pragma once

#include <QSqlTableModel>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QTableView;

// A table model whose statements can be prepared afresh: the Firebird driver binds a
// statement prepared inside a transaction to that transaction, so after a post's commit
// or rollback the cached update statements must not be used again.
class TDbTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    using QSqlTableModel::QSqlTableModel;
    void setFilter(const QString& filter) override;
    void setSort(int column, Qt::SortOrder order) override;
    // Drops the prepared statements (table, filter and sort stay) and reads the rows.
    void NoveDotazy();

private:
    QString Filtr;
    int SloupecRazeni = -1;
    Qt::SortOrder Razeni = Qt::AscendingOrder;
};
class QLabel;
class QToolButton;

class TDbNavigator : public QWidget {
    Q_OBJECT
public:
    enum TTlacitko {
        Prvni,
        Predchozi,
        Dalsi,
        Posledni,
        Vlozit,
        Smazat,
        Upravit,
        Ulozit,
        Zrusit,
        Obnovit
    };
    static constexpr int PocetTlacitek = 10;

    // Without a view and model every button is disabled.
    explicit TDbNavigator(QTableView* view = nullptr, QSqlTableModel* model = nullptr,
                          QWidget* parent = nullptr);

    // A read-only navigator only moves and refreshes; hint says why.
    void SetReadOnly(bool readOnly, const QString& hint = QString());
    bool ReadOnly() const { return ReadOnly_; }
    // The grid accepts typing without the edit button.
    void SetEditableInPlace(bool inPlace);

    QToolButton* Tlacitko(TTlacitko t) const { return Tlacitka[static_cast<std::size_t>(t)]; }
    // Why the database refused the last post (empty after a post that went through, a
    // cancel or a refresh); shown beside the buttons.
    QString Duvod() const;
    QLabel* DuvodLabel() const { return DuvodLabel_; }

    void First();
    void Prior();
    void Next();
    void Last();
    void Insert();
    // Asks (Confirm), then deletes the current row and posts.
    bool Delete();
    void Edit();
    // Writes the waiting changes in one transaction; false when the database refused
    // them (they wait again, the refused row is the current one).
    bool Post();
    void Cancel();
    void Refresh();
    bool Editing() const;

    // Asks a yes/no question; replaceable for tests.
    std::function<bool(const QString& question)> Confirm;

signals:
    // After a post or deletion reached the database, and after a refresh.
    void Changed();

private:
    // A change waiting in the model: an inserted row, edited columns of a row, a deletion.
    struct TZmena {
        enum TDruh { Vlozeni, Uprava, Smazani } Druh = Uprava;
        int Radek = -1;
        std::vector<std::pair<int, QVariant>> Hodnoty; // column, value
    };

    QTableView* View;
    QSqlTableModel* Model;
    std::array<QToolButton*, PocetTlacitek> Tlacitka{};
    QLabel* DuvodLabel_ = nullptr;
    bool ReadOnly_ = false;
    bool InPlace = false;
    bool Upravuje = false;

    void Build();
    void UpdateButtons();
    void GoTo(int row);
    int CurrentRow() const;
    void SetEditing(bool editing);
    void SetDuvod(const QString& duvod);
    void Odmitnuto(const QString& duvod, int radek);
    // True while a post, cancel, refresh or insert reworks the model's rows: the row
    // changes that brings are not the user's and post nothing.
    bool Prace() const;
    std::vector<TZmena> Zmeny() const;
    void Obnov(const std::vector<TZmena>& zmeny);
    void NoveDotazy();
    qlonglong VolneId(int sloupec) const;
};
