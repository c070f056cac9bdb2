/*
 * Runs the technology editor: a basic page of heat, sequence and casting fields plus the computed
 * half, and a superheat page with a speed chart and a read-only database table. The constructor
 * copies the global technology, loads superheat data into that copy when a database is connected,
 * fills the table, controls and chart, and only then sets Ready. Ready gates the tracking of
 * heat-number changes, so values set by code don't count as user edits. cisloZmeneno_ then decides
 * whether OK stores the typed heat id or one made from the number. OK validates the fields, writes
 * the controls into a copy, assigns it to the global technology and saves it.
 */
#include "app/UFTechnologie.h"

#include "app/UApplication.h"
#include "app/UEditorPrvky.h"
#include "app/UdFIB.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "results/UtGraphEx.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {
// 149 is the refusal code for technology fields. Superheats 0..MaxPrehrati are charted, and
// MaxCisloTavby bounds the heat-number spin.
constexpr int KodTechnologie = 149;
constexpr int MaxPrehrati = 60;
constexpr int MaxCisloTavby = 999999999;

// Built once on first call, as a function-local static. Each database field is paired with the
// same text used as its heading.
const std::vector<TDbSloupec>& prehratiSloupce() {
    static const std::vector<TDbSloupec> sloupce = [] {
        std::vector<TDbSloupec> s;
        for (const char* pole :
             {"ID", "SKUPINA", "ROZMER", "LIC_RYCH_ZAD_PR_VYS", "LIC_RYCH_ZAD_PR_STR",
              "LIC_RYCH_ZAD_PR_NIZ", "ODCHYL_LIC_RYCH_PLUS", "ODCHYL_LIC_RYCH_MINUS",
              "PREHRATI_VYSOKE", "PREHRATI_STREDNI", "PREHRATI_NIZKE"})
            s.push_back({pole, QString::fromLatin1(pole)});
        return s;
    }();
    return sloupce;
}

// A whole number as the text is: digits with an optional sign, nothing else.
bool celeCislo(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}
} // namespace

// Precision 5 pads to at least five digits: 42 gives "00042", 1234567 stays "1234567", -42 gives
// "-00042". 32 bytes hold any int.
std::string TFTechnologie::MeltageZCisla(int cislo) {
    char text[32];
    std::snprintf(text, sizeof text, "%5.5d", cislo);
    return text;
}

