/*
 * Runs the steel editor: a left panel choosing table or IDS data, the IDS file and a database
 * grade, then pages for composition, standard limits, eight charts and a value table. Every change
 * goes into kopie_, a copy of the global material taken at construction; file loads and grade
 * picks change only this copy, and redraw repaints charts, table and fields from it. OkClick alone
 * puts the copy into the global material, then saves it to the settings file and through the
 * ulozit callback to the database; Storno leaves the global material as it was.
 */
#include "app/UFMaterial.h"

#include "app/UApplication.h"
#include "app/UEditorPrvky.h"
#include "app/UMain.h"
#include "app/UdFIB.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoZachytHlaseni.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGraphEditor.h"
#include "results/UtGraphEx.h"
#include "results/UtSouborDialog.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

// One entry per element of the composition and standard pages; PrvekEdit finds an element's spin
// box by searching this order.
struct TPrvekEditoru {
    TPrvek Prvek;
    const char* Popis;    // label of the composition page
    const char* Standard; // text of the standard page, followed by "min" or "max"
};
// The composition page's order; C and Si carry their "[wt%]" labels.
const TPrvekEditoru kPrvky[TFMaterial::PocetPrvkuEditoru] = {
    {TPrvek::C, "C  [wt%]", "C  [wt%]"}, {TPrvek::Si, "Si [wt%]", "Si [wt%]"},
    {TPrvek::Mn, "&Mn [%]", "Mn [wt%]"}, {TPrvek::P, "&P [%]", "P  [wt%]"},
    {TPrvek::S, "&S [%]", "S  [wt%]"},   {TPrvek::Ni, "&Ni [%]", "Ni [wt%]"},
    {TPrvek::Cu, "&Cu [%]", "Cu [wt%]"}, {TPrvek::Cr, "&Cr [%]", "Cr [wt%]"},
    {TPrvek::Al, "&Al [%]", "Al [wt%]"}, {TPrvek::N, "&N [%]", "N  [wt%]"},
    {TPrvek::Mo, "&Mo [%]", "Mo [wt%]"}, {TPrvek::Nb, "&Nb [%]", "Nb [wt%]"},
    {TPrvek::Ti, "&Ti [%]", "Ti [wt%]"}, {TPrvek::V, "&V [%]", "V  [wt%]"},
    {TPrvek::Ca, "&Ca [%]", "Ca [wt%]"}, {TPrvek::B, "&B [%]", "B  [wt%]"},
    {TPrvek::O, "&O [%]", "O  [wt%]"},   {TPrvek::H, "&H [%]", "H  [wt%]"},
};

// One chart page, in tab order after "Standard"; buildCharts sets a Y range only when YMin and
// YMax differ, and the X axis is fixed only when PevneX is set.
struct TGrafStrany {
    const char* Nazev;
    const char* Jednotka;
    const char* Zalozka;
    const char* Napoveda;
    bool PevneX;       // 600 to 1600 °C
    double YMin, YMax; // both 0: automatic
};
// Pages 2 to 9; the last is the properties chart (its left axis).
const TGrafStrany kGrafy[8] = {
    {"Tepelná vodivost", "[W/mK]", "&Vodivost", "Graf vodivosti", true, 25, 75},
    {"Měrná tepelná kapacita", "[J/kgK]", "&Kapacita", "Graf kapacity", true, 400, 900},
    {"Hustota", "[kg/m^3]", "&Hustota", "", true, 6800, 8000},
    {"Entalpie", "[J/kg]", "&Entalpie", "Graf entalpie", false, 0, 1400000},
    {"Kontrakce", "[%]", "&Kontrakce", "Graf kontrakce", true, 0, 0},
    {"Alfa", "[1/K]", "&Alfa", "Graf alfa", true, 0, 0},
    {"Viskozita", "[mPas]", "&Viskozita", "", true, 0, 0},
    {"Tepelná vodivost", "[W/mK]", "&Vlastnosti", "", true, 10, 60},
};
// Header rows 0 and 1 of the value table; column 0 holds the row index and has no title.
const char* const kNazvySloupcu[10] = {"",        "Teplota",   "Entalpie", "Kapacita",  "Vodivost",
                                       "Hustota", "Kontrakce", "Alfa",     "Viskozita", "Značka"};
