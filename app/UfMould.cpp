/*
 * Edits a copy of the shared mould (kopie_) in a dialog with two tabs. One tab holds the plate
 * water and oscillation inputs with their computed results; the other holds the heat-flux
 * distribution table. The constructor builds the widgets first, then fills them from the copy and
 * the powder table of the model database. "&Výpočet" computes the heat balance on a temporary copy
 * with the current edits and a private temperature field, and replaces kopie_ only on success. OK
 * validates the inputs, writes them into the copy, assigns it to the shared mould and marks the
 * module changed. Storno and closing only log and reject, so the shared mould is left as it was.
 */
#include "app/UfMould.h"

#include "app/UApplication.h"
#include "app/UEditorPrvky.h"
#include "app/UdFIB.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoFileT.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int KodOtevren = 555;
constexpr int KodZavren = 556;
constexpr int KodUlozen = 557;
constexpr int KodPrasky = 412;
constexpr int KodBilance = 871;
constexpr int KodOdmitnuti = 558;

const char* const kDesky[4] = {"&Velký rádius", "&Malý rádius", "&Bok levý", "&Bok pravý"};
const char* const kVodaPopisy[3] = {"T&vody vstup [°C]", "Tvod&y výstup [°C]", "&Průtok [l/min]"};
// These are the spin-box maxima for each value index: inlet and outlet temperature up to 100, flow
// up to 5000.
const double kVodaMax[3] = {100, 100, 5000};
// Distribution types shown in rows 1-5, 6-10 and 11-15: small radius, large radius, narrow side.
const int kTypy[3] = {1, 2, 3};

// The plate values in the order of the group boxes: large radius, small radius, left, right.
std::array<std::array<double*, 3>, 4> deskovePole(TMould& m) {
    // The order has to match kDesky and the voda_ indices, because fillEdits and UlozHodnoty both
    // go through this table to read and write the same fields.
    return {{{&m.TvVstupVr, &m.TvVystupVr, &m.PrutokVr},
             {&m.TvVstupMr, &m.TvVystupMr, &m.PrutokMr},
             {&m.TvVstupBokLv, &m.TvVystupBokLv, &m.PrutokBokLv},
             {&m.TvVstupBokPr, &m.TvVystupBokPr, &m.PrutokBokPr}}};
}

QLineEdit* vysledek() {
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(90);
    return e;
}

// The mould wall and the strand, Z pointing down, the distribution rows 1 to 5 along it.
class TNakresKrystalizatoru : public QWidget {
public:
    // The fixed size matches the hard-coded drawing coordinates: the strand ends at y 220 and the
    // Z label sits at x 102.
    TNakresKrystalizatoru() { setFixedSize(127, 230); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setBrush(QBrush(Qt::darkGray, Qt::FDiagPattern));
        p.setPen(Qt::black);
        p.drawRect(10, 10, 18, 210); // mould wall
        p.setBrush(QColor(255, 170, 80));
        p.drawRect(30, 25, 40, 195); // strand below the meniscus
        p.drawLine(95, 10, 95, 215);
        p.drawLine(95, 215, 91, 205);
        p.drawLine(95, 215, 99, 205);
        p.drawText(102, 215, QStringLiteral("Z"));
        for (int i = 1; i <= 5; ++i) {
            // Rows 1 to 5 fall at y 57, 89, 121, 153 and 185, all inside the strand rectangle,
            // which runs from 25 to 220.
            const int y = 25 + i * 32;
            p.drawLine(30, y, 95, y);
            p.drawText(75, y - 3, QString::number(i));
        }
    }
};
} // namespace

// The label order matches the value rows in showResults: flow, mean flux, coefficient.
const char* const TFMould::BilanceRadky[3] = {"Tepelný tok [kW]", "Měrný tepelný tok [kW/m^2]",
                                              "Součinitel přestup [W/m^2K]"};

