#include "app/UFDatabaze.h"

#include "app/UDbNavigator.h"
#include "app/UFDbCsv.h"
#include "app/UFKanalyEd.h"
#include "app/UdFbSchema.h"
#include "model/UoChannel.h"
#include "model/UoSekundar.h"
#include "tests/support/FirebirdTestSupport.h"
#include "tests/support/MessageCapture.h"

#include "results/UtGraphEx.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace {

QString Text(const TFDatabaze::TStranka& s, int row, const char* column) {
    return s.Model->data(s.Model->index(row, s.Model->fieldIndex(QString::fromLatin1(column))))
        .toString();
}

bool SetText(const TFDatabaze::TStranka& s, int row, const char* column, const QString& value) {
    return s.Model->setData(s.Model->index(row, s.Model->fieldIndex(QString::fromLatin1(column))),
                            value);
}

// The grade names as the database holds them, in ID order.
std::vector<std::string> Nazvy(TFirebirdDb& db) {
    TDbRows rows;
    std::string error;
    EXPECT_TRUE(db.Select("MATERIAL", {}, "ID", rows, error)) << error;
    std::vector<std::string> out;
    for (const TDbRow& r : rows)
        out.push_back(r.GetString("NAZEV"));
    return out;
}

class DatabazeTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn_ = NewModelDatabase(folder_.Path());
        std::string error;
        ASSERT_TRUE(db_.Open(conn_, error)) << error;
        ASSERT_TRUE(LoadDemoData(db_, error)) << error;
        for (int i = 0; i < 3; ++i) {
            TChannel& c = kanaly_.Add();
            c.ID = i + 1;
            c.Nazev = "Kanál " + std::to_string(i);
            c.Minimum = 0.5 * i;
            c.L_Od = 1.0 / 3.0;
            c.Ukladat = i != 1;
        }
    }
    void TearDown() override {
        form_.reset();
        db_.Close();
    }
    TFDatabaze& Open(int krivka = 0, double vyska = 250.0) {
        sekundar_.NuChladiciKrivka = krivka;
        form_ = std::make_unique<TFDatabaze>(db_, kanaly_, sekundar_, vyska);
        form_->SetConfirm([this](const QString&) { return answer_; });
        return *form_;
    }

    TTempFolder folder_;
    TFbConnection conn_;
    TFirebirdDb db_;
    TChannels kanaly_;
    TSekudarniChlazeni sekundar_;
    std::unique_ptr<TFDatabaze> form_;
    bool answer_ = true;
};

TEST_F(DatabazeTest, PagesShowTheirTablesAndOpenOnTheGradePage) {
    TFDatabaze& f = Open();
    ASSERT_EQ(f.PocetStranek(), 14);
    EXPECT_EQ(f.Pager()->tabText(f.Pager()->currentIndex()), QStringLiteral("Ocel"));
    EXPECT_EQ(f.Stranka(QStringLiteral("Experimenty")).Model->tableName(),
              QStringLiteral("EXPERIMENT_TRYSKY"));
    EXPECT_GT(f.Stranka(QStringLiteral("Trysky VR")).Model->rowCount(), 0);
    EXPECT_GT(f.RozlozeniKrystalizatoru().Model->rowCount(), 0);
    // The grade data of the current grade under the roll grid and the grade grid.
    const auto& ocel = f.Stranka(QStringLiteral("Ocel"));
    EXPECT_EQ(f.MemoValce()->toPlainText(), Text(ocel, 0, "DATA"));
    EXPECT_FALSE(f.MemoValce()->isReadOnly() && f.MemoOcel()->isReadOnly());
}