const char* const kJednotkySloupcu[10] = {"",         "[°C]", "[J/kg]", "[J/kgK]", "[W/mK]",
                                          "[kg/m^3]", "[%]",  "[1/K]",  "[mPas]",  ""};
// Marks the solidus and liquidus lines so redraw can remove the old pair before drawing the new
// one.
const QString kTagFaze = QStringLiteral("faze");

constexpr int KodOdmitnuti = 238;
constexpr int KodUlozeno = 237;
constexpr int KodIni = 100;

QString Text(const char* s) {
    return QString::fromUtf8(s);
}

// printf "%w.de" with the given decimal separator, locale-free.
QString Exponent(double v, int width, int decimals, char sep) {
    char buf[64];
    // Scientific form with the requested digits after the point, then the separator and
    // right-justification: 1.5e-5 with 5 decimals and ',' gives "1,50000e-05", which already fills
    // width 11.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
    QString s = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    s.replace(QLatin1Char('.'), QLatin1Char(sep));
    return s.rightJustified(width);
}

// The steel in force into its settings sections and the settings file; a failed write is
// logged with its reason.
bool ulozDoIni(TDataGlobal& g) {
    // SaveToIni puts the material into the sections held in memory; Save then writes them to the
    // file and fills error when it fails.
    g.Material.SaveToIni(g.Storage());
    std::string error;
    if (g.Storage().Save(&error))
        return true;
    LogHlaseni(KodIni, "Chyba při ukládání konfigurace do INI souboru: " + error);
    return false;
}

} // namespace

// Takes indices 0 through Nteplot inclusive, so Nteplot+1 points per series. Viscosity values at
// or above BezViskozity are left out, and alfa is multiplied by 1000 before charting.
TGrafyMaterialu TFMaterial::GrafyMaterialu(const ToMaterial& m) {
    TGrafyMaterialu g;
    for (int i = 0; i <= m.Nteplot(); ++i) {
        const double T = m.GetTabTeplota(i);
        g.Vodivost.emplace_back(T, m.GetTabVodivost(i));
        g.Kapacita.emplace_back(T, m.GetTabKapacita(i));
        g.Hustota.emplace_back(T, m.GetTabHustota(i));
        g.Entalpie.emplace_back(T, m.GetTabEntalpie(i));
        if (m.GetTabViskozita(i) < BezViskozity)
            g.Viskozita.emplace_back(T, m.GetTabViskozita(i));
        g.Alfa.emplace_back(T, m.GetTabAlfa(i) * 1000.0);
        g.Kontrakce.emplace_back(T, m.GetTabKontrakce(i));
    }
    return g;
}

// Six cells per row (index, temperature, enthalpy, capacity, conductivity, density); with IDS data
// four more are added (contraction, alfa in exponent form, viscosity, tag), matching the ten
// columns of buildTable.
QStringList TFMaterial::RadekTabulky(const ToMaterial& m, int i, bool ids, char sep) {
    QStringList r{QString::number(i),
                  FixedText(m.GetTabTeplota(i), 7, 1, sep),
                  FixedText(m.GetTabEntalpie(i), 10, 1, sep),
                  FixedText(m.GetTabKapacita(i), 10, 2, sep),
                  FixedText(m.GetTabVodivost(i), 10, 2, sep),
                  FixedText(m.GetTabHustota(i), 10, 2, sep)};
    if (ids)
        r << FixedText(m.GetTabKontrakce(i), 10, 2, sep) << Exponent(m.GetTabAlfa(i), 11, 5, sep)
          << FixedText(m.GetTabViskozita(i), 10, 3, sep)
          << QString::fromStdString(m.GetTabZnacka(i));
    return r;
}

