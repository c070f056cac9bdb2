/*
 * Tests the temperature band view TFPasma and the 3D field view TFCCM3D on small node fields from
 * PoleUzlu and on a synthetic steel-like field. Band levels are checked as plain data first; then
 * each view is driven through its plane radio buttons and its section edit, whose value snaps to a
 * node and redraws only when the node changes. ReDraw followed by DokonciKresleni refreshes a view
 * with the plane and section kept, or with section 0 when the new field is too small. Empty
 * fields, OK closing the page with a code and rendering to images are covered too, the OpenGL
 * parts skipped where it is missing.
 */
#include "results/UFCCM3D.h"
#include "results/UFPasma.h"

#include "model/UoTechnology.h"
#include "tests/results/PohledyTestSupport.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/PictureSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

namespace {

using namespace restest;

// Levels 0..11 and 15 are fixed, while indices 12, 13 and 14 carry the three arguments 1470, 1515
// and 1550 in that order.
TEST(UrovnePasem, SixteenLevelsWithSolidusLiquidusAndCastingTemperature) {
    const std::vector<TUroven> u = TFPasma::UrovnePasem(1470, 1515, 1550);
    ASSERT_EQ(u.size(), 16u);
    const double hodnoty[] = {600,  700,  800,  900,  1000, 1100, 1200, 1250,
                              1300, 1350, 1400, 1450, 1470, 1515, 1550, 1600};
    for (std::size_t n = 0; n < 16; ++n)
        EXPECT_EQ(u[n].Hodnota, hodnoty[n]) << n;
    EXPECT_EQ(u[0].Barva, QColor(Qt::blue));
    EXPECT_EQ(u[7].Barva, QColor(0x00, 0xAF, 0xFF));
    EXPECT_EQ(u[12].Barva, QColor(0xFF, 0xC8, 0x01));
    EXPECT_EQ(u[13].Barva, QColor(Qt::yellow));
    EXPECT_EQ(u[14].Barva, QColor(Qt::red));
    // A solidus below 1450 °C moves before the 1450 level and keeps its colour.
    const std::vector<TUroven> s = SeradUrovne(TFPasma::UrovnePasem(1420, 1490, 1530));
    // After sorting, 1420 sits at index 11 with the colour of level 12, and 1450 moves to 12 with
    // the colour of level 11, so colours travel with their values.
    EXPECT_EQ(std::make_pair(s[11].Hodnota, s[11].Barva), std::make_pair(1420.0, u[12].Barva));
    EXPECT_EQ(std::make_pair(s[12].Hodnota, s[12].Barva), std::make_pair(1450.0, u[11].Barva));
}

// Fixture over PoleUzlu(5, 4, 3), which the comments below read as 5 width, 4 thickness and 3
// slice nodes; CCM3DView reuses it.
class PasmaView : public ::testing::Test {
protected:
    TTemperatureFile pole = PoleUzlu(5, 4, 3);
    TSlab slab = SlabPohledu();
    TTechnology technology;
    TGrafKontext k = KontextPohledu();

