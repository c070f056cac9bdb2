// The program's start-up and shut-down: splash window, global data module, model and
// results database modules, main window, message loop, and everything freed again in the
// reverse order once a running calculation has been stopped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDataGlobal;
class TFSplash;
class TMain;

// A data module created after the global data module and freed before it; its own
// destructor does its exit work (write-back, disconnect).
using TModuleHolder = std::shared_ptr<void>;
using TModuleFactory = std::function<TModuleHolder(TDataGlobal& global)>;

struct TStartOptions {
    std::filesystem::path ProgramFolder;
    std::string ProgramName = "zorvida";
    std::vector<std::string> Params;
    bool ShowSplash = true;
};

class TZorvida {
public:
    explicit TZorvida(TStartOptions options);
    // Shuts down what is still up.
    ~TZorvida();
    TZorvida(const TZorvida&) = delete;
    TZorvida& operator=(const TZorvida&) = delete;

    // Creates the model-database module: it connects and loads the model objects.
    TModuleFactory ModelDatabase;
    // Creates the results-database module: it connects with its own settings.
    TModuleFactory ResultsDatabase;
    // Called once the main window exists (side panels, views and forms plug in here).
    std::function<void(TMain& main)> MainCreated;

    // Splash, global data module, database modules, main window; shows the main window.
    void Start();
    // The message loop; returns when the exit is confirmed (by the user or a signal), also
    // while a long work waits in a loop of its own: the work is cancelled and unwinds first.
    int Run();
    // The message list first, then the calculation is stopped and waited for, then the
    // result views, main window, results and model database modules and the global data
    // module are freed in this order.
    void Shutdown();

    TDataGlobal* Global() const { return global_.get(); }
    TMain* Main() const { return main_.get(); }

private:
    TStartOptions options_;
    std::unique_ptr<TFSplash> splash_;
    std::unique_ptr<TDataGlobal> global_;
    TModuleHolder modelDb_;
    TModuleHolder resultsDb_;
    std::unique_ptr<TMain> main_;
    bool running_ = false; // in the message loop
};
