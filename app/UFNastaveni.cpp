/*
 * Edits the program settings held in the global data (folders, workbook files, animation delay,
 * decimal separator, both Firebird connections, the data socket and the archive server) and runs
 * an Ansys 2D or 3D export of the current temperature field. The constructor builds every control
 * under an object name, then fillControls copies the settings in through the name-to-member
 * tables; the controls are later found again only by those names, so building, filling and taking
 * back must use the same names. OK checks the fields and the temporary folder before takeValues
 * writes anything back, then holds the folders and saves the settings. Storno never touches the
 * settings.
 */
#include "app/UFNastaveni.h"

#include "app/UEditorPrvky.h"
#include "app/UMain.h"
#include "app/UPathEdit.h"
#include "app/Udglobal.h"
#include "model/UcAnsys.h"
#include "model/UoPracovniAdresar.h"
#include "results/UtSouborDialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Message codes passed to LogHlaseni and Refuse: one for the settings, one for the export log
// line.
constexpr int KodNastaveni = 500;
constexpr int KodExportu = 1192;
const char* const kWorkbookFilter = "XLS (*.xls *.xlsx)";
const char* const kClientFilter = "Knihovna (*.so *.so.* *.dll)";
// Shown only as a sample in the archive-path prompt; it is never used as a path.
const char* const kExampleServer = "//server/sdilena/zorvida/";

// Qt reads the std::string as UTF-8, and s below writes UTF-8 back, so settings text round-trips
// through the controls.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string s(const QString& text) {
    return text.toStdString();
}

// Appends '/' only when missing, so "/data/run" becomes "/data/run/", "/data/" stays as it is, and
// an empty folder stays empty rather than turning into "/".
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A whole-number field of the dialog: OK refuses a typed value beyond 0 to `maximum`.
TCelePole* spinBox(const char* name, const char* caption, int maximum) {
    TCelePole* spin = NewIntSpin(0, maximum);
    spin->setObjectName(QLatin1String(name));
    NameField(spin, QString::fromUtf8(caption));
    return spin;
}
} // namespace

// Gathers the grid counts, slab steps, machine geometry and level from the global data for the
// exporter. The T callback keeps a reference to g.TemperatureFile, so it reads the field at call
// time and must not be called after g is gone.
TAnsysInputs AnsysInputs(const TDataGlobal& g) {
    const TTemperatureFile& pole = g.TemperatureFile;
    TAnsysInputs in;
    in.nw = pole.nw;
    in.nh = pole.nh;
    in.nz = pole.nz;
    in.Height = g.Slab.Height;
    in.dw = g.Slab.dw;
    in.dh = g.Slab.dh;
    in.dz = g.Slab.dz;
    in.Radius = g.Stroj.Radius;
    in.CrystHeight = g.Stroj.CrystHeight;
    in.Level = g.Technology.Level;
    in.T = [&pole](int i, int j, int k) { return pole.GetT(i, j, k); };
    return in;
}

TFNastaveni::TFNastaveni(TDataGlobal& global, QWidget* parent) : QDialog(parent), g_(global) {
    setObjectName(QStringLiteral("FNastaveni"));
    setWindowTitle(QStringLiteral("Nastavení"));
    // Default question hook: a cancelled dialog yields a null string, which ArchivClick reads as
    // "keep the field". The hooks are set before buildControls, so a button can never find them
    // unset unless they are replaced.
    AskText = [this](const QString& caption, const QString& prompt, const QString& text) {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
        return ok ? answer : QString();
    };
    // Default folder hook. ExportClick treats an empty result as a cancel.
    AskExportFolder = [this](const QString& start) {
        return ExistujiciAdresar(this, QStringLiteral("Adresář exportu Ansys"), start);
    };
    buildControls();
    fillControls();
    resize(776, 582);
    CentreOnScreen(this);
}

QLineEdit* TFNastaveni::addText(QFormLayout* form, const char* name, const char* label) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

