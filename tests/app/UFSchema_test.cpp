// The schema page: it names the machine, slab, heat, steel and speed of the case, writes
// numbers with the display separator (C 0.18 as "0,180"), takes the liquidus and solidus
// through the steel's getters, shows the circuit flows and leaves missing circuits empty,
// keeps its labels apart on the picture, and follows the model after every modal form.
#include "app/UFSchema.h"

#include "AppTestSupport.h"
#include "app/UMain.h"
#include "app/Udglobal.h"

#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own temporary folder and a fresh model built in it, so no test sees
        // another's data.
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        // Circuit index i gets the flow 10 × (i + 1) + 0.3, so the first circuit holds 10.3 and
        // the thirteenth 130.3; these are the "10,3" and "130,3" the first test expects in
        // JvEditOk1 and JvEditOk13.
        for (int i = 0; i < TSekudarniChlazeni::PocetOkruhu; ++i)
            global->SekudarniChlazeni.Add().SetPrutok(10.0 * (i + 1) + 0.3);
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
};

TEST_F(SchemaTest, ShowsWhichMachineSlabHeatSteelAndSpeedAreLoaded) {
    global->Stroj.Name = "Licí stroj 2";
    global->Stroj.Strand = 3;
    global->Slab.Width = 1200;
    global->Slab.Height = 220;
    global->Technology.Meltage = "T40512";
    global->Technology.CastSpeed = 1.25;
    global->Technology.TCast = 1552.4;
    global->Material.SetNazev("S355J2");
    // The page is built only after the model is filled, so its labels show these values from the
    // start without a Refresh.
    TFSchema schema(*global);

    struct TCase {
        const char* Control;
        const char* Text;
    };
    // Each case pairs a control name with its expected text, and the name is streamed on failure.
    // The cases fix the formats: TCast 1552.4 shows with no decimals as "1552", the width 1200
    // shows with one decimal as "1200,0", and CastSpeed 1.25 shows with two decimals as "1,25".
    for (const TCase& c :
         {TCase{"JvLabelStroj", "Stroj Licí stroj 2, proud 3"},
          TCase{"JvLabelBrama", "Brama 1200 × 220 mm"}, TCase{"JvLabelTavba", "Tavba T40512"},
          TCase{"JvLabelZnacka", "Značka S355J2"}, TCase{"JvLabelVlici", "Rychlost 1,25 m/min"},
          TCase{"JvLabelTlici", "Tlicí: 1552 °C"}, TCase{"JvLabelWidth", "1200,0"},
          TCase{"JvLabelHeight", "220,0"}, TCase{"JvEditOk1", "10,3"},
          TCase{"JvEditOk13", "130,3"}})
        EXPECT_EQ(schema.Text(QLatin1String(c.Control)).toStdString(), c.Text) << c.Control;
}

TEST_F(SchemaTest, CompositionUsesTheDisplaySeparator) {
    global->Material.SetC(0.18);
    global->Material.SetCa(0.0025);
    struct TCase {
        const char* DecSep;
        const char* C;
        const char* Ca;
    };
    // A new page is built for each case after DecSep is set, so each page reads its own separator.
    // Ca 0.0025 at three decimals shows as "0,003". An empty DecSep gives the same text as ",", so
    // the comma is what the page falls back to.
    for (const TCase& c : {TCase{",", "0,180", "0,003"}, TCase{".", "0.180", "0.003"},
                           TCase{"", "0,180", "0,003"}}) {
        global->Setting.DecSep = c.DecSep;
        TFSchema schema(*global);
        EXPECT_EQ(schema.Text(QStringLiteral("JvEditC")).toStdString(), c.C) << c.DecSep;
        EXPECT_EQ(schema.Text(QStringLiteral("JvEditCa")).toStdString(), c.Ca) << c.DecSep;
        // The composition edits only display the steel and cannot be typed into.
        EXPECT_TRUE(schema.findChild<QLineEdit*>(QStringLiteral("JvEditC"))->isReadOnly());
    }
}

