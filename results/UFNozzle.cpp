/*
 * A dialog that shows the heat-transfer coefficient of each nozzle experiment. It holds its own
 * prepared copies of the jets. Selecting an experiment or pressing the recompute button checks the
 * fields, takes over the typed water and surface temperatures, fills the parameter fields and
 * redraws all charts. The charts are a 3-D surface, the intensity profile with its spline, the
 * crosswise and lengthwise curves and the temperature dependence. Only OK writes the temperatures
 * back to the secondary cooling; the chart temperatures are kept apart in teplotaVody_ and
 * teplotaPovrchu_ until a recompute.
 */
#include "results/UFNozzle.h"

#include "model/UoDef.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "results/UtFormular.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGraphEx.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {
const QString kOsaAlfa = QStringLiteral("Součinitel přestup tepla [W/m^2K]");
// Code logged when the dialog has no experiment to show.
constexpr int KodBezExperimentu = 469;
constexpr int KodOdmitnuti = 471; // a field of the window holds no number it can take
// The 3-D view shows at most this many steps each way (the data come in 1 mm steps).
constexpr int KrokuPlochy = 150;
// The range of the fields that have none of their own.
constexpr double Neomezene = 1e9;

// Adds the point and its mirror across x = 0; at x = 0 the two points coincide.
void Zrcadlene(std::vector<QPointF>& body, double x, double y) {
    body.emplace_back(-x, y);
    body.emplace_back(x, y);
}

void Serad(std::vector<QPointF>& body) {
    // The stable sort keeps the insertion order of equal x, so the two points at x = 0 stay in
    // order. The result runs from the most negative x to the most positive.
    std::stable_sort(body.begin(), body.end(),
                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
}

// A number field of the viewer: one that only shows a value of the experiment, or one
// whose value counts at the next redraw and is read as typed.
TCisloPole* Pole(int decimals, double step, bool jenZobrazeni, char sep, double min = -Neomezene,
                 double max = Neomezene) {
    // Without explicit bounds a field takes any value within ±1e9.
    TCisloPole* p = NewFloatSpin(min, max, step, decimals, sep);
    if (jenZobrazeni)
        p->JenZobrazeni();
    else
        p->NejviceMist(decimals);
    return p;
}

// Every n-th row and every n-th distance from the centre, so that the view stays light.
TPlocha Proridit(const TPlocha& plocha) {
    TPlocha vysledek;
    const std::size_t radku = plocha.size();
    // ceil(rows / 150), e.g. 400 rows give step 3 and keep rows 0, 3, .., 399, which is 134 rows.
    const std::size_t krokZ = std::max<std::size_t>(1, (radku + KrokuPlochy - 1) / KrokuPlochy);
    for (std::size_t k = 0; k < radku; k += krokZ) {
        const std::vector<QVector3D>& r = plocha[k];
        const std::size_t stred = r.size() / 2;
        const std::size_t krokX = std::max<std::size_t>(1, (stred + KrokuPlochy - 1) / KrokuPlochy);
        std::vector<QVector3D> novy;
        // Starting at stred % krokX puts the centre index itself among the kept ones. E.g. 601
        // values give stred 300 and step 2, which keeps 0, 2, .., 300, .., 600.
        for (std::size_t i = stred % krokX; i < r.size(); i += krokX)
            novy.push_back(r[i]);
        vysledek.push_back(std::move(novy));
    }
    return vysledek;
}
} // namespace

TPlocha TFNozzle::PlochaExperimentu(const ToJet& e, double T, int nw) {
    TPlocha plocha;
    // Rows run along z in 1 mm steps between the experiment's limits, columns along x from 0 to
    // OmezeniX.
    const std::vector<double> zety = KrokyOd(e.OmezeniZ1, e.OmezeniZ2, 1.0);
    const std::vector<double> iksy = KrokyOd(0.0, e.OmezeniX, 1.0);
    for (std::size_t k = 0; k < zety.size(); ++k) {
        std::vector<double> h;
        h.reserve(iksy.size());
        for (double x : iksy)
            h.push_back(e.GetAlfa(T, zety[k], x));
        // The row index k becomes the row's coordinate in the surface.
        PridejZrcadlenyRadek(plocha, h, nw, float(k));
    }
    return plocha;
}

