/*
 * Builds a file browser from three linked views: a drive combo, a folder tree and a file list, the
 * last two over two separate QFileSystemModel objects, one listing only directories and one only
 * files. Picking a drive, typing a network path or moving in the tree all end in setting the file
 * model's root to that folder. The list's root index is therefore always one that files_ returned,
 * and CurrentFolder and CurrentFile read back from that same model.
 */
#include "app/UFileViews.h"

#include "results/UtSouborDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TFileViews::TFileViews(const QString& networkCaption, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* driveRow = new QHBoxLayout;
    drives_ = new QComboBox(this);
    // Volumes that are not valid or not ready are left out of the combo.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives_->addItem(volume.rootPath());
    network_ = new QPushButton(networkCaption, this);
    driveRow->addWidget(drives_, 1);
    driveRow->addWidget(network_);
    layout->addLayout(driveRow);

    folders_ = new QFileSystemModel(this);
    folders_->setIconProvider(IkonyPodleJmena());
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setModel(folders_);
    tree_->setHeaderHidden(true);
    // Columns from 1 on are the size, type and date that QFileSystemModel adds; hiding them leaves
    // only the folder names.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);

    files_ = new QFileSystemModel(this);
    files_->setIconProvider(IkonyPodleJmena());
    // Hidden files are listed too, next to the ordinary ones.
    files_->setFilter(QDir::Files | QDir::Hidden);
    fileList_ = new QListView(this);
    // A folder of many files is laid out in steps, without measuring every name.
    fileList_->setUniformItemSizes(true);
    fileList_->setLayoutMode(QListView::Batched);
    fileList_->setModel(files_);
    layout->addWidget(tree_);
    layout->addWidget(fileList_);

    connect(drives_, &QComboBox::textActivated, this, &TFileViews::SetFolder);
    connect(network_, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // With AskNetworkPath unset, ok stays false and the button does nothing.
        const QString path = AskNetworkPath ? AskNetworkPath(ok) : QString();
        if (ok)
            SetFolder(path);
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The list's root has to be an index of files_, which setRootPath returns; an
                // index of folders_ belongs to the other model and cannot be used as the list's
                // root.
                fileList_->setRootIndex(files_->setRootPath(folders_->filePath(current)));
            });
    // The folder model fills itself in the background: show the chosen folder once its
    // parents are loaded.
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this] { tree_->scrollTo(tree_->currentIndex()); });
}

void TFileViews::SetNameFilters(const QStringList& patterns) {
    files_->setNameFilters(patterns);
    // Without this, names that do not match would still be listed, only greyed out.
    files_->setNameFilterDisables(false);
}

void TFileViews::SetFolder(const QString& path) {
    // An empty or non-folder path returns here, before the models are touched, so both views stay
    // on the folder they showed.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    QModelIndex index = folders_->index(path);
    if (!index.isValid())
        return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    fileList_->setRootIndex(files_->setRootPath(path));
}

QString TFileViews::CurrentFolder() const {
    return files_->rootPath();
}

QString TFileViews::CurrentFile() const {
    const QModelIndex i = fileList_->currentIndex();
    return i.isValid() ? files_->filePath(i) : QString();
}
