// The nozzle experiment viewer: the chart data as plain functions (mirrored surface,
// profile and spline, curves), and the window: no experiments, fixed coefficient scales,
// the surface temperature kept by OK and left by Storno, copies of the experiments,
// and the intensity chart exported as SVG.
#include "results/UFNozzle.h"

#include "ResultsTestSupport.h"
#include "TryskyTestSupport.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "results/UtGraphEx.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace trysky;

// The experiment reaches 300 mm in x and −5..5 mm in z; nw = 20 is where the centre lands in x.
TEST(TFNozzleData, SurfaceRowsAreMirroredAboutTheCentre) {
    ToJets jets;
    ToJet& e = PridejExperiment(jets, 10.0, 300, -5, 5);
    e.Prepare();
    const int nw = 20;
    const TPlocha plocha = TFNozzle::PlochaExperimentu(e, 900.0, nw);
    // One row per millimetre of z: −5..5 gives 11 rows.
    ASSERT_EQ(plocha.size(), 11u);
    for (std::size_t k = 0; k < plocha.size(); ++k) {
        const std::vector<QVector3D>& r = plocha[k];
        ASSERT_EQ(r.size(), 601u) << "301 x steps on each side of the centre";
        // A row runs from nw − 300 = −280 to nw + 300 = 320, with the centre at index 300 and x =
        // 20.
        EXPECT_EQ(r.front().x(), float(nw - 300));
        EXPECT_EQ(r[300].x(), float(nw));
        EXPECT_EQ(r.back().x(), float(nw + 300));
        // Points n to the right and to the left of index 300 both hold GetAlfa at surface 900, z =
        // −5 + k mm and distance n; n = 300 checks both ends.
        for (int n : {0, 1, 150, 250, 300}) {
            const float h = float(e.GetAlfa(900.0, -5.0 + double(k), n));
            EXPECT_FLOAT_EQ(r[std::size_t(300 + n)].y(), h);
            EXPECT_FLOAT_EQ(r[std::size_t(300 - n)].y(), h);
        }
        // The z coordinate is the row index k, not the millimetre position.
        EXPECT_EQ(r[0].z(), float(k));
    }
    // Row 5 is z = 0, and index 400 lies 100 mm from the axis.
    EXPECT_GT(plocha[5][300].y(), plocha[5][400].y()) << "the profile falls off the axis";
}

TEST(TFNozzleData, SplineOnlyWithFlowAndAUsableProfile) {
    ToJets jets;
    ToJet& e = PridejExperiment(jets, 10.0);
    ToJet& bezProfilu = PridejExperiment(jets, 10.0);
    bezProfilu.SetA(1, 0.0); // nothing to normalise a profile with
    jets.Prepare();
    // The profile: three points and the end point at 300 mm, each on both sides.
    const std::vector<QPointF> profil = TFNozzle::ProfilIntenzity(e);
    ASSERT_EQ(profil.size(), 8u);
    // Both ends sit at ±300 mm with zero intensity.
    EXPECT_EQ(profil.front(), QPointF(-300, 0));
    EXPECT_EQ(profil.back(), QPointF(300, 0));
    // 602 points: 301 for x = 0..300 mm on each side.
    const std::vector<QPointF> spline = TFNozzle::VyhlazenyProfil(e);
    ASSERT_EQ(spline.size(), 602u) << "x = 0 .. 300 mm on both sides";
    // Index 300 ends the left half at the axis, where the spline is normalised to 1.
    EXPECT_DOUBLE_EQ(spline[300].y(), 1.0);
    EXPECT_NEAR(spline.back().y(), 0.0, 1e-12);
    // The right half begins at index 301, so index 501 is 200 mm out, where the spline is 0.5.
    EXPECT_NEAR(spline[300 + 200 + 1].y(), 0.5, 1e-12);

    // Without flow no spline is made, while the eight profile points are still returned.
    e.Prutok = 0.0;
    EXPECT_TRUE(TFNozzle::VyhlazenyProfil(e).empty());
    EXPECT_EQ(TFNozzle::ProfilIntenzity(e).size(), 8u) << "the points stay";
    // The experiment without a usable profile gets no spline.
    EXPECT_TRUE(TFNozzle::VyhlazenyProfil(bezProfilu).empty());
}

TEST(TFNozzleData, CurvesAcrossAlongAndOverTemperature) {
    ToJets jets;
    ToJet& e = PridejExperiment(jets, 10.0, 300, -100, 120);
    e.Prepare();
    // Across: 602 points, each GetAlfa at 900 on the axis z = 0 at its own x, and equal to the
    // point at the mirrored index.
    const std::vector<QPointF> napric = TFNozzle::Napric(e, 900.0);
    ASSERT_EQ(napric.size(), 602u);
    for (std::size_t i = 0; i < napric.size(); ++i) {
        EXPECT_DOUBLE_EQ(napric[i].y(), e.GetAlfa(900.0, 0.0, napric[i].x()));
        EXPECT_DOUBLE_EQ(napric[i].y(), napric[napric.size() - 1 - i].y());
    }
    // Along: 1 mm steps over the experiment's z limits −100..120, 221 points.
    const std::vector<QPointF> podel = TFNozzle::Podel(e, 900.0);
    ASSERT_EQ(podel.size(), 221u);
    EXPECT_EQ(podel.front().x(), -100.0);
    EXPECT_EQ(podel.back().x(), 120.0);
    // Over temperature 600..1600 in 1 K steps: 1001 points, and index 200 is 800.
    const std::vector<QPointF> teplota = TFNozzle::TeplotniZavislost(e, 600.0, 1600.0);
    ASSERT_EQ(teplota.size(), 1001u);
    EXPECT_DOUBLE_EQ(teplota[200].y(), e.GetAlfa(800.0, 0.0, 0.0));
}

