// "Graf tavby" draws what the run or the file shown holds: the current value of each chosen
// channel against the model time of the output, on a time axis that reads as distinct
// times whatever it spans.
#include "results/UFGrafTavba.h"

#include "tests/results/ChannelViewsSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Graf {
    restest::TempDir dir;
    TChannels kanaly;
    TSetting nastaveni = restest::Nastaveni(dir.Path());
    TGrafKontext k;
    Graf() { restest::FillKanaly(kanaly); }
};

std::vector<std::pair<double, double>> Body(QCPGraph* g) {
    std::vector<std::pair<double, double>> body;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        body.emplace_back(it->key, it->value);
    return body;
}

// The labels of the time axis as drawn.
QVector<QString> Popisky(TFGrafTavba& view) {
    view.resize(900, 600);
    view.Chart()->Plot()->replot();
    return view.Series(1)->keyAxis()->tickVectorLabels();
}

void ExpectDistinct(const QVector<QString>& popisky) {
    ASSERT_GE(popisky.size(), 3);
    const std::set<QString> ruzne(popisky.begin(), popisky.end());
    EXPECT_EQ(ruzne.size(), static_cast<std::size_t>(popisky.size()));
}

} // namespace

// A run writes current values (and the output's model time in channel 1); the filtered
// values still hold the file loaded before it. A run starts a history of its own.
TEST(HeatChartHistory, ARunDrawsItsCurrentValuesAgainstModelTime) {
    Graf t;
    t.kanaly.GetItem(3).SetFiltrovany(777.0); // from the file loaded before
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    ASSERT_EQ(view.Series(1)->dataCount(), 1);
    view.NovaHistorie();
    EXPECT_EQ(view.Series(1)->dataCount(), 0);
    EXPECT_TRUE(view.Napoveda()->visible());
    const std::pair<double, double> vystupy[] = {{40.0, 1530.0}, {80.0, 1520.5}, {120.0, 1511.0}};
    for (const auto& [cas, hodnota] : vystupy) {
        t.kanaly.GetItem(0).SetAktualni(restest::CasVystupu + cas / 86400.0);
        t.kanaly.GetItem(1).SetAktualni(cas);
        t.kanaly.GetItem(3).SetAktualni(hodnota);
        t.kanaly.GetItem(KanalOdlitaDelka).SetAktualni(cas / 60.0);
        view.NovyVystup();
    }
    view.ReDraw();
    EXPECT_EQ(Body(view.Series(1)),
              (std::vector<std::pair<double, double>>(std::begin(vystupy), std::end(vystupy))));
    EXPECT_FALSE(view.Napoveda()->visible());
    EXPECT_EQ(view.EditCas()->text(), QStringLiteral("00:02:00.000"));
    EXPECT_EQ(view.EditDelka()->text(), QStringLiteral("         2,0"));
    EXPECT_EQ(view.EditSlotu(1)->text(), QStringLiteral(" 1511,00"));
    EXPECT_EQ(view.Series(1)->keyAxis()->range(), QCPRange(40.0, 120.0));
}

TEST(HeatChartHistory, BeforeTheFirstOutputTheChartIsEmptyAndItsTimeAxisReadable) {
    Graf t;
    t.kanaly.GetItem(0).SetFiltrovany(0.0);
    t.kanaly.GetItem(1).SetFiltrovany(0.0);
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(view.Series(n)->dataCount(), 0) << n;
    EXPECT_TRUE(view.Napoveda()->visible());
    EXPECT_TRUE(view.Napoveda()->text().contains(QStringLiteral("Zatím nejsou žádné výsledky")));
    const QVector<QString> popisky = Popisky(view);
    ExpectDistinct(popisky);
    EXPECT_EQ(popisky.front(), QStringLiteral("00:00:00"));
}

