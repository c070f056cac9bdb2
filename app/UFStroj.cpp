/*
 * Runs the machine editor: a tab pager whose first page edits the dimensions, name and strand
 * number, followed by read-only tables of segments, and of spray rows and rolls for each of three
 * faces. The constructor copies the global machine into kopie_ and fills every page, the segments
 * from the copy and the sprays and rolls from the global spray plan and roll list. Loading the
 * workbook reads into a copy of kopie_ off the GUI thread and replaces kopie_ only on success. OK
 * refuses while a calculation runs or a field fails runnable, then writes the dimensions page into
 * kopie_, assigns it to the global machine, saves it and closes.
 */
#include "app/UFStroj.h"

#include "app/UApplication.h"
#include "app/UEditorPrvky.h"
#include "app/UPrubehPrace.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoZachytHlaseni.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Message codes: 147 logs a saved machine, 151 refuses OK during a calculation, 152 refuses a
// field value.
constexpr int KodUlozeno = 147;
constexpr int KodBehemVypoctu = 151;
constexpr int KodOdmitnuti = 152;

// One dimension edit: caption shown above the spin, its tooltip, upper bound and step. The lower
// bound is always 0 in buildRozmer.
struct TRozmerDef {
    const char* Caption;
    const char* Hint;
    double Max;
    double Step;
};
// In the order of TFStroj::Rozmer.
const TRozmerDef kRozmery[TFStroj::PocetRozmeru] = {
    {"Poloměr R [mm]", "Poloměr kontilití [mm]", 20000, 100},
    {"Výška krystalizátoru [mm]", "Výška krystalizátoru [mm]", 5000, 10},
    {"Rovná část [mm]", "Rovná klec [mm]", 20000, 100},
    {"Zakřivená část [mm]", "Křivková část [mm]", 20000, 100},
    {"Horní část krystalizátoru [mm]", "Horní část krystalizátoru [mm]", 5000, 10},
    {"Volná část [mm]", "Volná část [mm]", 20000, 100},
    {"Úhel [°]", "Úhel obloukové části", 90, 1}};

// Face index 0..2 selects both the side type and its name, so the two arrays must keep the same
// order as the spray and roll tab arrays.
const TSideType kFaces[3] = {MalyR, VelkyR, Bok};
const char* const kFaceNames[3] = {"malý", "velký", "bok"};

// Headings (row 0) and units (row 1) of the spray and roll tables.
const char* const kOstrikHlavicky[11][2] = {
    {"", ""},           {"Souřadnice", "[mm]"}, {"Vyosení", "[mm]"},  {"Počet trysek", ""},
    {"Tryska", ""},     {"Okruh", ""},          {"Rozteč", "[mm]"},   {"Vzdálenost", "[mm]"},
    {"Experiment", ""}, {"T okolí", "[°C]"},    {"T povrchu", "[°C]"}};
const char* const kValecHlavicky[8][2] = {{"", ""},
                                          {"Souřadnice", "[mm]"},
                                          {"Délka", "[mm]"},
                                          {"Průměr", "[mm]"},
                                          {"Alfa", "[W/m^2K]"},
                                          {"T válce", "[°C]"},
                                          {"T okolí", "[°C]"},
                                          {"Zůžení", "[mm]"}};

// Column c takes h[c][0] in row 0 and h[c][1] in row 1, so data rows of these tables start at row
// 2.
template <std::size_t N> void headings(QTableWidget* t, const char* const (&h)[N][2]) {
    for (int c = 0; c < static_cast<int>(N); ++c)
        for (int r = 0; r < 2; ++r)
            SetCell(t, r, c, QString::fromUtf8(h[c][r]));
}

// One row of texts from column 0 on.
void row(QTableWidget* t, int r, const QStringList& cells) {
    // Writes only as many columns as the list has and leaves any later columns as they are.
    for (int c = 0; c < cells.size(); ++c)
        SetCell(t, r, c, cells[c]);
}
} // namespace