TFMaterial::TFMaterial(TDataGlobal& global, TModelDb* db, std::function<bool()> ulozit,
                       QWidget* parent)
    : QDialog(parent), g_(global), db_(db), ulozit_(std::move(ulozit)), kopie_(global.Material),
      sep_(global.Setting.DecSepChar()) {
    setObjectName(QStringLiteral("FMaterial"));
    setWindowTitle(QStringLiteral("Vlastnosti odlévaného materiálu"));
    setToolTip(QStringLiteral("Dialogový panel složící k zadání vlastností olévané oceli"));
    // The display locale carries the chosen decimal separator, so number fields show and read
    // values with it.
    setLocale(DisplayLocale(sep_));
    VyberSouboru = [this] {
        return SouborKOtevreni(this, QStringLiteral("Soubor IDS"),
                               QString::fromStdString(g_.Setting.AdrMaterial),
                               QStringLiteral("UM (*.um)"));
    };
    OtevriEditor = [this](TGraphEx& graf) { TFGraphEditor(graf, this).exec(); };
    buildControls();
    jakost_->setText(QString::number(kopie_.Znacka()));
    latentni_->setValue(kopie_.Latentni());
    soubor_->setText(QString::fromStdString(kopie_.FileName()));
    // IDS tables in force stay when their file cannot be read (they may have come with a
    // grade from the database); a file that can be read is read again.
    if (!kopie_.IDSYes()) {
        kopie_.Recompute(g_.Setting.AdrMaterial);
    } else {
        ToMaterial pokus = kopie_;
        if (pokus.Recompute(g_.Setting.AdrMaterial) && pokus.IDSYes())
            kopie_ = pokus;
    }
    fillFields();
    zobrazFazoveTeploty();
    ukazVolbu();
    fillGrades();
    redraw();
    // Slozeni is the index of the composition page, added first.
    stranky_->setCurrentIndex(Slozeni);
    resize(1100, 720);
    CentreOnScreen(this);
    // Set last, so cell changes fired while fillGrades fills the grade list during construction do
    // not load a grade.
    ready_ = true;
}

TFMaterial::~TFMaterial() = default;

void TFMaterial::buildControls() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildLeft());
    stranky_ = new QTabWidget;
    stranky_->setTabPosition(QTabWidget::South);
    stranky_->setToolTip(QStringLiteral("Vlastnosti odlévané oceli"));
    stranky_->addTab(stranaSlozeni(), QStringLiteral("&Složení"));
    stranky_->setTabToolTip(Slozeni, QStringLiteral("Skutečné chemické složení"));
    stranky_->addTab(stranaStandard(), QStringLiteral("&Standard"));
    buildCharts();
    buildTable();
    layout->addWidget(stranky_, 1);
}

QWidget* TFMaterial::buildLeft() {
    auto* panel = new QWidget;
    panel->setMaximumWidth(300);
    auto* l = new QVBoxLayout(panel);
    auto* skupina = new QGroupBox(QStringLiteral("Typ dat"));
    auto* sl = new QVBoxLayout(skupina);
    typDat_ = new QButtonGroup(this);
    const char* const polozky[] = {"Tabulka", "IDS Software"};
    // Button ids 0 (Tabulka) and 1 (IDS Software) are the values TypDatClick receives and
    // ukazVolbu checks.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(Text(polozky[i]));
        typDat_->addButton(b, i);
        sl->addWidget(b);
    }
    connect(typDat_, &QButtonGroup::idClicked, this,
            [this](int id) { RunGuarded([this, id] { TypDatClick(id); }); });
    auto* souborRadek = new QHBoxLayout;
    soubor_ = new QLineEdit;
    auto* vyber = new QToolButton;
    vyber->setText(QStringLiteral("…"));
    souborRadek->addWidget(soubor_);
    souborRadek->addWidget(vyber);
    sl->addLayout(souborRadek);
    connect(vyber, &QToolButton::clicked, this, [this] { vyberSouborDialogem(); });
    connect(soubor_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when focus leaves the field; the file is reloaded only when
        // the text differs from the copy's file name.
        if (soubor_->text().toStdString() != kopie_.FileName())
            RunGuarded([this] { SouborZmenen(soubor_->text()); });
    });
    l->addWidget(skupina);

    auto* f = new QFormLayout;
    jakost_ = new QLineEdit;
    jakost_->setReadOnly(true);
    f->addRow(QStringLiteral("Jakost"), jakost_);
    l->addLayout(f);
    jakosti_ = new QTableWidget(0, 2);
    jakosti_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Název")});
    jakosti_->setSelectionBehavior(QAbstractItemView::SelectRows);
    jakosti_->setSelectionMode(QAbstractItemView::SingleSelection);
    jakosti_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jakosti_->verticalHeader()->hide();
    jakosti_->horizontalHeader()->setStretchLastSection(true);
    // The first argument is the new current row; it is -1 when no cell is current, and that case
    // is skipped.
    connect(jakosti_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (ready_ && row >= 0)
            RunGuarded([this, row] { JakostVybrana(row); });
    });
    l->addWidget(jakosti_, 1);

    QPushButton* editGrafu =
        NewButton(QStringLiteral("&Edit grafu"), QStringLiteral("Editace parametrů grafu"));
    QPushButton* prepocet =
        NewButton(QStringLiteral("&Přepočet"), QStringLiteral("Přepočet vlastností materiálu"));
    connect(editGrafu, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { EditGrafuClick(); }); });
    connect(prepocet, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { PrepocetClick(); }); });
    AddOkStorno(
        l, this, QStringLiteral("Uložení materiálu"),
        QStringLiteral("Zrušení změn a zavření panelu"), [this] { OkClick(); },
        [this] { reject(); }, {editGrafu, prepocet});
    return panel;
}

