// The about box: the program's identity and a few facts about the computer.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    QLabel* ProductLabel() const { return product_; }
    QLabel* VersionLabel() const { return version_; }
    QLabel* CpuLabel() const { return cpu_; }
    QLabel* OsLabel() const { return os_; }
    QLabel* MacLabel() const { return mac_; }
    QPushButton* OkButton() const { return ok_; }

    // The first non-empty hardware address of the network adapters; empty when none.
    static QString FirstHardwareAddress();
    static constexpr const char* AuthorWebPage = "https://zorvida.example.org/";

private:
    void buildHeader();
    void buildBody();
    void showComputerInfo();

    QLabel* product_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* legal_ = nullptr;
    QLabel* cpu_ = nullptr;
    QLabel* os_ = nullptr;
    QLabel* mac_ = nullptr;
    QPushButton* ok_ = nullptr;
};
