// A run computes one steel, the one the case in force names: after a result of another
// grade (C45 on a 1250 mm slab at 1.20 m/min) has been opened, the demo replay runs the
// demo record's grade (S355J2) with that grade's tables, liquidus and solidus; the schema
// page and the settings inspector follow the case taken from the result and then from the
// demo record; and a run whose solver has ended takes no more demo records.
#include "AppTestSupport.h"
#include "app/UFBokNastav.h"
#include "app/UFBokVyp.h"
#include "app/UFSchema.h"
#include "app/UMain.h"
#include "app/UPropertyTree.h"
#include "app/UdFIB.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "support/FirebirdTestSupport.h"
#include "support/MessageCapture.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int C45 = 12050, S355J2 = 11523;

class OneSteelPerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        db = ConnectModelDatabase(*global);
        ASSERT_EQ(global->Material.Znacka(), 11375) << "the demo case (S235JR) is loaded";
        // A coarse grid keeps the run short (stable up to 1.7 s).
        global->Slab.nw = 8;
        global->Slab.nh = 6;
        global->Slab.nz = 321;
        ASSERT_TRUE(global->Slab.ComputeSpacing());
        main = std::make_unique<TMain>(*global);
        panel = InstallCalculationPanel(*main, *global);
        InstallSettingsForms(*main, *global);
        schema = qobject_cast<TFSchema*>(main->RightPager()->widget(0));
        ASSERT_NE(schema, nullptr);
        for (int i = 0; i < main->LeftPager()->count(); ++i)
            if (auto* n = qobject_cast<TFBokNastav*>(main->LeftPager()->widget(i)))
                inspector = n;
        ASSERT_NE(inspector, nullptr);
        panel->ShowError = [](const QString&) {};
        panel->AdvSpinEditKrok()->setValue(1.6);
        panel->AdvSpinEditTisk()->setValue(40.0);
        panel->CheckBoxStacionarni()->setChecked(true);
        fs::copy_file(fs::path(ZORVIDA_SOURCE_DIR) / "resources" / "Demo.csv",
                      fs::path(global->Setting.AdrAktualni) / "Demo.csv");
    }
    void TearDown() override {
        if (panel)
            panel->StopAndWait();
        main.reset();
        db.reset();
        global.reset();
    }

    // A result of heat 600001: C45 with its tables and nominal composition, a 1250 mm slab
    // cast at 1.20 m/min. The model is left as the result describes it.
    fs::path VysledekC45() {
        TDataGlobal& g = *global;
        EXPECT_GE(g.Material.LoadZnacka(db->Db(), C45), 0);
        g.Material.CopySlozeniIDS();
        g.Material.GetTlikvidus();
        g.Material.GetTSolidus();
        g.Slab.Width = 1250;
        EXPECT_TRUE(g.Slab.ComputeSpacing());
        g.Technology.CastSpeed = 1.2;
        g.Technology.Meltage = "600001";
        g.ResetField();
        TTemperatureFile& pole = g.TemperatureFile;
        for (int k = 0; k < pole.nz; ++k)
            for (int j = 0; j < pole.nh; ++j)
                for (int i = 0; i < pole.nw; ++i)
                    pole.SetT(i, j, k, 1500.0 - k);
        g.Evalue.ModelToChannels();
        pole.cislovypoctu = 1;
        EXPECT_TRUE(pole.SaveToFile(g.Channels, g.Slab, g.Setting.AdrData, "600001"));
        return pole.FileNameVysledky;
    }
    std::string Schema(const char* control) const {
        return schema->Text(QLatin1String(control)).toStdString();
    }
    std::string Inspektor(const char* kategorie, const char* polozka) const {
        TPropertyModel* m = inspector->Model();
        return m->DisplayText(m->Find({QString::fromUtf8(kategorie), QString::fromUtf8(polozka)}))
            .toStdString();
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::shared_ptr<TDMFIB> db;
    std::unique_ptr<TMain> main;
    TFBokVyp* panel = nullptr;
    TFSchema* schema = nullptr;
    TFBokNastav* inspector = nullptr;
};

} // namespace

