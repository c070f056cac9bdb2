/*
 * Tests TFKrivky, the first temperature-history view, together with the grid, curve, key and text
 * helpers it shares with TFKrivky2. MrizkaKrivek picks three columns and three rows of nodes plus
 * a column for the "+" curve. Krivky samples ten curves at those nodes along the strand, KlicRezu
 * lays out the cross-section key below the plot, and TeplotaText and PixelBodu format and clamp
 * values. The view tests compare the series with Krivky, check that ReDraw forces some curves
 * visible and hides "+", and check that the segment labels of both views stay above the plot
 * without overlapping.
 */
#include "results/UFKrivky.h"
#include "results/UFKrivky2.h"
#include "results/UtGrafKonvence.h"

#include "tests/results/PohledyTestSupport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace restest;

// Holds, for an nw x nh field, the expected columns, rows and "+" column.
struct TGridCase {
    int nw, nh;
    std::array<int, 3> sloupce, radky;
    int plus;
};

TEST(CurveGrid, ColumnsAndRowsFollowTheCounts) {
    // The middle index matches (n - 1) / 2 in each case, e.g. nh 4 gives row 1 and nw 9 gives
    // column 4; "+" takes (nw - 1) / 4, so 9 gives 2.
    const TGridCase cases[] = {
        {3, 3, {0, 1, 2}, {0, 1, 2}, 0},
        {2, 4, {0, 0, 1}, {0, 1, 3}, 0}, // "11" and "12" coincide; the middle row is 1
        {1, 1, {0, 0, 0}, {0, 0, 0}, 0},
        {9, 5, {0, 4, 8}, {0, 2, 4}, 2},
    };
    for (const TGridCase& c : cases) {
        const auto m = MrizkaKrivek(PoleUzlu(c.nw, c.nh, 2));
        ASSERT_TRUE(m) << c.nw << "x" << c.nh;
        EXPECT_EQ(m->Sloupec, c.sloupce) << c.nw << "x" << c.nh;
        EXPECT_EQ(m->Radek, c.radky) << c.nw << "x" << c.nh;
        EXPECT_EQ(m->SloupecPlus, c.plus) << c.nw << "x" << c.nh;
    }
}

TEST(CurveGrid, NoNodesOrCountsBeyondTheArraysSampleNothing) {
    EXPECT_FALSE(MrizkaKrivek(PoleUzlu(0, 3, 3)));
    EXPECT_FALSE(MrizkaKrivek(PoleUzlu(3, 0, 3)));
    EXPECT_FALSE(MrizkaKrivek(PoleVetsiNezPole()));
    // A default field has no nodes, so there is no grid.
    EXPECT_FALSE(MrizkaKrivek(TTemperatureFile{}));

    const TTemperatureFile pole = PoleUzlu(3, 3, 4);
    // Column 3 lies past the last column (2) of a 3-wide field, and row -1 lies before the first
    // row.
    EXPECT_TRUE(KrivkaTeploty(pole, 3, 0, 20, 0).empty()); // beyond the narrow side
    EXPECT_TRUE(KrivkaTeploty(pole, 0, -1, 20, 0).empty());
    EXPECT_TRUE(KrivkaTeploty(PoleUzlu(3, 3, 0), 0, 0, 20, 0).empty());
    EXPECT_TRUE(KrivkaTeploty(PoleVetsiNezPole(), 1, 1, 20, 0).empty());
}

TEST(TemperatureCurves, TenCurvesAtTheirNodesAlongTheStrand) {
    const TTemperatureFile pole = PoleUzlu(5, 4, 3);
    // Each point's x is the level plus k slice steps, 100 + 20 * k.
    const std::vector<TKrivka> krivky = TFKrivky::Krivky(pole, 20.0, 100.0);
    struct TOcekavani {
        const char* titulek;
        int i, j;
    };
    // Columns 0, 2, 4 and rows 0, 1, 3; "+" samples column (5-1)/4 = 1 on the middle row.
    const TOcekavani ocekavane[] = {{"11", 0, 0}, {"12", 2, 0}, {"13", 4, 0}, {"21", 0, 1},
                                    {"22", 2, 1}, {"23", 4, 1}, {"31", 0, 3}, {"32", 2, 3},
                                    {"33", 4, 3}, {"+", 1, 1}};
    ASSERT_EQ(krivky.size(), 10u);
    for (std::size_t n = 0; n < krivky.size(); ++n) {
        const TOcekavani& o = ocekavane[n];
        EXPECT_EQ(krivky[n].Titulek, QString::fromUtf8(o.titulek));
        EXPECT_EQ(krivky[n].i, o.i) << o.titulek;
        EXPECT_EQ(krivky[n].j, o.j) << o.titulek;
        ASSERT_EQ(krivky[n].Body.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(krivky[n].Body[k].x(), 100.0 + 20.0 * k);
            EXPECT_DOUBLE_EQ(krivky[n].Body[k].y(), TUzlu(o.i, o.j, k)) << o.titulek;
        }
    }
    EXPECT_EQ(krivky[0].Barva, QColor(Qt::red));
    EXPECT_EQ(krivky[9].Barva, QColor(128, 0, 0)); // maroon "+"
}

