// The database browser "Databáze": the tables of the model database page by page, each in
// a grid with a navigator that inserts, deletes, edits and posts records directly into
// the database. The tables the program rewrites from its own objects at exit (channels,
// mould, secondary cooling) are shown read-only, so no edit here is lost at exit; the
// channel table is written from the program's channel list by its own button.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;
class QTabWidget;
class TChannels;
class TDataGlobal;
class TDbNavigator;
class TFirebirdDb;
class TMain;
class TSekudarniChlazeni;

class TFDatabaze : public QDialog {
    Q_OBJECT
public:
    struct TStranka {
        QString Titulek;
        QString Tabulka;
        QTableView* View = nullptr;
        QSqlTableModel* Model = nullptr;
        TDbNavigator* Navigator = nullptr;
    };

    // db is the open model database; the channel list is written by the left button; the
    // cooling curve loaded by the secondary cooling (if any) and the slab thickness (mm)
    // select the rows of the page "Křivka".
    TFDatabaze(TFirebirdDb& db, const TChannels& channels, const TSekudarniChlazeni& sekundar,
               double slabHeight, QWidget* parent = nullptr);
    ~TFDatabaze() override;

    int PocetStranek() const { return static_cast<int>(Stranky_.size()); }
    // Page i (0-based, in pager order) and the page titled so.
    const TStranka& Stranka(int i) const { return Stranky_.at(static_cast<std::size_t>(i)); }
    const TStranka& Stranka(const QString& titulek) const;
    // The lower grid of the page "&Krystalizátor" (its navigator works on it).
    const TStranka& RozlozeniKrystalizatoru() const { return Rozlozeni_; }
    QTabWidget* Pager() const { return Pager_; }
    QPlainTextEdit* MemoValce() const { return MemoValce_; }
    QPlainTextEdit* MemoOcel() const { return MemoOcel_; }
    QPushButton* ButtonKanaly() const { return ButtonKanaly_; }
    QPushButton* ButtonOK() const { return ButtonOK_; }

    // Left button: asks, then rewrites KANALY from the channel list held in memory.
    bool ZapisKanaly();
    // Right button: posts what waits, then closes; a refused post keeps the browser open
    // on its page.
    void OkClick();

    // Asks a yes/no question (also handed to every navigator); replaceable for tests.
    void SetConfirm(std::function<bool(const QString&)> confirm);

private:
    TFirebirdDb& Db;
    const TChannels& Kanaly;
    std::vector<TStranka> Stranky_;
    TStranka Rozlozeni_;
    QSqlTableModel* Material = nullptr;
    QTabWidget* Pager_ = nullptr;
    QPlainTextEdit* MemoValce_ = nullptr;
    QPlainTextEdit* MemoOcel_ = nullptr;
    QPushButton* ButtonKanaly_ = nullptr;
    QPushButton* ButtonOK_ = nullptr;
    std::function<bool(const QString&)> Confirm;

    QSqlTableModel* NovyModel(const QString& tabulka);
    TStranka NovaMrizka(const QString& titulek, const QString& tabulka, QSqlTableModel* model,
                        bool jenCteni, bool naMiste);
    QWidget* StrankaWidget(TStranka& s, QWidget* pod = nullptr, TStranka* dolni = nullptr);
    void BuildPages(const TSekudarniChlazeni& sekundar, double slabHeight);
    QPlainTextEdit* Memo(QTableView* view, bool editable);
};

// Binds the browser, the channel table and the database chart frame to their actions.
// modelDb gives the model database when a form opens (null: not connected). While a
// calculation runs the browser does not open.
void InstallDatabaze(TMain& main, TDataGlobal& global, std::function<TFirebirdDb*()> modelDb);
