/*
 * Implements a row navigator and editor for a QSqlTableModel shown in a QTableView: tool buttons
 * drive moving, inserting, deleting, editing, posting, cancelling and refreshing, and a red label
 * shows why the last post was refused. Edits collect in the model. Post first converts and checks
 * the key cells, snapshots the waiting changes, then submits them in one transaction and re-reads
 * the rows. On refusal it rolls back, re-reads, replays the snapshot onto the rows and makes the
 * refused row current. While a method reworks the rows, TPrace sets a model property that stops
 * the resulting row changes from triggering posts.
 */
#include "app/UDbNavigator.h"

#include "app/UApplication.h"
#include "app/UDbKlic.h"
#include "app/UDbKlicDelegate.h"
#include "model/UoDef.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace {
// Message code used for every database log line in this file.
constexpr int KodDatabaze = 1183;

struct TDefTlacitka {
    QStyle::StandardPixmap Ikona;
    const char* Text;
    const char* Hint;
};
// Entries follow the order of TTlacitko and of the actions in Build; the shared index links each
// button to its icon, text, hint and action.
const TDefTlacitka kTlacitka[TDbNavigator::PocetTlacitek] = {
    {QStyle::SP_MediaSkipBackward, "|◀", "První záznam"},
    {QStyle::SP_MediaSeekBackward, "◀", "Předchozí záznam"},
    {QStyle::SP_MediaSeekForward, "▶", "Další záznam"},
    {QStyle::SP_MediaSkipForward, "▶|", "Poslední záznam"},
    {QStyle::SP_FileDialogNewFolder, "+", "Vložit záznam"},
    {QStyle::SP_TrashIcon, "−", "Smazat záznam"},
    {QStyle::SP_FileDialogDetailedView, "▲", "Upravit záznam"},
    {QStyle::SP_DialogApplyButton, "✔", "Uložit změny"},
    {QStyle::SP_DialogCancelButton, "✖", "Zrušit změny"},
    {QStyle::SP_BrowserReload, "↻", "Obnovit data"},
};
// Set on a model while a navigator reworks its rows (a model may have two grids, each
// with a navigator).
const char* const VlastnostPrace = "zorvidaNavigatorPrace";

// Marks the model as being reworked for the lifetime of the object, then puts back the previous
// value, so a nested or overlapping scope does not clear a mark set by an outer one.
class TPrace {
public:
    explicit TPrace(QObject* model)
        : Model(model), Predtim(model->property(VlastnostPrace).toBool()) {
        Model->setProperty(VlastnostPrace, true);
    }
    ~TPrace() { Model->setProperty(VlastnostPrace, Predtim); }
    TPrace(const TPrace&) = delete;
    TPrace& operator=(const TPrace&) = delete;

private:
    QObject* Model;
    bool Predtim;
};

// The database's own words first: the driver's text alone ("Unable to execute query")
// says nothing.
QString TextChyby(const QSqlError& e) {
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// True when any cell of row r reports a change waiting.
bool Ceka(const QSqlTableModel& model, int r) {
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.isDirty(model.index(r, c)))
            return true;
    return false;
}

// The first row with a change waiting; otherwise the given row.
int PrvniCekajici(const QSqlTableModel& model, int jinak) {
    for (int r = 0; r < model.rowCount(); ++r)
        if (Ceka(model, r))
            return r;
    return jinak;
}

