// The cone picture marks a metallurgical length that lies beyond the drawn machine at the
// machine's end, with its value, instead of losing it off the picture.
#include "results/UFKuzel.h"
#include "results/UtRastr.h"

#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "tests/results/RastrTestSupport.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/FrontyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using restest::Pixel;

// Pixels of the mark's colour, the smoothed edges of its letters included.
int Purpurovych(const QImage& img, QRect oblast) {
    int n = 0;
    for (int x = oblast.left(); x <= oblast.right(); ++x)
        for (int y = oblast.top(); y <= oblast.bottom(); ++y) {
            const QColor c = Pixel(img, x, y);
            n += c.red() > 180 && c.green() < 140 && c.blue() > 180;
        }
    return n;
}

// A machine drawn to 26.1 m below the top of the mould (arc end 5.6 m, straight part and
// burning 20.5 m) and a strand computed to 30.5 m at 100 mm.
struct KratkyStroj {
    restest::TempDir dir;
    TSetting nastaveni{dir.Path()};
    TSlab slab;
    TStroj stroj;
    TGrafKontext k;
    KratkyStroj() {
        slab.dz = 100;
        slab.dh = 10;
        slab.Height = 60;
        stroj.CrystHeight = 900;
        stroj.Radius = 3000;
        stroj.StraightPart = 20000;
        stroj.Burning = 500;
        stroj.KotaEnd.fill(0.0); // no segment names over the marks
        nastaveni.MaxMetDelka = 0;
        k.Level = 100;
        k.TSolidus = frontytest::TS;
        k.Tlikvidus = frontytest::TL;
    }
};

TEST(ConeBeyondTheMachine, MetallurgicalLengthMarkedAtTheEndWithItsValue) {
    KratkyStroj s;
    // The centre solidifies at 30.364 m, the rest at 26 m.
    const TTemperatureFile pole =
        frontytest::PoleSeStredem(30364, 26000, frontytest::TPasmo{4, 6, 306, 100.0});
    ASSERT_TRUE(pole.MetalurgickaDelkaDosazena);
    ASSERT_GT(pole.MetalurgickaDelka, 30000);
    TFKuzel view(s.k, pole, s.slab, s.stroj, s.nastaveni);
    const QImage& obraz = view.Picture();
    const int konec = 790; // the drawn machine's end
    EXPECT_GT(Purpurovych(obraz, QRect(konec, 301, 1, 210)), 100) << "line at the end";
    // Its value to the left of the line, inside the picture.
    EXPECT_GT(Purpurovych(obraz, QRect(konec - 90, 276, 85, 14)), 30) << "value";
    EXPECT_EQ(Purpurovych(obraz, QRect(konec + 1, 230, obraz.width() - konec - 1, 281)), 0);

    // A length within the drawing keeps its solid line where it lies.
    const TTemperatureFile uvnitr =
        frontytest::PoleSeStredem(20000, 18000, frontytest::TPasmo{4, 6, 306, 100.0});
    TFKuzel view2(s.k, uvnitr, s.slab, s.stroj, s.nastaveni);
    const double konecOblouku = 900 + 3000 * 3.141592653589793 / 2;
    const int x = 240 + static_cast<int>(std::nearbyint(550.0 / 20500 * (20000 - konecOblouku)));
    EXPECT_EQ(Purpurovych(view2.Picture(), QRect(x, 301, 1, 210)), 210);
    EXPECT_EQ(Purpurovych(view2.Picture(), QRect(konec, 301, 1, 210)), 0);
}

} // namespace
