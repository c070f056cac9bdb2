// The settings dialog on a fresh program folder: OK without changes writes the settings
// file as it stood and logs 100 then 500, Storno and a background click change nothing,
// every control reaches its own setting, a socket number out of range is refused, passwords are
// masked and never logged, the separator takes only "," or ".", the archive button offers the
// stored value, and the finite-element exports write into the folder the user picks.
#include "app/UEditorPrvky.h"
#include "app/UFNastaveni.h"

#include "AppTestSupport.h"
#include "app/UPathEdit.h"
#include "app/Udglobal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder, program data built on it and a settings dialog built over that
// data, with messages captured for each test.
class NastaveniTest : public ::testing::Test {
protected:
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        dialog = std::make_unique<TFNastaveni>(*global);
    }
    void TearDown() override {
        // The dialog is built over *global, so it is destroyed first.
        dialog.reset();
        global.reset();
    }
    // The settings file and the log file both lie in the test's own folder.
    fs::path Ini() const { return folder.Path() / TDataGlobal::IniFileName; }
    std::string LogText() const { return apptest::ReadText(folder.Path() / "zorvida.log"); }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TFNastaveni> dialog;
    apptest::MessageCapture messages;
};

TEST_F(NastaveniTest, OkWithoutChangesWritesTheSettingsAsTheyStoodAndLogs100Then500) {
    global->Setting.ArchivniServer = "//archiv/tavby/";
    global->Setting.IPadresa = "10.1.2.3";
    global->Setting.TCPsocketPort = 5021;
    // Three settings that differ from the defaults are saved, and the file they produce is read as
    // the expected contents.
    global->SaveSettings();
    const std::string before = apptest::ReadText(Ini());
    // The file is removed so that its existence afterwards proves that OK wrote it.
    fs::remove(Ini());
    // A new dialog is built so that it reads the settings just saved.
    dialog = std::make_unique<TFNastaveni>(*global);
    messages.Clear();
    ResetPosledniHlaseni(); // the same save message comes again

    dialog->show();
    dialog->Button(QStringLiteral("BitBtnOK"))->click();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(fs::exists(Ini()));
    EXPECT_EQ(apptest::ReadText(Ini()), before);
    // Exactly two messages are expected, 100 before 500.
    EXPECT_EQ(messages.Codes(), (std::vector<int>{100, 500}));
    EXPECT_TRUE(messages.Has(500, "Uloženo nové nastavení"));
}

TEST_F(NastaveniTest, StornoAndABackgroundClickChangeNothing) {
    const std::string adrData = global->Setting.AdrData;
    dialog->show();
    dialog->PathEdit(QStringLiteral("AdvDirectoryEditDate"))->SetText(QStringLiteral("/jinam"));
    dialog->LineEdit(QStringLiteral("AdvEditFIBUser"))->setText(QStringLiteral("jiny"));

    // A point halfway across the dialog, 3 pixels from its top edge, receives a press and then a
    // release.
    const QPointF background(dialog->width() / 2, 3);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, background, dialog->mapToGlobal(background), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &click);
    }
    EXPECT_TRUE(dialog->isVisible()) << "a click on the free background closes nothing";

    // Storno leaves the dialog rejected, creates no settings file, keeps both edited settings as
    // they were and logs no 500.
    dialog->Button(QStringLiteral("BitBtnStorno"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(Ini()));
    EXPECT_EQ(global->Setting.AdrData, adrData);
    EXPECT_EQ(global->Setting.FIBUser, TSetting::DefaultAdminUser);
    EXPECT_FALSE(messages.HasCode(500));
}