QWidget* TFMaterial::stranaSlozeni() {
    auto* strana = new QWidget;
    auto* l = new QVBoxLayout(strana);
    l->addWidget(new QLabel(QStringLiteral("Chemické složení oceli [wt. %]")));
    auto* mrizka = new QGridLayout;
    for (int i = 0; i < PocetPrvkuEditoru; ++i) {
        // A whole per cent range: high-alloy grades reach tens of per cent of an element.
        prvky_[i] = NewFloatSpin(0.0, 100.0, 0.05, 3, sep_);
        auto* popis = new QLabel(Text(kPrvky[i].Popis));
        NameField(prvky_[i], popis->text());
        popis->setBuddy(prvky_[i]);
        // Nine rows per block, two grid columns per block: element i = 10 goes to row 1, label in
        // column 2 and spin box in column 3.
        const int sloupec = (i / 9) * 2;
        mrizka->addWidget(popis, i % 9, sloupec);
        mrizka->addWidget(prvky_[i], i % 9, sloupec + 1);
    }
    l->addLayout(mrizka);

    auto* f = new QFormLayout;
    nazev_ = new QLineEdit;
    nazev_->setReadOnly(true);
    f->addRow(QStringLiteral("Označení materiálu"), nazev_);
    skupina_ = NewIntSpin(0, 999, QStringLiteral("Skupina oceli"));
    NameField(skupina_, QStringLiteral("Skupina oceli"));
    f->addRow(QStringLiteral("&Skupina oceli"), skupina_);
    latentni_ = NewFloatSpin(0.0, 1e7, 1000.0, 2, sep_);
    NameField(latentni_, QStringLiteral("Latentní teplo [J/kg]"));
    f->addRow(QStringLiteral("&Latentní  teplot [J/kg]"), latentni_);
    // Shows the carbon equivalent that Přepočet computes; it is for display only.
    TCisloPole* cekv = NewFloatSpin(-100.0, 100.0, 0.001, 3, sep_);
    cekv->JenZobrazeni();
    cekv_ = cekv;
    f->addRow(QStringLiteral("&C [%]"), cekv_);
    l->addLayout(f);

    auto* faze = new QGroupBox(QStringLiteral("Fázové teploty"));
    auto* ff = new QFormLayout(faze);
    TCisloPole* solidus = NewFloatSpin(600.0, 1600.0, 1.0, 1, sep_);
    TCisloPole* likvidus = NewFloatSpin(600.0, 1600.0, 1.0, 1, sep_);
    for (TCisloPole* s : {solidus, likvidus})
        s->JenZobrazeni();
    solidus_ = solidus;
    likvidus_ = likvidus;
    ff->addRow(QStringLiteral("&Teplota solidu [°C]"), solidus_);
    ff->addRow(QStringLiteral("Teplota &liqidu [°C]"), likvidus_);
    l->addWidget(faze);

    auto* ocel = new QGroupBox(QStringLiteral("&Ocel"));
    auto* ol = new QHBoxLayout(ocel);
    auto* uhlikova = new QRadioButton(QStringLiteral("Uhlíková"));
    uhlikova->setChecked(true);
    ol->addWidget(uhlikova);
    ol->addWidget(new QRadioButton(QStringLiteral("Legovaná")));
    l->addWidget(ocel);
    l->addStretch(1);
    return strana;
}

