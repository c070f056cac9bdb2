// Drives, folder tree and file list linked together, with a button that moves them to a
// typed network path: the file browser of the browsing panel and of the result-set
// chooser.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QListView;
class QPushButton;
class QTreeView;

class TFileViews : public QWidget {
    Q_OBJECT
public:
    // networkCaption: the caption of the network button.
    explicit TFileViews(const QString& networkCaption, QWidget* parent = nullptr);

    // Asks for a network path; ok false when cancelled.
    std::function<QString(bool& ok)> AskNetworkPath;
    // Moves the folder tree to the path (the file list follows); a path that does not
    // exist leaves the tree where it is.
    void SetFolder(const QString& path);
    QString CurrentFolder() const;
    // Full path of the file list's current file (empty when none).
    QString CurrentFile() const;
    // The file list shows only names matching one of the patterns, in any case.
    void SetNameFilters(const QStringList& patterns);

    QFileSystemModel* Files() const { return files_; }
    QListView* FileList() const { return fileList_; }
    QPushButton* NetworkButton() const { return network_; }

private:
    QComboBox* drives_ = nullptr;
    QPushButton* network_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QTreeView* tree_ = nullptr;
    QListView* fileList_ = nullptr;
};