// Times a fraction of a second apart, a single time, hours past a day: every label differs.
TEST(HeatChartHistory, TheTimeAxisReadsDistinctTimesWhateverItSpans) {
    const std::vector<std::vector<double>> casy = {
        {681.8}, {681.8, 681.9}, {0.0, 600.0}, {90000.0, 97200.0}};
    for (const std::vector<double>& rada : casy) {
        Graf t;
        t.kanaly.GetItem(1).SetFiltrovany(rada.front());
        TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
        for (double cas : rada) {
            t.kanaly.GetItem(1).SetFiltrovany(cas);
            view.NovyVystup();
        }
        view.ReDraw();
        const QVector<QString> popisky = Popisky(view);
        SCOPED_TRACE(rada.back());
        ExpectDistinct(popisky);
        if (rada.back() > 86400.0) {
            EXPECT_TRUE(popisky.back().startsWith(QStringLiteral("2")))
                << popisky.back().toStdString();
        }
    }
}

// The metallurgical length of a run from the empty strand is not reached for a while: the
// number its channel holds then is the never-reached mark, which is no position to draw.
// Each field reads as its channel (a date as a date), and a slot not shown has no value.
TEST(HeatChartHistory, AFrontNeverReachedIsAGapAndEachFieldReadsAsItsChannel) {
    constexpr int MetalurgickaDelka = 209;
    Graf t;
    restest::FillKanaly(t.kanaly, MetalurgickaDelka + 1);
    TChannel& delka = t.kanaly.GetItem(MetalurgickaDelka);
    delka.Nwidth = 8;
    delka.Ndec = 3;
    t.nastaveni.SetKanal(2, MetalurgickaDelka);
    t.nastaveni.SetAutoKanal(2, true);
    t.nastaveni.SetKanal(3, 0); // the output's date and time
    t.nastaveni.SetKanal(4, 0);
    t.nastaveni.SetAktivKanal(4, false);
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    view.resize(900, 600);
    view.show();
    view.NovaHistorie();
    const double nedosazeno = 24.0; // m, the never-reached mark
    const std::pair<double, double> vystupy[] = {
        {600.0, nedosazeno}, {1200.0, nedosazeno}, {1800.0, 30.4}, {2400.0, 30.45}};
    QStringList pole;
    for (const auto& [cas, metry] : vystupy) {
        t.kanaly.GetItem(0).SetAktualni(restest::CasVystupu + cas / 86400.0);
        t.kanaly.GetItem(1).SetAktualni(cas);
        delka.SetAktualni(metry);
        view.NovyVystup();
        view.ReDraw();
        pole << view.EditSlotu(2)->text();
    }
    const std::vector<std::pair<double, double>> body = Body(view.Series(2));
    ASSERT_EQ(body.size(), 4u);
    EXPECT_TRUE(std::isnan(body[0].second));
    EXPECT_TRUE(std::isnan(body[1].second));
    EXPECT_EQ(body[2], std::make_pair(1800.0, 30.4));
    EXPECT_EQ(body[3], std::make_pair(2400.0, 30.45));
    EXPECT_EQ(pole, (QStringList{QStringLiteral("nedosaženo"), QStringLiteral("nedosaženo"),
                                 QStringLiteral("  30,400"), QStringLiteral("  30,450")}));
    // The value axis holds the positions reached; the time axis every output.
    const QCPRange osa = view.OsaSlotu(2)->range();
    EXPECT_TRUE(osa.contains(30.4) && osa.contains(30.45) && !osa.contains(nedosazeno))
        << osa.lower << " " << osa.upper;
    EXPECT_EQ(view.Series(2)->keyAxis()->range(), QCPRange(600.0, 2400.0));
    // 14:30:15.25 on 1 Jan 2024 plus the 40 minutes of the last output.
    QLineEdit* datum = view.EditSlotu(3);
    EXPECT_EQ(datum->text(), QStringLiteral("01.01.2024 15:10:15"));
    // The whole date and time shows in its field.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return datum->width() > datum->fontMetrics().horizontalAdvance(datum->text()); },
        10000))
        << datum->width();
    EXPECT_EQ(datum->cursorPosition(), 0);
    EXPECT_EQ(view.EditSlotu(4)->text(), QString());
}
