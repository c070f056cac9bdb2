// The zone, field and heat-transfer views on the demo casting case: bound to their main
// window actions, drawn from a computed result, the heat-transfer data within what the
// demo data promise, and opened during a run without touching the boundary object of the
// program.
#include "app/UResultViews.h"

#include "AppTestSupport.h"
#include "app/UMain.h"
#include "app/UVypocet.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "results/UFCCM3D.h"
#include "results/UFHTC3D.h"
#include "results/UFHTCPasma.h"
#include "results/UFHTCstroj.h"
#include "results/UFPasma.h"
#include "support/FirebirdTestSupport.h"
#include "support/PictureSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

class TCitac : public IKontiNotify {
public:
    void Vysledek() override { ++Vysledky; }
    void KonecVypoctu() override {}
    void ChybaVypoctu(const std::string&) override {}
    void Ukonceno(TEndReason) override { Konec = true; }
    std::atomic<int> Vysledky{0};
    std::atomic<bool> Konec{false};
};

bool Cekej(const std::function<bool()>& podminka, int sekund) {
    const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(sekund);
    while (!podminka()) {
        if (std::chrono::steady_clock::now() > konec)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string Bajty(const TOkrajVypocet& o) {
    std::string b;
    auto pridej = [&](const std::vector<double>& v) {
        b.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(double));
        b.append(reinterpret_cast<const char*>(&v), sizeof(v)); // where its storage lies
    };
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        for (const auto& rez : o.PoleAlfa[f])
            pridej(rez);
        for (const auto& rez : o.PoleToku[f])
            pridej(rez);
        pridej(o.Tokoli(f));
    }
    return b;
}

// The demo case on a coarse grid (about 95 mm between slices), computed once for the suite
// until the strand is cast through the machine.
class DemoViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseProcessLockFolder();
        folder_ = new TTempFolder;
        global_ = new TDataGlobal(folder_->Path(), "zorvida");
        db_ = new std::shared_ptr<TDMFIB>(ConnectModelDatabase(*global_));
        TDataGlobal& g = *global_;
        g.Slab.nw = 8;
        g.Slab.nh = 6;
        g.Slab.nz = 321;
        ASSERT_TRUE(g.Slab.ComputeSpacing());
        TCitac citac;
        TVypocet vypocet(g, citac);
        ASSERT_TRUE(vypocet.Start(Volby()));
        ASSERT_TRUE(Cekej([&] { return citac.Vysledky >= 45 || citac.Konec; }, 600));
        vypocet.StopAndWait();
        ASSERT_TRUE(vypocet.PrevezmiVysledek());
    }
    static void TearDownTestSuite() {
        delete db_;
        delete global_;
        delete folder_;
    }
    static TVypocetVolby Volby() {
        TVypocetVolby v;
        v.VypKrok = 1.0; // within the stability bound of this grid's end slices
        v.VypTisk = 40.0;
        v.RedeniTisku = 6;
        v.Vlakna = 2;
        return v;
    }
    TDataGlobal& G() { return *global_; }
    TGrafKontext Kontext() {
        TGrafKontext k;
        FillGrafKontext(k, G());
        return k;
    }
    TSitHTC Sit() {
        const TTemperatureFile& p = G().TemperatureFile;
        return {p.nw,        p.nh,        p.nz,          G().Slab.dw,
                G().Slab.dh, G().Slab.dz, G().Hladina(), G().Stroj.CrystHeight};
    }
    double PosledniRadaOstriku(TSideType face) {
        double z = 0;
        for (int r = 0; r < G().OstrikPlan.GetCount(face); ++r)
            if (G().OstrikPlan.GetItem(r, face).GetPocetTrysek() > 0)
                z = std::max(z, G().OstrikPlan.GetItem(r, face).GetZ());
        return z;
    }

    static TTempFolder* folder_;
    static TDataGlobal* global_;
    static std::shared_ptr<TDMFIB>* db_;
};
TTempFolder* DemoViews::folder_ = nullptr;
TDataGlobal* DemoViews::global_ = nullptr;
std::shared_ptr<TDMFIB>* DemoViews::db_ = nullptr;

