// The material editor on the demo casting case: the property table and charts, the grade
// chosen from the grade table by its number, the phase temperatures and carbon equivalent
// from the edited composition, IDS files that load or fail, Storno and OK, the action
// blocked while a calculation runs, and IDS tables reaching the solver at the next start.
#include "app/UFMaterial.h"

#include "AppTestSupport.h"
#include "app/UMain.h"
#include "app/UVypocet.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "results/UtGraphEx.h"
#include "support/FirebirdTestSupport.h"
#include "support/Psani.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small IDS file: two header lines, the skipped empty line, five data lines falling in
// temperature, the last below 600 °C. Viscosity 1e10 means "none".
const char* const kIds = "# zkusebni data\n"
                         "# C  = 0.1400 Si = 0.2100 Mn = 0.6200\n"
                         "\n"
                         "   1600.0  1300.0  0.820  35.0  7000.0  0.00  1.5e-05  1e10  TAVENINA\n"
                         "   1520.0  1200.0  0.820  35.0  7050.0  0.00  1.5e-05  6.0  LIQ\n"
                         "   1480.0  1000.0  0.700  30.0  7270.0  0.10  1.5e-05  1e10  SOL\n"
                         "   1000.0   700.0  0.680  28.0  7500.0  1.00  1.5e-05  1e10  GAMMA\n"
                         "    590.0   380.0  0.600  27.0  7700.0  1.50  1.2e-05  1e10  ALFA\n";

// The IDS data with a temperature that is not a number.
std::string Spatny() {
    std::string text = kIds;
    // "1480.0" occurs only on the SOL data line, and the replacement is also six characters long,
    // so only that temperature stops being a number while every column keeps its place.
    text.replace(text.find("1480.0"), 6, "14x0.0");
    return text;
}

// Every callback is empty, so the solver run in the last test gets a listener that ignores
// results, the end of the run and any error.
class TNic : public IKontiNotify {
public:
    void Vysledek() override {}
    void KonecVypoctu() override {}
    void ChybaVypoctu(const std::string&) override {}
    void Ukonceno(TEndReason) override {}
};

// The temporary folder, the program data, the database connection and a copy of the starting
// material are built once and shared by all tests, while each test gets its own message capture
// and callback count.
class MaterialEditor : public ::testing::Test {
protected:
    // Order matters here: the data object is created on the folder's path, the connection is made
    // from that data, and the copy of Material is taken afterwards so every test can restore the
    // same steel.
    static void SetUpTestSuite() {
        folder_ = new TTempFolder("material");
        UseProcessLockFolder();
        global_ = new TDataGlobal(folder_->Path(), "zorvida");
        db_ = new std::shared_ptr<TDMFIB>(ConnectModelDatabase(*global_));
        puvodni_ = new ToMaterial(global_->Material);
    }
    // The connection goes first and the folder last, after everything that was created on its
    // path.
    static void TearDownTestSuite() {
        delete db_;
        delete puvodni_;
        delete global_;
        delete folder_;
    }
    // An OK in an earlier test puts its steel in force, so the saved copy is put back before every
    // test.
    void SetUp() override {
        ASSERT_TRUE((*db_)->Connected());
        global_->Material = *puvodni_;
        ResetPosledniHlaseni();
    }
    // The callback counts each call in zmen_ and answers true. File picking is replaced by an
    // empty answer, so no file dialog opens and choosing IDS data does nothing until a test sets
    // its own picker.
    std::unique_ptr<TFMaterial> Editor() {
        auto f = std::make_unique<TFMaterial>(*global_, &(*db_)->Db(), [this] {
            ++zmen_;
            return true;
        });
        f->VyberSouboru = [] { return QString(); };
        return f;
    }
    // Writes the text into the suite's folder and returns its full path, ready for a picker or
    // SouborZmenen.
    std::string Soubor(const std::string& name, const std::string& text) {
        folder_->Write(name, text);
        return (folder_->Path() / name).string();
    }
    // Compares column 1 exactly and returns the first matching row, or -1 when no row has that
    // text.
    static int Radek(QTableWidget* grid, const QString& nazev) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text() == nazev)
                return r;
        return -1;
    }
    // A cell with no item reads as an empty string, so unfilled cells can be compared without a
    // null check.
    static QString Bunka(QTableWidget* t, int r, int c) {
        return t->item(r, c) ? t->item(r, c)->text() : QString();
    }

    static TTempFolder* folder_;
    static TDataGlobal* global_;
    static std::shared_ptr<TDMFIB>* db_;
    static ToMaterial* puvodni_;
    TMessageCapture zpravy_;
    int zmen_ = 0;
};
TTempFolder* MaterialEditor::folder_ = nullptr;
TDataGlobal* MaterialEditor::global_ = nullptr;
std::shared_ptr<TDMFIB>* MaterialEditor::db_ = nullptr;
ToMaterial* MaterialEditor::puvodni_ = nullptr;

