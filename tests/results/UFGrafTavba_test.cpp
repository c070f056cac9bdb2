#include "model/UoEvalue.h"
#include "results/UFGrafTavba.h"
#include "results/UFTabulka.h"
#include "results/UtHodnotaKanalu.h"

#include "tests/results/ChannelViewsSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using restest::CasModelu;
using restest::FillKanaly;
using restest::TempDir;

struct Tavba {
    TempDir dir;
    TChannels kanaly;
    TSetting nastaveni = restest::Nastaveni(dir.Path());
    TGrafKontext k;
    Tavba() { FillKanaly(kanaly); }
};

TEST(ChannelChartSlots, SlotsMapToTheirChannelsBandsAndSides) {
    Tavba t;
    t.nastaveni.SetKanal(4, 9);
    t.nastaveni.SetAktivKanal(2, false);
    const auto sloty = SlotyTavby(t.nastaveni, t.kanaly);
    const int kanal[] = {3, 4, 5, 9, 7, 8};
    for (int n = 1; n <= 6; ++n) {
        const TSlotTavby& s = sloty[n - 1];
        EXPECT_EQ(s.Slot, n);
        EXPECT_EQ(s.Kanal, kanal[n - 1]);
        EXPECT_EQ(s.Aktivni, n != 2);
        const TChannel& c = t.kanaly.GetItem(kanal[n - 1]);
        EXPECT_EQ(s.TitulOsy, QString::fromStdString(c.Nazev) + " [°C]");
        EXPECT_EQ(s.Barva, QColor::fromRgb(BarvyKanalu[c.Barva]));
    }
    const TPasmo pasmo[] = {TPasmo::Dolni,   TPasmo::Dolni, TPasmo::Stredni,
                            TPasmo::Stredni, TPasmo::Horni, TPasmo::Horni};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(PasmoSlotu(n), pasmo[n - 1]);
        EXPECT_EQ(LevaOsaSlotu(n), n % 2 == 1);
    }
}

TEST(ChannelChartSlots, AxisIsFixedOnlyForAManualScaleWithARealRange) {
    struct Pripad {
        bool autoKanal;
        double min, max;
        bool fixed;
    } pripady[] = {{false, 10, 20, true},
                   {true, 10, 20, false},
                   {false, 20, 20, false},
                   {false, 30, 20, false}};
    for (const Pripad& p : pripady) {
        Tavba t;
        t.nastaveni.SetAutoKanal(1, p.autoKanal);
        t.kanaly.GetItem(3).Minimum = p.min;
        t.kanaly.GetItem(3).Maximum = p.max;
        const TSlotTavby s = SlotyTavby(t.nastaveni, t.kanaly)[0];
        ASSERT_EQ(s.Rozsah.has_value(), p.fixed);
        if (p.fixed) {
            EXPECT_EQ(s.Rozsah->first, p.min);
            EXPECT_EQ(s.Rozsah->second, p.max);
        }
    }
}

// A slot not shown has no value to show: its field stays empty.
TEST(ChannelChartSlots, EditTextsCoverEveryShownSlotAndTheCastLength) {
    Tavba t;
    t.nastaveni.SetAktivKanal(3, false);
    const TTextyTavby texty = TextyTavby(SlotyTavby(t.nastaveni, t.kanaly), t.kanaly, ',');
    EXPECT_EQ(texty.Cas, QStringLiteral("00:23:20.700"));    // the model time
    EXPECT_EQ(texty.Delka, QStringLiteral("       102,1"));  // "%12.1f" of 102.125
    EXPECT_EQ(texty.Hodnoty[0], QStringLiteral("  103,12")); // "%8.2f", ties to even
    EXPECT_EQ(texty.Hodnoty[2], QString());
    EXPECT_EQ(texty.Hodnoty[3], QStringLiteral("  106,12"));
}

