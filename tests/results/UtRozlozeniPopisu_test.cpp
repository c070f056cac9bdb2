/*
 * Tests for two layout helpers and the segment names of a chart. RozmistiPopisy takes, for each
 * label, its candidate rectangles. It returns the index of the first one that clashes with no
 * label already placed, or -1 when none fits. MistaVRadach builds those candidates as rows stacked
 * by a fixed step. The last test runs the whole layout through SetSegmentLines on a real TGraphEx
 * and checks the pixel rectangles of the names still visible.
 */
#include "results/UtRozlozeniPopisu.h"

#include "results/UtGrafKonvence.h"
#include "results/UtGraphEx.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

// Every pair of rectangles taken is apart.
void ExpectApart(const std::vector<QRectF>& taken) {
    // Checks every pair once, so n labels give n(n-1)/2 comparisons; rectangles that only share an
    // edge do not count as intersecting.
    for (std::size_t a = 0; a < taken.size(); ++a)
        for (std::size_t b = a + 1; b < taken.size(); ++b)
            EXPECT_FALSE(taken[a].intersects(taken[b]))
                << "labels " << a << " and " << b << " overlap";
}

// Gathers the rectangle each label was given, skipping labels marked -1; choice must be at least
// as long as places.
std::vector<QRectF> Taken(const std::vector<std::vector<QRectF>>& places,
                          const std::vector<int>& choice) {
    std::vector<QRectF> taken;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (choice[i] >= 0)
            taken.push_back(places[i][static_cast<std::size_t>(choice[i])]);
    return taken;
}

} // namespace

// Each label has two candidates, row 0 at y 0 and row 1 at y 12, so a label goes to row 1 only
// when row 0 is blocked, and is left out when both are.
TEST(RozmistiPopisy, RowsOrLeftOut) {
    struct Case {
        const char* name;
        std::vector<double> lefts; // labels 40 px wide, 10 px high, two rows 12 px apart
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"apart", {0, 50, 100}, {0, 0, 0}},
        {"touching within the gap", {0, 41}, {0, 1}},
        {"second overlaps the first", {0, 20}, {0, 1}},
        {"third overlaps both rows", {0, 20, 30}, {0, 1, -1}},
        {"fourth finds the first row free again", {0, 20, 30, 45}, {0, 1, -1, 0}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<QRectF>> places;
        for (double left : c.lefts)
            places.push_back(MistaVRadach(QRectF(left, 0, 40, 10), 2, 12));
        const std::vector<int> choice = RozmistiPopisy(places);
        EXPECT_EQ(choice, c.expected) << c.name;
        ExpectApart(Taken(places, choice));
    }
}

// A label with no candidates gets -1 and blocks nothing, so the next label still takes its first
// place.
TEST(RozmistiPopisy, LabelWithoutPlaceIsLeftOut) {
    const std::vector<std::vector<QRectF>> places = {{}, {QRectF(0, 0, 10, 10)}};
    EXPECT_EQ(RozmistiPopisy(places), (std::vector<int>{-1, 0}));
}

// Each further row moves the rectangle by the step, here upward: 100 - 13 = 87, then 87 - 13 = 74;
// width, height and left edge stay.
TEST(MistaVRadach, StaggersByTheStep) {
    const std::vector<QRectF> up = MistaVRadach(QRectF(5, 100, 30, 12), 3, -13);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[1], QRectF(5, 87, 30, 12));
    EXPECT_EQ(up[2], QRectF(5, 74, 30, 12));
}

// The segment names of the demo machine over the length of the strand, at several chart
// widths: whatever is shown never overlaps.
TEST(SegmentLabels, NeverOverlapAtAnyWidth) {
    const std::pair<const char*, double> segmenty[] = {{"Krystalizátor", 900},
                                                       {"Zóna 0 – patní válce", 1900},
                                                       {"Segment 1 – ohyb", 3900},
                                                       {"Segment 2", 5900},
                                                       {"Segment 3", 7900},
                                                       {"Segment 4", 9900},
                                                       {"Segment 5", 11900},
                                                       {"Segment 6", 13900},
                                                       {"Segment 7", 15900},
                                                       {"Segment 8", 18000},
                                                       {"Segment 9 – rovnání", 20100},
                                                       {"Segment 10", 22600},
                                                       {"Segment 11", 25100},
                                                       {"Segment 12", 27600}};
    TGrafKontext k;
    // Clears every end before filling the first 14 entries from the table below.
    k.KotaEnd = {};
    int n = 0;
    for (const auto& [nazev, konec] : segmenty) {
        k.NazevSegmentu[static_cast<std::size_t>(n)] = nazev;
        k.KotaEnd[static_cast<std::size_t>(n++)] = konec;
    }
    // Four label styles at four widths make 16 charts, each laid out from scratch.
    for (TSegmentPopis popis : {TSegmentPopis::Nazev, TSegmentPopis::NazevNad,
                                TSegmentPopis::NazevMezi, TSegmentPopis::Cislo})
        for (int width : {500, 800, 1200, 1600}) {
            TGraphEx chart;
            chart.resize(width, 600);
            chart.SetAxisRange(chart.XAxis(), 0.0, 30000.0);
            chart.show();
            // Lets the shown widget settle its size before the lines are placed and pixel
            // positions are read.
            QApplication::processEvents();
            const auto cary = SetSegmentLines(chart, k, popis);
            chart.Replot();
            std::vector<QRectF> shown;
            for (const TSegmentCara& c : cary)
                if (c.Popis->visible())
                    shown.push_back(QRectF(c.Popis->topLeft->pixelPosition(),
                                           c.Popis->bottomRight->pixelPosition()));
            SCOPED_TRACE("width " + std::to_string(width));
            // Of the 14 names, at least three must stay visible even at 500 px.
            ASSERT_GE(shown.size(), 3u) << "most names stay";
            ExpectApart(shown);
            // Zoomed in, the names are laid out anew and the hidden ones come back.
            chart.SetAxisRange(chart.XAxis(), 0.0, 6000.0);
            chart.Replot();
            int inRange = 0;
            for (const TSegmentCara& c : cary)
                inRange += c.Popis->visible() ? 1 : 0;
            EXPECT_GE(inRange, 2);
        }
}
