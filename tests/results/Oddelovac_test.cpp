// Numbers the charts show the user: tick labels with the display decimal separator on
// every axis (2-D charts, the views' charts, the 3-D surfaces), readable 3-D labels, and
// a chart that always shows the data it was last given.
#include "results/UFGrafU.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGrafNastroje.h"
#include "results/UtGraphEx.h"
#include "results/UtPlocha3D.h"

#include "model/UoFileT.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

namespace {

QStringList Popisky(QCPAxis* osa) {
    const QVector<QString> popisky = osa->tickVectorLabels();
    return QStringList(popisky.begin(), popisky.end());
}

// A label with a fraction shows the separator; no label shows the other one, nor a group
// separator inside a number.
void OcekavejOddelovac(QCPAxis* osa, char sep) {
    const QStringList popisky = Popisky(osa);
    ASSERT_FALSE(popisky.isEmpty());
    const QChar jiny = sep == ',' ? QLatin1Char('.') : QLatin1Char(',');
    bool zlomek = false;
    for (const QString& p : popisky) {
        EXPECT_FALSE(p.contains(jiny)) << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1Char(' ')) || p.contains(QChar(0x00A0))) << p.toStdString();
        zlomek = zlomek || p.contains(QLatin1Char(sep));
    }
    EXPECT_TRUE(zlomek) << popisky.join(QLatin1Char('|')).toStdString();
}

struct Graf : ::testing::Test {
    TGraphEx chart;
    Graf() {
        chart.resize(800, 560);
        chart.show();
        QApplication::processEvents();
        QCPGraph* g = chart.AddLineSeries(QStringLiteral("a"), Qt::red, 2);
        // Fractions on the bottom axis, thousands on the left one.
        SetSeriesPoints(g, {{0.0, 0.0}, {1.5, 25000.0}});
    }
};

TEST_F(Graf, TickLabelsUseTheDisplaySeparatorOnEveryAxis) {
    for (char sep : {',', '.'}) {
        chart.SetDecSep(sep);
        chart.SetAxisRange(chart.YAxis(), 0.0, 2.5);
        chart.Replot();
        EXPECT_EQ(chart.DecSep(), sep);
        OcekavejOddelovac(chart.XAxis(), sep);
        OcekavejOddelovac(chart.YAxis(), sep);
        // Thousands without a group separator.
        chart.SetAxisRange(chart.YAxis(), std::nullopt, std::nullopt);
        chart.Replot();
        EXPECT_TRUE(Popisky(chart.YAxis()).contains(QStringLiteral("20000")))
            << Popisky(chart.YAxis()).join(QLatin1Char('|')).toStdString();
    }
}

// A view's chart follows the separator of its context, also when the setting changes
// while the view is open.
TEST(GrafPohledu, FollowsTheContextSeparator) {
    TSlab slab;
    slab.nw = 3;
    slab.nh = 2;
    slab.nz = 6;
    slab.dz = 100;
    TStroj stroj;
    TTemperatureFile pole;
    pole.Reset(TFieldGeometry{3, 2, 6, 10, 10, 100, 20}, {150, 250, 450, 650}, 50);
    for (int i = 0; i < 6; ++i)
        pole.OdvedeneTeplo[static_cast<std::size_t>(i)] = 0.25 * (i + 1);
    TGrafKontext k;
    k.DecSep = ',';
    TFGrafU view(k, pole, slab, stroj);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    view.ReDraw();
    OcekavejOddelovac(view.Chart()->YAxis(), ',');
    const QByteArray slozka = qgetenv("ZORVIDA_VIEW_PICTURES"); // a folder to look at them
    if (!slozka.isEmpty())
        view.grab().save(QString::fromLocal8Bit(slozka) + QStringLiteral("/teplo.png"));
    k.DecSep = '.';
    view.ReDraw();
    OcekavejOddelovac(view.Chart()->YAxis(), '.');
}

// What the widget shows is what its data give: drawing it afresh changes no pixel.
bool NakreslenoAktualne(QCustomPlot* plot) {
    const QImage videt = plot->grab().toImage();
    plot->replot();
    return videt == plot->grab().toImage();
}

TEST_F(Graf, NewDataAndEndsAreDrawnAtOnce) {
    chart.Replot();
    const QImage pred = chart.Plot()->grab().toImage();
    SetSeriesPoints(chart.Plot()->graph(0), {{0.0, 10.0}, {0.5, 300.0}, {1.0, 20.0}});
    chart.SetAxisRange(chart.YAxis(), 0.0, 400.0);
    chart.Replot();
    EXPECT_NE(chart.Plot()->grab().toImage(), pred);
    EXPECT_TRUE(NakreslenoAktualne(chart.Plot()));
}

// The 3-D surfaces: the display separator in their labels and a font the surface draws
// large enough to read. Runs where the display offers OpenGL.
TEST(Plocha3D, OpenGLSurfacesUseTheSeparatorAndAReadableFont) {
    if (!OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    QWidget okno;
    auto* l = new QVBoxLayout(&okno);
    Q3DSurface* nozzle =
        VytvorPlochu(l, &okno, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), ',');
    TPlocha3D plocha(',');
    for (Q3DSurface* s : {nozzle, plocha.Surface()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->locale().decimalPoint(), QStringLiteral(","));
        EXPECT_GE(s->activeTheme()->font().pointSizeF(), BodyPismaPlochy);
        EXPECT_TRUE(s->axisX()->isTitleVisible());
        EXPECT_TRUE(s->axisZ()->isTitleVisible());
    }
    // The value axis writes a fraction with the comma.
    plocha.Naplnit({{{0, 0.25f, 0}, {1, 1.75f, 0}}, {{0, 0.5f, 1}, {1, 1.0f, 1}}});
    plocha.Surface()->axisY()->setLabelFormat(QStringLiteral("%.2f"));
    plocha.Surface()->axisY()->setAutoAdjustRange(false);
    plocha.Surface()->axisY()->setRange(0.25f, 1.75f);
    (void)plocha.Obrazek(QSize(400, 300));
    const QStringList popisky = plocha.Surface()->axisY()->labels();
    ASSERT_FALSE(popisky.isEmpty());
    // Its labels start one tick (0.3) above the floor.
    EXPECT_TRUE(popisky.contains(QStringLiteral("0,55")))
        << popisky.join(QLatin1Char('|')).toStdString();
    TPlocha3D tecka('.');
    EXPECT_EQ(tecka.Surface()->locale().decimalPoint(), QStringLiteral("."));
    const QByteArray slozka = qgetenv("ZORVIDA_VIEW_PICTURES"); // a folder to look at them
    if (!slozka.isEmpty()) {
        plocha.SetOsy(QStringLiteral("Délka"), QStringLiteral("Teplota [°C]"),
                      QStringLiteral("Šířka"));
        plocha.Obrazek(QSize(1100, 650))
            .save(QString::fromLocal8Bit(slozka) + QStringLiteral("/plocha3d.png"));
    }
}

} // namespace