std::vector<QPointF> TFNozzle::ProfilIntenzity(const ToJet& e) {
    std::vector<QPointF> body;
    // Only knots present in both SplineN and SplineX are taken, so a short array never reads past
    // its end.
    for (int i = 0; i < e.SplineN() && i < static_cast<int>(e.SplineX().size()); ++i)
        Zrcadlene(body, e.SplineX()[std::size_t(i)], e.SplineY()[std::size_t(i)]);
    Serad(body);
    return body;
}

std::vector<QPointF> TFNozzle::VyhlazenyProfil(const ToJet& e) {
    std::vector<QPointF> body;
    const int n = e.SplineN();
    // A spline needs two points and a flow to stand for.
    if (!(e.Prutok > 0.0) || !e.ProfilUsable() || n < 2 || int(e.SplineX().size()) < n)
        return body;
    // Evaluated in 1 mm steps from 0 to the last knot, then mirrored like the raw profile.
    for (double x : KrokyOd(0.0, e.SplineX()[std::size_t(n - 1)], 1.0)) {
        double y = 0.0;
        EvalSpline(e.SplineX(), e.SplineY(), e.SplineY2(), n, x, y);
        Zrcadlene(body, x, y);
    }
    Serad(body);
    return body;
}

std::vector<QPointF> TFNozzle::Napric(const ToJet& e, double T) {
    std::vector<QPointF> body;
    // The crosswise curve at z = 0, mirrored into negative x.
    for (double x : KrokyOd(0.0, e.OmezeniX, 1.0))
        Zrcadlene(body, x, e.GetAlfa(T, 0.0, x));
    Serad(body);
    return body;
}

std::vector<QPointF> TFNozzle::Podel(const ToJet& e, double T) {
    std::vector<QPointF> body;
    // The lengthwise curve at x = 0 is not mirrored, so it needs no sort.
    for (double z : KrokyOd(e.OmezeniZ1, e.OmezeniZ2, 1.0))
        body.emplace_back(z, e.GetAlfa(T, z, 0.0));
    return body;
}

std::vector<QPointF> TFNozzle::TeplotniZavislost(const ToJet& e, double Tmin, double Tmax) {
    std::vector<QPointF> body;
    // At z = 0, x = 0, in 1 °C steps over the given range.
    for (double T : KrokyOd(Tmin, Tmax, 1.0))
        body.emplace_back(T, e.GetAlfa(T, 0.0, 0.0));
    return body;
}

TFNozzle::TFNozzle(const ToJets& jets, TSekudarniChlazeni& chlazeni, const TSetting& setting,
                   int nw, QWidget* parent)
    : QDialog(parent), chlazeni_(chlazeni), setting_(setting), nw_(nw), sep_(setting.DecSepChar()),
      teplotaVody_(chlazeni.RadiaceTokoli), teplotaPovrchu_(chlazeni.RadiaceTpovrch) {
    setObjectName(QStringLiteral("FNozzle"));
    setWindowTitle(QStringLiteral("Chladící trysky"));
    setLocale(DisplayLocale(sep_));
    for (int i = 0; i < jets.NuJets(); ++i) {
        // The dialog copies each jet and prepares a copy that is not prepared yet.
        jets_.push_back(*jets.GetItem(i));
        if (!jets_.back().Prepared())
            jets_.back().Prepare();
    }
    DotazNaSoubor = [this](const QString& navrh) { return DotazSvg(this, navrh); };
    buildControls();
    for (const ToJet& e : jets_)
        seznam_->addItem(QString::fromStdString(e.Experiment));
    // ready_ is still false, so this selection triggers no redraw. Redraw below draws experiment
    // vybrany_ once the fields hold the temperatures.
    if (!jets_.empty())
        seznam_->setCurrentRow(0);
    tVody_->setValue(teplotaVody_);
    tPovrchu_->setValue(teplotaPovrchu_);
    stranky_->setCurrentIndex(Graf2D);
    Redraw();
    resize(1100, 760);
    CentreOnScreen(this);
    // From here on a change of list row recomputes.
    ready_ = true;
}

void TFNozzle::buildControls() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildLeft());
    stranky_ = new QTabWidget;
    stranky_->setTabPosition(QTabWidget::South);
    stranky_->addTab(stranaParametry(), QStringLiteral("&Parametry"));
    stranky_->addTab(strana3D(), QStringLiteral("Graf &3D"));
    stranky_->setTabToolTip(Graf3D, QStringLiteral("Zobrazení grafu 3D"));
    stranky_->addTab(strana2D(), QStringLiteral("Graf &2D"));
    stranky_->addTab(stranaTeplota(), QStringLiteral("&Teplota"));
    layout->addWidget(stranky_, 1);
}

