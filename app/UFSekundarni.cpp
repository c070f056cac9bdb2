/*
 * Edits the secondary cooling on a working copy, kopie_, of the global object. The circuit radio
 * buttons choose which circuit the spin boxes show. takeOkruh writes the boxes back into the copy
 * before a switch, a recompute from the curves or OK. showOkruh and drawKrivka refill the boxes,
 * chart and table from the copy. Only OK puts the copy into TDataGlobal and saves circuits and
 * cooling columns together; Storno simply drops the copy.
 */
#include "app/UFSekundarni.h"

#include "app/UApplication.h"
#include "app/UEditorPrvky.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoZachytHlaseni.h"
#include "results/UtGraphEx.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Logged codes: KodUlozeno after a save, KodCteniKrivky when no database connection gives the
// curve, KodOdmitnuti when out-of-range fields refuse a change.
constexpr int KodUlozeno = 150;
constexpr int KodCteniKrivky = 477;
constexpr int KodOdmitnuti = 478;
constexpr int Bodu = TSekudarniChlazeni::BoduKrivky;
// The flow edit's design limit; held flows above it raise the limit so none is cut.
constexpr double MaxPrutok = 500;

// The largest flow the cooling holds in a circuit or a curve limit.
double nejvetsiPrutok(const TSekudarniChlazeni& s) {
    // Starts at 500, so the limit never falls below it, and rounds up: a held flow of 612.3 gives
    // 613.
    double m = MaxPrutok;
    for (int c = 0; c < s.OkruhuVSeznamu(); ++c) {
        m = std::max(m, s.GetItem(c).GetPrutok());
        m = std::max(m, s.GetKrivkaMax(c));
        for (int j = 0; j < Bodu; ++j)
            m = std::max(m, s.GetKrivkaPrutok(c, j));
    }
    return std::ceil(m);
}
} // namespace

TFSekundarni::TFSekundarni(TDataGlobal& global, TDMFIB* module, QWidget* parent)
    : QDialog(parent), g_(global), module_(module), kopie_(global.SekudarniChlazeni) {
    setObjectName(QStringLiteral("FSekundarni"));
    setWindowTitle(QStringLiteral("Sekundární chlazení"));
    setSizeGripEnabled(true);
    auto* left = new QVBoxLayout;
    left->addWidget(buildOkruhy());
    left->addWidget(buildParametry());
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(buildKrivka(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    const TOkStorno b = AddOkStorno(
        layout, this, QString(), QString(), [this] { JvImgBtnOKClick(); },
        [this] { JvImgBtnCancelClick(); });
    ok_ = b.Ok;
    storno_ = b.Storno;

    // Filled after the layout exists; circuit 0 is shown first, and showOkruh comes before
    // drawKrivka.
    krivka_->setValue(kopie_.NuChladiciKrivka);
    tvody_->setValue(kopie_.Tvody);
    tokoli_->setValue(kopie_.Tokoli);
    AktualniOkruh_ = 0;
    okruhy_[0]->setChecked(true);
    showOkruh();
    drawKrivka();
    resize(900, 560);
}

QWidget* TFSekundarni::buildOkruhy() {
    auto* box = new QGroupBox(QStringLiteral("Chladicí &okruh"));
    auto* grid = new QGridLayout(box);
    okruhGroup_ = new QButtonGroup(this);
    for (int i = 0; i < PocetOkruhu; ++i) {
        auto* b = new QRadioButton(QString::number(i + 1));
        okruhy_[static_cast<std::size_t>(i)] = b;
        okruhGroup_->addButton(b, i);
        // Seven per row: circuits 1–7 in row 0, 8–13 in row 1. Button ids equal the circuit index
        // from 0.
        grid->addWidget(b, i / 7, i % 7);
        // A circuit the cooling does not hold cannot be shown or edited.
        b->setEnabled(existuje(i));
    }
    // idClicked is emitted only by a click, so the setChecked calls in VyberOkruh do not come back
    // here.
    connect(okruhGroup_, &QButtonGroup::idClicked, this, [this](int id) { VyberOkruh(id); });
    return box;
}

QWidget* TFSekundarni::buildParametry() {
    const char sep = g_.Setting.DecSepChar();
    krivka_ = NewIntSpin(0, 1000000);
    tvody_ = NewFloatSpin(0, 100, 1, 1, sep);
    tokoli_ = NewFloatSpin(0, 100, 1, 1, sep);
    // The limit comes from nejvetsiPrutok so a held flow above 500 is not clipped when shown; it
    // is raised again after the curve button.
    prutok_ = NewFloatSpin(0, nejvetsiPrutok(kopie_), 1, 1, sep,
                           QStringLiteral("Průtok vody na celý okruh; průtok 0 vypíná okruh, "
                                          "jeho trysky pak nechladí"));
    tlakVody_ = NewFloatSpin(0, 100, 0.01, 2, sep, QStringLiteral("Tlak vody v okruhu"));
    korekce_ = NewFloatSpin(0, 100, 0.01, 2, sep);
    tlakVzduchu_ = NewFloatSpin(0, 100, 0.01, 2, sep);
    pocetTrysek_ = NewIntSpin(0, 100000);
    dleKrivky_ = NewButton(QStringLiteral("&Dle chladicí křivky"), QString());
    connect(dleKrivky_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ButtonKrivkaClick(); }); });

    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* teploty = new QHBoxLayout;
    teploty->addWidget(CaptionAbove(QStringLiteral("&Chladicí křivka"), krivka_));
    teploty->addWidget(CaptionAbove(QStringLiteral("T&vody vstup [°C]"), tvody_));
    teploty->addWidget(CaptionAbove(QStringLiteral("T&okolí [°C]"), tokoli_));
    layout->addLayout(teploty);
    auto* parametry = new QGroupBox(QStringLiteral("&Parametry chlazení"));
    auto* grid = new QGridLayout(parametry);
    grid->addWidget(CaptionAbove(QStringLiteral("&Průtok vody [l/min]"), prutok_), 0, 0);
    grid->addWidget(CaptionAbove(QStringLiteral("T&lak vody [MPa]"), tlakVody_), 0, 1);
    grid->addWidget(CaptionAbove(QStringLiteral("K&orekce [-]"), korekce_), 1, 0);
    grid->addWidget(CaptionAbove(QStringLiteral("T&lak vzduchu [MPa]"), tlakVzduchu_), 1, 1);
    grid->addWidget(CaptionAbove(QStringLiteral("P&pčet trysek"), pocetTrysek_), 2, 0);
    grid->addWidget(dleKrivky_, 2, 1, Qt::AlignBottom);
    layout->addWidget(parametry);
    return box;
}

