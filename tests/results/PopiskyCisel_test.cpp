// Numbers in labels read like every other number of the program: the colour legends of the
// section and cone pictures with the separator of the settings, contour legends without a
// group separator, and the tick labels of one axis in one style (plain or all with an
// exponent), also after zooming.
#include "results/UFKuzel.h"
#include "results/UFRezy.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGraphEx.h"
#include "results/UtKonturGraf.h"

#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "tests/results/ObrazyTestSupport.h"
#include "tests/results/RastrTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The label text as the pictures write it: an 11-pixel font, black, top-left at (0, 0).
QImage Popisek(const QString& text, QSize size) {
    QImage img(size, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont pismo;
    pismo.setPixelSize(11);
    p.setFont(pismo);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 2000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    return img;
}

// The four temperature labels of the colour legend drawn at (400, 10) in a picture.
void OcekavejLegendu(const QImage& obraz, const QStringList& texty) {
    const QSize velikost(45, 16);
    for (int n = 0; n < 4; ++n) {
        const QImage vyrez = obraz.copy(QRect(QPoint(450 + 100 * n, 50), velikost))
                                 .convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(vyrez, Popisek(texty[n], velikost)) << texty[n].toStdString();
    }
}

// Tmax 1542.9 °C, Tmin 1443.9 °C: labels with a fraction.
struct Obrazy : restest::TObrazyStroje {
    Obrazy() { pole = restest::Pole(4, 6, 100, [](int, int, int k) { return 1443.9 + k; }); }
};

TEST(PictureLegends, WriteTheSeparatorOfTheSettings) {
    for (char sep : {',', '.'}) {
        Obrazy o;
        o.k.DecSep = sep;
        QStringList texty{"1542.9", "1500.0", "1400.0", "1443.9"};
        texty.replaceInStrings(QStringLiteral("."), QString(QLatin1Char(sep)));
        TFRezy rezy(o.k, o.pole, o.slab, o.nastaveni);
        OcekavejLegendu(rezy.Picture(), texty);
        TFKuzel kuzel(o.k, o.pole, o.slab, o.stroj, o.nastaveni);
        OcekavejLegendu(kuzel.Picture(), texty);
    }
}

TEST(ContourLegend, LevelsWithoutAGroupSeparator) {
    const std::pair<double, const char*> pripady[] = {
        {600, "600"}, {1600, "1600"}, {1514.6, "1515"}, {-1250, "-1250"}, {125000, "125000"}};
    for (const auto& [hodnota, text] : pripady)
        EXPECT_EQ(TKonturGraf::TextUrovne(hodnota), QString::fromLatin1(text)) << hodnota;
}

// Every label of the axis with an exponent, or none (a tick at 0 reads the same either way).
void OcekavejJedenZapis(QCPAxis* osa, bool exponent) {
    const QVector<QString> popisky = osa->tickVectorLabels();
    const QVector<double> hodnoty = osa->tickVector();
    ASSERT_GE(popisky.size(), 3);
    for (int n = 0; n < popisky.size(); ++n) {
        if (hodnoty[n] == 0.0)
            continue;
        EXPECT_EQ(popisky[n].contains(QLatin1Char('e'), Qt::CaseInsensitive), exponent)
            << popisky[n].toStdString();
    }
}

TEST(AxisLabels, OneAxisWritesItsNumbersInOneStyle) {
    TGraphEx chart;
    chart.resize(800, 560);
    chart.show();
    QApplication::processEvents();
    SetSeriesPoints(chart.AddLineSeries(QStringLiteral("a"), Qt::red, 2), {{0, 0}, {1, 1}});
    for (char sep : {',', '.'}) {
        chart.SetDecSep(sep);
        // Past a million: plain, the whole number of each tick.
        chart.SetAxisRange(chart.YAxis(), 0.0, 1400000.0);
        chart.Replot();
        OcekavejJedenZapis(chart.YAxis(), false);
        const QVector<double> hodnoty = chart.YAxis()->tickVector();
        for (int n = 0; n < hodnoty.size(); ++n)
            EXPECT_EQ(chart.YAxis()->tickVectorLabels()[n], QString::number(hodnoty[n], 'f', 0));
        // Zoomed by the user: the plot redraws itself, still in one style.
        chart.Plot()->yAxis->setRange(600000.0, 1100000.0);
        chart.Plot()->replot();
        OcekavejJedenZapis(chart.YAxis(), false);
        // Below 1e-4 plain digits do not do: every label with an exponent.
        chart.SetAxisRange(chart.YAxis(), 0.0, 0.00016);
        chart.Replot();
        OcekavejJedenZapis(chart.YAxis(), true);
        // An axis that needs no exponent keeps the usual labels.
        chart.SetAxisRange(chart.YAxis(), 0.0, 2.5);
        chart.Replot();
        OcekavejJedenZapis(chart.YAxis(), false);
        EXPECT_TRUE(chart.YAxis()->tickVectorLabels().contains(
            QStringLiteral("1") + QLatin1Char(sep) + QStringLiteral("5")));
    }
}

} // namespace
