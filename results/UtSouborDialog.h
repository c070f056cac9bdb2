// File dialogs that show a folder from the names and kinds of its entries alone. Qt's own
// icon provider asks the MIME database, which reads a file whose name does not tell its
// type; the file model asks it on the GUI thread for every entry it lists, so browsing
// /proc (a read of /proc/kmsg never returns) would block the program for good. Every file
// view and file dialog of the program takes its icons and types from here.
#pragma once

#include <QFileDialog>
#include <QString>

class QAbstractFileIconProvider;
class QWidget;

// Icons from the kind of an entry (drive, folder, file), the type from the name's
// extension. Shared by every file model, which does not own it: it outlives them all.
QAbstractFileIconProvider* IkonyPodleJmena();
// Gives a dialog built by hand those icons and types.
void NastavIkonyPodleJmena(QFileDialog& dialog);

// The same arguments and results as QFileDialog's getOpenFileName, getSaveFileName and
// getExistingDirectory: an empty string when the user cancels.
QString SouborKOtevreni(QWidget* parent, const QString& titulek = QString(),
                        const QString& slozka = QString(), const QString& filtr = QString(),
                        QString* vybranyFiltr = nullptr, QFileDialog::Options volby = {});
QString SouborKUlozeni(QWidget* parent, const QString& titulek = QString(),
                       const QString& navrh = QString(), const QString& filtr = QString(),
                       QString* vybranyFiltr = nullptr, QFileDialog::Options volby = {});
QString ExistujiciAdresar(QWidget* parent, const QString& titulek = QString(),
                          const QString& slozka = QString(),
                          QFileDialog::Options volby = QFileDialog::ShowDirsOnly);
