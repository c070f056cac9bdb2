// The technology editor "Parametry technologie ": heat id and number, sequence, casting
// order, cast length, casting temperature, meniscus level, casting speed and the computed
// half of the strand; a second page with the recommended casting speed against superheat
// for the slab thickness and the superheat rows of the database. It works on a copy of
// the technology; OK checks the heat id and the speed, applies the copy and saves it.
#pragma once

#include "model/UoTechnology.h"

#include <QDialog>

class QCPGraph;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TDataGlobal;
class TDMFIB;
class TGraphEx;
class TGraphLine;

class TFTechnologie : public QDialog {
    Q_OBJECT
public:
    TFTechnologie(TDataGlobal& global, TDMFIB* module, QWidget* parent = nullptr);

    void JvImgBtnOKClick();
    void JvImgBtnCancelClick();
    // Leaving "&Tavba": a whole number is shown as the heat number.
    void EditTavbaExit();

    QLineEdit* Tavba() const { return tavba_; }
    QSpinBox* CisloTavby() const { return cislo_; }
    QSpinBox* Sekvence() const { return sekvence_; }
    QSpinBox* PoradiVSekvenci() const { return poradiVSekvenci_; }
    QSpinBox* Poradi() const { return poradi_; }
    QDoubleSpinBox* OdlitaDelka() const { return odlitaDelka_; }
    QDoubleSpinBox* LiciTeplota() const { return tCast_; }
    QDoubleSpinBox* Hladina() const { return level_; }
    QDoubleSpinBox* Rychlost() const { return rychlost_; }
    QRadioButton* Prava() const { return prava_; }
    QRadioButton* Leva() const { return leva_; }
    QTabWidget* Pager() const { return pager_; }
    TGraphEx* Chart() const { return chart_; }
    QCPGraph* Series() const { return series_; }
    TGraphLine* SuperheatLine() const { return prehratiLine_; }
    QTableWidget* PrehratiTable() const { return prehratiTable_; }
    QPushButton* ButtonOK() const { return ok_; }
    QPushButton* ButtonStorno() const { return storno_; }
    const TTechnology& Kopie() const { return kopie_; }

    // The heat id that a heat number gives: at least five digits, leading zeros.
    static std::string MeltageZCisla(int cislo);

private:
    QWidget* buildZakladni();
    QWidget* buildPrehrati();
    void fillControls();
    void drawChart();
    void fillPrehratiTable();
    void takeControls(TTechnology& t) const;
    // The heat id OK would store: the typed text, or the id made of a changed number.
    std::string idTavby() const;
    // Values the calculation cannot run with are refused in the dialog.
    bool runnable();

    TDataGlobal& g_;
    TDMFIB* module_;
    TTechnology kopie_;
    bool Ready = false;
    bool cisloZmeneno_ = false;

    QLineEdit* tavba_ = nullptr;
    QSpinBox* cislo_ = nullptr;
    QSpinBox* sekvence_ = nullptr;
    QSpinBox* poradiVSekvenci_ = nullptr;
    QSpinBox* poradi_ = nullptr;
    QDoubleSpinBox* odlitaDelka_ = nullptr;
    QDoubleSpinBox* tCast_ = nullptr;
    QDoubleSpinBox* level_ = nullptr;
    QDoubleSpinBox* rychlost_ = nullptr;
    QRadioButton* prava_ = nullptr;
    QRadioButton* leva_ = nullptr;
    QTabWidget* pager_ = nullptr;
    TGraphEx* chart_ = nullptr;
    QCPGraph* series_ = nullptr;
    TGraphLine* prehratiLine_ = nullptr;
    QTableWidget* prehratiTable_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
};
