// The result-set chooser "Výběr souboru": picks a stored heat (a zip archive of numbered
// result files, a ".SFS" container of them, or one result file ".DAT"), unpacks the set
// into the temporary folder, hands it to the main window and shows one of its files: the
// last of an archive, the first of a container.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QBoxLayout;
class QFileSystemModel;
class QListView;
class QProgressBar;
class QPushButton;
class TFileViews;
class TDataGlobal;
class TMain;

class TFFile : public QDialog {
    Q_OBJECT
public:
    TFFile(TMain& main, TDataGlobal& global, QWidget* parent = nullptr);

    // Loads the chosen file (Algorithms of "&OK"): true when a result was shown. When
    // nothing usable is found, nothing changes and a message says why.
    bool NactiSoubor(const std::string& name);
    // "&OK": the current file of the list; closes when it was loaded. While a set unpacks
    // the list and "&OK" are off, and a second "&OK" does nothing.
    void OkClick();
    // "&Storno", Esc or the window's close: during an unpacking it cancels the unpacking
    // (the loaded set stays) and the dialog closes once it has given up.
    void reject() override;

    // Asks for a network path ("&Síť"); ok false when cancelled.
    std::function<QString(bool& ok)> AskNetworkPath;

    void SetFolder(const QString& path);
    QString CurrentFolder() const;
    // Full path of the file list's current file (empty when none).
    QString CurrentFile() const;
    void SetCurrentFile(const QString& path);

    QFileSystemModel* Files() const;
    QListView* FileList() const;
    QProgressBar* Progress() const { return Progress_; }
    QPushButton* ButtonOK() const { return ButtonOK_; }

private:
    TMain& Main;
    TDataGlobal& G;
    TFileViews* Views = nullptr;
    QProgressBar* Progress_ = nullptr;
    QPushButton* ButtonOK_ = nullptr;

    bool ZavritPoRozbaleni = false;

    void BuildViews();
    void BuildButtons(QBoxLayout* layout);
    void UkazRozbalovani(bool bezi);
    bool NactiSadu(const std::string& archiv, bool posledni);
    bool Zobraz(bool nacteno);
};

// Binds the chooser to the action "&Načti tavbu"; it does not open while a calculation runs.
void InstallFile(TMain& main, TDataGlobal& global);
