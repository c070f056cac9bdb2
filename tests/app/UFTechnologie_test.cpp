// The technology editor on the demo casting case: the heat id and number coupled only on
// OK and only by a changed number, refused heat ids and speeds, Storno, OK writing the
// TECHNOLOGIE row, the computed half, and the superheat page.
#include "app/UFTechnologie.h"

#include "EditorTestSupport.h"
#include "results/UtGraphEx.h"
#include "results/UtGraphLine.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

bool StejnaTechnologie(const TTechnology& a, const TTechnology& b) {
    return a.Meltage == b.Meltage && a.NuMeltage == b.NuMeltage && a.Sekvence == b.Sekvence &&
           a.PoradivSekvenci == b.PoradivSekvenci && a.Poradi == b.Poradi && a.TCast == b.TCast &&
           a.Level == b.Level && a.CastSpeed == b.CastSpeed && a.PravaYes == b.PravaYes &&
           a.OdlitaDelka == b.OdlitaDelka;
}

class FTechnologieTest : public EditorTest {
protected:
    std::unique_ptr<TFTechnologie> Otevri() {
        return std::make_unique<TFTechnologie>(*global, module.get());
    }
};

TEST_F(FTechnologieTest, LeavingTheHeatShowsAWholeNumberAndChangesNothingElse) {
    const TTechnology before = global->Technology;
    auto form = Otevri();
    const int cislo = form->CisloTavby()->value();
    EXPECT_EQ(cislo, 500001) << "the demo heat's six digits are not cut";
    form->Tavba()->setText(QStringLiteral("12a"));
    form->EditTavbaExit();
    EXPECT_EQ(form->CisloTavby()->value(), cislo);
    form->Tavba()->setText(QStringLiteral("345"));
    form->EditTavbaExit();
    EXPECT_EQ(form->CisloTavby()->value(), 345);
    EXPECT_TRUE(StejnaTechnologie(global->Technology, before)) << "nothing before OK";
    form->JvImgBtnOKClick();
    EXPECT_EQ(global->Technology.Meltage, "345");
    EXPECT_EQ(global->Technology.NuMeltage, 345);
}

TEST_F(FTechnologieTest, AChangedNumberRenamesTheHeatOnOkOnly) {
    global->Technology.Meltage = "A-17";
    auto form = Otevri();
    form->CisloTavby()->setFocus();
    form->JvImgBtnOKClick();
    EXPECT_EQ(global->Technology.Meltage, "A-17") << "an unchanged number leaves the id";

    auto second = Otevri();
    second->CisloTavby()->setValue(7);
    EXPECT_EQ(global->Technology.Meltage, "A-17");
    second->JvImgBtnOKClick();
    EXPECT_EQ(global->Technology.Meltage, "00007");
    EXPECT_EQ(global->Technology.NuMeltage, 7);
    EXPECT_EQ(TFTechnologie::MeltageZCisla(123456), "123456");
}

TEST_F(FTechnologieTest, BadHeatIdsAndAZeroSpeedAreRefused) {
    const TTechnology before = global->Technology;
    struct {
        QString Tavba;
        double Rychlost;
        int Kod;
    } const cases[] = {{QStringLiteral("../x"), 1.0, 1162},
                       {QStringLiteral("a/b"), 1.0, 1162},
                       {QStringLiteral(""), 1.0, 1162},
                       {QStringLiteral("a\tb"), 1.0, 1162},
                       {QStringLiteral("500002"), 0.0, 149}};
    for (const auto& c : cases) {
        messages.Clear();
        ResetPosledniHlaseni(); // the same refusal again is a new message here
        auto form = Otevri();
        form->Tavba()->setText(c.Tavba);
        form->Rychlost()->setValue(c.Rychlost);
        form->JvImgBtnOKClick();
        EXPECT_TRUE(messages.HasCode(c.Kod)) << c.Tavba.toStdString();
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_TRUE(StejnaTechnologie(global->Technology, before));
    }
    EXPECT_EQ(Rows("TECHNOLOGIE").front().GetString("TAVBA"), before.Meltage);
}

