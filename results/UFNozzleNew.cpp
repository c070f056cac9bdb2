/*
 * Shows the nozzle types in the "Chladící trysky" window and draws the selected type's heat
 * transfer coefficient, heat removed and flow characteristic. Kresli copies the selected type and
 * a snapshot of the fields into a std::jthread that runs SpoctiTyp. The thread reports progress
 * through the atomic hotovo_, which a 100 ms timer copies to the progress bar, and checks stop_ to
 * cancel. It hands its result back to the GUI thread as a queued call to ukaz, which fills charts
 * and footers only if no newer drawing was started (generace_). The scale choice stays in
 * auto_v_/max_v_ and goes into the settings only on OK.
 */
#include "results/UFNozzleNew.h"

#include "model/UoDef.h"
#include "model/UoSetting.h"
#include "results/UtFormular.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGraphEditor.h"
#include "results/UtGraphEx.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>

#include <cmath>
#include <filesystem>

namespace {
// Message code that vymaz logs together with the reason a drawing was cleared.
constexpr int KodBezTypu = 470;
constexpr int KodOdmitnuti = 473; // a field of the window holds no number it can take
// Grid step of the surface, of the across profile and of each characteristic point's heat sum; the
// heat removed shown in the footers is summed at 1 mm instead.
constexpr double KrokPlochy = 2.0; // mm
const QString kOsaAlfa = QStringLiteral("Součinitel přestupu tepla [W/m^2K]");

// A chart without a legend, under the given title.
TGraphEx* Graf(const QString& titulek, const QString& osaX, const QString& osaY, char decSep) {
    TGraphEx* g = GrafBezLegendy(osaX, osaY, decSep);
    g->SetTitle(titulek);
    return g;
}

// A number field of the window: its value counts at the next drawing, read as typed.
TCisloPole* Pole(int decimals, double step, char sep, double min = -1e9, double max = 1e9) {
    TCisloPole* p = NewFloatSpin(min, max, step, decimals, sep);
    // Shown rounded, kept with all its digits.
    p->NejviceMist(decimals);
    return p;
}

// A field that shows a value of the chosen type: every drawing fills it anew, so it takes
// no text.
TCisloPole* Udaj(int decimals, char sep) {
    // Step 0.1 and the wide range only matter for display, since JenZobrazeni makes the field
    // read-only.
    TCisloPole* p = NewFloatSpin(-1e9, 1e9, 0.1, decimals, sep);
    p->JenZobrazeni();
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Data

TPoleTypu TFNozzleNew::PoleTypu(const TTryska& t) {
    // Slots whose experiment ID is not positive, or that have no jet, are skipped. Pressures and
    // flows give their min..max over the kept experiments. OmezeniX and OmezeniZ2 take the
    // smallest and OmezeniZ1 the largest value, so the footprint is the one all the experiments
    // share.
    TPoleTypu p;
    for (int i = 0; i < TTryska::MaxExperimentu; ++i) {
        const ToJet* e = t.GetExperimentID(i) > 0 ? t.Jet(i) : nullptr;
        if (!e)
            continue;
        p.Experimenty << QString::fromStdString(e->Experiment);
        p.TlakMax = std::max(p.TlakMax, e->Tlak);
        p.TlakMin = std::min(p.TlakMin, e->Tlak);
        p.PrutokMax = std::max(p.PrutokMax, e->Prutok);
        p.PrutokMin = std::min(p.PrutokMin, e->Prutok);
        p.OmezeniX = std::min(p.OmezeniX, e->OmezeniX);
        p.OmezeniZ1 = std::max(p.OmezeniZ1, e->OmezeniZ1);
        p.OmezeniZ2 = std::min(p.OmezeniZ2, e->OmezeniZ2);
    }
    // The nozzle count and air pressure come from slot 0 alone, whenever it has a jet, whatever
    // its experiment ID.
    if (const ToJet* prvni = t.Jet(0)) {
        p.PocetTrysek = prvni->PocetTrysek;
        p.TlakVzduchu = prvni->TlakVzduchu;
    }
    return p;
}

// Flow points of the characteristic in eighths of the range, e.g. 2..10 l/min gives a step of 1
// l/min.
std::vector<double> TFNozzleNew::PrutokyCharakteristiky(double min, double max) {
    return KrokyOd(min, max, (max - min) / 8.0);
}

// Sums (Ts - Tw)·krok²·alpha over an x grid across the width and a z grid over the footprint. krok
// is in mm, so krok² mm² is 1e-6 m², and W to kW adds 1e-3, hence /1e9. E.g. ΔT 975 K, alpha 1000
// W/m²K, 1 mm step: 0.000975 kW per cell. pokracuj is asked before each z row; false returns the
// partial sum.
double TFNozzleNew::OdvedenyTok(const TTryska& t, const TTryskaState& s, double Ts, double Tw,
                                double sirka, double krok, const std::function<bool()>& pokracuj) {
    const std::vector<double> iksy = KrokyOd(-sirka / 2.0, sirka / 2.0, krok);
    double Q = 0.0;
    for (double z : KrokyOd(s.OmezeniZ1, s.OmezeniZ2, krok)) {
        if (pokracuj && !pokracuj())
            break;
        for (double x : iksy)
            Q += (Ts - Tw) * krok * krok * t.GetAlfa(s, x, z, Ts) / 1e9;
    }
    return Q;
}

// Runs on the worker thread, so it reads only t and v. One Prepare at the requested flow and speed
// serves the surface and profiles. Surface rows hold alpha at x = 0..OmezeniX, mirrored about nw
// by PridejZrcadlenyRadek and indexed by row number k, not by z. The temperature curve is taken at
// x = z = 0 in 1 °C steps.
TVykresTypu TFNozzleNew::SpoctiTyp(const TTryska& t, const TVstupyTypu& v,
                                   const std::function<bool(double)>& prubeh) {
    TVykresTypu r;
    r.Stav = t.Prepare(v.Prutok, v.Rychlost, 1.0);
    const TTryskaState& s = r.Stav;
    auto h = [&](double x, double z, double T) { return t.GetAlfa(s, x, z, T); };
    const std::vector<double> zety = KrokyOd(s.OmezeniZ1, s.OmezeniZ2, KrokPlochy);
    const std::vector<double> iksy = KrokyOd(0.0, s.OmezeniX, KrokPlochy);
    for (std::size_t k = 0; k < zety.size(); ++k) {
        std::vector<double> rada;
        for (double x : iksy)
            rada.push_back(h(x, zety[k], v.Tpovrchu));
        PridejZrcadlenyRadek(r.Plocha, rada, v.nw, float(k));
    }
    for (double T : KrokyOd(v.Tmin, v.Tmax, 1.0))
        r.Teplota.emplace_back(T, h(0.0, 0.0, T));
    for (double x : KrokyOd(-v.Sirka / 2.0, v.Sirka / 2.0, KrokPlochy))
        r.Napric.emplace_back(x, h(x, 0.0, v.Tpovrchu));
    for (double z : zety)
        r.Podel.emplace_back(z, h(0.0, z, v.Tpovrchu));

    // The sums: the heat removed counts as much work as the whole characteristic.
    const std::vector<double> prutoky = PrutokyCharakteristiky(v.PrutokMin, v.PrutokMax);
    // Progress is counted in flow points: the heat removed is given as much work as all the
    // characteristic points together. E.g. 9 flows and 3 temperatures give 54 units, 27 of them
    // spread over the 1 mm rows.
    const double celkem = 2.0 * double(prutoky.size() * TeplotyCharakteristiky.size());
    double hotovo = 0.0;
    bool dal = true;
    auto krok = [&](double podil) {
        hotovo += podil;
        // Once prubeh returns false, dal stays false and prubeh is not called again. The heat sum
        // stops partway, and the characteristic loop doesn't start or stops after its current
        // point.
        dal = dal && (!prubeh || prubeh(std::min(1.0, hotovo / celkem)));
        return dal;
    };
    const double radku = double(KrokyOd(s.OmezeniZ1, s.OmezeniZ2, 1.0).size());
    const double podilRadku = celkem / 2.0 / radku;
    r.Odvedeno =
        OdvedenyTok(t, s, v.Tpovrchu, v.Tvody, v.Sirka, 1.0, [&] { return krok(podilRadku); });
    for (std::size_t c = 0; c < TeplotyCharakteristiky.size() && dal; ++c) {
        const double Tc = TeplotyCharakteristiky[c];
        // Each curve starts at the origin: no flow, no heat removed.
        r.Charakteristika[c].emplace_back(0.0, 0.0);
        for (double q : prutoky) {
            if (!krok(1.0))
                break;
            // Every flow needs its own prepared state. Its sum runs at KrokPlochy with no
            // callback, so cancelling takes effect only between flow points.
            const TTryskaState sq = t.Prepare(q, v.Rychlost, 1.0);
            r.Charakteristika[c].emplace_back(q,
                                              OdvedenyTok(t, sq, Tc, v.Tvody, v.Sirka, KrokPlochy));
        }
    }
    return r;
}

// Five footers. [0] goes under the 3D surface, [1]..[4] under the temperature, across, along and
// characteristic charts, in ukaz's order. Flow and speed are printed as the prepared state holds
// them.
QStringList TFNozzleNew::Paticky(const TTryska& t, const TTryskaState& s, double Q, char sep) {
    const QString tryska = QString::fromStdString(t.Tryska);
    const QString prutok = FixedText(s.PrutokO, 4, 2, sep);
    const QString rychlost = FixedText(s.RychlostO, 4, 2, sep);
    const QString tok = FixedText(Q, 7, 1, sep);
    return {
        "Tryska: " + tryska + "; Průtok: " + prutok + " l/min; Rychlost: " + rychlost +
            " m/min; Odvedený tok: " + tok + " kW",
        "Tryska: " + tryska + "; Průtok " + prutok + " l/min; Rychlost: " + rychlost + " m/min; ",
        "Tryska: " + tryska + "; Průtok " + prutok + " l/min; Rychlost: " + rychlost +
            " m/min;  Odvedný tok: " + tok + " kW",
        "Tryska: " + tryska + "; Průtok " + prutok + " l/min; Rychlost: " + rychlost +
            " m/min; Odvedený tok: " + tok + " kW",
        "Tryska: " + tryska + "; Rychlost: " + rychlost + " m/min",
    };
}

// ---------------------------------------------------------------------------------------
// Window

TFNozzleNew::TFNozzleNew(const TTrysky& trysky, TSetting& setting, double sirka, int nw,
                         QWidget* parent)
    : QDialog(parent), setting_(setting), sirka_(sirka), nw_(nw), sep_(setting.DecSepChar()),
      auto_v_(setting.AutoGrafHTC), max_v_(setting.MaxGrafHTC) {
    setObjectName(QStringLiteral("FNozzleNew"));
    setWindowTitle(QStringLiteral("Chladící trysky"));
    setLocale(DisplayLocale(sep_));
    // The dialog works on copies of the types; Kresli copies the selected one again into the
    // worker.
    for (int i = 0; i < trysky.NuTrysek(); ++i)
        typyKopie_.push_back(*trysky.GetItem(i));
    // Both are replaceable std::functions; these are the defaults, a save dialog and the modal
    // graph editor.
    DotazNaSoubor = [this](const QString& navrh) { return DotazSvg(this, navrh); };
    OtevriEditor = [this](TGraphEx& graf) { TFGraphEditor(graf, this).exec(); };
    buildControls();
    stranky_->setCurrentIndex(Parametry);
    for (const TTryska& t : typyKopie_)
        typy_->addItem(QString::fromStdString(t.Tryska));
    if (!typyKopie_.empty())
        typy_->setCurrentRow(0);
    fillTypeFields();
    auto_->setChecked(auto_v_);
    maxAlfa_->setValue(max_v_);
    povolMaxAlfu();
    applyScales();
    // Set only after the fields are filled, so the valueChanged from setValue above reaches
    // MaxAlfaZmena while Kresli and the handlers still ignore it.
    ready_ = true;
    resize(1150, 800);
    CentreOnScreen(this);
    Kresli();
}

// The worker's lambda uses this, so it must be stopped and joined before the dialog goes away.
TFNozzleNew::~TFNozzleNew() {
    zastav();
}

void TFNozzleNew::buildControls() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildLeft());
    stranky_ = new QTabWidget;
    stranky_->setTabPosition(QTabWidget::South);
    stranky_->addTab(stranaParametry(), QStringLiteral("&Parametry"));
    stranky_->addTab(strana3D(), QStringLiteral("Graf &3D"));
    stranky_->addTab(strana2D(), QStringLiteral("Graf &2D"));
    stranky_->addTab(stranaCharakteristika(), QStringLiteral("Charakteristika"));
    layout->addWidget(stranky_, 1);
    casovac_ = new QTimer(this);
    casovac_->setInterval(100);
    // Widgets are touched only on the GUI thread; the worker writes per-mille progress (0..1000,
    // the bar's range) into hotovo_.
    connect(casovac_, &QTimer::timeout, this, [this] { prubeh_->setValue(hotovo_.load()); });
}