TEST_F(OneSteelPerRunTest, DemoAfterAResultOfAnotherGradeRunsTheDemoSteel) {
    const fs::path c45 = VysledekC45();
    main->OpenResultFile(c45.string());
    ASSERT_EQ(global->Material.Znacka(), C45);
    // The page shows the case of the result that was opened.
    EXPECT_EQ(Schema("JvLabelZnacka"), "Značka C45");
    EXPECT_EQ(Schema("JvLabelWidth"), "1250,0");
    EXPECT_EQ(Schema("JvLabelVlici"), "Rychlost 1,20 m/min");

    QSignalSpy zmenyInspektoru(inspector->Model(), &QAbstractItemModel::dataChanged);
    TMessageCapture messages;
    panel->JvImgBtn1Click();
    ASSERT_TRUE(panel->RunActive());

    // The steel of the demo record with its own grade's tables.
    ToMaterial& ocel = global->Material;
    EXPECT_EQ(ocel.Znacka(), S355J2);
    EXPECT_EQ(ocel.Nazev(), "S355J2");
    EXPECT_TRUE(ocel.IDSYes());
    ToMaterial s355;
    ASSERT_GE(s355.LoadZnacka(db->Db(), S355J2), 0);
    EXPECT_EQ(ocel.SolverTables().Hv, s355.SolverTables().Hv);
    EXPECT_EQ(ocel.TlikvidusIDS(), s355.TlikvidusIDS());
    EXPECT_TRUE(messages.HasPart(3, "ocel S355J2 (11523), vlastnosti z tabulek jakosti, soubor "
                                    "11523.um"));
    // Liquidus and solidus of the record's composition, as its channels 137 and 140 give
    // them to the file's tenth of a degree.
    EXPECT_NEAR(ocel.StoredTlikvidus(), 1511.6, 0.05);
    EXPECT_NEAR(ocel.StoredTSolidus(), 1478.6, 0.05);

    // Both views show the case the run uses.
    EXPECT_EQ(Schema("JvLabelZnacka"), "Značka S355J2");
    EXPECT_EQ(Schema("JvLabelWidth"), "1530,0");
    EXPECT_EQ(Schema("JvLabelVlici"), "Rychlost 1,00 m/min");
    EXPECT_EQ(Schema("JvLabelTl"), "T likvidus 1511,6 °C");
    EXPECT_EQ(Inspektor("Brama", "w-šírka bramy [mm]"), "1530,0");
    EXPECT_EQ(Inspektor("Technologie lití", "Licí rychlost [m/min]"), "1,00");
    EXPECT_GT(zmenyInspektoru.count(), 0) << "the inspector was told to show the new values";
}

TEST_F(OneSteelPerRunTest, ARunWhoseSolverEndedTakesNoMoreDemoRecords) {
    panel->JvImgBtn1Click();
    ASSERT_TRUE(panel->RunActive());
    ASSERT_TRUE(panel->DemoActive());
    // The solver ends by itself (as at the steady state) while its results work goes on.
    // Waited for without handling events: the end of the run, queued to this thread, comes
    // after the last output's message, as in the program.
    panel->Vypocet().Stop();
    for (int i = 0; i < 6000 && panel->Vypocet().Model()->Bezi(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(panel->Vypocet().Model()->Bezi());
    ASSERT_TRUE(panel->RunActive());
    const double odlito = global->Technology.OdlitaDelka;
    TMessageCapture messages;
    panel->CtiDemo(); // the main window's call after the last output
    EXPECT_EQ(global->Technology.OdlitaDelka, odlito) << "no record reached the model";
    EXPECT_FALSE(messages.HasCode(889)) << "nothing was handed to the ended run";
    ASSERT_TRUE(apptest::WaitFor([&] { return !panel->RunActive(); }, 60000));
    EXPECT_FALSE(panel->DemoActive()) << "the replay ended with its run";
}