TFTechnologie::TFTechnologie(TDataGlobal& global, TDMFIB* module, QWidget* parent)
    : QDialog(parent), g_(global), module_(module), kopie_(global.Technology) {
    setObjectName(QStringLiteral("FTechnologie"));
    setWindowTitle(QStringLiteral("Parametry technologie "));
    // Without a connected database, the copy keeps the superheat data it was copied with.
    if (TModelDb* db = ConnectedDb(module_))
        kopie_.LoadPrehrati(*db, g_.Slab.Height, g_.Material.SkupinaOceli());
    pager_ = NewPager();
    pager_->addTab(buildZakladni(), QStringLiteral("&Základní"));
    pager_->addTab(buildPrehrati(), QStringLiteral("&Přehřátí"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pager_);
    const TOkStorno b = AddOkStorno(
        layout, this, QString::fromUtf8(HintOK), QString::fromUtf8(HintStorno),
        [this] { JvImgBtnOKClick(); }, [this] { JvImgBtnCancelClick(); });
    ok_ = b.Ok;
    storno_ = b.Storno;

    // Ready is still false here, so the valueChanged that fillControls triggers on the number spin
    // does not mark the number as changed.
    fillPrehratiTable();
    pager_->setCurrentIndex(0);
    fillControls();
    drawChart();
    Ready = true;
    resize(760, 520);
    CentreOnScreen(this);
}

QWidget* TFTechnologie::buildZakladni() {
    const char sep = g_.Setting.DecSepChar();
    // The initial text is replaced by the heat id in fillControls.
    tavba_ = new QLineEdit(QStringLiteral("99999"));
    // Heat numbers of six digits and more occur: the edit must not cut them.
    cislo_ = NewIntSpin(0, MaxCisloTavby);
    sekvence_ = NewIntSpin(0, 1000);
    poradiVSekvenci_ = NewIntSpin(0, 1000);
    poradi_ = NewIntSpin(0, 1000);
    odlitaDelka_ = NewFloatSpin(0, 200000, 1, 3, sep);
    tCast_ = NewFloatSpin(0, 1600, 5, -1, sep);
    level_ = NewFloatSpin(0, 200, 1, -1, sep);
    rychlost_ = NewFloatSpin(0, 2, 0.1, 2, sep);
    connect(tavba_, &QLineEdit::editingFinished, this, [this] { EditTavbaExit(); });
    // Only a number the user sets renames the heat (on OK).
    connect(cislo_, &QSpinBox::valueChanged, this, [this] {
        if (Ready)
            cisloZmeneno_ = true;
    });

    auto* strana = new QGroupBox(QStringLiteral("&Počítaná strana"));
    strana->setToolTip(QStringLiteral("Volí se která polovina se počítá"));
    auto* stranaLayout = new QVBoxLayout(strana);
    prava_ = new QRadioButton(QStringLiteral("Pravá"));
    leva_ = new QRadioButton(QStringLiteral("Levá"));
    stranaLayout->addWidget(prava_);
    stranaLayout->addWidget(leva_);

    auto* page = new QWidget;
    QGridLayout* grid = NewEditGrid(page, 3);
    const std::pair<const char*, QWidget*> edits[] = {{"&Tavba", tavba_},
                                                      {"Číslo tavby", cislo_},
                                                      {"Číslo sekvence", sekvence_},
                                                      {"Pořadí v sekvenci", poradiVSekvenci_},
                                                      {"Pořadí výpočtu", poradi_},
                                                      {"Odlitá délka [m]", odlitaDelka_},
                                                      {"&Licí teplota [°C]", tCast_},
                                                      {"Výška hladiny [mm]", level_},
                                                      {"Licí &rychlost [m/min]", rychlost_}};
    // The nine edits fill a 3 by 3 grid, rows 0 to 2, and the side group goes below them at row 3,
    // column 0.
    int i = 0;
    for (const auto& [caption, edit] : edits) {
        grid->addWidget(CaptionAbove(QString::fromUtf8(caption), edit), i / 3, i % 3);
        ++i;
    }
    grid->addWidget(strana, 3, 0);
    return page;
}

QWidget* TFTechnologie::buildPrehrati() {
    chart_ = new TGraphEx;
    chart_->SetDecSep(g_.Setting.DecSepChar());
    chart_->SetLegend(TGraphEx::TLegenda::Skryta);
    chart_->SetAxisTitle(chart_->XAxis(), QStringLiteral("Přehřátí [°C]"));
    chart_->SetAxisTitle(chart_->YAxis(), QStringLiteral("Licí rychlost [m/min]"));
    series_ = chart_->AddLineSeries(QStringLiteral("Rychlost"), Qt::red, 3.0);
    // The vertical line starts at x = 0 and is moved to the heat's superheat by drawChart.
    prehratiLine_ = chart_->AddVLine(0, QPen(Qt::blue, 2));
    prehratiTable_ = NewReadOnlyTable(12, 1);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chart_, 3);
    layout->addWidget(prehratiTable_, 1);
    return page;
}

void TFTechnologie::fillControls() {
    tavba_->setText(QString::fromStdString(kopie_.Meltage));
    cislo_->setValue(kopie_.NuMeltage);
    sekvence_->setValue(kopie_.Sekvence);
    poradiVSekvenci_->setValue(kopie_.PoradivSekvenci);
    poradi_->setValue(kopie_.Poradi);
    odlitaDelka_->setValue(kopie_.OdlitaDelka);
    tCast_->setValue(kopie_.TCast);
    level_->setValue(kopie_.Level);
    rychlost_->setValue(kopie_.CastSpeed);
    (kopie_.PravaYes ? prava_ : leva_)->setChecked(true);
}

// Recommended speed for superheats 0 to 60 °C and the superheat of the heat as it opened.
void TFTechnologie::drawChart() {
    // 61 points, one per whole degree from 0 to 60, each with the speed the copy recommends. true
    // tells the plot the keys are already sorted.
    QVector<double> x, y;
    for (int s = 0; s <= MaxPrehrati; ++s) {
        x.push_back(s);
        y.push_back(kopie_.GetRychlostDlePrehrati(s));
    }
    series_->setData(x, y, true);
    prehratiLine_->SetValue(kopie_.GetPrehrati(g_.Material.GetTlikvidus()));
    chart_->Replot();
}

