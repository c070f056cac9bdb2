// The mould editor on the demo casting case: the values it opens with, the heat balance
// of the default water data computed from the editor's copy (shared mould and field left
// alone), zero flows, the powder list and distribution rows, Storno and OK, and
// "&Výpočet" while a calculation runs.
#include "app/UfMould.h"

#include "EditorTestSupport.h"
#include "app/UEditorPrvky.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Compares the water, oscillation and heat-result fields. The tests use it to show that the shared
// mould has not been changed by the editor.
bool StejnaVoda(const TMould& a, const TMould& b) {
    return a.TvVstupVr == b.TvVstupVr && a.TvVystupVr == b.TvVystupVr && a.PrutokVr == b.PrutokVr &&
           a.TvVstupMr == b.TvVstupMr && a.TvVystupMr == b.TvVystupMr && a.PrutokMr == b.PrutokMr &&
           a.TvVstupBokLv == b.TvVstupBokLv && a.TvVystupBokLv == b.TvVystupBokLv &&
           a.PrutokBokLv == b.PrutokBokLv && a.TvVstupBokPr == b.TvVstupBokPr &&
           a.TvVystupBokPr == b.TvVystupBokPr && a.PrutokBokPr == b.PrutokBokPr &&
           a.Amplituda == b.Amplituda && a.Frekvence == b.Frekvence && a.QVR == b.QVR &&
           a.QPr == b.QPr && a.HTCMR == b.HTCMR;
}

class FMouldTest : public EditorTest {
protected:
    // These sizes feed the balance: the 900 mm mould minus the 100 mm level gives 0.8 m of plate,
    // and the width gives 1.53 m.
    void SetUp() override {
        EditorTest::SetUp();
        global->Slab.Width = 1530;
        global->Slab.Height = 250;
        global->Stroj.CrystHeight = 900;
        global->Technology.Level = 100;
    }
    std::unique_ptr<TFMould> Otevri() {
        // The lambda reads running each time the editor asks, so a test sets the flag before
        // opening the form.
        return std::make_unique<TFMould>(*global, module.get(), [this] { return running; });
    }
    // The default plate water: 0 -> 5 °C, 2600 l/min wide plates, 600 l/min narrow ones.
    static void VychoziVoda(TFMould& form) {
        // Plates in the order wide Vr, wide Mr, narrow left, narrow right. Columns: 0 is inlet
        // temperature, 1 outlet temperature, 2 flow.
        const double flows[4] = {2600, 2600, 600, 600};
        for (int p = 0; p < 4; ++p) {
            form.Voda(p, 0)->setValue(0);
            form.Voda(p, 1)->setValue(5);
            form.Voda(p, 2)->setValue(flows[p]);
        }
    }
    bool running = false;
};

