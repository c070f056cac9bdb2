// The nozzle type viewer "Chladící trysky": one nozzle type at a chosen water flow and
// casting speed, with its experiments and their ranges, its heat transfer coefficient
// against the surface temperature, as a surface under the nozzle, across and along the
// strand, the heat it removes, and its characteristic (heat removed against flow at 600,
// 800 and 1000 °C). The chart scale settings AutoGrafHTC and MaxGrafHTC are edited here
// and kept by OK.
//
// The viewer works on copies of the nozzle types and prepares them with a working state of
// its own, so a boundary computation running meanwhile reads nothing the viewer changes.
// The sums of the heat removed run on a worker thread with a progress bar.
#pragma once

#include "model/UoTrysky.h"
#include "results/UtFormular.h"
#include "results/UtGrafNastroje.h"

#include <QDialog>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QCPGraph;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QTimer;
class Q3DSurface;
class TGraphEx;
class TSetting;

// What one drawing of a type needs.
struct TVstupyTypu {
    double Prutok = 5.0;    // chosen flow of one nozzle, l/min
    double Rychlost = 0.7;  // casting speed, m/min
    double Tvody = 25.0;    // °C
    double Tpovrchu = 1000; // °C
    double Sirka = 1530;    // slab width, mm
    double Tmin = 600, Tmax = 1600;
    double PrutokMin = 0, PrutokMax = 0; // the flow range of the characteristic, l/min
    int nw = 0;
};

// Everything a drawing shows.
struct TVykresTypu {
    TTryskaState Stav; // after Prepare: the bounded flow among others
    TPlocha Plocha;
    std::vector<QPointF> Teplota, Napric, Podel;
    double Odvedeno = 0.0; // kW
    std::array<std::vector<QPointF>, 3> Charakteristika;
};

// The fields of a type filled from its experiments.
struct TPoleTypu {
    QStringList Experimenty;
    double TlakMin = 999, TlakMax = -999, PrutokMin = 999, PrutokMax = -999;
    double OmezeniX = 2000, OmezeniZ1 = -2000, OmezeniZ2 = 2000;
    int PocetTrysek = 0;
    double TlakVzduchu = 0.0;
};

class TFNozzleNew : public QDialog {
    Q_OBJECT
public:
    enum TStrana { Parametry, Graf3D, Graf2D, Charakteristika };
    static constexpr std::array<double, 3> TeplotyCharakteristiky{600.0, 800.0, 1000.0};
    // A change of "&Max. alfa" smaller than this does not redraw.
    static constexpr double HysterezeMaxAlfy = 100.0;

    // nw: the transverse node count of the result field; sirka: the slab width (mm).
    TFNozzleNew(const TTrysky& trysky, TSetting& setting, double sirka, int nw,
                QWidget* parent = nullptr);
    ~TFNozzleNew() override;

    // Plain data builders.
    static TPoleTypu PoleTypu(const TTryska& t);
    // The flows of the characteristic: min, min + (max - min)/8, ... up to max; equal
    // limits give that one flow.
    static std::vector<double> PrutokyCharakteristiky(double min, double max);
    // Heat removed (kW) by the footprint of the state over the slab width at surface
    // temperature Ts and water Tw, summed over cells of krok × krok mm.
    static double OdvedenyTok(const TTryska& t, const TTryskaState& s, double Ts, double Tw,
                              double sirka, double krok,
                              const std::function<bool()>& pokracuj = {});
    static bool ZmenaMaxAlfy(double nova, double stara) {
        return std::abs(nova - stara) > HysterezeMaxAlfy;
    }
    // The whole drawing; prubeh gets the share done (0..1) and returns false to stop.
    static TVykresTypu SpoctiTyp(const TTryska& t, const TVstupyTypu& v,
                                 const std::function<bool(double)>& prubeh = {});
    // Footer lines: 3-D chart, temperature chart, across chart, along chart, characteristic.
    static QStringList Paticky(const TTryska& t, const TTryskaState& s, double Q, char sep);

    // Handlers.
    void VyberTyp();
    void PrepocetClick();
    void AutomatickyClick();
    void MaxAlfaZmena(double v);
    void OkClick();
    void EditGrafClick();
    // Starts a drawing (only when the window is ready); the charts change when it is done.
    void Kresli();
    // Waits for a running drawing and shows it (tests, and before closing).
    bool CekejNaVykres(int ms = 60000);
    bool Kresleni() const { return static_cast<bool>(worker_); }

