/*
 * Tests TFKrivky2, the second temperature-history view, and its static helpers on small synthetic
 * fields from the support headers. Krivky picks six curves from the outer columns. RadekKury picks
 * the row whose solidus front in column 0 lies deepest. TloustkaKury interpolates, slice by slice,
 * the depth where the temperature crosses the solidus. ParabolickyZakon draws a t^0.6 power law
 * scaled to reach half the thickness where the centre solidifies. The view tests check that the
 * series hold exactly these helper results, that the metallurgical band and pyrometer notes follow
 * the field, and that ReDraw replaces items and applies visibility again.
 */
#include "results/UFKrivky2.h"

#include "tests/results/PohledyTestSupport.h"
#include "tests/support/FrontyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using namespace restest;

// Sets the reached solidus positions of the centre line, row by row.
void SolidusStredu(TTemperatureFile& pole, const std::vector<double>& polohy) {
    // Only column 0 is set, and row j takes polohy[j]; the other columns keep whatever the field
    // held.
    for (std::size_t j = 0; j < polohy.size(); ++j)
        pole.SetFronta(0, static_cast<int>(j), TTemperatureFile::FrontaSolidu,
                       TPolohaFronty::V(polohy[j]));
}

TEST(TemperatureCurves2, SixCurvesOfTheOuterColumns) {
    // A 5 x 4 x 3 field: the outer columns are 0 and 4, and the rows 0, 1 and 3 are the first,
    // middle and last.
    const TTemperatureFile pole = PoleUzlu(5, 4, 3);
    const std::vector<TKrivka> krivky = TFKrivky2::Krivky(pole, 20.0, 100.0);
    struct TOcekavani {
        const char* titulek;
        int i, j;
    };
    const TOcekavani ocekavane[] = {{"11", 0, 0}, {"13", 4, 0}, {"21", 0, 1},
                                    {"23", 4, 1}, {"31", 0, 3}, {"33", 4, 3}};
    ASSERT_EQ(krivky.size(), 6u);
    for (std::size_t n = 0; n < krivky.size(); ++n) {
        EXPECT_EQ(krivky[n].Titulek, QString::fromUtf8(ocekavane[n].titulek));
        EXPECT_EQ(krivky[n].i, ocekavane[n].i);
        EXPECT_EQ(krivky[n].j, ocekavane[n].j);
        ASSERT_EQ(krivky[n].Body.size(), 3u);
        // The x of slice 2 is the level plus two slice steps: 100 + 2 * 20 = 140.
        EXPECT_DOUBLE_EQ(krivky[n].Body[2].x(), 140.0);
        EXPECT_DOUBLE_EQ(krivky[n].Body[2].y(), TUzlu(ocekavane[n].i, ocekavane[n].j, 2));
    }
    // A field larger than its arrays still yields curves, but every one of them is empty.
    for (const TKrivka& k : TFKrivky2::Krivky(PoleVetsiNezPole(), 20.0, 0.0))
        EXPECT_TRUE(k.Body.empty());
}

TEST(ShellThickness, DeepestSolidusRowTiesGoToTheLaterRow) {
    TTemperatureFile pole = PoleUzlu(3, 4, 2);
    // Rows 1 and 2 tie at 80 mm, and the later row, 2, wins.
    SolidusStredu(pole, {50, 80, 80, 30});
    EXPECT_EQ(TFKrivky2::RadekKury(pole), 2);
    // All rows at 0 tie, so the rule that ties go to the later row picks the last row, 3.
    SolidusStredu(pole, {0, 0, 0, 0}); // not evaluated yet: the last row
    EXPECT_EQ(TFKrivky2::RadekKury(pole), 3);
    // Fronts of -1 on every row leave no row at all.
    SolidusStredu(pole, {-1, -1, -1, -1});
    EXPECT_FALSE(TFKrivky2::RadekKury(pole));
    // A field with no rows or no columns has no row to pick.
    EXPECT_FALSE(TFKrivky2::RadekKury(PoleUzlu(3, 0, 2)));
    EXPECT_FALSE(TFKrivky2::RadekKury(PoleUzlu(0, 3, 2)));
    EXPECT_FALSE(TFKrivky2::RadekKury(PoleVetsiNezPole()));
}