TEST_F(SchemaTest, LiquidusAndSolidusFollowTheComposition) {
    global->Material.SetC(0.05);
    TFSchema schema(*global);
    const QString nizkyUhlik = schema.Text(QStringLiteral("JvLabelTl"));
    const QString solidus = schema.Text(QStringLiteral("JvLabelTs"));
    global->Material.SetC(0.60);
    // The texts are read at C 0.05, then C is raised to 0.60 and only Refresh is called. Both
    // labels must change, so the page computes the liquidus and solidus again on Refresh and does
    // not keep the values it had when built.
    schema.Refresh();
    EXPECT_TRUE(nizkyUhlik.startsWith(QStringLiteral("T likvidus ")));
    EXPECT_NE(schema.Text(QStringLiteral("JvLabelTl")), nizkyUhlik);
    EXPECT_NE(schema.Text(QStringLiteral("JvLabelTs")), solidus);
    // After the page has read it, the stored liquidus equals the getter's value, which is the sign
    // the message relies on.
    EXPECT_EQ(global->Material.StoredTlikvidus(), global->Material.GetTlikvidus())
        << "the page read the liquidus through the getter";
}

TEST_F(SchemaTest, MissingCircuitsStayEmpty) {
    // A second model in its own subfolder with a single circuit: circuit 1 shows "55,5", while
    // circuits 2 and 13 show an empty string rather than a zero.
    TDataGlobal bezOkruhu(folder.Path() / "bez", "zorvida");
    bezOkruhu.SekudarniChlazeni.Add().SetPrutok(55.5);
    TFSchema schema(bezOkruhu);
    EXPECT_EQ(schema.Text(QStringLiteral("JvEditOk1")), QStringLiteral("55,5"));
    EXPECT_EQ(schema.Text(QStringLiteral("JvEditOk2")), QString());
    EXPECT_EQ(schema.Text(QStringLiteral("JvEditOk13")), QString());
}

TEST_F(SchemaTest, LabelsStayApartAndOnThePicture) {
    global->Stroj.Name = "Dolmira";
    global->Material.SetNazev("11 375");
    TFSchema schema(*global);
    const QRect page(0, 0, TFSchema::PageWidth, TFSchema::PageHeight);
    const auto controls = schema.Controls();
    // At least 41 controls are required, so the checks below cannot pass on an empty or nearly
    // empty map.
    ASSERT_GT(controls.size(), 40);
    for (auto a = controls.cbegin(); a != controls.cend(); ++a) {
        EXPECT_TRUE(page.contains(a.value()->geometry())) << a.key().toStdString();
        // Starting b at std::next(a) checks each pair once and never compares a control with
        // itself.
        for (auto b = std::next(a); b != controls.cend(); ++b)
            EXPECT_FALSE(a.value()->geometry().intersects(b.value()->geometry()))
                << a.key().toStdString() << " and " << b.key().toStdString();
    }
    // Rotated labels stand upright, the others lie flat.
    for (const char* name : {"JvLabelHkr", "JvLabelKrivka", "JvLabeldh", "JvLabelHeight"}) {
        const QWidget* label = controls.value(QLatin1String(name));
        // A label counts as rotated when it is taller than it is wide.
        EXPECT_GT(label->height(), label->width()) << name;
    }
    // Two fixed positions hold the layout in place, so any move of these labels shows up here.
    EXPECT_EQ(controls.value(QStringLiteral("JvLabelHkr"))->pos(), QPoint(56, 232));
    EXPECT_EQ(controls.value(QStringLiteral("JvLabelTavba"))->pos(), QPoint(70, 21));
}

TEST_F(SchemaTest, MainWindowRefreshesThePageAfterEveryModalForm) {
    TMain main(*global);
    // InstallSchema puts the page on tab 0 of the right pager, titled "Schéma".
    TFSchema* schema = InstallSchema(main, *global);
    ASSERT_EQ(main.RightPager()->widget(0), schema);
    EXPECT_EQ(main.RightPager()->tabText(0), QStringLiteral("Schéma"));

    // The form callback changes the model and returns no dialog. The page still has to show the
    // new width "1111,0" and speed "0,80" afterwards, even though the test never calls Refresh.
    main.ShowModalForm([this](QWidget*) -> QDialog* {
        global->Slab.Width = 1111;
        global->Technology.CastSpeed = 0.8;
        return nullptr;
    });
    EXPECT_EQ(schema->Text(QStringLiteral("JvLabelWidth")), QStringLiteral("1111,0"));
    EXPECT_EQ(schema->Text(QStringLiteral("JvLabelVlici")), QStringLiteral("Rychlost 0,80 m/min"));
}

} // namespace