QWidget* TFNozzleNew::buildLeft() {
    auto* panel = new QWidget;
    panel->setMaximumWidth(230);
    auto* l = new QVBoxLayout(panel);
    l->addWidget(new QLabel(QStringLiteral("Trysky")));
    typy_ = new QListWidget;
    // Double-clicking a type selects it and redraws.
    connect(typy_, &QListWidget::itemDoubleClicked, this, [this] { VyberTyp(); });
    l->addWidget(typy_, 1);
    zprava_ = ZpravaOkna();
    l->addWidget(zprava_);
    prubeh_ = new QProgressBar;
    prubeh_->setRange(0, 1000);
    prubeh_->setTextVisible(false);
    prubeh_->hide();
    l->addWidget(prubeh_);
    QPushButton* editGraf =
        NewButton(QStringLiteral("&Edit graf"), QStringLiteral("Editace parametrů grafů"));
    QPushButton* prepocet = NewButton(QStringLiteral("&Přepočet"), QStringLiteral("Přepočet"));
    connect(editGraf, &QPushButton::clicked, this, [this] { EditGrafClick(); });
    connect(prepocet, &QPushButton::clicked, this, [this] { PrepocetClick(); });
    // The panel is narrow: the chart buttons stand above the OK row, each on its own line.
    l->addWidget(editGraf);
    l->addWidget(prepocet);
    AddOkStorno(
        l, this, {}, {}, [this] { OkClick(); }, [this] { reject(); });
    auto_ = new QCheckBox(QStringLiteral("&Automaticky"));
    connect(auto_, &QCheckBox::clicked, this, [this] { AutomatickyClick(); });
    l->addWidget(auto_);
    maxAlfa_ = Pole(1, 50.0, sep_, 0.0, 1000000.0);
    NameField(maxAlfa_, QStringLiteral("Max. alfa [W/m^2K]"));
    // The scale changes with a confirmed number (Return, leaving the field, "Přepočet", OK),
    // never with the partial numbers on the way to it.
    maxAlfa_->setKeyboardTracking(false);
    connect(maxAlfa_, &QDoubleSpinBox::valueChanged, this, [this](double v) { MaxAlfaZmena(v); });
    // Keeps the confirmed number as the scale even when ZmenaMaxAlfy ignored the change.
    connect(maxAlfa_, &QDoubleSpinBox::editingFinished, this, [this] {
        if (maxAlfaPlati())
            max_v_ = maxAlfa_->value();
    });
    auto* popis = new QLabel(QStringLiteral("&Max. alfa [W/m^2K]"));
    popis->setBuddy(maxAlfa_);
    l->addWidget(popis);
    l->addWidget(maxAlfa_);
    return panel;
}

