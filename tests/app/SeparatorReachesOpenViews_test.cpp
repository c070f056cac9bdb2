// A decimal separator set in "Nastavení" reaches every open result view at OK: the 2-D
// charts and their footers, the cone picture and the tick labels of the 3-D surfaces,
// whether the view is in front or shown later.
#include "app/UFNastaveni.h"
#include "app/UMain.h"
#include "app/UProhlizeni.h"
#include "app/UResultViews.h"
#include "app/Udglobal.h"
#include "results/UFCCM3D.h"
#include "results/UFGrafInterval.h"
#include "results/UFGrafML.h"
#include "results/UFGrafTavba.h"
#include "results/UFKuzel.h"
#include "results/UFRezy.h"
#include "results/UtRastr.h"

#include "AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

constexpr int Nw = 4, Nh = 3, Nz = 60;
constexpr int DruhGrafuML = 5, DruhIntervalu = 6; // "Graf kužele tuhnutí", "Interval tuhnutí"

class SeparatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path());
        std::filesystem::create_directories(global->Setting.AdrTmp);
        for (int c = 0; c < 30; ++c)
            global->Channels.Add();
        global->Setting.DecSep = ",";
        // The strand through the whole machine, so that the cone picture has its shape.
        global->Slab = apptest::Slab600x200(Nw, Nh, Nz, global->Stroj.GetDelka());
        FillField(global->TemperatureFile, global->Slab);
        main = std::make_unique<TMain>(*global);
        RegisterResultViews(*main, *global);
        main->resize(1400, 900);
        main->show();
    }
    void TearDown() override {
        main.reset();
        global.reset();
    }
    // Temperatures above 1000 °C, local times with a fraction (the longest 666.5 s) and a
    // metallurgical length within the machine.
    static void FillField(TTemperatureFile& pole, const TSlab& slab) {
        pole.Reset({Nw, Nh, Nz, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
        for (int i = 0; i < Nw; ++i)
            for (int j = 0; j < Nh; ++j) {
                for (int k = 0; k < Nz; ++k)
                    pole.SetT(i, j, k, 1500.0 - 5.0 * k - i - j);
                pole.PoleTuhnuti(i, j, 2) = 666.5 - 133.3 * i - 0.5 * j;
            }
        pole.MetalurgickaDelka = 5332.0;
        pole.MetalurgickaDelkaDosazena = true;
    }
    // "Desetinný oddělovač" set to "." and OK pressed.
    void NastavTecku() {
        main->ShowModalForm([this](QWidget* parent) -> QDialog* {
            auto* f = new TFNastaveni(*global, parent);
            f->LineEdit(QStringLiteral("AdvEditDes"))->setText(QStringLiteral("."));
            QTimer::singleShot(0, f, [f] { f->OkClick(); });
            return f;
        });
        ASSERT_EQ(global->Setting.DecSep, ".");
    }
    QWidget* Stranka(int kind) const {
        for (const TPanelList& p : main->Panels())
            if (p.Kind == kind)
                return p.Page;
        return nullptr;
    }
    // The model as the views draw it, with the separator of the settings.
    TGrafKontext Kontext() const {
        TGrafKontext k;
        FillGrafKontext(k, *global);
        return k;
    }
    // Brings the page of the kind to the front and lets it redraw.
    template <class View> View* Ukaz(int kind) {
        QWidget* page = Stranka(kind);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        main->RightPager()->setCurrentWidget(page);
        apptest::Drain(*main);
        return static_cast<View*>(page);
    }
    // A picture into a folder to look at (when one is given).
    static void Obrazek(const QImage& obrazek, const QString& nazev) {
        const QByteArray slozka = qgetenv("ZORVIDA_VIEW_PICTURES");
        if (!slozka.isEmpty())
            obrazek.save(QString::fromLocal8Bit(slozka) + "/" + nazev + ".png");
    }
    // Two outputs of a heat whose channel 5 (shown in slot 1 of "Graf tavby") differs by
    // a fraction, so that its axis ticks have decimals.
    void DveVystupyTavby() {
        global->Setting.SetKanal(1, 5);
        global->Setting.SetAktivKanal(1, true);
        global->Setting.SetAutoKanal(1, true);
        for (int n = 2; n <= TSetting::SlotCount; ++n)
            global->Setting.SetAktivKanal(n, false);
        global->Channels.GetItem(5).Nwidth = 8;
        global->Channels.GetItem(5).Ndec = 2;
        global->Channels.GetItem(1).SetAktualni(100.0);
        global->Channels.GetItem(5).SetAktualni(30.2);
        main->OpenPanel(TFGrafTavba::Druh);
        auto* tavba = Ukaz<TFGrafTavba>(TFGrafTavba::Druh);
        ASSERT_NE(tavba, nullptr);
        global->Channels.GetItem(1).SetAktualni(200.0);
        global->Channels.GetItem(5).SetAktualni(30.3);
        tavba->NovyVystup();
        tavba->ReDraw();
    }
    // Numbers written with the separator and never with the other one.
    static void Tecky(const QString& text) {
        EXPECT_TRUE(text.contains(QLatin1Char('.'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TMain> main;
};

TEST_F(SeparatorTest, TheChartsAndPicturesTakeTheNewSeparatorAtOk) {
    global->Setting.RezyYes = false; // outputs leave the cross-sections as they are
    main->OpenPanel(DruhGrafuML);
    main->OpenPanel(TFRezy::Druh);
    const QImage rezySCarkou = Ukaz<TFRezy>(TFRezy::Druh)->Picture();
    main->OpenPanel(TFKuzel::Druh);
    Ukaz<TFKuzel>(TFKuzel::Druh)->DokonciKresleni();
    const QImage sCarkou = Ukaz<TFKuzel>(TFKuzel::Druh)->Picture();
    NastavTecku();

    auto* kuzel = Ukaz<TFKuzel>(TFKuzel::Druh);
    ASSERT_NE(kuzel, nullptr);
    kuzel->DokonciKresleni();
    const TGrafKontext tecka = Kontext();
    const QImage sTeckou =
        DrawKuzel(global->TemperatureFile, tecka, kuzel->Vstup(),
                  QSize(TFKuzel::SirkaObrazu, TFKuzel::VyskaObrazu));
    ASSERT_NE(sCarkou, sTeckou) << "the picture writes numbers with the separator";
    EXPECT_EQ(kuzel->Picture(), sTeckou);
    Obrazek(kuzel->Picture(), QStringLiteral("kuzel_tecka"));

    auto* rezy = Ukaz<TFRezy>(TFRezy::Druh);
    ASSERT_NE(rezy, nullptr);
    rezy->DokonciKresleni();
    const QImage rezySTeckou =
        TFRezy(tecka, global->TemperatureFile, global->Slab, global->Setting).Picture();
    ASSERT_NE(rezySCarkou, rezySTeckou) << "the legend writes numbers with the separator";
    EXPECT_EQ(rezy->Picture(), rezySTeckou);
    Obrazek(rezy->Picture(), QStringLiteral("rezy_tecka"));

    auto* ml = Ukaz<TFGrafML>(DruhGrafuML);
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->Chart1()->DecSep(), '.');
    EXPECT_EQ(ml->Chart2()->DecSep(), '.');
    TGrafKontext carka = tecka;
    carka.DecSep = ',';
    ASSERT_NE(PatickaGrafu(DruhGrafuML, carka), PatickaGrafu(DruhGrafuML, tecka));
    EXPECT_EQ(ml->Chart1()->Footer(), PatickaGrafu(DruhGrafuML, tecka));
    Obrazek(main->grab().toImage(), QStringLiteral("kuzel_graf_tecka"));
}

// "Graf tavby" draws its plot itself, past the chart's own redraw: its fields and the
// ticks of its value axes follow the new separator all the same.
TEST_F(SeparatorTest, TheHeatChartTakesTheNewSeparatorAtOk) {
    DveVystupyTavby();
    auto* tavba = Ukaz<TFGrafTavba>(TFGrafTavba::Druh);
    ASSERT_NE(tavba, nullptr);
    const auto popisky = [tavba] {
        return QStringList(tavba->OsaSlotu(1)->tickVectorLabels()).join(' ');
    };
    ASSERT_TRUE(popisky().contains(QLatin1Char(','))) << popisky().toStdString();
    NastavTecku();

    tavba = Ukaz<TFGrafTavba>(TFGrafTavba::Druh);
    ASSERT_NE(tavba, nullptr);
    Tecky(tavba->EditSlotu(1)->text());
    Tecky(popisky());
    EXPECT_EQ(tavba->Chart()->DecSep(), '.');
    Obrazek(main->grab().toImage(), QStringLiteral("tavba_tecka"));
}

// The information block of the browsing panel writes the file shown with the new
// separator at OK, not only at the next step.
TEST_F(SeparatorTest, TheBrowsingPanelTakesTheNewSeparatorAtOk) {
    global->Channels.GetItem(1).SetFiltrovany(121.5);
    global->Technology.OdlitaDelka = 2.27;
    const std::filesystem::path soubor = folder.Path() / "H1.1.DAT";
    {
        std::ofstream out(soubor, std::ios::binary);
        out << global->TemperatureFile.ResultText(global->Channels, global->Slab);
    }
    main->OpenResultFile(soubor.string());
    apptest::Drain(*main);
    TFProhlizeni* panel = main->Prohlizeni();
    ASSERT_NE(panel, nullptr);
    constexpr int OdlitaDelka = 2, Doba = 3;
    for (int pole : {OdlitaDelka, Doba})
        ASSERT_TRUE(panel->InfoField(pole)->text().contains(QLatin1Char(',')))
            << pole << " " << panel->InfoField(pole)->text().toStdString();
    NastavTecku();

    for (int pole : {OdlitaDelka, Doba}) {
        SCOPED_TRACE(pole);
        Tecky(panel->InfoField(pole)->text());
    }
}

// Runs where the display offers OpenGL (the virtual X display of the test script).
TEST_F(SeparatorTest, OpenGLSurfacesTakeTheNewSeparatorAtOk) {
    if (!TPlocha3D::OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    main->OpenPanel(TFCCM3D::Druh);
    main->OpenPanel(DruhIntervalu); // in front
    auto* interval = Ukaz<TFGrafInterval>(DruhIntervalu);
    ASSERT_NE(interval, nullptr);
    ASSERT_NE(interval->Surface(), nullptr);
    interval->DokonciKresleni();
    Obrazek(interval->Surface()->renderToImage(0, QSize(1000, 650)), QStringLiteral("interval_carka"));
    ASSERT_TRUE(interval->Surface()->axisY()->labels().join(' ').contains(QStringLiteral("666,5")))
        << interval->Surface()->axisY()->labels().join('|').toStdString();
    NastavTecku();

    interval = Ukaz<TFGrafInterval>(DruhIntervalu);
    interval->DokonciKresleni();
    Obrazek(interval->Surface()->renderToImage(0, QSize(1000, 650)), QStringLiteral("interval_tecka"));
    Obrazek(main->grab().toImage(), QStringLiteral("interval_okno_tecka"));
    EXPECT_EQ(interval->Surface()->locale().decimalPoint(), QStringLiteral("."));
    Tecky(interval->Surface()->axisY()->labels().join(' '));
    EXPECT_TRUE(interval->Surface()->axisY()->labels().join(' ').contains(QStringLiteral("666.5")));
    const TGrafKontext tecka = Kontext();
    EXPECT_EQ(interval->Footer(),
              TFGrafInterval::PatickaIntervalu(tecka,
                                               TFGrafInterval::MaxCasTuhnuti(global->TemperatureFile),
                                               global->Slab.dw, global->Slab.dh));

    auto* pole = Ukaz<TFCCM3D>(TFCCM3D::Druh);
    ASSERT_NE(pole, nullptr);
    pole->DokonciKresleni();
    ASSERT_NE(pole->Plocha()->Surface(), nullptr);
    EXPECT_EQ(pole->Plocha()->Surface()->locale().decimalPoint(), QStringLiteral("."));
    EXPECT_TRUE(pole->Footer().contains(RadekRychlost(tecka, tecka.Odlitadelka)))
        << pole->Footer().join('|').toStdString();
}

} // namespace
