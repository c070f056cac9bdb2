/*
 * Tests the cone view TFGrafML. FrontaSirky turns the field's solidus or liquidus positions into
 * points across the width on the middle thickness row, mirrored about the centre. FrontaTloustky
 * gives points across the thickness at the centre plane. A front never reached gives a NaN
 * position, and node counts the arrays cannot hold give no points. VyskyGrafu splits the form
 * height between the two charts. The widget tests check the four series and their axes, the chart
 * heights after a resize, the pixels drawn where the cone stays open, and which chart's tool bar a
 * click activates.
 */
#include "results/UFGrafML.h"

#include "tests/results/PohledyTestSupport.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/FrontyTestSupport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSplitter>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace restest;

TEST(ConeData, WidthFrontsMirroredAtMidThickness) {
    const TTemperatureFile pole = PoleUzlu(3, 5, 2); // mid-thickness row 5 / 2 = 2
    // Nodes 2, 1, 0 lie at widths -20, -10, 0 for dw = 10, and 0, 1, 2 at 0, 10, 20. The centre
    // node appears twice, so 3 nodes across give 6 points, with the front position as x.
    const std::vector<QPointF> solidus = {{SolidusUzlu(2, 2), -20}, {SolidusUzlu(1, 2), -10},
                                          {SolidusUzlu(0, 2), 0},   {SolidusUzlu(0, 2), 0},
                                          {SolidusUzlu(1, 2), 10},  {SolidusUzlu(2, 2), 20}};
    EXPECT_EQ(TFGrafML::FrontaSirky(pole, TFGrafML::Solidus, 10.0), solidus);
    const std::vector<QPointF> likvidus = TFGrafML::FrontaSirky(pole, TFGrafML::Likvidus, 10.0);
    ASSERT_EQ(likvidus.size(), 6u);
    EXPECT_EQ(likvidus.front(), QPointF(LikvidusUzlu(2, 2), -20));
    EXPECT_EQ(likvidus.back(), QPointF(LikvidusUzlu(2, 2), 20));
    // nh = 4: the middle row is 2 as well (integer halving).
    EXPECT_EQ(TFGrafML::FrontaSirky(PoleUzlu(2, 4, 1), TFGrafML::Solidus, 5.0).front(),
              QPointF(SolidusUzlu(1, 2), -5));
}

TEST(ConeData, ThicknessFrontsAtTheCentrePlaneUnmirrored) {
    const TTemperatureFile pole = PoleUzlu(3, 3, 2);
    // Along column 0 the rows 0, 1, 2 lie at 0, 12.5, 25 for dh = 12.5, with no mirroring, so
    // there is one point per row.
    const std::vector<QPointF> likvidus = {
        {LikvidusUzlu(0, 0), 0}, {LikvidusUzlu(0, 1), 12.5}, {LikvidusUzlu(0, 2), 25}};
    EXPECT_EQ(TFGrafML::FrontaTloustky(pole, TFGrafML::Likvidus, 12.5), likvidus);
    EXPECT_EQ(TFGrafML::FrontaTloustky(pole, TFGrafML::Solidus, 12.5)[1],
              QPointF(SolidusUzlu(0, 1), 12.5));
}

// The position of each point, NaN kept as NaN, so that a gap can be compared.
std::vector<std::pair<double, double>> Dvojice(const std::vector<QPointF>& body) {
    std::vector<std::pair<double, double>> d;
    for (const QPointF& b : body)
        d.emplace_back(b.x(), b.y());
    return d;
}

bool StejneDvojice(const std::vector<std::pair<double, double>>& a,
                   const std::vector<std::pair<double, double>>& b) {
    // NaN never equals NaN under ==, so two gaps are matched explicitly; otherwise any line with a
    // gap would compare unequal.
    auto stejne = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](auto p, auto q) {
               return stejne(p.first, q.first) && stejne(p.second, q.second);
           });
}