TEST_F(DatabazeTest, TablesRewrittenAtExitAreReadOnly) {
    TFDatabaze& f = Open();
    for (const char* titulek : {"&Kanály", "&Krystalizátor", "Sekundární"}) {
        const auto& s = f.Stranka(QString::fromUtf8(titulek));
        EXPECT_TRUE(s.Navigator->ReadOnly()) << titulek;
        EXPECT_FALSE(s.Navigator->Tlacitko(TDbNavigator::Vlozit)->isEnabled()) << titulek;
        const int radku = s.Model->rowCount();
        s.Navigator->Insert();
        EXPECT_EQ(s.Model->rowCount(), radku);
    }
    EXPECT_TRUE(f.RozlozeniKrystalizatoru().Navigator->ReadOnly());
    EXPECT_FALSE(f.Stranka(QStringLiteral("Experimenty")).Navigator->ReadOnly());
}

TEST_F(DatabazeTest, PostRunsInOneTransactionAndARefusedOneKeepsTheChangesWaiting) {
    TMessageCapture log;
    TFDatabaze& f = Open();
    const auto& s = f.Stranka(QStringLiteral("Ocel"));
    const std::vector<std::string> pred = Nazvy(db_);
    ASSERT_GE(pred.size(), 2u);
    // Row 0 is fine, row 1 does not fit its column: neither reaches the database, and both
    // wait in the grid to be mended.
    ASSERT_TRUE(SetText(s, 0, "NAZEV", QStringLiteral("Nová ocel")));
    ASSERT_TRUE(SetText(s, 1, "NAZEV", QString(300, QLatin1Char('x'))));
    EXPECT_FALSE(s.Navigator->Post());
    EXPECT_EQ(Nazvy(db_), pred);
    EXPECT_EQ(Text(s, 0, "NAZEV"), QStringLiteral("Nová ocel"));
    EXPECT_EQ(Text(s, 1, "NAZEV"), QString(300, QLatin1Char('x')));
    EXPECT_TRUE(s.Navigator->Editing());
    EXPECT_EQ(s.View->currentIndex().row(), 1); // the refused row
    EXPECT_TRUE(log.HasPart(1183, "MATERIAL"));
    EXPECT_TRUE(log.HasPart(1183, "truncation")) << "Firebird's own reason";
    EXPECT_NE(s.Navigator->Duvod().indexOf(QStringLiteral("truncation")), -1);
    // Mended, both go through, and the next post after a commit works as well.
    ASSERT_TRUE(SetText(s, 1, "NAZEV", QStringLiteral("Druhá")));
    EXPECT_TRUE(s.Navigator->Post());
    EXPECT_EQ(Nazvy(db_)[0], "Nová ocel");
    EXPECT_EQ(Nazvy(db_)[1], "Druhá");
    EXPECT_FALSE(s.Navigator->Editing());
    EXPECT_TRUE(s.Navigator->Duvod().isEmpty());
    ASSERT_TRUE(SetText(s, 1, "NAZEV", QStringLiteral("Třetí")));
    EXPECT_TRUE(s.Navigator->Post());
    EXPECT_EQ(Nazvy(db_)[1], "Třetí");
}

