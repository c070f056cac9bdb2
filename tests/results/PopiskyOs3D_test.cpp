// Tick labels of the 3-D surfaces: a short axis gets as few ticks as keep its labels
// apart, and each view's short axis does; the value axis leaves the floor's corners to
// the floor axes.
#include "results/UFCCM3D.h"
#include "results/UFGrafInterval.h"
#include "results/UFHTC3D.h"
#include "results/UFNozzle.h"
#include "results/UFNozzleNew.h"
#include "results/UtGrafNastroje.h"
#include "results/UtOsy3D.h"

#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "tests/results/ModelHTCTestSupport.h"
#include "tests/results/PohledyTestSupport.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/results/TryskyTestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace restest;

TEST(PopiskyOs3D, AxesAreLaidOutByTheAspectRatios) {
    const struct {
        float pomer, vodorovny, rozsahX, rozsahZ;
        TDelkyOs3D delky;
    } pripady[] = {
        {2.0f, 1.0f / 0.15f, 1600, 38, {4.0f, 2.0f, 0.6f}}, // a plane 15 % deep
        {2.0f, 0.0f, 38, 10, {4.0f, 2.0f, 40.0f / 38.0f}},  // by the data: a cross-section
        {2.0f, 0.0f, 100, 400, {1.0f, 2.0f, 4.0f}},          // the longer axis along z
        {4.0f, 0.0f, 10, 10, {4.0f, 1.0f, 4.0f}},            // a flat graph
        {1.0f, 0.0f, 0, 0, {2.0f, 2.0f, 2.0f}},              // no data yet
    };
    for (const auto& p : pripady) {
        const TDelkyOs3D d = DelkyOs3D(p.pomer, p.vodorovny, p.rozsahX, p.rozsahZ);
        EXPECT_FLOAT_EQ(d.X, p.delky.X) << p.pomer << " " << p.vodorovny;
        EXPECT_FLOAT_EQ(d.Y, p.delky.Y) << p.pomer << " " << p.vodorovny;
        EXPECT_FLOAT_EQ(d.Z, p.delky.Z) << p.pomer << " " << p.vodorovny;
    }
    EXPECT_FLOAT_EQ(VyskaPopisku3D(60.0f), 0.17f);
}

TEST(PopiskyOs3D, AShortAxisGetsFewerSegments) {
    const float vyska = VyskaPopisku3D(BodyPismaPlochy);
    const struct {
        float delka;
        int znaku;
        bool natocene;
        int useky;
    } pripady[] = {
        {4.0f, 4, false, 5},  // the long axis keeps the library's five
        {4.0f, 2, true, 5},
        {1.05f, 2, false, 3}, // a cross-section's thickness
        {1.05f, 3, false, 2}, // the same with longer labels
        {1.05f, 2, true, 1},  // labels turned towards the viewer need more room
        {0.6f, 2, false, 1},  // a plane 15 % deep: its two ends only
        {0.9f, 3, false, 2},  // 360 mm under a nozzle 1.6 m wide: three labels
        {0.3f, 2, false, 1},  // shorter than two labels apart: its two ends only
        {0.0f, 2, false, 1},
    };
    for (const auto& p : pripady) {
        const float rozestup = RozestupPopisku3D(vyska, p.znaku, p.natocene);
        const int useky = UsekyOsy3D(p.delka, rozestup, 5);
        EXPECT_EQ(useky, p.useky) << p.delka << " " << p.znaku << " " << p.natocene;
        // Neighbouring labels keep a label free, unless only the ends are left.
        if (useky > 1) {
            EXPECT_GE(p.delka / float(useky), 2.0f * vyska) << p.delka;
        }
    }
    EXPECT_GT(RozestupPopisku3D(vyska, 4, false), RozestupPopisku3D(vyska, 3, false));
    EXPECT_EQ(UsekyOsy3D(100.0f, 0.25f, 7), 7);
    EXPECT_EQ(UsekyOsy3D(1.0f, 0.0f, 5), 1);
}

