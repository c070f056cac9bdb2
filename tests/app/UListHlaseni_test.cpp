#include "app/UListHlaseni.h"

#include "AppTestSupport.h"

#include <QTableWidget>
#include <QThread>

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
    EXPECT_EQ(list.List()->columnWidth(0), 100);
    EXPECT_EQ(list.List()->columnWidth(1), 50);
    list.show();
    list.List()->setFixedWidth(800);
    ASSERT_TRUE(WaitFor([&] { return list.List()->width() == 800; }));
    EXPECT_EQ(list.List()->columnWidth(2), 642);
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