TEST_F(DemoViews, KindsAndModalViewsAreBoundToTheirActions) {
    TMain main(G());
    RegisterResultViews(main, G());
    for (const char* a : {"APasma", "A3D", "AHTCpasma", "AHTC3d", "AHTCstroj"})
        EXPECT_TRUE(main.Action(QString::fromLatin1(a))->isEnabled()) << a;
    main.OpenPanel(2);
    main.OpenPanel(3);
    ASSERT_EQ(main.PanelCount(), 2);
    EXPECT_NE(dynamic_cast<TFPasma*>(main.Panels()[0].View), nullptr);
    EXPECT_NE(dynamic_cast<TFCCM3D*>(main.Panels()[1].View), nullptr);
    QTabWidget* pager = main.RightPager();
    EXPECT_EQ(pager->tabText(pager->indexOf(main.Panels()[0].Page)),
              QStringLiteral("Teplotní pásma"));
    EXPECT_EQ(pager->tabText(pager->indexOf(main.Panels()[1].Page)),
              QStringLiteral("Teplotní pole"));
    // The modal views leave the program's boundary object alone while a run holds the
    // calculation actions.
    main.SetCalculationRunning(true);
    for (const char* a : {"AHTCpasma", "AHTC3d", "AHTCstroj"})
        EXPECT_TRUE(main.Action(QString::fromLatin1(a))->isEnabled()) << a;
    main.SetCalculationRunning(false);
}

// From the mould exit to the last spray row the wide faces are sprayed with the
// coefficients of slab cooling (100 to 2000 W/m²K); the narrow side is sprayed in the
// foot-roll zone; the strand gives heat to the water there.
TEST_F(DemoViews, CoefficientAndHeatFlowAlongEachFaceWithinTheDemoBounds) {
    TOkrajVypocet okraj;
    ASSERT_TRUE(SpocitejOkrajPohledu(okraj, G().OkrajVstupy()));
    const TSitHTC sit = Sit();
    const double od = G().Stroj.CrystHeight + sit.dz;
    const double qMax = 2000.0 * sit.dz * sit.dw / 1e6 * G().Technology.TCast / 1000.0;
    for (TSideType face : {MalyR, VelkyR}) {
        const double doRady = PosledniRadaOstriku(face);
        ASSERT_GT(doRady, od + 10000) << face;
        const std::vector<QPointF> alfa = KrivkaAlfa(okraj, sit, {face, TSmerHTC::Podel, 0});
        const std::vector<QPointF> teplo =
            KrivkaTepla(okraj, G().TemperatureFile, sit, {face, TSmerHTC::Podel, 0});
        ASSERT_EQ(alfa.size(), std::size_t(sit.nz));
        ASSERT_EQ(teplo.size(), alfa.size());
        int sprayed = 0;
        for (std::size_t n = 0; n < alfa.size(); ++n) {
            if (alfa[n].x() < od || alfa[n].x() > doRady)
                continue;
            ++sprayed;
            EXPECT_GE(alfa[n].y(), 100.0) << face << " at " << alfa[n].x();
            EXPECT_LE(alfa[n].y(), 2000.0) << face << " at " << alfa[n].x();
            EXPECT_GT(teplo[n].y(), 0.0) << face << " at " << teplo[n].x();
            EXPECT_LT(teplo[n].y(), qMax) << face << " at " << teplo[n].x();
        }
        EXPECT_GT(sprayed, 100) << face;
    }
    const TRez stred = IndexRezu(G().Slab.Height / 2, sit.dh, sit.nh);
    double maxBok = 0;
    for (const QPointF& p : KrivkaAlfa(okraj, sit, {Bok, TSmerHTC::Podel, stred.s})) {
        EXPECT_GE(p.y(), 0.0);
        EXPECT_LE(p.y(), 2000.0);
        if (p.x() > od && p.x() < 1900.0)
            maxBok = std::max(maxBok, p.y());
    }
    EXPECT_GT(maxBok, 300.0);
}

