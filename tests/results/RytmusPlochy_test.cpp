// The pace of the 3-D surfaces during a run: a new picture at most once per gap, the
// newest one, on a clock the test gives.
#include "results/UFCCM3D.h"
#include "results/UFGrafInterval.h"
#include "results/UtGrafNastroje.h"
#include "results/UtRytmus.h"
#include "results/UtRytmusZobrazeni.h"

#include "tests/results/PohledyTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace restest;
using namespace std::chrono_literals;

const TRytmus::TCas T0{};

TEST(Rytmus, APictureWaitsForTheRestOfTheGap) {
    TRytmus rytmus(500ms);
    EXPECT_EQ(rytmus.Cekani(T0 + 3s), 0ms) << "nothing shown yet";
    rytmus.Zobrazeno(T0);
    const struct {
        std::chrono::milliseconds od, cekani;
    } pripady[] = {{0ms, 500ms}, {1ms, 499ms}, {100ms, 400ms}, {499ms, 1ms},
                   {500ms, 0ms}, {2000ms, 0ms}};
    for (const auto& p : pripady)
        EXPECT_EQ(rytmus.Cekani(T0 + p.od), p.cekani) << p.od.count();
    EXPECT_EQ(rytmus.Cekani(T0 - 10ms), 0ms) << "a clock set back does not hold a picture";
    rytmus.Zobrazeno(T0 + 700ms);
    EXPECT_EQ(rytmus.Cekani(T0 + 900ms), 300ms);
}

class Tempo : public ::testing::Test {
protected:
    TRytmus::TCas ted = T0 + 1h;
    TRytmusZobrazeni tempo;
    std::vector<int> zobrazene;

    void SetUp() override {
        tempo.SetHodiny([this] { return ted; });
    }
    void Zobraz(int n) {
        tempo.Zobraz([this, n] { zobrazene.push_back(n); });
    }
};

TEST_F(Tempo, OnlyTheNewestOfAGapIsShownAtItsEnd) {
    Zobraz(1); // the first at once
    ted += 100ms;
    Zobraz(2);
    ted += 100ms;
    Zobraz(3); // replaces 2
    EXPECT_EQ(zobrazene, std::vector<int>{1});
    EXPECT_TRUE(tempo.Ceka());
    ted += 300ms;
    tempo.ZobrazCekajici();
    EXPECT_EQ(zobrazene, (std::vector<int>{1, 3}));
    EXPECT_FALSE(tempo.Ceka());
    ted += 600ms;
    Zobraz(4); // the gap has passed
    EXPECT_EQ(zobrazene, (std::vector<int>{1, 3, 4}));
}

TEST_F(Tempo, APictureShownDirectlyDropsTheWaitingOne) {
    Zobraz(1);
    ted += 100ms;
    Zobraz(2);
    tempo.Zobrazeno(); // the user's own choice, newer than 2
    EXPECT_FALSE(tempo.Ceka());
    tempo.ZobrazCekajici();
    EXPECT_EQ(zobrazene, std::vector<int>{1});
    ted += 100ms;
    Zobraz(3); // the gap starts at the direct picture
    EXPECT_TRUE(tempo.Ceka());
}

TEST_F(Tempo, TheWaitingPictureIsShownWhenTheGapEnds) {
    tempo.SetHodiny([] { return TRytmus::THodiny::now(); });
    Zobraz(1);
    Zobraz(2);
    EXPECT_TRUE(tempo.Ceka());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tempo.Ceka(); }, 10000));
    EXPECT_EQ(zobrazene, (std::vector<int>{1, 2}));
}

// The temperature field page during a run: outputs every 100 ms of the clock, a new
// surface at most every half second, and at the end the newest output's.
TEST(TempoPlochy, OpenGLFieldViewShowsTheNewestOutputAtMostTwiceASecond) {
    if (!OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    TTemperatureFile pole = PoleUzlu(6, 4, 40);
    TSlab slab = SlabPohledu(6, 4, 40);
    TGrafKontext k = KontextPohledu();
    TFCCM3D pohled(pole, slab, k);
    pohled.DokonciKresleni();
    TRytmus::TCas ted = TRytmus::THodiny::now(); // from here on the test moves it
    pohled.Plocha()->Tempo().SetHodiny([&ted] { return ted; });
    QSurfaceDataProxy* data = pohled.Plocha()->Surface()->seriesList().first()->dataProxy();
    QSignalSpy zobrazeni(data, &QSurfaceDataProxy::arrayReset);
    TFGrafInterval interval(pole, slab, k);
    interval.Tempo().SetHodiny([&ted] { return ted; });
    QSurfaceDataProxy* dataIntervalu = interval.Surface()->seriesList().first()->dataProxy();
    QSignalSpy zobrazeniIntervalu(dataIntervalu, &QSurfaceDataProxy::arrayReset);
    for (int vystup = 1; vystup <= 10; ++vystup) {
        ted += 100ms;
        pole.SetT(0, 0, 0, 600.0 + vystup);
        pole.PoleTuhnuti(0, 0, 2) = vystup;
        const qsizetype pred = zobrazeni.count();
        pohled.ReDraw();
        interval.ReDraw();
        // The rows come from the view's worker: shown, or waiting for the gap's end.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return pohled.Plocha()->Tempo().Ceka() || zobrazeni.count() > pred; }, 10000))
            << vystup;
    }
    EXPECT_LE(zobrazeni.count(), 2) << "one second of outputs";
    EXPECT_LE(zobrazeniIntervalu.count(), 2);
    pohled.DokonciKresleni();
    interval.DokonciKresleni();
    // Rows by z = nw - i .. nw + i, along x = k: the centre line's first slice.
    EXPECT_FLOAT_EQ(data->itemAt(5, 0)->z(), 6.0f);
    EXPECT_FLOAT_EQ(data->itemAt(5, 0)->y(), 610.0f);
    EXPECT_FLOAT_EQ(dataIntervalu->itemAt(0, 5)->x(), 6.0f);
    EXPECT_FLOAT_EQ(dataIntervalu->itemAt(0, 5)->y(), 10.0f);
}

// Under the virtual X display of the tests OpenGL is Mesa's software renderer: a frame
// there is drawn without multisampling and shadows.
TEST(TempoPlochy, OpenGLSoftwareRenderedSurfacesDrawPlainFrames) {
    if (!OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    std::unique_ptr<Q3DSurface> plocha(NovaPlocha3D());
    const bool software = SoftwareOpenGL();
    EXPECT_EQ(plocha->shadowQuality() == QAbstract3DGraph::ShadowQualityNone, software);
    EXPECT_EQ(plocha->requestedFormat().samples() <= 0, software);
    TTemperatureFile pole = PoleUzlu(3, 2, 4);
    TSlab slab = SlabPohledu(3, 2, 4);
    TFCCM3D pohled(pole, slab, KontextPohledu());
    EXPECT_EQ(pohled.Plocha()->Surface()->shadowQuality(), plocha->shadowQuality());
}

} // namespace
