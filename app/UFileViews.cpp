#include "app/UFileViews.h"

#include <QAbstractFileIconProvider>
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

namespace {

// Icons and types from the kind of an entry and its name alone. Qt's own provider asks the
// MIME database, which reads a file whose name does not tell its type; the file model asks
// on the GUI thread for every entry it lists, so a read of /proc/kmsg or of a FIFO would
// never return, and even a look-up by name costs too much in a folder of many files.
class TIkonyPodleJmena final : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (!info.isFile())
            return QAbstractFileIconProvider::type(info); // from the kind alone
        const QString pripona = info.suffix().toUpper();
        return pripona.isEmpty() ? QStringLiteral("Soubor")
                                 : QStringLiteral("Soubor %1").arg(pripona);
    }
};

// Shared by every file model, which does not own it: it outlives them all.
QAbstractFileIconProvider* IkonyPodleJmena() {
    static TIkonyPodleJmena ikony;
    return &ikony;
}

} // namespace

TFileViews::TFileViews(const QString& networkCaption, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* driveRow = new QHBoxLayout;
    drives_ = new QComboBox(this);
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
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);

    files_ = new QFileSystemModel(this);
    files_->setIconProvider(IkonyPodleJmena());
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
        const QString path = AskNetworkPath ? AskNetworkPath(ok) : QString();
        if (ok)
            SetFolder(path);
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                fileList_->setRootIndex(files_->setRootPath(folders_->filePath(current)));
            });
    // The folder model fills itself in the background: show the chosen folder once its
    // parents are loaded.
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this] { tree_->scrollTo(tree_->currentIndex()); });
}

void TFileViews::SetNameFilters(const QStringList& patterns) {
    files_->setNameFilters(patterns);
    files_->setNameFilterDisables(false);
}

void TFileViews::SetFolder(const QString& path) {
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