// A new record the database refuses (its key taken, its name too long) leaves the program
// running and the row in the grid, editable, with Firebird's reason; leaving the row posts
// it again; "Zrušit změny" drops it.
TEST_F(DatabazeTest, ARefusedInsertStaysEditableWithTheDatabasesReason) {
    const struct {
        const char* Stranka;
        const char* Sloupec;
        QVariant Hodnota;
        const char* Duvod;
    } cases[] = {
        {"&Ocel", "NAZEV", QString(101, QChar(u'ž')), "truncation"},
        {"&Ocel", "ID", 1, "PRIMARY or UNIQUE KEY"},
        {"Trysky VR", "ID", 1, "PRIMARY or UNIQUE KEY"},
    };
    for (const auto& c : cases) {
        TMessageCapture log;
        TFDatabaze& f = Open();
        const auto& s = f.Stranka(QString::fromUtf8(c.Stranka));
        TDbRows pred;
        std::string error;
        ASSERT_TRUE(db_.Select(s.Tabulka.toStdString(), {}, "ID", pred, error)) << error;
        const int radku = s.Model->rowCount();
        s.View->setCurrentIndex(s.Model->index(0, 0));
        s.Navigator->Insert();
        const int novy = s.View->currentIndex().row();
        ASSERT_EQ(s.Model->rowCount(), radku + 1) << c.Stranka;
        const QModelIndex i =
            s.Model->index(novy, s.Model->fieldIndex(QString::fromLatin1(c.Sloupec)));
        ASSERT_TRUE(s.Model->setData(i, c.Hodnota));
        EXPECT_FALSE(s.Navigator->Post()) << c.Stranka << " " << c.Sloupec;
        EXPECT_EQ(s.Model->rowCount(), radku + 1);
        EXPECT_EQ(s.View->currentIndex().row(), novy);
        EXPECT_EQ(s.Model->data(i), c.Hodnota);
        EXPECT_TRUE(s.Navigator->Editing());
        EXPECT_TRUE(log.HasPart(1183, c.Duvod)) << c.Stranka << " " << c.Sloupec;
        EXPECT_FALSE(log.HasPart(1183, "invalid transaction handle"));
        EXPECT_NE(s.Navigator->Duvod().indexOf(QString::fromLatin1(c.Duvod)), -1)
            << s.Navigator->Duvod().toStdString();
        // Leaving the row posts it again: refused again, still there.
        s.View->setCurrentIndex(s.Model->index(novy == 0 ? 1 : 0, 0));
        EXPECT_EQ(s.Model->rowCount(), radku + 1);
        EXPECT_EQ(s.View->currentIndex().row(), novy);
        EXPECT_EQ(s.Model->data(i), c.Hodnota);
        // OK keeps the browser open on the page with the refused row.
        f.Pager()->setCurrentIndex(0);
        f.OkClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.Pager()->tabText(f.Pager()->currentIndex()), s.Titulek);
        s.Navigator->Cancel();
        EXPECT_EQ(s.Model->rowCount(), radku);
        EXPECT_FALSE(s.Navigator->Editing());
        EXPECT_TRUE(s.Navigator->Duvod().isEmpty());
        TDbRows po;
        ASSERT_TRUE(db_.Select(s.Tabulka.toStdString(), {}, "ID", po, error)) << error;
        EXPECT_EQ(po.size(), pred.size());
        f.OkClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        form_.reset();
    }
}

// The page "Křivka" shows the rows of one curve: a new row takes an ID above every row of
// the table, goes in, and stays on the page.
TEST_F(DatabazeTest, ANewRowOfAFilteredPageTakesAnIdUniqueInTheTable) {
    TFDatabaze& f = Open(1, 250.0);
    const auto& s = f.Stranka(QStringLiteral("Křivka"));
    ASSERT_EQ(s.Model->rowCount(), 13);
    TDbRows pred;
    std::string error;
    ASSERT_TRUE(db_.Select("CHLADICIKRIVKA", {}, "ID", pred, error)) << error;
    ASSERT_GT(pred.size(), 13u); // the other curve's rows lie beyond the filter
    long long nejvyssi = 0;
    for (const TDbRow& r : pred)
        nejvyssi = std::max<long long>(nejvyssi, r.GetInt("ID"));
    s.View->setCurrentIndex(s.Model->index(12, 0));
    s.Navigator->Insert();
    const int novy = s.View->currentIndex().row();
    EXPECT_EQ(Text(s, novy, "ID").toLongLong(), nejvyssi + 1);
    ASSERT_TRUE(SetText(s, novy, "NAZEV", QStringLiteral("Nová řada")));
    // A second insert before the post takes the next ID.
    s.Navigator->Insert();
    EXPECT_EQ(Text(s, s.View->currentIndex().row(), "ID").toLongLong(), nejvyssi + 2);
    EXPECT_TRUE(s.Navigator->Post()) << s.Navigator->Duvod().toStdString();
    EXPECT_EQ(s.Model->rowCount(), 15);
    TDbRows po;
    ASSERT_TRUE(db_.Select("CHLADICIKRIVKA", {}, "ID", po, error)) << error;
    ASSERT_EQ(po.size(), pred.size() + 2);
    EXPECT_EQ(po.back().GetInt("ID"), nejvyssi + 2);
    EXPECT_EQ(po.back().GetInt("KRIVKA"), 1);
    EXPECT_EQ(po.back().GetInt("ROZMER"), 250);
}

