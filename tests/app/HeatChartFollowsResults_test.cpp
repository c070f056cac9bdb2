// "Graf tavby" in the main window: a point for every step through a stored set, at the model
// time of the file shown, even while another view is in front; a run and another set start
// a history of their own, a run with the values it writes; the hint names where the channels are chosen.
#include "app/UMain.h"

#include "app/UFCSVwork.h"
#include "app/UResultViews.h"
#include "app/Udglobal.h"
#include "results/UFGrafTavba.h"
#include "results/UFTabulka.h"

#include "AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int PocetKanalu = 30;
constexpr int KanalGrafu = Kanal::TCast;

using TBody = std::vector<std::pair<double, double>>;

class HeatChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path());
        fs::create_directories(global->Setting.AdrTmp);
        fs::create_directories(global->Setting.AdrData);
        PridejKanaly(global->Channels);
        // Slot 1 draws the casting temperature; the other slots are not shown.
        for (int n = 1; n <= 6; ++n) {
            global->Setting.SetKanal(n, KanalGrafu);
            global->Setting.SetAktivKanal(n, n == 1);
            global->Setting.SetAutoKanal(n, true);
        }
        main = std::make_unique<TMain>(*global);
        RegisterResultViews(*main, *global);
        main->show();
    }
    void TearDown() override {
        main.reset();
        global.reset();
    }
    static void PridejKanaly(TChannels& kanaly) {
        for (int c = 0; c < PocetKanalu; ++c) {
            TChannel& k = kanaly.Add();
            k.ID = c + 1;
            k.Nazev = "Kanál " + std::to_string(c);
            k.Jednotka = "°C";
            k.Nwidth = 10;
            k.Ndec = 1;
        }
    }
    // Result file n of a run: written at the model time given, with that casting temperature.
    std::string ZapisVysledek(int n, double cas, double tCast) {
        const TSlab slab = apptest::Slab600x200(4, 3, 5, 400);
        TTemperatureFile pole;
        pole.Reset({4, 3, 5, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
        for (int k = 0; k < 5; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 4; ++i)
                    pole.SetT(i, j, k, 1400.0 - 10 * k);
        pole.cislovypoctu = n;
        pole.AktualniCas = cas;
        TChannels kanaly;
        PridejKanaly(kanaly);
        kanaly.GetItem(Kanal::ModelovyCas).SetAktualni(cas);
        kanaly.GetItem(KanalGrafu).SetAktualni(tCast);
        EXPECT_TRUE(pole.SaveToFile(kanaly, slab, (folder.Path() / "sada").string(), "HC"));
        return pole.FileNameVysledky;
    }
    TFGrafTavba* graf() const {
        for (const TPanelList& p : main->Panels())
            if (p.Kind == TFGrafTavba::Druh)
                return static_cast<TFGrafTavba*>(p.Page);
        return nullptr;
    }
    static TBody Body(QCPGraph* g) {
        TBody body;
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
            body.emplace_back(it->key, it->value);
        return body;
    }
    void drain() { apptest::Drain(*main); }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TMain> main;
};

} // namespace

TEST_F(HeatChartTest, SteppingAddsThePointOfEachFileWhileAnotherViewIsInFront) {
    fs::create_directories(folder.Path() / "sada");
    TResultSet sada;
    sada.FileSetLoaded = true;
    sada.FileSet = {ZapisVysledek(1, 60.0, 1530.0), ZapisVysledek(2, 120.0, 1522.0),
                    ZapisVysledek(3, 180.0, 1515.0)};
    main->OpenPanel(TFGrafTavba::Druh); // before any file: no point
    ASSERT_NE(graf(), nullptr);
    EXPECT_EQ(graf()->Series(1)->dataCount(), 0);
    main->OpenPanel(10); // the channel table, created last and in front
    main->SetResultSet(sada);
    main->Prvni();
    main->Dalsi();
    main->AnimaceTick();
    drain();
    const TBody ocekavane = {{60.0, 1530.0}, {120.0, 1522.0}, {180.0, 1515.0}};
    EXPECT_EQ(Body(graf()->Series(1)), ocekavane);
    // The view in front shows the file shown, the chart too once its page is shown.
    auto* tabulka = static_cast<TFTabulka*>(main->Panels()[1].Page);
    EXPECT_EQ(tabulka->Tabulka()->item(KanalGrafu + 1, 3)->text().trimmed(),
              QStringLiteral("1515,0"));
    main->RightPager()->setCurrentWidget(graf());
    drain();
    EXPECT_EQ(graf()->EditSlotu(1)->text().trimmed(), QStringLiteral("1515,0"));
    EXPECT_EQ(graf()->EditCas()->text(), QStringLiteral("00:03:00.000"));
    EXPECT_FALSE(graf()->Napoveda()->visible());
}