// The first waiting row (a deletion aside) whose key is no key, with the reason; the keys
// of the rows before it are set as the numbers they stand for (" 12 " as 12).
std::pair<int, QString> CteniKlicu(QSqlTableModel& model) {
    const std::vector<TDbKlic> klice = KliceTabulky(model);
    for (int r = 0; r < model.rowCount(); ++r) {
        // Rows marked "!" in QSqlTableModel's vertical header are deletions, whose keys are not
        // checked.
        if (model.headerData(r, Qt::Vertical).toString() == QLatin1String("!") || !Ceka(model, r))
            continue;
        for (const TDbKlic& klic : klice) {
            const QModelIndex i = model.index(r, klic.Sloupec);
            const QVariant v = model.data(i, Qt::EditRole);
            const TPrectenyKlic k = PrectiKlic(klic, v);
            if (!k.Duvod.isEmpty())
                return {r, k.Duvod};
            // A value is written back only when its type or value changed, e.g. the string " 12 "
            // replaced by int 12; a key that is already an int of that value is left alone.
            if (k.Hodnota.typeId() != v.typeId() || k.Hodnota != v)
                model.setData(i, k.Hodnota);
        }
    }
    return {-1, QString()};
}
} // namespace

// Remembers the filter so that NoveDotazy can restore it after setTable.
void TDbTableModel::setFilter(const QString& filter) {
    Filtr = filter;
    QSqlTableModel::setFilter(filter);
}

void TDbTableModel::setSort(int column, Qt::SortOrder order) {
    SloupecRazeni = column;
    Razeni = order;
    QSqlTableModel::setSort(column, order);
}

void TDbTableModel::NoveDotazy() {
    // Copied before setTable, then reapplied; a sort column of -1 means none was set, and then
    // none is reapplied.
    const QString filtr = Filtr;
    const int sloupec = SloupecRazeni;
    setTable(tableName());
    setFilter(filtr);
    if (sloupec >= 0)
        setSort(sloupec, Razeni);
    select();
}

TDbNavigator::TDbNavigator(QTableView* view, QSqlTableModel* model, QWidget* parent)
    : QWidget(parent), View(view), Model(model) {
    // The default asks through a message box; only Yes confirms.
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Databáze"), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    Build();
    // Every key column gets the text delegate, so a typed key reaches the model unconverted.
    if (View && Model)
        for (const TDbKlic& klic : KliceTabulky(*Model))
            View->setItemDelegateForColumn(klic.Sloupec, new TDbKlicDelegate(View));
    // A cell typed into and confirmed is a change to post: the post button follows it.
    if (Model)
        connect(Model, &QAbstractItemModel::dataChanged, this, [this] { UpdateButtons(); });
    if (View && Model && View->selectionModel())
        connect(View->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex&, const QModelIndex& previous) {
                    // Leaving a changed row posts it, as a dataset does.
                    if (!Prace() && previous.isValid() && Model->isDirty(previous))
                        RunGuarded([this] { Post(); });
                    UpdateButtons();
                });
    // Sets the edit triggers and the first button states.
    SetEditing(false);
}

void TDbNavigator::Build() {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    const std::array<std::function<void()>, PocetTlacitek> akce = {
        [this] { First(); },  [this] { Prior(); },  [this] { Next(); }, [this] { Last(); },
        [this] { Insert(); }, [this] { Delete(); }, [this] { Edit(); }, [this] { Post(); },
        [this] { Cancel(); }, [this] { Refresh(); }};
    for (int i = 0; i < PocetTlacitek; ++i) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(kTlacitka[i].Ikona));
        b->setText(QString::fromUtf8(kTlacitka[i].Text));
        b->setToolTip(QString::fromUtf8(kTlacitka[i].Hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this,
                [f = akce[static_cast<std::size_t>(i)]] { RunGuarded(f); });
        l->addWidget(b);
        Tlacitka[static_cast<std::size_t>(i)] = b;
    }
    DuvodLabel_ = new QLabel(this);
    DuvodLabel_->setStyleSheet(QStringLiteral("color: #b00000"));
    DuvodLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The Ignored horizontal size policy keeps a long reason from widening the navigator; the full
    // text stays in the tooltip.
    DuvodLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    DuvodLabel_->hide();
    l->addSpacing(8);
    l->addWidget(DuvodLabel_, 1);
    l->addStretch(0);
}

QString TDbNavigator::Duvod() const {
    return DuvodLabel_->text();
}