TFStroj::TFStroj(TDataGlobal& global, TDMFIB* module, std::function<bool()> running,
                 QWidget* parent)
    : QDialog(parent), g_(global), module_(module), running_(std::move(running)),
      kopie_(global.Stroj) {
    setObjectName(QStringLiteral("FStroj"));
    setWindowTitle(QStringLiteral("Nastavení stroje kontilití"));
    // Page order: 0 dimensions, 1 segments, 2 to 4 sprays, 5 to 7 rolls. The tooltip calls use
    // page indexes 0 and 1 or count() - 1, the page just added.
    pager_ = NewPager();
    pager_->addTab(buildRozmer(), QStringLiteral("&Rozměr"));
    pager_->setTabToolTip(0, QStringLiteral("Základní rozměry"));
    segmenty_ = NewReadOnlyTable(3, 1);
    segmenty_->setToolTip(QStringLiteral("Nastavení segmentů"));
    pager_->addTab(segmenty_, QStringLiteral("&Segmenty"));
    pager_->setTabToolTip(1, QStringLiteral("Segmenty"));
    const QString ostrikTaby[3] = {QStringLiteral("&Ostřik malý"), QStringLiteral("Ostřik &velký"),
                                   QStringLiteral("Ostřik &bok")};
    const QString valecTaby[3] = {QStringLiteral("&Válce malý"), QStringLiteral("Válce v&elký"),
                                  QStringLiteral("Válce &bok")};
    for (int f = 0; f < 3; ++f) {
        ostriky_[static_cast<std::size_t>(f)] = NewReadOnlyTable(11, 2);
        pager_->addTab(ostriky_[static_cast<std::size_t>(f)], ostrikTaby[f]);
        pager_->setTabToolTip(pager_->count() - 1,
                              QStringLiteral("Ostřik %1").arg(QString::fromUtf8(kFaceNames[f])));
    }
    for (int f = 0; f < 3; ++f) {
        valce_[static_cast<std::size_t>(f)] = NewReadOnlyTable(8, 2);
        pager_->addTab(valce_[static_cast<std::size_t>(f)], valecTaby[f]);
        pager_->setTabToolTip(pager_->count() - 1,
                              QStringLiteral("Válce %1").arg(QString::fromUtf8(kFaceNames[f])));
    }

    // The XLS button is handed to AddOkStorno as an extra button beside OK and Storno. Its click
    // runs through RunGuarded.
    xls_ = NewButton(QStringLiteral("&XLS načti"), QString::fromUtf8(HintOK));
    connect(xls_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { JvImgBtnXlsClick(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pager_);
    const TOkStorno b = AddOkStorno(
        layout, this, QString::fromUtf8(HintOK), QString::fromUtf8(HintStorno),
        [this] { JvImgBtnOKClick(); }, [this] { JvImgBtnCancelClick(); }, {xls_});
    ok_ = b.Ok;
    storno_ = b.Storno;

    // Filling comes after every page and table exists, because each fill function dereferences its
    // widgets.
    fillRozmer();
    fillSegmenty();
    for (int f = 0; f < 3; ++f) {
        fillOstriky(f);
        fillValce(f);
    }
    pager_->setCurrentIndex(0);
    setFixedSize(900, 520);
    CentreOnScreen(this);
}

QWidget* TFStroj::buildRozmer() {
    // Decimal separator of the settings, used by every float spin on this page.
    const char sep = g_.Setting.DecSepChar();
    auto* page = new QWidget;
    QGridLayout* grid = NewEditGrid(page, 3);
    nazev_ = new QLineEdit;
    grid->addWidget(CaptionAbove(QStringLiteral("Název stroje"), nazev_), 0, 0, 1, 2);
    // The name takes row 0. Dimension i goes to row 1 + i / 3 and column i % 3, so the angle (i =
    // 6) lands at row 3, column 0, and the strand spin takes the cell beside it.
    for (int i = 0; i < PocetRozmeru; ++i) {
        const TRozmerDef& d = kRozmery[i];
        rozmery_[static_cast<std::size_t>(i)] =
            NewFloatSpin(0, d.Max, d.Step, 1, sep, QString::fromUtf8(d.Hint));
        grid->addWidget(
            CaptionAbove(QString::fromUtf8(d.Caption), rozmery_[static_cast<std::size_t>(i)]),
            1 + i / 3, i % 3);
    }
    // The strand number lies within one to ten: OK refuses a typed one outside.
    proud_ =
        NewIntSpin(TStroj::MinStrand, TStroj::MaxStrand, QStringLiteral("Zadání číslo proudu"));
    grid->addWidget(CaptionAbove(QStringLiteral("Proud číslo"), proud_), 3, 1);
    return page;
}

// Pointers into s in the order of kRozmery, so filling and taking share one mapping. They are
// valid only while s lives. The indices 0, 1 and 6 in runnable depend on this order.
std::array<double*, TFStroj::PocetRozmeru> TFStroj::rozmerPole(TStroj& s) const {
    return {&s.Radius,       &s.CrystHeight, &s.StraightPart, &s.CurvePart,
            &s.UppCrystPart, &s.Burning,     &s.Angle};
}

void TFStroj::fillRozmer() {
    nazev_->setText(QString::fromStdString(kopie_.Name));
    const auto pole = rozmerPole(kopie_);
    for (int i = 0; i < PocetRozmeru; ++i)
        rozmery_[static_cast<std::size_t>(i)]->setValue(*pole[static_cast<std::size_t>(i)]);
    proud_->setValue(kopie_.Strand);
}

void TFStroj::takeRozmer(TStroj& s) const {
    s.Name = nazev_->text().toStdString();
    const auto pole = rozmerPole(s);
    for (int i = 0; i < PocetRozmeru; ++i)
        *pole[static_cast<std::size_t>(i)] = rozmery_[static_cast<std::size_t>(i)]->value();
    s.Strand = proud_->value();
}

void TFStroj::fillSegmenty() {
    const char sep = g_.Setting.DecSepChar();
    // The segment count is clamped to 0..MaxSegmentu before rows are made. Row 0 holds the
    // headings, so NSegmentu 5 gives 6 rows with segment i in row i + 1.
    const int n = std::clamp(kopie_.NSegmentu, 0, TStroj::MaxSegmentu);
    SetTableRows(segmenty_, n + 1);
    row(segmenty_, 0, {QString(), QStringLiteral("Popis segmentu"), QStringLiteral("Souřadnice")});
    for (int i = 0; i < n; ++i)
        row(segmenty_, i + 1,
            {QString::number(i), QString::fromStdString(kopie_.GetNazevSegmentu(i)),
             PlainFloat(kopie_.GetKotaEnd(i), sep)});
    segmenty_->resizeColumnsToContents();
}

// Sprays come from the global spray plan, not from kopie_, so a workbook read into the copy does
// not change these pages. Item i goes to row i + 2. The "Experiment" column (8) is left empty.
void TFStroj::fillOstriky(int face) {
    const char sep = g_.Setting.DecSepChar();
    QTableWidget* t = ostriky_[static_cast<std::size_t>(face)];
    const TSideType f = kFaces[face];
    const int n = g_.OstrikPlan.GetCount(f);
    SetTableRows(t, n + 2);
    headings(t, kOstrikHlavicky);
    for (int i = 0; i < n; ++i) {
        const TOstrik& o = g_.OstrikPlan.GetItem(i, f);
        row(t, i + 2,
            {QString::number(i), PlainFloat(o.GetZ(), sep), PlainFloat(o.GetVyoseni(), sep),
             QString::number(o.GetPocetTrysek()), QString::fromStdString(o.GetTryska()),
             QString::number(o.GetOkruh()), PlainFloat(o.GetRoztec(), sep),
             PlainFloat(o.GetVzdalenost(), sep), QString(), PlainFloat(o.GetTOkoli(), sep),
             PlainFloat(o.GetTPovrch(), sep)});
    }
    t->resizeColumnsToContents();
}

// Rolls come from the global roll list. Item i goes to row i + 2, and the "Zůžení" column (7) is
// left empty.
void TFStroj::fillValce(int face) {
    const char sep = g_.Setting.DecSepChar();
    QTableWidget* t = valce_[static_cast<std::size_t>(face)];
    const TSideType f = kFaces[face];
    const int n = g_.Valce.GetCount(f);
    SetTableRows(t, n + 2);
    headings(t, kValecHlavicky);
    for (int i = 0; i < n; ++i) {
        const TValec& v = g_.Valce.GetItem(i, f);
        row(t, i + 2,
            {QString::number(i), PlainFloat(v.GetZ(), sep), PlainFloat(v.GetDelka(), sep),
             PlainFloat(v.GetPrumer(), sep), PlainFloat(v.GetAlfa(), sep),
             PlainFloat(v.GetTvalce(), sep), PlainFloat(v.GetTOkoli(), sep), QString()});
    }
    t->resizeColumnsToContents();
}

void TFStroj::JvImgBtnXlsClick() {
    // Into the copy: the workbook's values count only on OK.
    // Read on a thread of its own with progress and Storno: a workbook may be large.
    TStroj s = kopie_;
    // The file name and the copy are taken on the GUI thread. The worker lambda touches only s,
    // the flags and the strings it captures by reference.
    const std::string soubor = g_.Setting.SouborStroj;
    bool nacteno = false;
    std::string odmitnuti;
    const bool dokonceno =
        PracujSPrubehem(this, QStringLiteral("Načítám sešit stroje…"), [&](TPrubehPrace& p) {
            // Captures messages raised on the reading thread, so the last one can be shown as the
            // reason for a refusal.
            TZachytHlaseni zachyt; // of the thread that reads
            // Progress is forwarded to p.Pokracuj, and its result is returned to the loader as the
            // signal whether to go on.
            nacteno = s.LoadFromXls(
                soubor, [&p](std::uint64_t h, std::uint64_t c) { return p.Pokracuj(h, c); });
            odmitnuti = zachyt.Posledni();
            // Fallback text for a load that failed without raising any message.
            if (!nacteno && odmitnuti.empty())
                odmitnuti = "Sešit stroje " + soubor + " nenačten";
        });
    // An unfinished run (for instance after Storno) shows nothing and leaves kopie_ as it was.
    if (!dokonceno)
        return;
    // A refused workbook is told in the editor too: its fields, unchanged, are no import.
    ShowRefusal(this, nacteno ? std::string() : odmitnuti);
    if (!nacteno)
        return;
    // Only the copy's pages are refreshed: the spray and roll tables show global data, which the
    // workbook does not touch.
    kopie_ = s;
    fillRozmer();
    fillSegmenty();
}

// Checks run in this order: ranges of all fields, a non-blank name after trimming, then a positive
// radius, mould height and angle. The first failure refuses with code 152 and stops.
bool TFStroj::runnable() {
    const std::string nezmeneno = "Rozměry stroje nezměněny: ";
    if (!FieldsInRange(this, KodOdmitnuti, nezmeneno))
        return false;
    if (nazev_->text().trimmed().isEmpty()) {
        Refuse(this, nazev_, KodOdmitnuti, nezmeneno + "stroj musí mít název");
        return false;
    }
    // Radius, mould height and angle: the strand's geometry needs each of them.
    for (int i : {0, 1, 6}) {
        QDoubleSpinBox* pole = rozmery_[static_cast<std::size_t>(i)];
        // Written as !(value > 0) so that zero, negatives and NaN are all refused.
        if (!(pole->value() > 0)) {
            Refuse(this, pole, KodOdmitnuti,
                   nezmeneno + FieldName(pole).toStdString() + " musí být kladný");
            return false;
        }
    }
    return true;
}

void TFStroj::JvImgBtnOKClick() {
    // running_ may be empty, in which case no calculation check is made. The check comes first so
    // nothing is taken or saved during a run.
    if (running_ && running_()) {
        Refuse(this, nullptr, KodBehemVypoctu, "Rozměry stroje nelze měnit během výpočtu");
        return;
    }
    if (!runnable())
        return;
    // The edits go into kopie_ first, so the copy that is assigned to the global machine includes
    // any workbook values read earlier.
    takeRozmer(kopie_);
    g_.Stroj = kopie_;
    // The log entry is written only when SaveEdited reports success. The global machine is already
    // replaced and the dialog is accepted either way.
    if (SaveEdited(module_, "Stroj", "stroj",
                   [this](TModelDb& db, std::string& e) { return g_.Stroj.SaveToDB(db, &e); }))
        LogHlaseni(KodUlozeno, "Zapsány rozměry stroje");
    accept();
}

void TFStroj::JvImgBtnCancelClick() {
    reject();
}