TEST(PopiskyOs3D, LabelsHaveTheDecimalsTheirStepNeeds) {
    const struct {
        double rozsah;
        int useky;
        const char* format;
    } pripady[] = {
        {1600, 5, "%.0f"}, {38, 2, "%.0f"}, {2, 2, "%.0f"},   {1, 2, "%.1f"},
        {1, 5, "%.1f"},    {0.1, 5, "%.2f"}, {1e-6, 4, "%.3f"}, {0, 5, "%.0f"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(FormatPopisku3D(p.rozsah, p.useky), QString::fromLatin1(p.format))
            << p.rozsah << "/" << p.useky;
}

// The labels of one axis as the surface writes them, distinct and as many as its ticks.
void PopiskyOddelene(QValue3DAxis* osa, int nejviceUseku, const char* pohled) {
    SCOPED_TRACE(pohled);
    EXPECT_LE(osa->segmentCount(), nejviceUseku);
    const QStringList popisky = osa->labels();
    EXPECT_EQ(popisky.size(), osa->segmentCount() + 1) << popisky.join('|').toStdString();
    EXPECT_EQ(std::set<QString>(popisky.begin(), popisky.end()).size(),
              std::size_t(popisky.size()))
        << popisky.join('|').toStdString();
}

// The value axis of a surface as it writes its labels: none at the floor, whose corners
// carry the floor axes' end labels; one above each of the other ticks.
void HodnotyNadPodlahou(QValue3DAxis* osa, const char* pohled) {
    SCOPED_TRACE(pohled);
    const QStringList popisky = osa->labels();
    EXPECT_EQ(popisky.size(), osa->segmentCount()) << popisky.join('|').toStdString();
}

// Each view's short axis, with the demo's 20 x 11 nodes: at 60-point labels (0.17 of the
// graph's units high, 0.34 apart) a plane 15 % deep (0.6 units) holds only its two ends,
// and so does the thickness of a cross-section (10 of 38 node steps: 1.05 units) with
// labels that turn towards the viewer (0.68 apart).
class KratkaOsa : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenGLDostupne())
            GTEST_SKIP() << "no OpenGL on this display";
    }
    TGrafKontext k = KontextPohledu();
};

TEST_F(KratkaOsa, OpenGLFieldAndSolidificationViewsKeepTheirLabelsApart) {
    TTemperatureFile pole = PoleUzlu(20, 11, 300);
    TSlab slab = SlabPohledu(20, 11, 300);
    TFCCM3D pohled(pole, slab, k);
    pohled.DokonciKresleni();
    Q3DSurface* plocha = pohled.Plocha()->Surface();
    PopiskyOddelene(plocha->axisZ(), 1, "Teplotní pole, šířka");
    EXPECT_EQ(plocha->axisX()->segmentCount(), 5);
    HodnotyNadPodlahou(plocha->axisY(), "Teplotní pole, teplota");
    EXPECT_EQ(plocha->axisY()->labels().value(0), QStringLiteral("800")); // above 600
    TFGrafInterval interval(pole, slab, k);
    interval.DokonciKresleni();
    PopiskyOddelene(interval.Surface()->axisZ(), 1, "Čas tuhnutí, tloušťka");
    PopiskyOddelene(interval.Surface()->axisX(), 5, "Čas tuhnutí, šířka");
    HodnotyNadPodlahou(interval.Surface()->axisY(), "Čas tuhnutí, interval");
}

TEST_F(KratkaOsa, OpenGLHeatTransferViewKeepsItsLabelsApart) {
    TModelHTC m;
    TFHTC3D pohled(m.Vstupy(), m.Kontext);
    PopiskyOddelene(pohled.Plocha()->Surface()->axisZ(), 1, "Alfa 3d, šířka");
    QValue3DAxis* alfa = pohled.Plocha()->Surface()->axisY();
    HodnotyNadPodlahou(alfa, "Alfa 3d, HTC");
    // The coefficients of a case without cooling stay below 1: its ticks need decimals.
    ASSERT_LT(alfa->max(), 5.0f);
    const QStringList popisky = alfa->labels();
    EXPECT_EQ(std::set<QString>(popisky.begin(), popisky.end()).size(),
              std::size_t(popisky.size()))
        << popisky.join('|').toStdString();
}

