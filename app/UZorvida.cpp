#include "app/UZorvida.h"

#include "app/UApplication.h"
#include "app/UEditory.h"
#include "app/UFBokNastav.h"
#include "app/UFBokVyp.h"
#include "app/UFCSVwork.h"
#include "app/UFFile.h"
#include "app/UFMaterial.h"
#include "app/UFxls.h"
#include "app/UMain.h"
#include "app/UResultViews.h"
#include "app/USplash.h"
#include "app/UUklid.h"
#include "app/UdFirebirdDb.h"
#include "app/Udglobal.h"
#include "results/UFNozzle.h"
#include "results/UFNozzleNew.h"

#include <QApplication>

namespace {
// The confirmed exit ends the application's message loop. The windows are asked to close
// first, as at any quit; a window that refuses (the result-set chooser waiting for its
// cancelled unpacking to give up) does not hold the exit up: every event loop ends, so the
// work waiting in one of them unwinds as cancelled, and then the program shuts down.
void EndMessageLoop() {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    if (!quit.isAccepted())
        QCoreApplication::exit(0);
}

// Where the program builds a new local model database beside its place.
std::vector<std::filesystem::path> SlozkyLokalnichDatabazi(const TSetting& setting) {
    if (setting.FIBDatabase.empty() || !IsLocalDatabasePath(setting.FIBDatabase))
        return {};
    return {std::filesystem::path(FirebirdDatabaseName(setting.FIBDatabase)).parent_path()};
}
} // namespace

TZorvida::TZorvida(TStartOptions options) : options_(std::move(options)) {}

TZorvida::~TZorvida() {
    Shutdown();
}

void TZorvida::Start() {
    if (options_.ShowSplash) {
        splash_ = std::make_unique<TFSplash>();
        splash_->show();
        splash_->repaint();
        QApplication::processEvents();
    }
    QApplication::setApplicationName(QStringLiteral("Zorvida"));
    global_ = std::make_unique<TDataGlobal>(options_.ProgramFolder, options_.ProgramName,
                                            options_.Params);
    // Once the settings name the working folders; they stay held until the end.
    UklidPozustatky(global_->DrzeneSlozky, options_.ProgramFolder, global_->Setting.AdrData,
                    global_->Setting.AdrTmp, SlozkyLokalnichDatabazi(global_->Setting));
    // A failure that escapes a module's creation is reported and start-up goes on.
    if (ModelDatabase)
        RunGuarded([this] { modelDb_ = ModelDatabase(*global_); });
    if (ResultsDatabase)
        RunGuarded([this] { resultsDb_ = ResultsDatabase(*global_); });
    main_ = std::make_unique<TMain>(*global_);
    // Only while the message loop runs, as QCoreApplication::quit.
    QObject::connect(
        main_.get(), &TMain::ExitRequested, qApp,
        [this] {
            if (running_)
                EndMessageLoop();
        },
        Qt::QueuedConnection);
    RegisterResultViews(*main_, *global_);
    // The calculation panel: its Start, "Změna" and Stop, and the dialog of F5. Shutdown
    // stops its run through the main window before anything is freed.
    InstallCalculationPanel(*main_, *global_);
    // The settings dialog, the schema page and the settings inspector.
    InstallSettingsForms(*main_, *global_);
    // The preparation editors: slab, technology, machine, mould and secondary cooling.
    InstallEditors(*main_, *global_);
    // The measured-data viewer, the spreadsheet viewer and the result-set chooser.
    InstallCSVwork(*main_, *global_);
    InstallXls(*main_, global_->Setting);
    InstallFile(*main_, *global_);
    // The material editor and the nozzle viewers.
    InstallMaterialEditor(*main_, *global_);
    main_->RegisterModalForm(QStringLiteral("ATrysky"), [g = global_.get()](QWidget* parent) {
        return new TFNozzle(g->Jets, g->SekudarniChlazeni, g->Setting, g->TemperatureFile.nw,
                            parent);
    });
    main_->RegisterModalForm(QStringLiteral("ANozzleNew"), [g = global_.get()](QWidget* parent) {
        return new TFNozzleNew(g->Trysky, g->Setting, g->Slab.Width, g->TemperatureFile.nw, parent);
    });
    if (MainCreated)
        MainCreated(*main_);
    main_->show();
    splash_.reset();
}

int TZorvida::Run() {
    running_ = true;
    const int result = QApplication::exec();
    running_ = false;
    return result;
}

void TZorvida::Shutdown() {
    if (main_) {
        main_->FreeMessageList();
        // The solver and results threads use the model objects freed below.
        main_->StopCalculation();
        main_->CloseAllPanels();
        main_.reset();
    }
    splash_.reset();
    // A failure in a module's exit work is reported and the next module still goes.
    RunGuarded([this] { resultsDb_.reset(); });
    RunGuarded([this] { modelDb_.reset(); });
    global_.reset();
}