// A field whose temperature rises linearly with the depth below the small-radius face,
// crossing the solidus at a chosen depth in each slice: the curve finds that depth between
// the nodes, and reads half the thickness only where the middle node is solid too.
TEST(ShellThickness, SolidusDepthInterpolatedAcrossTheThickness) {
    // With dh 10, node j lies 10 * j mm deep, and T = TS + 10 * (10 * j - kura) crosses TS at
    // exactly kura mm; for 12.5 mm, node 1 is TS - 25 and node 2 is TS + 75, so the depth
    // interpolates to 12.5.
    const double TS = 1400.0;
    const double kura[] = {0.0, 5.0, 12.5, 17.0, 19.9, 25.0}; // mm per slice
    TTemperatureFile pole = PoleUzlu(2, 5, 6);
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 5; ++j)
                pole.SetT(i, j, k, TS + 10.0 * (10.0 * j - kura[k]));
    const TSlab slab = SlabPohledu(2, 5, 6); // dh 10, dz 20, thickness 40
    const std::vector<QPointF> body = TFKrivky2::TloustkaKury(pole, slab, 100.0, TS);
    // At 25 mm the middle node (j = 2, 20 mm) is at TS - 50 and thus solid, so the value stops at
    // half the thickness, 20; at 19.9 mm that node is TS + 1 and the interpolated 19.9 stands.
    const double ocekavane[] = {0.0, 5.0, 12.5, 17.0, 19.9, 20.0};
    ASSERT_EQ(body.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(body[static_cast<std::size_t>(k)].x(), 100.0 + 20.0 * k);
        EXPECT_NEAR(body[static_cast<std::size_t>(k)].y(), ocekavane[k], 1e-9) << "slice " << k;
    }
    // A field with one node across the thickness has nothing to interpolate between and gives no
    // curve.
    EXPECT_TRUE(TFKrivky2::TloustkaKury(PoleUzlu(2, 1, 3), slab, 100.0, TS).empty());
    EXPECT_TRUE(TFKrivky2::TloustkaKury(PoleVetsiNezPole(), slab, 100.0, TS).empty());
}

TEST(PowerLaw, ReachesHalfTheThicknessWhereTheCentreSolidifies) {
    TTemperatureFile pole = PoleUzlu(2, 2, 2);
    SolidusStredu(pole, {1000, 400}); // deepest: 1000 mm
    TSlab slab = SlabPohledu();       // thickness 40 mm
    // With dz 500 and nz 3 the law has nz + 1 = 4 points, at 100 + 500 * n, each reached after 0.5
    // * n min at 1 m/min, so its value is 20 * (0.5 * n)^0.6.
    slab.dz = 500;
    slab.nz = 3;
    // 1 m/min: the centre solidifies after 1 min, so K = 40 / 2 = 20 mm/min^0.6.
    std::vector<QPointF> body = TFKrivky2::ParabolickyZakon(pole, slab, 100.0, 1.0);
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[0], QPointF(100, 0));
    const double ocekavane[] = {20 * std::pow(0.5, 0.6), 20.0, 20 * std::pow(1.5, 0.6)};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_DOUBLE_EQ(body[n].x(), 100.0 + 500.0 * n);
        EXPECT_NEAR(body[n].y(), ocekavane[n - 1], 1e-12);
    }
    // 2 m/min: 0.5 min to the centre, reached at slice 2 (1000 mm).
    body = TFKrivky2::ParabolickyZakon(pole, slab, 100.0, 2.0);
    ASSERT_EQ(body.size(), 4u);
    EXPECT_NEAR(body[2].y(), 20.0, 1e-12);
    EXPECT_NEAR(body[1].y(), 20 * std::pow(0.5, 0.6), 1e-12);
}

// A centre line that never solidifies draws no power law, however deep its other rows
// solidified; one that solidifies beyond 24 m draws it to there.
TEST(PowerLaw, NoCurveWithoutAMetallurgicalLength) {
    TTemperatureFile pole = PoleUzlu(2, 2, 2);
    SolidusStredu(pole, {0, 400});
    // Row 0 is left unreached while row 1 reached 400: the power law is empty, yet RadekKury still
    // returns row 0.
    pole.SetFronta(0, 0, TTemperatureFile::FrontaSolidu, TPolohaFronty::Nedosazena());
    EXPECT_TRUE(TFKrivky2::ParabolickyZakon(pole, SlabPohledu(), 0.0, 1.0).empty());
    EXPECT_EQ(TFKrivky2::RadekKury(pole), 0);
}

TEST(PowerLaw, FollowsTheEvaluatedCentreLineAtAnyDepth) {
    // 306 slices of 100 mm give 307 points; slice 258 lies at 25.8 m, where the centre solidifies,
    // so it reads half of 40, and slice 100 at 10 m reads 20 * (10 / 25.8)^0.6.
    TSlab slab = SlabPohledu(3, 3, 306);
    slab.dz = 100;
    // Solid at 25.8 m after 25.8 min at 1 m/min: K = 20 / 25.8^0.6.
    const std::vector<QPointF> body =
        TFKrivky2::ParabolickyZakon(frontytest::PoleSeStredem(25800, 22000), slab, 0.0, 1.0);
    ASSERT_EQ(body.size(), 307u);
    EXPECT_NEAR(body[258].y(), 20.0, 1e-9);
    EXPECT_NEAR(body[100].y(), 20.0 * std::pow(10.0 / 25.8, 0.6), 1e-9);
    // The middle row never solidifies, the others do at 30 m.
    EXPECT_TRUE(TFKrivky2::ParabolickyZakon(frontytest::PoleSeStredem(32000, 30000), slab, 0.0, 1.0)
                    .empty());
}