void TDbNavigator::SetDuvod(const QString& duvod) {
    DuvodLabel_->setText(duvod);
    DuvodLabel_->setToolTip(duvod);
    DuvodLabel_->setVisible(!duvod.isEmpty());
}

bool TDbNavigator::Prace() const {
    return Model && Model->property(VlastnostPrace).toBool();
}

void TDbNavigator::SetReadOnly(bool readOnly, const QString& hint) {
    ReadOnly_ = readOnly;
    // The hint goes on the editing buttons only; the moving and refresh buttons keep their
    // tooltips.
    if (readOnly)
        for (TTlacitko t : {Vlozit, Smazat, Upravit, Ulozit, Zrusit})
            Tlacitko(t)->setToolTip(hint);
    SetEditing(false);
}

void TDbNavigator::SetEditableInPlace(bool inPlace) {
    InPlace = inPlace;
    SetEditing(false);
}

bool TDbNavigator::Editing() const {
    return Upravuje || (Model && Model->isDirty());
}

void TDbNavigator::SetEditing(bool editing) {
    // Editing is never on for a read-only navigator; typing is allowed while editing, or at all
    // times when in-place editing is on and writing is allowed.
    Upravuje = editing && !ReadOnly_;
    if (View)
        View->setEditTriggers((Upravuje || (InPlace && !ReadOnly_))
                                  ? QAbstractItemView::DoubleClicked |
                                        QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    UpdateButtons();
}

void TDbNavigator::UpdateButtons() {
    const bool data = View && Model;
    const bool zmeny = data && Editing();
    const bool zapis = data && !ReadOnly_;
    const int radku = data ? Model->rowCount() : 0;
    // With 5 rows and row 4 current, Next and Last are off; with no current row (-1), First and
    // Prior are off while Next and Last stay on.
    const int radek = CurrentRow();
    Tlacitko(Prvni)->setEnabled(data && radek > 0);
    Tlacitko(Predchozi)->setEnabled(data && radek > 0);
    Tlacitko(Dalsi)->setEnabled(data && radek < radku - 1);
    Tlacitko(Posledni)->setEnabled(data && radek < radku - 1);
    Tlacitko(Vlozit)->setEnabled(zapis);
    Tlacitko(Smazat)->setEnabled(zapis && radek >= 0);
    // Edit is offered only while nothing waits and editing is off; Post and Cancel only while
    // something does.
    Tlacitko(Upravit)->setEnabled(zapis && !zmeny && radek >= 0);
    Tlacitko(Ulozit)->setEnabled(zapis && zmeny);
    Tlacitko(Zrusit)->setEnabled(zapis && zmeny);
    Tlacitko(Obnovit)->setEnabled(data);
}

int TDbNavigator::CurrentRow() const {
    if (!View || !View->selectionModel())
        return -1;
    return View->selectionModel()->currentIndex().row();
}

void TDbNavigator::GoTo(int row) {
    if (!View || !Model || Model->rowCount() == 0)
        return;
    // Out-of-range requests land on the nearest row, so Prior on row 0 stays at row 0; the current
    // column is kept, or column 0 when there is none.
    row = std::clamp(row, 0, Model->rowCount() - 1);
    const int column = std::max(View->currentIndex().column(), 0);
    View->setCurrentIndex(Model->index(row, column));
    View->scrollTo(Model->index(row, column));
    UpdateButtons();
}

void TDbNavigator::First() {
    GoTo(0);
}

void TDbNavigator::Prior() {
    GoTo(CurrentRow() - 1);
}

void TDbNavigator::Next() {
    GoTo(CurrentRow() + 1);
}

void TDbNavigator::Last() {
    GoTo(Model ? Model->rowCount() - 1 : 0);
}

void TDbNavigator::Insert() {
    if (!Model || ReadOnly_)
        return;
    // What waits is posted first, as leaving its row would.
    if (Model->isDirty() && !Post())
        return;
    TPrace prace(Model);
    // The new row goes below the current one, or first when there is no current row (-1 + 1 = 0).
    const int row = CurrentRow() + 1;
    const int id = Model->fieldIndex(QStringLiteral("ID"));
    const qlonglong noveId = id >= 0 ? VolneId(id) : 0;
    if (!Model->insertRow(row))
        return;
    // A new record takes the next free ID, the key of every table.
    if (id >= 0)
        Model->setData(Model->index(row, id), noveId);
    SetEditing(true);
    GoTo(row);
}

// Above every ID of the table (not only of the rows the filter shows) and of the rows
// inserted and not posted yet.
qlonglong TDbNavigator::VolneId(int sloupec) const {
    qlonglong nejvyssi = 0;
    // The model's rows include inserts not yet posted, which the database query cannot see.
    for (int r = 0; r < Model->rowCount(); ++r)
        nejvyssi = std::max(nejvyssi, Model->data(Model->index(r, sloupec)).toLongLong());
    QSqlQuery q(Model->database());
    const QString pole = Model->database().driver()->escapeIdentifier(
        Model->record().fieldName(sloupec), QSqlDriver::FieldName);
    // MAX over an empty table is NULL, read as 0, so the first ID is 1; when the query fails, only
    // the model's rows count and the failure is logged. Example: shown IDs 3 and 7 with 12 in the
    // table give 13.
    if (q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(pole, Model->tableName())) && q.next())
        nejvyssi = std::max(nejvyssi, q.value(0).toLongLong());
    else
        LogHlaseni(KodDatabaze, "Nejvyšší ID tabulky " + Model->tableName().toStdString() +
                                    " nelze zjistit: " + TextChyby(q.lastError()).toStdString());
    return nejvyssi + 1;
}

