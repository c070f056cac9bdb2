// The nozzle experiment viewer "Chladící trysky": one measured spray test at a time, its
// fitted coefficients and test conditions, its transverse intensity profile with the
// smoothed spline, and its heat transfer coefficient as a surface over the footprint,
// across and along the strand and against the surface temperature.
//
// The viewer draws copies of the experiments, so nothing a calculation reads changes;
// only the water and surface temperatures of the last redraw are kept by OK, in the
// secondary cooling's radiation settings.
#pragma once

#include "model/UoJet.h"
#include "results/UtFormular.h"
#include "results/UtGrafNastroje.h"

#include <QDialog>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QCPGraph;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class Q3DSurface;
class TGraphEx;
class TSekudarniChlazeni;
class TSetting;

class TFNozzle : public QDialog {
    Q_OBJECT
public:
    enum TStrana { Parametry, Graf3D, Graf2D, Teplota };
    static constexpr int PocetKoeficientu = 10;

    // nw: the transverse node count of the result field (the surface's centre).
    TFNozzle(const ToJets& jets, TSekudarniChlazeni& chlazeni, const TSetting& setting, int nw,
             QWidget* parent = nullptr);

    // The data of the charts for experiment e at surface temperature T (°C).
    // Surface: one row per z from OmezeniZ1 in 1 mm steps, each across x = nw - N .. nw + N
    // for the distances 0 .. N mm (N = OmezeniX), mirrored about nw.
    static TPlocha PlochaExperimentu(const ToJet& e, double T, int nw);
    // Profile points (±SplineX, SplineY), ordered by x.
    static std::vector<QPointF> ProfilIntenzity(const ToJet& e);
    // The smoothed profile at whole mm from -SplineX[N-1] to SplineX[N-1]; empty without
    // flow or without a usable profile.
    static std::vector<QPointF> VyhlazenyProfil(const ToJet& e);
    static std::vector<QPointF> Napric(const ToJet& e, double T);
    static std::vector<QPointF> Podel(const ToJet& e, double T);
    static std::vector<QPointF> TeplotniZavislost(const ToJet& e, double Tmin, double Tmax);

    // Handlers. The list and "&Přepočet" redraw at the water and surface temperatures of
    // the fields; OK keeps those of the last redraw in the secondary cooling, Storno leaves
    // it as it was.
    void VyberExperiment(int index);
    void PrepocetClick();
    void Redraw();
    void OkClick();

    int Vybrany() const { return vybrany_; }
    const std::vector<ToJet>& Experimenty() const { return jets_; }
    QListWidget* Seznam() const { return seznam_; }
    QCheckBox* Automaticky() const { return auto_; }
    QDoubleSpinBox* MaxAlfa() const { return maxAlfa_; }
    QDoubleSpinBox* TeplotaVody() const { return tVody_; }
    QDoubleSpinBox* TeplotaPovrchu() const { return tPovrchu_; }
    QDoubleSpinBox* Koeficient(int i) const { return koef_[static_cast<std::size_t>(i)]; }
    QTableWidget* TabulkaProfilu() const { return profil_; }
    QLabel* Zprava() const { return zprava_; }
    QTabWidget* Stranky() const { return stranky_; }
    TGraphEx* GrafIntenzity() const { return grafIntenzity_; }
    TGraphEx* GrafNapric() const { return grafNapric_; }
    TGraphEx* GrafPodel() const { return grafPodel_; }
    TGraphEx* GrafTeploty() const { return grafTeploty_; }
    QCPGraph* RadaIntenzity() const { return radaIntenzity_; }
    QCPGraph* RadaVyhlazeno() const { return radaVyhlazeno_; }
    QCPGraph* RadaNapric() const { return radaNapric_; }
    QCPGraph* RadaPodel() const { return radaPodel_; }
    QCPGraph* RadaTeploty() const { return radaTeploty_; }
    Q3DSurface* Plocha() const { return plocha_; }
    QString Paticka3D() const;

    // "&Export" of the intensity chart: "intensity.svg" in the temporary folder.
    bool ExportIntenzity();
    // Asks for the file name of an export (save dialog by default; empty = cancelled).
    std::function<QString(const QString& navrh)> DotazNaSoubor;

private:
    void buildControls();
    QWidget* buildLeft();
    QWidget* stranaParametry();
    QWidget* strana3D();
    QWidget* strana2D();
    QWidget* stranaTeplota();
    void fillFields(const ToJet& e);
    void drawCharts(const ToJet& e);
    void prevezmiTeploty();

    std::vector<ToJet> jets_;
    TSekudarniChlazeni& chlazeni_;
    const TSetting& setting_;
    int nw_;
    char sep_;
    // The water and surface temperatures the charts are drawn at: the secondary cooling's
    // until the first redraw, then the fields'.
    double teplotaVody_, teplotaPovrchu_;
    int vybrany_ = 0;
    bool ready_ = false;

    QListWidget* seznam_ = nullptr;
    QCheckBox* auto_ = nullptr;
    TCisloPole* maxAlfa_ = nullptr;
    QLabel* zprava_ = nullptr;
    QTabWidget* stranky_ = nullptr;
    std::array<QDoubleSpinBox*, PocetKoeficientu> koef_{};
    QDoubleSpinBox* tlakVzduchu_ = nullptr;
    QDoubleSpinBox* prutok_ = nullptr;
    QDoubleSpinBox* tlak_ = nullptr;
    QSpinBox* pocetTrysek_ = nullptr;
    QLineEdit* tryska_ = nullptr;
    QTableWidget* profil_ = nullptr;
    TCisloPole* tVody_ = nullptr;
    TCisloPole* tPovrchu_ = nullptr;
    TGraphEx* grafIntenzity_ = nullptr;
    TGraphEx* grafNapric_ = nullptr;
    TGraphEx* grafPodel_ = nullptr;
    TGraphEx* grafTeploty_ = nullptr;
    QCPGraph* radaIntenzity_ = nullptr;
    QCPGraph* radaVyhlazeno_ = nullptr;
    QCPGraph* radaNapric_ = nullptr;
    QCPGraph* radaPodel_ = nullptr;
    QCPGraph* radaTeploty_ = nullptr;
    Q3DSurface* plocha_ = nullptr;
    QLabel* titulek3D_ = nullptr;
    QLabel* paticka3D_ = nullptr;
};