// A node whose front was never reached breaks the line (a NaN position) instead of the
// line joining the reached nodes across it, which would draw an open cone closed.
TEST(ConeData, FrontsNeverReachedBreakTheLine) {
    const double gap = std::numeric_limits<double>::quiet_NaN();
    TTemperatureFile pole = PoleUzlu(3, 3, 2);
    // The centre of the middle row and of the last row still liquid.
    pole.SetFronta(0, 1, TFGrafML::Solidus, TPolohaFronty::Nedosazena());
    pole.SetFronta(0, 2, TFGrafML::Solidus, TPolohaFronty::Nedosazena());
    const std::vector<std::pair<double, double>> sirka = {
        {SolidusUzlu(2, 1), -20}, {SolidusUzlu(1, 1), -10}, {gap, 0}, {gap, 0},
        {SolidusUzlu(1, 1), 10},  {SolidusUzlu(2, 1), 20}};
    EXPECT_TRUE(StejneDvojice(Dvojice(TFGrafML::FrontaSirky(pole, TFGrafML::Solidus, 10.0)), sirka));
    const std::vector<std::pair<double, double>> tloustka = {
        {SolidusUzlu(0, 0), 0}, {gap, 10}, {gap, 20}};
    EXPECT_TRUE(
        StejneDvojice(Dvojice(TFGrafML::FrontaTloustky(pole, TFGrafML::Solidus, 10.0)), tloustka));
    // Only the solidus was marked unreached, so the liquidus still has all 3 points.
    EXPECT_EQ(TFGrafML::FrontaTloustky(pole, TFGrafML::Likvidus, 10.0).size(), 3u);
}

// Evaluated strands of the demo machine's length: a front reached beyond 24 m is drawn
// where it lies; a centre that never solidifies leaves a gap while the nodes that did
// reach 30 m are drawn there.
TEST(ConeData, FrontsReachedBeyondTwentyFourMetresAreDrawn) {
    using namespace frontytest;
    const TTemperatureFile pole = PoleSeStredem(25800, 22000); // 3 x 3 nodes, middle row 1
    const std::vector<QPointF> sirka = TFGrafML::FrontaSirky(pole, TFGrafML::Solidus, 10.0);
    ASSERT_EQ(sirka.size(), 6u);
    // The outer nodes stay at 22000 and the centre pair lies at 25800, beyond 24 m, without being
    // cut off.
    for (std::size_t n : {0u, 1u, 4u, 5u})
        EXPECT_NEAR(sirka[n].x(), 22000, 1e-6) << n;
    EXPECT_NEAR(sirka[2].x(), 25800, 1e-6);
    EXPECT_NEAR(sirka[3].x(), 25800, 1e-6);
    const std::vector<QPointF> tloustka = TFGrafML::FrontaTloustky(pole, TFGrafML::Solidus, 10.0);
    ASSERT_EQ(tloustka.size(), 3u);
    // The middle thickness row sits at 1 * dh = 10 and carries the centre's 25800.
    EXPECT_EQ(tloustka[1], QPointF(tloustka[1].x(), 10.0));
    EXPECT_NEAR(tloustka[1].x(), 25800, 1e-6);
    const std::vector<QPointF> likvidus = TFGrafML::FrontaSirky(
        PoleSeStredem(29000, 27000), TFGrafML::Likvidus, 10.0); // pool to 26.5 m
    ASSERT_EQ(likvidus.size(), 6u);
    EXPECT_NEAR(likvidus[2].x(), 26500, 1e-6);

    const TTemperatureFile tekuty = PoleSeStredem(32000, 30000);
    const std::vector<QPointF> bezStredu = TFGrafML::FrontaSirky(tekuty, TFGrafML::Solidus, 10.0);
    ASSERT_EQ(bezStredu.size(), 6u);
    for (std::size_t n : {0u, 1u, 4u, 5u})
        EXPECT_NEAR(bezStredu[n].x(), 30000, 1e-6) << n;
    // The centre that never solidifies leaves a gap in the middle of the width front, while the
    // outer nodes that reached 30 m are drawn there.
    EXPECT_TRUE(std::isnan(bezStredu[2].x()) && std::isnan(bezStredu[3].x()));
    const std::vector<QPointF> stredem = TFGrafML::FrontaTloustky(tekuty, TFGrafML::Solidus, 10.0);
    ASSERT_EQ(stredem.size(), 3u);
    EXPECT_TRUE(std::isnan(stredem[1].x()));
    EXPECT_NEAR(stredem[2].x(), 30000, 1e-6);
    // The liquidus of that field is reached at every node, so none of its points is a gap.
    for (const QPointF& b : TFGrafML::FrontaTloustky(tekuty, TFGrafML::Likvidus, 10.0))
        EXPECT_FALSE(std::isnan(b.x()));
}

