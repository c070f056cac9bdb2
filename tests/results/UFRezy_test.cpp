/*
 * Exercises the cross-section picture view TFRezy and the cone view TFKuzel over one machine
 * fixture, whose settings hold six cut distances and whose field is filled on demand. The tests
 * show that neither view draws or logs before a field is computed. TFRezy reads its cuts once at
 * creation, while TFKuzel reads them at each drawing. Both views save JPEG files through a
 * replaceable file-name query.
 */
#include "results/UFKuzel.h"
#include "results/UFRezy.h"

#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "tests/results/ObrazyTestSupport.h"
#include "tests/results/RastrTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using restest::Pixel;
using restest::TempDir;

struct Obrazy : restest::TObrazyStroje {
    Obrazy() {
        // The six cuts are set to 0, 100, …, 500 mm.
        for (int n = 1; n <= 6; ++n)
            nastaveni.SetZvypRez(n, 100.0 * (n - 1));
    }
    void Spocti(double t0) {
        // Node values are t0 plus the third index, so slice 0 holds exactly t0 and each deeper
        // slice is one degree warmer.
        pole = restest::Pole(4, 6, 100, [t0](int, int, int k) { return t0 + k; });
    }
};

// A JPEG stream begins with the bytes FF D8 and ends with FF D9. The size test keeps the four
// reads within the data.
bool JeJpeg(const std::string& data) {
    return data.size() > 4 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 &&
           static_cast<unsigned char>(data[data.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(data[data.size() - 1]) == 0xD9;
}

TEST(CrossSectionView, NoFieldNoPictureAndNoMessage) {
    Obrazy o;
    TMessageCapture log;
    TFRezy view(o.k, o.pole, o.slab, o.nastaveni);
    EXPECT_TRUE(view.Picture().isNull());
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(view.OkButton(), nullptr);
    // PoleKZobrazeni refuses both the empty field and the 900 °C one.
    EXPECT_FALSE(PoleKZobrazeni(o.pole));
    o.Spocti(900); // node (1, 1, 1) at 901 °C is no computed field yet
    EXPECT_FALSE(PoleKZobrazeni(o.pole));
}

TEST(CrossSectionView, RedrawsOnlyWithRezyYesAndKeepsItsCuts) {
    Obrazy o;
    o.Spocti(1300);
    TFRezy view(o.k, o.pole, o.slab, o.nastaveni);
    ASSERT_FALSE(view.Picture().isNull());
    EXPECT_EQ(view.Picture().depth(), 24);
    const QImage prvni = view.Picture();
    // Cut A at 0 mm shows slice 0.
    const TObrBod a = TempToColor(1300.0, o.pole.Tmin, o.pole.Tmax, 1500, 1400);
    // The pixel lies inside cut A, which at 0 mm shows slice 0 at 1300 °C. Its colour is therefore
    // what TempToColor gives for 1300 within the field's limits.
    EXPECT_EQ(Pixel(prvni, 50 + 200, 70 + 50), restest::Barva(a));

    o.nastaveni.SetZvypRez(1, 5000);
    o.Spocti(1350);
    o.nastaveni.RezyYes = false;
    // With RezyYes off, ReDraw leaves the earlier picture untouched, even though both the cut and
    // the field changed.
    view.ReDraw();
    EXPECT_EQ(view.Picture(), prvni);
    o.nastaveni.RezyYes = true;
    view.ReDraw();
    view.DokonciKresleni();
    EXPECT_NE(view.Picture(), prvni);
    // The cut moved to 5000 mm is not taken up, because TFRezy keeps the distances it read when
    // created.
    EXPECT_EQ(view.Rezy()[0], 0.0); // the cut read at creation
}

TEST(CrossSectionView, SavesAJpegAndCancellingWritesNothing) {
    Obrazy o;
    o.Spocti(1300);
    TFRezy view(o.k, o.pole, o.slab, o.nastaveni);
    ASSERT_NE(view.SaveButton(), nullptr);
    EXPECT_EQ(view.SaveButton()->text(), QStringLiteral("Ulož obr."));
    // A query returning an empty name acts as cancelling: SavePicture fails and the folder stays
    // empty.
    view.SetPictureNameQuery([] { return QString(); });
    EXPECT_FALSE(view.SavePicture());
    EXPECT_TRUE(o.dir.Names().empty());
    const QString file = o.dir.File("rezy.jpg");
    view.SetPictureNameQuery([&] { return file; });
    ASSERT_TRUE(view.SavePicture());
    EXPECT_TRUE(JeJpeg(restest::ReadAll(file)));
    QImage nacteny(file, "JPG");
    EXPECT_EQ(nacteny.size(), view.Picture().size());
    EXPECT_EQ(o.dir.Names(), std::vector<std::string>{"rezy.jpg"});
}

TEST(ConeView, DrawsFromTheModelAndFollowsTheSettings) {
    Obrazy o;
    o.Spocti(1300);
    TMessageCapture log;
    TFKuzel view(o.k, o.pole, o.slab, o.stroj, o.nastaveni);
    EXPECT_TRUE(log.Messages().empty());
    const TKuzelVstup in = view.Vstup();
    EXPECT_EQ(in.DelkaKrystalizatoru, 800.0);
    EXPECT_EQ(in.ih, 2); // 125 mm / 50 mm, ties to even
    EXPECT_EQ(in.iw, 0);
    // The field has 100 slices, so the last index is 99.
    EXPECT_EQ(in.PosledniRez, 99);
    EXPECT_EQ(in.KonceSegmentu[0], o.stroj.GetKotaEnd(1));
    EXPECT_EQ(in.MaxMetDelka, o.nastaveni.MaxMetDelka);
    ASSERT_EQ(view.Picture().size(), QSize(800, 600));
    // The view's picture is exactly DrawKuzel's for the same input and size, so the drawing itself
    // is covered through DrawKuzel.
    EXPECT_EQ(view.Picture(), DrawKuzel(o.pole, o.k, in, QSize(800, 600)));

    o.nastaveni.SetZvypRez(1, 3000);
    view.ReDraw();
    EXPECT_EQ(view.Vstup().Rezy[0], 3000.0); // read again at every drawing

    // Closing with OK logs message 226 once.
    view.OkButton()->click();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], std::make_pair(226, std::string("Zavřen panel kužele tuhnutí")));
}

TEST(ConeView, BeforeAnyFieldTheCanvasStaysBlank) {
    Obrazy o;
    TFKuzel view(o.k, o.pole, o.slab, o.stroj, o.nastaveni);
    ASSERT_FALSE(view.Picture().isNull());
    // Without a computed field, the 800×600 canvas is still created but left white.
    EXPECT_EQ(Pixel(view.Picture(), 400, 300), QColor(Qt::white));
}

TEST(ConeView, SavedPictureIsAJpeg) {
    Obrazy o;
    o.Spocti(1300);
    TFKuzel view(o.k, o.pole, o.slab, o.stroj, o.nastaveni);
    const QString file = o.dir.File("kuzel.jpg");
    view.SetPictureNameQuery([&] { return file; });
    ASSERT_TRUE(view.SavePicture());
    const std::string data = restest::ReadAll(file);
    EXPECT_TRUE(JeJpeg(data));
    EXPECT_EQ(QImage(file, "JPG").size(), QSize(800, 600));
}

} // namespace
