#include "app/UListHlaseni.h"

#include "AppTestSupport.h"

#include <QTableWidget>
#include <QThread>

#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using apptest::WaitFor;

TEST(MessageList, EvenRowsAreLightGrey) {
    ResetPosledniHlaseni();
    TFListHlaseni list;
    for (int i = 0; i < 4; ++i)
        LogHlaseni(10 + i, "Hlášení " + std::to_string(i));
    ASSERT_TRUE(WaitFor([&] { return list.List()->rowCount() == 4; }));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QTableWidgetItem* item = list.List()->item(row, 2);
        EXPECT_EQ(item->text(), QString("Hlášení %1").arg(row));
        EXPECT_EQ(list.List()->item(row, 1)->text(), QString::number(10 + row));
        if (row % 2 == 0)
            EXPECT_EQ(item->background().color(), QColor(0xF0, 0xF0, 0xF0));
        else
            EXPECT_EQ(item->background().style(), Qt::NoBrush);
    }
}

TEST(MessageList, TextColumnTakesTheRestOfTheWidth) {
    TFListHlaseni list;
    QTableWidget* table = list.List();
    // The time column is at least 100 pixels and shows a whole time stamp.
    EXPECT_GE(table->columnWidth(0), 100);
    EXPECT_GT(table->columnWidth(0),
              table->fontMetrics().horizontalAdvance(QStringLiteral("12.12.2026 19:31:07")));
    EXPECT_EQ(table->columnWidth(1), 50);
    list.show();
    table->setFixedWidth(800);
    ASSERT_TRUE(WaitFor([&] { return table->width() == 800; }));
    auto rest = [table] {
        return table->viewport()->width() - table->columnWidth(0) - table->columnWidth(1);
    };
    EXPECT_EQ(table->columnWidth(2), rest());
    // Rows beyond the view bring the vertical scroll bar: the text column narrows with it.
    table->setFixedHeight(120);
    for (int i = 0; i < 30; ++i)
        list.AddMessage(QStringLiteral("01.01.2026 10:00:00"), i, QStringLiteral("Hlášení"));
    ASSERT_TRUE(WaitFor([&] { return table->verticalScrollBar()->isVisible(); }));
    ASSERT_TRUE(WaitFor([&] { return table->columnWidth(2) == rest(); }));
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

// A text wider than its column wraps, its row as high as the wrapped lines, also after the
// list narrows; a short message keeps its one line.
TEST(MessageList, ALongMessageWrapsWhole) {
    TFListHlaseni list;
    QTableWidget* table = list.List();
    list.show();
    table->setFixedWidth(800);
    ASSERT_TRUE(WaitFor([&] { return table->width() == 800; }));
    const QString cas = QStringLiteral("01.01.2026 10:00:00");
    const QString dlouhy = QStringLiteral(
        "Největší stabilní časový krok je 0,2872 s: krok 1,0000 s překračuje mez stability "
        "výpočtu (kroky se střídají 1,0000 s a 1,5000 s, mez jednoho kroku je 0,4308 s)");
    list.AddMessage(cas, 10, QStringLiteral("Krátké hlášení"));
    list.AddMessage(cas, 889, dlouhy);
    auto potreba = [&] {
        return table->fontMetrics()
            .boundingRect(QRect(0, 0, table->columnWidth(2) - 8, 100000), Qt::TextWordWrap, dlouhy)
            .height();
    };
    const int naSirce800 = potreba();
    EXPECT_GT(naSirce800, table->fontMetrics().height()) << "the text does not fit one line";
    EXPECT_GE(table->rowHeight(1), naSirce800);
    EXPECT_EQ(table->rowHeight(0), 18);
    EXPECT_EQ(table->item(1, 2)->toolTip(), dlouhy);
    table->setFixedWidth(450);
    ASSERT_TRUE(WaitFor([&] { return table->width() == 450; }));
    EXPECT_GT(potreba(), naSirce800);
    EXPECT_TRUE(WaitFor([&] { return table->rowHeight(1) >= potreba(); }));
    EXPECT_EQ(table->rowHeight(0), 18);
}

TEST(MessageList, MessageFromAWorkerThreadReachesTheListOnTheGuiThread) {
    ResetPosledniHlaseni();
    TFListHlaseni list;
    bool onGuiThread = false;
    QObject::connect(&list, &TFListHlaseni::MessageAdded, [&] {
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::thread worker([] { LogHlaseni(321, "Z pracovního vlákna"); });
    worker.join();
    EXPECT_EQ(list.List()->rowCount(), 0) << "rows are added by the GUI thread only";
    ASSERT_TRUE(WaitFor([&] { return list.List()->rowCount() == 1; }));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(list.List()->item(0, 2)->text(), "Z pracovního vlákna");
}

TEST(MessageList, FreedListLeavesLogHlaseniWithoutItsHook) {
    ResetPosledniHlaseni();
    auto* list = new TFListHlaseni;
    EXPECT_TRUE(MessageListSinkSet());
    LogHlaseni(5, "Ve frontě");
    delete list; // the row still queued for the list goes with it
    EXPECT_FALSE(MessageListSinkSet());
    QCoreApplication::processEvents();
    // Later messages reach the log file only.
    std::vector<std::string> soubor;
    SetLogFileSink([&](int, const std::string& text) { soubor.push_back(text); });
    LogHlaseni(6, "Po uvolnění");
    SetLogFileSink(nullptr);
    EXPECT_EQ(soubor, std::vector<std::string>{"Po uvolnění"});
    EXPECT_FALSE(MessageListSinkSet());
}

// A run of many hours logs far more rows than anyone reads: the list keeps the newest up to
// its bound (the log file keeps them all). The rows kept keep their stripes and heights, the
// text column its width, and the newest row stays in view at the bottom.
TEST(MessageList, KeepsTheNewestRowsUpToItsBound) {
    TFListHlaseni list;
    QTableWidget* table = list.List();
    list.show();
    table->setFixedSize(800, 300);
    ASSERT_TRUE(WaitFor([&] { return table->width() == 800 && table->height() == 300; }));
    const QString cas = QStringLiteral("01.01.2026 10:00:00");
    const QString dlouhy = QStringLiteral(
        "Největší stabilní časový krok je 0,2872 s: krok 1,0000 s překračuje mez stability "
        "výpočtu (kroky se střídají 1,0000 s a 1,5000 s, mez jednoho kroku je 0,4308 s)");
    // Messages 0 .. n-1; one logged before the last drop is long and wraps.
    const int n = TFListHlaseni::MaxRows + 2 * TFListHlaseni::RowsDroppedAtOnce + 123;
    const int dlouhe = n - TFListHlaseni::RowsDroppedAtOnce - 300;
    for (int i = 0; i < n; ++i)
        list.AddMessage(cas, i, i == dlouhe ? dlouhy : QStringLiteral("Hlášení %1").arg(i));
    const int rows = table->rowCount();
    EXPECT_LE(rows, TFListHlaseni::MaxRows);
    EXPECT_GE(rows, TFListHlaseni::MaxRows - TFListHlaseni::RowsDroppedAtOnce);
    // The newest rows, in order, with their codes.
    const int first = n - rows;
    EXPECT_EQ(table->item(0, 1)->text(), QString::number(first));
    EXPECT_EQ(table->item(rows - 1, 1)->text(), QString::number(n - 1));
    EXPECT_EQ(table->item(rows - 1, 2)->text(), QStringLiteral("Hlášení %1").arg(n - 1));
    for (int row : {0, 1, 2, 3, rows - 2, rows - 1}) {
        SCOPED_TRACE(row);
        QTableWidgetItem* item = table->item(row, 2);
        if (row % 2 == 0)
            EXPECT_EQ(item->background().color(), QColor(0xF0, 0xF0, 0xF0));
        else
            EXPECT_EQ(item->background().style(), Qt::NoBrush);
    }
    // The wrapped row keeps its height after the drops, and refits when the list narrows.
    const int wrapped = dlouhe - first;
    ASSERT_GT(wrapped, 0);
    ASSERT_LT(wrapped, rows - 1);
    ASSERT_EQ(table->item(wrapped, 2)->text(), dlouhy);
    auto potreba = [&] {
        return table->fontMetrics()
            .boundingRect(QRect(0, 0, table->columnWidth(2) - 8, 100000), Qt::TextWordWrap, dlouhy)
            .height();
    };
    EXPECT_GT(potreba(), table->fontMetrics().height());
    EXPECT_GE(table->rowHeight(wrapped), potreba());
    EXPECT_EQ(table->rowHeight(wrapped - 1), 18);
    EXPECT_EQ(table->rowHeight(wrapped + 1), 18);
    table->setFixedWidth(450);
    ASSERT_TRUE(WaitFor([&] { return table->width() == 450; }));
    EXPECT_TRUE(WaitFor([&] { return table->rowHeight(wrapped) >= potreba(); }));
    EXPECT_EQ(table->rowHeight(wrapped + 1), 18);
    EXPECT_EQ(table->columnWidth(2),
              table->viewport()->width() - table->columnWidth(0) - table->columnWidth(1));
    // The newest row in view, the list scrolled to its end.
    QScrollBar* bar = table->verticalScrollBar();
    ASSERT_TRUE(WaitFor([&] {
        return bar->value() == bar->maximum() &&
               table->viewport()->rect().contains(table->visualItemRect(table->item(rows - 1, 0)));
    }));
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

// What start-up logs before the message list exists is shown when it opens, first, in the
// order logged and with its codes; later messages follow it, and none is held any more.
TEST(MessageList, OpensWithTheMessagesHeldForIt) {
    ResetPosledniHlaseni();
    HoldMessagesForList(true);
    LogHlaseni(101, "Načtení konfigurace z INI souboru");
    LogHlaseni(511, "Chyba při připojení k databázi výsledků");
    LogHlaseni(2, "Start programu");
    {
        TFListHlaseni list;
        QTableWidget* table = list.List();
        ASSERT_EQ(table->rowCount(), 3);
        const std::pair<int, const char*> expected[] = {
            {101, "Načtení konfigurace z INI souboru"},
            {511, "Chyba při připojení k databázi výsledků"},
            {2, "Start programu"}};
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(table->item(row, 1)->text(), QString::number(expected[row].first));
            EXPECT_EQ(table->item(row, 2)->text(), QString::fromUtf8(expected[row].second));
            EXPECT_FALSE(table->item(row, 0)->text().isEmpty());
        }
        LogHlaseni(3, "Po otevření");
        ASSERT_TRUE(WaitFor([&] { return table->rowCount() == 4; }));
        EXPECT_EQ(table->item(3, 2)->text(), QStringLiteral("Po otevření"));
    }
    LogHlaseni(4, "Bez seznamu");
    TFListHlaseni later;
    QCoreApplication::processEvents();
    EXPECT_EQ(later.List()->rowCount(), 0) << "nothing is held once a list took the messages";
}
