/*
 * Runs the result-set chooser: a file view filtered to zip, dat and sfs names, OK and Storno, and
 * a progress bar fed by the main window's unpacking signals. OK passes the current file to
 * NactiSoubor, which refuses while a calculation or an unpacking runs or when the file is missing,
 * then dispatches on the upper-cased extension to opening a set or loading one result. Zobraz then
 * takes the technology's start cast length from channel KanalOdlitaDelka when that index is valid
 * and redraws every view. Storno during an unpacking cancels it and sets a flag that makes OkClick
 * close the dialog once the load fails.
 */
#include "app/UFFile.h"

#include "app/UApplication.h"
#include "app/UFileViews.h"
#include "app/UMain.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "results/UtFormular.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
constexpr int KodRozbaleni = 677;
const char* const PrikladSite = "//server/zorvida/data";

// The extension keeps its dot and is upper-cased so comparisons ignore case: "h123.zip" gives
// ".ZIP". A name with no extension gives an empty string, which matches no accepted type.
std::string Pripona(const std::string& name) {
    std::string p = fs::path(name).extension().string();
    for (char& ch : p)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return p;
}
} // namespace

TFFile::TFFile(TMain& main, TDataGlobal& global, QWidget* parent)
    : QDialog(parent), Main(main), G(global) {
    setWindowTitle(QStringLiteral("Výběr souboru"));
    resize(540, 457);
    AskNetworkPath = [this](bool& ok) {
        const QString priklad = QString::fromLatin1(PrikladSite);
        return QInputDialog::getText(
            this, QStringLiteral("Síťová cesta"),
            QStringLiteral("Zadejte kompletní síťovou cestu (%1)").arg(priklad), QLineEdit::Normal,
            priklad, &ok);
    };
    auto* l = new QVBoxLayout(this);
    BuildViews();
    BuildButtons(l);
    Progress_ = new QProgressBar;
    Progress_->setRange(0, 100);
    Progress_->setValue(0);
    l->addWidget(Progress_);
    SetFolder(QDir::currentPath());
    // The start and end of an unpacking switch the list and OK off and on and reset the bar to 0;
    // progress values go straight to the bar.
    connect(&Main.Rozbalovani(), &TRozbalovani::BeziZmena, this,
            [this](bool bezi) { UkazRozbalovani(bezi); });
    connect(&Main.Rozbalovani(), &TRozbalovani::Prubeh, Progress_, &QProgressBar::setValue);
}

void TFFile::UkazRozbalovani(bool bezi) {
    Views->setEnabled(!bezi);
    ButtonOK_->setEnabled(!bezi);
    if (bezi)
        Progress_->setValue(0);
}

void TFFile::reject() {
    // During an unpacking, Storno only asks for cancellation and records it; the dialog stays
    // open, and OkClick closes it after its load returns false.
    if (Main.Rozbalovani().Bezi()) {
        Main.Rozbalovani().Zrus();
        ZavritPoRozbaleni = true;
        return;
    }
    QDialog::reject();
}

void TFFile::BuildViews() {
    Views = new TFileViews(QStringLiteral("&Síť"), this);
    Views->AskNetworkPath = [this](bool& ok) { return AskNetworkPath(ok); };
    // Matched in any case: H123.ZIP as well as h123.zip.
    Views->SetNameFilters(
        {QStringLiteral("*.zip"), QStringLiteral("*.dat"), QStringLiteral("*.sfs")});
    Views->FileList()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(Views->FileList(), &QListView::doubleClicked, this,
            [this] { RunGuarded([this] { OkClick(); }); });
    // layout() is the vertical layout made in the constructor before BuildViews is called; with a
    // different order this cast would work on a null pointer.
    static_cast<QVBoxLayout*>(layout())->addWidget(Views, 1);
}