TEST_F(MaterialEditor, FormulaTableFrom600To1600WithItsFormatsAndFieldsNotReadBackReadOnly) {
    // With IDS off, the table and charts come from the formulas.
    global_->Material.SetIDSYes(false);
    auto f = Editor();
    QTableWidget* t = f->TabulkaVlastnosti();
    // Two header rows (names at row 0, units at row 1) plus 1001 rows from 600 to 1600 °C, one
    // degree apart: row 2 is 600 °C with index 0 and row 1002 is 1600 °C with index 1000. The
    // conductivity chart has the same 1001 points.
    ASSERT_EQ(t->rowCount(), 1003);
    EXPECT_EQ(Bunka(t, 0, 2), "Entalpie");
    EXPECT_EQ(Bunka(t, 1, 5), "[kg/m^3]");
    // Known values of the display polynomials (latent heat 267900 J/kg, all solid at 600 °C).
    const QStringList prvni{"0", "  600,0", "  365649,0", "    728,05", "     36,41", "   7662,85"};
    const QStringList posledni{"1000",       " 1600,0",    " 1362780,2",
                               "    759,00", "     36,11", "   7194,52"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(Bunka(t, 2, c), prvni[c]) << c;
        EXPECT_EQ(Bunka(t, 1002, c), posledni[c]) << c;
    }
    // Columns 6 to 9 hold IDS values and stay empty while the formulas are in force.
    for (int c = 6; c < 10; ++c)
        EXPECT_TRUE(Bunka(t, 2, c).isEmpty()) << "IDS columns stay as they were";
    EXPECT_EQ(f->Rada(TFMaterial::Vodivost)->dataCount(), 1001);
    // Radio button 0 is the formula choice, and while it is checked the file field stays disabled.
    EXPECT_TRUE(f->TypDat(0)->isChecked());
    EXPECT_FALSE(f->SouborEdit()->isEnabled());
    for (QLineEdit* e : {f->JakostEdit(), f->NazevEdit()})
        EXPECT_TRUE(e->isReadOnly());
    for (QDoubleSpinBox* s : {f->SolidusEdit(), f->LikvidusEdit(), f->CekvivalentEdit()})
        EXPECT_TRUE(s->isReadOnly());
}

