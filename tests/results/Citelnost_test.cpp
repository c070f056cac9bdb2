// What the views show must be readable: values with units and room, a hint where a chart
// is empty, pictures shown whole whatever the size of the view.
#include "results/UFGrafTavba.h"
#include "results/UFGrafU.h"
#include "results/UFKuzel.h"
#include "results/UFRezy.h"
#include "results/UtPohledObrazu.h"
#include "results/UtRastr.h"

#include "model/UoFileT.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "tests/results/ChannelViewsSupport.h"
#include "tests/results/RastrTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

// Segment 0 removes 5000 and the other three 100 each, so the axis must reach above 5000 × 1.05 =
// 5250 to leave room over the tallest bar.
TEST(HeatRemovedReadable, AxisNamesItsUnitAndTheHighestBarFits) {
    TSlab slab;
    slab.nw = 3;
    slab.nh = 2;
    slab.nz = 6;
    slab.dz = 100;
    TTemperatureFile pole;
    pole.Reset(TFieldGeometry{3, 2, 6, 10, 10, 100, 20}, {150, 250, 450, 650}, 50);
    for (int s = 0; s < 4; ++s)
        pole.OdvedeneTeploSegment[static_cast<std::size_t>(s)] = s == 0 ? 5000.0 : 100.0;
    TStroj stroj;
    stroj.NSegmentu = 4;
    TGrafKontext k;
    TFGrafU view(k, pole, slab, stroj);
    EXPECT_EQ(view.Chart()->YAxis()->label(), QStringLiteral("Odvedené teplo [J]"));
    EXPECT_GT(view.Chart()->YAxis()->range().upper, 5000.0 * 1.05) << "room above the mould bar";
}

TEST(ChannelChartHint, SaysWhatToChooseWhileEmpty) {
    restest::TempDir dir;
    TSetting nastaveni = restest::Nastaveni(dir.Path());
    TChannels kanaly;
    restest::FillKanaly(kanaly);
    auto sloty = SlotyTavby(nastaveni, kanaly);
    // Every slot from Nastaveni is active, so the hint is empty when the flag is true and speaks
    // of "výpočtu" when it is false; once all slots are off, it points to "Práce s CSV".
    EXPECT_TRUE(NapovedaTavby(sloty, true).isEmpty());
    EXPECT_TRUE(NapovedaTavby(sloty, false).contains(QStringLiteral("výpočtu")));
    for (TSlotTavby& s : sloty)
        s.Aktivni = false;
    EXPECT_TRUE(NapovedaTavby(sloty, true).contains(QStringLiteral("Práce s CSV")));

    // The view shows it before the first output and hides it once an output is taken.
    kanaly.GetItem(0).SetFiltrovany(0.0);
    kanaly.GetItem(1).SetFiltrovany(0.0);
    TGrafKontext k;
    TFGrafTavba view(k, nastaveni, kanaly);
    ASSERT_NE(view.Napoveda(), nullptr);
    EXPECT_TRUE(view.Napoveda()->visible());
    kanaly.GetItem(0).SetFiltrovany(restest::CasVystupu);
    kanaly.GetItem(1).SetFiltrovany(restest::CasModelu);
    // Restoring the times and announcing a new output, then redrawing, must hide the hint.
    view.NovyVystup();
    view.ReDraw();
    EXPECT_FALSE(view.Napoveda()->visible());
}

namespace {
// The picture of a view lies inside it, with its own aspect, at any size of the view.
void ExpectPictureFits(QWidget& view, QSize canvas) {
    // Three view sizes with aspects 1.25, 1.33 and 2.0, so the picture has to be fitted
    // differently at each.
    for (QSize size : {QSize(500, 400), QSize(800, 600), QSize(1400, 700)}) {
        view.resize(size);
        view.show();
        // Processing events lets the layout give the picture widget its geometry before it is
        // measured.
        QApplication::processEvents();
        auto* obrazek = view.findChild<TPohledObrazu*>();
        ASSERT_NE(obrazek, nullptr);
        const QRect shown = obrazek->ImageRect();
        EXPECT_TRUE(view.rect().contains(obrazek->geometry())) << size.width();
        EXPECT_TRUE(obrazek->rect().contains(shown)) << size.width();
        const double aspect = double(canvas.width()) / canvas.height();
        // For an 800 × 600 canvas the expected ratio is 1.333; the 0.02 tolerance allows for the
        // shown rectangle being rounded to whole pixels.
        EXPECT_NEAR(double(shown.width()) / shown.height(), aspect, 0.02) << size.width();
    }
}
} // namespace

TEST(PicturesReadable, CrossSectionsAndConeAreWholeAndFitTheViewAtAnySize) {
    restest::TempDir dir;
    TSetting nastaveni{dir.Path()};
    for (int n = 1; n <= 6; ++n)
        nastaveni.SetZvypRez(n, 100.0 * (n - 1));
    TSlab slab;
    slab.dz = 100;
    slab.dh = 50;
    slab.Height = 250;
    TStroj stroj;
    stroj.CrystHeight = 900;
    stroj.Radius = 3000;
    stroj.StraightPart = 4000;
    stroj.Burning = 500;
    TGrafKontext k;
    k.Level = 100;
    k.TSolidus = 1400;
    k.Tlikvidus = 1500;
    const TTemperatureFile pole =
        restest::Pole(4, 6, 100, [](int, int, int z) { return 1300.0 + z; });
    TFRezy rezy(k, pole, slab, nastaveni);
    // The picture keeps the size of its own canvas whatever the widget's size, so a saved picture
    // holds the whole drawing.
    EXPECT_EQ(rezy.Picture().size(), VelikostRezu) << "saved whole, on its own canvas";
    ExpectPictureFits(rezy, VelikostRezu);
    TFKuzel kuzel(k, pole, slab, stroj, nastaveni);
    EXPECT_EQ(kuzel.Picture().size(), QSize(TFKuzel::SirkaObrazu, TFKuzel::VyskaObrazu));
    ExpectPictureFits(kuzel, kuzel.Picture().size());
}

TEST(CrossSectionsReadable, CaptionsAndColourBarLieOnTheCanvas) {
    // Right of the last section and below the bottom row something is drawn: the colour
    // bar's last label and the captions of the bottom row are not cut off.
    TRezyVstup in{4, 6, 100, 100, {0, 100, 200, 300, 400, 500}, 900, 1400, 1500, 1550};
    const TTemperatureFile pole =
        restest::Pole(4, 6, 100, [](int, int, int z) { return 1300.0 + z; });
    const QImage img = DrawRezy(pole, in, QSize(10, 10));
    // Scans every pixel of the rectangle, right and bottom edges included, and counts any colour
    // other than pure white as ink, so grey anti-aliased edges count too.
    auto inked = [&img](QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixelColor(x, y) != QColor(Qt::white))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(QRect(750, 50, 40, 20))) << "the last colour-bar label";
    EXPECT_TRUE(inked(QRect(587, 525, 80, 15))) << "the captions of the bottom row";
    // The last three columns and the last three rows must be pure white, so the drawing stops
    // short of the edges.
    EXPECT_FALSE(inked(QRect(img.width() - 3, 0, 3, img.height()))) << "a margin on the right";
    EXPECT_FALSE(inked(QRect(0, img.height() - 3, img.width(), 3))) << "a margin at the bottom";
}
