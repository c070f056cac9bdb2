// The secondary-cooling editor on the demo casting case: OK writing the 13 circuits and the
// temperatures, Storno after changes, the curve flows (interpolated and bounded, shown in
// the edits), a missing curve, the six curve points, flows above the edit's design limit,
// and circuits the cooling does not hold.
#include "app/UFSekundarni.h"

#include "EditorTestSupport.h"
#include "results/UtGraphEx.h"

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Collects the flow of every listed circuit in list order, so whole states can be compared as one
// vector.
std::vector<double> Prutoky(const TSekudarniChlazeni& s) {
    std::vector<double> p;
    for (int i = 0; i < s.OkruhuVSeznamu(); ++i)
        p.push_back(s.GetItem(i).GetPrutok());
    return p;
}

class FSekundarniTest : public EditorTest {
protected:
    // Each call builds a new editor over the fixture's shared model.
    std::unique_ptr<TFSekundarni> Otevri() {
        return std::make_unique<TFSekundarni>(*global, module.get());
    }
    // Circuit 1 gets a curve of four points, 100 to 400 l/min from 0.6 to 1.2 m/min,
    // bounded to 150..250 l/min.
    void CtyriBody() {
        TSekudarniChlazeni& s = global->SekudarniChlazeni;
        // Points 5 and 6 get speed 0 and flow 0, so only the first four points carry data: 100,
        // 200, 300 and 400 l/min at 0.6, 0.8, 1.0 and 1.2 m/min.
        const double v[6] = {0.6, 0.8, 1.0, 1.2, 0, 0};
        for (int j = 0; j < 6; ++j)
            s.SetKrivkaBod(0, j, v[j], j < 4 ? 100.0 * (j + 1) : 0.0);
        s.SetKrivkaMeze(0, 150, 250);
    }
};

TEST_F(FSekundarniTest, OkWritesThirteenRowsAndTheTemperatures) {
    // The demo case holds 13 circuits. OK writes all 13 rows to SEKUNDAR, and the edited circuit
    // (index 6) is written with 77.5.
    ASSERT_EQ(global->SekudarniChlazeni.OkruhuVSeznamu(), 13);
    auto form = Otevri();
    form->Okruh(6)->click();
    EXPECT_EQ(form->AktualniOkruh(), 6);
    form->Prutok()->setValue(77.5);
    form->Tvody()->setValue(25);
    form->Tokoli()->setValue(45);
    form->JvImgBtnOKClick();
    EXPECT_TRUE(messages.Has(150, "Sekundární chlazení uloženo"));
    const TDbRows rows = Rows("SEKUNDAR");
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_DOUBLE_EQ(rows[6].GetDouble("PRUTOK"), 77.5);
    EXPECT_EQ(global->SekudarniChlazeni.Tvody, 25);
    EXPECT_EQ(global->SekudarniChlazeni.Tokoli, 45);
}

TEST_F(FSekundarniTest, StornoAfterChangesLeavesTheCooling) {
    const TSekudarniChlazeni& s = global->SekudarniChlazeni;
    const std::vector<double> before = Prutoky(s);
    const double tvody = s.Tvody;
    auto form = Otevri();
    form->Okruh(2)->click();
    form->Prutok()->setValue(11);
    form->Okruh(4)->click();
    form->Korekce()->setValue(0.5);
    form->Tvody()->setValue(tvody + 3);
    // Flows are edited on two circuits, along with a correction, a temperature and a curve press.
    // After Storno none of them has reached the model or the stored row, and circuit 4's
    // correction is still 1.0.
    form->ButtonKrivkaClick();
    form->JvImgBtnCancelClick();
    EXPECT_EQ(Prutoky(s), before);
    EXPECT_EQ(s.Tvody, tvody);
    EXPECT_EQ(s.GetItem(4).GetKorekce(), 1.0);
    EXPECT_DOUBLE_EQ(Rows("SEKUNDAR")[2].GetDouble("PRUTOK"), before[2]);
}