TEST_F(MaterialEditor, IdsFileFillsChartsTableAndPhaseLines) {
    auto f = Editor();
    // The picker still answers empty here, so the click must fall back to the formula choice.
    f->TypDat(1)->click();
    EXPECT_TRUE(f->TypDat(0)->isChecked()) << "no file chosen: the formulas stay in force";
    // The file is written only when the picker is called, that is, on the next click.
    f->VyberSouboru = [this] { return QString::fromStdString(Soubor("zkouska.um", kIds)); };
    f->TypDat(1)->click();
    ASSERT_TRUE(f->Kopie().IDSYes());
    EXPECT_TRUE(f->TypDat(1)->isChecked());
    EXPECT_TRUE(f->SouborEdit()->isEnabled());
    // The two header lines and the empty line are skipped, leaving the five data lines.
    ASSERT_EQ(f->Kopie().Nteplot(), 5);
    // Only the one viscosity below 1e10 is drawn; the other charts keep every row.
    QCPGraph* viskozita = f->Rada(TFMaterial::Viskozita);
    ASSERT_EQ(viskozita->dataCount(), 1);
    EXPECT_DOUBLE_EQ(viskozita->data()->at(0)->key, 1520.0);
    EXPECT_DOUBLE_EQ(viskozita->data()->at(0)->value, 6.0);
    EXPECT_EQ(f->Rada(TFMaterial::Hustota)->dataCount(), 6);
    EXPECT_EQ(f->Rada(TFMaterial::Alfa)->dataCount(), 6);
    // 0.015 is the file's 1.5e-05 multiplied by 1000.
    EXPECT_NEAR(f->Rada(TFMaterial::Alfa)->data()->at(3)->value, 0.015, 1e-15);
    // Row 4 (1520 °C) of the table, with the IDS columns.
    QTableWidget* t = f->TabulkaVlastnosti();
    // Row 6 is data index 4 after the two header rows. The file's 1200.0 on that line shows as
    // 1200000,0, a factor of 1000, and numbers are shown with a decimal comma.
    EXPECT_EQ(Bunka(t, 6, 1), " 1520,0");
    EXPECT_EQ(Bunka(t, 6, 2), " 1200000,0");
    EXPECT_EQ(Bunka(t, 6, 7), "1,50000e-05");
    EXPECT_EQ(Bunka(t, 6, 8), "     6,000");
    EXPECT_TRUE(Bunka(t, 6, 9).contains("LIQ"));
    // Red lines at the solidus and liquidus rows of the data.
    for (int page : {int(TFMaterial::Entalpie), int(TFMaterial::Vlastnosti)}) {
        std::vector<double> cary;
        // Only items tagged "faze" are collected. 1480 comes from the SOL line and 1520 from the
        // LIQ line, and they are expected in that order.
        for (QCPAbstractItem* item : f->Graf(page)->Tagged(QStringLiteral("faze")))
            cary.push_back(static_cast<TGraphLine*>(item)->Value());
        EXPECT_EQ(cary, (std::vector<double>{1480.0, 1520.0})) << page;
    }
    // 0.62 is the Mn value on the file's second header line.
    EXPECT_DOUBLE_EQ(f->PrvekEdit(TPrvek::Mn)->value(), 0.62) << "nominal composition copied";
}

TEST_F(MaterialEditor, FailedIdsLoadKeepsTableAndShowsTheChoiceInForce) {
    struct TPripad {
        const char* Nazev;
        std::string Soubor;
    };
    // The first path is never written, so that load fails on a missing file, and the second fails
    // on the non-numeric temperature.
    const TPripad pripady[] = {
        {"missing", (folder_->Path() / "neni.um").string()},
        {"malformed", Soubor("spatny.um", Spatny())},
    };
    for (const TPripad& p : pripady) {
        auto f = Editor();
        // These values are taken before the click so the failed load can be shown to change
        // nothing.
        const double vodivost = f->Kopie().GetTabVodivost(0);
        const int radku = f->Kopie().Nteplot();
        // Cleared for each case so that code 254 must come from this load.
        zpravy_.Clear();
        ResetPosledniHlaseni();
        // p outlives the editor, which is destroyed at the end of the same iteration.
        f->VyberSouboru = [&p] { return QString::fromStdString(p.Soubor); };
        f->TypDat(1)->click();
        EXPECT_TRUE(zpravy_.HasCode(254)) << p.Nazev;
        EXPECT_FALSE(f->Kopie().IDSYes()) << p.Nazev;
        EXPECT_TRUE(f->TypDat(0)->isChecked()) << p.Nazev;
        EXPECT_FALSE(f->SouborEdit()->isEnabled()) << p.Nazev;
        EXPECT_EQ(f->Kopie().Nteplot(), radku) << p.Nazev;
        EXPECT_EQ(f->Kopie().GetTabVodivost(0), vodivost) << p.Nazev;
        EXPECT_EQ(f->Kopie().FileName(), global_->Material.FileName()) << p.Nazev;
    }
}

TEST_F(MaterialEditor, GradeWithANameThatIsNoNumberIsChosenByItsGradeNumber) {
    auto f = Editor();
    // The grade is looked up by its name, and the ASSERT stops the test if the demo data lacks it.
    const int r = Radek(f->Jakosti(), QStringLiteral("S355J2"));
    ASSERT_GE(r, 0);
    f->Jakosti()->setCurrentCell(r, 0);
    // Selecting the row chooses the grade by its number 11523, and the grade field shows that
    // number, not the name.
    EXPECT_EQ(f->Kopie().Znacka(), 11523);
    EXPECT_EQ(f->Kopie().Nazev(), "S355J2");
    EXPECT_EQ(f->JakostEdit()->text(), "11523");
    EXPECT_TRUE(f->Kopie().IDSYes()) << "the grade's IDS data from the database";
    EXPECT_GT(f->Kopie().Nteplot(), 100);
    // The composition in the copy takes the grade's IDS values, and so does the Mn field.
    EXPECT_DOUBLE_EQ(f->Kopie().Mn(), f->Kopie().Mn_IDS());
    EXPECT_DOUBLE_EQ(f->PrvekEdit(TPrvek::Mn)->value(), f->Kopie().Mn_IDS());
    // All of this happens on the copy, and the material in force keeps its grade.
    EXPECT_NE(global_->Material.Znacka(), 11523) << "nothing in force before OK";
    EXPECT_FALSE(zpravy_.HasCode(999));
}