TEST(TemperatureCurves, BadCountsGiveEmptyCurves) {
    for (const TTemperatureFile& pole :
         {PoleUzlu(0, 0, 0), PoleUzlu(3, 3, 0), PoleUzlu(0, 3, 3), PoleVetsiNezPole()}) {
        const std::vector<TKrivka> krivky = TFKrivky::Krivky(pole, 20.0, 0.0);
        ASSERT_EQ(krivky.size(), 10u);
        for (const TKrivka& k : krivky)
            EXPECT_TRUE(k.Body.empty()) << k.Titulek.toStdString();
    }
    // One node in each direction: every curve samples it.
    for (const TKrivka& k : TFKrivky::Krivky(PoleUzlu(1, 1, 1), 20.0, 0.0)) {
        ASSERT_EQ(k.Body.size(), 1u);
        EXPECT_DOUBLE_EQ(k.Body[0].y(), TUzlu(0, 0, 0));
    }
}

// The plot sits at (40, 20) and is 500 x 300, the key lies 50 pixels below it, the field is 5 x 5,
// and the symbol sits on row 2.
TKlicVstup Vstup(bool sochor) {
    TKlicVstup v;
    v.Plocha = QRect(40, 20, 500, 300);
    v.Posun = 50;
    v.Sochor = sochor;
    v.Barvy.fill(Qt::black);
    v.nw = 5;
    v.nh = 5;
    v.RadekSymbolu = 2;
    return v;
}

// Gathers every place of a label, since labels drawn on both halves of the key appear twice.
std::vector<QPoint> Mista(const TKlicRezu& klic, const QString& text) {
    std::vector<QPoint> mista;
    for (const TPopisKlice& p : klic.Popisy)
        if (p.Text == text)
            mista.push_back(p.Misto);
    return mista;
}

TEST(CurveKey, BilletKeyIsSquareOtherwiseWide) {
    // Key top = plot bottom (20 + 300) + 50.
    const TKlicRezu sochor = KlicRezu(Vstup(true));
    // The billet key is a 50-pixel square; the wide key spans 200 pixels, with "13" at x 30 and
    // 240, 10 pixels outside each edge, and "11" at the centre, 140.
    EXPECT_EQ(sochor.Obdelnik, QRect(40, 370, 50, 50));
    EXPECT_EQ(Mista(sochor, "13"), (std::vector<QPoint>{{30, 356}, {90, 356}}));

    const TKlicRezu brama = KlicRezu(Vstup(false));
    EXPECT_EQ(brama.Obdelnik, QRect(40, 370, 200, 50));
    EXPECT_EQ(Mista(brama, "11"), (std::vector<QPoint>{{140, 356}}));
    EXPECT_EQ(Mista(brama, "12"), (std::vector<QPoint>{{90, 356}, {190, 356}}));
    EXPECT_EQ(Mista(brama, "13"), (std::vector<QPoint>{{30, 356}, {240, 356}}));
    EXPECT_EQ(Mista(brama, "22"), (std::vector<QPoint>{{90, 390}, {190, 390}}));
    EXPECT_EQ(Mista(brama, "31"), (std::vector<QPoint>{{140, 420}}));
    // "+": middle row 2 of nh = 5 steps up by 50 / 4 = 12 pixels a row.
    EXPECT_EQ(Mista(brama, "+"), (std::vector<QPoint>{{144, 391}}));
}