QWidget* TFMaterial::stranaStandard() {
    auto* strana = new QWidget;
    auto* l = new QVBoxLayout(strana);
    l->addWidget(
        new QLabel(QStringLiteral("Standardní chemické složení oceli dané jakosti [wt. %]")));
    auto* mrizka = new QGridLayout;
    for (int i = 0; i < PocetPrvkuEditoru; ++i)
        for (int k = 0; k < 2; ++k) {
            // Disabled fields that fillFields fills with the grade's limits.
            auto* edit = new QLineEdit(QStringLiteral("0,000"));
            edit->setEnabled(false);
            standard_[2 * i + k] = edit;
            // Four grid columns per block, min then max: i = 10 with k = 1 gives row 1, label in
            // column 6 and field in column 7.
            const int sloupec = (i / 9) * 4 + 2 * k;
            mrizka->addWidget(new QLabel(Text(kPrvky[i].Standard) + (k ? "max" : "min")), i % 9,
                              sloupec);
            mrizka->addWidget(edit, i % 9, sloupec + 1);
        }
    l->addLayout(mrizka);
    l->addStretch(1);
    return strana;
}

void TFMaterial::buildCharts() {
    const QColor barvy[8] = {Qt::blue,     Qt::darkGreen,  Qt::darkMagenta, Qt::blue,
                             Qt::darkCyan, Qt::darkYellow, Qt::darkRed,     Qt::blue};
    for (int i = 0; i < 8; ++i) {
        const TGrafStrany& s = kGrafy[i];
        auto* graf = new TGraphEx;
        graf->SetDecSep(sep_);
        // Only the properties chart (index 7) shows a legend, as it alone carries several series.
        graf->SetLegend(i == 7 ? TGraphEx::TLegenda::Dole : TGraphEx::TLegenda::Skryta);
        graf->SetAxisTitle(graf->XAxis(), QStringLiteral("Teplota [°C]"));
        graf->SetAxisTitle(graf->YAxis(), Text(s.Nazev) + " " + Text(s.Jednotka));
        if (s.PevneX)
            graf->SetAxisRange(graf->XAxis(), 600.0, 1600.0);
        if (s.YMin != s.YMax)
            graf->SetAxisRange(graf->YAxis(), s.YMin, s.YMax);
        grafy_[i] = graf;
        const int strana = stranky_->addTab(graf, Text(s.Zalozka));
        stranky_->setTabToolTip(strana, Text(s.Napoveda));
        // The properties chart gets no single series here; its three series are added below.
        if (i < 7)
            rady_[i] = graf->AddLineSeries(Text(s.Nazev), barvy[i], 2.0);
    }
    // The properties chart: conductivity left, specific heat on an extra axis outside the
    // left one, density right.
    TGraphEx* g = grafy_[7];
    // A second left axis is added to the axis rect, beside the default left axis.
    QCPAxis* kapacita = g->Plot()->axisRect()->addAxis(QCPAxis::atLeft);
    g->SetAxisTitle(kapacita, QStringLiteral("Měrná tepelná kapacita [J/kgK]"));
    g->SetAxisRange(kapacita, 500.0, 1000.0);
    g->SetAxisTitle(g->Plot()->yAxis2, QStringLiteral("Hustota [kg/m^3]"));
    g->Plot()->yAxis2->setTickLabels(true);
    g->SetAxisRange(g->Plot()->yAxis2, 6000.0, 8000.0);
    vlastnosti_ = {
        g->AddLineSeries(QStringLiteral("Tepelná vodivost"), Qt::blue, 2.0),
        g->AddLineSeries(QStringLiteral("Měrná tepelná kapacita"), Qt::darkGreen, 2.0, kapacita),
        g->AddLineSeries(QStringLiteral("Hustota"), Qt::darkMagenta, 2.0, g->Plot()->yAxis2)};
}