    // Text of plane radio n, taken from the button group.
    static QString Radio(TFPasma& v, int n) { return v.Roviny()->button(n)->text(); }
};

TEST_F(PasmaView, CreationShowsTheContourOfTheLongitudinalPlane) {
    // A casting temperature expected to appear as level 14.
    technology.TCast = 1540;
    TFPasma view(pole, slab, technology, k);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Teplotní pásma"));
    // No plane radio is checked on opening, yet the longitudinal XZ plane is drawn.
    EXPECT_EQ(view.Roviny()->checkedId(), -1);
    EXPECT_EQ(Radio(view, 0), QStringLiteral("&XZ"));
    EXPECT_EQ(view.EditRezu()->maximum(), 40.0);
    EXPECT_EQ(view.EditRezu()->singleStep(), 10.0);
    EXPECT_EQ(view.Chart()->Title(), QStringLiteral("Teplotní pole v podélném řezu"));
    EXPECT_EQ(view.Footer(),
              (QStringList{RadekPrutoky(k), RadekRychlost(k, k.OdlitaDelka),
                           QStringLiteral("Sekce 0 =     0 mm;      ") + RadekTavba(k)}));
    // Isolines are the default mode: bands visible, colour surface hidden.
    TKonturGraf& c = *view.Kontury();
    EXPECT_TRUE(c.RadioIzo()->isChecked());
    EXPECT_TRUE(c.Pasma()->visible());
    EXPECT_FALSE(c.Plocha()->visible());
    // XZ at thickness node 0: 3 slices by 9 mirrored width positions.
    EXPECT_EQ(c.Plocha()->data()->keySize(), 3);
    EXPECT_EQ(c.Plocha()->data()->valueSize(), 9);
    // Key index 2 is slice 2 and value index 0 the outermost width node 4, since the nine
    // positions run 4..0..4.
    EXPECT_DOUBLE_EQ(c.Plocha()->data()->cell(2, 0), TUzlu(4, 0, 2));
    // The casting temperature enters the levels; the legend lists them in order.
    ASSERT_EQ(c.Urovne().size(), 16u);
    EXPECT_EQ(c.Urovne()[14].Hodnota, 1540.0);
    EXPECT_EQ(c.Urovne()[12].Hodnota, 1450.0); // the solidus of the context
    // One legend entry per level, the last named after 1600.
    EXPECT_EQ(view.Chart()->Plot()->legend->itemCount(), 16);
    auto* posledni = qobject_cast<QCPPlottableLegendItem*>(view.Chart()->Plot()->legend->item(15));
    ASSERT_NE(posledni, nullptr);
    EXPECT_EQ(posledni->plottable()->name(), QStringLiteral("1600"));
}

TEST_F(PasmaView, RadioButtonsChooseSurfaceContourOrBoth) {
    TFPasma view(pole, slab, technology, k);
    TKonturGraf& c = *view.Kontury();
    struct {
        QRadioButton* radio;
        bool plocha, pasma, cary;
    } pripady[] = {{c.RadioPole(), true, false, false},
                   {c.RadioBoth(), true, false, true},
                   {c.RadioIzo(), false, true, true}};
    // Each radio shows its combination of surface, bands and isolines; the sum after the loop
    // checks that only one stays checked.
    for (const auto& p : pripady) {
        p.radio->click();
        EXPECT_TRUE(p.radio->isChecked());
        EXPECT_EQ(c.Plocha()->visible(), p.plocha);
        EXPECT_EQ(c.Pasma()->visible(), p.pasma);
        for (QCPCurve* cara : c.Cary())
            EXPECT_EQ(cara->visible(), p.cary);
    }
    EXPECT_EQ(int(c.RadioPole()->isChecked()) + int(c.RadioIzo()->isChecked()) +
                  int(c.RadioBoth()->isChecked()),
              1);
}

TEST_F(PasmaView, SectionSnapsToTheNodesAndRedrawsOnlyWhenItMoves) {
    TFPasma view(pole, slab, technology, k);
    view.Roviny()->button(0)->click(); // XZ
    // 25 mm is 2.5 node spacings and lands on node 2 at 20 mm.
    view.EditRezu()->setValue(25.0);
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(2, 20.0));
    EXPECT_TRUE(view.Footer().front().startsWith(QStringLiteral("Sekce 2 =    20 mm")));
    // Value index 4 is the centre width node 0, so the cell is node (0, 2, 0) of the section.
    EXPECT_DOUBLE_EQ(view.Kontury()->Plocha()->data()->cell(0, 4), TUzlu(0, 2, 0));
    // Within the same node nothing is drawn again, though the field changed.
    pole.SetT(0, 2, 0, 555.0);
    view.EditRezu()->setValue(21.0);
    EXPECT_DOUBLE_EQ(view.Kontury()->Plocha()->data()->cell(0, 4), TUzlu(0, 2, 0));
    // 10 mm reaches node 1, which redraws from node (0, 1, 0).
    view.EditRezu()->setValue(10.0);
    EXPECT_DOUBLE_EQ(view.Kontury()->Plocha()->data()->cell(0, 4), TUzlu(0, 1, 0));
}

TEST_F(PasmaView, RefreshKeepsTheChosenPlaneAndSectionsBeyondThePlane) {
    TFPasma view(pole, slab, technology, k);
    // The XY plane runs along the strand, so the section may go up to 30000 mm.
    view.Roviny()->button(1)->click(); // XY
    EXPECT_EQ(view.EditRezu()->maximum(), 30000.0);
    EXPECT_EQ(view.EditRezu()->singleStep(), 10.0); // this view keeps the thickness step
    // 40 mm is slice node 2, even though the edit steps by 10.
    view.EditRezu()->setValue(40.0);
    EXPECT_EQ(view.Rez().s, 2);
    EXPECT_EQ(view.Chart()->Title(), QStringLiteral("Teplotní pole v příčném řezu"));
    EXPECT_EQ(view.Kontury()->Plocha()->data()->valueSize(), 4); // thickness nodes
    // The refresh after a result draws the cross-section the controls show.
    view.ReDraw();
    view.DokonciKresleni();
    EXPECT_EQ(view.Chart()->Title(), QStringLiteral("Teplotní pole v příčném řezu"));
    EXPECT_EQ(view.Kontury()->Plocha()->data()->valueSize(), 4);
    EXPECT_EQ(std::make_pair(view.Rez().s, view.EditRezu()->value()), std::make_pair(2, 40.0));
    // YZ: a section beyond the half width shows the narrow side, the last width node.
    view.Roviny()->button(2)->click();
    view.EditRezu()->setValue(30.0);
    EXPECT_EQ(view.Rez().s, 3);
    view.EditRezu()->setValue(80.0);
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(4, 40.0));
    // A newly loaded field with fewer thickness nodes than the section: section 0.
    view.Roviny()->button(0)->click();
    view.EditRezu()->setValue(30.0);
    ASSERT_EQ(view.Rez().s, 3);
    // The new field has only two thickness nodes, so after the refresh section 3 falls back to
    // node 0 and the edit to 0.
    pole = PoleUzlu(5, 2, 3);
    view.ReDraw();
    view.DokonciKresleni();
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(0, 0.0));
    EXPECT_EQ(view.EditRezu()->value(), 0.0);
}