QWidget* TFSekundarni::buildKrivka() {
    chart_ = new TGraphEx;
    chart_->SetDecSep(g_.Setting.DecSepChar());
    chart_->SetLegend(TGraphEx::TLegenda::Skryta);
    chart_->SetTitle(QStringLiteral("Chladicí křivka"));
    chart_->SetAxisTitle(chart_->XAxis(), QStringLiteral("Rychlost [m/min]"));
    chart_->SetAxisTitle(chart_->YAxis(), QStringLiteral("Průtok [l/min]"));
    series_ = chart_->AddLineSeries(QStringLiteral("Průtok"), Qt::blue, 2.0);
    // drawKrivka writes rows 0–2 (point number, speed, flow) and columns 0 to Bodu, column 0
    // holding the row captions; the height fits three 20 px rows.
    tabulka_ = NewReadOnlyTable(Bodu + 1, 1);
    SetTableRows(tabulka_, 3);
    tabulka_->setMaximumHeight(3 * 20 + 6);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart_, 1);
    layout->addWidget(tabulka_);
    return box;
}

void TFSekundarni::showOkruh() {
    // A circuit not held gets its edits disabled and keeps the old values, and takeOkruh skips it
    // too, so nothing is read from or written to it.
    const bool held = existuje(AktualniOkruh_);
    for (QWidget* w :
         std::initializer_list<QWidget*>{prutok_, tlakVody_, korekce_, tlakVzduchu_, pocetTrysek_})
        w->setEnabled(held);
    if (!held)
        return;
    const TChladiciOkruh& o = kopie_.GetItem(AktualniOkruh_);
    prutok_->setValue(o.GetPrutok());
    tlakVody_->setValue(o.GetTlakVoda());
    korekce_->setValue(o.GetKorekce());
    tlakVzduchu_->setValue(o.GetTlakVzduchu());
    pocetTrysek_->setValue(o.PocetTrysek);
}

void TFSekundarni::takeOkruh() {
    if (!existuje(AktualniOkruh_))
        return;
    TChladiciOkruh& o = kopie_.GetItem(AktualniOkruh_);
    o.SetPrutok(prutok_->value());
    o.SetTlakVoda(tlakVody_->value());
    o.SetKorekce(korekce_->value());
    o.SetTlakVzduchu(tlakVzduchu_->value());
    o.PocetTrysek = pocetTrysek_->value();
}

void TFSekundarni::VyberOkruh(int item) {
    // A value out of range stays with its circuit until it is mended.
    if (!FieldsInRange(this, KodOdmitnuti, "Sekundární chlazení nezměněno: ")) {
        okruhy_[static_cast<std::size_t>(AktualniOkruh_)]->setChecked(true);
        return;
    }
    // Taken before AktualniOkruh_ changes, so the edits land in the circuit they were made for; an
    // id out of range falls back to circuit 0.
    takeOkruh();
    AktualniOkruh_ = item >= 0 && item < PocetOkruhu ? item : 0;
    okruhy_[static_cast<std::size_t>(AktualniOkruh_)]->setChecked(true);
    showOkruh();
    drawKrivka();
}

