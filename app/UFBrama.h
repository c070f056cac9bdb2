// The slab and mesh editor "Rozměry bramy a sítě": slab width, one of three thicknesses,
// and the computational mesh given either by node counts or by element sizes. It works on
// a copy of the slab; OK recomputes the mesh, applies the copy, saves it and logs 148.
#pragma once

#include "model/UoSlab.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDataGlobal;
class TDMFIB;

class TFBrama : public QDialog {
    Q_OBJECT
public:
    // module: the model database the slab is saved to (nullptr: none).
    TFBrama(TDataGlobal& global, TDMFIB* module, QWidget* parent = nullptr);

    void JvImgBtnOKClick();
    void JvImgBtnCancelClick();

    // The thicknesses offered and the item a stored thickness opens with.
    static constexpr std::array<double, 3> Vysky = {145, 180, 250};
    static int VyskaItem(double height);

    QDoubleSpinBox* Sirka() const { return sirka_; }
    QRadioButton* Vyska(int item) const { return vyska_.at(static_cast<std::size_t>(item)); }
    QDoubleSpinBox* Dw() const { return dw_; }
    QDoubleSpinBox* Dh() const { return dh_; }
    QDoubleSpinBox* Dz() const { return dz_; }
    QSpinBox* Nw() const { return nw_; }
    QSpinBox* Nh() const { return nh_; }
    QSpinBox* Nz() const { return nz_; }
    // Item 0 "Počtem uzlů", item 1 "Rozměrem prvků".
    QRadioButton* Generace(int item) const { return generace_.at(static_cast<std::size_t>(item)); }
    QPushButton* ButtonOK() const { return ok_; }
    QPushButton* ButtonStorno() const { return storno_; }
    // The slab as the editor holds it.
    const TSlab& Kopie() const { return kopie_; }

private:
    void buildControls();
    QWidget* buildMeshEdits();
    QWidget* buildThickness();
    void fillControls();
    void setMode(bool byCounts);
    void sizesChanged();
    void countsChanged();
    void showCounts();
    void showSizes();
    bool takeCounts(TSlab& slab) const;
    bool takeSizes(TSlab& slab) const;
    double chosenHeight() const;

    TDataGlobal& g_;
    TDMFIB* module_;
    TSlab kopie_;
    bool Ready = false;
    bool vyskaZmenena_ = false;

    QDoubleSpinBox* sirka_ = nullptr;
    std::array<QRadioButton*, 3> vyska_{};
    QButtonGroup* vyskaGroup_ = nullptr;
    QDoubleSpinBox* dw_ = nullptr;
    QDoubleSpinBox* dh_ = nullptr;
    QDoubleSpinBox* dz_ = nullptr;
    QSpinBox* nw_ = nullptr;
    QSpinBox* nh_ = nullptr;
    QSpinBox* nz_ = nullptr;
    std::array<QRadioButton*, 2> generace_{};
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
};