TEST(CurveKey, SymbolOffsetsAndMissingLabels) {
    TKlicVstup v = Vstup(false);
    // A negative sx flips the column step leftwards: 144 - 50 = 94.
    v.sx = -1;
    v.SloupecSymbolu = 1;  // one column step of 200 / 4 = 50 pixels, to the left
    v.Barvy[1] = QColor(); // no "12" curve
    TKlicRezu klic = KlicRezu(v);
    EXPECT_EQ(Mista(klic, "+"), (std::vector<QPoint>{{94, 391}}));
    EXPECT_TRUE(Mista(klic, "12").empty());
    // "+" is appended after every other label.
    EXPECT_EQ(Mista(klic, "+").front(), klic.Popisy.back().Misto);

    // One node across: no step to divide into, so no offset.
    v.nw = 1;
    v.nh = 1;
    klic = KlicRezu(v);
    // With one node there is no step, so "+" stays at 415, i.e. 391 + 2 * 12 for the two rows it
    // climbed before.
    EXPECT_EQ(Mista(klic, "+"), (std::vector<QPoint>{{144, 415}}));
    v.nw = 0;
    v.nh = -3;
    // Zero or negative counts are treated like a single node.
    EXPECT_EQ(Mista(KlicRezu(v), "+"), (std::vector<QPoint>{{144, 415}}));
}

