#include "results/UtRastr.h"

#include "results/UtGrafKontext.h"

#include "tests/results/RastrTestSupport.h"
#include "tests/support/FrontyTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using restest::Barva;
using restest::Pixel;

constexpr double Tmin = 600, TS = 1400, TL = 1500, Tmax = 1600;

TEST(ColourMap, KnownTemperaturesGiveTheScaleColours) {
    struct Pripad {
        double T;
        int r, g, b;
    } pripady[] = {
        {600, 0, 0, 50},       // Tmin: dark blue
        {1000, 50, 0, 125},    // half way through the solid band
        {1400, 100, 0, 200},   // TS is solid: violet
        {1450, 128, 25, 100},  // half way through the mushy band, 27.5 rounds to 28
        {1500, 155, 50, 0},    // TL is mushy: brown-orange
        {1550, 205, 152, 0},   // 102.5 rounds to 102
        {1600, 255, 255, 0},   // Tmax: yellow
        {1700, 99, 204, 0},    // beyond Tmax the bytes wrap: 355, 460 modulo 256
        {599.9, 200, 200, 200} // below Tmin: grey
    };
    for (const Pripad& p : pripady) {
        const TObrBod b = TempToColor(p.T, Tmin, Tmax, TL, TS);
        EXPECT_EQ(Barva(b), QColor(p.r, p.g, p.b)) << p.T;
        EXPECT_EQ(b.T, p.T);
        EXPECT_EQ(b.Rezerva, 0);
    }
}

TEST(ColourMap, EmptyScaleAndOddInputsAreGreyOrFinite) {
    const QColor seda(200, 200, 200);
    EXPECT_EQ(Barva(TempToColor(1000, 1600, 1600, TL, TS)), seda);
    EXPECT_EQ(Barva(TempToColor(1000, 1700, 1600, TL, TS)), seda);
    EXPECT_EQ(Barva(TempToColor(std::nan(""), Tmin, Tmax, TL, TS)), seda);
    // A liquid band of no width (Tmax = TL) paints everything above TL as its top.
    EXPECT_EQ(Barva(TempToColor(1550, Tmin, 1500, 1500, TS)), QColor(255, 255, 0));
    // A solid band of no width (TS = Tmin) paints Tmin as its bottom.
    EXPECT_EQ(Barva(TempToColor(600, 600, Tmax, TL, 600)), QColor(0, 0, 50));
    // A huge temperature still gives bytes, not an overflow.
    const TObrBod b = TempToColor(1e300, Tmin, Tmax, TL, TS);
    EXPECT_EQ(b.B, 0);
}

TEST(ColourMap, LegendBarsRunFromTmaxToTmin) {
    QImage img(500, 80, QImage::Format_RGB888);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DrawLegend(p, 0, 0, Tmax, Tmin, TL, TS, ',');
    }
    EXPECT_EQ(Pixel(img, 50, 30), Barva(TempToColor(Tmax, Tmin, Tmax, TL, TS)));
    EXPECT_EQ(Pixel(img, 100, 25), Barva(TempToColor(1550, Tmin, Tmax, TL, TS)));
    EXPECT_EQ(Pixel(img, 150, 30), Barva(TempToColor(TL, Tmin, Tmax, TL, TS)));
    EXPECT_EQ(Pixel(img, 250, 30), Barva(TempToColor(TS, Tmin, Tmax, TL, TS)));
    EXPECT_EQ(Pixel(img, 350, 30), Barva(TempToColor(Tmin, Tmin, Tmax, TL, TS)));
    EXPECT_EQ(Pixel(img, 50, 10), QColor(Qt::white));
}

TEST(PixelMatrix, StartsWhiteUnpaintedAndIgnoresOutsideWrites) {
    TObrMat m(4, 3);
    EXPECT_FALSE(m.Painted(0, 0));
    EXPECT_EQ(m.At(3, 2).R, 255);
    TObrBod b{1, 2, 3, 0, 700.0};
    m.Set(3, 2, b);
    m.Set(4, 2, b);
    m.Set(-1, 0, b);
    EXPECT_TRUE(m.Painted(3, 2));
    EXPECT_FALSE(m.Painted(4, 2));
    const QImage img = m.ToImage();
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
    EXPECT_EQ(img.depth(), 24);
    EXPECT_EQ(Pixel(img, 3, 2), QColor(1, 2, 3));
    EXPECT_EQ(Pixel(img, 0, 0), QColor(Qt::white));
}

