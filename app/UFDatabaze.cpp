/*
 * A browser dialog for the model database's tables, one tab per table, each a grid over its own
 * manual-submit QSqlTableModel with a TDbNavigator that edits and posts it. The MATERIAL model is
 * made once and shared by both steel pages and by the two memos that show its DATA column. The
 * curve page shows only the rows of the secondary cooling's curve and the slab thickness, and new
 * rows get both values. OK posts every page still being edited and stops on the first the database
 * refuses. InstallDatabaze registers the form, which is not built during a calculation or without
 * a connected database, along with two related forms.
 */
#include "app/UFDatabaze.h"

#include "app/UApplication.h"
#include "app/UDbNavigator.h"
#include "app/UFDbCsv.h"
#include "app/UFKanalyEd.h"
#include "app/UMain.h"
#include "app/UdFirebirdDb.h"
#include "app/Udglobal.h"
#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoSekundar.h"
#include "results/UtFormular.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {
// Message code passed to LogHlaseni for every report of this form.
constexpr int KodDatabaze = 1183;
// Hint that NovaMrizka passes to the navigator of each read-only page.
const char* const HintPrepisovana =
    "Tabulku přepisuje program při ukončení ze svých dat: měňte ji v editoru programu";

// The DATA column of the current material row.
int SloupecData(const QSqlTableModel* model) {
    return model->fieldIndex(QStringLiteral("DATA"));
}
} // namespace

TFDatabaze::TFDatabaze(TFirebirdDb& db, const TChannels& channels,
                       const TSekudarniChlazeni& sekundar, double slabHeight, QWidget* parent)
    : QDialog(parent), Db(db), Kanaly(channels) {
    setWindowTitle(QStringLiteral("Databáze"));
    resize(885, 508);
    // Default prompt for a Yes/No question; SetConfirm replaces it, and the navigators call it
    // through this object, so a replacement reaches them too.
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    Pager_ = new QTabWidget(this);
    BuildPages(sekundar, slabHeight);
    ButtonKanaly_ = NewButton(QStringLiteral("Zapsat &kanály"),
                              QStringLiteral("Přepíše tabulku KANALY seznamem kanálů programu"));
    connect(ButtonKanaly_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ZapisKanaly(); }); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(Pager_, 1);
    ButtonOK_ = AddOkStorno(l, this, QStringLiteral("Uloží čekající změny a zavře okno"), QString(),
                            [this] { OkClick(); }, {}, {ButtonKanaly_})
                    .Ok;
    // Return in a grid ends typing; it never presses a button that writes a table.
    for (QPushButton* b : {ButtonKanaly_, ButtonOK_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The last page in BuildPages is the in-place "Ocel" grid.
    Pager_->setCurrentIndex(Pager_->count() - 1); // "Ocel"
}

TFDatabaze::~TFDatabaze() = default;

QSqlTableModel* TFDatabaze::NovyModel(const QString& tabulka) {
    // The model uses the connection Db names, asking QSqlDatabase not to open it again.
    auto* model = new TDbTableModel(this, QSqlDatabase::database(Db.ConnectionName(), false));
    model->setTable(tabulka);
    // Edits stay in the model until a navigator posts them, which lets OkClick find and post
    // pending changes.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    const int id = model->fieldIndex(QStringLiteral("ID"));
    // fieldIndex gives -1 when a table has no ID column, and that table is then left unsorted.
    if (id >= 0)
        model->setSort(id, Qt::AscendingOrder);
    return model;
}

TFDatabaze::TStranka TFDatabaze::NovaMrizka(const QString& titulek, const QString& tabulka,
                                            QSqlTableModel* model, bool jenCteni, bool naMiste) {
    // A supplied model (the shared Material) has already been selected by the caller; only a model
    // made here is selected now.
    TStranka s{titulek, tabulka, new QTableView, model ? model : NovyModel(tabulka), nullptr};
    if (!model)
        s.Model->select();
    s.View->setModel(s.Model);
    s.View->setSelectionBehavior(QAbstractItemView::SelectItems);
    s.View->verticalHeader()->setDefaultSectionSize(20);
    s.Navigator = new TDbNavigator(s.View, s.Model);
    s.Navigator->Confirm = [this](const QString& q) { return Confirm(q); };
    s.Navigator->SetEditableInPlace(naMiste);
    s.Navigator->SetReadOnly(jenCteni, QString::fromUtf8(HintPrepisovana));
    // With any rows, the first cell becomes current, so the memos and the navigator start on row
    // 0.
    if (s.Model->rowCount() > 0)
        s.View->setCurrentIndex(s.Model->index(0, 0));
    return s;
}

QWidget* TFDatabaze::StrankaWidget(TStranka& s, QWidget* pod, TStranka* dolni) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    // With a lower grid, its navigator is the only one shown, and the upper grid's navigator is
    // hidden.
    l->addWidget(dolni ? dolni->Navigator : s.Navigator);
    if (dolni) // the upper grid has no navigator of its own
        s.Navigator->hide();
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(s.View);
    if (dolni)
        split->addWidget(dolni->View);
    if (pod)
        split->addWidget(pod);
    l->addWidget(split, 1);
    return w;
}

