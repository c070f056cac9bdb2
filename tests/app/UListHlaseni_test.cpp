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