TEST(PowerLaw, UndefinedScaleSkipsTheCurve) {
    TTemperatureFile pole = PoleUzlu(2, 2, 2);
    SolidusStredu(pole, {1000, 400});
    const TSlab slab = SlabPohledu();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero, negative or NaN speed gives no time scale, so no curve is drawn.
    for (double v : {0.0, -1.0, nan})
        EXPECT_TRUE(TFKrivky2::ParabolickyZakon(pole, slab, 0.0, v).empty()) << v;
    SolidusStredu(pole, {0, 0}); // field not evaluated
    EXPECT_TRUE(TFKrivky2::ParabolickyZakon(pole, slab, 0.0, 1.0).empty());
    EXPECT_TRUE(TFKrivky2::ParabolickyZakon(PoleUzlu(0, 0, 0), slab, 0.0, 1.0).empty());
    TSlab zpet = slab;
    // A negative slice step would run the curve backwards and also gives nothing.
    zpet.dz = -20;
    SolidusStredu(pole, {1000, 400});
    EXPECT_TRUE(TFKrivky2::ParabolickyZakon(pole, zpet, 0.0, 1.0).empty());
}

class TFKrivky2View : public ::testing::Test {
protected:
    // TSetting takes a directory; the two pyrometer positions set here are where the notes must
    // stand.
    TFKrivky2View() : setting(std::filesystem::temp_directory_path()) {
        setting.PolohaPyr1 = 3000;
        setting.PolohaPyr2 = 9000;
        pole.VypocetPyrometr1 = 1012.4;
        pole.VypocetPyrometr2 = 987.6;
        // The pool and the metallurgical length, both marked as reached, are the two ends of the
        // band.
        pole.MetalurgickyPool = 4000;
        pole.MetalurgickaDelka = 6000;
        pole.MetalurgickyPoolDosazen = pole.MetalurgickaDelkaDosazena = true;
        SolidusStredu(pole, {1000, 2000, 3000, 2500});
    }
    TTemperatureFile pole = PoleUzlu(5, 4, 3);
    TSlab slab = SlabPohledu();
    TGrafKontext k = KontextPohledu();
    TSetting setting;
};