void TFMaterial::buildTable() {
    tabulka_ = new QTableWidget(RadkuTabulky, 10);
    tabulka_->horizontalHeader()->hide();
    tabulka_->verticalHeader()->hide();
    tabulka_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tabulka_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 10; ++c) {
        tabulka_->setItem(0, c, new QTableWidgetItem(Text(kNazvySloupcu[c])));
        tabulka_->setItem(1, c, new QTableWidgetItem(Text(kJednotkySloupcu[c])));
        for (int r = 0; r < 2; ++r)
            tabulka_->item(r, c)->setBackground(palette().button());
    }
    const int strana = stranky_->addTab(tabulka_, QStringLiteral("&Tabulka"));
    stranky_->setTabToolTip(strana, QStringLiteral("Tabulka"));
}

void TFMaterial::fillGrades() {
    // Without a database the grade list stays empty.
    if (!db_)
        return;
    TDbRows rows;
    std::string error;
    if (!db_->SelectAll("MATERIAL", "ID", rows, error)) {
        LogHlaseni(800, "Nepodařilo se napojit na databázi materiálu");
        return;
    }
    jakosti_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TDbRow& row = rows[static_cast<std::size_t>(r)];
        auto* id = new QTableWidgetItem(QString::number(row.GetInt("ID")));
        // The grade is chosen by its number; its name need not be one.
        if (row.Has("CISELNAJKST") && !row.IsNull("CISELNAJKST"))
            id->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(row.GetInt("CISELNAJKST")));
        jakosti_->setItem(r, 0, id);
        jakosti_->setItem(r, 1,
                          new QTableWidgetItem(QString::fromStdString(row.GetString("NAZEV"))));
    }
    jakosti_->resizeColumnToContents(0);
}

QDoubleSpinBox* TFMaterial::PrvekEdit(TPrvek e) const {
    for (int i = 0; i < PocetPrvkuEditoru; ++i)
        if (kPrvky[i].Prvek == e)
            return prvky_[i];
    return nullptr;
}

QRadioButton* TFMaterial::TypDat(int item) const {
    return qobject_cast<QRadioButton*>(typDat_->button(item));
}

TGraphEx* TFMaterial::Graf(int page) const {
    // Page numbers map onto grafy_ by subtracting Vodivost; other pages give null.
    return page >= Vodivost && page <= Vlastnosti ? grafy_[page - Vodivost] : nullptr;
}

QCPGraph* TFMaterial::Rada(int page) const {
    // The properties page has a chart but no single series, so Rada stops below Vlastnosti.
    return page >= Vodivost && page < Vlastnosti ? rady_[page - Vodivost] : nullptr;
}

void TFMaterial::fillFields() {
    nazev_->setText(QString::fromStdString(kopie_.Nazev()));
    jakost_->setText(QString::number(kopie_.Znacka()));
    skupina_->setValue(kopie_.SkupinaOceli());
    for (int i = 0; i < PocetPrvkuEditoru; ++i) {
        const TPrvek e = kPrvky[i].Prvek;
        prvky_[i]->setValue(kopie_.Prvek(e));
        standard_[2 * i]->setText(FixedText(kopie_.PrvekMin(e), 0, 3, sep_));
        standard_[2 * i + 1]->setText(FixedText(kopie_.PrvekMax(e), 0, 3, sep_));
    }
}

// The data type and file shown are those in force in the working copy.
void TFMaterial::ukazVolbu() {
    const bool ids = kopie_.IDSYes();
    typDat_->button(ids ? 1 : 0)->setChecked(true);
    // The file field is editable only while IDS data are in force.
    soubor_->setEnabled(ids);
    soubor_->setText(QString::fromStdString(kopie_.FileName()));
}

void TFMaterial::nactiSlozeni() {
    for (int i = 0; i < PocetPrvkuEditoru; ++i)
        kopie_.SetPrvek(kPrvky[i].Prvek, prvky_[i]->value());
}