TFMould::TFMould(TDataGlobal& global, TDMFIB* module, std::function<bool()> running,
                 QWidget* parent)
    : QDialog(parent), g_(global), module_(module), running_(std::move(running)),
      kopie_(global.Mould) {
    setObjectName(QStringLiteral("FMould"));
    setWindowTitle(QStringLiteral("Krystalizátor"));
    LogHlaseni(KodOtevren, "Otevřen panel editace krystalizátoru");
    pager_ = NewPager();
    pager_->addTab(buildZakladni(), QStringLiteral("&Základní"));
    pager_->addTab(buildRozlozeni(), QStringLiteral("&Rozložení"));
    vypocet_ = NewButton(QStringLiteral("&Výpočet"), QString());
    connect(vypocet_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { JvImgBtn1Click(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pager_);
    const TOkStorno b = AddOkStorno(
        layout, this, QString(), QString(), [this] { JvImgBtnOKClick(); },
        [this] { JvImgBtnCancelClick(); }, {vypocet_});
    ok_ = b.Ok;
    storno_ = b.Storno;

    pager_->setCurrentIndex(0);
    // Filling needs the widgets that the tab builders above have created.
    openPrasky();
    fillEdits();
    showResults();
    NaplnRozlozeni();
    // A null running_ counts as not running. The button state is set only here, so JvImgBtn1Click
    // checks again.
    vypocet_->setEnabled(!(running_ && running_()));
    // The form takes the size its layout asks for.
    adjustSize();
    CentreOnScreen(this);
}

QWidget* TFMould::buildZakladni() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(buildVoda());
    layout->addWidget(buildVypocet(), 1);
    return page;
}

QWidget* TFMould::buildVoda() {
    const char sep = g_.Setting.DecSepChar();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int p = 0; p < 4; ++p) {
        auto* box = new QGroupBox(QString::fromUtf8(kDesky[p]));
        auto* boxLayout = new QVBoxLayout(box);
        for (int v = 0; v < 3; ++v) {
            QDoubleSpinBox* e = NewFloatSpin(0, kVodaMax[v], 1, 1, sep);
            // The index is plate first, then value, matching deskovePole and the Voda accessor.
            voda_[static_cast<std::size_t>(p)][static_cast<std::size_t>(v)] = e;
            boxLayout->addWidget(CaptionAbove(QString::fromUtf8(kVodaPopisy[v]), e));
        }
        layout->addWidget(box);
    }
    auto* osc = new QGroupBox(QStringLiteral("&Oscilace"));
    auto* oscLayout = new QVBoxLayout(osc);
    amplituda_ = NewFloatSpin(0, 100, 1, 1, sep);
    frekvence_ = NewFloatSpin(0, 500, 1, 1, sep);
    oscLayout->addWidget(CaptionAbove(QStringLiteral("&Amplituda [mm]"), amplituda_));
    oscLayout->addWidget(CaptionAbove(QStringLiteral("&Frekvence [zdvih/min]"), frekvence_));
    oscLayout->addStretch();
    layout->addWidget(osc);
    return row;
}

QWidget* TFMould::buildVypocet() {
    auto* box = new QGroupBox(QStringLiteral("Výpočet"));
    box->setStyleSheet(QStringLiteral("QGroupBox { background-color: white; }"));
    auto* grid = new QGridLayout(box);
    for (int p = 0; p < 4; ++p)
        grid->addWidget(new QLabel(QString(kDesky[p]).remove(QLatin1Char('&'))), 0, p + 1,
                        Qt::AlignRight);
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf8(BilanceRadky[r])), r + 1, 0);
        for (int p = 0; p < 4; ++p) {
            bilance_[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)] = vysledek();
            // Row 0 holds the plate headers, rows 1 to 3 the balance, and columns 1 to 4 the
            // plates in kDesky order.
            grid->addWidget(bilance_[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)],
                            r + 1, p + 1);
        }
    }
    tstrip_ = vysledek();
    dvrasky_ = vysledek();
    qprasku_ = vysledek();
    hladina_ = vysledek();
    const std::pair<const char*, QLineEdit*> pole[] = {{"Negativní strip [s]", tstrip_},
                                                       {"Oscilační vrásky [mm]", dvrasky_},
                                                       {"Spotřeba prášku [kg/m^2]", qprasku_},
                                                       {"Hladina [mm]", hladina_}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(pole[i].first)), 4 + i, 0);
        grid->addWidget(pole[i].second, 4 + i, 1);
    }
    prasky_ = NewReadOnlyTable(3, 1);
    // Placed at row 4, column 2, spanning 4 rows and 3 columns, so it fills rows 4 to 7 beside the
    // derived values.
    grid->addWidget(prasky_, 4, 2, 4, 3);
    return box;
}