TEST_F(NastaveniTest, EveryControlReachesItsOwnSetting) {
    using TText = std::string TSetting::*;
    struct TCase {
        const char* Control;
        TText Member;
        bool Path;
    };
    // Path true means the control is a TPathEdit filled through SetText, and the rest are plain
    // line edits.
    const TCase cases[] = {{"AdvDirectoryEditDate", &TSetting::AdrData, true},
                           {"AdvDirectoryEditDb", &TSetting::AdrArchiv, true},
                           {"AdvDirectoryEditMaterial", &TSetting::AdrMaterial, true},
                           {"AdvDirectoryEditTmp", &TSetting::AdrTmp, true},
                           {"AdvFileNameEditKanalu", &TSetting::SouborKanaly, true},
                           {"AdvFileNameEditTrysky", &TSetting::SouborJet, true},
                           {"AdvFileNameEditOstrik", &TSetting::SouborOStrik, true},
                           {"AdvFileNameEditValce", &TSetting::SouborValce, true},
                           {"AdvFileNameEditMaterial", &TSetting::SouborMaterial, true},
                           {"AdvFileNameEditStroj", &TSetting::SouborStroj, true},
                           {"AdvFileNameEditFIBDll", &TSetting::FIBdll, true},
                           {"AdvEditBtnADO", &TSetting::ADOConString, false},
                           {"AdvEditBtnArchiv", &TSetting::ArchivniServer, false},
                           {"AdvEditFIB", &TSetting::FIBDatabase, false},
                           {"AdvEditFIBBackup", &TSetting::FIBBackup, false},
                           {"AdvEditFIBUser", &TSetting::FIBUser, false},
                           {"AdvEditFIBPas", &TSetting::FIBPass, false},
                           {"AdvEditFIBData", &TSetting::FIBDatabaseData, false},
                           {"AdvEditFIBDataBackup", &TSetting::FIBBackupData, false},
                           {"AdvEditUserData", &TSetting::FIBUserData, false},
                           {"AdvEditPassData", &TSetting::FIBPassData, false},
                           {"AdvMaskEditIP", &TSetting::IPadresa, false}};
    int n = 0;
    auto value = [](int i) { return "1.2.3." + std::to_string(i); };
    for (const TCase& c : cases) {
        const QString text = QString::fromStdString(value(n++));
        if (c.Path)
            dialog->PathEdit(QLatin1String(c.Control))->SetText(text);
        else
            dialog->LineEdit(QLatin1String(c.Control))->setText(text);
    }
    dialog->PathEdit(QStringLiteral("AdvDirectoryEditAktualni"))->SetText(QStringLiteral("/prac"));
    dialog->SpinBox(QStringLiteral("AdvSpinEditAnimace"))->setValue(7);
    dialog->SpinBox(QStringLiteral("AdvSpinEditPort"))->setValue(6000);
    dialog->SpinBox(QStringLiteral("AdvSpinEditIPsec"))->setValue(12);

    dialog->OkClick();

    // n starts again at 0, so the second loop rebuilds the same sequence in the same order.
    n = 0;
    for (const TCase& c : cases)
        EXPECT_EQ(global->Setting.*c.Member, value(n++)) << c.Control;
    // "/prac" was typed, and it is stored as "/prac/".
    EXPECT_EQ(global->Setting.AdrAktualni, "/prac/") << "the current folder ends with a separator";
    EXPECT_EQ(global->Setting.CasAnimace, 7);
    EXPECT_EQ(global->Setting.TCPsocketPort, 6000);
    EXPECT_EQ(global->Setting.IPprodleva, 12);
    // dynamic_cast gives null if the spin box is not a TCelePole, and the ASSERT then stops the
    // test.
    const auto* animace =
        dynamic_cast<const TCelePole*>(dialog->SpinBox(QStringLiteral("AdvSpinEditAnimace")));
    ASSERT_NE(animace, nullptr);
    // The one range of the animation step, the inspector's and the settings file's.
    EXPECT_EQ(animace->Max(), TSetting::MaxCasAnimace);
    EXPECT_EQ(animace->Min(), 1);
}