// Return in the browser presses no button: the channel table is rewritten only through its
// button and its question.
TEST_F(DatabazeTest, ReturnDoesNotRewriteATable) {
    int otazek = 0;
    TFDatabaze& f = Open();
    f.SetConfirm([&otazek](const QString&) {
        ++otazek;
        return true;
    });
    f.show();
    TDbRows pred;
    std::string error;
    ASSERT_TRUE(db_.Select("KANALY", {}, "ID", pred, error)) << error;
    ASSERT_NE(pred.size(), 3u); // the rewrite would leave the three channels of the list
    for (QWidget* w : std::initializer_list<QWidget*>{f.Stranka(QStringLiteral("Ocel")).View,
                                                      f.ButtonOK(), &f}) {
        QKeyEvent stisk(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent pusteni(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &stisk);
        QCoreApplication::sendEvent(w, &pusteni);
    }
    EXPECT_EQ(otazek, 0);
    EXPECT_FALSE(f.ButtonKanaly()->isDefault());
    TDbRows po;
    ASSERT_TRUE(db_.Select("KANALY", {}, "ID", po, error)) << error;
    EXPECT_EQ(po.size(), pred.size());
}

// A key cleared in the grid's cell is refused with the reason, like any refused post: the
// row waits, editable, and nothing reaches the database (where it would become ID 0).
TEST_F(DatabazeTest, AnEmptyKeyIsRefusedWithTheReason) {
    for (const char* stranka : {"&Ocel", "Trysky VR"}) {
        SCOPED_TRACE(stranka);
        TMessageCapture log;
        TFDatabaze& f = Open();
        const auto& s = f.Stranka(QString::fromUtf8(stranka));
        f.Pager()->setCurrentWidget(s.View->parentWidget());
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        TDbRows pred;
        std::string error;
        ASSERT_TRUE(db_.Select(s.Tabulka.toStdString(), {}, "ID", pred, error)) << error;
        s.View->setCurrentIndex(s.Model->index(0, 0));
        s.Navigator->Insert();
        const int novy = s.View->currentIndex().row();
        const QModelIndex id = s.Model->index(novy, s.Model->fieldIndex(QStringLiteral("ID")));
        // The user clears the cell's text and posts.
        s.View->setCurrentIndex(id);
        s.View->edit(id);
        QWidget* editor = s.View->indexWidget(id);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::mouseClick(s.Navigator->Tlacitko(TDbNavigator::Ulozit), Qt::LeftButton);
        EXPECT_NE(s.Navigator->Duvod().indexOf(QStringLiteral("ID")), -1)
            << s.Navigator->Duvod().toStdString();
        EXPECT_TRUE(log.HasPart(1183, "ID")) << s.Tabulka.toStdString();
        EXPECT_TRUE(s.Navigator->Editing());
        EXPECT_EQ(s.View->currentIndex().row(), novy);
        TDbRows po;
        ASSERT_TRUE(db_.Select(s.Tabulka.toStdString(), {}, "ID", po, error)) << error;
        EXPECT_EQ(po.size(), pred.size());
        // A key typed in goes through.
        ASSERT_TRUE(s.Model->setData(id, 9000));
        EXPECT_TRUE(s.Navigator->Post()) << s.Navigator->Duvod().toStdString();
        ASSERT_TRUE(db_.Select(s.Tabulka.toStdString(), {}, "ID", po, error)) << error;
        ASSERT_EQ(po.size(), pred.size() + 1);
        EXPECT_EQ(po.back().GetInt("ID"), 9000);
        form_.reset();
    }
}

TEST_F(DatabazeTest, DeletionAsksFirstAndIsCommittedAtOnce) {
    TFDatabaze& f = Open();
    const auto& s = f.Stranka(QStringLiteral("&Ocel"));
    const std::size_t pred = Nazvy(db_).size();
    s.View->setCurrentIndex(s.Model->index(0, 0));
    answer_ = false;
    EXPECT_FALSE(s.Navigator->Delete());
    EXPECT_EQ(Nazvy(db_).size(), pred);
    answer_ = true;
    EXPECT_TRUE(s.Navigator->Delete());
    form_.reset(); // closing the browser undoes nothing
    EXPECT_EQ(Nazvy(db_).size(), pred - 1);
}

TEST_F(DatabazeTest, CurvePageIsEmptyUntilACurveIsLoaded) {
    EXPECT_EQ(Open(0).Stranka(QStringLiteral("Křivka")).Model->rowCount(), 0);
    const auto& s = Open(1, 250.0).Stranka(QStringLiteral("Křivka"));
    EXPECT_EQ(s.Model->rowCount(), 13);
    EXPECT_TRUE(s.View->isColumnHidden(s.Model->fieldIndex(QStringLiteral("ROZMER"))));
    // A post reads the rows again with new statements.
    auto* model = dynamic_cast<TDbTableModel*>(s.Model);
    ASSERT_NE(model, nullptr);
    model->NoveDotazy();
    EXPECT_TRUE(s.View->isColumnHidden(s.Model->fieldIndex(QStringLiteral("ROZMER"))));
    EXPECT_EQ(Open(1, 999.0).Stranka(QStringLiteral("Křivka")).Model->rowCount(), 0);
}

TEST_F(DatabazeTest, ChannelButtonAsksThenWritesTheListHeldInMemory) {
    TFDatabaze& f = Open();
    const auto& s = f.Stranka(QStringLiteral("&Kanály"));
    const int pred = s.Model->rowCount();
    ASSERT_GT(pred, 3);
    EXPECT_NE(f.ButtonKanaly()->text(), f.ButtonOK()->text());
    answer_ = false;
    EXPECT_FALSE(f.ZapisKanaly());
    EXPECT_EQ(s.Model->rowCount(), pred);
    answer_ = true;
    EXPECT_TRUE(f.ZapisKanaly());
    EXPECT_EQ(s.Model->rowCount(), 3);
    EXPECT_EQ(Text(s, 2, "NAZEV"), QStringLiteral("Kanál 2"));
}

TEST_F(DatabazeTest, ChannelTableHasAHeaderAndARowPerChannel) {
    TFKanalyEd f(kanaly_, ',');
    QTableWidget* g = f.Grid();
    EXPECT_EQ(g->rowCount() + 1, 4); // the header row and channels 0, 1, 2
    ASSERT_EQ(g->columnCount(), 22);
    EXPECT_EQ(g->horizontalHeaderItem(13)->text(), QStringLiteral("Ukladat"));
    EXPECT_EQ(g->horizontalHeaderItem(21)->text(), QStringLiteral("Do"));
    EXPECT_EQ(g->item(2, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("Kanál 2"));
    EXPECT_EQ(g->item(1, 8)->text(), QStringLiteral("0,5"));
    EXPECT_EQ(g->item(0, 20)->text(), QStringLiteral("0,33"));
    EXPECT_EQ(g->item(0, 13)->checkState(), Qt::Checked);
    EXPECT_EQ(g->item(1, 13)->checkState(), Qt::Unchecked);
    EXPECT_EQ(g->columnWidth(2), 200);
}

TEST(DbCsv, ChartFrameHasNoData) {
    TFDbCsv f;
    EXPECT_EQ(f.Graf()->XAxis()->label(), QStringLiteral("Délka slitku [m]"));
    EXPECT_EQ(f.Series(0)->name(), QStringLiteral("Teplota"));
    EXPECT_EQ(f.Series(1)->valueAxis(), f.Graf()->Plot()->yAxis2);
    EXPECT_EQ(f.Series(0)->dataCount(), 0);
    for (int i = 0; i < TDbNavigator::PocetTlacitek; ++i)
        EXPECT_FALSE(f.Navigator()->Tlacitko(static_cast<TDbNavigator::TTlacitko>(i))->isEnabled());
}

} // namespace

namespace {

using TRadky = std::vector<std::map<std::string, TDbValue>>;

// Every row of a table as the database holds it, in ID order.
TRadky Radky(TFirebirdDb& db, const QString& tabulka) {
    TDbRows rows;
    std::string error;
    EXPECT_TRUE(db.Select(tabulka.toStdString(), {}, "ID", rows, error)) << error;
    TRadky out;
    for (const TDbRow& r : rows)
        out.push_back(r.Columns());
    return out;
}

int PocetKlicu(const TRadky& radky, std::int64_t klic) {
    return static_cast<int>(std::count_if(radky.begin(), radky.end(), [klic](const auto& r) {
        const auto id = r.find("ID");
        return id != r.end() && id->second == TDbValue{klic};
    }));
}

int RadekSKlicem(const TFDatabaze::TStranka& s, std::int64_t klic) {
    for (int r = 0; r < s.Model->rowCount(); ++r)
        if (Text(s, r, "ID").toLongLong() == klic)
            return r;
    return -1;
}

// The user opens the key cell of the row for typing, clears it, types the text and ends
// the typing with Return.
void NapisKlic(const TFDatabaze::TStranka& s, int row, const QString& text) {
    const QModelIndex id = s.Model->index(row, s.Model->fieldIndex(QStringLiteral("ID")));
    s.View->setCurrentIndex(id);
    if (!s.View->indexWidget(id)) // the edit button may have opened it
        s.View->edit(id);
    QWidget* editor = s.View->indexWidget(id);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // Return hands the text to the cell through the loop
}

void Klikni(const TFDatabaze::TStranka& s, TDbNavigator::TTlacitko t) {
    ASSERT_TRUE(s.Navigator->Tlacitko(t)->isEnabled()) << t;
    QTest::mouseClick(s.Navigator->Tlacitko(t), Qt::LeftButton);
}

struct TStrankaSKlicem {
    const char* Titulek;
    const char* Jmeno;    // of the test
    bool NaMiste = false; // typed into without the edit button
};

class KeyTypedAsText : public DatabazeTest,
                       public ::testing::WithParamInterface<TStrankaSKlicem> {};

// A key typed as text: what is no whole number in the range of the key column (INTEGER) is
// refused at posting with the reason, in a new row and in a row the table holds; the text
// stays in the cell as typed, the row stays editable and the database does not change. A
// whole number in the range goes in as that number.
TEST_P(KeyTypedAsText, IsRefusedUnlessAWholeNumberOfTheColumn) {
    const QString rozsah = QStringLiteral("celé číslo od -2147483648 do 2147483647");
    const struct {
        const char* Text;
        std::optional<std::int64_t> Klic; // stored so; none: refused
        QString Duvod;
    } cases[] = {
        {"abc", {}, rozsah},
        {"xyz", {}, rozsah},
        {"1,5", {}, rozsah},
        {"1.5", {}, rozsah},
        {"99999999999999999999", {}, rozsah},
        {"2147483648", {}, rozsah},
        {"", {}, QStringLiteral("nesmí být prázdný")},
        {" 9012 ", 9012, {}},
        {"-1", -1, {}},
        {"2147483647", 2147483647, {}},
    };
    TFDatabaze& f = Open(1, 250.0);
    const auto& s = f.Stranka(QString::fromUtf8(GetParam().Titulek));
    ASSERT_FALSE(s.Navigator->ReadOnly());
    f.Pager()->setCurrentWidget(s.View->parentWidget()->parentWidget());
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const bool novy : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(novy ? "new row, " : "held row, ") + "typed \"" + c.Text +
                         "\"");
            TMessageCapture log;
            const QString text = QString::fromUtf8(c.Text);
            const TRadky pred = Radky(db_, s.Tabulka);
            ASSERT_FALSE(pred.empty());
            s.View->setCurrentIndex(s.Model->index(0, 0));
            if (novy)
                Klikni(s, TDbNavigator::Vlozit);
            else if (!GetParam().NaMiste)
                Klikni(s, TDbNavigator::Upravit);
            const int radek = s.View->currentIndex().row();
            const std::int64_t stary = Text(s, radek, "ID").toLongLong();
            NapisKlic(s, radek, text);
            Klikni(s, TDbNavigator::Ulozit);
            const TRadky po = Radky(db_, s.Tabulka);
            EXPECT_EQ(PocetKlicu(po, 0), 0);
            if (!c.Klic) {
                EXPECT_EQ(po, pred);
                EXPECT_NE(s.Navigator->Duvod().indexOf(c.Duvod), -1)
                    << s.Navigator->Duvod().toStdString();
                EXPECT_NE(s.Navigator->Duvod().indexOf(QStringLiteral("ID")), -1);
                EXPECT_TRUE(log.HasPart(1183, c.Duvod.toStdString()));
                EXPECT_TRUE(s.Navigator->Editing());
                EXPECT_EQ(s.View->currentIndex().row(), radek);
                EXPECT_EQ(Text(s, radek, "ID"), text); // as typed
                Klikni(s, TDbNavigator::Zrusit);
                continue;
            }
            EXPECT_TRUE(s.Navigator->Duvod().isEmpty()) << s.Navigator->Duvod().toStdString();
            EXPECT_FALSE(s.Navigator->Editing());
            EXPECT_EQ(po.size(), pred.size() + (novy ? 1 : 0));
            EXPECT_EQ(PocetKlicu(po, *c.Klic), 1);
            // Undone as the user would, so the next key finds the table as it was.
            const int ulozeny = RadekSKlicem(s, *c.Klic);
            ASSERT_GE(ulozeny, 0);
            s.View->setCurrentIndex(s.Model->index(ulozeny, 0));
            if (novy) {
                Klikni(s, TDbNavigator::Smazat);
            } else {
                EXPECT_EQ(PocetKlicu(po, stary), 0);
                if (!GetParam().NaMiste)
                    Klikni(s, TDbNavigator::Upravit);
                NapisKlic(s, ulozeny, QString::number(stary));
                Klikni(s, TDbNavigator::Ulozit);
            }
            EXPECT_EQ(Radky(db_, s.Tabulka), pred);
        }
    }
}

// Every page on which rows can be typed; the key of each table is an INTEGER.
INSTANTIATE_TEST_SUITE_P(
    EditablePages, KeyTypedAsText,
    ::testing::Values(
        TStrankaSKlicem{"Experimenty", "Experimenty"}, TStrankaSKlicem{"Trysky VR", "TryskyVR"},
        TStrankaSKlicem{"Trysky MR", "TryskyMR"}, TStrankaSKlicem{"Trysky Bok", "TryskyBok"},
        TStrankaSKlicem{"Válce VR", "ValceVR"}, TStrankaSKlicem{"Válce MR", "ValceMR"},
        TStrankaSKlicem{"Válce Bok", "ValceBok"}, TStrankaSKlicem{"&Ocel", "Ocel"},
        TStrankaSKlicem{"&Trysky", "Trysky"}, TStrankaSKlicem{"Křivka", "Krivka"},
        TStrankaSKlicem{"Ocel", "OcelNaMiste", true}),
    [](const ::testing::TestParamInfo<TStrankaSKlicem>& i) { return std::string(i.param.Jmeno); });

} // namespace
