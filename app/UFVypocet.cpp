#include "app/UFVypocet.h"

#include "app/UApplication.h"
#include "app/UFBokVyp.h"
#include "app/Udglobal.h"
#include "results/UtFormular.h"
#include "results/UtGraphEx.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char* const kProgressLabels[TFBokVyp::ProgressFieldCount] = {
    "Čas [s]",      "Trvání kroků [s]", "Pokles teplot [°C]",
    "Čas lití [s]", "Odlitá délka [m]", "Číslo výpočtu"};
const QColor kBarvyKrivek[4] = {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::darkGreen),
                                QColor(Qt::magenta)};
constexpr int KodPoli = 889; // a field of the dialog that holds no number
constexpr double TeplotaOd = 600.0;
constexpr double TeplotaDo = 1600.0;
} // namespace

TFVypocet::TFVypocet(TFBokVyp& panel, TDataGlobal& global, QWidget* parent)
    : QDialog(parent), panel_(panel), g_(global) {
    setObjectName(QStringLiteral("FVypocet"));
    setWindowTitle(QStringLiteral("Spuštění výpočtu"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    // The panel's step and interval: the dialog and the panel hold one set of values.
    const TVypocetVolby volby = panel_.PlatneVolby();
    krok_->setValue(volby.VypKrok);
    tisk_->setValue(volby.VypTisk);
    copyButtonStates();
    // The panel's run may end while the dialog is open: Start follows it.
    connect(&panel_, &TFBokVyp::ButtonStatesChanged, this, [this] { copyButtonStates(); });
    connect(&panel_, &TFBokVyp::OdmitnutiChanged, this,
            [this](const QString& text) { showOdmitnuti(text); });
    resize(900, 620);
    CentreOnScreen(this);
}

void TFVypocet::buildControls() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* edits = new QFormLayout;
    const TPoleVypoctu pole = NewPoleVypoctu(g_.Setting.DecSepChar());
    krok_ = pole.Krok;
    tisk_ = pole.Tisk;
    // A refusal names the field as this dialog labels it.
    NameField(tisk_, QStringLiteral("Čas ukládání [s]"));
    edits->addRow(QStringLiteral("Časový krok [s]"), krok_);
    edits->addRow(QStringLiteral("Čas ukládání [s]"), tisk_);
    left->addLayout(edits);

    auto* tlacitka = new QGroupBox(QStringLiteral("&Stuštění a zastavení výpočtu"));
    auto* tLayout = new QVBoxLayout(tlacitka);
    // None of them is the dialog's default: Return in a field starts nothing.
    start_ = NewButton(QStringLiteral("&Start"), QString());
    zmena_ = NewButton(QStringLiteral("&Změna"), QString());
    stop_ = NewButton(QStringLiteral("&Stop"), QString());
    for (QPushButton* b : {start_, zmena_, stop_})
        tLayout->addWidget(b);
    left->addWidget(tlacitka);
    // A refusal in full, wrapped to the column: the step the user can take is in it.
    hlaseni_ = new QLabel;
    hlaseni_->setObjectName(QStringLiteral("LabelHlaseni"));
    hlaseni_->setWordWrap(true);
    hlaseni_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hlaseni_->setStyleSheet(QStringLiteral("QLabel { color: #B00000; }"));
    hlaseni_->hide();
    left->addWidget(hlaseni_);
    connect(start_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ButtonVypocetClick(); }); });
    connect(zmena_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { JvImgBtnZmenaClick(); }); });
    connect(stop_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { LbSpeedButtonStopClick(); }); });

    const TOkStorno b = AddOkStorno(
        left, this, QStringLiteral("Uložení rozměrů bramy"),
        QStringLiteral("Zrušení změn a zavření panelu"), [this] { ButtonOKClick(); },
        [this] { ButtonStornoClick(); });
    ok_ = b.Ok;
    storno_ = b.Storno;
    duvod_ = b.Duvod;

    // Labelled like the panel's fields; nothing fills them here.
    auto* info = new QGroupBox(QStringLiteral("Informace o průběhu výpočtu"));
    auto* iLayout = new QFormLayout(info);
    for (const char* label : kProgressLabels) {
        auto* field = new QLineEdit;
        field->setReadOnly(true);
        iLayout->addRow(QString::fromUtf8(label), field);
    }
    left->addWidget(info);
    left->addStretch(1);
    layout->addLayout(left);

    chart_ = new TGraphEx;
    chart_->SetDecSep(g_.Setting.DecSepChar());
    chart_->SetTitle(QStringLiteral("Průběh výpočtu"));
    chart_->SetLegend(TGraphEx::TLegenda::Skryta);
    chart_->SetAxisRange(chart_->XAxis(), 0.0, 24000.0);
    chart_->SetAxisRange(chart_->YAxis(), TeplotaOd, TeplotaDo);
    chart_->SetAxisTitle(chart_->XAxis(), QStringLiteral("Vzdálenost od hladiny [mm]"));
    chart_->SetAxisTitle(chart_->YAxis(), QStringLiteral("Teplota [°C]"));
    for (std::size_t s = 0; s < series_.size(); ++s)
        series_[s] =
            chart_->AddLineSeries(QStringLiteral("Křivka %1").arg(s + 1), kBarvyKrivek[s], 2.0);
    chart_->Replot();
    layout->addWidget(chart_, 1);

    timer_ = new QTimer(this);
    timer_->setInterval(10000);
    connect(timer_, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }); });
}

