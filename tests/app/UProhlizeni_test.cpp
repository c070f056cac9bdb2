/*
 * Checks the browsing panel built from five step actions and a start folder. The fixture declares
 * the folder and actions before the panel, so they are constructed first and the panel can take
 * their addresses. The tests cover how the step buttons follow the actions, how the "Síť" button
 * changes the folder, and the nine read-only information fields.
 */
#include "app/UProhlizeni.h"

#include "AppTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

namespace {
class BrowsingPanelTest : public ::testing::Test {
protected:
    BrowsingPanelTest()
        : predchozi("&Předchozí"), run("&Animace"), dalsi("Další"), prvni("&První"),
          posledni("&Poslední"),
          panel(TProhlizeniActions{&predchozi, &run, &dalsi, &prvni, &posledni},
                QString::fromStdString(folder.Path().string())) {}

    apptest::TempFolder folder;
    QAction predchozi, run, dalsi, prvni, posledni;
    TFProhlizeni panel;
};
} // namespace

TEST_F(BrowsingPanelTest, ButtonsFollowTheirActions) {
    // Button 0 keeps its own short caption even when its action's text changes, while button 1
    // follows its action's text.
    EXPECT_EQ(panel.StepButton(0)->text(), "&Předch.");
    EXPECT_EQ(panel.StepButton(1)->text(), "&Animace");
    dalsi.setEnabled(false);
    EXPECT_FALSE(panel.StepButton(2)->isEnabled());
    run.setText("&Stop");
    predchozi.setText("&Jiný");
    EXPECT_EQ(panel.StepButton(1)->text(), "&Stop");
    EXPECT_EQ(panel.StepButton(0)->text(), "&Předch.");
    int triggered = 0;
    QObject::connect(&posledni, &QAction::triggered, [&] { ++triggered; });
    // Clicking button 4 triggers the "Poslední" action once; button 2 likewise follows its
    // action's enabled state.
    panel.StepButton(4)->click();
    EXPECT_EQ(triggered, 1);
}

TEST_F(BrowsingPanelTest, NetworkPathMovesTheFolderAndCancelOrAMissingPathDoNot) {
    const QString start = QString::fromStdString(folder.Path().string());
    EXPECT_EQ(panel.CurrentFolder(), start);
    std::filesystem::create_directories(folder.Path() / "sit");
    const QString sub = start + "/sit";
    struct Case {
        QString answer;
        bool ok;
        QString expected;
    } cases[] = {{sub, false, start}, {start + "/neni", true, start}, {sub, true, sub}};
    apptest::MessageCapture capture;
    for (const Case& c : cases) {
        panel.AskNetworkPath = [&](bool& ok) {
            ok = c.ok;
            return c.answer;
        };
        for (QPushButton* button : panel.findChildren<QPushButton*>())
            if (button->text() == "Síť")
                button->click();
        EXPECT_EQ(panel.CurrentFolder(), c.expected) << c.answer.toStdString();
    }
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(BrowsingPanelTest, NineInformationFields) {
    std::set<QLineEdit*> fields;
    for (int i = 0; i < TFProhlizeni::InfoFieldCount; ++i) {
        QLineEdit* field = panel.InfoField(i);
        ASSERT_NE(field, nullptr) << i;
        EXPECT_TRUE(field->isReadOnly()) << i;
        EXPECT_TRUE(panel.isAncestorOf(field)) << i;
        fields.insert(field);
    }
    EXPECT_EQ(fields.size(), 9u);
    int readOnly = 0;
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>())
        readOnly += edit->isReadOnly() ? 1 : 0;
    // Besides being distinct and inside the panel, these nine fields are the only read-only line
    // edits the panel contains.
    EXPECT_EQ(readOnly, 9);
}