TEST(CurveTexts, TemperatureInFourPlaces) {
    EXPECT_EQ(TeplotaText(1510.0, false), QStringLiteral("1510"));
    EXPECT_EQ(TeplotaText(987.6, false), QStringLiteral(" 988"));
    EXPECT_EQ(TeplotaText(1450.4, true), QStringLiteral("1450 °C"));
    // PixelBodu truncates, maps infinity to 0 and clamps huge values to 1000000.
    EXPECT_EQ(PixelBodu(12.7), 12);
    EXPECT_EQ(PixelBodu(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(PixelBodu(1e300), 1000000);
}

class TFKrivkyView : public ::testing::Test {
protected:
    TTemperatureFile pole = PoleUzlu(5, 4, 3);
    TSlab slab = SlabPohledu();
    TGrafKontext k = KontextPohledu();
};

TEST_F(TFKrivkyView, SeriesHoldTheCurvesOfTheField) {
    TFKrivky view(pole, slab, k);
    const std::vector<TKrivka> krivky = TFKrivky::Krivky(pole, slab.dz, k.Level);
    for (int n = 1; n <= TFKrivky::PocetKrivek; ++n) {
        EXPECT_EQ(view.Teplota(n)->name(), krivky[n - 1].Titulek);
        EXPECT_EQ(BodyRady(view.Teplota(n)), krivky[n - 1].Body) << n;
    }
    EXPECT_EQ(view.Chart()->Title(), QStringLiteral("Teplota v bodě příčného řezu"));
    EXPECT_EQ(view.Chart()->Footer(), PatickaGrafu(1, k));
    EXPECT_DOUBLE_EQ(view.CaraOdlitku()->Value(), 10500.0); // (12.5 - 2.0) m
    EXPECT_TRUE(view.CaraOdlitku()->Draggable());
    EXPECT_DOUBLE_EQ(view.Chart()->XAxis()->range().upper, k.Delka);
    EXPECT_DOUBLE_EQ(view.Chart()->YAxis()->range().lower, 600.0);
    EXPECT_DOUBLE_EQ(view.Chart()->YAxis()->range().upper, 1600.0);
    // The spin boxes step by dw, stop at half the width, and stop at the full height.
    EXPECT_DOUBLE_EQ(view.EditSirka()->singleStep(), slab.dw);
    EXPECT_DOUBLE_EQ(view.EditSirka()->maximum(), slab.Width / 2.0);
    EXPECT_DOUBLE_EQ(view.EditVyska()->maximum(), slab.Height);
}

TEST_F(TFKrivkyView, RedrawForcesSomeCurvesAndKeepsTheUsersChoiceForOthers) {
    TFKrivky view(pole, slab, k);
    TGraphEx& g = *view.Chart();
    // ReDraw hides "+" even after the user showed it, shows 5, 6 and 9 again, and leaves 2 as the
    // user set it.
    EXPECT_FALSE(view.Teplota(10)->visible()); // "+" starts hidden
    g.SetSeriesVisible(view.Teplota(10), true);
    g.SetSeriesVisible(view.Teplota(2), false);
    g.SetSeriesVisible(view.Teplota(5), false);
    view.ReDraw();
    EXPECT_FALSE(view.Teplota(10)->visible());
    EXPECT_FALSE(view.Teplota(2)->visible()); // "12": as the user left it
    for (int n : {5, 6, 9})
        EXPECT_TRUE(view.Teplota(n)->visible()) << n;
}

TEST_F(TFKrivkyView, AFieldWithoutNodesDrawsEmptySeries) {
    TFKrivky view(pole, slab, k);
    view.resize(900, 700);
    for (const TTemperatureFile& jine :
         {PoleUzlu(0, 0, 0), PoleVetsiNezPole(), PoleUzlu(1, 1, 1)}) {
        pole = jine;
        view.ReDraw();
        EXPECT_FALSE(view.grab().isNull()); // the key and the after-draw texts too
        for (int n = 1; n <= TFKrivky::PocetKrivek; ++n)
            EXPECT_EQ(view.Teplota(n)->dataCount(), pole.nw == 1 ? 1 : 0);
    }
}

TEST_F(TFKrivkyView, KeyFollowsTheMachineAndTheField) {
    k.Sochor = true;
    TFKrivky view(pole, slab, k);
    view.resize(900, 700);
    // The key is laid out while the view is drawn, so a grab must come before Klic is read.
    view.grab();
    const TKlicRezu klic = view.Klic();
    const QRect plocha = view.Chart()->PlotRect();
    EXPECT_EQ(klic.Obdelnik, QRect(plocha.x(), plocha.y() + plocha.height() + 50, 50, 50));
    // nh = 4: the symbol sits on row 1, one step of 50 / 3 = 16 pixels up.
    EXPECT_EQ(klic.Popisy.back().Misto.y(), klic.Obdelnik.y() + 50 - 16 - 5);
}

// The segment names of both temperature-history views stand above the plot, clear of the
// curves, the title and one another, in a large and in a small window; a name that finds
// no free place is left out rather than written over another.
TEST_F(TFKrivkyView, SegmentNamesStandClearAboveThePlot) {
    for (int n = 0; n < 12; ++n)
        k.NazevSegmentu[static_cast<std::size_t>(n)] = "Segment " + std::to_string(n + 1);
    TSetting setting(std::filesystem::temp_directory_path());
    // Both views are run at a large and a small size, since the free room above the plot changes
    // with the window.
    for (const QSize velikost : {QSize(1900, 950), QSize(1000, 560)})
        for (int druh : {1, 12}) {
            SCOPED_TRACE(testing::Message() << druh << " " << velikost.width());
            std::unique_ptr<TFGraf> view;
            if (druh == 1)
                view = std::make_unique<TFKrivky>(pole, slab, k);
            else
                view = std::make_unique<TFKrivky2>(pole, slab, setting, k);
            view->resize(velikost);
            view->show();
            // Events are processed so that the layout settles before ReDraw places the labels.
            QApplication::processEvents();
            view->ReDraw();
            TGraphEx& g = *view->Chart();
            const QRect plocha = g.PlotRect();
            double horniOkraj = 0.0; // the bottom of the title, when there is one
            if (auto* titulek = qobject_cast<QCPTextElement*>(g.Plot()->plotLayout()->element(0, 0)))
                horniOkraj = titulek->outerRect().bottom();
            std::vector<QRectF> obsazeno;
            for (QCPItemText* popis : PopisySegmentu(g)) {
                if (!popis->visible())
                    continue;
                const QFontMetricsF metrika(popis->font());
                // The label's box is taken from its pixel position as the top-left corner, with
                // its width and height from the font metrics.
                const QRectF misto(popis->position->pixelPosition(),
                                   QSizeF(metrika.horizontalAdvance(popis->text()), metrika.height()));
                const std::string text = popis->text().toStdString();
                EXPECT_LE(misto.bottom(), plocha.top()) << text;
                EXPECT_GE(misto.top(), horniOkraj) << text;
                EXPECT_GE(misto.left(), 0.0) << text;
                EXPECT_LE(misto.right(), g.Plot()->width()) << text;
                for (const QRectF& jiny : obsazeno)
                    EXPECT_FALSE(misto.adjusted(-2, -1, 2, 1).intersects(jiny)) << text;
                obsazeno.push_back(misto);
            }
            // At least four of the twelve names must find a place in both window sizes.
            EXPECT_GE(obsazeno.size(), 4u);
        }
}

} // namespace