    int Vybrany() const { return vybrany_; }
    const TVykresTypu& Vykres() const { return vykres_; }
    bool Automaticky() const;
    double MaxAlfa() const;
    QListWidget* SeznamTypu() const { return typy_; }
    QListWidget* SeznamExperimentu() const { return experimenty_; }
    QCheckBox* AutomatickyBox() const { return auto_; }
    QDoubleSpinBox* MaxAlfaEdit() const { return maxAlfa_; }
    QDoubleSpinBox* PrutokEdit() const { return prutok_; }
    QDoubleSpinBox* RychlostEdit() const { return rychlost_; }
    QDoubleSpinBox* PrutokMinEdit() const { return prutokMin_; }
    QDoubleSpinBox* PrutokMaxEdit() const { return prutokMax_; }
    QLabel* Zprava() const { return zprava_; }
    QProgressBar* Prubeh() const { return prubeh_; }
    QTabWidget* Stranky() const { return stranky_; }
    TGraphEx* GrafTeploty() const { return grafTeploty_; }
    TGraphEx* GrafNapric() const { return grafNapric_; }
    TGraphEx* GrafPodel() const { return grafPodel_; }
    TGraphEx* GrafCharakteristiky() const { return grafCharakteristiky_; }
    QCPGraph* RadaCharakteristiky(int i) const { return radyCh_[std::size_t(i)]; }
    QCPGraph* RadaTeploty() const { return radaTeploty_; }
    QCPGraph* RadaNapric() const { return radaNapric_; }
    QCPGraph* RadaPodel() const { return radaPodel_; }
    Q3DSurface* Plocha() const { return plocha_; }
    QString Paticka3D() const;
    TGraphEx* Graf2DProEditor() const { return posledni2D_; }

    // "&Export": the temperature chart as "nozle.svg" in the temporary folder.
    bool ExportTeploty();
    std::function<QString(const QString& navrh)> DotazNaSoubor;
    std::function<void(TGraphEx&)> OtevriEditor;

private:
    void buildControls();
    QWidget* buildLeft();
    QWidget* stranaParametry();
    QWidget* strana3D();
    QWidget* strana2D();
    QWidget* stranaCharakteristika();
    void fillTypeFields();
    void applyScales();
    bool maxAlfaPlati() const;
    void povolMaxAlfu();
    void ukaz(const TVykresTypu& v);
    void vymaz(const QString& zprava);
    void zastav();
    TVstupyTypu vstupy() const;

    std::vector<TTryska> typyKopie_;
    TSetting& setting_;
    double sirka_;
    int nw_;
    char sep_;
    int vybrany_ = 0;
    bool ready_ = false;
    bool auto_v_ = true;
    double max_v_ = 5000.0;
    TVykresTypu vykres_;

    std::unique_ptr<std::jthread> worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> hotovo_{0}; // per mille
    int generace_ = 0;           // of the drawing last started (GUI thread)
    QTimer* casovac_ = nullptr;

    QListWidget* typy_ = nullptr;
    QListWidget* experimenty_ = nullptr;
    QCheckBox* auto_ = nullptr;
    TCisloPole* maxAlfa_ = nullptr;
    QLabel* zprava_ = nullptr;
    QProgressBar* prubeh_ = nullptr;
    QTabWidget* stranky_ = nullptr;
    QLineEdit* tryska_ = nullptr;
    QDoubleSpinBox* tlakMin_ = nullptr;
    QDoubleSpinBox* tlakMax_ = nullptr;
    QDoubleSpinBox* tlakVzduchu_ = nullptr;
    QDoubleSpinBox* prutokMin_ = nullptr;
    QDoubleSpinBox* prutokMax_ = nullptr;
    QSpinBox* pocetTrysek_ = nullptr;
    QDoubleSpinBox* omezeniX_ = nullptr;
    QDoubleSpinBox* omezeniZ1_ = nullptr;
    QDoubleSpinBox* omezeniZ2_ = nullptr;
    QDoubleSpinBox* prutok_ = nullptr;
    QDoubleSpinBox* rychlost_ = nullptr;
    QDoubleSpinBox* tVody_ = nullptr;
    QDoubleSpinBox* tPovrchu_ = nullptr;
    TGraphEx* grafTeploty_ = nullptr;
    TGraphEx* grafNapric_ = nullptr;
    TGraphEx* grafPodel_ = nullptr;
    TGraphEx* grafCharakteristiky_ = nullptr;
    TGraphEx* posledni2D_ = nullptr;
    QCPGraph* radaTeploty_ = nullptr;
    QCPGraph* radaNapric_ = nullptr;
    QCPGraph* radaPodel_ = nullptr;
    std::array<QCPGraph*, 3> radyCh_{};
    Q3DSurface* plocha_ = nullptr;
    QLabel* titulek3D_ = nullptr;
    QLabel* paticka3D_ = nullptr;
};
