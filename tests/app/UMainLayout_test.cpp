// What the main window looks like at start: Qt's own texts in Czech, the exit question, a
// size at which the tool bars fit, the message list showing its newest row.
#include "app/UListHlaseni.h"
#include "app/UMain.h"
#include "app/Udglobal.h"

#include "AppTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

// The '&' mnemonic markers are removed because a translation may place them anywhere in the text.
TEST(QtTranslation, StandardButtonsSpeakCzech) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konec programu"), ExitQuestion(false),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ano"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Ne"));
}

TEST(ExitQuestion, SaysThatARunningCalculationStopsAndIsSaved) {
    EXPECT_EQ(ExitQuestion(false), QStringLiteral("Opravdu chcete skončit?"));
    const QString running = ExitQuestion(true);
    // With a running calculation, the question starts with the plain question and adds words about
    // stopping and saving.
    EXPECT_TRUE(running.startsWith(QStringLiteral("Opravdu chcete skončit?")));
    EXPECT_TRUE(running.contains(QStringLiteral("zastaven")));
    EXPECT_TRUE(running.contains(QStringLiteral("uloženy")));
}

TEST(StartWindowSize, FitsTheToolBarsWhereTheScreenAllows) {
    struct Case {
        int rowWidth;
        QRect screen;
        QSize expected;
    };
    // Width is the tool bar row plus 40, at least 1016, and never wider than the screen: 1300
    // gives 1340, 600 gives 1016, and a 1024 screen caps 1340 to 1024. Height is 900, or the
    // screen's 700 when that is smaller.
    const Case cases[] = {
        {1300, QRect(0, 0, 1600, 1000), QSize(1340, 900)}, // wide enough for the bars
        {600, QRect(0, 0, 1600, 1000), QSize(1016, 900)},  // never below the design width
        {1300, QRect(0, 0, 1024, 700), QSize(1024, 700)},  // a small screen caps both
        {1300, QRect(0, 0, 1920, 700), QSize(1340, 700)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartWindowSize(c.rowWidth, c.screen), c.expected) << c.rowWidth;
}

namespace {
class MainLayoutTest : public ::testing::Test {
protected:
    apptest::TempFolder folder;
    // Each test builds its own TDataGlobal over a fresh temporary folder.
    TDataGlobal global{folder.Path()};
};
} // namespace

TEST_F(MainLayoutTest, ToolBarsFitAtTheStartSizeOfALargeScreen) {
    for (QRect screen : {QRect(0, 0, 1600, 1000), QRect(0, 0, 1920, 1080)}) {
        // A new window is built for each screen size, so one size's layout does not carry over to
        // the next.
        TMain main(global);
        main.FitToScreen(screen);
        main.show();
        // Processing events lets the layout run, so the extension buttons' visibility reflects the
        // fitted size.
        QApplication::processEvents();
        EXPECT_LE(main.width(), screen.width());
        for (QToolBar* bar : main.ToolBars()) {
            // The extension button ("»") shows only when a bar's buttons do not fit.
            const auto buttons =
                bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            for (QToolButton* button : buttons)
                EXPECT_FALSE(button->isVisible())
                    << bar->objectName().toStdString() << " at " << screen.width();
        }
    }
}

TEST(MessageList, NewestRowStaysInView) {
    apptest::MessageCapture capture;
    TFListHlaseni list;
    // A 150-pixel-high list cannot show 40 rows, so the last row is visible only if the list
    // scrolled to its end.
    list.resize(600, 150);
    list.show();
    QApplication::processEvents();
    for (int i = 0; i < 40; ++i)
        list.AddMessage(QStringLiteral("01.01.2026 10:00:00"), 100 + i,
                        QStringLiteral("Hlášení %1").arg(i));
    QApplication::processEvents();
    QTableWidget* table = list.List();
    const QRect last = table->visualItemRect(table->item(table->rowCount() - 1, 0));
    EXPECT_TRUE(table->viewport()->rect().contains(last)) << "newest row hidden";
}
