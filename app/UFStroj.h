// The machine editor "Nastavení stroje kontilití": the machine's basic dimensions on the
// first page, and for inspection its segments, the spray rows and the support rolls of the
// three strand faces. It works on a copy of the machine; the machine workbook is read into
// the copy; OK applies the dimensions, saves the machine and logs 147.
#pragma once

#include "model/UoStroj.h"

#include <QDialog>

#include <array>
#include <functional>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TDataGlobal;
class TDMFIB;

class TFStroj : public QDialog {
    Q_OBJECT
public:
    // running: true while a calculation runs, whose threads read the machine.
    TFStroj(TDataGlobal& global, TDMFIB* module, std::function<bool()> running,
            QWidget* parent = nullptr);

    void JvImgBtnOKClick();
    void JvImgBtnCancelClick();
    // "&XLS načti": the workbook named in the settings into the editor's copy.
    void JvImgBtnXlsClick();

    // Page-0 edits in the order of the dimensions: radius, mould height, straight part,
    // bending part, upper mould part, torch-cutting zone, angle.
    static constexpr int PocetRozmeru = 7;
    QDoubleSpinBox* Rozmer(int i) const { return rozmery_.at(static_cast<std::size_t>(i)); }
    QLineEdit* Nazev() const { return nazev_; }
    QSpinBox* Proud() const { return proud_; }
    QTabWidget* Pager() const { return pager_; }
    QTableWidget* Segmenty() const { return segmenty_; }
    // Face 0 MalyR, 1 VelkyR, 2 Bok.
    QTableWidget* Ostriky(int face) const { return ostriky_.at(static_cast<std::size_t>(face)); }
    QTableWidget* Valce(int face) const { return valce_.at(static_cast<std::size_t>(face)); }
    QPushButton* ButtonOK() const { return ok_; }
    QPushButton* ButtonStorno() const { return storno_; }
    QPushButton* ButtonXls() const { return xls_; }
    const TStroj& Kopie() const { return kopie_; }

private:
    QWidget* buildRozmer();
    void fillRozmer();
    void fillSegmenty();
    void fillOstriky(int face);
    void fillValce(int face);
    void takeRozmer(TStroj& s) const;
    // Values the calculation cannot run with are refused in the dialog.
    bool runnable();
    std::array<double*, PocetRozmeru> rozmerPole(TStroj& s) const;

    TDataGlobal& g_;
    TDMFIB* module_;
    std::function<bool()> running_;
    TStroj kopie_;

    QLineEdit* nazev_ = nullptr;
    std::array<QDoubleSpinBox*, PocetRozmeru> rozmery_{};
    QSpinBox* proud_ = nullptr;
    QTabWidget* pager_ = nullptr;
    QTableWidget* segmenty_ = nullptr;
    std::array<QTableWidget*, 3> ostriky_{};
    std::array<QTableWidget*, 3> valce_{};
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
    QPushButton* xls_ = nullptr;
};