// Jemnost takes the two grid sizes: 3 × 9 gets factor 4, a 1601 × 39 plane 2, 5000 × 5000 just 1,
// and an empty grid 4.
TEST(KonturGraf, BandFillIsSampledFinerOnSmallGridsOnly) {
    EXPECT_EQ(TKonturGraf::Jemnost(3, 9), 4);
    EXPECT_EQ(TKonturGraf::Jemnost(1601, 39), 2); // a longitudinal plane of the demo mesh
    EXPECT_EQ(TKonturGraf::Jemnost(5000, 5000), 1);
    EXPECT_EQ(TKonturGraf::Jemnost(0, 0), 4);
}

TEST_F(PasmaView, EmptyOrNarrowFieldDrawsNothing) {
    // Three fields, one without nodes, one with a single slice and one from PoleVetsiNezPole; for
    // each the surface, the bands and every isoline stay empty.
    for (TTemperatureFile jine : {PoleUzlu(0, 0, 0), PoleUzlu(5, 4, 1), PoleVetsiNezPole()}) {
        pole = jine;
        TFPasma view(pole, slab, technology, k);
        EXPECT_EQ(view.Kontury()->Plocha()->data()->keySize(), 0);
        EXPECT_EQ(view.Kontury()->Pasma()->data()->keySize(), 0);
        for (QCPCurve* c : view.Kontury()->Cary())
            EXPECT_TRUE(c->data()->isEmpty());
    }
}

TEST_F(PasmaView, OkLogsAndAsksForItsPageToClose) {
    TMessageCapture messages;
    TFPasma view(pole, slab, technology, k);
    int kod = 0;
    // The page close request carries code 1127 for this view, and message 133 is logged with its
    // text.
    QObject::connect(&view, &TFGraf::ZavriPanel, [&](int c) { kod = c; });
    view.OkButton()->click();
    EXPECT_EQ(kod, 1127);
    EXPECT_TRUE(messages.Has(133, "Zavřen panel zobrazení teplotních pásem"));
}

// The picture of a steel-like field: hot core, cold faces, cooling along the strand.
TTemperatureFile PoleOceli(int nw, int nh, int nz) {
    TTemperatureFile p;
    p.Reset({nw, nh, nz, 10.0, 10.0, 20.0, 250.0}, {}, 0.0);
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j)
            for (int k = 0; k < nz; ++k) {
                const double okraj =
                    std::min({double(nw - 1 - i) / nw, double(j) / nh, double(nh - 1 - j) / nh});
                // The temperature falls from 1540 by up to 700 along the strand, weighted by 1 −
                // 2·okraj, and by 100·(1 − okraj) towards the edges; at i = nw − 1 and k = 0 that
                // gives 1540 − 100 = 1440.
                p.SetT(i, j, k, 1540.0 - 700.0 * (1.0 - 2 * okraj) * k / nz - 100 * (1 - okraj));
            }
    return p;
}

TEST_F(PasmaView, RendersTheFieldToAPicture) {
    // 12 × 8 × 60 nodes give enough spread of temperatures for many colours.
    pole = PoleOceli(12, 8, 60);
    TFPasma view(pole, slab, technology, k);
    view.resize(900, 600);
    for (QRadioButton* r :
         {view.Kontury()->RadioIzo(), view.Kontury()->RadioPole(), view.Kontury()->RadioBoth()}) {
        r->click();
        // Each mode is rendered to an 800 × 500 pixmap; more than 8 colours shows the field was
        // drawn, not just an empty chart.
        const QImage obrazek = view.Chart()->Plot()->toPixmap(800, 500).toImage();
        EXPECT_GT(PocetBarev(obrazek), 8) << r->text().toStdString();
    }
}

// Reuses the band fixture; TFCCM3D is built without the technology.
class CCM3DView : public PasmaView {};