// A typed socket number outside its range is kept as typed and refused by OK by name.
TEST_F(NastaveniTest, ASocketNumberOutOfRangeIsRefusedAndNothingSaved) {
    struct TPripad {
        const char* Control;
        const char* Text;
        const char* Duvod;
    };
    const TPripad pripady[] = {
        {"AdvSpinEditPort", "70000", "Port: hodnota 70000 je mimo rozsah 0 až 65535"},
        {"AdvSpinEditIPsec", "-1", "Prodleva: hodnota -1 je mimo rozsah 0 až 1000000"},
    };
    // The stored values are taken first, to show that neither one changes.
    const int port = global->Setting.TCPsocketPort;
    const int prodleva = global->Setting.IPprodleva;
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Control);
        // A new dialog for each case keeps the first case's typed text out of the second.
        dialog = std::make_unique<TFNastaveni>(*global);
        dialog->show();
        QSpinBox* pole = dialog->SpinBox(QLatin1String(p.Control));
        pole->setFocus();
        // selectAll followed by keyClicks replaces the field's text with the typed characters, as
        // a user would.
        pole->selectAll();
        QTest::keyClicks(pole, QLatin1String(p.Text));
        dialog->Button(QStringLiteral("BitBtnOK"))->click();
        // The dialog stays open with a Rejected result, and the label duvodOdmitnuti gives the
        // field, the value and its range.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(dialog->isVisible());
        const auto* duvod = dialog->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
        ASSERT_NE(duvod, nullptr);
        EXPECT_TRUE(duvod->text().contains(QString::fromUtf8(p.Duvod)))
            << duvod->text().toStdString();
        EXPECT_EQ(global->Setting.TCPsocketPort, port);
        EXPECT_EQ(global->Setting.IPprodleva, prodleva);
    }
}

// The temporary folder may be neither the data folder nor one inside it, where unpacked
// sets and the restart file would lie among the results: OK refuses it with the reason and
// the field focused, and nothing is saved. A folder beside the data folder is taken.
TEST_F(NastaveniTest, ATemporaryFolderInTheDataFolderIsRefused) {
    // The data folder has a subfolder pod, and odkaz is a symbolic link to the data folder, so the
    // same folder can be reached by several paths.
    const fs::path data = folder.Path() / "vysledky";
    fs::create_directories(data / "pod");
    fs::create_symlink(data, folder.Path() / "odkaz");
    struct TPripad {
        std::string Tmp;
        const char* Duvod; // empty: taken
    };
    // The same folder is given plainly, with a trailing slash, through pod/.. and through the
    // link. Folders inside it are an existing subfolder, a path not yet created and a path through
    // the link. Accepted are a sibling whose name only starts with the data folder's name and a
    // folder beside it.
    const TPripad pripady[] = {
        {data.string(), "je datový adresář"},
        {data.string() + "/", "je datový adresář"},
        {(data / "pod" / "..").string(), "je datový adresář"},
        {(folder.Path() / "odkaz").string(), "je datový adresář"},
        {(data / "pod").string(), "leží v datovém adresáři"},
        {(data / "nova" / "tmp").string(), "leží v datovém adresáři"},
        {(folder.Path() / "odkaz" / "tmp").string(), "leží v datovém adresáři"},
        {data.string() + "2", ""},
        {(folder.Path() / "tmp").string(), ""},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Tmp);
        // Both settings are reset for each case because an accepted case changes AdrTmp. The data
        // folder checked is the one typed into the field, not the stored setting.
        global->Setting.AdrData = (folder.Path() / "data").string();
        global->Setting.AdrTmp = (folder.Path() / "tmp").string();
        dialog = std::make_unique<TFNastaveni>(*global);
        dialog->show();
        dialog->PathEdit(QStringLiteral("AdvDirectoryEditDate"))
            ->SetText(QString::fromStdString(data.string()));
        TPathEdit* tmp = dialog->PathEdit(QStringLiteral("AdvDirectoryEditTmp"));
        tmp->SetText(QString::fromStdString(p.Tmp));
        messages.Clear();
        dialog->Button(QStringLiteral("BitBtnOK"))->click();
        // An empty reason marks a case that OK must accept, storing the typed path unchanged.
        if (std::string(p.Duvod).empty()) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(global->Setting.AdrTmp, p.Tmp);
            continue;
        }
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(dialog->isVisible());
        const auto* duvod = dialog->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
        ASSERT_NE(duvod, nullptr);
        EXPECT_TRUE(duvod->text().contains(QString::fromUtf8(p.Duvod)))
            << duvod->text().toStdString();
        // The reason goes into the messages as well as the label, and focus moves into the
        // temporary folder's edit.
        EXPECT_TRUE(messages.Mentions(p.Duvod));
        EXPECT_EQ(dialog->focusWidget(), tmp->Edit());
        // Neither folder setting is saved when OK refuses.
        EXPECT_EQ(global->Setting.AdrData, (folder.Path() / "data").string());
        EXPECT_EQ(global->Setting.AdrTmp, (folder.Path() / "tmp").string());
    }
}