QWidget* TFNozzleNew::stranaParametry() {
    auto* strana = new QWidget;
    auto* l = new QVBoxLayout(strana);
    grafTeploty_ = Graf(QStringLiteral("Součinitel přestupu tepla v závislosti na teplotě"),
                        QStringLiteral("Teplota [°C]"), kOsaAlfa, sep_);
    radaTeploty_ = grafTeploty_->AddLineSeries(QString(), Qt::blue, 2.0);
    PopupGrafu(
        *grafTeploty_, [this] { grafTeploty_->CopyToClipboard(); }, [this] { ExportTeploty(); },
        [this] { TiskNaSirku(*grafTeploty_, this); });
    l->addWidget(grafTeploty_, 1);

    auto* dole = new QHBoxLayout;
    auto* levy = new QVBoxLayout;
    levy->addWidget(new QLabel(QStringLiteral("Experimenty")));
    experimenty_ = new QListWidget;
    // Redraws the type that is current in typy_, not the experiment that was clicked.
    connect(experimenty_, &QListWidget::itemDoubleClicked, this, [this] { VyberTyp(); });
    levy->addWidget(experimenty_);
    dole->addLayout(levy);
    auto* f1 = new QFormLayout;
    tryska_ = new QLineEdit;
    tryska_->setReadOnly(true);
    f1->addRow(QStringLiteral("Tryska"), tryska_);
    // Filled by fillTypeFields. The flow min and max also set the characteristic's flow range in
    // vstupy.
    tlakMin_ = Udaj(3, sep_);
    tlakMax_ = Udaj(3, sep_);
    tlakVzduchu_ = Udaj(3, sep_);
    prutokMin_ = Udaj(3, sep_);
    prutokMax_ = Udaj(3, sep_);
    TCelePole* pocetTrysek = NewIntSpin(-1000000, 1000000);
    pocetTrysek->JenZobrazeni();
    pocetTrysek_ = pocetTrysek;
    f1->addRow(QStringLiteral("&Tlak vody min [MPa]"), tlakMin_);
    f1->addRow(QStringLiteral("&Tlak vody max [MPa]"), tlakMax_);
    f1->addRow(QStringLiteral("&Tlak vzduchu [MPa]"), tlakVzduchu_);
    f1->addRow(QStringLiteral("&Průtok vody min [l/min]"), prutokMin_);
    f1->addRow(QStringLiteral("&Průtok vody max [l/min]"), prutokMax_);
    f1->addRow(QStringLiteral("&Počet trysek"), pocetTrysek_);
    dole->addLayout(f1);
    auto* f2 = new QFormLayout;
    omezeniX_ = Udaj(1, sep_);
    omezeniZ1_ = Udaj(1, sep_);
    omezeniZ2_ = Udaj(1, sep_);
    f2->addRow(QStringLiteral("&Omezení X [mm]"), omezeniX_);
    f2->addRow(QStringLiteral("&Omezení Z- [mm]"), omezeniZ1_);
    f2->addRow(QStringLiteral("&Omezení Z+ [mm]"), omezeniZ2_);
    // Drawing temperatures, by default 25 °C water and 1000 °C surface.
    tVody_ = Pole(1, 10.0, sep_);
    tVody_->setValue(25.0);
    tPovrchu_ = Pole(1, 10.0, sep_);
    tPovrchu_->setValue(1000.0);
    NameField(tVody_, QStringLiteral("T vody [°C]"));
    NameField(tPovrchu_, QStringLiteral("T povrchu [°C]"));
    f2->addRow(QStringLiteral("&T vody [°C]"), tVody_);
    f2->addRow(QStringLiteral("&T povrchu [°C]"), tPovrchu_);
    dole->addLayout(f2);
    auto* pozadovane = new QGroupBox(QStringLiteral("Požadované hodnoty"));
    auto* f3 = new QFormLayout(pozadovane);
    // Requested flow and casting speed passed to Prepare.
    prutok_ = Pole(3, 0.1, sep_, 0.0, 1e6);
    prutok_->setValue(5.0);
    rychlost_ = Pole(2, 0.1, sep_, 0.0, 100.0);
    rychlost_->setValue(0.7);
    NameField(prutok_, QStringLiteral("Průtok [l/min]"));
    NameField(rychlost_, QStringLiteral("Rychlost [m/min]"));
    f3->addRow(QStringLiteral("&Průtok [l/min]"), prutok_);
    f3->addRow(QStringLiteral("&Rychlost [m/min]"), rychlost_);
    dole->addWidget(pozadovane);
    l->addLayout(dole);
    return strana;
}