// A channel holding a front position, or a value reckoned from it, reads the number the
// evaluation writes for a front never reached as no position; every other number of it,
// 24 m a millimetre off included, is one. A value of no front is always a number.
TEST(ChannelChartSlots, AFrontNeverReachedReadsAsSuchInItsChannels) {
    constexpr int MetDelka = 209, Rezerva = 210, Pool = 461, Teplota = 5;
    struct {
        int kanal;
        double metDelka, pool;
        bool nedosazeno;
        const char* text;
    } pripady[] = {
        {MetDelka, 24.0, 20.0, true, "nedosaženo"}, {MetDelka, 24.001, 24.0, false, "  24,001"},
        {MetDelka, 30.4, 24.0, false, "  30,400"},  {Rezerva, 24.0, 20.0, true, "nedosaženo"},
        {Rezerva, 30.4, 24.0, false, "   4,600"},   {Pool, 30.4, 24.0, true, "nedosaženo"},
        {Pool, 24.0, 18.25, false, "  18,250"},     {Teplota, 24.0, 24.0, false, "  24,000"},
    };
    for (const auto& p : pripady) {
        TChannels kanaly;
        FillKanaly(kanaly, Pool + 1);
        for (int k : {MetDelka, Rezerva, Pool, Teplota}) {
            kanaly.GetItem(k).Ndec = 3;
            kanaly.GetItem(k).SetAktualni(24.0);
        }
        kanaly.GetItem(MetDelka).SetAktualni(p.metDelka);
        kanaly.GetItem(Rezerva).SetAktualni(35.0 - p.metDelka);
        kanaly.GetItem(Pool).SetAktualni(p.pool);
        SCOPED_TRACE(testing::Message() << p.kanal << " " << p.metDelka << " " << p.pool);
        EXPECT_EQ(NikdyNedosazeno(kanaly, p.kanal), p.nedosazeno);
        EXPECT_EQ(TextHodnotyKanalu(kanaly, p.kanal, ','), QString::fromUtf8(p.text));
        EXPECT_EQ(std::isnan(BodKanalu(kanaly, p.kanal).Hodnota), p.nedosazeno);
        EXPECT_EQ(HodnotaTabulky(kanaly, p.kanal, ','), p.text);
    }
}

// A value reckoned from the metallurgical length reads as never reached where the length
// was never reached and the value is the 0 the record keeps then: the solidification
// constant always, a local solidification time when no node (or not the centre) solidified.
// The curve leaves a gap, the slot field and the channel table read "nedosaženo".
TEST(ChannelChartSlots, AValueReckonedFromALengthNeverReachedReadsAsSuch) {
    constexpr int MetDelka = 209, CasMax = 322, CasStredu = 323, Pool = 461;
    struct {
        int kanal;
        double metDelka, hodnota;
        bool nedosazeno;
        const char* text;
    } pripady[] = {
        {Kanal::KonstantaTuhnuti, 24.0, 0.0, true, "nedosaženo"},
        {Kanal::KonstantaTuhnuti, 25.785, 24.62, false, "   24,62"},
        {Kanal::KonstantaTuhnuti, 25.785, 0.0, false, "    0,00"}, // a speed of 0
        {CasMax, 24.0, 0.0, true, "nedosaženo"},
        {CasMax, 24.0, 812.5, false, "  812,50"}, // the nodes that solidified
        {CasMax, 25.785, 1250.25, false, " 1250,25"},
        {CasStredu, 24.0, 0.0, true, "nedosaženo"},
        {CasStredu, 25.785, 0.0, false, "    0,00"}, // at or below 0.1 m/min
    };
    for (const auto& p : pripady) {
        TChannels kanaly;
        FillKanaly(kanaly, Pool + 1);
        kanaly.GetItem(MetDelka).Ndec = 3;
        kanaly.GetItem(MetDelka).SetAktualni(p.metDelka);
        for (int k : {Kanal::KonstantaTuhnuti, CasMax, CasStredu})
            kanaly.GetItem(k).SetAktualni(0.0);
        kanaly.GetItem(p.kanal).SetAktualni(p.hodnota);
        SCOPED_TRACE(testing::Message() << p.kanal << " " << p.metDelka << " " << p.hodnota);
        EXPECT_EQ(NikdyNedosazeno(kanaly, p.kanal), p.nedosazeno);
        EXPECT_EQ(TextHodnotyKanalu(kanaly, p.kanal, ','), QString::fromUtf8(p.text));
        EXPECT_EQ(std::isnan(BodKanalu(kanaly, p.kanal).Hodnota), p.nedosazeno);
        EXPECT_EQ(HodnotaTabulky(kanaly, p.kanal, ','), p.text);
    }
}