void TFVypocet::showOdmitnuti(const QString& text) {
    hlaseni_->setText(text);
    hlaseni_->setVisible(!text.isEmpty());
}

void TFVypocet::copyButtonStates() {
    start_->setEnabled(panel_.JvImgBtnStart()->isEnabled());
    zmena_->setEnabled(panel_.JvImgBtnZmena()->isEnabled());
    stop_->setEnabled(panel_.JvImgBtnStop()->isEnabled());
}

// The dialog's step and interval hold numbers within their ranges; the first that does not
// is refused by its name in this dialog. Taken, they go to the panel, whose button acts.
bool TFVypocet::predejPanelu(const std::string& prefix) {
    for (TCisloPole* pole : {krok_, tisk_})
        if (!FieldHoldsValue(this, pole, KodPoli, prefix)) {
            showOdmitnuti(QString()); // an older refusal of the panel is no longer the reason
            return false;
        }
    duvod_->hide();
    panel_.NastavKrokATisk(krok_->value(), tisk_->value());
    return true;
}

void TFVypocet::ButtonVypocetClick() {
    if (!predejPanelu("Výpočet nezahájen: "))
        return;
    panel_.JvImgBtnStartClick();
    timer_->start();
    copyButtonStates();
}

void TFVypocet::JvImgBtnZmenaClick() {
    // Nothing reaches a run that has ended.
    if (!panel_.RunActive() || !predejPanelu("Změna nepřijata: "))
        return;
    panel_.JvImgBtnZmenaClick();
    timer_->start();
    copyButtonStates();
}

// Stop is never refused: it keeps the dialog's values that are numbers within their ranges,
// the panel's (or the settings') for a field that holds none.
void TFVypocet::LbSpeedButtonStopClick() {
    const TVypocetVolby volby = panel_.PlatneVolby();
    panel_.NastavKrokATisk(HoldsValueInRange(krok_) ? krok_->value() : volby.VypKrok,
                           HoldsValueInRange(tisk_) ? tisk_->value() : volby.VypTisk);
    panel_.JvImgBtnStopClick();
    timer_->stop();
    copyButtonStates();
}

// What OK confirms is the panel's step and interval too: the panel shows them and its
// Start, "Změna" and Stop take them.
void TFVypocet::ButtonOKClick() {
    if (!FieldsInRange(this, KodPoli, "Parametry výpočtu nezměněny: "))
        return;
    timer_->stop();
    g_.Setting.VypKrok = krok_->value();
    g_.Setting.VypTisk = tisk_->value();
    panel_.NastavKrokATisk(krok_->value(), tisk_->value());
    accept();
}

void TFVypocet::ButtonStornoClick() {
    timer_->stop();
    reject();
}

// One point per slice of the field the main window holds (taken over at each output).
void TFVypocet::Timer1Timer() {
    const TTemperatureFile& pole = g_.TemperatureFile;
    const int nw = pole.nw, nh = pole.nh, nz = pole.nz;
    const double dz = g_.Slab.dz;
    for (QCPGraph* s : series_)
        s->data()->clear();
    if (nw > 0 && nh > 0 && nz > 0) {
        const std::array<std::pair<int, int>, 4> body = {std::pair{0, nh / 2}, std::pair{nw / 2, 0},
                                                         std::pair{nw / 2, nh - 1},
                                                         std::pair{nw - 1, nh / 2}};
        for (std::size_t s = 0; s < series_.size(); ++s) {
            QVector<double> x(nz), y(nz);
            for (int k = 0; k < nz; ++k) {
                x[k] = k * dz;
                y[k] = pole.GetT(body[s].first, body[s].second, k);
            }
            series_[s]->setData(x, y, true);
        }
    }
    // The strand below the meniscus, which the curves span.
    double delka = g_.Stroj.GetDelka() - g_.Hladina();
    if (!(delka > 0.0))
        delka = nz > 1 ? (nz - 1) * dz : 24000.0;
    chart_->SetAxisRange(chart_->XAxis(), 0.0, delka);
    chart_->Replot(); // the new points are seen now, not at the next resize
}
