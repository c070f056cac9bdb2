/*
 * Tests the heat-removed panel's data helpers and its view against one small hand-built field.
 * TeploRezu, TeploSegmentu and PocetSloupcuSegmentu are first checked as free functions on the
 * MaleTeplo fixture. TFGrafU is then built from the same fixture, and its two series, axis,
 * segment labels, redraw and open/close messages are compared with what those helpers return. Each
 * test builds its own fixture, so a change to pole, slab or stroj in one test never reaches
 * another.
 */
#include "results/UFGrafU.h"

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "tests/results/ResultsTestSupport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {


// A field of 3 x 2 x 6 nodes on a 100 mm step with four segments, the meniscus 50 mm
// below the top of the mould.
struct MaleTeplo {
    TSlab slab;
    TStroj stroj;
    TTemperatureFile pole;
    TGrafKontext k;
    MaleTeplo() {
        slab.nw = 3;
        slab.nh = 2;
        slab.nz = 6;
        slab.dz = 100;
        // The field gets the same 3 x 2 x 6 counts as slab, because TeploRezu returns nothing once
        // any slab count exceeds the field's.
        TFieldGeometry g{3, 2, 6, 10, 10, 100, 20};
        // Reset turns the ends 150, 250, 450, 650 into SegmentIZ entries 1, 2, 4, 5 after a 0 at
        // index 0, so four segments take five entries.
        pole.Reset(g, {150, 250, 450, 650}, 50);
        // Slice i carries 10 * (i + 1), so every slice can be recognised by its value, e.g. slice
        // 3 by 40.
        for (int i = 0; i < 6; ++i)
            pole.OdvedeneTeplo[static_cast<std::size_t>(i)] = 10.0 * (i + 1);
        for (int s = 0; s < 4; ++s)
            pole.OdvedeneTeploSegment[static_cast<std::size_t>(s)] = 100.0 + s;
        stroj.NSegmentu = 4;
        k.Hladina = 50;
        // Only these two ends are set, and the view test expects exactly two segment labels from
        // them.
        k.KotaEnd[0] = 150;
        k.KotaEnd[1] = 250;
    }
};

TEST(HeatRemovedData, SlicePointsFollowTheFieldFromTheMeniscus) {
    MaleTeplo m;
    // Point i lies at the meniscus plus i * dz and carries slice i's heat, e.g. i = 3 gives (350,
    // 40).
    const auto body = TeploRezu(m.pole, m.slab, m.k.Hladina);
    ASSERT_EQ(body.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(body[i].Z, 50.0 + 100.0 * i);
        EXPECT_DOUBLE_EQ(body[i].Teplo, 10.0 * (i + 1));
    }
}

TEST(HeatRemovedData, FieldSmallerThanTheMeshGivesNoLine) {
    for (int smer = 0; smer < 3; ++smer) {
        MaleTeplo m;
        // Each pass enlarges one slab count in turn; a mesh larger than the field in any direction
        // must give an empty line rather than read past the field.
        int* n[] = {&m.slab.nw, &m.slab.nh, &m.slab.nz};
        *n[smer] += 1;
        EXPECT_TRUE(TeploRezu(m.pole, m.slab, 0).empty()) << smer;
    }
}

TEST(HeatRemovedData, SegmentBarsSitInTheMiddleSliceOfEachSegment) {
    MaleTeplo m;
    // Segment ends (mm) 150, 250, 450, 650 on slices 1, 2, 4, 5 (650 lies beyond the
    // mesh and ends on its last slice); the middle of a..b is a + (b - a) div 2.
    ASSERT_EQ(m.pole.SegmentIZ[4], 5);
    // The arguments are the segment count, the meniscus and the slice step; each bar carries its
    // own segment's OdvedeneTeploSegment entry.
    const auto body = TeploSegmentu(m.pole, 4, 50, 100);
    ASSERT_EQ(body.size(), 4u);
    const double stred[] = {0, 1, 3, 4}; // (0+1)/2 -> 0, (1+2)/2 -> 1, (2+4)/2 -> 3, (4+5)/2 -> 4
    for (int s = 0; s < 4; ++s) {
        EXPECT_DOUBLE_EQ(body[s].Z, 50.0 + 100.0 * stred[s]) << s;
        EXPECT_DOUBLE_EQ(body[s].Teplo, 100.0 + s) << s;
    }
}

TEST(HeatRemovedData, SegmentOfOneSliceSitsOnThatSlice) {
    MaleTeplo m;
    // Segment 2 now starts and ends on slice 3, so its middle is 3 + 0 div 2 = 3 and its bar sits
    // at 50 + 300 = 350.
    m.pole.SegmentIZ[1] = 3;
    m.pole.SegmentIZ[2] = 3;
    const auto body = TeploSegmentu(m.pole, 2, 50, 100);
    ASSERT_EQ(body.size(), 2u);
    EXPECT_DOUBLE_EQ(body[1].Z, 350.0);
}

