// The mould editor "Krystalizátor": cooling water of the four plates and the oscillation,
// the heat balance with its derived values computed from the editor's copy ("&Výpočet"),
// the mould powders of the model database and the heat-flux distribution rows. OK applies
// the copy; the mould is written to the database at exit.
#pragma once

#include "model/UoMould.h"

#include <QDialog>

#include <array>
#include <functional>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDataGlobal;
class TDMFIB;

class TFMould : public QDialog {
    Q_OBJECT
public:
    // running: true while a calculation runs ("&Výpočet" is then refused).
    TFMould(TDataGlobal& global, TDMFIB* module, std::function<bool()> running,
            QWidget* parent = nullptr);

    void JvImgBtn1Click();
    void JvImgBtnOKClick();
    void JvImgBtnCancelClick();
    void reject() override;

    // Plate p (0 large radius, 1 small radius, 2 left, 3 right), value v (0 inlet,
    // 1 outlet, 2 flow).
    QDoubleSpinBox* Voda(int plate, int value) const {
        return voda_.at(static_cast<std::size_t>(plate)).at(static_cast<std::size_t>(value));
    }
    QDoubleSpinBox* Amplituda() const { return amplituda_; }
    QDoubleSpinBox* Frekvence() const { return frekvence_; }
    // Balance row r (0 heat flow, 1 mean flux, 2 coefficient), plate column p as above.
    QLineEdit* Bilance(int row, int plate) const {
        return bilance_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(plate));
    }
    QLineEdit* Tstrip() const { return tstrip_; }
    QLineEdit* Dvrasky() const { return dvrasky_; }
    QLineEdit* Qprasku() const { return qprasku_; }
    QLineEdit* Hladina() const { return hladina_; }
    QTableWidget* Prasky() const { return prasky_; }
    QTableWidget* Rozlozeni() const { return rozlozeni_; }
    QTabWidget* Pager() const { return pager_; }
    QPushButton* ButtonVypocet() const { return vypocet_; }
    QPushButton* ButtonOK() const { return ok_; }
    QPushButton* ButtonStorno() const { return storno_; }
    const TMould& Kopie() const { return kopie_; }

    // The row labels of the balance table.
    static const char* const BilanceRadky[3];

private:
    QWidget* buildZakladni();
    QWidget* buildVoda();
    QWidget* buildVypocet();
    QWidget* buildRozlozeni();
    void UlozHodnoty(TMould& m) const;
    // Values the calculation cannot run with are refused in the dialog.
    bool runnable();
    void fillEdits();
    void showResults();
    void NaplnRozlozeni();
    void openPrasky();

    TDataGlobal& g_;
    TDMFIB* module_;
    std::function<bool()> running_;
    TMould kopie_;

    std::array<std::array<QDoubleSpinBox*, 3>, 4> voda_{};
    QDoubleSpinBox* amplituda_ = nullptr;
    QDoubleSpinBox* frekvence_ = nullptr;
    std::array<std::array<QLineEdit*, 4>, 3> bilance_{};
    QLineEdit* tstrip_ = nullptr;
    QLineEdit* dvrasky_ = nullptr;
    QLineEdit* qprasku_ = nullptr;
    QLineEdit* hladina_ = nullptr;
    QTableWidget* prasky_ = nullptr;
    QTableWidget* rozlozeni_ = nullptr;
    QTabWidget* pager_ = nullptr;
    QPushButton* vypocet_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
};
