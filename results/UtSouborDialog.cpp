#include "results/UtSouborDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>

namespace {

// Even a look-up by name costs too much in a folder of many files, so the icon comes from
// the kind alone: the style's drive, folder and file icons, present without an icon theme.
class TIkonyPodleJmena final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    // Qt's Czech translation has no names for the kinds, so they are named here.
    QString type(const QFileInfo& info) const override {
        if (info.isRoot())
            return QStringLiteral("Jednotka");
        if (info.isDir())
            return QStringLiteral("Složka");
        if (!info.isFile())
            return QStringLiteral("Neznámý"); // a FIFO, a device, a broken link
        const QString pripona = info.suffix().toUpper();
        return pripona.isEmpty() ? QStringLiteral("Soubor")
                                 : QStringLiteral("Soubor %1").arg(pripona);
    }
};

// The rest is set in the order QFileDialog's own static functions set it.
QString Vyber(QFileDialog& dialog, QFileDialog::FileMode rezim, QFileDialog::AcceptMode ucel,
              QFileDialog::Options volby, QString* vybranyFiltr) {
    NastavIkonyPodleJmena(dialog);
    dialog.setFileMode(rezim);
    dialog.setOptions(volby);
    dialog.setAcceptMode(ucel);
    if (vybranyFiltr && !vybranyFiltr->isEmpty())
        dialog.selectNameFilter(*vybranyFiltr);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (vybranyFiltr)
        *vybranyFiltr = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

} // namespace

QAbstractFileIconProvider* IkonyPodleJmena() {
    static TIkonyPodleJmena ikony;
    return &ikony;
}

// The dialog starts listing its folder as it is built, but the entries reach its model
// only through the event loop: the provider set before the dialog runs describes them all.
// The folders it has looked up already (its path, its history) were named by Qt's provider,
// in English: a language change makes the model name them anew.
void NastavIkonyPodleJmena(QFileDialog& dialog) {
    dialog.setIconProvider(IkonyPodleJmena());
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QEvent zmena(QEvent::LanguageChange);
        QCoreApplication::sendEvent(model, &zmena);
    }
}

QString SouborKOtevreni(QWidget* parent, const QString& titulek, const QString& slozka,
                        const QString& filtr, QString* vybranyFiltr, QFileDialog::Options volby) {
    QFileDialog dialog(parent, titulek, slozka, filtr);
    return Vyber(dialog, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, volby, vybranyFiltr);
}

QString SouborKUlozeni(QWidget* parent, const QString& titulek, const QString& navrh,
                       const QString& filtr, QString* vybranyFiltr, QFileDialog::Options volby) {
    QFileDialog dialog(parent, titulek, navrh, filtr);
    return Vyber(dialog, QFileDialog::AnyFile, QFileDialog::AcceptSave, volby, vybranyFiltr);
}

QString ExistujiciAdresar(QWidget* parent, const QString& titulek, const QString& slozka,
                          QFileDialog::Options volby) {
    QFileDialog dialog(parent, titulek, slozka);
    return Vyber(dialog, QFileDialog::Directory, QFileDialog::AcceptOpen, volby, nullptr);
}