void TFTechnologie::fillPrehratiTable() {
    TDbRows rows;
    std::string error;
    TModelDb* db = ConnectedDb(module_);
    // The slab height is rounded to a whole number for the ROZMER key, so 250.4 matches rows of
    // size 250.
    const TDbParams rozmer = {
        {"ROZMER", static_cast<std::int64_t>(std::nearbyint(g_.Slab.Height))}};
    // A failed read is reported with code 874, but the table is still filled from whatever rows
    // holds. Without a database the rows stay empty.
    if (db && !db->Select("PREHRATI", rozmer, "ID", rows, error))
        Refuse(this, nullptr, 874, "Chyba čtení tabulky přehřátí: " + error);
    FillDbTable(prehratiTable_, prehratiSloupce(), rows, g_.Setting.DecSepChar());
}

// Typing "123" and leaving the field sets the number to 123 with Ready off, so no change is
// marked. cisloZmeneno_ is then cleared, and idTavby returns "123", not "00123".
void TFTechnologie::EditTavbaExit() {
    int cislo = 0;
    if (Ready && celeCislo(tavba_->text(), cislo)) {
        // Text and number agree now: the typed heat id stands.
        Ready = false;
        cislo_->setValue(cislo);
        Ready = true;
        cisloZmeneno_ = false;
    }
}

void TFTechnologie::takeControls(TTechnology& t) const {
    t.Poradi = poradi_->value();
    t.OdlitaDelka = odlitaDelka_->value();
    // The heat id comes through idTavby, so a changed number overrides the typed text.
    t.Meltage = idTavby();
    t.NuMeltage = cislo_->value();
    t.Sekvence = sekvence_->value();
    t.PoradivSekvenci = poradiVSekvenci_->value();
    t.TCast = tCast_->value();
    t.Level = level_->value();
    t.CastSpeed = rychlost_->value();
    t.PravaYes = prava_->isChecked();
}

std::string TFTechnologie::idTavby() const {
    return cisloZmeneno_ ? MeltageZCisla(cislo_->value()) : tavba_->text().toStdString();
}

// Checks run in this order: field ranges, the heat id, a casting temperature above liquidus, a
// positive level, then a positive speed. The first failure refuses and stops.
bool TFTechnologie::runnable() {
    const std::string nezmeneno = "Parametry technologie nezměněny: ";
    if (!FieldsInRange(this, KodTechnologie, nezmeneno))
        return false;
    // The heat id names the result files.
    if (const std::string zprava = OdmitnutiIdTavby(idTavby()); !zprava.empty()) {
        // Focus goes to whichever control the rejected id was taken from.
        Refuse(this, cisloZmeneno_ ? static_cast<QWidget*>(cislo_) : tavba_, KodIdTavby, zprava);
        return false;
    }
    const double likvidus = g_.Material.GetTlikvidus();
    // A temperature equal to liquidus, or NaN, is refused as well.
    if (!(tCast_->value() > likvidus)) {
        Refuse(this, tCast_, KodTechnologie,
               nezmeneno + "licí teplota musí být vyšší než teplota likvidu oceli (" +
                   LimitText(likvidus, tCast_->value(), 1, g_.Setting.DecSepChar()).toStdString() +
                   " °C)");
        return false;
    }
    if (!(level_->value() > 0)) {
        Refuse(this, level_, KodTechnologie, nezmeneno + "výška hladiny musí být kladná");
        return false;
    }
    if (!(rychlost_->value() > 0)) {
        Refuse(this, rychlost_, KodTechnologie, nezmeneno + "licí rychlost musí být kladná");
        return false;
    }
    return true;
}

void TFTechnologie::JvImgBtnOKClick() {
    // The copy is taken from kopie_, so the superheat data loaded in the constructor goes with it
    // into the global technology.
    TTechnology t = kopie_;
    if (!runnable())
        return;
    takeControls(t);
    // Ready is cleared before the dialog closes, so no later signal marks the heat number as
    // changed.
    Ready = false;
    g_.Technology = t;
    // This SaveToDB takes the global secondary cooling and no error string, so e carries a fixed
    // message. SaveEdited's result is not checked, and the dialog is accepted regardless.
    SaveEdited(module_, "Technology", "technologie", [this](TModelDb& db, std::string& e) {
        e = "zápis technologie se nezdařil";
        return g_.Technology.SaveToDB(db, g_.SekudarniChlazeni);
    });
    accept();
}

void TFTechnologie::JvImgBtnCancelClick() {
    // Ready is cleared here as on OK, so signals during closing do not mark the heat number as
    // changed.
    Ready = false;
    reject();
}