// The six points of the shown circuit's curve, in the chart and in the table.
void TFSekundarni::drawKrivka() {
    const char sep = g_.Setting.DecSepChar();
    const int c = AktualniOkruh_;
    QVector<double> v, q;
    for (int j = 0; j < Bodu; ++j) {
        v.push_back(kopie_.GetKrivkaV(c, j));
        q.push_back(kopie_.GetKrivkaPrutok(c, j));
    }
    series_->setData(v, q, true);
    // The fixed ends widen so the whole curve stays in view.
    chart_->SetAxisRange(chart_->XAxis(), std::min(0.5, *std::min_element(v.begin(), v.end())),
                         std::max(1.5, *std::max_element(v.begin(), v.end())));
    chart_->SetAxisRange(chart_->YAxis(), 0,
                         std::max(200.0, *std::max_element(q.begin(), q.end())));
    chart_->Replot();
    SetCell(tabulka_, 1, 0, QStringLiteral("Rychlost [m/min]"));
    SetCell(tabulka_, 2, 0, QStringLiteral("Průtok [l/min]"));
    for (int j = 0; j < Bodu; ++j) {
        SetCell(tabulka_, 0, j + 1, QString::number(j + 1));
        // Speeds with two decimals in width 4, flows with one decimal in width 6.
        SetCell(tabulka_, 1, j + 1, FixedText(v[j], 4, 2, sep));
        SetCell(tabulka_, 2, j + 1, FixedText(q[j], 6, 1, sep));
    }
    tabulka_->resizeColumnsToContents();
}

void TFSekundarni::ButtonKrivkaClick() {
    // Taken first so the shown circuit's pressures, correction and nozzle count survive the
    // showOkruh at the end.
    takeOkruh();
    TZachytHlaseni zachyt;
    TModelDb* db = ConnectedDb(module_);
    // Without a connection no load is tried and nacteno stays false; the curve number comes from
    // the spin box, with the slab height passed along.
    const bool nacteno = db && kopie_.LoadKrivka(*db, krivka_->value(), g_.Slab.Height);
    if (!db)
        LogHlaseni(KodCteniKrivky, "Chyba čtení chladicí křivky");
    // A curve not read is told in the editor too: the flows below come from the curves held.
    ShowRefusal(this, nacteno ? std::string() : zachyt.Posledni());
    // Without a new curve the curves already held give the flows.
    const double speed = g_.Technology.CastSpeed;
    for (int i = 0; i < PocetOkruhu; ++i) {
        try {
            // The speed is the technology's casting speed, not anything edited in this dialog.
            kopie_.GetItem(i).SetPrutok(kopie_.GetPrutokDleKrivky(i, speed));
        } catch (const std::out_of_range&) {
            // A circuit the cooling does not hold has no flow to set.
        }
    }
    // New flows may exceed the old limit, so it is recomputed from the copy.
    static_cast<TCisloPole*>(prutok_)->SetRange(0, nejvetsiPrutok(kopie_));
    // Shows the curve number the copy holds after the load attempt.
    krivka_->setValue(kopie_.NuChladiciKrivka);
    showOkruh();
    drawKrivka();
}

void TFSekundarni::JvImgBtnOKClick() {
    // On refusal the dialog stays open and neither the copy nor the global object changes.
    if (!FieldsInRange(this, KodOdmitnuti, "Sekundární chlazení nezměněno: "))
        return;
    takeOkruh();
    kopie_.Tvody = tvody_->value();
    kopie_.Tokoli = tokoli_->value();
    // The global object takes the copy before the save is tried, and accept() follows either way;
    // only the log line depends on the save's result.
    g_.SekudarniChlazeni = kopie_;
    if (SaveEdited(module_, "SekudarniChlazeni", "sekundární chlazení",
                   [this](TModelDb& db, std::string& e) {
                       // The circuits and the cooling columns of the technology record
                       // together: the temperatures and the curve live in the latter.
                       TDbTableWrite circuits;
                       // If fewer circuits are held, the error text is returned and nothing is
                       // written.
                       if (!g_.SekudarniChlazeni.CircuitsWrite(circuits)) {
                           e = "zápis okruhů se nezdařil: okruhů je méně než 13";
                           return false;
                       }
                       // One Write call carries both tables: the circuits and the technology's
                       // cooling columns built from the new cooling.
                       return db.Write(
                           {circuits, g_.Technology.CoolingWrite(g_.SekudarniChlazeni)}, e);
                   }))
        LogHlaseni(KodUlozeno, "Sekundární chlazení uloženo");
    accept();
}

void TFSekundarni::JvImgBtnCancelClick() {
    reject();
}