bool TDbNavigator::Delete() {
    const int row = CurrentRow();
    if (!Model || ReadOnly_ || row < 0)
        return false;
    if (!Confirm(QStringLiteral("Smazat vybraný záznam z tabulky %1?").arg(Model->tableName())))
        return false;
    {
        TPrace prace(Model);
        Model->removeRow(row);
    }
    return Post();
}

void TDbNavigator::Edit() {
    SetEditing(true);
    if (View && View->currentIndex().isValid())
        View->edit(View->currentIndex());
}

bool TDbNavigator::Post() {
    if (!Model || ReadOnly_ || Prace())
        return false;
    if (View)
        View->setFocus(); // an open cell editor hands its text to the model
    TPrace prace(Model);
    // Keys are converted and checked before anything is sent; a bad key stops the post with
    // nothing written.
    if (const auto [radek, duvod] = CteniKlicu(*Model); radek >= 0) {
        Odmitnuto(duvod, radek);
        return false;
    }
    // Must come before submitAll, because this snapshot is the only record of the changes that the
    // refusal path can replay.
    const std::vector<TZmena> zmeny = Zmeny();
    QSqlDatabase db = Model->database();
    const int row = CurrentRow();
    // Short-circuits: a failed start of the transaction skips the submit, and a failed submit
    // skips the commit.
    const bool ok = db.transaction() && Model->submitAll() && db.commit();
    if (ok) {
        // Re-reading resets the model, which is why the row saved before the submit is made
        // current again below.
        NoveDotazy();
        SetDuvod({});
        SetEditing(false);
        GoTo(row);
        emit Changed();
        return true;
    }
    // The model's error is preferred; without one, the failure came from the connection, e.g. at
    // the start of the transaction or at the commit.
    const QString duvod =
        Model->lastError().isValid() ? TextChyby(Model->lastError()) : TextChyby(db.lastError());
    // The rows before the refused one went through inside the transaction: the refused
    // row is the first one still waiting.
    const int odmitnuty = PrvniCekajici(*Model, row);
    // Runs only after the waiting rows were inspected, because the rollback and the re-read drop
    // every change mark.
    db.rollback();
    NoveDotazy();
    // The snapshot is replayed onto the re-read rows.
    Obnov(zmeny);
    Odmitnuto(duvod, odmitnuty);
    return false;
}

