// "Databázové CSV soubory": the frame of a chart of database CSV data along the cast
// length (temperature and casting speed), with a navigator; no data is attached to it.
#pragma once

#include <QDialog>

class QCPGraph;
class QPushButton;
class TDbNavigator;
class TGraphEx;

class TFDbCsv : public QDialog {
    Q_OBJECT
public:
    explicit TFDbCsv(QWidget* parent = nullptr);

    TDbNavigator* Navigator() const { return Navigator_; }
    TGraphEx* Graf() const { return Graf_; }
    // 0: "Teplota" (left axis), 1: the casting speed (right axis).
    QCPGraph* Series(int i) const { return i == 0 ? Teplota : Rychlost; }
    QPushButton* ButtonOK() const { return ButtonOK_; }

private:
    TDbNavigator* Navigator_;
    TGraphEx* Graf_;
    QCPGraph* Teplota;
    QCPGraph* Rychlost;
    QPushButton* ButtonOK_ = nullptr;
};