TEST(ChannelChartView, EverySlotDrawsItsChannelOnItsAxis) {
    Tavba t;
    t.nastaveni.SetAktivKanal(5, false);
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    for (int n = 1; n <= 6; ++n) {
        QCPGraph* g = view.Series(n);
        EXPECT_EQ(g->valueAxis(), view.OsaSlotu(n));
        EXPECT_EQ(g->valueAxis()->axisType(), n % 2 ? QCPAxis::atLeft : QCPAxis::atRight);
        if (n == 5) {
            EXPECT_FALSE(g->visible());
            EXPECT_EQ(g->dataCount(), 0);
            continue;
        }
        ASSERT_EQ(g->dataCount(), 1) << n;
        EXPECT_DOUBLE_EQ(g->data()->at(0)->key, CasModelu);
        EXPECT_DOUBLE_EQ(g->data()->at(0)->value, 100.0 + n + 2 + 0.125);
        EXPECT_EQ(g->pen().color(), QColor::fromRgb(BarvyKanalu[n + 2]));
        EXPECT_EQ(view.OsaSlotu(n)->label(), QStringLiteral("Kanál %1 [°C]").arg(n + 2));
        EXPECT_EQ(view.OsaSlotu(n)->range().lower, 0.0); // fixed to the channel's limits
        EXPECT_EQ(view.OsaSlotu(n)->range().upper, 2000.0);
    }
    // Slots of one band share an axis rectangle; the three bands are distinct.
    EXPECT_EQ(view.OsaSlotu(1)->axisRect(), view.OsaSlotu(2)->axisRect());
    EXPECT_EQ(view.OsaSlotu(3)->axisRect(), view.OsaSlotu(4)->axisRect());
    EXPECT_NE(view.OsaSlotu(1)->axisRect(), view.OsaSlotu(3)->axisRect());
    EXPECT_NE(view.OsaSlotu(3)->axisRect(), view.OsaSlotu(5)->axisRect());
    EXPECT_EQ(view.Series(1)->keyAxis()->label(), QStringLiteral("Čas lití [h:m:s]"));
    EXPECT_FALSE(view.OsaSlotu(2)->grid()->visible());
}

// Each output is a point, whether or not the view is redrawn before the next one comes; a
// redraw adds none.
TEST(ChannelChartView, EachOutputAppendsInTimeOrderAndKeepsRepeatedTimes) {
    Tavba t;
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    const double krok = 60.0; // one minute
    const double casy[] = {CasModelu + 2 * krok, CasModelu + krok, CasModelu + krok};
    for (double cas : casy) {
        t.kanaly.GetItem(1).SetFiltrovany(cas);
        t.kanaly.GetItem(3).SetFiltrovany(cas == casy[0] ? 500.0 : 400.0);
        view.NovyVystup();
    }
    view.ReDraw();
    view.ReDraw();
    QCPGraph* g = view.Series(1);
    ASSERT_EQ(g->dataCount(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(g->data()->at(i - 1)->key, g->data()->at(i)->key);
    EXPECT_DOUBLE_EQ(g->data()->at(3)->value, 500.0); // the latest time is last
    EXPECT_DOUBLE_EQ(g->data()->at(1)->key, g->data()->at(2)->key);
}

// The model time and the cast length are filled still; a slot not shown has no value to show.
TEST(ChannelChartView, NoShownSlotLeavesAnEmptyChartAndEmptySlotFields) {
    Tavba t;
    for (int n = 1; n <= 6; ++n)
        t.nastaveni.SetAktivKanal(n, false);
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    view.ReDraw();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(view.Series(n)->dataCount(), 0);
        EXPECT_EQ(view.EditSlotu(n)->text(), QString()) << n;
    }
    EXPECT_EQ(view.EditCas()->text(), QStringLiteral("00:23:20.700"));
    EXPECT_EQ(view.EditDelka()->text(), QStringLiteral("       102,1"));
}

// A slot with the output's date and time ("Čas výstupu") reads dates and times on its
// axis, labels that stay apart in the window's band heights, large and small.
TEST(ChannelChartView, ADateChannelHasDateTicksThatStayApart) {
    const QRegularExpression datum(
        QStringLiteral("^\\d\\d\\.\\d\\d\\. \\d\\d:\\d\\d:\\d\\d$"));
    for (const QSize velikost : {QSize(1900, 900), QSize(1000, 560)}) {
        SCOPED_TRACE(velikost.width());
        Tavba t;
        t.nastaveni.SetKanal(1, Kanal::Cas);
        t.nastaveni.SetAutoKanal(1, true);
        TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
        for (int n = 1; n <= 3; ++n) {
            t.kanaly.GetItem(Kanal::Cas).SetFiltrovany(restest::CasVystupu + n * 20.0 / 1440.0);
            t.kanaly.GetItem(1).SetFiltrovany(CasModelu + n * 1200.0);
            view.NovyVystup();
        }
        view.resize(velikost);
        view.show();
        QApplication::processEvents();
        view.ReDraw();
        QCPAxis* osa = view.OsaSlotu(1);
        EXPECT_EQ(view.TitulSlotu(1), QStringLiteral("Kanál 0 [datum, čas]"));
        const QVector<QString> popisky = osa->tickVectorLabels();
        const QVector<double> ticky = osa->tickVector();
        ASSERT_GE(popisky.size(), 2);
        // The outputs lie between 14:50 and 15:30 on 1 Jan 2024.
        for (const QString& p : popisky) {
            EXPECT_TRUE(datum.match(p).hasMatch()) << p.toStdString();
            EXPECT_TRUE(p.startsWith(QStringLiteral("01.01. 1"))) << p.toStdString();
        }
        // A line of the tick font and a gap between neighbouring labels.
        const double vyska = QFontMetricsF(osa->tickLabelFont()).height() + 2;
        for (int i = 1; i < ticky.size(); ++i)
            EXPECT_GE(std::fabs(osa->coordToPixel(ticky[i]) - osa->coordToPixel(ticky[i - 1])),
                      vyska)
                << popisky[i].toStdString();
    }
}

TEST(ChannelChartView, AutomaticAxisFollowsTheData) {
    Tavba t;
    t.kanaly.GetItem(3).Maximum = 0; // equal limits: automatic even with a manual scale
    t.kanaly.GetItem(3).SetFiltrovany(-5000.0);
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    EXPECT_FALSE(view.Slot(1).Rozsah.has_value());
    EXPECT_LE(view.OsaSlotu(1)->range().lower, -5000.0);
    EXPECT_GE(view.OsaSlotu(1)->range().upper, -5000.0);
}

TEST(ChannelChartView, CursorsOfTheLowerBandsFollowEveryCursor) {
    Tavba t;
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    view.PosunKurzor(TPasmo::Horni, 100.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Horni), 100.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Dolni), 100.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Stredni), 100.0);
    view.PosunKurzor(TPasmo::Stredni, 200.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Dolni), 200.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Horni), 100.0); // never moved by the others
    view.PosunKurzor(TPasmo::Dolni, 300.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Stredni), 300.0);
    EXPECT_EQ(view.PolohaKurzoru(TPasmo::Horni), 100.0);
}

