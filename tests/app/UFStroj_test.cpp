// The machine editor on the demo casting case: the six inspection tables (empty faces, a
// face of twelve spray rows, read-only cells), "Proud číslo" refused outside its bounds, OK saving
// the machine with 147, the machine workbook read into the copy only (and not at all with a
// strand number the field cannot hold), Storno after every change,
// and OK refused while a calculation runs.
#include "app/UFStroj.h"

#include "EditorTestSupport.h"
#include "support/Psani.h"
#include "support/XlsxTestSupport.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

bool StejnyStroj(const TStroj& a, const TStroj& b) {
    // Compares the machine fields the editor can change. Two machines match only when every one of
    // these fields is equal.
    return a.Name == b.Name && a.Radius == b.Radius && a.CrystHeight == b.CrystHeight &&
           a.StraightPart == b.StraightPart && a.CurvePart == b.CurvePart &&
           a.UppCrystPart == b.UppCrystPart && a.Burning == b.Burning && a.Angle == b.Angle &&
           a.Strand == b.Strand && a.NSegmentu == b.NSegmentu;
}

class FStrojTest : public EditorTest {
protected:
    std::unique_ptr<TFStroj> Otevri() {
        // The lambda reads running each time it is called, so a test can set running after the
        // editor is open and OK sees the value current at the click.
        return std::make_unique<TFStroj>(*global, module.get(), [this] { return running; });
    }
    bool running = false;
};

TEST_F(FStrojTest, TablesShowEveryRowOfEachFaceAndStayReadOnly) {
    // The spray plan and rolls are emptied first, so the row counts below depend only on what this
    // test adds.
    global->OstrikPlan = TOstrikPlan{};
    global->Valce = TValce{};
    for (int i = 0; i < 12; ++i) {
        TOstrik& o = global->OstrikPlan.Add(MalyR);
        o.SetZ(1000 + 100 * i);
        o.SetPocetTrysek(i);
        o.SetTryska("T" + std::to_string(i));
    }
    global->Valce.Add(Bok).SetPrumer(230.5);
    auto form = Otevri();
    EXPECT_EQ(form->Pager()->currentIndex(), 0);
    EXPECT_EQ(form->Pager()->count(), 8);
    // 14 is two heading rows plus twelve sprays. The other faces have only their two heading rows,
    // and the single roll added on Bok gives face 2 a third row.
    const int rows[3] = {14, 2, 2};
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(form->Ostriky(f)->rowCount(), rows[f]) << f;
        EXPECT_EQ(form->Valce(f)->rowCount(), f == 2 ? 3 : 2) << f;
    }
    QTableWidget* malyR = form->Ostriky(0);
    EXPECT_EQ(malyR->item(0, 1)->text(), QStringLiteral("Souřadnice"));
    EXPECT_EQ(malyR->item(1, 1)->text(), QStringLiteral("[mm]"));
    // Row 13 holds the last spray, index 11: Z is 1000 + 100 × 11 = 2100, it has 11 nozzles and
    // the nozzle name "T11".
    EXPECT_EQ(malyR->item(13, 0)->text(), QStringLiteral("11"));
    EXPECT_EQ(malyR->item(13, 1)->text(), QStringLiteral("2100"));
    EXPECT_EQ(malyR->item(13, 3)->text(), QStringLiteral("11"));
    EXPECT_EQ(malyR->item(13, 4)->text(), QStringLiteral("T11"));
    EXPECT_EQ(form->Valce(2)->item(2, 3)->text(), QStringLiteral("230,5"));
    for (QTableWidget* t : {malyR, form->Valce(2), form->Segmenty()}) {
        // The three tables refuse editing in two ways: the view has no edit triggers, and the
        // cells lack the editable flag.
        EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(t->item(2, 1)->flags() & Qt::ItemIsEditable);
    }
    QTableWidget* seg = form->Segmenty();
    // One heading row plus one row per segment.
    ASSERT_EQ(seg->rowCount(), global->Stroj.NSegmentu + 1);
    EXPECT_EQ(seg->item(0, 2)->text(), QStringLiteral("Souřadnice"));
    EXPECT_EQ(seg->item(1, 1)->text(), QString::fromStdString(global->Stroj.GetNazevSegmentu(0)));
}

TEST_F(FStrojTest, OkSavesTheMachineAndRefusesAStrandOutsideOneToTen) {
    auto form = Otevri();
    form->show();
    const int strand = global->Stroj.Strand;
    for (const int typed : {0, 11}) {
        SCOPED_TRACE(typed);
        // Napis types the text in, so 0 and 11 stay in the box as typed. OK then refuses them,
        // names the value in the duvodOdmitnuti label, and leaves Strand as it was.
        Napis(form->Proud(), QString::number(typed));
        EXPECT_EQ(form->Proud()->value(), typed) << "kept as typed";
        form->JvImgBtnOKClick();
        EXPECT_NE(form->result(), QDialog::Accepted);
        auto* duvod = form->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
        ASSERT_NE(duvod, nullptr);
        EXPECT_TRUE(duvod->text().contains(QStringLiteral("Proud číslo: hodnota %1").arg(typed)))
            << duvod->text().toStdString();
        EXPECT_EQ(global->Stroj.Strand, strand);
    }
    // 10 is the upper bound and is accepted. Rozmer(0) is the radius, and it is saved together
    // with the strand and name, both in the model and in the STROJ row.
    Napis(form->Proud(), QStringLiteral("10"));
    form->Rozmer(0)->setValue(9000);
    form->Nazev()->setText(QStringLiteral("Stroj 2"));
    form->JvImgBtnOKClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Has(147, "Zapsány rozměry stroje"));
    EXPECT_EQ(global->Stroj.Radius, 9000);
    EXPECT_EQ(global->Stroj.Strand, 10);
    const TDbRow row = Rows("STROJ").front();
    EXPECT_EQ(row.GetString("NAZEV"), "Stroj 2");
    EXPECT_DOUBLE_EQ(row.GetDouble("POLOMER"), 9000);
    EXPECT_EQ(row.GetInt("PROUD"), 10);

    // Unchanged controls save the machine again.
    messages.Clear();
    ResetPosledniHlaseni(); // the same text again is a new message here
    const TStroj before = global->Stroj;
    auto again = Otevri();
    // Opening a new editor and pressing OK with nothing changed logs 147 again and leaves every
    // compared field as it was.
    again->JvImgBtnOKClick();
    EXPECT_TRUE(messages.HasCode(147));
    EXPECT_TRUE(StejnyStroj(global->Stroj, before));
}

