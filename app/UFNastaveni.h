// The settings dialog "Nastavení": working folders, workbook names, animation step,
// decimal separator, the connection values of the model and results databases, the data
// socket and the archive server, and the two finite-element exports of the current field.
// OK copies the controls into the settings and writes the settings file; Storno and a
// click on the free background change nothing.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TDataGlobal;
class TMain;
class TPathEdit;
struct TAnsysInputs;

// What the finite-element export reads of the current field and model.
TAnsysInputs AnsysInputs(const TDataGlobal& global);

class TFNastaveni : public QDialog {
    Q_OBJECT
public:
    explicit TFNastaveni(TDataGlobal& global, QWidget* parent = nullptr);

    // "&OK": the controls into the settings, the settings file written, 500 logged, closed.
    void OkClick();
    // "&Storno": closes; the settings stay as they were.
    void StornoClick();
    // The archive-server button: the input box starts with the stored setting.
    void ArchivClick();
    // "Export Ansys &2D" / "&3D" into a folder the user picks; the dialog stays open.
    // Returns true when the files were written.
    bool ExportClick(bool threeD);

    // Replaceable for tests: the input box (caption, prompt, initial text; null when
    // cancelled) and the folder of the export (start folder; empty when cancelled).
    std::function<QString(const QString& caption, const QString& prompt, const QString& text)>
        AskText;
    std::function<QString(const QString& startFolder)> AskExportFolder;

    // Controls by the names of the dialog's table.
    QLineEdit* LineEdit(const QString& name) const;
    TPathEdit* PathEdit(const QString& name) const;
    QSpinBox* SpinBox(const QString& name) const;
    QPushButton* Button(const QString& name) const;

private:
    void buildControls();
    QWidget* buildFolders();
    QWidget* buildDatabases();
    QWidget* buildSocket();
    void buildButtons(class QBoxLayout* layout);
    void fillControls();
    void takeValues();
    QLineEdit* addText(class QFormLayout* form, const char* name, const char* label);
    TPathEdit* addPath(class QFormLayout* form, const char* name, const char* label, bool folder);

    TDataGlobal& g_;
};

// Binds the action "&Nastavení" of the main window to the dialog.
void InstallNastaveni(TMain& main, TDataGlobal& global);
