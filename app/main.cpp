// The program's entry: start-up, message loop, shut-down.
//
// ZORVIDA_PROGRAM_DIR names another program folder (settings, log, working folders) than
// the executable's; ZORVIDA_SCREENSHOT names a PNG file: the main window is saved into it
// once shown and the program then ends without the exit question (used by the tests).
#include "app/UApplication.h"
#include "app/UFDatabaze.h"
#include "app/UMain.h"
#include "app/USignaly.h"
#include "app/UZorvida.h"
#include "app/UdFbSchema.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"

#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace {
std::filesystem::path programFolder() {
    if (const char* folder = std::getenv("ZORVIDA_PROGRAM_DIR"); folder && *folder)
        return folder;
    return QCoreApplication::applicationDirPath().toStdString();
}

std::vector<std::string> programParams(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void scheduleScreenshot(TMain& main, const QString& file) {
    QTimer::singleShot(1500, &main, [&main, file] {
        main.grab().save(file, "PNG");
        main.ConfirmExit = [] { return true; };
        main.close();
    });
}

// SIGTERM, SIGINT and SIGHUP close the main window as the user would, without the exit
// question: the run is stopped, its results finished, settings and model saved.
void watchSignals(TSignaly& signaly, TZorvida& program) {
    if (!signaly.Platny() || !RefuseFirebirdSignalShutdown())
        LogHlaseni(999, "Signály ukončení nelze zachytit; program je ukončen jen z menu");
    UkonciNaSignal(signaly, [&program] { return program.Main(); });
}
} // namespace

int main(int argc, char** argv) {
    // Before any thread exists, so that every thread inherits the blocked signals.
    TSignaly::Zablokuj();
    TApplication app(argc, argv);
    TZorvida program(TStartOptions{programFolder(), "zorvida", programParams(argc, argv), true});
    program.ModelDatabase = [](TDataGlobal& g) -> TModuleHolder { return ConnectModelDatabase(g); };
    program.ResultsDatabase = [](TDataGlobal& g) -> TModuleHolder {
        return ConnectResultsDatabase(g);
    };
    const QString screenshot = qEnvironmentVariable("ZORVIDA_SCREENSHOT");
    program.MainCreated = [&program, screenshot](TMain& main) {
        TDataGlobal& g = *program.Global();
        InstallDatabaze(main, g, [&g]() -> TFirebirdDb* {
            const std::shared_ptr<TDMFIB> module = g.ModelDb.lock();
            return module ? &module->Database() : nullptr;
        });
        if (!screenshot.isEmpty())
            scheduleScreenshot(main, screenshot);
    };
    program.Start();
    TSignaly signaly;
    watchSignals(signaly, program);
    int result = program.Run();
    program.Shutdown();
    ShutdownFirebirdClient();
    return result;
}