// Finds the first push button whose text, ampersand included, matches exactly; nullptr when none
// does.
QPushButton* Tlacitko(const QWidget& okno, const QString& text) {
    for (QPushButton* b : okno.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class TFNozzleView : public ::testing::Test {
protected:
    // Two experiments, flow 5 with default extents and flow 10 reaching 400 mm over z −150..150;
    // the radiation temperatures 30 and 1000 are what OK and Storno are checked against.
    TFNozzleView() : setting(dir.Path()) {
        setting.AdrTmp = dir.Path().string();
        PridejExperiment(jets, 5.0);
        PridejExperiment(jets, 10.0, 400, -150, 150);
        jets.Prepare();
        chlazeni.RadiaceTokoli = 30.0;
        chlazeni.RadiaceTpovrch = 1000.0;
    }
    restest::TempDir dir;
    TSetting setting;
    ToJets jets;
    TSekudarniChlazeni chlazeni;
    TMessageCapture zpravy;
};

TEST_F(TFNozzleView, WithoutExperimentsNothingIsDrawnAndAMessageSaysSo) {
    ToJets prazdne;
    // PrepocetClick forces a recalculation on the empty list, which must end in message 469 and
    // empty series.
    TFNozzle f(prazdne, chlazeni, setting, 20);
    f.PrepocetClick();
    EXPECT_FALSE(f.Zprava()->isHidden());
    EXPECT_TRUE(zpravy.HasCode(469));
    EXPECT_EQ(f.RadaTeploty()->dataCount(), 0);
    EXPECT_EQ(f.RadaIntenzity()->dataCount(), 0);
}

TEST_F(TFNozzleView, FixedScaleAndSurfaceTemperatureAtTheNextRedraw) {
    TFNozzle f(jets, chlazeni, setting, 20);
    // The window opens on the 2D page with the first experiment, whose flow of 5 is in the footer.
    EXPECT_EQ(f.Stranky()->currentIndex(), TFNozzle::Graf2D);
    EXPECT_EQ(f.GrafNapric()->Footer(), QStringList{QStringLiteral("Půtok 5,00 l/min")});
    // Scale and temperature are set before the selection moves, so the redraw that row 1 causes
    // uses both.
    f.Automaticky()->setChecked(false);
    f.MaxAlfa()->setValue(2000.0);
    f.TeplotaPovrchu()->setValue(700.0);
    f.Seznam()->setCurrentRow(1);
    EXPECT_EQ(f.Vybrany(), 1);
    // All three charts get the fixed 0..2000 axis and the same title.
    for (TGraphEx* g : {f.GrafNapric(), f.GrafPodel(), f.GrafTeploty()}) {
        const auto [min, max] = g->AxisEnds(g->YAxis());
        EXPECT_EQ(min, 0.0);
        EXPECT_EQ(max, 2000.0);
        EXPECT_EQ(g->Title(), QStringLiteral("Součinitel přestupu tepla - Tryska : Testovací"));
    }
    EXPECT_EQ(chlazeni.RadiaceTpovrch, 1000.0) << "the model changes only on OK";
    const ToJet& e = f.Experimenty()[1];
    // z runs −150..150 in 1 mm steps, so point 150 is z = 0 and holds GetAlfa at the new 700.
    EXPECT_DOUBLE_EQ(f.RadaPodel()->data()->at(150)->value, e.GetAlfa(700.0, 0.0, 0.0));
    // Koeficient 0 reads 1000, shown with eight decimals and read-only, while the surface
    // temperature stays editable and shows one decimal.
    EXPECT_EQ(f.Koeficient(0)->value(), 1000.0);
    EXPECT_EQ(f.Koeficient(0)->text(), QStringLiteral("1000,00000000"));
    EXPECT_TRUE(f.Koeficient(0)->isReadOnly());
    EXPECT_EQ(f.TeplotaPovrchu()->text(), QStringLiteral("700,0"));
    EXPECT_FALSE(f.TeplotaPovrchu()->isReadOnly());
    EXPECT_EQ(f.GrafIntenzity()->Footer(), QStringList{QStringLiteral("Půtok 10,00 l/min")});
    QPushButton* ok = Tlacitko(f, QStringLiteral("&OK"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(chlazeni.RadiaceTpovrch, 700.0) << "OK keeps the surface temperature";
}

// OK takes the temperatures the fields show, redrawn or not; a field left alone keeps the
// stored value, which it shows rounded.
TEST_F(TFNozzleView, OkTakesWhatTheFieldsShowAndKeepsWhatWasNotTouched) {
    // Values with more decimals than the fields show.
    chlazeni.RadiaceTokoli = 30.04;
    chlazeni.RadiaceTpovrch = 1000.05;
    {
        TFNozzle f(jets, chlazeni, setting, 20);
        Tlacitko(f, QStringLiteral("&OK"))->click();
        ASSERT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(chlazeni.RadiaceTokoli, 30.04);
    EXPECT_EQ(chlazeni.RadiaceTpovrch, 1000.05);

    TFNozzle f(jets, chlazeni, setting, 20);
    // Selecting all and typing replaces the text without Return or a redraw; OK still takes 900
    // and leaves the untouched temperature as stored.
    f.TeplotaPovrchu()->setFocus();
    f.TeplotaPovrchu()->selectAll();
    QTest::keyClicks(f.TeplotaPovrchu(), QStringLiteral("900"));
    Tlacitko(f, QStringLiteral("&OK"))->click();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(chlazeni.RadiaceTpovrch, 900.0) << "typed and confirmed without a redraw";
    EXPECT_EQ(chlazeni.RadiaceTokoli, 30.04);
}

TEST_F(TFNozzleView, StornoLeavesTheTemperaturesAndTheListUntouched) {
    // Added after the fixture's Prepare, so this third experiment is unprepared.
    ToJet& neprip = PridejExperiment(jets, 7.0); // not prepared yet
    {
        TFNozzle f(jets, chlazeni, setting, 20);
        f.TeplotaVody()->setValue(55.0);
        f.TeplotaPovrchu()->setValue(650.0);
        f.Seznam()->setCurrentRow(2);
        EXPECT_EQ(chlazeni.RadiaceTokoli, 30.0) << "the model changes only on OK";
        // Selecting row 2 prepares the viewer's own copy of the experiment.
        EXPECT_TRUE(f.Experimenty()[2].Prepared()) << "the viewer's copy is prepared";
        QPushButton* storno = Tlacitko(f, QStringLiteral("&Storno"));
        ASSERT_NE(storno, nullptr);
        storno->click();
    }
    EXPECT_EQ(chlazeni.RadiaceTokoli, 30.0);
    EXPECT_EQ(chlazeni.RadiaceTpovrch, 1000.0);
    // The entry in the list stays unprepared, so the viewer worked on copies.
    EXPECT_FALSE(neprip.Prepared()) << "the experiment in the list is not touched";
}

TEST_F(TFNozzleView, IntensityChartExportedAsSvgInOneWrite) {
    TFNozzle f(jets, chlazeni, setting, 20);
    f.resize(900, 600);
    QString navrh;
    // Returning an empty name cancels the export; the call fails but the suggestion is still
    // recorded.
    f.DotazNaSoubor = [&](const QString& n) {
        navrh = n;
        return QString();
    };
    EXPECT_FALSE(f.ExportIntenzity()) << "cancelled";
    EXPECT_EQ(navrh, dir.File("intensity.svg"));
    // Folder contents before the real export.
    std::vector<std::string> pred = dir.Names();
    f.DotazNaSoubor = [&](const QString& n) { return n; };
    ASSERT_TRUE(f.ExportIntenzity());
    const std::string svg = restest::ReadAll(dir.File("intensity.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << "complete";
    pred.push_back("intensity.svg");
    std::sort(pred.begin(), pred.end());
    // After sorting, the folder holds exactly the earlier names plus intensity.svg.
    EXPECT_EQ(dir.Names(), pred) << "the picture alone, no temporary file left";
}

// Runs where the display offers OpenGL (the virtual X display of the test script).
TEST_F(TFNozzleView, OpenGLSurfaceOfTheSelectedExperiment) {
    if (!OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    TFNozzle f(jets, chlazeni, setting, 20);
    f.show();
    QApplication::processEvents();
    ASSERT_NE(f.Plocha(), nullptr);
    QSurfaceDataProxy* data = f.Plocha()->seriesList().first()->dataProxy();
    // 101 rows show every second of the 201 one-millimetre rows.
    EXPECT_EQ(data->rowCount(), 101) << "201 rows of 1 mm, every second shown";
    const int sloupcu = data->columnCount();
    ASSERT_GT(sloupcu, 100);
    // An odd count leaves one centre column; every seventh column on the left is compared with its
    // mirror.
    EXPECT_EQ(sloupcu % 2, 1);
    for (int c = 0; c < sloupcu / 2; c += 7)
        EXPECT_FLOAT_EQ(data->itemAt(100, c)->y(), data->itemAt(100, sloupcu - 1 - c)->y());
    // The centre x is 20, the last constructor argument, as with nw in PlochaExperimentu.
    EXPECT_FLOAT_EQ(data->itemAt(100, sloupcu / 2)->x(), 20.0f);
}

} // namespace
