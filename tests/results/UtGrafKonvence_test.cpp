/*
 * Tests the chart-convention helpers: the footer lines and their order for each chart kind, the
 * cast length chosen for each kind, the segment and zone marker lines with their labels, and the
 * solidification band. Kontext() supplies one fixed set of values, and every expected string is
 * worked out by hand from it. The ConventionChart fixture shows a chart of fixed size over fixed
 * axis ranges so that pixel positions can be compared. Each drawing helper is called more than
 * once to check that it replaces its items instead of adding to them.
 */
#include "results/UtGrafKonvence.h"

#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

TGrafKontext Kontext() {
    TGrafKontext k;
    k.DecSep = ',';
    k.Meltage = "T12345";
    k.Znacka = 11375;
    k.Width = 1530;
    k.Height = 250;
    k.CastSpeed = 0.85;
    k.Prehrati = 27.4;
    k.Odlitadelka = 123.456;
    k.OdlitaDelka = 45.5;
    // These values print as 18,250 m and 17,125 m in the metallurgical-length line, so the
    // millimetre values are shown in metres to three decimals.
    k.MetalurgickaDelka = TPolohaFronty::V(18250);
    k.MetalurgickyPool = TPolohaFronty::V(17125);
    k.Prutoky = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 5.4};
    return k;
}

// Expected lines, written out by hand.
const QString Prutoky =
    "Průtoky:  10;  20;  30;  40;  50;  60;  70;  80;  90; 100; 110; 120;   5 l/min";
// The results variant shows Odlitadelka and the technology variant below shows OdlitaDelka; only
// the length differs.
const QString RychlostVysledku = "Rychlost: 0,85 m/min, Přehřátí:  27 °C, Délka:   123,46 m";
const QString RychlostTechnologie = "Rychlost: 0,85 m/min, Přehřátí:  27 °C, Délka:    45,50 m";
const QString Tavba = "Tavba: T12345; Jakost: 11375; Profil: 1530 x  250 mm";
const QString Metalurgicka = "Metalurgická délka:   18,250 m; Délka tekuté fáze:   17,125 m";
const QString CasTuhnuti = "Maximální čas    312,3 s v x =     40,0 mm, y =   125,0 mm";

TEST(FooterLines, SingleLinesUseTheDisplaySeparator) {
    const TGrafKontext k = Kontext();
    EXPECT_EQ(RadekTavba(k), Tavba);
    EXPECT_EQ(RadekPrutoky(k), Prutoky);
    EXPECT_EQ(RadekRychlost(k, k.Odlitadelka), RychlostVysledku);
    EXPECT_EQ(RadekMetalurgickaDelka(k), Metalurgicka);
    EXPECT_EQ(RadekCasTuhnutiMax(k, 312.26, 40, 125), CasTuhnuti);

    // Only the separator changes, so every decimal mark follows DecSep, and the length 1.5 is
    // right-aligned as 1.50.
    TGrafKontext tecka = k;
    tecka.DecSep = '.';
    EXPECT_EQ(RadekRychlost(tecka, 1.5),
              "Rychlost: 0.85 m/min, Přehřátí:  27 °C, Délka:     1.50 m");
}

