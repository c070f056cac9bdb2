/*
 * Tests TGraphEx and the QCustomPlot returned by its Plot(). The tests cover the layout rows of
 * title, plot, legend and footer, legend clicks that toggle a series, automatic and fixed axis
 * ends, and line, band, note and tag items. They also cover the after-draw painting hook, the
 * conversion of day-count date values to UTC wall-clock time, and saving, printing and copying the
 * picture. The ChartTest fixture shows a chart of fixed size so that pixel positions are defined.
 */
#include "results/UtGraphEx.h"

#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using restest::ReadAll;
using restest::TempDir;

// A shown chart of a fixed size, so that pixel positions are defined.
struct ChartTest : ::testing::Test {
    TGraphEx chart;
    // Showing the chart and processing events lays the widget out before any test reads pixel
    // positions.
    ChartTest() {
        chart.resize(800, 560);
        chart.show();
        QApplication::processEvents();
    }
    // Adds a width-2 series under the given legend name, fills it with the (x, y) points, and
    // returns it so tests can hide it or look it up.
    QCPGraph* Line(const QString& name, const QColor& color,
                   std::vector<std::pair<double, double>> pts) {
        QCPGraph* g = chart.AddLineSeries(name, color, 2);
        for (auto [x, y] : pts)
            g->addData(x, y);
        return g;
    }
};

// With the legend at the bottom, the grid has four rows: title, axis rect, legend and footer, with
// the footers joined into one text by newlines. Clearing the footers and moving the legend into
// the plot leaves two rows and places the legend in the axis rect's inset layout.
TEST_F(ChartTest, TitleFooterAndLegendRows) {
    chart.SetTitle("Odvedené teplo");
    chart.AddFooter("první");
    chart.AddFooter("druhý");
    chart.SetLegend(TGraphEx::TLegenda::Dole);
    QCPLayoutGrid* grid = chart.Plot()->plotLayout();
    ASSERT_EQ(grid->rowCount(), 4);
    auto* title = qobject_cast<QCPTextElement*>(grid->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Odvedené teplo");
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(grid->element(1, 0), chart.Plot()->axisRect());
    EXPECT_EQ(grid->element(2, 0), chart.Plot()->legend);
    auto* footer = qobject_cast<QCPTextElement*>(grid->element(3, 0));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), "první\ndruhý");
    EXPECT_EQ(chart.Footer(), (QStringList{"první", "druhý"}));

    chart.ClearFooter();
    chart.SetLegend(TGraphEx::TLegenda::VGrafu);
    EXPECT_TRUE(chart.Footer().isEmpty());
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(chart.Plot()->legend->layout(), chart.Plot()->axisRect()->insetLayout());
    chart.SetLegend(TGraphEx::TLegenda::Skryta);
    EXPECT_FALSE(chart.Plot()->legend->visible());
}

// A click on the centre of a legend item hides only that series and changes the item's text colour
// away from the legend's. A second click restores both.
TEST_F(ChartTest, LegendClickTogglesItsSeries) {
    QCPGraph* heat = Line("Teplo", Qt::magenta, {{0, 1}, {10, 5}});
    QCPGraph* other = Line("Jiná", Qt::blue, {{0, 2}, {10, 3}});
    chart.SetLegend(TGraphEx::TLegenda::Dole);
    chart.Replot();
    QCPPlottableLegendItem* item = chart.Plot()->legend->itemWithPlottable(heat);
    ASSERT_NE(item, nullptr);
    const QPointF at = item->rect().center();

    restest::Click(chart.Plot(), at);
    EXPECT_FALSE(heat->visible());
    EXPECT_TRUE(other->visible());
    EXPECT_NE(item->textColor(), chart.Plot()->legend->textColor());

    restest::Click(chart.Plot(), at);
    EXPECT_TRUE(heat->visible());
    EXPECT_EQ(item->textColor(), chart.Plot()->legend->textColor());
}