TEST_F(FStrojTest, TheWorkbookFillsTheCopyAndCountsOnlyOnOk) {
    global->Setting.SouborStroj = std::string(ZORVIDA_TEST_DATA) + "/workbooks/openpyxl_stroj.xlsx";
    const TStroj before = global->Stroj;
    auto form = Otevri();
    form->Rozmer(2)->setValue(1234);
    // Reading the workbook logs 905 and fills only the form's controls, replacing the typed
    // dimension. Cancel then leaves both the model and the stored row as they were.
    form->JvImgBtnXlsClick();
    EXPECT_TRUE(messages.HasCode(905));
    EXPECT_EQ(form->Nazev()->text(), QStringLiteral("Kontilití 3"));
    EXPECT_EQ(form->Proud()->value(), 4);
    form->JvImgBtnCancelClick();
    EXPECT_TRUE(StejnyStroj(global->Stroj, before));
    EXPECT_EQ(Rows("STROJ").front().GetString("NAZEV"), before.Name);

    auto second = Otevri();
    second->JvImgBtnXlsClick();
    // A second editor reads the workbook and presses OK, and only this makes the name and strand 4
    // reach the model and the PROUD column.
    second->JvImgBtnOKClick();
    EXPECT_EQ(global->Stroj.Name, "Kontilití 3");
    EXPECT_EQ(global->Stroj.Strand, 4);
    EXPECT_EQ(Rows("STROJ").front().GetInt("PROUD"), 4);
}

TEST_F(FStrojTest, AWorkbookWithoutADimensionChangesNothing) {
    // The curved part's cell of this workbook is empty: nothing is taken from it.
    global->Setting.SouborStroj = std::string(ZORVIDA_TEST_DATA) + "/stroj.xls";
    const TStroj before = global->Stroj;
    auto form = Otevri();
    form->Rozmer(1)->setValue(700);
    const QString nazev = form->Nazev()->text();
    form->JvImgBtnXlsClick();
    // The empty cell is named in message 906, no 905 is logged, and the typed dimension and the
    // name are not touched.
    EXPECT_TRUE(messages.HasPart(906, "!B8 je prázdná"));
    EXPECT_FALSE(messages.HasCode(905));
    EXPECT_EQ(form->Rozmer(1)->value(), 700) << "the edits stay as typed";
    EXPECT_EQ(form->Nazev()->text(), nazev);
    form->JvImgBtnCancelClick();
    EXPECT_TRUE(StejnyStroj(global->Stroj, before));
}

TEST_F(FStrojTest, AStrandNumberTheFieldCannotHoldChangesNothing) {
    std::string rows =
        R"(<row r="3"><c r="B3" t="inlineStr"><is><t>Kontilití 3</t></is></c></row>)";
    for (int r = 4; r <= 10; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) +
                "\"><v>850</v></c></row>";
    rows += R"(<row r="11"><c r="B11"><v>1e10</v></c></row>)";
    const auto soubor = folder.Path() / "proud.xlsx";
    ASSERT_TRUE(xlsxtest::WriteXlsx(soubor, {{"Stroj", rows}}));
    global->Setting.SouborStroj = soubor.string();
    const TStroj before = global->Stroj;
    auto form = Otevri();
    const int proud = form->Proud()->value();
    form->JvImgBtnXlsClick();
    EXPECT_TRUE(messages.HasPart(906, "buňka Stroj!B11 neobsahuje celé číslo od 1 do 10"));
    EXPECT_FALSE(messages.HasCode(905));
    EXPECT_EQ(form->Proud()->value(), proud);
    // The strand is refused and the name from row 3 is not taken either, so a rejected cell stops
    // the whole read.
    EXPECT_NE(form->Nazev()->text(), QStringLiteral("Kontilití 3"));
    // OK then saves the machine as it was before, with its old strand.
    form->JvImgBtnOKClick();
    EXPECT_TRUE(StejnyStroj(global->Stroj, before));
    EXPECT_EQ(Rows("STROJ").front().GetInt("PROUD"), before.Strand);
}

TEST_F(FStrojTest, AMissingWorkbookAndOkDuringACalculationChangeNothing) {
    global->Setting.SouborStroj = (folder.Path() / "chybí.xls").string();
    const TStroj before = global->Stroj;
    auto form = Otevri();
    form->Rozmer(1)->setValue(700);
    // A missing file logs 904 and keeps the typed edits.
    form->JvImgBtnXlsClick();
    EXPECT_TRUE(messages.HasCode(904));
    EXPECT_EQ(form->Rozmer(1)->value(), 700) << "the edits stay as typed";
    // While a calculation runs, OK logs 151, the dialog is not accepted, and the machine is not
    // saved, so no 147 is logged.
    running = true;
    form->JvImgBtnOKClick();
    EXPECT_TRUE(messages.HasCode(151));
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(StejnyStroj(global->Stroj, before));
    EXPECT_FALSE(messages.HasCode(147));
}

} // namespace