// Storno during an unpacking cancels it (see reject).
void TFFile::BuildButtons(QBoxLayout* layout) {
    ButtonOK_ = AddOkStorno(
                    layout, this, QStringLiteral("Zavře dialog s převodem vybraného souboru"),
                    QStringLiteral("Zavře dialog"), [this] { OkClick(); }, [this] { reject(); })
                    .Ok;
}

void TFFile::SetFolder(const QString& path) {
    Views->SetFolder(path);
}

QString TFFile::CurrentFolder() const {
    return Views->CurrentFolder();
}

QString TFFile::CurrentFile() const {
    return Views->CurrentFile();
}

QFileSystemModel* TFFile::Files() const {
    return Views->Files();
}

QListView* TFFile::FileList() const {
    return Views->FileList();
}

void TFFile::SetCurrentFile(const QString& path) {
    SetFolder(QFileInfo(path).absolutePath());
    // The folder is set first so the list shows the file's directory before the file's index is
    // taken from the model.
    Views->FileList()->setCurrentIndex(Views->Files()->index(path));
}

void TFFile::OkClick() {
    // A second OK while a set is still unpacking stops here and does nothing.
    if (Main.Rozbalovani().Bezi())
        return;
    const QString name = CurrentFile();
    if (name.isEmpty()) {
        LogHlaseni(KodRozbaleni, "Není vybrán žádný soubor");
        return;
    }
    // Cleared before each load so only a Storno given during this load closes the dialog when it
    // fails.
    ZavritPoRozbaleni = false;
    if (NactiSoubor(name.toStdString()))
        accept();
    else if (ZavritPoRozbaleni)
        QDialog::reject();
}

bool TFFile::NactiSoubor(const std::string& name) {
    if (Main.CalculationRunning()) {
        LogHlaseni(KodRozbaleni, "Během výpočtu nelze načíst tavbu");
        return false;
    }
    if (Main.Rozbalovani().Bezi())
        return false;
    std::error_code ec;
    // The error_code overload keeps the check from throwing; a missing path, a folder or a path
    // that cannot be examined are all reported as missing.
    if (!fs::is_regular_file(name, ec)) {
        LogHlaseni(KodRozbaleni, "Soubor " + name + " neexistuje");
        return false;
    }
    const std::string pripona = Pripona(name);
    // An archive shows its last output, a container its first.
    if (pripona == ".ZIP" || pripona == ".SFS")
        return NactiSadu(name, pripona == ".ZIP");
    if (pripona != ".DAT") {
        LogHlaseni(KodRozbaleni,
                   "Soubor " + name + " není archiv, kontejner ani výsledkový soubor");
        return false;
    }
    // A single result file: the set stays as it is, so stepping goes on in it.
    return Zobraz(Main.NactiVysledek(name));
}

bool TFFile::NactiSadu(const std::string& archiv, bool posledni) {
    // A failed or cancelled unpacking leaves the loaded set as it was; the reason is logged.
    return Zobraz(Main.OtevriSadu(archiv, posledni, this));
}

// What the chooser adds to showing a file: the start cast length of the technology and
// every open view redrawn.
bool TFFile::Zobraz(bool nacteno) {
    if (!nacteno)
        return false;
    if (G.Channels.IsValidIndex(KanalOdlitaDelka))
        G.Technology.OdlitaDelkaStart = G.Channels.GetItem(KanalOdlitaDelka).Filtrovany();
    Main.RefreshViews();
    return true;
}

void InstallFile(TMain& main, TDataGlobal& global) {
    main.RegisterModalForm(QStringLiteral("ANactiTavbu"),
                           [&main, &global](QWidget* parent) -> QDialog* {
                               // Checked when the chooser is opened so it never appears during a
                               // calculation; NactiSoubor repeats the check for each later load.
                               if (main.CalculationRunning()) {
                                   LogHlaseni(KodRozbaleni, "Během výpočtu nelze načíst tavbu");
                                   return nullptr;
                               }
                               return new TFFile(main, global, parent);
                           });
}