TPathEdit* TFNastaveni::addPath(QFormLayout* form, const char* name, const char* label,
                                bool folder) {
    // The folder flag picks the browse mode; otherwise the folder and file rows share this helper.
    auto* edit = new TPathEdit(folder ? TPathEdit::TMode::Folder : TPathEdit::TMode::File);
    edit->setObjectName(QLatin1String(name));
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

void TFNastaveni::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildFolders(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildDatabases());
    right->addWidget(buildSocket());
    right->addStretch(1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);
    buildButtons(layout);
}

QWidget* TFNastaveni::buildFolders() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* folders = new QGroupBox(QStringLiteral("Adresáře"));
    auto* form = new QFormLayout(folders);
    addPath(form, "AdvDirectoryEditAktualni", "&Aktuální adresář", true);
    addPath(form, "AdvDirectoryEditDate", "&Datový adresář", true);
    addPath(form, "AdvDirectoryEditDb", "&Databázový adresář", true);
    addPath(form, "AdvDirectoryEditMaterial", "&Materiálový adresář", true);
    addPath(form, "AdvDirectoryEditTmp", "&Pracovní adresář", true);
    column->addWidget(folders);

    auto* files = new QGroupBox(QStringLiteral("Soubory"));
    form = new QFormLayout(files);
    // The start folder is the saved current folder at the moment the dialog is built. Editing the
    // current-folder field in this dialog does not move where the file rows start browsing.
    const QString start = q(g_.Setting.AdrAktualni);
    for (const auto& [name, label] : {std::pair{"AdvFileNameEditKanalu", "Soubor &kanálů"},
                                      {"AdvFileNameEditTrysky", "Soubor &trysek"},
                                      {"AdvFileNameEditOstrik", "Soubor &ostřiku"},
                                      {"AdvFileNameEditValce", "Soubor &válců"},
                                      {"AdvFileNameEditMaterial", "Soubor &ocelí"},
                                      {"AdvFileNameEditStroj", "Soubor &stroje"}}) {
        // Each workbook row browses from that folder and offers only .xls/.xlsx files.
        TPathEdit* edit = addPath(form, name, label, false);
        edit->SetStartFolder(start);
        edit->SetFilter(QLatin1String(kWorkbookFilter));
    }
    column->addWidget(files);

    auto* other = new QGroupBox(QStringLiteral("Ostatní"));
    form = new QFormLayout(other);
    // A step of at least one second: the animation advances by it.
    TCelePole* animace = NewIntSpin(1, TSetting::MaxCasAnimace);
    animace->setObjectName(QStringLiteral("AdvSpinEditAnimace"));
    NameField(animace, QStringLiteral("Prodleva animace"));
    form->addRow(QStringLiteral("&Prodleva animace"), animace);
    QLineEdit* separator = addText(form, "AdvEditDes", "&Desetinný oddělovač");
    // One character at most, so the setting is either empty or exactly the separator.
    separator->setMaxLength(1);
    // Only the two separators the program can show numbers with (or none: the default).
    separator->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[,.]?")), separator));
    addText(form, "AdvEditBtnADO", "&ADO konfigurace");
    auto* archiv = new QWidget;
    auto* row = new QHBoxLayout(archiv);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* archivEdit = new QLineEdit;
    archivEdit->setObjectName(QStringLiteral("AdvEditBtnArchiv"));
    auto* archivButton = new QToolButton;
    archivButton->setObjectName(QStringLiteral("AdvEditBtnArchivButton"));
    archivButton->setText(QStringLiteral("…"));
    archivButton->setToolTip(QStringLiteral("Síťová cesta"));
    // The button only fills the text field through AskText. The field stays editable, and OK takes
    // whatever it holds.
    connect(archivButton, &QToolButton::clicked, this, &TFNastaveni::ArchivClick);
    row->addWidget(archivEdit, 1);
    row->addWidget(archivButton);
    form->addRow(QStringLiteral("&Adresa archivního serveru"), archiv);
    column->addWidget(other);
    column->addStretch(1);
    return box;
}