QWidget* TFMould::buildRozlozeni() {
    rozlozeni_ = NewReadOnlyTable(8, 1);
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(rozlozeni_, 1);
    layout->addWidget(new TNakresKrystalizatoru, 0, Qt::AlignTop);
    return page;
}

void TFMould::openPrasky() {
    TDbRows rows;
    std::string error;
    TModelDb* db = ConnectedDb(module_);
    if (!db || !db->SelectAll("PRASKY", "ID", rows, error)) {
        LogHlaseni(KodPrasky, "Připojení k databázi prášků se nezdařilo");
        // A failed select may leave partial rows, so they are dropped and the table is filled from
        // an empty set.
        rows.clear();
    }
    FillDbTable(prasky_, {{"ID", QStringLiteral("ID")}, {"NAZEV", QStringLiteral("Název")}}, rows,
                g_.Setting.DecSepChar());
}

void TFMould::fillEdits() {
    const auto pole = deskovePole(kopie_);
    for (std::size_t p = 0; p < 4; ++p)
        for (std::size_t v = 0; v < 3; ++v)
            voda_[p][v]->setValue(*pole[p][v]);
    amplituda_->setValue(kopie_.Amplituda);
    frekvence_->setValue(kopie_.Frekvence);
}

void TFMould::UlozHodnoty(TMould& m) const {
    const auto pole = deskovePole(m);
    for (std::size_t p = 0; p < 4; ++p)
        for (std::size_t v = 0; v < 3; ++v)
            *pole[p][v] = voda_[p][v]->value();
    m.Amplituda = amplituda_->value();
    m.Frekvence = frekvence_->value();
}

void TFMould::showResults() {
    const char sep = g_.Setting.DecSepChar();
    const double values[3][4] = {{kopie_.QVR, kopie_.QMR, kopie_.QLv, kopie_.QPr},
                                 {kopie_.mQVR, kopie_.mQMR, kopie_.mQLv, kopie_.mQPr},
                                 {kopie_.HTCVR, kopie_.HTCMR, kopie_.HTCLv, kopie_.HTCPr}};
    // The first two rows are divided by 1000 to match their kW labels: a stored 125000 shows as
    // 125 with three decimals. The coefficient row is shown unscaled.
    const double scale[3] = {1000, 1000, 1};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t p = 0; p < 4; ++p)
            bilance_[r][p]->setText(FixedText(values[r][p] / scale[r], 10, 3, sep));
    // The level and the cast speed come from the shared technology, not from the editor.
    const double speed = g_.Technology.CastSpeed;
    hladina_->setText(FixedText(kopie_.GetHladina(g_.Technology.Level), 5, 0, sep));
    tstrip_->setText(FixedText(kopie_.GetTstrip(speed), 5, 1, sep));
    dvrasky_->setText(FixedText(kopie_.GetDvrasky(), 5, 1, sep));
    qprasku_->setText(FixedText(kopie_.GetQprasku(speed), 5, 3, sep));
}

void TFMould::NaplnRozlozeni() {
    const char sep = g_.Setting.DecSepChar();
    // There are 16 rows: the header row 0, then three distribution types of five rows each.
    SetTableRows(rozlozeni_, 16);
    const char* const hlavicky[8] = {"",      "Z [mm]", "Bod A", "Bod B",
                                     "Bod C", "Bod D",  "Bod E", "X [mm]"};
    for (int c = 0; c < 8; ++c)
        SetCell(rozlozeni_, 0, c, QString::fromUtf8(hlavicky[c]));
    for (int t = 0; t < 3; ++t)
        for (int r = 1; r <= 5; ++r) {
            // For example t 1 and r 3 give row 8 and read type kTypy[1], which is 2.
            const int row = t * 5 + r;
            const auto typ = static_cast<std::size_t>(kTypy[t]);
            SetCell(rozlozeni_, row, 0, QString());
            SetCell(rozlozeni_, row, 1,
                    FixedText(kopie_.RozlozeniZ[typ][static_cast<std::size_t>(r)], 0, 2, sep));
            for (int b = 0; b < TMould::PocetBodu; ++b)
                SetCell(rozlozeni_, row, 2 + b,
                        FixedText(kopie_.RozlozeniBod[typ][static_cast<std::size_t>(r)]
                                                     [static_cast<std::size_t>(b)],
                                  0, 2, sep));
            SetCell(rozlozeni_, row, 7, QString());
        }
    rozlozeni_->resizeColumnsToContents();
}