TEST(ConeData, BadCountsGiveEmptyFronts) {
    // The cases are zero nodes across, zero nodes through the thickness, both zero, or counts
    // larger than the arrays hold; each must give empty fronts of both kinds.
    for (const TTemperatureFile& pole :
         {PoleUzlu(0, 0, 0), PoleUzlu(0, 3, 1), PoleUzlu(3, 0, 1), PoleVetsiNezPole()}) {
        for (auto f : {TFGrafML::Solidus, TFGrafML::Likvidus}) {
            EXPECT_TRUE(TFGrafML::FrontaSirky(pole, f, 10).empty());
            EXPECT_TRUE(TFGrafML::FrontaTloustky(pole, f, 10).empty());
        }
    }
    // A single node: the width front holds it twice, at 0.
    EXPECT_EQ(TFGrafML::FrontaSirky(PoleUzlu(1, 1, 1), TFGrafML::Solidus, 10).size(), 2u);
}

TEST(ConeData, ChartHeightsShareTheFormHeight) {
    // The upper chart gets twice the lower chart's height. 381 gives the same split as 380, 383
    // gives 202 and 101, and a height of 50 leaves no room for either chart.
    EXPECT_EQ(TFGrafML::VyskyGrafu(380), std::make_pair(200, 100));
    EXPECT_EQ(TFGrafML::VyskyGrafu(381), std::make_pair(200, 100));
    EXPECT_EQ(TFGrafML::VyskyGrafu(383), std::make_pair(202, 101));
    EXPECT_EQ(TFGrafML::VyskyGrafu(50), std::make_pair(0, 0));
}

class TFGrafMLView : public ::testing::Test {
protected:
    TTemperatureFile pole = PoleUzlu(3, 5, 2);
    TSlab slab = SlabPohledu();
    TGrafKontext k = KontextPohledu();
};

// Series 1 and 2 are the width fronts on the upper chart, and series 3 and 4 are the thickness
// fronts on the lower chart.
TEST_F(TFGrafMLView, FourSeriesRunAlongTheirVerticalAxes) {
    TFGrafML view(pole, slab, k);
    // A series' keys are its vertical values, kept in ascending order.
    struct {
        int rada;
        std::vector<QPointF> body;
    } cases[] = {
        {1, TFGrafML::FrontaSirky(pole, TFGrafML::Solidus, slab.dw)},
        {2, TFGrafML::FrontaSirky(pole, TFGrafML::Likvidus, slab.dw)},
        {3, TFGrafML::FrontaTloustky(pole, TFGrafML::Likvidus, slab.dh)},
        {4, TFGrafML::FrontaTloustky(pole, TFGrafML::Solidus, slab.dh)},
    };
    for (const auto& c : cases) {
        std::vector<QPointF> ocekavane;
        for (const QPointF& p : c.body)
            ocekavane.emplace_back(p.y(), p.x());
        EXPECT_EQ(BodyRady(view.Series(c.rada)), ocekavane) << c.rada;
    }
    EXPECT_EQ(view.Series(1)->keyAxis(), view.Chart1()->YAxis());
    EXPECT_EQ(view.Series(3)->keyAxis(), view.Chart2()->YAxis());
    EXPECT_EQ(view.Series(1)->name(), QStringLiteral("Ts"));
    EXPECT_EQ(view.Series(4)->name(), QStringLiteral("Ts"));
    EXPECT_EQ(view.Chart1()->Footer(), PatickaGrafu(5, k));
    // The lower chart spans the strand length from k.Delka and measures thickness from 0.
    EXPECT_DOUBLE_EQ(view.Chart2()->XAxis()->range().upper, k.Delka);
    EXPECT_DOUBLE_EQ(view.Chart2()->YAxis()->range().lower, 0.0);
    // The Y edit starts at mid-thickness, and the X edit is bounded by the slab width.
    EXPECT_DOUBLE_EQ(view.EditY()->value(), slab.Height / 2.0);
    EXPECT_DOUBLE_EQ(view.EditX()->maximum(), slab.Width);

    pole = PoleUzlu(0, 0, 0);
    view.ReDraw();
    // An empty field must clear every series.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(view.Series(n)->dataCount(), 0) << n;
}