TEST_F(CCM3DView, PlanesStepsAndFooters) {
    TFCCM3D view(pole, slab, k);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Teplotní pole"));
    // Unlike the band view, the XZ radio is checked on opening, and the section line leads the
    // footer.
    EXPECT_EQ(view.Roviny()->checkedId(), 0);
    EXPECT_EQ(view.Footer(),
              (QStringList{QStringLiteral("Sekce 0 =     0 mm;   ") + RadekPrutoky(k),
                           RadekRychlost(k, k.Odlitadelka), RadekTavba(k)}));
    view.Roviny()->button(1)->click();
    // The XY plane steps by the 20 mm slice spacing.
    EXPECT_EQ(view.EditRezu()->singleStep(), 20.0); // the slice step
    view.EditRezu()->setValue(30.0);                // 1.5 slices: to the even node 2
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(2, 40.0));
    EXPECT_EQ(view.EditRezu()->value(), 40.0);
    EXPECT_EQ(view.Title(), QStringLiteral("Teplotní pole v příčném řezu"));
    // At 40 mm the footer shows the section with its zone, then the heat line alone.
    EXPECT_EQ(view.Footer(),
              (QStringList{QStringLiteral("Sekce 2 =    40 mm   Krystalizátor"), RadekTavba(k)}));
    // A refresh keeps the plane and section.
    view.ReDraw();
    EXPECT_EQ(view.Title(), QStringLiteral("Teplotní pole v příčném řezu"));
    EXPECT_EQ(view.Rez().s, 2);
    // The 3D surface exists exactly when OpenGL is available.
    EXPECT_EQ(view.Plocha()->Surface() != nullptr, TPlocha3D::OpenGLDostupne());
    EXPECT_FLOAT_EQ(TFCCM3D::ZoomRoviny(TRovina::XY), 97.0f);
    EXPECT_FLOAT_EQ(TFCCM3D::ZoomRoviny(TRovina::YZ), 95.0f);
}

TEST_F(CCM3DView, OkLogsAndAsksForItsPageToClose) {
    TMessageCapture messages;
    TFCCM3D view(pole, slab, k);
    int kod = 0;
    QObject::connect(&view, &TFGraf::ZavriPanel, [&](int c) { kod = c; });
    view.OkButton()->click();
    // This view closes with code 1128 and logs message 466.
    EXPECT_EQ(kod, 1128);
    EXPECT_TRUE(messages.Has(466, "Zavření panelu zobrazení 3D teplotního pole"));
}

// Runs where the display offers OpenGL (the virtual X display of the test script).
TEST_F(CCM3DView, OpenGLSurfaceOfEachPlaneAndItsPicture) {
    if (!TPlocha3D::OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    pole = PoleOceli(12, 8, 60);
    TFCCM3D view(pole, slab, k);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    // The proxy is fetched once; the later counts are read from this same proxy after each plane
    // change.
    QSurfaceDataProxy* data = view.Plocha()->Surface()->seriesList().first()->dataProxy();
    struct {
        int rovina, s, radku, sloupcu;
    } pripady[] = {{1, 5, 8, 23}, {2, 3, 8, 60}, {0, 2, 23, 60}};
    for (const auto& p : pripady) {
        view.Roviny()->button(p.rovina)->click();
        // The section is set in the edit's own steps, so p.s is the node expected.
        view.EditRezu()->setValue(p.s * view.EditRezu()->singleStep());
        EXPECT_EQ(data->rowCount(), p.radku) << p.rovina;
        EXPECT_EQ(data->columnCount(), p.sloupcu) << p.rovina;
        EXPECT_EQ(view.Rez().s, p.s);
    }
    // An off-screen picture of the surface, then the same saved as PNG and read back.
    const QImage obrazek = view.Plocha()->Obrazek(QSize(640, 480));
    ASSERT_FALSE(obrazek.isNull());
    EXPECT_GT(PocetBarev(obrazek), 8);
    TempDir dir;
    EXPECT_TRUE(view.Plocha()->SavePicture(dir.File("pole.png")));
    EXPECT_FALSE(QImage(dir.File("pole.png")).isNull());
    // A field without nodes empties the surface after the refresh.
    pole = PoleUzlu(0, 0, 0);
    view.ReDraw();
    view.DokonciKresleni();
    EXPECT_EQ(data->rowCount(), 0);
}

TEST_F(PasmaView, ATypedSectionIsTakenWhenTypingEnds) {
    TFPasma view(pole, slab, technology, k);
    view.show();
    // XZ plane; the edit gets focus and its text is selected, so typed digits replace it.
    view.Roviny()->button(0)->click();
    QDoubleSpinBox* edit = view.EditRezu();
    edit->setFocus();
    edit->selectAll();
    // Each keystroke taken at once would snap "3" to node 0 and write it back.
    QTest::keyClicks(edit, QStringLiteral("30"));
    EXPECT_EQ(view.Rez().s, 0);
    // Return ends the typing: 30 snaps to node 3 and the edit keeps 30.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(view.Rez().s, 3);
    EXPECT_EQ(edit->value(), 30.0);
}

} // namespace