TEST(CrossSections, CaptionsAndSlices) {
    EXPECT_EQ(PopisRezu(0, 900), QStringLiteral("A - A    (  900 mm)"));
    EXPECT_EQ(PopisRezu(5, 22000), QStringLiteral("F - F    (22000 mm)"));
    EXPECT_EQ(RezNaRez(0, 100, 50), 0);
    EXPECT_EQ(RezNaRez(250, 100, 50), 2); // ties to even
    EXPECT_EQ(RezNaRez(350, 100, 50), 4);
    EXPECT_EQ(RezNaRez(99999, 100, 50), 49); // beyond the strand: its last slice
    EXPECT_EQ(RezNaRez(-500, 100, 50), 0);
    EXPECT_EQ(RezNaRez(500, 0, 50), 0);
}

TEST(CrossSections, PixelsShowTheInterpolatedTemperatureMirrored) {
    // 21 nodes across: column 162 + 17 m samples node 2 m exactly.
    const TTemperatureFile f =
        restest::Pole(21, 5, 10, [](int i, int, int k) { return 1000.0 + 10 * i + k; });
    TRezyVstup in{21, 5, 10, 100, {0, 100, 200, 300, 400, 99999}, Tmin, TS, TL, Tmax};
    const QImage img = DrawRezy(f, in, QSize(100, 100));
    ASSERT_GE(img.width(), 750);
    ASSERT_GE(img.height(), 524);
    EXPECT_EQ(img.depth(), 24);
    const int x0[] = {50, 50, 50, 425, 425, 425};
    const int y0[] = {70, 238, 406, 70, 238, 406};
    const int slice[] = {0, 1, 2, 3, 4, 9};
    for (int n = 0; n < 6; ++n) {
        for (int m : {2, 4, 8}) {
            const QColor c = Barva(TempToColor(1000.0 + 10 * m + slice[n], Tmin, Tmax, TL, TS));
            const int j = 162 + 17 * m / 2;
            EXPECT_EQ(Pixel(img, x0[n] + j, y0[n] + 50), c) << n << " " << m;
            EXPECT_EQ(Pixel(img, x0[n] + 325 - j, y0[n] + 117), c) << n << " " << m;
        }
    }
    EXPECT_EQ(Pixel(img, 20, 300), QColor(Qt::white)); // outside every section
    EXPECT_EQ(Pixel(img, 50, 100), QColor(Qt::white)); // x0 itself is not painted
}

TEST(CrossSections, TooFewNodesPaintNoSection) {
    const TTemperatureFile f = restest::Pole(1, 5, 3, [](int, int, int) { return 1500.0; });
    TRezyVstup in{1, 5, 3, 100, {}, Tmin, TS, TL, Tmax};
    const QImage img = DrawRezy(f, in, QSize(800, 600));
    EXPECT_EQ(Pixel(img, 50 + 162, 70 + 50), QColor(Qt::white));
}

// A 10 m strand: 8 slices of mould, the straight part from slice 55, 4 x 6 nodes.
TKuzelVstup Kuzel() {
    TKuzelVstup in;
    in.nw = 4;
    in.nh = 6;
    in.nz = 100;
    in.dz = 100;
    in.ih = 3;
    in.TL = TL;
    in.TS = TS;
    in.DelkaKrystalizatoru = 800;
    in.PosledniRez = 99;
    in.CrystHeight = 900;
    in.Radius = 3000;
    in.StraightPart = 4000;
    in.Burning = 500;
    in.MaxMetDelka = 20000;
    in.Rezy = {900, 2420, 7200, 14400, 20250, 22000};
    return in;
}

TEST(ConePicture, ScaleComesFromTheField) {
    const TTemperatureFile f = restest::Pole(
        4, 6, 100, [](int i, int j, int k) { return (i + j + k == 0) ? 0.5 : 1300.0 + k + j; });
    const TRozsahTeplot r = RozsahPole(f, 4, 6, 100);
    EXPECT_EQ(r.Tmax, 1300.0 + 99 + 5);
    EXPECT_EQ(r.Tmin, 1300.0); // node (0,0,0) at 0.5 °C is not counted
    const TTemperatureFile studene = restest::Pole(2, 2, 2, [](int, int, int) { return 1.0; });
    EXPECT_EQ(RozsahPole(studene, 2, 2, 2).Tmin, 10000000.0);
    EXPECT_EQ(RozsahPole(studene, 2, 2, 2).Tmax, 1.0);
}

