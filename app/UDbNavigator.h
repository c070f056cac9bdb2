// The navigator of a database grid: first, previous, next, last, insert, delete, edit,
// post, cancel and refresh over a table view and its table model. Changes wait in the
// model until they are posted; a post writes them in one transaction of the model's
// connection, and a failure rolls back, shows the old rows again and logs the database's
// reason. A deletion asks first and is posted at once.
#pragma once

#include <QSqlTableModel>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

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

    void First();
    void Prior();
    void Next();
    void Last();
    void Insert();
    // Asks (Confirm), then deletes the current row and posts.
    bool Delete();
    void Edit();
    // Writes the waiting changes in one transaction; false (and the old rows shown) when
    // the database refused them.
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
    QTableView* View;
    QSqlTableModel* Model;
    std::array<QToolButton*, PocetTlacitek> Tlacitka{};
    bool ReadOnly_ = false;
    bool InPlace = false;
    bool Upravuje = false;

    void Build();
    void UpdateButtons();
    void GoTo(int row);
    int CurrentRow() const;
    void SetEditing(bool editing);
};