TEST_F(NastaveniTest, PasswordsAreMaskedAndNeverLogged) {
    // The old passwords are set before the dialog is built, so the dialog shows them and they
    // could reach the log.
    global->Setting.FIBPass = "stare-heslo-modelu";
    global->Setting.FIBPassData = "stare-heslo-vysledku";
    dialog = std::make_unique<TFNastaveni>(*global);
    for (const char* name : {"AdvEditFIBPas", "AdvEditPassData"}) {
        QLineEdit* edit = dialog->LineEdit(QLatin1String(name));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << name;
        // Each password field is emptied before a new password is inserted.
        edit->clear();
    }
    dialog->LineEdit(QStringLiteral("AdvEditFIBPas"))->insert(QStringLiteral("nove-heslo-modelu"));
    dialog->LineEdit(QStringLiteral("AdvEditPassData"))
        ->insert(QStringLiteral("nove-heslo-vysledku"));
    dialog->OkClick();
    global.reset(); // the stop block and the settings of the exit reach the log too

    // The new password does reach the settings file, and only the log and the messages must stay
    // free of it.
    EXPECT_NE(apptest::ReadText(Ini()).find("nove-heslo-modelu"), std::string::npos);
    const std::string log = LogText();
    ASSERT_NE(log.find("[500] Uloženo nové nastavení"), std::string::npos);
    // None of the four passwords, old or new, may appear in the log or in any captured message.
    for (const char* secret : {"stare-heslo-modelu", "stare-heslo-vysledku", "nove-heslo-modelu",
                               "nove-heslo-vysledku"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_FALSE(messages.Mentions(secret)) << secret;
    }
}

TEST_F(NastaveniTest, SeparatorTakesOnlyCommaOrPoint) {
    struct TCase {
        const char* Typed;
        std::string Stored;
    };
    // Each character is checked as it is inserted. A lone "," or "." is kept and any other
    // character is refused. In ".," the comma is not kept, so "." is stored, and typing nothing
    // stores an empty separator.
    for (const TCase& c : {TCase{",", ","}, TCase{".,", "."}, TCase{";", ""}, TCase{"x", ""},
                           TCase{".", "."}, TCase{"", ""}}) {
        auto form = std::make_unique<TFNastaveni>(*global);
        // The field is cleared first, so only the typed characters count.
        QLineEdit* edit = form->LineEdit(QStringLiteral("AdvEditDes"));
        edit->clear();
        // Typed character by character, each checked as it comes.
        for (const QChar ch : QString::fromLatin1(c.Typed))
            edit->insert(ch);
        form->OkClick();
        EXPECT_EQ(global->Setting.DecSep, c.Stored) << "typed \"" << c.Typed << "\"";
    }
    // The last case left the separator empty.
    EXPECT_EQ(global->Setting.DecSepChar(), ',') << "an empty separator shows numbers with a comma";
}

TEST_F(NastaveniTest, ArchiveButtonOffersTheStoredValueAndTheSettingWaitsForOk) {
    global->Setting.ArchivniServer = "//archiv/ulozene/";
    dialog = std::make_unique<TFNastaveni>(*global);
    QString caption, prompt, offered;
    QString answer = QStringLiteral("//novy/server/");
    // AskText is replaced so the test records the caption, prompt and offered text and returns its
    // own answer.
    dialog->AskText = [&](const QString& c, const QString& p, const QString& text) {
        caption = c, prompt = p, offered = text;
        return answer;
    };
    QLineEdit* edit = dialog->LineEdit(QStringLiteral("AdvEditBtnArchiv"));
    // The typed text differs from the stored value, which shows that the button offers the stored
    // value and not the field's text.
    edit->setText(QStringLiteral("//napsane/"));

    dialog->ArchivClick();
    EXPECT_EQ(caption, QStringLiteral("Síťová cesta"));
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Zadejte kompletní síťovou cestu (")));
    EXPECT_EQ(offered, QStringLiteral("//archiv/ulozene/"));
    EXPECT_EQ(edit->text(), answer);
    // The setting itself waits for OK.
    EXPECT_EQ(global->Setting.ArchivniServer, "//archiv/ulozene/");

    // An empty answer leaves the field as the first answer set it.
    answer = QString(); // the input box cancelled
    dialog->ArchivClick();
    EXPECT_EQ(edit->text(), QStringLiteral("//novy/server/"));
    dialog->OkClick();
    EXPECT_EQ(global->Setting.ArchivniServer, "//novy/server/");
}

TEST_F(NastaveniTest, ExportsWriteTheirFilesIntoTheChosenFolderAndReportIt) {
    // A small computed field: 3 x 3 nodes over 4 slices 20 mm apart.
    global->Slab.nodeyes = true;
    // There are 3 x 3 nodes and 4 slices over a length of 60. ResetField follows ComputeSpacing,
    // and one node gets 1520.5, which must appear in the file as 1520.500.
    global->Slab.nw = 3;
    global->Slab.nh = 3;
    global->Slab.nz = 4;
    global->Slab.delka = 60;
    ASSERT_TRUE(global->Slab.ComputeSpacing());
    global->ResetField();
    global->TemperatureFile.SetT(0, 0, 0, 1520.5);
    apptest::TempFolder target("ansys");
    QString start;
    QString chosen;
    // AskExportFolder is replaced so that it records the folder offered at the start and answers
    // with chosen, which begins empty.
    dialog->AskExportFolder = [&](const QString& from) {
        start = from;
        return chosen;
    };
    dialog->show();

    // With an empty answer the export returns false and writes nothing into the target.
    EXPECT_FALSE(dialog->ExportClick(false)) << "no folder chosen, nothing written";
    EXPECT_TRUE(fs::is_empty(target.Path()));

    for (bool threeD : {false, true}) {
        // The 2-D and 3-D exports go into separate subfolders so their XYZ.DAT files can be
        // compared afterwards.
        const fs::path folder = target.Path() / (threeD ? "3d" : "2d");
        fs::create_directories(folder);
        chosen = QString::fromStdString(folder.string());
        messages.Clear();
        ASSERT_TRUE(dialog->ExportClick(threeD));
        for (const char* name : {"XYZ.DAT", "N.DAT", "T000000.DAT", "T000010.DAT"})
            EXPECT_TRUE(fs::exists(folder / name)) << folder << " " << name;
        EXPECT_FALSE(fs::exists(folder / "T000020.DAT"));
        EXPECT_NE(apptest::ReadText(folder / "T000000.DAT").find("1520.500"), std::string::npos);
        // Message 1192 must contain the folder that was written, and the dialog stays open after
        // each export.
        EXPECT_TRUE(messages.HasPart(1192, folder.string())) << "the export says where it wrote";
        EXPECT_TRUE(dialog->isVisible());
    }
    // The picker starts from AdrAktualni.
    EXPECT_EQ(start.toStdString(), global->Setting.AdrAktualni);
    EXPECT_NE(apptest::ReadText(target.Path() / "3d" / "XYZ.DAT"),
              apptest::ReadText(target.Path() / "2d" / "XYZ.DAT"));
    // No settings file exists afterwards, so neither export saved the settings.
    EXPECT_FALSE(fs::exists(Ini())) << "an export changes no setting";
}

} // namespace