QWidget* TFNozzle::buildLeft() {
    auto* panel = new QWidget;
    panel->setMaximumWidth(240);
    auto* l = new QVBoxLayout(panel);
    l->addWidget(new QLabel(QStringLiteral("Experiment")));
    seznam_ = new QListWidget;
    connect(seznam_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when the list has no current row and is ignored.
        if (ready_ && row >= 0)
            VyberExperiment(row);
    });
    l->addWidget(seznam_, 1);
    zprava_ = ZpravaOkna();
    l->addWidget(zprava_);
    // Return in a field of the window confirms the field, never presses this button.
    QPushButton* prepocet = NewButton(QStringLiteral("&Přepočet"), {});
    connect(prepocet, &QPushButton::clicked, this, &TFNozzle::PrepocetClick);
    l->addWidget(prepocet);
    auto_ = new QCheckBox(QStringLiteral("&Automaticky"));
    auto_->setChecked(true);
    l->addWidget(auto_);
    // Used as the top of the coefficient axes only while the automatic check box is off.
    maxAlfa_ = Pole(1, 0.1, false, sep_, 0.0, 1e6);
    maxAlfa_->setValue(5000.0);
    maxAlfa_->setToolTip(QStringLiteral("Maximalní hodnota součinitele přestupu tepla"));
    NameField(maxAlfa_, QStringLiteral("Max. alfa"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("&Max. alfa"), maxAlfa_);
    l->addLayout(f);
    AddOkStorno(
        l, this, {}, {}, [this] { OkClick(); }, [this] { reject(); });
    return panel;
}

QWidget* TFNozzle::stranaParametry() {
    auto* strana = new QWidget;
    auto* l = new QVBoxLayout(strana);
    grafIntenzity_ = GrafBezLegendy(QStringLiteral("Šířka [mm]"),
                                    QStringLiteral("Intenzita chlazení [-]"), sep_);
    grafIntenzity_->SetTitle(QStringLiteral("Intenzita chlazeni"));
    grafIntenzity_->SetAxisRange(grafIntenzity_->YAxis(), 0.0, std::nullopt);
    grafIntenzity_->SetFooterStyle(Qt::AlignRight, Qt::blue);
    radaIntenzity_ = grafIntenzity_->AddLineSeries(QStringLiteral("Intenzita"), Qt::red);
    radaIntenzity_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 6));
    radaVyhlazeno_ = grafIntenzity_->AddLineSeries(QStringLiteral("Vyhlazeno"), Qt::blue, 2.0);
    PopupGrafu(
        *grafIntenzity_, [this] { grafIntenzity_->CopyToClipboard(); },
        [this] { ExportIntenzity(); }, [this] { TiskNaSirku(*grafIntenzity_, this); });
    l->addWidget(grafIntenzity_, 1);

    auto* dole = new QHBoxLayout;
    auto* koeficienty = new QGridLayout;
    const char* const nazvy[PocetKoeficientu] = {"&A",  "&B",  "&C",  "&D",  "&QL",
                                                 "&QR", "&PL", "&PR", "&K1", "K&2"};
    for (int i = 0; i < PocetKoeficientu; ++i) {
        koef_[std::size_t(i)] = Pole(8, 0.1, true, sep_);
        auto* popis = new QLabel(QString::fromUtf8(nazvy[i]));
        popis->setBuddy(koef_[std::size_t(i)]);
        // Coefficients 0..4 go in grid columns 0-1 and 5..9 in columns 2-3, e.g. i = 7 ("&PR")
        // lands in row 2, columns 2 and 3.
        koeficienty->addWidget(popis, i % 5, (i / 5) * 2);
        koeficienty->addWidget(koef_[std::size_t(i)], i % 5, (i / 5) * 2 + 1);
    }
    dole->addLayout(koeficienty);
    auto* f = new QFormLayout;
    tlakVzduchu_ = Pole(3, 0.1, true, sep_);
    prutok_ = Pole(3, 0.1, true, sep_);
    tlak_ = Pole(3, 0.1, true, sep_);
    TCelePole* pocetTrysek = NewIntSpin(-1000000, 1000000);
    pocetTrysek->JenZobrazeni();
    pocetTrysek_ = pocetTrysek;
    tryska_ = new QLineEdit;
    tryska_->setReadOnly(true);
    f->addRow(QStringLiteral("&Tlak vzduchu [MPa]"), tlakVzduchu_);
    f->addRow(QStringLiteral("&Průtok vody [l/min]"), prutok_);
    f->addRow(QStringLiteral("&Tlak vody [MPa]"), tlak_);
    f->addRow(QStringLiteral("&Počet trysek"), pocetTrysek_);
    f->addRow(QStringLiteral("Tryska"), tryska_);
    // Unlike the display-only fields above, these two take typed values that count at the next
    // recompute and at OK.
    tVody_ = Pole(1, 0.1, false, sep_);
    tVody_->setToolTip(QStringLiteral("Teplota vody [°C]"));
    tPovrchu_ = Pole(1, 0.1, false, sep_);
    tPovrchu_->setToolTip(QStringLiteral("Teplota povrchu [°C]"));
    NameField(tVody_, QStringLiteral("Teplota vody [°C]"));
    NameField(tPovrchu_, QStringLiteral("Teplota povrchu [°C]"));
    f->addRow(QStringLiteral("&Teplota vody [°C]"), tVody_);
    f->addRow(QStringLiteral("&Teplota povrchu [°C]"), tPovrchu_);
    dole->addLayout(f);
    // The profile table is read-only; fillFields writes its cells.
    profil_ = new QTableWidget(10, 2);
    profil_->setHorizontalHeaderLabels(
        {QStringLiteral("Poloha X"), QStringLiteral("Intenzita chlazení")});
    profil_->verticalHeader()->hide();
    profil_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    profil_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    profil_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dole->addWidget(profil_);
    l->addLayout(dole);
    return strana;
}