QPlainTextEdit* TFDatabaze::Memo(QTableView* view, bool editable) {
    auto* memo = new QPlainTextEdit;
    memo->setReadOnly(!editable);
    auto ukaz = [this, memo, view] {
        // With no current row, the memo shows row 0's DATA.
        const int row = std::max(view->currentIndex().row(), 0);
        const QString text = Material->data(Material->index(row, SloupecData(Material))).toString();
        // The text is only set when it differs, so an echo of the memo's own edit through
        // dataChanged does not reset the text and cursor.
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    };
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, memo, ukaz);
    connect(Material, &QAbstractItemModel::dataChanged, memo, ukaz);
    connect(Material, &QAbstractItemModel::modelReset, memo, ukaz);
    if (editable)
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, view] {
            const int row = view->currentIndex().row();
            const QModelIndex i = Material->index(row, SloupecData(Material));
            // Writing only differing text stops the loop setData, dataChanged, ukaz, textChanged
            // after one pass.
            if (row >= 0 && Material->data(i).toString() != memo->toPlainText())
                Material->setData(i, memo->toPlainText());
        });
    ukaz();
    return memo;
}

void TFDatabaze::BuildPages(const TSekudarniChlazeni& sekundar, double slabHeight) {
    Material = NovyModel(QStringLiteral("MATERIAL"));
    Material->select();
    struct TDef {
        const char* Titulek;
        const char* Tabulka;
        bool JenCteni;
    };
    // Fourteen pages with fixed positions: 5 is "Válce VR", 9 "&Krystalizátor", 12 "Křivka" and
    // the last "Ocel". BuildPages and the constructor rely on these indices.
    const TDef defs[] = {
        {"&Kanály", "KANALY", true},         {"Experimenty", "EXPERIMENT_TRYSKY", false},
        {"Trysky VR", "TRYSKY_VR", false},   {"Trysky MR", "TRYSKY_MR", false},
        {"Trysky Bok", "TRYSKY_BOK", false}, {"Válce VR", "VALCE_VR", false},
        {"Válce MR", "VALCE_MR", false},     {"Válce Bok", "VALCE_BOK", false},
        {"&Ocel", "MATERIAL", false},        {"&Krystalizátor", "KRYSTALIZATOR", true},
        {"&Trysky", "TRYSKY", false},        {"Sekundární", "SEKUNDAR", true},
        {"Křivka", "CHLADICIKRIVKA", false}, {"Ocel", "MATERIAL", false}};
    for (const TDef& d : defs) {
        const QString tabulka = QString::fromLatin1(d.Tabulka);
        const bool material = tabulka == QLatin1String("MATERIAL");
        // Only the last entry's title is exactly "Ocel" without the accelerator, so only that grid
        // is edited in place.
        const bool naMiste = QString::fromUtf8(d.Titulek) == QLatin1String("Ocel");
        Stranky_.push_back(NovaMrizka(QString::fromUtf8(d.Titulek), tabulka,
                                      material ? Material : nullptr, d.JenCteni, naMiste));
    }
    TStranka& krivka = Stranky_[12];
    // By default the filter matches no row, so without a usable curve number and thickness the
    // page stays empty.
    krivka.Model->setFilter(QStringLiteral("1 = 0"));
    // The curve the secondary cooling loaded, for the slab thickness in whole mm (numbers
    // only, never text from outside).
    if (sekundar.NuChladiciKrivka > 0 && std::isfinite(slabHeight) && std::fabs(slabHeight) < 1e9)
        krivka.Model->setFilter(QStringLiteral("KRIVKA = %1 AND ROZMER = %2")
                                    .arg(sekundar.NuChladiciKrivka)
                                    .arg(static_cast<qlonglong>(std::nearbyint(slabHeight))));
    krivka.Model->select();
    // A new row of the page belongs to the curve and thickness the page shows.
    if (sekundar.NuChladiciKrivka > 0 && std::isfinite(slabHeight) && std::fabs(slabHeight) < 1e9)
        connect(krivka.Model, &QSqlTableModel::primeInsert, this,
                [krivka = sekundar.NuChladiciKrivka,
                 rozmer = static_cast<qlonglong>(std::nearbyint(slabHeight))](int, QSqlRecord& r) {
                    for (const auto& [pole, hodnota] :
                         {std::pair{QStringLiteral("KRIVKA"), qlonglong{krivka}},
                          std::pair{QStringLiteral("ROZMER"), rozmer}}) {
                        r.setValue(pole, hodnota);
                        // Marking the fields as generated puts them into the INSERT the model
                        // sends.
                        r.setGenerated(pole, true);
                    }
                });
    // The thickness is the page's filter, not data to edit; a reload of the model (every
    // post) would show the column again.
    auto skryjRozmer = [view = krivka.View, model = krivka.Model] {
        view->hideColumn(model->fieldIndex(QStringLiteral("ROZMER")));
    };
    skryjRozmer();
    connect(krivka.Model, &QAbstractItemModel::modelReset, this, skryjRozmer);
    Rozlozeni_ = NovaMrizka(QStringLiteral("KRYSTALIZATOR_ROZ"),
                            QStringLiteral("KRYSTALIZATOR_ROZ"), nullptr, true, false);
    for (std::size_t i = 0; i < Stranky_.size(); ++i) {
        TStranka& s = Stranky_[i];
        QWidget* pod = nullptr;
        if (i == 5)
            pod = MemoValce_ = Memo(Stranky_.back().View, false);
        else if (i + 1 == Stranky_.size())
            pod = MemoOcel_ = Memo(s.View, true);
        // The "&Krystalizátor" page puts the KRYSTALIZATOR_ROZ grid under its own grid, and only
        // that lower grid's navigator is shown.
        Pager_->addTab(StrankaWidget(s, pod, i == 9 ? &Rozlozeni_ : nullptr), s.Titulek);
    }
}