// The changes wait in the grid, the refused row is the current one, the reason is logged
// and shown.
void TDbNavigator::Odmitnuto(const QString& duvod, int radek) {
    LogHlaseni(KodDatabaze, "Záznam tabulky " + Model->tableName().toStdString() +
                                " nebyl uložen: " + duvod.toStdString());
    SetDuvod(QStringLiteral("Neuloženo: ") + duvod);
    // Editing stays on while changes wait, so the grid keeps accepting typing and Post and Cancel
    // stay enabled.
    SetEditing(Model->isDirty());
    GoTo(radek);
}

// Read before a post: the rows that go through are marked done by the model even when a
// later row is refused and the transaction rolled back.
std::vector<TDbNavigator::TZmena> TDbNavigator::Zmeny() const {
    std::vector<TZmena> zmeny;
    for (int r = 0; r < Model->rowCount(); ++r) {
        const QString znak = Model->headerData(r, Qt::Vertical).toString();
        TZmena z;
        z.Radek = r;
        // QSqlTableModel's vertical header marks an inserted row "*" and a deleted row "!"; every
        // other row counts as an edit.
        z.Druh = znak == QLatin1String("*")   ? TZmena::Vlozeni
                 : znak == QLatin1String("!") ? TZmena::Smazani
                                              : TZmena::Uprava;
        for (int c = 0; c < Model->columnCount(); ++c) {
            const QModelIndex i = Model->index(r, c);
            const QVariant v = Model->data(i, Qt::EditRole);
            // An insert keeps all its non-null cells, since the whole row must be rebuilt; an edit
            // keeps only its changed cells.
            if (z.Druh == TZmena::Vlozeni ? !v.isNull() : Model->isDirty(i))
                z.Hodnoty.emplace_back(c, v);
        }
        // Edited rows with no changed cell are dropped; inserts and deletions always stay.
        if (z.Druh != TZmena::Uprava || !z.Hodnoty.empty())
            zmeny.push_back(std::move(z));
    }
    return zmeny;
}

// The changes wait again on the rows as the database holds them (a refused deletion is
// not repeated: its row stays).
void TDbNavigator::Obnov(const std::vector<TZmena>& zmeny) {
    for (const TZmena& z : zmeny) {
        if (z.Druh == TZmena::Smazani)
            continue;
        // Inserts return at their old row index; if the row cannot be inserted, its values are
        // skipped.
        if (z.Druh == TZmena::Vlozeni && !Model->insertRow(z.Radek))
            continue;
        for (const auto& [sloupec, hodnota] : z.Hodnoty)
            Model->setData(Model->index(z.Radek, sloupec), hodnota);
    }
}

// Fresh statements and the rows as the database holds them.
void TDbNavigator::NoveDotazy() {
    // A model of another class has no way to renew its statements and is only re-read.
    if (auto* m = qobject_cast<TDbTableModel*>(Model))
        m->NoveDotazy();
    else
        Model->select();
}

void TDbNavigator::Cancel() {
    if (!Model || Prace())
        return;
    TPrace prace(Model);
    const int row = CurrentRow();
    // Drops every waiting change, including inserted rows, without reading the database again.
    Model->revertAll();
    SetDuvod({});
    SetEditing(false);
    GoTo(row);
}

void TDbNavigator::Refresh() {
    if (!Model || Prace())
        return;
    TPrace prace(Model);
    const int row = CurrentRow();
    // Unlike Cancel, the rows are then read again from the database and Changed is emitted.
    Model->revertAll();
    NoveDotazy();
    SetDuvod({});
    SetEditing(false);
    GoTo(row);
    emit Changed();
}