TEST_F(TFKrivky2View, SeriesOnTheirAxes) {
    TFKrivky2 view(pole, slab, setting, k);
    const std::vector<TKrivka> krivky = TFKrivky2::Krivky(pole, slab.dz, k.Level);
    // Curves 1 to PocetTeplot share the left temperature axis, while 7 ("Tl") and 8 ("Pz") share
    // yAxis2.
    for (int n = 1; n <= TFKrivky2::PocetTeplot; ++n) {
        EXPECT_EQ(BodyRady(view.Rada(n)), krivky[n - 1].Body);
        EXPECT_EQ(view.Rada(n)->valueAxis(), view.Chart()->YAxis());
    }
    QCPAxis* tloustka = view.Chart()->Plot()->yAxis2;
    EXPECT_EQ(view.Rada(7)->name(), QStringLiteral("Tl"));
    EXPECT_EQ(view.Rada(8)->name(), QStringLiteral("Pz"));
    EXPECT_EQ(view.Rada(7)->valueAxis(), tloustka);
    EXPECT_EQ(BodyRady(view.Rada(7)), TFKrivky2::TloustkaKury(pole, slab, k.Level, k.TSolidus));
    EXPECT_EQ(BodyRady(view.Rada(8)),
              TFKrivky2::ParabolickyZakon(pole, slab, k.Level, k.CastSpeed));
    // The power law has one point more than there are slices.
    EXPECT_EQ(view.Rada(8)->dataCount(), slab.nz + 1);
    EXPECT_DOUBLE_EQ(tloustka->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(tloustka->range().upper, 125.0);
    EXPECT_EQ(view.Chart()->Footer(), PatickaGrafu(12, k));
    EXPECT_TRUE(view.Chart()->Title().isEmpty());
}

TEST_F(TFKrivky2View, MetallurgicalBandAndPyrometerNotes) {
    TFKrivky2 view(pole, slab, setting, k);
    EXPECT_DOUBLE_EQ(view.PasmoMetalurgie()->topLeft->coords().x(), 4000.0);
    EXPECT_DOUBLE_EQ(view.PasmoMetalurgie()->bottomRight->coords().x(), 6000.0);
    // TeplotaText rounds to whole degrees in four places, so 987.6 becomes " 988".
    EXPECT_EQ(view.Pyrometr(1)->text(), QStringLiteral("1012 °C"));
    EXPECT_EQ(view.Pyrometr(2)->text(), QStringLiteral(" 988 °C"));
    EXPECT_DOUBLE_EQ(view.Pyrometr(1)->position->coords().x(), 3000.0);
    EXPECT_DOUBLE_EQ(view.Pyrometr(2)->position->coords().x(), 9000.0);
    // The note stands 100 pixels below the solidus, and its y is truncated to a whole pixel by
    // PixelBodu.
    const double y = view.Chart()->YAxis()->coordToPixel(k.TSolidus) + 100;
    EXPECT_DOUBLE_EQ(view.Pyrometr(1)->position->coords().y(), double(PixelBodu(y)));
    view.ReDraw(); // replaces the band rather than adding one
    int pasma = 0;
    QCustomPlot* plot = view.Chart()->Plot();
    // Cross-hatched rectangles are counted to prove that ReDraw replaced the band rather than
    // adding a second one.
    for (int n = 0; n < plot->itemCount(); ++n)
        if (auto* rect = qobject_cast<QCPItemRect*>(plot->item(n)))
            pasma += rect->brush().style() == Qt::DiagCrossPattern;
    EXPECT_EQ(pasma, 1);
    EXPECT_TRUE(view.PasmoMetalurgie()->visible());
    // Without a metallurgical length the band has no end and is not shown.
    pole.MetalurgickaDelka = NedosazenaPoloha;
    // Both the field and the context must say "not reached" for the band to hide and for the
    // footer to report it.
    pole.MetalurgickaDelkaDosazena = false;
    k.MetalurgickaDelka = TPolohaFronty::Nedosazena();
    view.ReDraw();
    EXPECT_FALSE(view.PasmoMetalurgie()->visible());
    EXPECT_TRUE(view.Chart()->Footer().front().startsWith(
        QStringLiteral("Metalurgická délka: nedosaženo;")));
}

// Evaluated strands of the demo machine's length: the band runs from the pool to a
// metallurgical length beyond 24 m; a centre that never solidifies shows none, however
// deep the other nodes reached.
TEST_F(TFKrivky2View, MetallurgicalBandWhereverTheSectionSolidified) {
    pole = frontytest::PoleSeStredem(25800, 22000);
    TFKrivky2 view(pole, slab, setting, k);
    EXPECT_TRUE(view.PasmoMetalurgie()->visible());
    EXPECT_NEAR(view.PasmoMetalurgie()->topLeft->coords().x(), 23300.0, 1e-6);
    EXPECT_NEAR(view.PasmoMetalurgie()->bottomRight->coords().x(), 25800.0, 1e-6);
    pole = frontytest::PoleSeStredem(32000, 30000);
    view.ReDraw();
    EXPECT_FALSE(view.PasmoMetalurgie()->visible());
}

TEST_F(TFKrivky2View, SpeedZeroDrawsNoPowerLawAndBadFieldsDrawNothing) {
    // A speed of 0 drops only the power law; the thickness curve stays.
    k.CastSpeed = 0.0;
    TFKrivky2 view(pole, slab, setting, k);
    view.resize(900, 700);
    EXPECT_EQ(view.Rada(8)->dataCount(), 0);
    EXPECT_GT(view.Rada(7)->dataCount(), 0);
    // For fields with no nodes or larger than their arrays, every series empties and the view
    // still paints.
    for (const TTemperatureFile& jine : {PoleUzlu(0, 0, 0), PoleVetsiNezPole()}) {
        pole = jine;
        view.ReDraw();
        EXPECT_FALSE(view.grab().isNull());
        for (int n = 1; n <= TFKrivky2::PocetTeplot + 2; ++n)
            EXPECT_EQ(view.Rada(n)->dataCount(), 0) << n;
    }
}

TEST_F(TFKrivky2View, RedrawShowsTheOuterMiddleAndBottomCurves) {
    TFKrivky2 view(pole, slab, setting, k);
    TGraphEx& g = *view.Chart();
    // After ReDraw, curves 4, 6 and 7 are forced visible again, while curve 1 keeps the user's
    // choice.
    for (int n : {1, 4, 6, 7})
        g.SetSeriesVisible(view.Rada(n), false);
    view.ReDraw();
    EXPECT_FALSE(view.Rada(1)->visible()); // "11": as the user left it
    for (int n : {4, 6, 7})
        EXPECT_TRUE(view.Rada(n)->visible()) << n;
    const TKlicRezu klic = view.Klic();
    // The key leaves out the middle-column labels that this view does not draw.
    for (const TPopisKlice& p : klic.Popisy)
        EXPECT_FALSE(p.Text == "12" || p.Text == "22" || p.Text == "32");
    EXPECT_EQ(klic.Popisy.size(), 10u); // six curves, four of them on both halves, and "+"
}

} // namespace
