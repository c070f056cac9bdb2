/*
 * Tests the solidification-interval view: finding the node with the longest solidification time
 * and how ties are broken, building the surface rows mirrored about the centre plane, the footer
 * text and the palette. It also covers the TFGrafInterval widget's footer, tool bar and OpenGL
 * surface. The view reads the fixture's field on each ReDraw, so the tests reassign pole and
 * redraw to check that the footer and surface follow the new field. The OpenGL test runs only
 * where the display offers OpenGL.
 */
#include "results/UFGrafInterval.h"

#include "results/UtObrazek.h"
#include "tests/results/PohledyTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

namespace {

using namespace restest;

// Writes the time into the third component of PoleTuhnuti at node (i, j), which the tests treat as
// that node's solidification time.
void Cas(TTemperatureFile& pole, int i, int j, double cas) {
    pole.PoleTuhnuti(i, j, 2) = cas;
}

// In the default 3 x 3 field the largest time lies at node (2, 2); raising node (1, 1) to 999 s
// must move the maximum there.
TEST(SolidificationInterval, LongestTimeAndItsNode) {
    TTemperatureFile pole = PoleUzlu(3, 3, 1);
    TFGrafInterval::TMaximum m = TFGrafInterval::MaxCasTuhnuti(pole);
    EXPECT_DOUBLE_EQ(m.Cas, CasUzlu(2, 2));
    EXPECT_EQ(std::make_pair(m.i, m.j), std::make_pair(2, 2));
    Cas(pole, 1, 1, 999);
    m = TFGrafInterval::MaxCasTuhnuti(pole);
    EXPECT_DOUBLE_EQ(m.Cas, 999);
    EXPECT_EQ(std::make_pair(m.i, m.j), std::make_pair(1, 1));
}

// The larger width index j is compared first. In the third case, j = 2 holds (0, 2) and (1, 2),
// and the larger i gives (1, 2). 750 s must exceed every default node time for it to be the
// maximum.
TEST(SolidificationInterval, TiesTakeTheLargerThicknessIndexThenTheLargerWidthIndex) {
    struct {
        std::vector<std::pair<int, int>> uzly; // nodes (i, j) holding the largest time
        std::pair<int, int> vitez;
    } cases[] = {
        {{{2, 0}, {0, 1}}, {0, 1}}, // the larger j wins though its i is smaller
        {{{0, 1}, {2, 1}}, {2, 1}}, // same j: the larger i
        {{{1, 0}, {2, 0}, {0, 2}, {1, 2}}, {1, 2}},
    };
    for (const auto& c : cases) {
        TTemperatureFile pole = PoleUzlu(3, 3, 1);
        for (auto [i, j] : c.uzly)
            Cas(pole, i, j, 750.0);
        const TFGrafInterval::TMaximum m = TFGrafInterval::MaxCasTuhnuti(pole);
        EXPECT_DOUBLE_EQ(m.Cas, 750.0);
        EXPECT_EQ(std::make_pair(m.i, m.j), c.vitez);
    }
}

TEST(SolidificationInterval, NoFieldOrNoTimes) {
    // All times 0: 0 s at the last node scanned.
    TTemperatureFile pole = PoleUzlu(4, 3, 1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            Cas(pole, i, j, 0.0);
    // With all times equal, the last node scanned, (3, 2), wins, which fits ties going to the
    // larger indices.
    TFGrafInterval::TMaximum m = TFGrafInterval::MaxCasTuhnuti(pole);
    EXPECT_EQ(std::make_tuple(m.Cas, m.i, m.j), std::make_tuple(0.0, 3, 2));
    // No field, or counts the arrays do not hold: 0 s at node (0, 0).
    for (const TTemperatureFile& jine :
         {PoleUzlu(0, 0, 0), PoleUzlu(3, 0, 1), PoleVetsiNezPole()}) {
        m = TFGrafInterval::MaxCasTuhnuti(jine);
        EXPECT_EQ(std::make_tuple(m.Cas, m.i, m.j), std::make_tuple(0.0, 0, 0));
        // The same fields give no surface rows at all.
        EXPECT_TRUE(TFGrafInterval::PlochaIntervalu(jine).empty());
    }
}

// There is one row per width index j. The three nodes across become 2 * 3 - 1 = 5 columns at x =
// 1..5, taking nodes 2, 1, 0, 1, 2. Each point holds the time as y and j as z.
TEST(SolidificationInterval, SurfaceMirroredAboutTheCentrePlane) {
    const TTemperatureFile pole = PoleUzlu(3, 2, 1);
    const auto radky = TFGrafInterval::PlochaIntervalu(pole);
    ASSERT_EQ(radky.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        const std::vector<QVector3D> ocekavane = {{1, float(CasUzlu(2, j)), float(j)},
                                                  {2, float(CasUzlu(1, j)), float(j)},
                                                  {3, float(CasUzlu(0, j)), float(j)},
                                                  {4, float(CasUzlu(1, j)), float(j)},
                                                  {5, float(CasUzlu(2, j)), float(j)}};
        EXPECT_EQ(radky[static_cast<std::size_t>(j)], ocekavane) << j;
    }
    // One node across the width: a single column at the centre plane.
    const auto jedna = TFGrafInterval::PlochaIntervalu(PoleUzlu(1, 2, 1));
    ASSERT_EQ(jedna.size(), 2u);
    EXPECT_EQ(jedna[1], (std::vector<QVector3D>{{1, float(CasUzlu(0, 1)), 1}}));
}

TEST(SolidificationInterval, FooterNamesTheLongestTimeAndItsPlace) {
    const TGrafKontext k = KontextPohledu();
    // For a maximum at node (2, 1) with dw = 10 and dh = 12.5, the place is x = 2 * 10 = 20 mm and
    // y = 1 * 12.5 = 12.5 mm, written with a decimal comma.
    const QStringList radky = TFGrafInterval::PatickaIntervalu(k, {322.0, 2, 1}, 10.0, 12.5);
    ASSERT_EQ(radky.size(), 4);
    EXPECT_EQ(radky[0],
              QStringLiteral("Maximální čas    322,0 s v x =     20,0 mm, y =    12,5 mm"));
    // Every line after the first must equal the common chart footer that PatickaGrafu gives for 6.
    EXPECT_EQ(radky.mid(1), PatickaGrafu(6, k).mid(1));
}

TEST(SolidificationInterval, PaletteOfThirtyTwoStepsFromBlueToRed) {
    const std::vector<QColor> barvy = TFGrafInterval::Paleta();
    ASSERT_EQ(barvy.size(), 32u);
    EXPECT_EQ(barvy.front().rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(barvy.back().rgb(), QColor(Qt::red).rgb());
    // The check distinguishes 16 colours from 8.
    EXPECT_TRUE(TFGrafInterval::DostatekBarev(16));
    EXPECT_FALSE(TFGrafInterval::DostatekBarev(8));
}

class TFGrafIntervalView : public ::testing::Test {
protected:
    TTemperatureFile pole = PoleUzlu(3, 2, 1);
    TSlab slab = SlabPohledu();
    TGrafKontext k = KontextPohledu();
};

TEST_F(TFGrafIntervalView, FooterFollowsTheField) {
    TFGrafInterval view(pole, slab, k);
    EXPECT_EQ(view.Footer(), TFGrafInterval::PatickaIntervalu(
                                 k, TFGrafInterval::MaxCasTuhnuti(pole), slab.dw, slab.dh));
    pole = PoleUzlu(0, 0, 0);
    view.ReDraw();
    EXPECT_EQ(view.Footer().front(),
              QStringLiteral("Maximální čas      0,0 s v x =      0,0 mm, y =     0,0 mm"));
    // A surface exists exactly when OpenGL is available.
    EXPECT_EQ(view.Surface() != nullptr, TFGrafInterval::OpenGLDostupne());
}

TEST_F(TFGrafIntervalView, HasTheChartToolBar) {
    TFGrafInterval view(pole, slab, k);
    ASSERT_NE(view.ToolBar(), nullptr);
    QStringList texty;
    for (const QAction* a : view.ToolBar()->actions())
        texty << a->text();
    EXPECT_EQ(texty, (QStringList{QStringLiteral("Kopírovat"), QStringLiteral("Uložit…"),
                                  QStringLiteral("Tisk…")}));
    // The picture is null exactly when there is no surface to render.
    EXPECT_EQ(view.Obrazek().isNull(), view.Surface() == nullptr);
}

// Runs where the display offers OpenGL (the virtual X display of the test script).
TEST_F(TFGrafIntervalView, OpenGLSurfaceIsRebuiltNotAppended) {
    if (!TFGrafInterval::OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    TFGrafInterval view(pole, slab, k);
    view.resize(600, 500);
    view.show();
    QApplication::processEvents();
    ASSERT_NE(view.Surface(), nullptr);
    QSurfaceDataProxy* data = view.Surface()->seriesList().first()->dataProxy();
    // Redrawing three times must keep 2 rows by 5 columns, so ReDraw replaces the data rather than
    // appending to it. Item (1, 2) is row j = 1 at the centre column, node 0.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(data->rowCount(), 2);
        EXPECT_EQ(data->columnCount(), 5);
        EXPECT_FLOAT_EQ(data->itemAt(1, 2)->y(), float(CasUzlu(0, 1)));
        view.ReDraw();
    }
    // The tool bar's picture is the surface as rendered.
    const QImage obrazek = view.Obrazek();
    ASSERT_FALSE(obrazek.isNull());
    EXPECT_GT(obrazek.width(), 100);
    restest::TempDir dir;
    EXPECT_TRUE(UlozObrazek(obrazek, dir.File("interval.png")));
    pole = PoleUzlu(0, 0, 0);
    view.ReDraw();
    view.DokonciKresleni(); // shown in the pace of a run
    // After an empty field is drawn, the proxy holds no rows.
    EXPECT_EQ(data->rowCount(), 0);
}

} // namespace