QWidget* TFNozzle::strana3D() {
    const TStrana3D s = VytvorStranu3D(QString(), QStringLiteral("Šířka"),
                                       QStringLiteral("Součinite přestupu tepla [W/m^2K]"),
                                       QStringLiteral("Vzdálenost"), sep_);
    titulek3D_ = s.Titulek;
    plocha_ = s.Plocha;
    paticka3D_ = s.Paticka;
    return s.Strana;
}

QWidget* TFNozzle::strana2D() {
    auto* strana = new QWidget;
    auto* l = new QVBoxLayout(strana);
    grafNapric_ = GrafBezLegendy(QStringLiteral("Šířka [mm]"), kOsaAlfa, sep_);
    grafPodel_ = GrafBezLegendy(QStringLiteral("Vzdálenost [mm]"), kOsaAlfa, sep_);
    radaNapric_ = grafNapric_->AddLineSeries(QString(), Qt::red, 2.0);
    radaPodel_ = grafPodel_->AddLineSeries(QString(), Qt::red, 2.0);
    for (TGraphEx* g : {grafNapric_, grafPodel_}) {
        PopupGrafu(*g, [g] { g->CopyToClipboard(); }, {}, {});
        l->addWidget(g, 1);
    }
    return strana;
}

QWidget* TFNozzle::stranaTeplota() {
    grafTeploty_ = GrafBezLegendy(QStringLiteral("Teplota [°C]"), kOsaAlfa, sep_);
    radaTeploty_ = grafTeploty_->AddLineSeries(QString(), Qt::blue, 2.0);
    return grafTeploty_;
}

QString TFNozzle::Paticka3D() const {
    return paticka3D_->text();
}

// OK: the temperatures the fields show become the secondary cooling's radiation settings,
// whether or not the charts were redrawn at them; a field that holds no number the field
// can take is refused, and nothing changes.
void TFNozzle::OkClick() {
    if (!FieldsInRange(this, KodOdmitnuti, "Teploty nezměněny: "))
        return;
    // The fields' values are stored here, not teplotaVody_ and teplotaPovrchu_, which change only
    // with a recompute.
    chlazeni_.RadiaceTokoli = tVody_->value();
    chlazeni_.RadiaceTpovrch = tPovrchu_->value();
    accept();
}

void TFNozzle::prevezmiTeploty() {
    // The charts read these copies, so typed temperatures take effect only after a recompute or a
    // new selection.
    teplotaVody_ = tVody_->value();
    teplotaPovrchu_ = tPovrchu_->value();
}

void TFNozzle::VyberExperiment(int index) {
    // An index outside the copied jets changes nothing.
    if (index < 0 || index >= static_cast<int>(jets_.size()))
        return;
    vybrany_ = index;
    PrepocetClick();
}