TEST_F(FSekundarniTest, TheShownCircuitReceivesItsCurveFlow) {
    global->Technology.CastSpeed = 1.0;
    auto form = Otevri();
    form->Prutok()->setValue(12);
    form->ButtonKrivkaClick();
    // Curve 1 of circuit 1 for 250 mm: 561 l/min at 0.9 and 639 l/min at 1.1 m/min.
    EXPECT_DOUBLE_EQ(form->Prutok()->value(), 600.0) << "above the edit's design limit of 500";
    form->JvImgBtnOKClick();
    EXPECT_DOUBLE_EQ(global->SekudarniChlazeni.GetItem(0).GetPrutok(), 600.0);
    EXPECT_DOUBLE_EQ(Rows("SEKUNDAR")[0].GetDouble("PRUTOK"), 600.0);
    // Circuit 2: 56.1 at 0.9 and 63.9 at 1.1 m/min.
    EXPECT_NEAR(global->SekudarniChlazeni.GetItem(1).GetPrutok(), 60.0, 1e-9);
}

TEST_F(FSekundarniTest, AMissingCurveLogs451AndTheHeldCurvesGiveBoundedFlows) {
    CtyriBody();
    struct {
        double Speed;
        double Flow;
    } const cases[] = {{0.7, 150.0}, {0.9, 250.0}, {1.1, 250.0}, {0.85, 225.0}};
    for (const auto& c : cases) {
        global->Technology.CastSpeed = c.Speed;
        auto form = Otevri();
        // Curve 99 does not exist, so each press must log 451 and leave the held curve in the copy
        // unchanged.
        form->ChladiciKrivka()->setValue(99);
        messages.Clear();
        ResetPosledniHlaseni(); // the same message again is a new one here
        form->ButtonKrivkaClick();
        EXPECT_TRUE(messages.Has(451, "Uvedená chladicí křivka neexistuje"));
        EXPECT_NEAR(form->Prutok()->value(), c.Flow, 1e-9) << c.Speed;
        EXPECT_EQ(form->Kopie().GetKrivkaV(0, 1), 0.8) << "the held curve stays";
    }
}

TEST_F(FSekundarniTest, TheCurveOfTheShownCircuitShowsAllSixPoints) {
    auto form = Otevri();
    form->Okruh(1)->click();
    QTableWidget* t = form->KrivkaTable();
    // The table has one heading column and six point columns. Row 1 holds speeds with two
    // decimals, and row 2 holds flows padded to a width of six with one decimal.
    ASSERT_EQ(t->rowCount(), 3);
    ASSERT_EQ(t->columnCount(), 7);
    // Circuit 2 of curve 1: 0.5 .. 1.5 m/min, 40.5 .. 79.5 l/min.
    EXPECT_EQ(t->item(1, 1)->text(), QStringLiteral("0,50"));
    EXPECT_EQ(t->item(1, 3)->text(), QStringLiteral("0,90"));
    EXPECT_EQ(t->item(2, 3)->text(), QStringLiteral("  56,1"));
    EXPECT_EQ(t->item(2, 6)->text(), QStringLiteral("  79,5"));
    EXPECT_EQ(form->Series()->data()->size(), 6);
    form->Okruh(0)->click();
    // Choosing circuit 1 rewrites the same table, and the Y axis is widened so that 795 stays
    // inside its range.
    EXPECT_EQ(t->item(2, 6)->text(), QStringLiteral(" 795,0"));
    EXPECT_GE(form->Chart()->YAxis()->range().upper, 795.0) << "the curve stays in view";
}

TEST_F(FSekundarniTest, CircuitsTheCoolingDoesNotHoldAreDisabled) {
    // A cooling with only five circuits: only the first five circuit buttons are enabled, and
    // choosing circuit 9 disables the flow edit.
    TSekudarniChlazeni few;
    for (int i = 0; i < 5; ++i)
        few.Add().SetPrutok(10.0 * i);
    global->SekudarniChlazeni = few;
    auto form = Otevri();
    for (int i = 0; i < TFSekundarni::PocetOkruhu; ++i)
        EXPECT_EQ(form->Okruh(i)->isEnabled(), i < 5) << i;
    form->VyberOkruh(9);
    EXPECT_FALSE(form->Prutok()->isEnabled());
    form->ButtonKrivkaClick();
    form->JvImgBtnOKClick();
    // OK does not write anything here, so no 150 is logged and the table keeps the demo case's 13
    // rows.
    EXPECT_FALSE(messages.HasCode(150)) << "thirteen rows cannot be written";
    EXPECT_EQ(Rows("SEKUNDAR").size(), 13u);
}

} // namespace