// Kind 4 shows the technology length and the other kinds with a footer show the results length.
// Kind 5 appends the metallurgical line to the speed line after two spaces, and kind 12 puts it
// before the flows after three spaces. Kind 6 starts with the time line passed as the third
// argument, and kinds 2 and 9 have no footer.
TEST(FooterLines, EachKindInItsOrder) {
    const TGrafKontext k = Kontext();
    struct Case {
        int kind;
        QStringList lines;
    };
    const Case cases[] = {
        {1, {Prutoky, RychlostVysledku, Tavba}},
        {4, {Prutoky, RychlostTechnologie, Tavba}},
        {5, {Prutoky, RychlostVysledku + "  " + Metalurgicka, Tavba}},
        {6, {CasTuhnuti, Prutoky, RychlostVysledku, Tavba}},
        {12, {Metalurgicka + "   " + Prutoky, RychlostVysledku, Tavba}},
        {2, {}},
        {9, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatickaGrafu(c.kind, k, CasTuhnuti), c.lines) << "kind " << c.kind;
}

// Kinds 2, 4 and 7 take OdlitaDelka, while kinds 1, 3, 5, 6 and 12 take Odlitadelka.
TEST(FooterLines, CastLengthByKind) {
    const TGrafKontext k = Kontext();
    for (int kind : {2, 4, 7})
        EXPECT_DOUBLE_EQ(DelkaOdlitku(kind, k), 45.5) << kind;
    for (int kind : {1, 3, 5, 6, 12})
        EXPECT_DOUBLE_EQ(DelkaOdlitku(kind, k), 123.456) << kind;
}

// A shown chart over 0..20000 mm, so that pixel positions are defined.
struct ConventionChart : ::testing::Test {
    TGraphEx chart;
    TGrafKontext k = Kontext();
    // Showing the widget and processing events lays the chart out, so that PlotRect and XToPixel
    // give real positions.
    ConventionChart() {
        chart.resize(900, 600);
        chart.SetTitle("Graf");
        chart.SetAxisRange(chart.XAxis(), 0.0, 20000.0);
        chart.SetAxisRange(chart.YAxis(), 0.0, 1600.0);
        chart.show();
        QApplication::processEvents();
        k.KotaEnd = {};
        k.KotaEnd[0] = 1500;
        k.KotaEnd[1] = 4000;
        k.KotaEnd[2] = 8000;
        // A value below 1 ends the list, so only ends 0 to 2 give lines although KotaEnd[4] is
        // set; the count test shows 0.9 ending the list too, while 1.0 still counts.
        k.KotaEnd[3] = 0.5; // ends the list, whatever follows
        k.KotaEnd[4] = 12000;
        k.NazevSegmentu[0] = "Krystalizátor";
        k.NazevSegmentu[1] = "Zóna 1";
        k.NazevSegmentu[2] = "Zóna 2";
    }
};

// Every style draws a red dashed line of width 1 from the plot's top to its bottom at each segment
// end, with a 14-pixel label anchored at its top-left; the styles differ only in text, colour,
// weight and label position.
TEST_F(ConventionChart, SegmentLinesInEachLabelStyle) {
    struct Case {
        TSegmentPopis popis;
        QPointF offset; // label top-left relative to the line's top end (not used for NazevMezi)
        QColor color;
        bool bold;
    };
    const Case cases[] = {
        {TSegmentPopis::Cislo, {-34, 15}, Qt::red, false},
        {TSegmentPopis::Nazev, {-18, 15}, Qt::red, false},
        // Above the plot: the label's bottom 3 pixels over the plot's top.
        {TSegmentPopis::NazevNad, {-18, 0}, Qt::black, false},
        {TSegmentPopis::NazevMezi, {}, Qt::red, true},
    };
    for (const Case& c : cases) {
        // The same chart is reused for every style, so the item count checked after the inner loop
        // shows that each call removes the previous lines and labels.
        const auto cary = SetSegmentLines(chart, k, c.popis);
        chart.Replot();
        ASSERT_EQ(cary.size(), 3u);
        const QRect r = chart.PlotRect();
        double previous = 0.0;
        for (int i = 0; i < 3; ++i) {
            const TSegmentCara& s = cary[static_cast<size_t>(i)];
            const double x = chart.XToPixel(k.KotaEnd[i]);
            EXPECT_DOUBLE_EQ(s.Cara->start->pixelPosition().x(), x);
            EXPECT_DOUBLE_EQ(s.Cara->start->pixelPosition().y(), r.top());
            EXPECT_DOUBLE_EQ(s.Cara->end->pixelPosition().y(), r.top() + r.height());
            EXPECT_EQ(s.Cara->pen().color(), QColor(Qt::red));
            EXPECT_EQ(s.Cara->pen().style(), Qt::DashLine);
            EXPECT_EQ(s.Cara->pen().width(), 1);

            const QString text = c.popis == TSegmentPopis::Cislo
                                     ? QString("Seg.%1").arg(i)
                                     : QString::fromStdString(k.NazevSegmentu[i]);
            EXPECT_EQ(s.Popis->text(), text);
            EXPECT_EQ(s.Popis->color(), c.color);
            EXPECT_EQ(s.Popis->font().pixelSize(), 14);
            EXPECT_EQ(s.Popis->font().bold(), c.bold);
            EXPECT_EQ(s.Popis->positionAlignment(), Qt::AlignLeft | Qt::AlignTop);
            const QPointF at = s.Popis->position->pixelPosition();
            if (c.popis == TSegmentPopis::NazevMezi) {
                // previous starts at 0, so the first label sits midway between XToPixel(0) and
                // XToPixel(1500), and the second midway between 1500 and 4000.
                const double p = chart.XToPixel(previous);
                EXPECT_NEAR(at.x(), p + (x - p) / 2, 1e-9);
                EXPECT_DOUBLE_EQ(at.y(), r.top() + 15);
            } else if (c.popis == TSegmentPopis::NazevNad) {
                EXPECT_DOUBLE_EQ(at.x(), x + c.offset.x());
                // The label's top plus the font height puts its bottom edge 3 pixels above the
                // plot's top.
                EXPECT_NEAR(at.y() + QFontMetricsF(s.Popis->font()).height(), r.top() - 3, 1e-9);
            } else {
                EXPECT_DOUBLE_EQ(at.x(), x + c.offset.x());
                EXPECT_DOUBLE_EQ(at.y(), r.top() + c.offset.y());
            }
            previous = k.KotaEnd[i];
        }
        // A redraw replaces the lines instead of adding to them.
        EXPECT_EQ(chart.Plot()->itemCount(), 6);
    }
}

TEST_F(ConventionChart, SegmentLineCountFollowsTheEnds) {
    TGrafKontext none = k;
    none.KotaEnd[0] = 0.9;
    // A first end of 0.9 already ends the list, so no line is drawn and no item is left on the
    // chart.
    EXPECT_EQ(PocetSegmentovychCar(none), 0);
    EXPECT_TRUE(SetSegmentLines(chart, none, TSegmentPopis::Cislo).empty());
    EXPECT_EQ(chart.Plot()->itemCount(), 0);

    TGrafKontext all = k;
    for (int i = 0; i < 20; ++i)
        all.KotaEnd[i] = 1.0 + 900.0 * i;
    EXPECT_EQ(SetSegmentLines(chart, all, TSegmentPopis::Cislo).size(), 20u);

    // Ends set for segments 0..11 only, as a new machine has them.
    TGrafKontext twelve = k;
    // Clearing first leaves slots 12 and up at 0, which ends the list after twelve ends.
    twelve.KotaEnd = {};
    for (int i = 0; i < 12; ++i)
        twelve.KotaEnd[i] = 900.0 + 1500.0 * i;
    EXPECT_EQ(SetSegmentLines(chart, twelve, TSegmentPopis::Nazev).size(), 12u);
    // Twelve lines plus twelve labels; the twenty lines of the previous call are gone.
    EXPECT_EQ(chart.Plot()->itemCount(), 24);
}

// Radius 9000 gives a quarter arc of about 14137.17 mm. Krivky gives Level 100, CrystHeight 900,
// then 900 plus the arc, then 900 plus the arc and StraightPart. GrafU starts at Hladina 120 and
// adds the arc to UppCrystPart 300. GrafML starts at CrystHeight minus Level, 800, then adds the
// arc, CurvePart 2000 and StraightPart 4000 in turn.
TEST(ZoneLines, PositionsOfEachGroup) {
    TGrafKontext k;
    k.Radius = 9000;
    k.CrystHeight = 900;
    k.Level = 100;
    k.Hladina = 120;
    k.UppCrystPart = 300;
    k.CurvePart = 2000;
    k.StraightPart = 4000;
    const double arc = 14137.166941154069; // 9000 * pi / 2
    const auto krivky = PolohyZon(TZonyStyl::Krivky, k);
    EXPECT_DOUBLE_EQ(krivky[0], 100);
    EXPECT_DOUBLE_EQ(krivky[1], 900);
    EXPECT_DOUBLE_EQ(krivky[2], arc + 900);
    EXPECT_DOUBLE_EQ(krivky[3], arc + 4900);
    const auto grafU = PolohyZon(TZonyStyl::GrafU, k);
    EXPECT_DOUBLE_EQ(grafU[0], 120);
    EXPECT_DOUBLE_EQ(grafU[1], 900);
    EXPECT_DOUBLE_EQ(grafU[2], arc + 300);
    EXPECT_DOUBLE_EQ(grafU[3], arc + 4300);
    const auto ml = PolohyZon(TZonyStyl::GrafML, k);
    EXPECT_DOUBLE_EQ(ml[0], 800);
    EXPECT_DOUBLE_EQ(ml[1], arc + 800);
    EXPECT_DOUBLE_EQ(ml[2], arc + 2800);
    EXPECT_DOUBLE_EQ(ml[3], arc + 6800);
}

// Each helper is called twice, and the five items left (four zone lines and one band) show that
// the second call replaces the first. The band runs from Tlikvidus 1510 at its top to TSolidus
// 1450 at its bottom.
TEST_F(ConventionChart, ZoneLinesAndSolidificationBand) {
    k.Radius = 9000;
    k.CrystHeight = 900;
    k.Hladina = 120;
    k.UppCrystPart = 300;
    k.StraightPart = 4000;
    k.TSolidus = 1450;
    k.Tlikvidus = 1510;
    SetZoneLines(chart, TZonyStyl::GrafU, k, QPen(Qt::blue, 2));
    const auto cary = SetZoneLines(chart, TZonyStyl::GrafU, k, QPen(Qt::blue, 2));
    SetSolidificationBand(chart, k, QColor(Qt::red));
    QCPItemRect* band = SetSolidificationBand(chart, k, QColor(Qt::red));
    chart.Replot();
    ASSERT_EQ(cary.size(), 4u);
    EXPECT_EQ(chart.Plot()->itemCount(), 5); // replaced, not added twice
    const auto at = PolohyZon(TZonyStyl::GrafU, k);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(cary[i]->start->pixelPosition().x(), chart.XToPixel(at[i]));
        EXPECT_FALSE(cary[i]->Draggable());
        EXPECT_EQ(cary[i]->pen(), QPen(Qt::blue, 2));
    }
    EXPECT_DOUBLE_EQ(band->topLeft->pixelPosition().y(), chart.YAxis()->coordToPixel(1510));
    EXPECT_DOUBLE_EQ(band->bottomRight->pixelPosition().y(), chart.YAxis()->coordToPixel(1450));
    EXPECT_EQ(band->brush().color(), QColor(Qt::red));
}

} // namespace