TEST_F(MaterialEditor, RecomputeUsesTheEditedCompositionAndCarbonEquivalentWaitsForIt) {
    auto f = Editor();
    // The carbon equivalent shows 0 until the first recompute.
    EXPECT_EQ(f->CekvivalentEdit()->value(), 0.0);
    // The default composition of a new steel: liquidus 1517.5825, solidus 1492.8135 °C,
    // carbon equivalent 0.1805.
    const std::pair<TPrvek, double> slozeni[] = {
        {TPrvek::C, 0.125},  {TPrvek::Si, 0.275}, {TPrvek::Mn, 0.55}, {TPrvek::P, 0.015},
        {TPrvek::S, 0.01},   {TPrvek::Ni, 0.15},  {TPrvek::Cu, 0.15}, {TPrvek::Cr, 0.125},
        {TPrvek::Al, 0.04},  {TPrvek::Mo, 0.04},  {TPrvek::N, 0.006}, {TPrvek::Nb, 0.03},
        {TPrvek::Ti, 0.025}, {TPrvek::V, 0.05},   {TPrvek::Ca, 0.0},  {TPrvek::B, 0.0},
        {TPrvek::O, 0.0},    {TPrvek::H, 0.0}};
    // All 18 elements are set, so no value left over from the starting steel enters the recompute.
    for (const auto& [e, v] : slozeni)
        f->PrvekEdit(e)->setValue(v);
    f->PrepocetClick();
    // The fields round to one decimal: 1517.5825 shows as 1517.6 and 1492.8135 as 1492.8, hence
    // the tight tolerance against the rounded values.
    EXPECT_NEAR(f->LikvidusEdit()->value(), 1517.6, 1e-9);
    EXPECT_NEAR(f->SolidusEdit()->value(), 1492.8, 1e-9);
    EXPECT_NEAR(f->CekvivalentEdit()->value(), 0.1805, 0.0006);
    EXPECT_DOUBLE_EQ(global_->Material.C(), puvodni_->C()) << "the steel only changes on OK";
}

TEST_F(MaterialEditor, StornoLeavesSteelAndSettingsAsTheyWere) {
    // The settings file and the stored grade are read before any edit so that after Storno they
    // can be compared, the file byte for byte.
    const std::string ini = ReadFileBytes(folder_->Path() / TDataGlobal::IniFileName);
    // The section path is set before each read, and it is set again for the second read after
    // Storno.
    global_->Storage().SetPath("INI\\Material");
    const int jakost = global_->Storage().ReadInteger("Jakost", -1);
    auto f = Editor();
    // Each edit here would change the steel if it reached it: another grade, a loaded IDS file,
    // the carbon content, the latent heat and a recompute.
    f->Jakosti()->setCurrentCell(Radek(f->Jakosti(), QStringLiteral("C45")), 0);
    f->SouborZmenen(QString::fromStdString(Soubor("storno.um", kIds)));
    f->PrvekEdit(TPrvek::C)->setValue(1.5);
    f->LatentniEdit()->setValue(1000.0);
    f->PrepocetClick();
    ASSERT_TRUE(f->Kopie().IDSYes());
    // reject() is the Storno path, and the callback count must stay at 0.
    f->reject();
    const ToMaterial& m = global_->Material;
    EXPECT_EQ(m.Znacka(), puvodni_->Znacka());
    EXPECT_EQ(m.Nazev(), puvodni_->Nazev());
    EXPECT_EQ(m.IDSYes(), puvodni_->IDSYes());
    EXPECT_EQ(m.FileName(), puvodni_->FileName());
    EXPECT_EQ(m.Slozeni(), puvodni_->Slozeni());
    EXPECT_EQ(m.Latentni(), puvodni_->Latentni());
    EXPECT_EQ(m.Nteplot(), puvodni_->Nteplot());
    EXPECT_EQ(ReadFileBytes(folder_->Path() / TDataGlobal::IniFileName), ini);
    global_->Storage().SetPath("INI\\Material");
    EXPECT_EQ(global_->Storage().ReadInteger("Jakost", -1), jakost);
    EXPECT_EQ(zmen_, 0);
}