QWidget* TFNozzleNew::strana3D() {
    const TStrana3D s =
        VytvorStranu3D(QStringLiteral("Součinitel přestupu tepla pod tryskou"),
                       QStringLiteral("Šířka [mm]"), kOsaAlfa, QStringLiteral("Délka [mm]"), sep_);
    titulek3D_ = s.Titulek;
    plocha_ = s.Plocha;
    paticka3D_ = s.Paticka;
    return s.Strana;
}

QWidget* TFNozzleNew::strana2D() {
    auto* strana = new QWidget;
    auto* l = new QVBoxLayout(strana);
    grafNapric_ = Graf(QStringLiteral("Součinitel přestupu tepla napříč"),
                       QStringLiteral("Šířka [mm]"), kOsaAlfa, sep_);
    grafPodel_ = Graf(QStringLiteral("Součinitel přestupu tepla podél"),
                      QStringLiteral("Délka [mm]"), kOsaAlfa, sep_);
    radaNapric_ = grafNapric_->AddLineSeries(QString(), Qt::blue, 2.0);
    radaPodel_ = grafPodel_->AddLineSeries(QString(), Qt::blue, 2.0);
    PopupGrafu(*grafNapric_, [this] { grafNapric_->CopyToClipboard(); }, {}, {});
    PopupGrafu(
        *grafPodel_, [this] { grafPodel_->CopyToClipboard(); }, [this] { ExportTeploty(); },
        [this] { TiskNaSirku(*grafTeploty_, this); });
    // The across chart is the default. A mouse press on either 2D chart makes it the one "&Edit
    // graf" opens.
    posledni2D_ = grafNapric_;
    for (TGraphEx* g : {grafNapric_, grafPodel_}) {
        connect(g->Plot(), &QCustomPlot::mousePress, this, [this, g] { posledni2D_ = g; });
        l->addWidget(g, 1);
    }
    return strana;
}