TEST_F(KratkaOsa, OpenGLNozzleViewsKeepTheirLabelsApart) {
    TempDir dir;
    TSetting setting(dir.Path());
    setting.AdrTmp = dir.Path().string();
    ToJets jets;
    trysky::PridejExperiment(jets, 10.0, 300, -20, 20); // 601 mm across, 41 mm along
    trysky::PridejExperiment(jets, 20.0, 300, -20, 20);
    jets.Prepare();
    TSekudarniChlazeni chlazeni;
    TFNozzle experiment(jets, chlazeni, setting, 20);
    // 41 mm along against 601 across: 0.27 units, two labels.
    PopiskyOddelene(experiment.Plocha()->axisZ(), 1, "trysky, vzdálenost");
    EXPECT_EQ(experiment.Plocha()->axisX()->segmentCount(), 5);
    HodnotyNadPodlahou(experiment.Plocha()->axisY(), "trysky, alfa");
    TTrysky trysky;
    trysky::PridejTyp(trysky, jets, "Dvojí", {1, 2});
    TFNozzleNew typ(trysky, setting, 600.0, 10);
    ASSERT_TRUE(typ.CekejNaVykres());
    PopiskyOddelene(typ.Plocha()->axisZ(), 1, "typ trysky, délka");
    HodnotyNadPodlahou(typ.Plocha()->axisY(), "typ trysky, alfa");
}

// "Alfa 3d" offers the faces of the strand, and each surface titles its axes by what they
// count: the depth axis of a wide face runs across the width, that of the narrow side
// across the thickness, both by node; slices along the strand.
TEST(TitulyOs3D, OpenGLHeatTransferSurfaceNamesTheFaceItDraws) {
    TModelHTC m; // 16 width and 11 thickness nodes
    TFHTC3D pohled(m.Vstupy(), m.Kontext);
    const struct {
        const char* volba;
        const char* napric;
        float nejvic; // the largest node number across the face
    } plochy[] = {{"Malý rádius", "Šířka [uzel]", 32.0f},
                  {"Velký rádius", "Šířka [uzel]", 32.0f},
                  {"Bok", "Tloušťka [uzel]", 10.0f}};
    for (int face = 0; face < 3; ++face) {
        const auto& p = plochy[face];
        SCOPED_TRACE(p.volba);
        EXPECT_EQ(pohled.Roviny()->button(face)->text(), QString::fromUtf8(p.volba));
        pohled.Roviny()->button(face)->click();
        const TOsyHTC3D osy = OsyHTC3D(static_cast<TSideType>(face));
        EXPECT_EQ(osy.Napric, QString::fromUtf8(p.napric));
        EXPECT_EQ(osy.Delka, QStringLiteral("Délka [řez]"));
        Q3DSurface* plocha = pohled.Plocha()->Surface();
        if (!plocha)
            continue; // no OpenGL here: the titles above are those the surface takes
        EXPECT_EQ(plocha->axisZ()->title(), osy.Napric);
        EXPECT_EQ(plocha->axisX()->title(), osy.Delka);
        EXPECT_LE(plocha->axisZ()->max(), p.nejvic);
    }
}

// "Interval tuhnutí" stands on the nodes of the cross-section and says so.
TEST_F(KratkaOsa, OpenGLSolidificationIntervalTitlesItsAxesInNodes) {
    TTemperatureFile pole = PoleUzlu(20, 11, 30);
    TSlab slab = SlabPohledu(20, 11, 30);
    TFGrafInterval interval(pole, slab, k);
    interval.DokonciKresleni();
    Q3DSurface* plocha = interval.Surface();
    EXPECT_EQ(plocha->axisX()->title(), QStringLiteral("Šířka [uzel]"));
    EXPECT_EQ(plocha->axisZ()->title(), QStringLiteral("Tloušťka [uzel]"));
    EXPECT_LE(plocha->axisX()->max(), 39.0f); // 2 nw - 1
    EXPECT_LE(plocha->axisZ()->max(), 10.0f); // nh - 1
}

} // namespace