// Another set starts a history of its own: its points are not drawn among the last set's.
TEST_F(HeatChartTest, AnotherSetStartsAHistoryOfItsOwn) {
    fs::create_directories(folder.Path() / "sada");
    TResultSet prvni;
    prvni.FileSetLoaded = true;
    prvni.FileSet = {ZapisVysledek(1, 60.0, 1530.0), ZapisVysledek(2, 120.0, 1522.0)};
    main->OpenPanel(TFGrafTavba::Druh);
    main->SetResultSet(prvni);
    main->Prvni();
    main->Dalsi();
    drain();
    ASSERT_EQ(graf()->Series(1)->dataCount(), 2);
    TResultSet druha;
    druha.FileSetLoaded = true;
    druha.FileSet = {ZapisVysledek(3, 90.0, 1500.0)};
    main->SetResultSet(druha);
    main->Prvni();
    drain();
    EXPECT_EQ(Body(graf()->Series(1)), (TBody{{90.0, 1500.0}}));
}

// Outputs reach the main window as results messages, with the channels as the evaluation
// leaves them: current values written, filtered values still those of the file shown before.
TEST_F(HeatChartTest, ARunDrawsTheValuesItWritesAndNotTheFileShownBefore) {
    fs::create_directories(folder.Path() / "sada");
    ASSERT_TRUE(main->NactiVysledek(ZapisVysledek(9, 900.0, 1490.0)));
    main->OpenPanel(TFGrafTavba::Druh);
    EXPECT_EQ(Body(graf()->Series(1)), (TBody{{900.0, 1490.0}}));
    main->SetCalculationRunning(true);
    EXPECT_EQ(graf()->Series(1)->dataCount(), 0);
    for (const auto& [cas, tCast] : TBody{{40.0, 1550.0}, {80.0, 1549.0}}) {
        global->TemperatureFile.AktualniCas = cas;
        global->Technology.TCast = tCast;
        global->Evalue.ModelToChannels();
        PostToMain(main.get(), WM_VYSLEDEK);
        drain();
    }
    main->SetCalculationRunning(false);
    EXPECT_EQ(Body(graf()->Series(1)), (TBody{{40.0, 1550.0}, {80.0, 1549.0}}));
    EXPECT_EQ(graf()->Series(1)->keyAxis()->label(), QStringLiteral("Čas lití [h:m:s]"));
}

// Where the hint sends the user, the menu item and the page of the dialog exist.
TEST_F(HeatChartTest, TheHintNamesTheMenuItemAndPageWhereTheChannelsAreChosen) {
    for (int n = 1; n <= 6; ++n)
        global->Setting.SetAktivKanal(n, false);
    main->OpenPanel(TFGrafTavba::Druh);
    const QString hint = graf()->Napoveda()->text();
    ASSERT_TRUE(graf()->Napoveda()->visible());
    QAction* csv = main->Action(QStringLiteral("ACSVwork"));
    ASSERT_NE(csv, nullptr);
    EXPECT_TRUE(hint.contains(QStringLiteral("nabídce Databáze, položka ") + csv->text()));
    bool vNabidce = false;
    for (QAction* menu : main->menuBar()->actions())
        if (menu->text().remove('&') == QStringLiteral("Databáze"))
            vNabidce = menu->menu()->actions().contains(csv);
    EXPECT_TRUE(vNabidce);
    TFCSVwork dialog(global->Setting, global->Channels, global->Technology);
    QStringList stranky;
    for (int i = 0; i < dialog.Stranky()->count(); ++i)
        stranky << dialog.Stranky()->tabText(i).remove('&');
    EXPECT_TRUE(stranky.contains(QStringLiteral("Nástavení")));
    EXPECT_TRUE(hint.contains(QStringLiteral("záložce Nástavení")));
}
