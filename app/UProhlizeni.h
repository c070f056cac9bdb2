// The browsing panel of the left page "Prohlížení": drives, folder tree and file list, the
// buttons that step through a loaded result set, and the information block of the heat.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLineEdit;
class QPushButton;
class TFileViews;

// The main window's stepping actions the buttons are bound to.
struct TProhlizeniActions {
    QAction* APredchozi = nullptr;
    QAction* ARun = nullptr;
    QAction* Adalsi = nullptr;
    QAction* APrvni = nullptr;
    QAction* APosledni = nullptr;
};

class TFProhlizeni : public QWidget {
    Q_OBJECT
public:
    TFProhlizeni(const TProhlizeniActions& actions, const QString& startFolder,
                 QWidget* parent = nullptr);

    // Asks for a network path ("Síť"); the answer is empty when cancelled.
    std::function<QString(bool& ok)> AskNetworkPath;
    // Moves the folder tree to the path (the file list follows); a path that does not
    // exist leaves the tree where it is.
    void SetFolder(const QString& path);
    QString CurrentFolder() const;

    static constexpr int InfoFieldCount = 9;
    QLineEdit* InfoField(int index) const { return info_.at(static_cast<std::size_t>(index)); }
    QPushButton* StepButton(int index) const;

private:
    void buildBrowser(const QString& startFolder);
    void buildButtons(const TProhlizeniActions& actions);
    void buildInfo();
    QPushButton* bindButton(QAction* action, const QString& fixedCaption);

    TFileViews* views_ = nullptr;
    std::array<QPushButton*, 5> buttons_{};
    std::array<QLineEdit*, InfoFieldCount> info_{};
};