TEST_F(DemoViews, ImposedFlowCurveStartsAtTheMouldEndSlice) {
    TOkrajVypocet okraj;
    ASSERT_TRUE(SpocitejOkrajPohledu(okraj, G().OkrajVstupy()));
    const TSitHTC sit = Sit();
    const std::vector<QPointF> tok = KrivkaToku(okraj, sit, {MalyR, TSmerHTC::Podel, 0});
    ASSERT_FALSE(tok.empty());
    const double konec = std::nearbyint(G().Stroj.CrystHeight / sit.dz);
    EXPECT_DOUBLE_EQ(tok.front().x(), sit.Hladina + (konec + 1) * sit.dz);
    EXPECT_EQ(tok.size(), std::size_t(sit.nz - konec - 1));
    // The rolls take heat from the strand: each roll's heat flow (about 4.4 to 8.1 kW in the
    // demo data) shared by the 2 nw elements of the wide face it touches.
    int valcu = 0;
    for (const QPointF& p : tok) {
        EXPECT_GE(p.y(), 0.0) << p.x();
        if (p.y() == 0.0)
            continue;
        ++valcu;
        EXPECT_GE(p.y() * 2 * sit.nw, 4.0) << p.x();
        EXPECT_LE(p.y() * 2 * sit.nw, 8.5) << p.x();
    }
    EXPECT_GT(valcu, 50);
}

TEST_F(DemoViews, OpeningTheHeatTransferViewsDuringARunLeavesTheBoundaryObjectAlone) {
    TCitac citac;
    TVypocet vypocet(G(), citac);
    ASSERT_TRUE(vypocet.Start(Volby()));
    ASSERT_TRUE(Cekej([&] { return citac.Vysledky >= 1; }, 120));
    ASSERT_TRUE(vypocet.PrevezmiVysledek());
    const std::string pred = Bajty(G().OkrajVypocet);
    ASSERT_GT(pred.size(), 1000u);
    const TGrafKontext k = Kontext();
    {
        TFHTCPasma pasma(G().OkrajVstupy(), k);
        TFHTC3D plocha(G().OkrajVstupy(), k);
        TFHTCstroj stroj(G().OkrajVstupy(), k, G().Setting.MaxGrafHTC);
        plocha.RadioGroup1Click(2);
        stroj.RadioGroupPovrchClick(Bok);
        EXPECT_TRUE(vypocet.Running());
    }
    EXPECT_EQ(Bajty(G().OkrajVypocet), pred);
    vypocet.StopAndWait();
}

// Pictures of every view of the demo result; the surfaces under a display with OpenGL.
TEST_F(DemoViews, EachViewRendersTheDemoResultOpenGL) {
    const TGrafKontext k = Kontext();
    std::vector<std::pair<QString, QImage>> obrazky;
    TFPasma pasma(G().TemperatureFile, G().Slab, G().Technology, k);
    pasma.resize(1200, 700);
    obrazky.emplace_back("pasma", pasma.grab().toImage());
    TFHTCPasma htcPasma(G().OkrajVstupy(), k);
    obrazky.emplace_back("htc_pasma", htcPasma.grab().toImage());
    TFHTCstroj htcStroj(G().OkrajVstupy(), k, G().Setting.MaxGrafHTC);
    obrazky.emplace_back("htc_stroj", htcStroj.grab().toImage());
    htcStroj.Typ()->button(1)->click();
    htcStroj.Rovina()->button(1)->click();
    obrazky.emplace_back("htc_stroj_tok", htcStroj.grab().toImage());
    TFCCM3D pole(G().TemperatureFile, G().Slab, k);
    pole.DokonciKresleni(); // its surface is computed off the GUI thread
    TFHTC3D htc3d(G().OkrajVstupy(), k);
    if (TPlocha3D::OpenGLDostupne()) {
        for (QWidget* w : {static_cast<QWidget*>(&pole), static_cast<QWidget*>(&htc3d)}) {
            w->resize(1100, 700);
            w->show();
        }
        QApplication::processEvents();
        obrazky.emplace_back("pole3d", pole.Plocha()->Obrazek(QSize(900, 600)));
        obrazky.emplace_back("htc3d", htc3d.Plocha()->Obrazek(QSize(900, 600)));
    }
    const QByteArray slozka = qgetenv("ZORVIDA_VIEW_PICTURES"); // a folder to look at them
    for (const auto& [nazev, obrazek] : obrazky) {
        ASSERT_FALSE(obrazek.isNull()) << nazev.toStdString();
        EXPECT_GT(PocetBarev(obrazek), 12) << nazev.toStdString();
        if (!slozka.isEmpty())
            obrazek.save(QString::fromLocal8Bit(slozka) + "/" + nazev + ".png");
    }
}

} // namespace
