/*
 * Builds the browsing panel from top to bottom in one vertical layout: the file views, a grid of
 * five step buttons and a form of read-only heat fields. The buttons have no logic of their own.
 * Each one follows its action's enabled state, and its caption unless that is fixed, and triggers
 * the action when clicked. The file views ask for a network path through this panel's
 * AskNetworkPath, so replacing that member later also changes what they ask.
 */
#include "app/UProhlizeni.h"

#include "app/UFileViews.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFProhlizeni::TFProhlizeni(const TProhlizeniActions& actions, const QString& startFolder,
                           QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    setPalette(pal);
    // This is assigned before buildBrowser, so the views' forwarder has a target. The forwarder
    // reads AskNetworkPath at call time, so a replacement made afterwards is used too.
    AskNetworkPath = [this](bool& ok) {
        return QInputDialog::getText(this, QStringLiteral("Síťová cesta"),
                                     QStringLiteral("Zadejte kompletní síťovou cestu ()"),
                                     QLineEdit::Normal, QString(), &ok);
    };
    // Created with this as parent, the layout becomes the widget's own. The build steps reach it
    // through layout() and cast it to QVBoxLayout.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildBrowser(startFolder);
    buildButtons(actions);
    buildInfo();
}

void TFProhlizeni::buildBrowser(const QString& startFolder) {
    views_ = new TFileViews(QStringLiteral("Síť"), this);
    views_->AskNetworkPath = [this](bool& ok) { return AskNetworkPath(ok); };
    layout()->addWidget(views_);
    SetFolder(startFolder);
}

// A fixed caption never changes. An empty one makes the button take the action's text now and on
// every change of the action.
QPushButton* TFProhlizeni::bindButton(QAction* action, const QString& fixedCaption) {
    auto* button = new QPushButton(fixedCaption.isEmpty() ? action->text() : fixedCaption, this);
    auto follow = [button, action, fixedCaption] {
        button->setEnabled(action->isEnabled());
        if (fixedCaption.isEmpty())
            button->setText(action->text());
    };
    // Run once so the button starts in the action's present state rather than waiting for the
    // first change.
    follow();
    connect(action, &QAction::changed, button, follow);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void TFProhlizeni::buildButtons(const TProhlizeniActions& actions) {
    // The order here defines the StepButton index: 0 APredchozi, 1 ARun, 2 Adalsi, 3 APrvni, 4
    // APosledni.
    buttons_ = {bindButton(actions.APredchozi, QStringLiteral("&Předch.")),
                bindButton(actions.ARun, QString()), bindButton(actions.Adalsi, QString()),
                bindButton(actions.APrvni, QString()), bindButton(actions.APosledni, QString())};
    buttons_[1]->setStyleSheet(QStringLiteral("background-color: #40C040;"));
    auto* grid = new QGridLayout;
    // Row 0 holds indices 0 to 2, and row 1 holds 3 and 4.
    for (int i = 0; i < 3; ++i)
        grid->addWidget(buttons_[static_cast<std::size_t>(i)], 0, i);
    grid->addWidget(buttons_[3], 1, 0);
    grid->addWidget(buttons_[4], 1, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void TFProhlizeni::buildInfo() {
    // The label order defines the InfoField index. More labels than InfoFieldCount would not
    // compile.
    static const char* const labels[InfoFieldCount] = {
        "Tavba",       "Jakost",           "Odlitá délka [m]", "Doba [s]", "Číslo výpočtu",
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

void TFProhlizeni::SetFolder(const QString& path) {
    views_->SetFolder(path);
}

QString TFProhlizeni::CurrentFolder() const {
    return views_->CurrentFolder();
}

QPushButton* TFProhlizeni::StepButton(int index) const {
    // at() throws std::out_of_range for an index outside 0 to 4.
    return buttons_.at(static_cast<std::size_t>(index));
}
