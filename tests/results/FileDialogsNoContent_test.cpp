// Every file dialog of the program shows a folder from the names and kinds of its entries
// alone: none of its files is opened, so browsing /proc or a folder with a FIFO cannot block
// the GUI thread. Each dialog is opened as the program opens it, on a folder as a user may
// meet it, looked at in its detail view (which asks the type of every entry) and closed;
// a watchdog fails the program instead of letting a blocked read hang it.
#include "results/UtSouborDialog.h"

#include "ResultsTestSupport.h"
#include "tests/support/OtevreneSoubory.h"
#include "tests/support/Watchdog.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using TTypy = std::map<std::string, std::string>;

// The three kinds of dialog, started in a folder, with the entries each lists there and in
// its sub-folder.
struct TDruhDialogu {
    const char* Nazev;
    std::function<QString(const QString& slozka)> Otevri;
    std::set<std::string> VeSlozce;
    std::set<std::string> VPodslozce;
};

std::vector<TDruhDialogu> DruhyDialogu() {
    const std::set<std::string> soubory{"H123.1.DAT", "H123.zip", "podslozka", "vysledek",
                                        "zaznam"};
    const QString vse = QStringLiteral("Všechny soubory (*)");
    return {
        {"open",
         [vse](const QString& slozka) { return SouborKOtevreni(nullptr, {}, slozka, vse); },
         soubory,
         {"poznamka"}},
        {"save",
         [vse](const QString& slozka) {
             return SouborKUlozeni(nullptr, {}, slozka + QStringLiteral("/novy.csv"), vse);
         },
         soubory,
         {"poznamka"}},
        {"folder",
         [](const QString& slozka) { return ExistujiciAdresar(nullptr, {}, slozka); },
         {"podslozka"},
         {}},
    };
}

QFileDialog* OtevrenyDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

std::set<std::string> Jmena(const TTypy& typy) {
    std::set<std::string> jmena;
    for (const auto& [jmeno, typ] : typy)
        jmena.insert(jmeno);
    return jmena;
}

// The entries the dialog lists in the folder, with their types.
TTypy Vypis(const QFileSystemModel& model, const QString& slozka) {
    const QModelIndex koren = model.index(slozka);
    TTypy typy;
    for (int radek = 0; radek < model.rowCount(koren); ++radek) {
        const QModelIndex i = model.index(radek, 0, koren);
        typy[model.fileName(i).toStdString()] = model.type(i).toStdString();
    }
    return typy;
}

// The entries the dialog lists in the folder without an icon.
std::set<std::string> BezIkony(const QFileSystemModel& model, const QString& slozka) {
    const QModelIndex koren = model.index(slozka);
    std::set<std::string> jmena;
    for (int radek = 0; radek < model.rowCount(koren); ++radek)
        if (const QModelIndex i = model.index(radek, 0, koren); model.fileIcon(i).isNull())
            jmena.insert(model.fileName(i).toStdString());
    return jmena;
}

// The folder as the detail view shows it: it asks the type of every entry.
TTypy Zobrazene(QFileDialog& dialog, const QFileSystemModel& model, const QString& slozka) {
    dialog.setViewMode(QFileDialog::Detail);
    dialog.grab();
    return Vypis(model, slozka);
}

// The folder the dialog starts in, once listed; then its sub-folder, opened as a user
// opens it.
void Prohledni(QFileDialog& dialog, const TDruhDialogu& druh, const QString& slozka,
               std::vector<TTypy>& videno) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Jmena(Vypis(*model, slozka)) == druh.VeSlozce; }, 60000));
    videno.push_back(Zobrazene(dialog, *model, slozka));
    EXPECT_EQ(BezIkony(*model, slozka), std::set<std::string>{});

    const QString podslozka = slozka + QStringLiteral("/podslozka");
    bool nactena = false;
    const auto spojeni =
        QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& cesta) {
            nactena = nactena || QDir(cesta) == QDir(podslozka);
        });
    dialog.setDirectory(podslozka);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nactena; }, 60000));
    QObject::disconnect(spojeni);
    videno.push_back(Zobrazene(dialog, *model, podslozka));
}

} // namespace

TEST(FileDialogsNoContent, EveryKindOfDialogShowsAFolderWithoutOpeningItsFiles) {
    // The types the dialogs show, in Czech, from the names and kinds of the entries.
    const TTypy typyPolozek{{"H123.1.DAT", "Soubor DAT"}, {"H123.zip", "Soubor ZIP"},
                            {"vysledek", "Soubor"},       {"zaznam", "Soubor"},
                            {"poznamka", "Soubor"},       {"podslozka", "Složka"}};
    restest::TempDir temp;
    const fs::path dir = temp.Path() / "vysledky";
    NaplnSlozku(dir);
    const QString slozka = QString::fromStdString(dir.string());
    for (const TDruhDialogu& druh : DruhyDialogu()) {
        SCOPED_TRACE(druh.Nazev);
        TOtevreneSoubory otevrene(dir);
        TOtevreneSoubory otevrenePod(dir / "podslozka");
        TWatchdog watchdog(std::string(druh.Nazev) + " dialog on a folder with a FIFO",
                           std::chrono::seconds(120));
        std::vector<TTypy> videno;
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = OtevrenyDialog();
            ASSERT_NE(dialog, nullptr);
            Prohledni(*dialog, druh, slozka, videno);
            dialog->reject();
        });
        EXPECT_EQ(druh.Otevri(slozka), QString());
        ASSERT_EQ(videno.size(), 2u);
        EXPECT_EQ(Jmena(videno[0]), druh.VeSlozce);
        EXPECT_EQ(Jmena(videno[1]), druh.VPodslozce);
        for (const TTypy& typy : videno)
            for (const auto& [jmeno, typ] : typy)
                if (typyPolozek.count(jmeno)) {
                    EXPECT_EQ(typ, typyPolozek.at(jmeno)) << jmeno;
                }
        EXPECT_EQ(otevrene.Jmena(), std::set<std::string>{});
        EXPECT_EQ(otevrenePod.Jmena(), std::set<std::string>{});
    }
}