// Where the chart draws a side axis's title: across the axis, the strip QCustomPlot gives
// the title (its label part under the mouse, found along the middle of the band); along
// it, the text's length centred on the band, as QCustomPlot centres it.
QRect BoxOfTheTitle(const QCPAxis* osa, QSize plocha) {
    const int stred = osa->axisRect()->center().y();
    int od = plocha.width() + 50, po = -50;
    for (int x = -50; x < plocha.width() + 50; ++x)
        if (osa->getPartAt(QPointF(x, stred)) == QCPAxis::spAxisLabel) {
            od = std::min(od, x);
            po = std::max(po, x);
        }
    if (po < od || osa->label().isEmpty())
        return {};
    const int delka = QFontMetrics(osa->labelFont())
                          .boundingRect(QRect(), Qt::TextDontClip, osa->label())
                          .width();
    return QRect(od, stred - delka / 2, po - od + 1, delka);
}

TEST(ChannelChartView, TheTitlesOfTheBandsStandApartAndWithinTheChart) {
    Tavba t;
    const std::string dlouhy = "Teplota povrchu bramy na konci sekundárního chlazení";
    for (int i = 0; i < t.kanaly.NMaxKanaly(); ++i)
        t.kanaly.GetItem(i).Nazev = dlouhy + " " + std::to_string(i);
    for (const QSize velikost : {QSize(760, 330), QSize(1000, 460), QSize(1800, 900)}) {
        SCOPED_TRACE(velikost.height());
        TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
        view.resize(velikost);
        view.show();
        QApplication::processEvents();
        QCustomPlot* plot = view.Chart()->Plot();
        plot->replot(QCustomPlot::rpImmediateRefresh);
        std::vector<std::pair<int, QRect>> tituly;
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(view.TitulSlotu(n).toStdString(),
                      dlouhy + " " + std::to_string(n + 2) + " [°C]");
            const QRect box = BoxOfTheTitle(view.OsaSlotu(n), plot->size());
            ASSERT_FALSE(box.isEmpty()) << "slot " << n << " shows no title";
            EXPECT_TRUE(plot->rect().contains(box)) << "slot " << n << " beyond the chart";
            tituly.emplace_back(n, box);
        }
        for (std::size_t a = 0; a < tituly.size(); ++a)
            for (std::size_t b = a + 1; b < tituly.size(); ++b)
                EXPECT_FALSE(tituly[a].second.intersects(tituly[b].second))
                    << "slots " << tituly[a].first << " and " << tituly[b].first;
    }
}

TEST(ChannelChartView, OkLogsItsMessage) {
    Tavba t;
    TMessageCapture log;
    TFGrafTavba view(t.k, t.nastaveni, t.kanaly);
    EXPECT_TRUE(log.Messages().empty());
    view.OkButton()->click();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], std::make_pair(223, std::string("Zavření panelu grafu")));
}

} // namespace