TEST(ConePicture, SideAndTopViewsUseTheColourMap) {
    const TTemperatureFile f = restest::Pole(4, 6, 100, [](int, int, int k) { return 1300.0 + k; });
    TGrafKontext k;
    const QImage img = DrawKuzel(f, k, Kuzel(), QSize(800, 600));
    ASSERT_EQ(img.size(), QSize(800, 600));
    EXPECT_EQ(img.depth(), 24);
    const double tmax = 1399.0;
    auto barva = [&](double t) { return Barva(TempToColor(t, 1300.0, tmax, TL, TS)); };
    // Mould node (0, 1, 1) of the side view: 60 / 6 pixels per node across, 40 / 8 along.
    EXPECT_EQ(Pixel(img, 80, 15), barva(1301.0));
    // Top view at x = 20: the four-edge average of slices 0 and 1 with fu = 0 is 1300.25.
    EXPECT_EQ(Pixel(img, 20, 420), barva(1300.25));
    EXPECT_EQ(Pixel(img, 20, 400), barva(1300.25));
    // Straight part node of slice 55 (the first one) on the small-radius face.
    const int x = 240 + static_cast<int>(std::nearbyint(550.0 / 45 * 5));
    EXPECT_EQ(Pixel(img, x, 200), barva(1360.0));
    // Arc node (j = 0, k = nMould) sits at (90, 50) before the mould plates cover the
    // column; a node further down the arc keeps its colour.
    const double fi = 10 * (3.141592653589793 / 2) / 47;
    EXPECT_EQ(Pixel(img, 240 - static_cast<int>(std::nearbyint(180 * std::cos(fi))),
                    50 + static_cast<int>(std::nearbyint(180 * std::sin(fi)))),
              barva(1318.0));
}

TEST(ConePicture, FieldAtOrBelowOneDegreeIsAllGrey) {
    const TTemperatureFile f = restest::Pole(4, 6, 100, [](int, int, int) { return 1.0; });
    TGrafKontext k;
    const QImage img = DrawKuzel(f, k, Kuzel(), QSize(800, 600));
    EXPECT_EQ(Pixel(img, 20, 420), QColor(200, 200, 200));
    EXPECT_EQ(Pixel(img, 600, 450), QColor(200, 200, 200));
}

// The demo machine's 30.5 m strand at 100 mm: the straight part from slice 61.
TKuzelVstup DlouhyKuzel() {
    TKuzelVstup in = Kuzel();
    in.nz = 306;
    in.PosledniRez = 305;
    in.StraightPart = 24000;
    in.MaxMetDelka = 0; // no mark of the settings' limit
    return in;
}

// Pixels of the metallurgical length's magenta mark in column x of the straight part.
int ZnackaMetalurgie(const QImage& img, int x) {
    int n = 0;
    for (int y = 200; y <= 510; ++y)
        n += Pixel(img, x, y) == QColor(255, 0, 255);
    return n;
}

// The picture marks the metallurgical length where it lies, also beyond 24 m, and marks
// none when the centre never solidifies, however deep the other nodes reached.
TEST(ConePicture, MetallurgicalLengthMarkedWhereverItWasReached) {
    const frontytest::TPasmo pasmo{4, 6, 306, 100.0};
    const TKuzelVstup in = DlouhyKuzel();
    ASSERT_TRUE(KuzelLzeKreslit(in));
    const double konecOblouku = in.CrystHeight + 3.141592653589793 * in.Radius / 2;
    auto sloupec = [&](double z) {
        return 240 + static_cast<int>(std::nearbyint(550.0 / 24500 * (z - konecOblouku)));
    };
    TGrafKontext k;
    const QImage dosazena =
        DrawKuzel(frontytest::PoleSeStredem(25800, 22000, pasmo), k, in, QSize(800, 600));
    EXPECT_GT(ZnackaMetalurgie(dosazena, sloupec(25800)), 250);

    const QImage tekutyStred =
        DrawKuzel(frontytest::PoleSeStredem(32000, 30000, pasmo), k, in, QSize(800, 600));
    for (int x = 240; x < 800; ++x)
        EXPECT_EQ(ZnackaMetalurgie(tekutyStred, x), 0) << "x = " << x;
}

TEST(ConePicture, MeshWithoutShapeGivesABlankPicture) {
    const TTemperatureFile f = restest::Pole(4, 6, 100, [](int, int, int k) { return 1300.0 + k; });
    TGrafKontext k;
    struct Pripad {
        const char* co;
        std::function<void(TKuzelVstup&)> zmena;
    } pripady[] = {
        {"one node across", [](TKuzelVstup& in) { in.nh = 1; }},
        {"no step", [](TKuzelVstup& in) { in.dz = 0; }},
        {"no arc", [](TKuzelVstup& in) { in.nz = 53; }},
        {"no straight part", [](TKuzelVstup& in) { in.StraightPart = in.Burning = 0; }},
        {"no mould", [](TKuzelVstup& in) { in.DelkaKrystalizatoru = 0; }},
    };
    for (const Pripad& p : pripady) {
        TKuzelVstup in = Kuzel();
        p.zmena(in);
        EXPECT_FALSE(KuzelLzeKreslit(in)) << p.co;
        const QImage img = DrawKuzel(f, k, in, QSize(800, 600));
        EXPECT_EQ(Pixel(img, 20, 420), QColor(Qt::white)) << p.co;
    }
    EXPECT_TRUE(KuzelLzeKreslit(Kuzel()));
}

} // namespace