QWidget* TFNozzleNew::stranaCharakteristika() {
    grafCharakteristiky_ =
        Graf(QStringLiteral("Odvedený tepelný tok tryskou"), QStringLiteral("Průtok [l/min]"),
             QStringLiteral("Tepelný tok [kW]"), sep_);
    grafCharakteristiky_->SetLegend(TGraphEx::TLegenda::Dole);
    // Series c shows r.Charakteristika[c], for the temperature TeplotyCharakteristiky[c].
    const QColor barvy[3] = {Qt::blue, Qt::magenta, Qt::red};
    for (std::size_t c = 0; c < 3; ++c)
        radyCh_[c] = grafCharakteristiky_->AddLineSeries(
            QString::number(TeplotyCharakteristiky[c]) + QStringLiteral(" °C"), barvy[c], 2.0);
    return grafCharakteristiky_;
}

QString TFNozzleNew::Paticka3D() const {
    return paticka3D_->text();
}

// The confirmed scale state, which can differ from what the fields show.
bool TFNozzleNew::Automaticky() const {
    return auto_v_;
}

double TFNozzleNew::MaxAlfa() const {
    return max_v_;
}

// Snapshot of the fields on the GUI thread, so the worker reads no widget.
TVstupyTypu TFNozzleNew::vstupy() const {
    TVstupyTypu v;
    v.Prutok = prutok_->value();
    v.Rychlost = rychlost_->value();
    v.Tvody = tVody_->value();
    v.Tpovrchu = tPovrchu_->value();
    v.Sirka = sirka_;
    v.Tmin = setting_.Tminimalni;
    v.Tmax = setting_.Tmaximalni;
    v.PrutokMin = prutokMin_->value();
    v.PrutokMax = prutokMax_->value();
    v.nw = nw_;
    return v;
}