void TFNozzle::PrepocetClick() {
    // A refused field leaves the charts and the chart temperatures as they were.
    if (!FieldsInRange(this, KodOdmitnuti, "Nepřekresleno: "))
        return;
    prevezmiTeploty();
    Redraw();
}

void TFNozzle::fillFields(const ToJet& e) {
    const double hodnoty[PocetKoeficientu] = {e.a,  e.b,  e.c,  e.d,  e.Ql,
                                              e.Qr, e.Pl, e.Pr, e.K1, e.k2};
    for (int i = 0; i < PocetKoeficientu; ++i)
        koef_[std::size_t(i)]->setValue(hodnoty[i]);
    tlakVzduchu_->setValue(e.TlakVzduchu);
    prutok_->setValue(e.Prutok);
    tlak_->setValue(e.Tlak);
    pocetTrysek_->setValue(e.PocetTrysek);
    tryska_->setText(QString::fromStdString(e.Tryska));
    tryska_->setCursorPosition(0);
    for (int i = 0; i < ToJet::ProfileSize; ++i) {
        const double bunky[2] = {e.GetX(i), e.GetA(i)};
        for (int c = 0; c < 2; ++c)
            profil_->setItem(i, c, new QTableWidgetItem(FixedText(bunky[c], 7, 1, sep_)));
    }
}

void TFNozzle::drawCharts(const ToJet& e) {
    // All temperature-dependent curves use the surface temperature of the last recompute.
    const double T = teplotaPovrchu_;
    const QString titulek =
        QStringLiteral("Součinitel přestupu tepla - Tryska : ") + QString::fromStdString(e.Tryska);
    for (TGraphEx* g : {grafNapric_, grafPodel_, grafTeploty_})
        g->SetTitle(titulek);
    titulek3D_->setText(titulek);
    // The surface is computed in 1 mm steps, then thinned to at most about 150 steps each way
    // before display.
    NaplnPlochu(plocha_, Proridit(PlochaExperimentu(e, T, nw_)));
    if (plocha_) {
        if (auto_->isChecked())
            plocha_->axisY()->setAutoAdjustRange(true);
        else
            plocha_->axisY()->setRange(0.0f, float(maxAlfa_->value()));
    }
    SetSeriesPoints(radaIntenzity_, ProfilIntenzity(e));
    SetSeriesPoints(radaVyhlazeno_, VyhlazenyProfil(e));
    SetSeriesPoints(radaNapric_, Napric(e, T));
    SetSeriesPoints(radaPodel_, Podel(e, T));
    // The temperature dependence spans the settings' minimum to maximum temperature, not the typed
    // ones.
    SetSeriesPoints(radaTeploty_, TeplotniZavislost(e, setting_.Tminimalni, setting_.Tmaximalni));
    const QString paticka =
        QStringLiteral("Půtok ") + FixedText(e.Prutok, 4, 2, sep_) + QStringLiteral(" l/min");
    for (TGraphEx* g : {grafIntenzity_, grafNapric_, grafPodel_, grafTeploty_}) {
        g->ClearFooter();
        g->AddFooter(paticka);
    }
    paticka3D_->setText(paticka);
    // The intensity chart is replotted here because it is not among the charts whose alfa axes are
    // set below.
    grafIntenzity_->Replot();
    // The three coefficient charts get the same choice as the surface: automatic range or 0 ..
    // Max. alfa.
    NastavOsyAlfa({grafNapric_, grafPodel_, grafTeploty_}, auto_->isChecked(), maxAlfa_->value());
}

void TFNozzle::Redraw() {
    // With no experiments the message is shown and logged, and fields and charts stay untouched.
    if (jets_.empty()) {
        const QString text = QStringLiteral("Nejsou načteny žádné experimenty trysek");
        zprava_->setText(text);
        zprava_->show();
        LogHlaseni(KodBezExperimentu, text.toStdString());
        return;
    }
    const ToJet& e = jets_[std::size_t(vybrany_)];
    fillFields(e);
    drawCharts(e);
}

bool TFNozzle::ExportIntenzity() {
    // The suggested file is intensity.svg in the settings' temporary folder; DotazNaSoubor asks
    // for the file with it as the proposal.
    const std::filesystem::path navrh = std::filesystem::path(setting_.AdrTmp) / "intensity.svg";
    return ExportSvg(*grafIntenzity_, QString::fromStdString(navrh.string()), DotazNaSoubor);
}
