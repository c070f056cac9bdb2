// Starts the real program on a temporary program folder and saves its main window as a
// picture in the build folder.
#include "AppTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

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
    env.insert("LSAN_OPTIONS", QString("suppressions=%1/tests/app/lsan.supp").arg(ZORVIDA_SOURCE_DIR));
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