void TFNozzleNew::fillTypeFields() {
    // With no valid selection only the experiment list is cleared; the other fields keep their
    // values.
    experimenty_->clear();
    if (vybrany_ < 0 || vybrany_ >= static_cast<int>(typyKopie_.size()))
        return;
    const TTryska& t = typyKopie_[std::size_t(vybrany_)];
    const TPoleTypu p = PoleTypu(t);
    experimenty_->addItems(p.Experimenty);
    tryska_->setText(QString::fromStdString(t.Tryska));
    tryska_->setCursorPosition(0);
    tlakMax_->setValue(p.TlakMax);
    tlakMin_->setValue(p.TlakMin);
    prutokMax_->setValue(p.PrutokMax);
    prutokMin_->setValue(p.PrutokMin);
    omezeniX_->setValue(p.OmezeniX);
    omezeniZ1_->setValue(p.OmezeniZ1);
    omezeniZ2_->setValue(p.OmezeniZ2);
    pocetTrysek_->setValue(p.PocetTrysek);
    tlakVzduchu_->setValue(p.TlakVzduchu);
}

// The 2D charts get their axes from NastavOsyAlfa. The 3D surface's Y axis either adjusts itself
// or runs from 0 to max_v_.
void TFNozzleNew::applyScales() {
    NastavOsyAlfa({grafTeploty_, grafNapric_, grafPodel_}, auto_v_, max_v_);
    if (!plocha_)
        return;
    if (auto_v_)
        plocha_->axisY()->setAutoAdjustRange(true);
    else
        plocha_->axisY()->setRange(0.0f, float(max_v_));
}

