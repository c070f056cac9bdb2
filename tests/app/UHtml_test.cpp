/*
 * Tests TFhtml, the help window. HelpPath appends "hlp/index.htm" to the program folder and adds
 * '/' only when the folder lacks one, so "" gives "/hlp/index.htm". Constructing the page loads
 * that file into Browser. When the file is missing, it logs code 499 and leaves the browser empty.
 */
#include "app/UHtml.h"

#include "AppTestSupport.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

TEST(HelpPage, PathGetsASeparatorWhenTheFolderLacksOne) {
    EXPECT_EQ(TFhtml::HelpPath(""), "/hlp/index.htm");
    EXPECT_EQ(TFhtml::HelpPath("/opt/zorvida"), "/opt/zorvida/hlp/index.htm");
    EXPECT_EQ(TFhtml::HelpPath("/opt/zorvida/"), "/opt/zorvida/hlp/index.htm");
}

TEST(HelpPage, MissingPageLogs499AndStaysEmpty) {
    apptest::TempFolder folder;
    apptest::MessageCapture capture;
    TFhtml page(folder.Path().string() + "/");
    EXPECT_TRUE(capture.Has(499, "Soubor s nápovědou neexistuje"));
    EXPECT_TRUE(page.Browser()->toPlainText().isEmpty());
    EXPECT_EQ(page.windowTitle(), "Nápověda k programu");
}

TEST(HelpPage, ShowsTheProgramsHelpPage) {
    apptest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "hlp");
    std::filesystem::copy_file(std::filesystem::path(ZORVIDA_SOURCE_DIR) / "resources/hlp/index.htm",
                               folder.Path() / "hlp/index.htm");
    apptest::MessageCapture capture;
    TFhtml page(folder.Path().string());
    EXPECT_FALSE(capture.Has(499, "Soubor s nápovědou neexistuje"));
    EXPECT_TRUE(page.Browser()->toPlainText().contains("Zorvida – nápověda k programu"));
}