TEST_F(FMouldTest, OpensWithZeroBalanceTheLevelThePowdersAndTheDistributionRows) {
    auto form = Otevri();
    // Opening the editor logs 555.
    EXPECT_TRUE(messages.Has(555, "Otevřen panel editace krystalizátoru"));
    EXPECT_EQ(form->Pager()->currentIndex(), 0);
    for (int r = 0; r < 3; ++r)
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(form->Bilance(r, p)->text(), QStringLiteral("     0,000")) << r << p;
    EXPECT_EQ(form->Hladina()->text(), QStringLiteral("  100"));
    EXPECT_EQ(form->Qprasku()->text(), QStringLiteral("0,000"));
    EXPECT_EQ(form->Voda(0, 2)->value(), global->Mould.PrutokVr);
    EXPECT_EQ(form->Voda(3, 1)->value(), global->Mould.TvVystupBokPr);
    QTableWidget* prasky = form->Prasky();
    // Row 0 is the header; the three rows below it are powders.
    ASSERT_EQ(prasky->rowCount(), 4);
    EXPECT_EQ(prasky->item(0, 2)->text(), QStringLiteral("Název"));
    EXPECT_EQ(prasky->item(2, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(prasky->item(2, 2)->text(), QStringLiteral("Licí prášek pro peritektické oceli"));
    QTableWidget* roz = form->Rozlozeni();
    // Row 0 holds headers; the narrow side's rows begin at row 11.
    ASSERT_EQ(roz->rowCount(), 16);
    ASSERT_EQ(roz->columnCount(), 8);
    EXPECT_EQ(roz->item(0, 1)->text(), QStringLiteral("Z [mm]"));
    EXPECT_EQ(roz->item(0, 6)->text(), QStringLiteral("Bod E"));
    EXPECT_EQ(roz->item(1, 1)->text(), QStringLiteral("150,00"));
    EXPECT_EQ(roz->item(11, 2)->text(), QStringLiteral("1,36")) << "narrow side, row 1, point A";
    // The distribution table is read-only.
    EXPECT_EQ(roz->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(FMouldTest, BalanceOfTheDefaultWaterFromTheCopyLeavesTheSharedObjects) {
    const TMould before = global->Mould;
    global->ResetField();
    // A marked temperature shows afterwards whether the field was reset.
    global->TemperatureFile.SetT(1, 1, 1, 1234.5);
    auto form = Otevri();
    VychoziVoda(*form);
    form->JvImgBtn1Click();
    // rho c dT Q: 1000 * 4183 * 5 * 2600 / 60000 W per wide plate, 600 l/min per narrow one.
    EXPECT_EQ(form->Bilance(0, 0)->text(), QStringLiteral("   906,317"));
    EXPECT_EQ(form->Bilance(0, 1)->text(), QStringLiteral("   906,317"));
    EXPECT_EQ(form->Bilance(0, 2)->text(), QStringLiteral("   209,150"));
    EXPECT_EQ(form->Bilance(0, 3)->text(), QStringLiteral("   209,150"));
    // Over (900 - 100) mm of a 1530 mm plate, and 1350 K between strand and water.
    const double flux = 906316.6667 / (0.8 * 1.53);
    EXPECT_NEAR(form->Kopie().mQVR, flux, 0.1);
    EXPECT_NEAR(form->Kopie().HTCVR, flux / 1350, 1e-3);
    // Row 2 holds the coefficient, formatted like the other rows.
    EXPECT_EQ(form->Bilance(2, 0)->text(), FixedText(flux / 1350, 10, 3, ','));
    EXPECT_EQ(QString::fromUtf8(TFMould::BilanceRadky[2]),
              QStringLiteral("Součinitel přestup [W/m^2K]"));
    EXPECT_TRUE(StejnaVoda(global->Mould, before));
    EXPECT_EQ(global->TemperatureFile.GetT(1, 1, 1), 1234.5) << "the field is not reset";
}

TEST_F(FMouldTest, ZeroFlowsGiveAMessageAndNoInfinity) {
    auto form = Otevri();
    VychoziVoda(*form);
    form->JvImgBtn1Click();
    // Kept to show that the failed second calculation leaves the earlier result.
    const QString shown = form->Bilance(1, 0)->text();
    for (int p = 0; p < 4; ++p)
        form->Voda(p, 2)->setValue(0);
    form->JvImgBtn1Click();
    // All flows zero are refused with message 871 and no division.
    EXPECT_TRUE(messages.HasCode(871));
    EXPECT_EQ(form->Bilance(1, 0)->text(), shown) << "the last balance stays";
    for (int r = 0; r < 3; ++r)
        for (int p = 0; p < 4; ++p) {
            const QString t = form->Bilance(r, p)->text();
            EXPECT_FALSE(t.contains(QStringLiteral("inf")) || t.contains(QStringLiteral("nan")));
        }
}

TEST_F(FMouldTest, StornoChangesNothingAndOkAppliesEverythingForTheWriteBack) {
    const TMould before = global->Mould;
    auto form = Otevri();
    VychoziVoda(*form);
    form->Amplituda()->setValue(6);
    form->JvImgBtn1Click();
    // Storno after a computed balance still leaves the shared mould as it was and logs 556.
    form->JvImgBtnCancelClick();
    EXPECT_TRUE(messages.Has(556, "Zavřen panel editace krystalizátoru"));
    EXPECT_TRUE(StejnaVoda(global->Mould, before));

    auto second = Otevri();
    second->Voda(0, 0)->setValue(31.5);
    second->Voda(2, 2)->setValue(700);
    second->Frekvence()->setValue(150);
    // OK copies the editor's values into the shared mould and logs 557.
    second->JvImgBtnOKClick();
    EXPECT_TRUE(messages.HasCode(557));
    EXPECT_EQ(global->Mould.TvVstupVr, 31.5);
    EXPECT_EQ(global->Mould.PrutokBokLv, 700);
    EXPECT_EQ(global->Mould.Frekvence, 150);
    module->SaveModel();
    // After SaveModel, the narrow left plate's flow (plate 2) is stored in PRUTOK_LEVY.
    const TDbRow row = Rows("KRYSTALIZATOR").front();
    EXPECT_DOUBLE_EQ(row.GetDouble("TVODAVSTUP_VR"), 31.5);
    EXPECT_DOUBLE_EQ(row.GetDouble("PRUTOK_LEVY"), 700);
}

TEST_F(FMouldTest, TheBalanceWaitsForARunningCalculation) {
    running = true;
    auto form = Otevri();
    // While a calculation runs, "&Výpočet" is disabled.
    EXPECT_FALSE(form->ButtonVypocet()->isEnabled());
    VychoziVoda(*form);
    form->JvImgBtn1Click();
    // The click computes nothing, so the balance keeps its opening zeros.
    EXPECT_EQ(form->Bilance(0, 0)->text(), QStringLiteral("     0,000"));
}

} // namespace
