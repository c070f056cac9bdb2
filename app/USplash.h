// The splash window shown while the program starts.
#pragma once

#include <QWidget>

class QLabel;

class TFSplash : public QWidget {
    Q_OBJECT
public:
    // Fills the program identity (ProgramID) from the version information.
    explicit TFSplash(QWidget* parent = nullptr);

    QLabel* VersionLabel() const { return version_; }

private:
    QLabel* version_ = nullptr;
};
