#include "app/UDbNavigator.h"

#include "app/UApplication.h"
#include "model/UoDef.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace {
constexpr int KodDatabaze = 1183;

struct TDefTlacitka {
    QStyle::StandardPixmap Ikona;
    const char* Text;
    const char* Hint;
};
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
} // namespace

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
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Databáze"), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    Build();
    if (View && Model && View->selectionModel())
        connect(View->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex&, const QModelIndex& previous) {
                    // Leaving a changed row posts it, as a dataset does.
                    if (previous.isValid() && Model->isDirty(previous))
                        RunGuarded([this] { Post(); });
                    UpdateButtons();
                });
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
    l->addStretch(1);
}

void TDbNavigator::SetReadOnly(bool readOnly, const QString& hint) {
    ReadOnly_ = readOnly;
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
    const int radek = CurrentRow();
    Tlacitko(Prvni)->setEnabled(data && radek > 0);
    Tlacitko(Predchozi)->setEnabled(data && radek > 0);
    Tlacitko(Dalsi)->setEnabled(data && radek < radku - 1);
    Tlacitko(Posledni)->setEnabled(data && radek < radku - 1);
    Tlacitko(Vlozit)->setEnabled(zapis);
    Tlacitko(Smazat)->setEnabled(zapis && radek >= 0);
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
    const int row = CurrentRow() + 1;
    Model->insertRow(row);
    // A new record takes the next free ID, the key of every table.
    const int id = Model->fieldIndex(QStringLiteral("ID"));
    if (id >= 0) {
        qlonglong nejvyssi = 0;
        for (int r = 0; r < Model->rowCount(); ++r)
            nejvyssi = std::max(nejvyssi, Model->data(Model->index(r, id)).toLongLong());
        Model->setData(Model->index(row, id), nejvyssi + 1);
    }
    SetEditing(true);
    GoTo(row);
}

bool TDbNavigator::Delete() {
    const int row = CurrentRow();
    if (!Model || ReadOnly_ || row < 0)
        return false;
    if (!Confirm(QStringLiteral("Smazat vybraný záznam z tabulky %1?").arg(Model->tableName())))
        return false;
    Model->removeRow(row);
    return Post();
}

void TDbNavigator::Edit() {
    SetEditing(true);
    if (View && View->currentIndex().isValid())
        View->edit(View->currentIndex());
}

bool TDbNavigator::Post() {
    if (!Model || ReadOnly_)
        return false;
    if (View)
        View->setFocus(); // an open cell editor hands its text to the model
    QSqlDatabase db = Model->database();
    const bool ok = db.transaction() && Model->submitAll() && db.commit();
    const int row = CurrentRow();
    if (!ok) {
        const QString duvod =
            Model->lastError().isValid() ? Model->lastError().text() : db.lastError().text();
        db.rollback();
        Model->revertAll();
        LogHlaseni(KodDatabaze, "Záznam tabulky " + Model->tableName().toStdString() +
                                    " nebyl uložen: " + duvod.toStdString());
    }
    if (auto* m = qobject_cast<TDbTableModel*>(Model))
        m->NoveDotazy();
    else
        Model->select();
    SetEditing(false);
    GoTo(row);
    if (ok)
        emit Changed();
    return ok;
}

void TDbNavigator::Cancel() {
    if (!Model)
        return;
    Model->revertAll();
    SetEditing(false);
}

void TDbNavigator::Refresh() {
    if (!Model)
        return;
    const int row = CurrentRow();
    Model->revertAll();
    Model->select();
    SetEditing(false);
    GoTo(row);
    emit Changed();
}
