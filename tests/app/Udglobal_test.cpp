/*
 * Tests the global data module against its own temporary folder. On start it appends a start block
 * and the INI and XLS load messages to zorvida.log. At exit it writes Zorvida.ini and a stop
 * block, and the next start reads those settings back. LogHlaseni reaches the file only while a
 * module exists, and a failed save is reported with an error text instead of the success message.
 * Each test closes a scope before checking files, so the module's destructor has already saved and
 * logged.
 */
#include "app/Udglobal.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using apptest::FindLine;
using apptest::Lines;
using apptest::ReadText;

namespace {
// Row of 80 asterisks that frames both the start block and the stop block.
const std::string kStars(80, '*');
}

TEST(DataGlobal, FirstStartLogsBothLoadMessagesAndWritesTheSettingsAtExit) {
    apptest::TempFolder folder;
    const fs::path ini = folder.Path() / "Zorvida.ini";
    {
        // The inner scope ends the module's life, so its destructor writes the INI and the stop
        // block before the checks after it.
        TDataGlobal global(folder.Path(), "zorvida", {"-x"});
        // On a first start the INI is still absent while the module lives: it is only written at
        // exit.
        EXPECT_FALSE(fs::exists(ini));
        // The current folder carries a trailing slash, e.g. "/tmp/x" becomes "/tmp/x/".
        EXPECT_EQ(global.Setting.AdrAktualni, folder.Path().string() + "/");
    }
    ASSERT_TRUE(fs::exists(ini));
    EXPECT_NE(ReadText(ini).find("[Adresare]"), std::string::npos);

    auto lines = Lines(ReadText(folder.Path() / "zorvida.log"));
    // Guards the fixed indexes at the start and the last two lines.
    ASSERT_GE(lines.size(), 8u);
    // The start block: an empty line, a row of asterisks, the start line, folder, parameters.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], kStars);
    // rfind with position 0 tests for a prefix only; the version text after "v " is not checked.
    EXPECT_EQ(lines[2].rfind(">>>> Start zorvida  v ", 0), 0u);
    EXPECT_NE(FindLine(lines, "From : " + folder.Path().string()), -1);
    EXPECT_NE(FindLine(lines, "Prms : -x"), -1);
    int ini101 = FindLine(lines, "[101] Načtení konfigurace z INI souboru");
    int xls101 = FindLine(lines, "[101] Načtení konfigurace z XLS souboru");
    ASSERT_NE(ini101, -1);
    // The XLS configuration is loaded after the INI one.
    EXPECT_GT(xls101, ini101);
    // The settings are written before the stop block, which comes last.
    int saved = FindLine(lines, "[100] Uložení konfigurace do INI souboru");
    int stop = FindLine(lines, "<<<< Stop  zorvida");
    ASSERT_NE(saved, -1);
    EXPECT_GT(stop, saved);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], kStars);
}

TEST(DataGlobal, SettingsWrittenAtExitAreReadAtTheNextStart) {
    apptest::TempFolder folder;
    {
        TDataGlobal global(folder.Path());
        // The value is assigned directly and read back through Get() on the next module.
        global.Setting.RedeniTisku = 9;
    }
    // A second module in the same folder reads the INI written by the first one's destructor.
    TDataGlobal again(folder.Path());
    EXPECT_EQ(again.Setting.RedeniTisku.Get(), 9);
}

TEST(DataGlobal, ExistingLogIsAppendedTo) {
    apptest::TempFolder folder;
    const fs::path log = folder.Path() / "zorvida.log";
    { std::ofstream(log) << "earlier line\n"; }
    { TDataGlobal global(folder.Path()); }
    { TDataGlobal global(folder.Path()); }
    auto lines = Lines(ReadText(log));
    ASSERT_FALSE(lines.empty());
    // The earlier content stays first, so the log is appended to and not truncated.
    EXPECT_EQ(lines[0], "earlier line");
    int first = FindLine(lines, ">>>> Start");
    // Searching from just after the first start finds the second run's block.
    int second = FindLine(lines, ">>>> Start", first + 1);
    EXPECT_NE(second, -1);
    EXPECT_GT(FindLine(lines, "<<<< Stop", first), first);
    // Each start block begins with an empty line and a row of asterisks.
    EXPECT_EQ(lines[static_cast<std::size_t>(second - 2)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(second - 1)], kStars);
}

TEST(DataGlobal, MessagesReachTheLogFileOnlyWhileTheModuleLives) {
    apptest::TempFolder folder;
    {
        TDataGlobal global(folder.Path());
        LogHlaseni(42, "Zkušební hlášení");
    }
    // With no module alive, the message must not reach the file.
    LogHlaseni(43, "Po ukončení");
    std::string text = ReadText(folder.Path() / "zorvida.log");
    EXPECT_NE(text.find("[42] Zkušební hlášení"), std::string::npos);
    EXPECT_EQ(text.find("Po ukončení"), std::string::npos);
}

TEST(DataGlobal, SaveSettingsOnDemandLogs100) {
    apptest::TempFolder folder;
    TDataGlobal global(folder.Path());
    // The capture is set up after construction, so it holds only what the save reports.
    apptest::MessageCapture capture;
    global.SaveSettings();
    EXPECT_TRUE(fs::exists(folder.Path() / "Zorvida.ini"));
    EXPECT_TRUE(capture.Has(100, "Uložení konfigurace do INI souboru"));
}

TEST(DataGlobal, FailedSaveIsReportedNotClaimedAsDone) {
    apptest::TempFolder folder;
    TDataGlobal global(folder.Path());
    // A folder in the settings file's place cannot be replaced by the file.
    fs::create_directories(folder.Path() / "Zorvida.ini" / "x");
    apptest::MessageCapture capture;
    global.SaveSettings();
    EXPECT_FALSE(capture.Has(100, "Uložení konfigurace do INI souboru"));
    ASSERT_FALSE(capture.Messages().empty());
    // The failure is still reported under code 100, with "Chyba při ukládání" in its text.
    EXPECT_EQ(capture.Messages().back().first, 100);
    EXPECT_NE(capture.Messages().back().second.find("Chyba při ukládání"), std::string::npos);
    // Removed before the module's destructor runs its own save at the end of the test.
    fs::remove_all(folder.Path() / "Zorvida.ini");
}