void TFNozzleNew::VyberTyp() {
    // Without a current row, or with a field the window can't take, nothing changes and vybrany_
    // stays.
    if (typy_->currentRow() < 0 || !FieldsInRange(this, KodOdmitnuti, "Nepřekresleno: "))
        return;
    vybrany_ = typy_->currentRow();
    fillTypeFields();
    Kresli();
}

void TFNozzleNew::PrepocetClick() {
    if (!FieldsInRange(this, KodOdmitnuti, "Nepřekresleno: "))
        return;
    // In manual mode the field's value becomes the scale; in automatic mode the kept scale stays.
    if (!auto_->isChecked())
        max_v_ = maxAlfa_->value();
    fillTypeFields();
    Kresli();
}

bool TFNozzleNew::maxAlfaPlati() const {
    // Valid when the field holds a number within its range.
    return ProcNeniCislo(maxAlfa_).isEmpty() && maxAlfa_->VRozsahu();
}

// The scale has no effect while it is automatic: the field takes no text then, and shows
// the last confirmed scale, which OK keeps; a text never confirmed gives way to it.
void TFNozzleNew::povolMaxAlfu() {
    if (auto_->isChecked()) {
        maxAlfa_->setValue(max_v_);
        // The field is marked anew for the value put back.
        maxAlfa_->SetRange(maxAlfa_->Min(), maxAlfa_->Max());
    }
    maxAlfa_->setEnabled(!auto_->isChecked());
}

void TFNozzleNew::AutomatickyClick() {
    povolMaxAlfu();
    // The enabled state is always updated; the scale is reapplied only after construction and only
    // on a real change. No recomputation is needed.
    if (!ready_ || auto_->isChecked() == auto_v_)
        return;
    auto_v_ = auto_->isChecked();
    applyScales();
}

void TFNozzleNew::MaxAlfaZmena(double v) {
    // ZmenaMaxAlfy decides whether v differs enough from the kept scale.
    if (!ready_ || !maxAlfaPlati() || !ZmenaMaxAlfy(v, max_v_))
        return;
    max_v_ = v;
    applyScales();
    Kresli();
}

void TFNozzleNew::OkClick() {
    if (!FieldsInRange(this, KodOdmitnuti, "Nastavení grafů nezměněno: "))
        return;
    // Stores what the fields show. In automatic mode povolMaxAlfu has put the last confirmed scale
    // back in the field.
    setting_.AutoGrafHTC = auto_->isChecked();
    setting_.MaxGrafHTC = maxAlfa_->value();
    accept();
}

void TFNozzleNew::EditGrafClick() {
    TGraphEx* graf = nullptr;
    // The 3D and characteristic pages have no editor, so the button does nothing there.
    if (stranky_->currentIndex() == Parametry)
        graf = grafTeploty_;
    else if (stranky_->currentIndex() == Graf2D)
        graf = posledni2D_;
    if (graf && OtevriEditor)
        OtevriEditor(*graf);
}

// Empties every series, the surface, the footers and the kept result, then shows and logs the
// reason.
void TFNozzleNew::vymaz(const QString& zprava) {
    for (QCPGraph* r : {radaTeploty_, radaNapric_, radaPodel_, radyCh_[0], radyCh_[1], radyCh_[2]})
        SetSeriesPoints(r, {});
    NaplnPlochu(plocha_, {});
    for (TGraphEx* g : {grafTeploty_, grafNapric_, grafPodel_, grafCharakteristiky_}) {
        g->ClearFooter();
        g->Replot();
    }
    paticka3D_->clear();
    vykres_ = TVykresTypu{};
    zprava_->setText(zprava);
    zprava_->show();
    LogHlaseni(KodBezTypu, zprava.toStdString());
}

