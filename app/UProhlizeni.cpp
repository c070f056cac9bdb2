#include "app/UProhlizeni.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TFProhlizeni::TFProhlizeni(const TProhlizeniActions& actions, const QString& startFolder,
                           QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    setPalette(pal);
    AskNetworkPath = [this](bool& ok) {
        return QInputDialog::getText(this, QStringLiteral("Síťová cesta"),
                                     QStringLiteral("Zadejte kompletní síťovou cestu ()"),
                                     QLineEdit::Normal, QString(), &ok);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildBrowser(startFolder);
    buildButtons(actions);
    buildInfo();
}

void TFProhlizeni::buildBrowser(const QString& startFolder) {
    auto* driveRow = new QHBoxLayout;
    drives_ = new QComboBox(this);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives_->addItem(volume.rootPath());
    auto* network = new QPushButton(QStringLiteral("Síť"), this);
    driveRow->addWidget(drives_, 1);
    driveRow->addWidget(network);
    static_cast<QVBoxLayout*>(layout())->addLayout(driveRow);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setModel(folders_);
    tree_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);

    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files | QDir::Hidden);
    fileList_ = new QListView(this);
    fileList_->setModel(files_);

    layout()->addWidget(tree_);
    layout()->addWidget(fileList_);

    connect(drives_, &QComboBox::textActivated, this, &TFProhlizeni::SetFolder);
    connect(network, &QPushButton::clicked, this, &TFProhlizeni::onNetworkButton);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                QString path = folders_->filePath(current);
                fileList_->setRootIndex(files_->setRootPath(path));
            });
    // The folder model fills itself in the background: show the chosen folder once its
    // parents are loaded.
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this] { tree_->scrollTo(tree_->currentIndex()); });
    SetFolder(startFolder);
}

QPushButton* TFProhlizeni::bindButton(QAction* action, const QString& fixedCaption) {
    auto* button = new QPushButton(fixedCaption.isEmpty() ? action->text() : fixedCaption, this);
    auto follow = [button, action, fixedCaption] {
        button->setEnabled(action->isEnabled());
        if (fixedCaption.isEmpty())
            button->setText(action->text());
    };
    follow();
    connect(action, &QAction::changed, button, follow);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void TFProhlizeni::buildButtons(const TProhlizeniActions& actions) {
    buttons_ = {bindButton(actions.APredchozi, QStringLiteral("&Předch.")),
                bindButton(actions.ARun, QString()), bindButton(actions.Adalsi, QString()),
                bindButton(actions.APrvni, QString()), bindButton(actions.APosledni, QString())};
    buttons_[1]->setStyleSheet(QStringLiteral("background-color: #40C040;"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i)
        grid->addWidget(buttons_[static_cast<std::size_t>(i)], 0, i);
    grid->addWidget(buttons_[3], 1, 0);
    grid->addWidget(buttons_[4], 1, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void TFProhlizeni::buildInfo() {
    static const char* const labels[InfoFieldCount] = {
        "Tavba",       "Jakost",          "Odlitá délka [m]", "Doba [s]", "Číslo výpočtu",
        "T licí [°C]", "Rychlost [m/min]", "Met. délka [m]",   "T  [°C]"};
    auto* form = new QFormLayout;
    for (int i = 0; i < InfoFieldCount; ++i) {
        auto* field = new QLineEdit(this);
        field->setReadOnly(true);
        info_[static_cast<std::size_t>(i)] = field;
        form->addRow(QString::fromUtf8(labels[i]), field);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(form);
}

void TFProhlizeni::onNetworkButton() {
    bool ok = false;
    QString path = AskNetworkPath(ok);
    if (ok)
        SetFolder(path);
}

void TFProhlizeni::SetFolder(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    QModelIndex index = folders_->index(path);
    if (!index.isValid())
        return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    fileList_->setRootIndex(files_->setRootPath(path));
}

QString TFProhlizeni::CurrentFolder() const {
    return files_->rootPath();
}

QPushButton* TFProhlizeni::StepButton(int index) const {
    return buttons_.at(static_cast<std::size_t>(index));
}