TEST_F(MaterialEditor, OkPutsTheCopyInForceAndWritesTheSettingsSections) {
    auto f = Editor();
    // DC01 has the grade number 11321, which is checked below.
    f->Jakosti()->setCurrentCell(Radek(f->Jakosti(), QStringLiteral("DC01")), 0);
    f->PrvekEdit(TPrvek::Cr)->setValue(0.333);
    f->LatentniEdit()->setValue(250000.0);
    f->SkupinaEdit()->setValue(7);
    // OK puts the copy in force, calls the callback once and logs code 237.
    f->OkClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const ToMaterial& m = global_->Material;
    EXPECT_EQ(m.Znacka(), 11321);
    EXPECT_DOUBLE_EQ(m.Cr(), 0.333);
    EXPECT_DOUBLE_EQ(m.Latentni(), 250000.0);
    EXPECT_EQ(m.SkupinaOceli(), 7);
    EXPECT_EQ(zmen_, 1);
    EXPECT_EQ(m.Slozeni(), f->Kopie().Slozeni());
    EXPECT_EQ(m.Nazev(), f->Kopie().Nazev());
    EXPECT_TRUE(zpravy_.HasCode(237)) << "the save is logged";
    // A separate store reads the file back from disk, so the checks see what OK wrote there.
    TIniStore ulozeny((folder_->Path() / TDataGlobal::IniFileName).string());
    ASSERT_TRUE(ulozeny.Load());
    ulozeny.SetPath("INI\\Material");
    EXPECT_EQ(ulozeny.ReadInteger("Jakost", 0), 11321);
    EXPECT_EQ(ulozeny.ReadString("Nazev", ""), "DC01");
    // The composition and the latent heat sit in their own section, apart from the grade.
    ulozeny.SetPath("INI\\MaterialCompound");
    EXPECT_DOUBLE_EQ(ulozeny.ReadFloat("Cr", 0.0), 0.333);
    EXPECT_DOUBLE_EQ(ulozeny.ReadFloat("Latentni", 0.0), 250000.0);
}


// One out-of-range case: a label for the trace, a function that returns the field's spin box from
// an editor, and the text to type into it.
struct TMimoRozsah {
    const char* Pole;
    QAbstractSpinBox* (*Edit)(const TFMaterial&);
    const char* Text;
};
// Captureless lambdas convert to the plain function pointer in Edit.
const TMimoRozsah kMimoRozsah[] = {
    {"C", [](const TFMaterial& f) -> QAbstractSpinBox* { return f.PrvekEdit(TPrvek::C); }, "150"},
    {"latentní teplo", [](const TFMaterial& f) -> QAbstractSpinBox* { return f.LatentniEdit(); },
     "-1"},
    {"skupina", [](const TFMaterial& f) -> QAbstractSpinBox* { return f.SkupinaEdit(); }, "1000"},
};

TEST_F(MaterialEditor, OkRefusesAFieldOutOfRangeAndLeavesSteelAndSettings) {
    const std::string ini = ReadFileBytes(folder_->Path() / TDataGlobal::IniFileName);
    for (const TMimoRozsah& p : kMimoRozsah) {
        SCOPED_TRACE(p.Pole);
        zpravy_.Clear();
        auto f = Editor();
        f->show();
        Napis(p.Edit(*f), QString::fromLatin1(p.Text));
        f->OkClick();
        // The refusal shows as code 238 without 237, with the steel, the settings file and the
        // callback count left unchanged.
        EXPECT_NE(f->result(), QDialog::Accepted);
        EXPECT_TRUE(zpravy_.HasCode(238));
        EXPECT_FALSE(zpravy_.HasCode(237));
        const ToMaterial& m = global_->Material;
        EXPECT_EQ(m.Slozeni(), puvodni_->Slozeni());
        EXPECT_EQ(m.Latentni(), puvodni_->Latentni());
        EXPECT_EQ(m.SkupinaOceli(), puvodni_->SkupinaOceli());
        EXPECT_EQ(ReadFileBytes(folder_->Path() / TDataGlobal::IniFileName), ini);
        EXPECT_EQ(zmen_, 0);
    }
}

