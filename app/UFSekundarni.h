// The secondary-cooling editor "Sekundární chlazení": per circuit its water flow, water
// pressure, correction, air pressure and nozzle count; the inlet water and ambient
// temperatures; every circuit's flow from a cooling curve at the casting speed; the curve
// of the circuit shown as a chart and a table. It works on a copy of the cooling; OK
// applies the copy, saves its 13 circuits and logs 150.
#pragma once

#include "model/UoSekundar.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCPGraph;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TDataGlobal;
class TDMFIB;
class TGraphEx;

class TFSekundarni : public QDialog {
    Q_OBJECT
public:
    TFSekundarni(TDataGlobal& global, TDMFIB* module, QWidget* parent = nullptr);

    void JvImgBtnOKClick();
    void JvImgBtnCancelClick();
    // "&Dle chladicí křivky": every circuit's flow from the curve at the casting speed.
    void ButtonKrivkaClick();
    // Choosing circuit item (0-based) in "Chladicí &okruh".
    void VyberOkruh(int item);

    static constexpr int PocetOkruhu = TSekudarniChlazeni::PocetOkruhu;
    int AktualniOkruh() const { return AktualniOkruh_; }
    QRadioButton* Okruh(int item) const { return okruhy_.at(static_cast<std::size_t>(item)); }
    QSpinBox* ChladiciKrivka() const { return krivka_; }
    QDoubleSpinBox* Tvody() const { return tvody_; }
    QDoubleSpinBox* Tokoli() const { return tokoli_; }
    QDoubleSpinBox* Prutok() const { return prutok_; }
    QDoubleSpinBox* TlakVody() const { return tlakVody_; }
    QDoubleSpinBox* Korekce() const { return korekce_; }
    QDoubleSpinBox* TlakVzduchu() const { return tlakVzduchu_; }
    QSpinBox* PocetTrysek() const { return pocetTrysek_; }
    QPushButton* ButtonKrivka() const { return dleKrivky_; }
    QPushButton* ButtonOK() const { return ok_; }
    QPushButton* ButtonStorno() const { return storno_; }
    TGraphEx* Chart() const { return chart_; }
    QCPGraph* Series() const { return series_; }
    QTableWidget* KrivkaTable() const { return tabulka_; }
    const TSekudarniChlazeni& Kopie() const { return kopie_; }

private:
    QWidget* buildOkruhy();
    QWidget* buildParametry();
    QWidget* buildKrivka();
    void showOkruh();
    void takeOkruh();
    void drawKrivka();
    bool existuje(int okruh) const { return okruh >= 0 && okruh < kopie_.OkruhuVSeznamu(); }

    TDataGlobal& g_;
    TDMFIB* module_;
    TSekudarniChlazeni kopie_;
    int AktualniOkruh_ = 0;

    std::array<QRadioButton*, PocetOkruhu> okruhy_{};
    QButtonGroup* okruhGroup_ = nullptr;
    QSpinBox* krivka_ = nullptr;
    QDoubleSpinBox* tvody_ = nullptr;
    QDoubleSpinBox* tokoli_ = nullptr;
    QDoubleSpinBox* prutok_ = nullptr;
    QDoubleSpinBox* tlakVody_ = nullptr;
    QDoubleSpinBox* korekce_ = nullptr;
    QDoubleSpinBox* tlakVzduchu_ = nullptr;
    QSpinBox* pocetTrysek_ = nullptr;
    QPushButton* dleKrivky_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
    TGraphEx* chart_ = nullptr;
    QCPGraph* series_ = nullptr;
    QTableWidget* tabulka_ = nullptr;
};