// The balance and the maps of the editor's copy; the shared field and mould stay as they are.
void TFMould::JvImgBtn1Click() {
    if (running_ && running_())
        return;
    // The work is done on a copy, so a thrown error leaves kopie_ and the shown results unchanged.
    TMould m = kopie_;
    UlozHodnoty(m);
    const double hladina = m.GetHladina(g_.Technology.Level);
    const TSlab& s = g_.Slab;
    TTemperatureFile pole;
    // A private field is sized with the edited mould's meniscus level, so the shared
    // TemperatureFile is not touched.
    pole.Reset(g_.FieldGeometry(), g_.SegmentEnds(), hladina);
    try {
        m.ComputeToky({s.Width, s.Height, g_.Stroj.CrystHeight, g_.Technology.Level});
        m.ComputeRozlozeni(
            {s.nw, s.nh, s.dw, s.dh, s.dz, s.Width, s.Height, g_.Stroj.CrystHeight, hladina}, pole);
    } catch (const EMouldError& e) {
        LogHlaseni(KodBilance,
                   std::string("Chyba výpočtu tepelných toků krystalizátorem: ") + e.what());
        return;
    }
    // The computed copy replaces kopie_ only after both computations have succeeded.
    kopie_ = std::move(m);
    showResults();
}

bool TFMould::runnable() {
    const std::string nezmeneno = "Krystalizátor nezměněn: ";
    // The range check of the fields comes first; the checks below apply only to values within
    // range.
    if (!FieldsInRange(this, KodOdmitnuti, nezmeneno))
        return false;
    for (std::size_t p = 0; p < 4; ++p) {
        const std::string deska =
            QString::fromUtf8(kDesky[p]).remove(QLatin1Char('&')).toStdString();
        QDoubleSpinBox* vstup = voda_[p][0];
        QDoubleSpinBox* vystup = voda_[p][1];
        QDoubleSpinBox* prutok = voda_[p][2];
        // Zero flow is refused as well as negative flow.
        if (!(prutok->value() > 0)) {
            Refuse(this, prutok, KodOdmitnuti, nezmeneno + deska + ": průtok vody musí být kladný");
            return false;
        }
        // The water takes the heat of the mould: it leaves warmer than it came.
        if (!(vystup->value() > vstup->value())) {
            Refuse(this, vystup, KodOdmitnuti,
                   nezmeneno + deska + ": teplota vody na výstupu musí být vyšší než na vstupu");
            return false;
        }
    }
    if (!(amplituda_->value() > 0)) {
        Refuse(this, amplituda_, KodOdmitnuti, nezmeneno + "amplituda oscilace musí být kladná");
        return false;
    }
    if (!(frekvence_->value() > 0)) {
        Refuse(this, frekvence_, KodOdmitnuti, nezmeneno + "frekvence oscilace musí být kladná");
        return false;
    }
    return true;
}

void TFMould::JvImgBtnOKClick() {
    // Refused input leaves the dialog open with nothing applied.
    if (!runnable())
        return;
    // The edits are written over the copy, which keeps whatever balance and maps the last
    // "&Výpočet" left in it.
    UlozHodnoty(kopie_);
    g_.Mould = kopie_;
    // With no module nothing is marked, but the shared mould is still replaced.
    if (module_)
        module_->MarkChanged("Mould");
    LogHlaseni(KodUlozen, "Zavřen panel editace krystalizátoru s uložením hodnot");
    accept();
}

void TFMould::JvImgBtnCancelClick() {
    // Goes through the overridden reject, so Storno logs as well.
    reject();
}

// Storno, Escape and the window's close button alike.
void TFMould::reject() {
    LogHlaseni(KodZavren, "Zavřen panel editace krystalizátoru");
    QDialog::reject();
}
