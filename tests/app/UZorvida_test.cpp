/*
 * Drives TZorvida through start-up and shutdown with hooks that record events, then checks the
 * order of those events and of the lines in the log file written under a temporary folder. The
 * ModelDatabase, ResultsDatabase and MainCreated callbacks are assigned before Start, which calls
 * them. Shutdown frees the model objects and the main window, and Run returns once the main
 * window's exit action ends the message loop. TFakeCalculation reads the main window and the
 * program through pointer references filled in later, so its StopAndWait sees what exists at the
 * moment shutdown stops the calculation.
 */
#include "app/UZorvida.h"

#include "app/UListHlaseni.h"
#include "app/UMain.h"
#include "app/Udglobal.h"

#include "AppTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using apptest::FindLine;
using apptest::Lines;
using apptest::ReadText;

namespace {
using TEvents = std::vector<std::string>;

// Records its own end, as a database module's destructor does its exit work.
struct TRecorder {
    // Held by reference, so the vector must outlive the recorder. The test ensures this by
    // declaring events before the program whose databases hold these recorders.
    TEvents& Events;
    std::string Name;
    ~TRecorder() { Events.push_back(Name + " freed"); }
};

class TFakeCalculation : public ICalculationPanel {
public:
    // Takes references to pointers, so the test can fill in mainSeen and programSeen after
    // building this object, and StopAndWait reads the values current when it runs.
    TFakeCalculation(TEvents& events, TMain*& main, TZorvida*& program)
        : events_(events), main_(main), program_(program) {}
    void ShowProgress() override {}
    void SetStopEnabled(bool) override {}
    void SetStartEnabled(bool) override {}
    bool DemoActive() const override { return false; }
    void CtiDemo() override {}
    // Records whether the main window still has its message list at stop time. The expected
    // sequence holds a plain "stop", so the list is already gone by then, while Global must still
    // be non-null.
    void StopAndWait() override {
        events_.push_back(main_->ListHlaseni() ? "stop with list" : "stop");
        EXPECT_NE(program_->Global(), nullptr) << "the model objects must still exist";
    }

private:
    TEvents& events_;
    TMain*& main_;
    TZorvida*& program_;
};
} // namespace

TEST(Zorvida, StartUpAndShutDownInTheirOrder) {
    apptest::TempFolder folder;
    TEvents events;
    TMain* mainSeen = nullptr;
    TZorvida* programSeen = nullptr;
    TFakeCalculation calculation(events, mainSeen, programSeen);
    {
        // The enclosing braces make the program's destructor run before the event list is
        // compared, so both freed events are recorded by then.
        TZorvida program(TStartOptions{folder.Path(), "zorvida", {}, true});
        programSeen = &program;
        // Each returned holder records its own release. The expected list has results freed before
        // model, the reverse of their creation order.
        program.ModelDatabase = [&](TDataGlobal& global) {
            EXPECT_EQ(&global, program.Global());
            events.push_back("model created");
            return std::make_shared<TRecorder>(events, "model");
        };
        program.ResultsDatabase = [&](TDataGlobal&) {
            events.push_back("results created");
            return std::make_shared<TRecorder>(events, "results");
        };
        program.MainCreated = [&](TMain& main) {
            events.push_back("main created");
            mainSeen = &main;
            // Installs the fake panel, so shutdown reaches StopAndWait on it.
            main.SetCalculationPanel(new QWidget, &calculation);
        };
        program.Start();
        ASSERT_NE(program.Main(), nullptr);
        EXPECT_TRUE(program.Main()->isVisible());
        EXPECT_NE(program.Main()->ListHlaseni(), nullptr);
        program.Shutdown();
        EXPECT_EQ(program.Global(), nullptr);
        EXPECT_EQ(program.Main(), nullptr);
    }
    // Creation comes first in the order model, results, main. Stop follows, before either database
    // is freed, and the databases are then freed in reverse order.
    EXPECT_EQ(events, (TEvents{"model created", "results created", "main created", "stop",
                               "results freed", "model freed"}));

    auto lines = Lines(ReadText(folder.Path() / "zorvida.log"));
    // FindLine gives -1 for a missing line, so only the first is asserted present. Each later line
    // must come after the one before, which also fails when that line is missing.
    int xls = FindLine(lines, "[101] Načtení konfigurace z XLS souboru");
    int start = FindLine(lines, "[2] Start programu");
    int saved = FindLine(lines, "[100] Uložení konfigurace do INI souboru");
    int stop = FindLine(lines, "<<<< Stop  zorvida");
    ASSERT_NE(xls, -1);
    EXPECT_GT(start, xls);
    EXPECT_GT(saved, start);
    EXPECT_GT(stop, saved);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Zorvida.ini"));
}

TEST(Zorvida, FailingDatabaseModuleIsReportedAndStartUpGoesOn) {
    apptest::TempFolder folder;
    TZorvida program(TStartOptions{folder.Path(), "zorvida", {}, false});
    // A throwing factory checks that Start logs the exception under code 999 and still reaches the
    // start entry coded 2.
    program.ResultsDatabase = [](TDataGlobal&) -> TModuleHolder {
        throw std::runtime_error("databáze výsledků nedostupná");
    };
    program.Start();
    EXPECT_NE(program.Main(), nullptr);
    program.Shutdown();
    std::string log = ReadText(folder.Path() / "zorvida.log");
    EXPECT_NE(log.find("[999] Vyjímka aplikace: databáze výsledků nedostupná"), std::string::npos);
    EXPECT_NE(log.find("[2] Start programu"), std::string::npos);
}

TEST(Zorvida, ConfirmedExitEndsTheMessageLoopAndLaterMessagesReachOnlyTheLog) {
    apptest::TempFolder folder;
    TZorvida program(TStartOptions{folder.Path(), "zorvida", {}, false});
    program.Start();
    TMain* main = program.Main();
    main->ConfirmExit = [] { return true; };
    // Queued, so the action fires only once Run has entered the message loop. ConfirmExit is
    // replaced so the exit goes ahead without user input.
    QMetaObject::invokeMethod(main, [main] { main->Action("AKonec")->trigger(); },
                              Qt::QueuedConnection);
    EXPECT_EQ(program.Run(), 0);
    // Once Run returns, the message list is already gone, so later messages can go only to the
    // log.
    EXPECT_EQ(main->ListHlaseni(), nullptr);
    program.Shutdown();
    auto lines = Lines(ReadText(folder.Path() / "zorvida.log"));
    // The stop marker must follow the end-of-program entry coded 1.
    EXPECT_GT(FindLine(lines, "<<<< Stop"), FindLine(lines, "[1] Konec programu"));
}
