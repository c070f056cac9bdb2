// The nozzle type viewer: the characteristic's flows, the heat removed against a known
// sum, the scale hysteresis, and the window: the bounded flow in the footers, equal flows,
// types without experiments or no types at all, the choice kept by an experiment's double
// click, OK and Storno for the scale settings, the temperature chart as SVG, the surface.
#include "results/UFNozzleNew.h"

#include "ResultsTestSupport.h"
#include "TryskyTestSupport.h"
#include "model/UoSetting.h"
#include "results/UtGraphEx.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

namespace {

using namespace trysky;

// Collects the keys of a graph's data in storage order, so a series' x positions can be compared
// with a plain vector.
std::vector<double> Klice(const QCPGraph* rada) {
    std::vector<double> k;
    for (auto it = rada->data()->constBegin(); it != rada->data()->constEnd(); ++it)
        k.push_back(it->key);
    return k;
}

// Each case gives the limits and the exact flows expected: 20..60 yields nine flows in steps of 5
// and 1.8..4.2 nine flows in steps of 0.3, so a range is split into eight equal steps whatever its
// size.
TEST(TFNozzleNewData, FlowsOfTheCharacteristic) {
    struct TPripad {
        double Min, Max;
        std::vector<double> Prutoky;
    };
    const TPripad pripady[] = {
        {20, 60, {20, 25, 30, 35, 40, 45, 50, 55, 60}},
        {30, 30, {30}}, // equal limits: one flow, no endless loop
        {60, 20, {60}}, // limits the wrong way round
        {1.8, 4.2, {1.8, 2.1, 2.4, 2.7, 3.0, 3.3, 3.6, 3.9, 4.2}},
    };
    for (const TPripad& p : pripady) {
        const std::vector<double> q = TFNozzleNew::PrutokyCharakteristiky(p.Min, p.Max);
        // ASSERT stops a case before the loop indexes past a shorter result; the streamed limits
        // name the failing case.
        ASSERT_EQ(q.size(), p.Prutoky.size()) << p.Min << ".." << p.Max;
        for (std::size_t i = 0; i < q.size(); ++i)
            EXPECT_NEAR(q[i], p.Prutoky[i], 1e-9);
    }
}

// The stored maximum is 5000. A change of exactly 100 (5100) still counts as none, while 5150 and
// 4899, which differ by more than 100 upward or downward, count as a change.
TEST(TFNozzleNewData, MaxAlfaHysteresisOf100) {
    const std::pair<double, bool> pripady[] = {
        {5050, false}, {5100, false}, {5150, true}, {4950, false}, {4899, true}};
    for (const auto& [nova, zmena] : pripady)
        EXPECT_EQ(TFNozzleNew::ZmenaMaxAlfy(nova, 5000.0), zmena) << nova;
}

// A footprint of exactly 1000 W/m²K over |x| ≤ 100 mm, |z| ≤ 50 mm: flat profile, one
// plateau, a Gaussian too wide to matter, speed factor 1.
TEST(TFNozzleNewData, HeatRemovedIsTheSumOverTheFootprint) {
    ToJets jets;
    // An experiment at flow 10 reaching 100 mm in x and −50..50 mm in z, the footprint described
    // above.
    ToJet& e = PridejExperiment(jets, 10.0, 100, -50, 50);
    // Every profile point set to 1 gives the flat profile the comment above describes.
    for (int i = 0; i < ToJet::ProfileSize; ++i)
        e.SetA(i, 1.0);
    e.a = e.b = 1000.0;
    e.Qr = 0.0;
    e.Pr = 1e9;
    e.k2 = 0.0;
    jets.Prepare();
    TTrysky trysky;
    // The type uses experiment 1, the one just added; list numbers start at 1, as in the fixture
    // below.
    const TTryska& t = PridejTyp(trysky, jets, "Plochá", {1});
    const TTryskaState s = t.Prepare(10.0, 1.3, 1.0);
    // Checks that the corner x = 100, z = 50 still lies inside the footprint at 1000, so the edge
    // cells count fully; ASSERT skips the sums otherwise.
    ASSERT_NEAR(t.GetAlfa(s, 100.0, 50.0, 1000.0), 1000.0, 1e-9);
    // 101 × 201 cells of 1 mm², and with 2 mm cells z = -50 .. 50 (51) × x = -99 .. 99 (100).
    EXPECT_NEAR(TFNozzleNew::OdvedenyTok(t, s, 1000.0, 25.0, 1530.0, 1.0),
                101 * 201 * 975.0 * 1000.0 / 1e9, 1e-9);
    // With 2 mm cells each of the 5100 cells weighs 4 mm², giving 5100 × 4 × 975 × 1000 / 1e9 =
    // 19.89, so the coarser grid gives a slightly different sum.
    EXPECT_NEAR(TFNozzleNew::OdvedenyTok(t, s, 1000.0, 25.0, 1530.0, 2.0),
                51 * 100 * 4 * 975.0 * 1000.0 / 1e9, 1e-9);
}

// Finds the first push button whose text, mnemonic ampersand included, matches exactly; nullptr
// when none does, so callers assert before clicking.
QPushButton* Tlacitko(const QWidget& okno, const QString& text) {
    for (QPushButton* b : okno.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class TFNozzleNewView : public ::testing::Test {
protected:
    // The temp folder of the setting is the test's own directory, so export suggestions such as
    // nozle.svg land there; a fixed 5000 scale without automatic scaling is what the hysteresis
    // test starts from.
    TFNozzleNewView() : setting(dir.Path()) {
        setting.AdrTmp = dir.Path().string();
        setting.AutoGrafHTC = false;
        setting.MaxGrafHTC = 5000.0;
        // Five experiments with flows 20, 40, 60, 30 and 30, each 150 mm in x and −40..40 mm in z;
        // the surface test counts 151 columns and 41 rows from these extents.
        for (double q : {20.0, 40.0, 60.0, 30.0, 30.0})
            PridejExperiment(jets, q, 150, -40, 40);
        jets.Prepare();
        // Type 0 covers the flows 20, 40 and 60, type 1 the two equal flows of 30, and type 2 has
        // no experiments at all.
        PridejTyp(trysky, jets, "Trojí", {1, 2, 3});
        PridejTyp(trysky, jets, "Stejné", {4, 5});
        PridejTyp(trysky, jets, "Prázdná", {});
    }
    // Opens the viewer and waits for its first drawing; the file question answers with an empty
    // name, so no dialog can block a test that does not replace it.
    std::unique_ptr<TFNozzleNew> Okno(const TTrysky& t) {
        auto f = std::make_unique<TFNozzleNew>(t, setting, 600.0, 10);
        f->DotazNaSoubor = [](const QString&) { return QString(); };
        EXPECT_TRUE(f->CekejNaVykres());
        return f;
    }
    // Selects a row and calls VyberTyp as the list would, then waits, so later checks see the new
    // type's data.
    void Vyber(TFNozzleNew& f, int typ) {
        f.SeznamTypu()->setCurrentRow(typ);
        f.VyberTyp();
        ASSERT_TRUE(f.CekejNaVykres());
    }
    restest::TempDir dir;
    TSetting setting;
    ToJets jets;
    TTrysky trysky;
    TMessageCapture zpravy;
};

TEST_F(TFNozzleNewView, FlowBelowTheRangeIsShownBoundedAndTheCharacteristicSpansTheFlows) {
    auto f = Okno(trysky);
    EXPECT_EQ(f->Vybrany(), 0);
    // The edit keeps 5, below the type's lowest flow, yet the drawing is computed at 20, the
    // lowest flow of 20..60, and the footers name 20.
    EXPECT_DOUBLE_EQ(f->PrutokEdit()->value(), 5.0);
    // The field shows three decimals with a comma separator.
    EXPECT_EQ(f->PrutokEdit()->text(), QStringLiteral("5,000"));
    EXPECT_DOUBLE_EQ(f->Vykres().Stav.PrutokO, 20.0);
    EXPECT_TRUE(f->GrafTeploty()->Footer().first().startsWith(
        QStringLiteral("Tryska: Trojí; Průtok 20,00 l/min; Rychlost: 0,70 m/min")));
    EXPECT_TRUE(f->Paticka3D().contains(QStringLiteral("Průtok: 20,00 l/min")));
    // Each of the three characteristic series starts at flow 0 with value 0, then has the nine
    // flows that PrutokyCharakteristiky gives for 20..60.
    const std::vector<double> q{0, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    for (int c = 0; c < 3; ++c) {
        const std::vector<double> k = Klice(f->RadaCharakteristiky(c));
        ASSERT_EQ(k.size(), q.size()) << c;
        for (std::size_t i = 0; i < q.size(); ++i)
            EXPECT_NEAR(k[i], q[i], 1e-9);
        EXPECT_EQ(f->RadaCharakteristiky(c)->data()->at(0)->value, 0.0);
        EXPECT_GT(f->RadaCharakteristiky(c)->data()->at(9)->value, 0.0);
    }
    // Hotter surfaces take more heat away at the same flow.
    EXPECT_GT(f->RadaCharakteristiky(2)->data()->at(5)->value,
              f->RadaCharakteristiky(0)->data()->at(5)->value);
    EXPECT_EQ(f->RadaNapric()->dataCount(), 301) << "-300 .. 300 mm in 2 mm steps";
    EXPECT_GT(f->Vykres().Odvedeno, 0.0);
}

TEST_F(TFNozzleNewView, EqualFlowsGiveOneFlowAndTypesWithoutDataAMessage) {
    auto f = Okno(trysky);
    Vyber(*f, 1);
    // Both experiments of type 1 have flow 30, so the characteristic is the zero point plus that
    // single flow.
    EXPECT_EQ(Klice(f->RadaCharakteristiky(0)), (std::vector<double>{0.0, 30.0}));
    Vyber(*f, 2);
    // An empty type shows the message widget, logs message 470 naming the type and clears the
    // series left by the previous type.
    EXPECT_FALSE(f->Zprava()->isHidden());
    EXPECT_TRUE(zpravy.HasPart(470, "Prázdná"));
    EXPECT_EQ(f->RadaTeploty()->dataCount(), 0);
    EXPECT_EQ(f->RadaCharakteristiky(0)->dataCount(), 0);

    // With no types at all the window still opens, shows the message and logs 470 with "Nejsou".
    TTrysky zadne;
    auto prazdne = Okno(zadne);
    EXPECT_FALSE(prazdne->Zprava()->isHidden());
    EXPECT_TRUE(zpravy.HasPart(470, "Nejsou"));
}

TEST_F(TFNozzleNewView, ExperimentDoubleClickRecomputesTheChosenType) {
    auto f = Okno(trysky);
    Vyber(*f, 1);
    // 30 lies within type 1's range of 30..30, so the redraw uses it as it is.
    f->PrutokEdit()->setValue(30.0);
    ASSERT_GT(f->SeznamExperimentu()->count(), 0);
    // Emits the signal directly; the viewer must start drawing and, once done, still show type 1
    // at flow 30.
    emit f->SeznamExperimentu()->itemDoubleClicked(f->SeznamExperimentu()->item(0));
    EXPECT_TRUE(f->Kresleni());
    ASSERT_TRUE(f->CekejNaVykres());
    EXPECT_EQ(f->Vybrany(), 1);
    EXPECT_DOUBLE_EQ(f->Vykres().Stav.PrutokO, 30.0);
}

TEST_F(TFNozzleNewView, MaxAlfaRedrawsOnlyBeyondTheHysteresisAndOnlyOkKeepsTheScale) {
    {
        auto f = Okno(trysky);
        EXPECT_FALSE(f->AutomatickyBox()->isChecked());
        // 5050 is within 100 of the stored 5000, so no redraw starts and the axis stays at 5000.
        f->MaxAlfaEdit()->setValue(5050.0);
        EXPECT_FALSE(f->Kresleni());
        EXPECT_EQ(f->GrafPodel()->AxisEnds(f->GrafPodel()->YAxis()).second, 5000.0);
        // 5200 is 200 away: a redraw starts and, once done, all three charts span 0..5200.
        f->MaxAlfaEdit()->setValue(5200.0);
        EXPECT_TRUE(f->Kresleni());
        ASSERT_TRUE(f->CekejNaVykres());
        for (TGraphEx* g : {f->GrafTeploty(), f->GrafNapric(), f->GrafPodel()})
            EXPECT_EQ(g->AxisEnds(g->YAxis()),
                      std::make_pair(std::optional<double>(0.0), std::optional<double>(5200.0)));
        QPushButton* storno = Tlacitko(*f, QStringLiteral("&Storno"));
        ASSERT_NE(storno, nullptr);
        storno->click();
    }
    EXPECT_EQ(setting.MaxGrafHTC, 5000.0) << "Storno keeps the setting";
    auto f = Okno(trysky);
    // Turning automatic scaling on leaves the upper axis end unset.
    f->AutomatickyBox()->click();
    EXPECT_EQ(f->GrafNapric()->AxisEnds(f->GrafNapric()->YAxis()).second, std::nullopt);
    f->MaxAlfaEdit()->setValue(8000.0);
    QPushButton* ok = Tlacitko(*f, QStringLiteral("&OK"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    // OK accepts the dialog and writes both the automatic flag and the new 8000 into the setting.
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(setting.AutoGrafHTC);
    EXPECT_EQ(setting.MaxGrafHTC, 8000.0);
}

// The field shows the scale to one decimal; a plain OK keeps the stored digits.
TEST_F(TFNozzleNewView, PlainOkKeepsTheStoredScale) {
    // The stored value has two decimals while the field shows one; OK must not write the rounded
    // 4321.1 back.
    setting.MaxGrafHTC = 4321.05;
    auto f = Okno(trysky);
    EXPECT_EQ(f->MaxAlfaEdit()->text(), QStringLiteral("4321,1"));
    Tlacitko(*f, QStringLiteral("&OK"))->click();
    ASSERT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(setting.MaxGrafHTC, 4321.05);
}

TEST_F(TFNozzleNewView, TemperatureChartExportedAsSvg) {
    auto f = Okno(trysky);
    // Gives the window a size, so the chart has an area to export.
    f->resize(900, 700);
    QString navrh;
    // The lambda records the suggested name and accepts it unchanged, so the SVG is written where
    // the suggestion points.
    f->DotazNaSoubor = [&](const QString& n) {
        navrh = n;
        return n;
    };
    ASSERT_TRUE(f->ExportTeploty());
    // The suggestion is nozle.svg in the AdrTmp folder set by the fixture.
    EXPECT_EQ(navrh, dir.File("nozle.svg"));
    const std::string svg = restest::ReadAll(dir.File("nozle.svg"));
    // The closing tag shows the file was written to the end.
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// Runs where the display offers OpenGL (the virtual X display of the test script).
TEST_F(TFNozzleNewView, OpenGLSurfaceUnderTheNozzle) {
    if (!OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    auto f = Okno(trysky);
    // Showing the window and processing events lets the surface be created before Plocha is read.
    f->show();
    QApplication::processEvents();
    ASSERT_NE(f->Plocha(), nullptr);
    QSurfaceDataProxy* data = f->Plocha()->seriesList().first()->dataProxy();
    EXPECT_EQ(data->rowCount(), 41) << "-40 .. 40 mm in 2 mm steps";
    EXPECT_EQ(data->columnCount(), 151) << "0 .. 150 mm in 2 mm steps on both sides";
    // Row 20 and column 75 are the centres of 41 rows and 151 columns; the centre x is 10, the
    // last number Okno passes to the constructor.
    EXPECT_FLOAT_EQ(data->itemAt(20, 75)->x(), 10.0f);
    // Columns 70 and 80 lie five columns either side of the centre, so equal heights show the
    // surface is mirrored.
    EXPECT_FLOAT_EQ(data->itemAt(20, 70)->y(), data->itemAt(20, 80)->y());
}

} // namespace
