// Starts the real program on a temporary program folder and saves its main window as a
// picture in the build folder.
#include "AppTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

namespace fs = std::filesystem;

TEST(Program, StartsShowsTheMainWindowAndEnds) {
    apptest::TempFolder folder;
    const fs::path program = ZORVIDA_PROGRAM;
    const fs::path screenshot = program.parent_path().parent_path() / "zorvida_main_window.png";
    fs::remove(screenshot);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A real X display when there is one (xvfb-run), otherwise the offscreen platform.
    env.insert("QT_QPA_PLATFORM", env.value("DISPLAY").isEmpty() ? "offscreen" : "xcb");
    env.insert("ZORVIDA_PROGRAM_DIR", QString::fromStdString(folder.Path().string()));
    env.insert("ZORVIDA_SCREENSHOT", QString::fromStdString(screenshot.string()));
    // Leaks of the system's desktop libraries are not the program's.
    env.insert("LSAN_OPTIONS",
               QString("suppressions=%1/tests/app/lsan.supp").arg(ZORVIDA_SOURCE_DIR));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    QImage picture(QString::fromStdString(screenshot.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 800);
    EXPECT_GE(picture.height(), 600);
    std::string log = apptest::ReadText(folder.Path() / "zorvida.log");
    EXPECT_NE(log.find(">>>> Start zorvida"), std::string::npos);
    EXPECT_NE(log.find("[2] Start programu"), std::string::npos);
    EXPECT_NE(log.find("<<<< Stop  zorvida"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.Path() / "Zorvida.ini"));
}

// SIGTERM, SIGINT and SIGHUP end the running program the normal way: exit code 0, the
// settings and the model saved, the database closed (no saver fails), the stop block
// written. The Firebird client's own handling of SIGINT and SIGTERM must not cut the
// connection first.
TEST(Program, ASignalEndsItTheNormalWay) {
    apptest::TempFolder folder;
    const fs::path program = ZORVIDA_PROGRAM;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZORVIDA_PROGRAM_DIR", QString::fromStdString(folder.Path().string()));
    env.insert("LSAN_OPTIONS",
               QString("suppressions=%1/tests/app/lsan.supp").arg(ZORVIDA_SOURCE_DIR));
    const fs::path logFile = folder.Path() / "zorvida.log";
    const std::pair<int, std::string> cases[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    std::size_t before = 0;
    for (const auto& [signal, name] : cases) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString(program.string()), {});
        ASSERT_TRUE(process.waitForStarted(10000));
        ASSERT_TRUE(apptest::WaitFor(
            [&] {
                const std::string log = apptest::ReadText(logFile);
                return log.find("[2] Start programu", before) != std::string::npos;
            },
            120000))
            << name;
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000)) << name;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(process.exitCode(), 0) << name;
        const std::string log = apptest::ReadText(logFile).substr(before);
        EXPECT_NE(log.find("Konec programu (" + name + ")"), std::string::npos) << name;
        EXPECT_NE(log.find("[100] Uložení konfigurace do INI souboru"), std::string::npos);
        EXPECT_NE(log.find("<<<< Stop  zorvida"), std::string::npos) << name;
        for (const char* fault : {"[514]", "[513]", "invalid database handle"})
            EXPECT_EQ(log.find(fault), std::string::npos) << name << " " << fault;
        before += log.size();
    }
}