// Pixels of the solidus colour in a few columns around position x along the strand, over
// the strand between positions od and po across it.
int PixelySolidu(const TGraphEx& graf, double x, double od, double po) {
    // Renders the plot to an image and counts strongly blue pixels in the five columns around x.
    // The pixel rows lie between od and po. Their order is taken with min and max because the axis
    // maps coordinates to pixels in either direction.
    const QImage img = graf.Plot()->toPixmap().toImage();
    const int sloupec = static_cast<int>(graf.Plot()->xAxis->coordToPixel(x));
    const int y1 = static_cast<int>(graf.Plot()->yAxis->coordToPixel(od));
    const int y2 = static_cast<int>(graf.Plot()->yAxis->coordToPixel(po));
    int n = 0;
    for (int px = sloupec - 2; px <= sloupec + 2; ++px)
        for (int py = std::min(y1, y2); py <= std::max(y1, y2); ++py) {
            const QColor c = img.pixelColor(px, py);
            n += c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    return n;
}

// A centre that never reaches the solidus leaves the cone open on both charts: no line
// closes it across the centre, while the solidus of the other nodes is drawn.
TEST_F(TFGrafMLView, ACentreNeverSolidifiedLeavesTheConeOpen) {
    pole = frontytest::PoleSeStredem(40000, 20000, {5, 5, 306, 100.0});
    TFGrafML view(pole, slab, k);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    // Around the centre of the upper chart no solidus may be drawn at 20 m, although it is drawn
    // at 12 to 18 across.
    EXPECT_EQ(PixelySolidu(*view.Chart1(), 20000, -4, 4), 0) << "upper chart closed";
    EXPECT_GT(PixelySolidu(*view.Chart1(), 20000, 12, 18), 0) << "solidus off the centre";
    // On the lower chart the band from 16 to 24 must stay empty, while near the face, 1 to 9, the
    // solidus shows.
    EXPECT_EQ(PixelySolidu(*view.Chart2(), 20000, 16, 24), 0) << "lower chart closed";
    EXPECT_GT(PixelySolidu(*view.Chart2(), 20000, 1, 9), 0) << "solidus near the face";
}

TEST_F(TFGrafMLView, ResizeTo380GivesTheChartsTwoHundredAndOneHundred) {
    TFGrafML view(pole, slab, k);
    view.resize(700, 380);
    view.show();
    QApplication::processEvents();
    // The heights match VyskyGrafu(380). At 680 they double to 400 and 200.
    EXPECT_EQ(view.Chart1()->height(), 200);
    EXPECT_EQ(view.Chart2()->height(), 100);
    view.resize(700, 680);
    QApplication::processEvents();
    EXPECT_EQ(view.Chart1()->height(), 400);
    EXPECT_EQ(view.Chart2()->height(), 200);
}

TEST_F(TFGrafMLView, ClickingAChartBindsTheToolBarToIt) {
    TFGrafML view(pole, slab, k);
    view.resize(700, 500);
    view.show();
    QApplication::processEvents();
    // The upper chart starts as the active one, and only the active chart's tool bar is visible.
    EXPECT_EQ(view.AktivniGraf(), view.Chart1());
    EXPECT_FALSE(view.Chart2()->ToolBar()->isVisible());
    Click(view.Chart2()->Plot(), QPointF(100, 40));
    // A click on the other chart moves the activation and the tool bar visibility to it.
    EXPECT_EQ(view.AktivniGraf(), view.Chart2());
    EXPECT_TRUE(view.Chart2()->ToolBar()->isVisible());
    EXPECT_FALSE(view.Chart1()->ToolBar()->isVisible());
    Click(view.Chart1()->Plot(), QPointF(100, 40));
    EXPECT_EQ(view.AktivniGraf(), view.Chart1());
    EXPECT_TRUE(view.Chart1()->ToolBar()->isVisible());
}

} // namespace