QWidget* TFNastaveni::buildDatabases() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* model = new QGroupBox(QStringLiteral("&Firebird databáze konfigurace"));
    auto* form = new QFormLayout(model);
    addText(form, "AdvEditFIB", "&Databáze");
    addText(form, "AdvEditFIBBackup", "&Záloha");
    addText(form, "AdvEditFIBUser", "&Uživatel");
    // Hidden echo for the password. The value is still loaded from and saved to the settings as
    // plain text.
    addText(form, "AdvEditFIBPas", "&Heslo")->setEchoMode(QLineEdit::Password);
    addPath(form, "AdvFileNameEditFIBDll", "&Knihovna clienta", false)
        ->SetFilter(QLatin1String(kClientFilter));
    column->addWidget(model);

    auto* results = new QGroupBox(QStringLiteral("&Firebird databáze výsledky"));
    form = new QFormLayout(results);
    addText(form, "AdvEditFIBData", "&Databáze");
    addText(form, "AdvEditFIBDataBackup", "&Záloha");
    addText(form, "AdvEditUserData", "&Uživatel");
    addText(form, "AdvEditPassData", "&Heslo")->setEchoMode(QLineEdit::Password);
    column->addWidget(results);
    return box;
}

QWidget* TFNastaveni::buildSocket() {
    auto* socket = new QGroupBox(QStringLiteral("&Data socket"));
    auto* form = new QFormLayout(socket);
    QLineEdit* ip = addText(form, "AdvMaskEditIP", "&IP adresa");
    ip->setMaxLength(15);
    ip->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,3}){0,3}")), ip));
    // Port 0..65535 and delay 0..1000000; spinBox's range is what OK checks a typed value against.
    form->addRow(QStringLiteral("&Port"), spinBox("AdvSpinEditPort", "Port", 65535));
    form->addRow(QStringLiteral("&Prodleva"), spinBox("AdvSpinEditIPsec", "Prodleva", 1000000));
    return socket;
}