// The column TAVBA holds 50 characters whatever their bytes: such an id is saved and read
// back whole; one character more is refused at OK with the reason, and nothing is lost.
TEST_F(FTechnologieTest, HeatIdIsLimitedToWhatTheColumnHolds) {
    const QString dlouhe = QString(49, QChar(u'ž')) + QString::fromUtf8("\xF0\x9F\x94\xA5");
    auto form = Otevri();
    form->Tavba()->setText(dlouhe);
    form->JvImgBtnOKClick();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(global->Technology.Meltage, dlouhe.toStdString());
    EXPECT_EQ(Rows("TECHNOLOGIE").front().GetString("TAVBA"), dlouhe.toStdString());

    messages.Clear();
    const TTechnology before = global->Technology;
    auto druhy = Otevri();
    druhy->Tavba()->setText(dlouhe + QStringLiteral("a"));
    druhy->JvImgBtnOKClick();
    EXPECT_NE(druhy->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.HasPart(1162, "má 51 znaků, sloupec TAVBA databáze pojme nejvýše 50"));
    EXPECT_TRUE(StejnaTechnologie(global->Technology, before));
    EXPECT_EQ(Rows("TECHNOLOGIE").front().GetString("TAVBA"), before.Meltage);
}

TEST_F(FTechnologieTest, StornoAfterChangesLeavesTheTechnology) {
    const TTechnology before = global->Technology;
    auto form = Otevri();
    form->Tavba()->setText(QStringLiteral("777"));
    form->EditTavbaExit();
    form->CisloTavby()->setValue(8);
    form->Sekvence()->setValue(9);
    form->LiciTeplota()->setValue(1600);
    form->Rychlost()->setValue(1.5);
    form->Leva()->setChecked(true);
    form->JvImgBtnCancelClick();
    EXPECT_TRUE(StejnaTechnologie(global->Technology, before));
    EXPECT_EQ(Rows("TECHNOLOGIE").front().GetInt("NUTAVBA"), before.NuMeltage);
}

TEST_F(FTechnologieTest, OkWritesTheRecordWithTheLeftHalf) {
    global->Technology.PravaYes = false;
    auto form = Otevri();
    EXPECT_TRUE(form->Leva()->isChecked());
    EXPECT_EQ(form->Pager()->currentIndex(), 0);
    form->Rychlost()->setValue(0.85);
    form->Hladina()->setValue(120);
    form->OdlitaDelka()->setValue(12.345);
    form->JvImgBtnOKClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TDbRow row = Rows("TECHNOLOGIE").front();
    EXPECT_DOUBLE_EQ(row.GetDouble("RYCHLOST"), 0.85);
    EXPECT_DOUBLE_EQ(row.GetDouble("HLADINA"), 120);
    EXPECT_DOUBLE_EQ(row.GetDouble("ODLITADELKA"), 12.345);
    EXPECT_FALSE(row.GetFlag("POCITAPRAVOU"));
    EXPECT_FALSE(global->Technology.PravaYes);
}

TEST_F(FTechnologieTest, SuperheatPageShowsTheSpeedCurveAndTheRowsOfTheSlabThickness) {
    auto form = Otevri();
    // Demo steel group 2 on a 250 mm slab: 0.75 / 0.95 / 1.1 m/min at 40 / 25 / 15 °C.
    const auto* data = form->Series()->data().data();
    ASSERT_EQ(data->size(), 61);
    EXPECT_DOUBLE_EQ(data->at(0)->key, 0);
    EXPECT_DOUBLE_EQ(data->at(60)->key, 60);
    EXPECT_NEAR(data->at(25)->value, 0.95, 1e-9);
    EXPECT_NEAR(data->at(15)->value, 1.1, 1e-9);
    EXPECT_NEAR(data->at(40)->value, 0.75, 1e-9);
    EXPECT_LE(data->at(60)->value, data->at(0)->value) << "hotter steel is cast slower";
    const double superheat = global->Technology.TCast - global->Material.GetTlikvidus();
    ASSERT_GT(superheat, 0);
    EXPECT_NEAR(form->SuperheatLine()->Value(), superheat, 1e-9);
    QTableWidget* t = form->PrehratiTable();
    ASSERT_EQ(t->rowCount(), 4) << "heading and the three rows of 250 mm";
    EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("ID"));
    EXPECT_EQ(t->item(0, 11)->text(), QStringLiteral("PREHRATI_NIZKE"));
    EXPECT_EQ(t->item(2, 4)->text(), QStringLiteral("0,75"));
    EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