TEST(HeatRemovedData, MachineWithMoreSegmentsThanTheTablesStaysInside) {
    MaleTeplo m;
    const int tabulka = static_cast<int>(m.pole.SegmentIZ.size());
    // The column count is the machine's segment count, capped by SegmentIZ.size() - 1 and by the
    // size of OdvedeneTeploSegment; an empty table or a negative count gives 0.
    EXPECT_EQ(PocetSloupcuSegmentu(m.pole, 11), 11);
    EXPECT_EQ(PocetSloupcuSegmentu(m.pole, 500), tabulka - 1);
    m.pole.OdvedeneTeploSegment.resize(3);
    EXPECT_EQ(PocetSloupcuSegmentu(m.pole, 500), 3);
    EXPECT_EQ(TeploSegmentu(m.pole, 500, 0, 100).size(), 3u);
    m.pole.SegmentIZ.clear();
    EXPECT_EQ(PocetSloupcuSegmentu(m.pole, 4), 0);
    EXPECT_TRUE(TeploSegmentu(m.pole, 4, 0, 100).empty());
    EXPECT_EQ(PocetSloupcuSegmentu(m.pole, -3), 0);
}

TEST(HeatRemovedView, SeriesHoldTheFieldsValues) {
    MaleTeplo m;
    TFGrafU view(m.k, m.pole, m.slab, m.stroj);
    ASSERT_EQ(view.SerieTeplo()->dataCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(view.SerieTeplo()->data()->at(i)->key, 50.0 + 100.0 * i);
        EXPECT_DOUBLE_EQ(view.SerieTeplo()->data()->at(i)->value, 10.0 * (i + 1));
    }
    ASSERT_EQ(view.SeriesSuma()->dataCount(), 4);
    EXPECT_DOUBLE_EQ(view.SeriesSuma()->data()->at(3)->value, 103.0);
    EXPECT_EQ(view.Chart()->Title(), QStringLiteral("Odvedené teplo"));
    EXPECT_EQ(view.Chart()->XAxis()->label(), QStringLiteral("Délka [mm]"));
    EXPECT_DOUBLE_EQ(view.Chart()->XAxis()->range().lower, 0.0);
    // Two segment ends of 1 mm or more give two segment lines, numbered from 0.
    int segmenty = 0;
    for (int i = 0; i < view.Chart()->Plot()->itemCount(); ++i)
        if (auto* t = qobject_cast<QCPItemText*>(view.Chart()->Plot()->item(i)))
            segmenty += t->text().startsWith(QStringLiteral("Seg."));
    EXPECT_EQ(segmenty, 2);
}

TEST(HeatRemovedView, RedrawRebuildsAndShowsTheLineAgain) {
    MaleTeplo m;
    TFGrafU view(m.k, m.pole, m.slab, m.stroj);
    // The line is hidden first and ReDraw is called twice: it must show the line again, and the
    // counts stay at 6 and 4, so the series are replaced, not appended.
    view.Chart()->SetSeriesVisible(view.SerieTeplo(), false);
    m.pole.OdvedeneTeplo[0] = 77.0;
    view.ReDraw();
    view.ReDraw();
    EXPECT_TRUE(view.SerieTeplo()->visible());
    EXPECT_EQ(view.SerieTeplo()->dataCount(), 6);
    EXPECT_DOUBLE_EQ(view.SerieTeplo()->data()->at(0)->value, 77.0);
    EXPECT_EQ(view.SeriesSuma()->dataCount(), 4);
}

TEST(HeatRemovedView, ElevenSegmentsGiveElevenBarsEvenWithoutTheLine) {
    MaleTeplo m;
    m.stroj.NSegmentu = 11;
    // The line needs the field to cover the mesh, but the bars do not, so 11 bars still appear.
    m.slab.nz = 60; // the field no longer covers the mesh
    m.k.KotaEnd = {};
    TFGrafU view(m.k, m.pole, m.slab, m.stroj);
    EXPECT_EQ(view.SerieTeplo()->dataCount(), 0);
    EXPECT_EQ(view.SeriesSuma()->dataCount(), 11);
    m.stroj.NSegmentu = 40; // more than the field's tables hold
    view.ReDraw();
    // With 40 machine segments the bars stop at the field's table size minus one.
    EXPECT_EQ(view.SeriesSuma()->dataCount(), static_cast<int>(m.pole.SegmentIZ.size()) - 1);
}

TEST(HeatRemovedView, OpeningAndClosingLog321) {
    MaleTeplo m;
    // The capture is made before the view, so the opening message is caught as well as the closing
    // one.
    TMessageCapture log;
    TFGrafU view(m.k, m.pole, m.slab, m.stroj);
    view.OkButton()->click();
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0], std::make_pair(321, std::string("Otevřen panel odvedeného tepla")));
    EXPECT_EQ(log.Messages()[1], std::make_pair(321, std::string("Zavřen panel odvedeného tepla")));
}

} // namespace