// Liquidus first: the solidus rule compares with the liquidus just stored.
void TFMaterial::zobrazFazoveTeploty() {
    likvidus_->setValue(kopie_.GetTlikvidus());
    solidus_->setValue(kopie_.GetTSolidus());
}

void TFMaterial::redraw() {
    // Charts, the table and the fields are all refreshed from the working copy.
    const TGrafyMaterialu body = GrafyMaterialu(kopie_);
    const std::vector<QPointF>* rady[7] = {&body.Vodivost, &body.Kapacita,  &body.Hustota,
                                           &body.Entalpie, &body.Kontrakce, &body.Alfa,
                                           &body.Viskozita};
    for (int i = 0; i < 7; ++i)
        SetSeriesPoints(rady_[i], *rady[i]);
    SetSeriesPoints(vlastnosti_[0], body.Vodivost);
    SetSeriesPoints(vlastnosti_[1], body.Kapacita);
    SetSeriesPoints(vlastnosti_[2], body.Hustota);
    const QString nazev = QString::fromStdString(kopie_.Nazev());
    for (int i = 0; i < 7; ++i)
        grafy_[i]->SetTitle(Text(kGrafy[i].Nazev) + " " + nazev);
    grafy_[7]->SetTitle(QStringLiteral("Termodynamické vlastnosti oceli ") + nazev);
    // Solidus and liquidus of the IDS data as red lines.
    const QPen cervena(Qt::red, 1);
    // Entalpie minus Vodivost turns the page number into the index of the enthalpy chart; the
    // properties chart gets the same two lines.
    for (TGraphEx* g : {grafy_[Entalpie - Vodivost], grafy_[7]}) {
        g->RemoveTagged(kTagFaze);
        for (double T : {kopie_.TSolidusIDS(), kopie_.TlikvidusIDS()})
            g->Tag(g->AddVLine(T, cervena), kTagFaze);
    }
    for (TGraphEx* g : grafy_)
        g->Replot();
    fillTable();
    fillFields();
}

void TFMaterial::fillTable() {
    const bool ids = kopie_.IDSYes();
    // Repaints are held off while the cells are written and turned back on afterwards.
    tabulka_->setUpdatesEnabled(false);
    // Value rows start at table row 2, below the two header rows; cells are created on first use
    // and reused afterwards.
    for (int i = 0; i <= kopie_.Nteplot(); ++i) {
        const QStringList radek = RadekTabulky(kopie_, i, ids, sep_);
        for (int c = 0; c < radek.size(); ++c) {
            QTableWidgetItem* item = tabulka_->item(i + 2, c);
            if (!item)
                tabulka_->setItem(i + 2, c, item = new QTableWidgetItem);
            item->setText(radek[c]);
        }
    }
    tabulka_->resizeColumnsToContents();
    tabulka_->setUpdatesEnabled(true);
}

void TFMaterial::TypDatClick(int item) {
    // Choosing table data clears the IDS flag, recomputes from the tables and refreshes everything
    // shown.
    if (item == 0) {
        kopie_.SetIDSYes(false);
        kopie_.Recompute(g_.Setting.AdrMaterial);
        redraw();
        ukazVolbu();
        zobrazFazoveTeploty();
        return;
    }
    // IDS data need a file: the one named, or one chosen now.
    QString soubor = soubor_->text();
    // With no file named, the user is asked for one; an empty answer leaves the copy as it was and
    // ukazVolbu resets the radio buttons and file field to it.
    if (soubor.isEmpty())
        soubor = VyberSouboru ? VyberSouboru() : QString();
    if (soubor.isEmpty()) {
        ukazVolbu();
        return;
    }
    SouborZmenen(soubor);
}

void TFMaterial::vyberSouborDialogem() {
    const QString soubor = VyberSouboru ? VyberSouboru() : QString();
    if (!soubor.isEmpty())
        RunGuarded([this, soubor] { SouborZmenen(soubor); });
}