const TFDatabaze::TStranka& TFDatabaze::Stranka(const QString& titulek) const {
    // Titles are compared with their "&", so "&Ocel" and "Ocel" are different pages; the first
    // match is returned.
    for (const TStranka& s : Stranky_)
        if (s.Titulek == titulek)
            return s;
    // An unknown title throws std::out_of_range.
    throw std::out_of_range("no page " + titulek.toStdString());
}

void TFDatabaze::SetConfirm(std::function<bool(const QString&)> confirm) {
    Confirm = std::move(confirm);
}

bool TFDatabaze::ZapisKanaly() {
    // Declining the question leaves the database untouched and returns false.
    if (!Confirm(QStringLiteral("Přepsat tabulku KANALY v databázi seznamem %1 kanálů programu?")
                     .arg(Kanaly.NMaxKanaly())))
        return false;
    const bool ok = Kanaly.SaveToDB(Db, true);
    if (ok)
        LogHlaseni(KodDatabaze, "Tabulka KANALY přepsána seznamem kanálů programu");
    // The KANALY grid reloads whether or not the save succeeded.
    Stranka(QStringLiteral("&Kanály")).Navigator->Refresh();
    return ok;
}

void TFDatabaze::OkClick() {
    // A page whose changes the database refused stays open with them.
    for (int i = 0; i < PocetStranek(); ++i) {
        TDbNavigator* n = Stranky_[static_cast<std::size_t>(i)].Navigator;
        // Only pages still being edited are posted. A refused post leaves its tab current and the
        // dialog open.
        if (n->Editing() && !n->Post()) {
            Pager_->setCurrentIndex(i);
            return;
        }
    }
    accept();
}

void InstallDatabaze(TMain& main, TDataGlobal& global, std::function<TFirebirdDb*()> modelDb) {
    main.RegisterModalForm(
        QStringLiteral("AFIB"), [&main, &global, modelDb](QWidget* parent) -> QDialog* {
            // The browser's posts and the channel rewrite would reach tables a running
            // calculation reads through the model objects.
            if (main.CalculationRunning()) {
                LogHlaseni(KodDatabaze, "Databázi nelze prohlížet během výpočtu");
                return nullptr;
            }
            // An empty modelDb function counts as no database.
            TFirebirdDb* db = modelDb ? modelDb() : nullptr;
            if (!db || !db->IsConnected()) {
                LogHlaseni(KodDatabaze, "Modelová databáze není připojena");
                return nullptr;
            }
            // The form keeps references to the global channels, cooling and slab values, which
            // must outlive the dialog.
            return new TFDatabaze(*db, global.Channels, global.SekudarniChlazeni,
                                  global.Slab.Height, parent);
        });
    main.RegisterModalForm(QStringLiteral("AKanalyEd"), [&global](QWidget* parent) -> QDialog* {
        return new TFKanalyEd(global.Channels, global.Setting.DecSepChar(), parent);
    });
    main.RegisterModalForm(QStringLiteral("ADBCsv"),
                           [](QWidget* parent) -> QDialog* { return new TFDbCsv(parent); });
}