void TFNastaveni::buildButtons(QBoxLayout* layout) {
    auto button = [&](const char* name, const char* text) {
        QPushButton* b = NewButton(QString::fromUtf8(text), QString());
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* ansys2D = button("BitBtnAnsys2D", "Export Ansys &2D");
    QPushButton* ansys3D = button("BitBtnAnsys3D", "Export Ansys &3D");
    // The two buttons differ only in the flag. The bool result of ExportClick is dropped here,
    // since the export logs its own success.
    connect(ansys2D, &QPushButton::clicked, this, [this] { ExportClick(false); });
    connect(ansys3D, &QPushButton::clicked, this, [this] { ExportClick(true); });
    const QString hint = QStringLiteral("Zavře panel zobrazení teplotní historie");
    // The export buttons go into the same button row as OK and Storno. OK and Storno use the same
    // hint text.
    const TOkStorno b = AddOkStorno(
        layout, this, hint, hint, [this] { OkClick(); }, [this] { StornoClick(); },
        {ansys2D, ansys3D});
    // Renamed after creation so the named lookups and the dialog's object names match.
    b.Ok->setObjectName(QStringLiteral("BitBtnOK"));
    b.Storno->setObjectName(QStringLiteral("BitBtnStorno"));
}

// These lookups return null for an unknown name. fillControls and takeValues use the result
// without a check, so every name in the tables below must be one that buildControls created with
// the matching control type.
QLineEdit* TFNastaveni::LineEdit(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

TPathEdit* TFNastaveni::PathEdit(const QString& name) const {
    return findChild<TPathEdit*>(name);
}

QSpinBox* TFNastaveni::SpinBox(const QString& name) const {
    return findChild<QSpinBox*>(name);
}

QPushButton* TFNastaveni::Button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

namespace {
// The table of the dialog: control name and the text setting it edits.
using TTextBinding = std::pair<const char*, std::string TSetting::*>;
// The database-folder row edits AdrArchiv. Each table entry is used both by fillControls and by
// takeValues, so a row added here is loaded and saved with no further code.
const TTextBinding kFolders[] = {{"AdvDirectoryEditAktualni", &TSetting::AdrAktualni},
                                 {"AdvDirectoryEditDate", &TSetting::AdrData},
                                 {"AdvDirectoryEditDb", &TSetting::AdrArchiv},
                                 {"AdvDirectoryEditMaterial", &TSetting::AdrMaterial},
                                 {"AdvDirectoryEditTmp", &TSetting::AdrTmp}};
const TTextBinding kWorkbooks[] = {{"AdvFileNameEditKanalu", &TSetting::SouborKanaly},
                                   {"AdvFileNameEditTrysky", &TSetting::SouborJet},
                                   {"AdvFileNameEditOstrik", &TSetting::SouborOStrik},
                                   {"AdvFileNameEditValce", &TSetting::SouborValce},
                                   {"AdvFileNameEditMaterial", &TSetting::SouborMaterial},
                                   {"AdvFileNameEditStroj", &TSetting::SouborStroj}};
// In the order OK takes them back.
const TTextBinding kTexts[] = {{"AdvEditBtnADO", &TSetting::ADOConString},
                               {"AdvEditFIB", &TSetting::FIBDatabase},
                               {"AdvEditFIBUser", &TSetting::FIBUser},
                               {"AdvEditFIBPas", &TSetting::FIBPass},
                               {"AdvEditFIBBackup", &TSetting::FIBBackup},
                               {"AdvEditFIBData", &TSetting::FIBDatabaseData},
                               {"AdvEditFIBDataBackup", &TSetting::FIBBackupData},
                               {"AdvEditUserData", &TSetting::FIBUserData},
                               {"AdvEditPassData", &TSetting::FIBPassData}};
} // namespace

void TFNastaveni::fillControls() {
    TSetting& st = g_.Setting;
    for (const auto& [name, member] : kFolders)
        PathEdit(QLatin1String(name))->SetText(q(st.*member));
    for (const auto& [name, member] : kWorkbooks)
        PathEdit(QLatin1String(name))->SetText(q(st.*member));
    for (const auto& [name, member] : kTexts)
        LineEdit(QLatin1String(name))->setText(q(st.*member));
    // The client library and the number fields are not in the tables: they need a path edit or a
    // spin box rather than a line edit.
    PathEdit(QStringLiteral("AdvFileNameEditFIBDll"))->SetText(q(st.FIBdll));
    SpinBox(QStringLiteral("AdvSpinEditAnimace"))->setValue(st.CasAnimace);
    LineEdit(QStringLiteral("AdvEditDes"))->setText(q(st.DecSep));
    LineEdit(QStringLiteral("AdvEditBtnArchiv"))->setText(q(st.ArchivniServer));
    LineEdit(QStringLiteral("AdvMaskEditIP"))->setText(q(st.IPadresa));
    SpinBox(QStringLiteral("AdvSpinEditPort"))->setValue(st.TCPsocketPort);
    SpinBox(QStringLiteral("AdvSpinEditIPsec"))->setValue(st.IPprodleva);
}

void TFNastaveni::takeValues() {
    TSetting& st = g_.Setting;
    for (const auto& [name, member] : kFolders)
        st.*member = s(PathEdit(QLatin1String(name))->Text());
    // Readers join names onto the current folder directly.
    st.AdrAktualni = withSeparator(st.AdrAktualni);
    st.CasAnimace = SpinBox(QStringLiteral("AdvSpinEditAnimace"))->value();
    st.DecSep = s(LineEdit(QStringLiteral("AdvEditDes"))->text());
    for (const auto& [name, member] : kWorkbooks)
        st.*member = s(PathEdit(QLatin1String(name))->Text());
    // The order follows kTexts. The client library is stored right after the model backup, keeping
    // the settings' own order of assignments.
    for (const auto& [name, member] : kTexts) {
        st.*member = s(LineEdit(QLatin1String(name))->text());
        if (member == &TSetting::FIBBackup)
            st.FIBdll = s(PathEdit(QStringLiteral("AdvFileNameEditFIBDll"))->Text());
    }
    st.IPprodleva = SpinBox(QStringLiteral("AdvSpinEditIPsec"))->value();
    st.IPadresa = s(LineEdit(QStringLiteral("AdvMaskEditIP"))->text());
    st.TCPsocketPort = SpinBox(QStringLiteral("AdvSpinEditPort"))->value();
    st.ArchivniServer = s(LineEdit(QStringLiteral("AdvEditBtnArchiv"))->text());
}

void TFNastaveni::OkClick() {
    // Every refusal message starts with this prefix, because a refusal returns before takeValues
    // and leaves all settings as they were.
    const std::string nezmeneno = "Nastavení nezměněno: ";
    // FieldsInRange checks the typed values against the spin boxes' ranges first. The checks below
    // only run once every field is in range.
    if (!FieldsInRange(this, KodNastaveni, nezmeneno))
        return;
    QSpinBox* animace = SpinBox(QStringLiteral("AdvSpinEditAnimace"));
    // A separate check with its own message for the animation step, which must be at least one
    // second.
    if (animace->value() < 1) {
        Refuse(this, animace, KodNastaveni, nezmeneno + "prodleva animace musí být kladná");
        return;
    }
    TPathEdit* tmp = PathEdit(QStringLiteral("AdvDirectoryEditTmp"));
    // The reason is empty when the temporary folder is acceptable, otherwise it is the text shown
    // to the user. Both paths are read from the fields, not from the settings, so a change to both
    // folders at once is judged as a whole.
    const std::string tmpVDatech = DuvodTmpVDatech(
        s(tmp->Text()), s(PathEdit(QStringLiteral("AdvDirectoryEditDate"))->Text()));
    if (!tmpVDatech.empty()) {
        // Focus goes to the inner edit of the temporary-folder row, the one the reason is about.
        Refuse(this, tmp->Edit(), KodNastaveni, nezmeneno + tmpVDatech);
        return;
    }
    // The values must be taken back first, so that Hold and SaveSettings get the new folders and
    // not the old ones.
    takeValues();
    // Held from now on, before anything is written there.
    g_.DrzeneSlozky.Hold(g_.Setting.AdrData);
    g_.DrzeneSlozky.Hold(g_.Setting.AdrTmp);
    // Saved before accept, so the settings are on disk when the dialog closes with OK.
    g_.SaveSettings();
    LogHlaseni(KodNastaveni, "Uloženo nové nastavení");
    accept();
}

void TFNastaveni::StornoClick() {
    reject();
}

void TFNastaveni::ArchivClick() {
    // With no question hook the button does nothing.
    if (!AskText)
        return;
    const QString prompt =
        QStringLiteral("Zadejte kompletní síťovou cestu (%1)").arg(QLatin1String(kExampleServer));
    const QString answer =
        AskText(QStringLiteral("Síťová cesta"), prompt, q(g_.Setting.ArchivniServer));
    // A null answer means the dialog was cancelled, so the field keeps its text.
    if (!answer.isNull())
        LineEdit(QStringLiteral("AdvEditBtnArchiv"))->setText(answer);
}

// Returns false when there is no folder hook, when the folder choice is cancelled (empty result),
// or when the exporter fails. Only a successful export is logged.
bool TFNastaveni::ExportClick(bool threeD) {
    if (!AskExportFolder)
        return false;
    const QString folder = AskExportFolder(q(g_.Setting.AdrAktualni));
    if (folder.isEmpty())
        return false;
    TExportAnsys exportAnsys;
    const std::filesystem::path target = folder.toStdString();
    // The inputs are gathered before the wait cursor appears. The export reads the temperatures
    // through in.T, straight from the global field.
    const TAnsysInputs in = AnsysInputs(g_);
    // A fine grid gives hundreds of files: the wait cursor says the program is busy.
    struct TWaitCursor {
        // Scoped guard: the destructor restores the cursor on every exit from the export,
        // including an exception.
        TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    } wait;
    const bool ok = threeD ? exportAnsys.Export3D(in, target) : exportAnsys.Export2D(in, target);
    // The log line names the dimension and the target folder; nothing is logged on failure.
    if (ok)
        LogHlaseni(KodExportu, std::string("Export Ansys ") + (threeD ? "3D" : "2D") +
                                   " zapsán do adresáře " + target.string());
    return ok;
}

void InstallNastaveni(TMain& main, TDataGlobal& global) {
    // The factory builds a new dialog on each call, filled from the settings at that moment. It
    // captures global by reference, so the global data must outlive the registration.
    main.RegisterModalForm(QStringLiteral("ANastaveni"), [&global](QWidget* parent) -> QDialog* {
        return new TFNastaveni(global, parent);
    });
}