// The file is read into a trial copy: only a complete read is put in force; otherwise
// the steel and the choice shown stay as they were.
void TFMaterial::SouborZmenen(const QString& fileName) {
    ToMaterial pokus = kopie_;
    pokus.SetFileName(fileName.toStdString());
    pokus.SetIDSYes(true);
    TZachytHlaseni zachyt;
    // Recompute can succeed yet leave IDSYes false; that case is logged as a missing file and
    // refused below.
    const bool precteno = pokus.Recompute(g_.Setting.AdrMaterial);
    if (precteno && !pokus.IDSYes())
        LogHlaseni(254, "Soubor IDS neexistuje: " + fileName.toStdString());
    if (!precteno || !pokus.IDSYes()) {
        // The steel shown stays the one before: the editor tells why.
        ShowRefusal(this, zachyt.Posledni().empty()
                              ? "Soubor IDS nenačten: " + fileName.toStdString()
                              : zachyt.Posledni());
        ukazVolbu();
        return;
    }
    // An empty text clears any refusal shown earlier.
    ShowRefusal(this, {});
    kopie_ = pokus;
    kopie_.CopySlozeniIDS();
    redraw();
    ukazVolbu();
    zobrazFazoveTeploty();
}

void TFMaterial::JakostVybrana(int row) {
    const QTableWidgetItem* item = jakosti_->item(row, 0);
    if (!db_ || !item)
        return;
    const QVariant znacka = item->data(Qt::UserRole);
    // Rows without a grade number carry no UserRole data and are refused here.
    if (!znacka.isValid()) {
        Refuse(this, nullptr, 235, "Ocel tohoto názvu neexistuje");
        return;
    }
    TZachytHlaseni zachyt;
    // A negative result counts as a failure, whose last captured message is shown; the copy is
    // redrawn either way, so the display follows whatever it now holds.
    const bool nacteno = kopie_.LoadZnacka(*db_, znacka.toInt()) >= 0;
    ShowRefusal(this, nacteno ? std::string() : zachyt.Posledni());
    kopie_.CopySlozeniIDS();
    redraw();
    ukazVolbu();
    zobrazFazoveTeploty();
}

void TFMaterial::PrepocetClick() {
    // Přepočet only reads the composition into the copy and shows the phase temperatures and
    // carbon equivalent; the charts are not redrawn.
    nactiSlozeni();
    zobrazFazoveTeploty();
    cekv_->setValue(kopie_.GetCekvivalent());
}

void TFMaterial::EditGrafuClick() {
    // The current page number selects the chart; the composition, standard and table pages give
    // null, and nothing opens.
    TGraphEx* graf = Graf(stranky_->currentIndex());
    if (graf && OtevriEditor)
        OtevriEditor(*graf);
}

void TFMaterial::OkClick() {
    // If any field is out of range the save is refused with code 238 and nothing changes.
    if (!FieldsInRange(this, KodOdmitnuti, "Materiál nezměněn: "))
        return;
    kopie_.SetLatentni(latentni_->value());
    nactiSlozeni();
    kopie_.SetSkupinaOceli(skupina_->value());
    g_.Material = kopie_;
    const bool doIni = ulozDoIni(g_);
    // A missing callback counts as success. The success message needs both saves to succeed, but
    // the dialog is accepted either way, as each failure is logged where it happens.
    const bool doDatabaze = !ulozit_ || ulozit_();
    if (doIni && doDatabaze)
        LogHlaseni(KodUlozeno, "Zapsán odlévaný materiál");
    accept();
}

void InstallMaterialEditor(TMain& main, TDataGlobal& global) {
    main.RegisterModalForm(QStringLiteral("AMaterial"), [&global](QWidget* parent) -> QDialog* {
        // The weak pointer is locked when the form opens; db is null when the module is gone or
        // not connected, and the save callback holds the shared pointer for as long as it exists.
        std::shared_ptr<TDMFIB> modul = global.ModelDb.lock();
        TModelDb* db = modul && modul->Connected() ? &modul->Db() : nullptr;
        return new TFMaterial(
            global, db,
            [modul, &global] {
                return SaveEdited(modul.get(), "Material", "ocel",
                                  [&global](TModelDb& db, std::string& e) {
                                      return global.Material.SaveToDB(db, &e);
                                  });
            },
            parent);
    });
}