// An end given as nullopt follows the visible series. Here x runs from the fixed 0 to 900, and
// both automatic y ends give 5 to 50. Hiding the wide series shrinks the upper ends to 400 and 20.
TEST_F(ChartTest, AutomaticEndsFollowVisibleSeriesFixedEndsStay) {
    QCPGraph* wide = Line("a", Qt::red, {{100, 5}, {900, 50}});
    Line("b", Qt::blue, {{200, 10}, {400, 20}});
    chart.SetAxisRange(chart.XAxis(), 0.0, std::nullopt);
    chart.Replot();
    EXPECT_DOUBLE_EQ(chart.XAxis()->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(chart.XAxis()->range().upper, 900.0);
    EXPECT_DOUBLE_EQ(chart.YAxis()->range().lower, 5.0);
    EXPECT_DOUBLE_EQ(chart.YAxis()->range().upper, 50.0);

    chart.SetSeriesVisible(wide, false);
    chart.Replot();
    EXPECT_DOUBLE_EQ(chart.XAxis()->range().upper, 400.0);
    EXPECT_DOUBLE_EQ(chart.YAxis()->range().upper, 20.0);

    // Fixed ends stay as given. With a fixed lower end of 1000, past all the data, the automatic
    // upper end still lies above it.
    chart.SetAxisRange(chart.YAxis(), 0.0, 5000.0);
    chart.SetAxisRange(chart.XAxis(), 1000.0, std::nullopt); // above all data
    chart.Replot();
    EXPECT_DOUBLE_EQ(chart.YAxis()->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(chart.YAxis()->range().upper, 5000.0);
    EXPECT_DOUBLE_EQ(chart.XAxis()->range().lower, 1000.0);
    EXPECT_GT(chart.XAxis()->range().upper, 1000.0);
}

// A vertical line spans the plot rect from top to bottom at its x value, and a horizontal line
// spans it from left to right at its y value. Both go on the layer named znacky.
TEST_F(ChartTest, VerticalAndHorizontalLinesSpanThePlot) {
    chart.SetAxisRange(chart.XAxis(), 0.0, 10000.0);
    chart.SetAxisRange(chart.YAxis(), 0.0, 1600.0);
    TGraphLine* v = chart.AddVLine(2500, QPen(Qt::blue, 2));
    TGraphLine* h = chart.AddHLine(1500, QPen(Qt::red, 2));
    chart.Replot();
    const QRect r = chart.PlotRect();
    EXPECT_DOUBLE_EQ(v->start->pixelPosition().x(), chart.XToPixel(2500));
    EXPECT_DOUBLE_EQ(v->end->pixelPosition().x(), chart.XToPixel(2500));
    EXPECT_DOUBLE_EQ(v->start->pixelPosition().y(), r.top());
    EXPECT_DOUBLE_EQ(v->end->pixelPosition().y(), r.top() + r.height());
    EXPECT_DOUBLE_EQ(h->start->pixelPosition().y(), chart.YAxis()->coordToPixel(1500));
    EXPECT_DOUBLE_EQ(h->start->pixelPosition().x(), r.left());
    EXPECT_DOUBLE_EQ(h->end->pixelPosition().x(), r.left() + r.width());
    EXPECT_EQ(v->pen().color(), QColor(Qt::blue));
    EXPECT_EQ(v->layer()->name(), "znacky");
}

// The third argument of AddVLine makes the line draggable. Dragging it from 5000 to 7000 moves its
// value to within 20 of 7000 and emits Moved with the final value. The same drag on a line added
// without that argument leaves it at 2000.
TEST_F(ChartTest, OnlyADraggableLineFollowsTheMouse) {
    chart.SetAxisRange(chart.XAxis(), 0.0, 10000.0);
    chart.SetAxisRange(chart.YAxis(), 0.0, 100.0);
    TGraphLine* cast = chart.AddVLine(5000, QPen(Qt::green, 3, Qt::DotLine), true);
    TGraphLine* fixed = chart.AddVLine(2000, QPen(Qt::blue, 2));
    double moved = -1;
    QObject::connect(cast, &TGraphLine::Moved, [&](double v) { moved = v; });
    chart.Replot();
    const double y = chart.PlotRect().center().y();

    restest::Drag(chart.Plot(), {chart.XToPixel(5000), y}, {chart.XToPixel(7000), y});
    EXPECT_NEAR(cast->Value(), 7000, 20);
    EXPECT_DOUBLE_EQ(moved, cast->Value());

    chart.Replot();
    restest::Drag(chart.Plot(), {chart.XToPixel(2000), y}, {chart.XToPixel(3000), y});
    EXPECT_DOUBLE_EQ(fixed->Value(), 2000);
}

// The band covers the full plot width between its two values, on a layer above grid and below
// main, so the grid lies under it and the series over it.
TEST_F(ChartTest, BandLiesBehindTheSeriesBetweenItsValues) {
    chart.SetAxisRange(chart.XAxis(), 0.0, 10000.0);
    chart.SetAxisRange(chart.YAxis(), 0.0, 1600.0);
    QCPItemRect* band = chart.AddBand(chart.YAxis(), 1510, 1450, QColor(Qt::yellow));
    chart.Replot();
    const QRect r = chart.PlotRect();
    EXPECT_DOUBLE_EQ(band->topLeft->pixelPosition().y(), chart.YAxis()->coordToPixel(1510));
    EXPECT_DOUBLE_EQ(band->bottomRight->pixelPosition().y(), chart.YAxis()->coordToPixel(1450));
    EXPECT_DOUBLE_EQ(band->topLeft->pixelPosition().x(), r.left());
    EXPECT_DOUBLE_EQ(band->bottomRight->pixelPosition().x(), r.left() + r.width());
    EXPECT_LT(band->layer()->index(), chart.Plot()->layer("main")->index());
    EXPECT_GT(band->layer()->index(), chart.Plot()->layer("grid")->index());
}

// Two of the three items are tagged t. RemoveTagged deletes both and leaves the untagged vertical
// line as the only item.
TEST_F(ChartTest, TaggedItemsAreRemovedTogether) {
    QCPAbstractItem* a = chart.AddVLine(1, QPen());
    QCPAbstractItem* b = chart.AddNote("x", Qt::red);
    chart.AddVLine(2, QPen());
    chart.Tag(a, "t");
    chart.Tag(b, "t");
    EXPECT_EQ(chart.Tagged("t").size(), 2);
    chart.RemoveTagged("t");
    EXPECT_TRUE(chart.Tagged("t").isEmpty());
    EXPECT_EQ(chart.Plot()->itemCount(), 1);
}

// The callback paints after the chart is drawn, using chart pixel coordinates. Its 11 by 11
// magenta square, centred on the plot rect, shows at that centre in the rendered pixmap, but not
// 40 pixels right and down.
TEST_F(ChartTest, AfterDrawPaintsOnTopInChartPixels) {
    Line("a", Qt::black, {{0, 0}, {10, 10}});
    QRect seen;
    chart.SetAfterDraw([&](QPainter& p) {
        seen = chart.PlotRect();
        p.fillRect(QRect(seen.center() - QPoint(5, 5), QSize(11, 11)), QColor(255, 0, 255));
    });
    chart.Replot();
    const QImage image = chart.Plot()->toPixmap(800, 500).toImage();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(image.pixelColor(seen.center()), QColor(255, 0, 255));
    EXPECT_NE(image.pixelColor(seen.center() + QPoint(40, 40)), QColor(255, 0, 255));
}

TEST(ChartDateTime, SystemDateTimeToWallClock) {
    EXPECT_EQ(TGraphEx::TDateTimeToQDateTime(0.0),
              QDateTime(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(TGraphEx::TDateTimeToQDateTime(45000.5),
              QDateTime(QDate(2023, 3, 15), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(TGraphEx::TDateTimeToQDateTime(45000.75),
              QDateTime(QDate(2023, 3, 15), QTime(18, 0), QTimeZone::utc()));
    // Before the origin the whole part counts back, the fraction is still the time of day.
    EXPECT_EQ(TGraphEx::TDateTimeToQDateTime(-1.25),
              QDateTime(QDate(1899, 12, 29), QTime(6, 0), QTimeZone::utc()));
    // One millisecond short of midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(TGraphEx::TDateTimeToQDateTime(45000.0 + (86400000.0 - 0.2) / 86400000.0),
              QDateTime(QDate(2023, 3, 16), QTime(0, 0), QTimeZone::utc()));
    EXPECT_DOUBLE_EQ(TGraphEx::DateTimeKey(25569.0), 0.0); // 1 Jan 1970
    EXPECT_DOUBLE_EQ(TGraphEx::DateTimeKey(25569.5), 43200.0);
}

// The ticker uses UTC and the given format, so a key from DateTimeKey shows the same wall-clock
// time that TDateTimeToQDateTime gives: 12:00 for a fraction of 0.5.
TEST_F(ChartTest, DateTimeAxisShowsTheWallClock) {
    chart.SetDateTimeAxis(chart.XAxis(), "dd.MM.yyyy hh:mm");
    auto ticker = chart.XAxis()->ticker().dynamicCast<QCPAxisTickerDateTime>();
    ASSERT_FALSE(ticker.isNull());
    EXPECT_EQ(ticker->dateTimeFormat(), "dd.MM.yyyy hh:mm");
    EXPECT_EQ(ticker->timeZone(), QTimeZone::utc());
    const double key = TGraphEx::DateTimeKey(45000.5);
    EXPECT_EQ(QCPAxisTickerDateTime::keyToDateTime(key)
                  .toTimeZone(ticker->timeZone())
                  .toString("dd.MM.yyyy hh:mm"),
              "15.03.2023 12:00");
}

// The format follows the file extension in any case, as g.PDF shows. An unknown extension returns
// false and writes no file, so the directory holds only the three files. The PNG begins with the
// standard PNG signature and has the plot widget's size.
TEST_F(ChartTest, SavesPngPdfAndSvg) {
    Line("a", Qt::red, {{0, 0}, {10, 10}});
    chart.SetTitle("Graf");
    chart.Replot();
    TempDir dir;
    ASSERT_TRUE(chart.SaveChart(dir.File("g.png")));
    ASSERT_TRUE(chart.SaveChart(dir.File("g.PDF")));
    ASSERT_TRUE(chart.SaveChart(dir.File("g.svg")));
    EXPECT_FALSE(chart.SaveChart(dir.File("g.bmpx")));

    const std::string png = ReadAll(dir.File("g.png"));
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    QImage back(dir.File("g.png"));
    EXPECT_EQ(back.size(), chart.Plot()->size());
    EXPECT_EQ(ReadAll(dir.File("g.PDF")).substr(0, 5), "%PDF-");
    const std::string svg = ReadAll(dir.File("g.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"g.PDF", "g.png", "g.svg"}));
}

// PrintTo draws into a printer set to PDF output; the file must start with %PDF- and be larger
// than 500 bytes.
TEST_F(ChartTest, PrintsToAPrinter) {
    Line("a", Qt::red, {{0, 0}, {10, 10}});
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.File("tisk.pdf"));
    ASSERT_TRUE(chart.PrintTo(printer));
    const std::string pdf = ReadAll(dir.File("tisk.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GT(pdf.size(), 500u);
}

// The clipboard is cleared first so that the image read back can only come from CopyToClipboard;
// that image has the plot widget's size.
TEST_F(ChartTest, CopiesThePictureToTheClipboard) {
    Line("a", Qt::red, {{0, 0}, {10, 10}});
    chart.Replot();
    QApplication::clipboard()->clear();
    ASSERT_TRUE(chart.CopyToClipboard());
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), chart.Plot()->size());
}

} // namespace
