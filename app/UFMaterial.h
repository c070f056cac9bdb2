// The material editor "Vlastnosti odlévaného materiálu" (F4): the working composition,
// steel group and latent heat of the steel being cast, where its thermophysical
// properties come from (composition formulas or an IDS ".um" file), a grade chosen from
// the grade table MATERIAL, and the property model as eight charts and a table.
//
// The dialog works on a copy of the steel: grade choice, data type and file change only
// the copy; OK puts the copy in force, writes the settings sections "INI\Material" and
// "INI\MaterialCompound" and saves it to the model database; Storno leaves the steel and
// the settings as they were.
#pragma once

#include "model/UoMaterial.h"

#include <QDialog>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCPGraph;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TDataGlobal;
class TGraphEx;
class TMain;
class TModelDb;

// The points of the property charts, one list per property, against temperature (°C).
struct TGrafyMaterialu {
    std::vector<QPointF> Vodivost, Kapacita, Hustota, Entalpie, Kontrakce, Alfa, Viskozita;
};

class TFMaterial : public QDialog {
    Q_OBJECT
public:
    static constexpr int PocetPrvkuEditoru = 18; // the composition order, without Co
    static constexpr int RadkuTabulky = ToMaterial::MaxTeplot + 2;
    // A viscosity from this value on means "no value" and is left out of its chart.
    static constexpr double BezViskozity = 1e10;
    enum TStrana {
        Slozeni,
        Standard,
        Vodivost,
        Kapacita,
        Hustota,
        Entalpie,
        Kontrakce,
        Alfa,
        Viskozita,
        Vlastnosti,
        Tabulka
    };

    // db: the model database the grades are read from (none: no grade can be chosen).
    // ulozit saves the steel OK put in force to the model database (it is written again at
    // exit); it logs a failure and returns false.
    TFMaterial(TDataGlobal& global, TModelDb* db, std::function<bool()> ulozit = {},
               QWidget* parent = nullptr);
    ~TFMaterial() override;

    // Handlers.
    void TypDatClick(int item);
    void SouborZmenen(const QString& fileName);
    void JakostVybrana(int row);
    void PrepocetClick();
    void EditGrafuClick();
    void OkClick();

    // Chart points from the property table rows 0..Nteplot.
    static TGrafyMaterialu GrafyMaterialu(const ToMaterial& m);
    // The texts of grid row i + 2 for table row i; cells of the IDS columns 6..9 are
    // returned only when ids (the others keep their text).
    static QStringList RadekTabulky(const ToMaterial& m, int i, bool ids, char decSep);

    const ToMaterial& Kopie() const { return kopie_; }
    QDoubleSpinBox* PrvekEdit(TPrvek e) const;
    QDoubleSpinBox* SolidusEdit() const { return solidus_; }
    QDoubleSpinBox* LikvidusEdit() const { return likvidus_; }
    QDoubleSpinBox* CekvivalentEdit() const { return cekv_; }
    QDoubleSpinBox* LatentniEdit() const { return latentni_; }
    QSpinBox* SkupinaEdit() const { return skupina_; }
    QLineEdit* JakostEdit() const { return jakost_; }
    QLineEdit* NazevEdit() const { return nazev_; }
    QLineEdit* SouborEdit() const { return soubor_; }
    QRadioButton* TypDat(int item) const;
    QTableWidget* Jakosti() const { return jakosti_; }
    QTableWidget* TabulkaVlastnosti() const { return tabulka_; }
    QTabWidget* Stranky() const { return stranky_; }
    // The chart of a page (Vodivost .. Vlastnosti), null for the other pages.
    TGraphEx* Graf(int page) const;
    // The chart series: one per property page, then the three of the properties chart.
    QCPGraph* Rada(int page) const;
    const std::array<QCPGraph*, 3>& RadyVlastnosti() const { return vlastnosti_; }

    // Asks for an IDS file (the open dialog by default; empty when cancelled).
    std::function<QString()> VyberSouboru;
    // Opens the chart editor on a chart (modal dialog by default).
    std::function<void(TGraphEx&)> OtevriEditor;

private:
    void buildControls();
    QWidget* buildLeft();
    QWidget* stranaSlozeni();
    QWidget* stranaStandard();
    void buildCharts();
    void buildTable();
    void fillGrades();
    void fillFields();
    void ukazVolbu();
    void redraw();
    void fillTable();
    void nactiSlozeni();
    void zobrazFazoveTeploty();
    void vyberSouborDialogem();

    TDataGlobal& g_;
    TModelDb* db_;
    std::function<bool()> ulozit_;
    ToMaterial kopie_;
    char sep_;
    bool ready_ = false;

    QButtonGroup* typDat_ = nullptr;
    QLineEdit* soubor_ = nullptr;
    QLineEdit* jakost_ = nullptr;
    QTableWidget* jakosti_ = nullptr;
    QTabWidget* stranky_ = nullptr;
    std::array<QDoubleSpinBox*, PocetPrvkuEditoru> prvky_{};
    std::array<QLineEdit*, 2 * PocetPrvkuEditoru> standard_{};
    QLineEdit* nazev_ = nullptr;
    QSpinBox* skupina_ = nullptr;
    QDoubleSpinBox* solidus_ = nullptr;
    QDoubleSpinBox* likvidus_ = nullptr;
    QDoubleSpinBox* latentni_ = nullptr;
    QDoubleSpinBox* cekv_ = nullptr;
    std::array<TGraphEx*, 8> grafy_{};
    std::array<QCPGraph*, 7> rady_{};
    std::array<QCPGraph*, 3> vlastnosti_{};
    QTableWidget* tabulka_ = nullptr;
};

// Binds the action "&Materiál" (F4) to the editor, with the model database of the global
// data module for the grades.
void InstallMaterialEditor(TMain& main, TDataGlobal& global);