TEST_F(MaterialEditor, ChartEditorOnlyOnChartPages) {
    auto f = Editor();
    std::vector<TGraphEx*> otevreno;
    // OtevriEditor is replaced so that it records which chart would be opened instead of opening
    // an editor.
    f->OtevriEditor = [&](TGraphEx& g) { otevreno.push_back(&g); };
    // Five pages are tried, but only Kapacita and Vlastnosti open the editor, and their charts are
    // expected in that order.
    for (int page : {int(TFMaterial::Slozeni), int(TFMaterial::Standard), int(TFMaterial::Kapacita),
                     int(TFMaterial::Vlastnosti), int(TFMaterial::Tabulka)}) {
        f->Stranky()->setCurrentIndex(page);
        f->EditGrafuClick();
    }
    EXPECT_EQ(otevreno, (std::vector<TGraphEx*>{f->Graf(TFMaterial::Kapacita),
                                                f->Graf(TFMaterial::Vlastnosti)}));
}

TEST_F(MaterialEditor, ActionBlockedWhileACalculationRuns) {
    TMain main(*global_);
    // The main window gets the editor through InstallMaterialEditor, and then the action named
    // AMaterial follows SetCalculationRunning both ways.
    InstallMaterialEditor(main, *global_);
    QAction* a = main.Action(QStringLiteral("AMaterial"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    main.SetCalculationRunning(true);
    EXPECT_FALSE(a->isEnabled());
    main.SetCalculationRunning(false);
    EXPECT_TRUE(a->isEnabled());
}

TEST_F(MaterialEditor, IdsFileOfTheDemoDataReachesTheSolverAtTheNextStart) {
    TDbRows rows;
    std::string error;
    // Grade 11375 is read straight from the MATERIAL table, and its DATA text becomes an IDS file
    // in the test folder.
    ASSERT_TRUE(
        (*db_)->Db().Select("MATERIAL", {{"CISELNAJKST", std::int64_t{11375}}}, "ID", rows, error))
        << error;
    ASSERT_EQ(rows.size(), 1u);
    const std::string soubor = Soubor("11375.um", rows[0].GetString("DATA"));
    {
        // The editor lives only in this block, so it is destroyed after OK and before the solver
        // starts.
        auto f = Editor();
        f->SouborZmenen(QString::fromStdString(soubor));
        ASSERT_TRUE(f->Kopie().IDSYes());
        f->OkClick();
    }
    ToMaterial& m = global_->Material;
    ASSERT_TRUE(m.IDSYes());
    ASSERT_GT(m.Nteplot(), 100);
    // The IDS conductivity of the melt differs from the formula's: the solver must have the
    // table's.
    ASSERT_GT(std::abs(m.InterpolVodivost(1560.0) - m.ComputeVodivost(1560.0)), 5.0);
    // The slab is saved here and put back at the end because global_ is shared with the other
    // tests.
    TSlab slab = global_->Slab;
    // A small grid of 6 x 5 x 161 nodes keeps the run short, and ComputeSpacing must succeed
    // before the solver starts.
    global_->Slab.nw = 6;
    global_->Slab.nh = 5;
    global_->Slab.nz = 161;
    ASSERT_TRUE(global_->Slab.ComputeSpacing());
    TNic notify;
    {
        // The solver lives in its own block so it is destroyed before the slab is restored. It
        // starts with a step of 2.0 and one thread.
        TVypocet vypocet(*global_, notify);
        TVypocetVolby volby;
        volby.VypKrok = 2.0;
        volby.Vlakna = 1;
        ASSERT_TRUE(vypocet.Start(volby));
        // The model's conductivity at 1560 °C must equal the table's value, which differs from the
        // formula's by more than 5.
        EXPECT_NEAR(vypocet.Model()->GetVodivost(1560.0), m.InterpolVodivost(1560.0), 1e-9);
        vypocet.StopAndWait();
    }
    global_->Slab = slab;
}

} // namespace