void TFNozzleNew::zastav() {
    if (!worker_)
        return;
    // stop_ makes the progress callback return false so SpoctiTyp winds down. The jthread
    // destructor then joins, and stop_ is cleared only after that, so the next worker starts
    // uncancelled.
    stop_ = true;
    worker_.reset(); // joins
    stop_ = false;
    casovac_->stop();
    prubeh_->hide();
}

void TFNozzleNew::Kresli() {
    if (!ready_)
        return;
    zastav();
    // Each drawing below needs a type with at least one experiment.
    if (typyKopie_.empty())
        return vymaz(QStringLiteral("Nejsou načteny žádné typy trysek"));
    // vybrany_ is a valid index here: the list is not empty and vybrany_ only takes rows of typy_.
    const TTryska& t = typyKopie_[std::size_t(vybrany_)];
    if (PoleTypu(t).Experimenty.isEmpty())
        return vymaz(QStringLiteral("Typ trysky ") + QString::fromStdString(t.Tryska) +
                     QStringLiteral(" nemá žádné experimenty"));
    zprava_->hide();
    hotovo_ = 0;
    prubeh_->setValue(0);
    prubeh_->show();
    casovac_->start();
    const TVstupyTypu v = vstupy();
    // Each drawing gets a new generation; results of older drawings that are already queued are
    // dropped.
    const int generace = ++generace_;
    // t and v are captured by value, so the thread shares only the atomics hotovo_ and stop_ with
    // the dialog.
    worker_ = std::make_unique<std::jthread>([this, t, v, generace] {
        auto vysledek = std::make_shared<TVykresTypu>(SpoctiTyp(t, v, [this](double podil) {
            hotovo_ = static_cast<int>(podil * 1000.0);
            return !stop_.load();
        }));
        // A cancelled drawing is incomplete and is not shown.
        if (stop_)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, vysledek, generace] {
                // A drawing started since then replaces this one.
                if (generace == generace_)
                    ukaz(*vysledek);
            },
            Qt::QueuedConnection);
    });
}

// Called only for the newest generation. The worker has already posted this call, so the join
// waits at most for its return.
void TFNozzleNew::ukaz(const TVykresTypu& v) {
    if (worker_) {
        worker_->join();
        worker_.reset();
    }
    casovac_->stop();
    prubeh_->hide();
    vykres_ = v;
    // The generation check means vybrany_ is still the type this result was computed for, since
    // VyberTyp always starts a new drawing.
    const TTryska& t = typyKopie_[std::size_t(vybrany_)];
    NaplnPlochu(plocha_, v.Plocha);
    SetSeriesPoints(radaTeploty_, v.Teplota);
    SetSeriesPoints(radaNapric_, v.Napric);
    SetSeriesPoints(radaPodel_, v.Podel);
    for (std::size_t c = 0; c < 3; ++c)
        SetSeriesPoints(radyCh_[c], v.Charakteristika[c]);
    const QStringList paticky = Paticky(t, v.Stav, v.Odvedeno, sep_);
    paticka3D_->setText(paticky[0]);
    TGraphEx* grafy[] = {grafTeploty_, grafNapric_, grafPodel_, grafCharakteristiky_};
    for (int i = 0; i < 4; ++i) {
        grafy[i]->ClearFooter();
        grafy[i]->AddFooter(paticky[i + 1]);
    }
    // Scales are applied after the data so automatic ranges fit it. The characteristic chart is
    // not among applyScales's charts, so it is replotted here.
    applyScales();
    grafCharakteristiky_->Replot();
}

// Runs the event loop so the queued ukaz can run. Returns true once ukaz or zastav has released
// the worker, false when ms runs out first.
bool TFNozzleNew::CekejNaVykres(int ms) {
    QElapsedTimer cas;
    cas.start();
    while (worker_ && cas.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !worker_;
}

bool TFNozzleNew::ExportTeploty() {
    // Suggested file name; DotazNaSoubor may change it or cancel.
    const std::filesystem::path navrh = std::filesystem::path(setting_.AdrTmp) / "nozle.svg";
    return ExportSvg(*grafTeploty_, QString::fromStdString(navrh.string()), DotazNaSoubor);
}
