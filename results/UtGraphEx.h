// The chart every result view draws on: a QCustomPlot with its tool bar (copy, save,
// print, original scale), a title, footer lines, series, marker lines, colour bands, text
// notes, axes with fixed or automatic ends, a date-time axis, a legend whose items switch
// their series on and off, and a drawing hook on top of the finished chart.
// The plot itself stays reachable through Plot() for anything this layer does not cover.
#pragma once

#include "results/UtGraphLine.h"
#include "results/UtGraphOverlay.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QWidget>
#include <qcustomplot.h>

#include <functional>
#include <optional>
#include <utility>

class QPrinter;
class QToolBar;

class TGraphEx : public QWidget {
    Q_OBJECT
public:
    enum class TLegenda { Skryta, VGrafu, Dole };

    explicit TGraphEx(QWidget* parent = nullptr);

    QCustomPlot* Plot() const { return Graf; }
    QToolBar* ToolBar() const { return Nastroje; }
    // Bottom and left axes, the ones most views use.
    QCPAxis* XAxis() const { return Graf->xAxis; }
    QCPAxis* YAxis() const { return Graf->yAxis; }

    // Decimal separator of the tick labels of every axis of this chart (default ",").
    // The source is asked again at every drawing of the plot (Replot or the plot's own
    // replot), so a changed setting reaches a chart that stays open.
    void SetDecSep(char decSep);
    void SetDecSep(std::function<char()> zdroj);
    char DecSep() const { return PouzityOddelovac; }

    // Title and footer.
    void SetTitle(const QString& text, bool bold = true);
    QString Title() const;
    void ClearFooter();
    void AddFooter(const QString& line);
    QStringList Footer() const { return PatickaRadky; }
    void SetFooterStyle(Qt::Alignment alignment, const QColor& color);

    // Series; valueAxis defaults to the left axis.
    QCPGraph* AddLineSeries(const QString& name, const QColor& color, double width = 1.0,
                            QCPAxis* valueAxis = nullptr);
    QCPBars* AddBarSeries(const QString& name, const QColor& fill, const QPen& border);
    // Error bars drawn on the points of a line series.
    QCPErrorBars* AddErrorBars(QCPGraph* series, const QString& name, const QColor& color);

    // Marker lines across the plot at a position of an axis (vertical: bottom axis,
    // horizontal: left axis, unless another axis is given).
    TGraphLine* AddVLine(double x, const QPen& pen, bool draggable = false,
                         QCPAxis* axis = nullptr);
    TGraphLine* AddHLine(double y, const QPen& pen, bool draggable = false,
                         QCPAxis* axis = nullptr);
    // A colour band across the plot from `from` to `to` on the given axis, behind the series.
    QCPItemRect* AddBand(QCPAxis* axis, double from, double to, const QBrush& brush);
    // A text note; its top-left corner is placed by the caller through position (in plot
    // coordinates by default, or in pixels relative to an anchor). Not clipped to the plot.
    QCPItemText* AddNote(const QString& text, const QColor& color, int pixelSize = 14,
                         bool bold = false);
    // Items tagged together are removed together, so a redraw can replace its own marks.
    void Tag(QCPAbstractItem* item, const QString& tag);
    QList<QCPAbstractItem*> Tagged(const QString& tag) const;
    void RemoveTagged(const QString& tag);

    // Axes. An end left empty follows the visible series.
    void SetAxisTitle(QCPAxis* axis, const QString& title);
    void SetAxisRange(QCPAxis* axis, std::optional<double> min, std::optional<double> max);
    // The fixed ends of an axis (empty: automatic).
    std::pair<std::optional<double>, std::optional<double>> AxisEnds(QCPAxis* axis) const {
        const TMeze m = Meze.value(axis);
        return {m.Min, m.Max};
    }
    // Shows the axis keys as dates and times; keys come from DateTimeKey.
    void SetDateTimeAxis(QCPAxis* axis, const QString& format = QStringLiteral("dd.MM.yyyy hh:mm"));
    // A date-time value of the system (days since 30 Dec 1899, the fraction the time of day)
    // as the same wall-clock time; UTC so that no daylight-saving gap can swallow it.
    static QDateTime TDateTimeToQDateTime(double value);
    // The key of a date-time value on a date-time axis.
    static double DateTimeKey(double value);

    // Legend; clicking an item hides or shows its series.
    void SetLegend(TLegenda place);
    void SetSeriesVisible(QCPAbstractPlottable* series, bool visible);

    // Drawing on top of the finished chart, in chart pixels.
    void SetAfterDraw(TGraphOverlay::TKresba kresba);
    // Pixel rectangle of the plot area and pixel of a bottom-axis position.
    QRect PlotRect() const;
    double XToPixel(double x) const { return Graf->xAxis->coordToPixel(x); }

    // Applies the axis ends (fixed ends kept, automatic ones fitted to the visible
    // series) and redraws at once, so the chart always shows the data it was given: call
    // it after every change of data or axis ends. There is no rescale without a redraw.
    void Replot();

    // Export, as offered by the tool bar. SaveChart picks the format by the file's
    // extension: .png, .pdf or .svg; the file is written atomically.
    bool CopyToClipboard();
    bool SaveChart(const QString& fileName);
    bool PrintTo(QPrinter& printer);

public slots:
    void SaveWithDialog();
    void PrintWithDialog();

private:
    QCustomPlot* Graf;
    QToolBar* Nastroje;
    QCPTextElement* Titulek;
    QCPTextElement* Paticka;
    QStringList PatickaRadky;
    TLegenda Legenda = TLegenda::VGrafu;
    TGraphOverlay* Kresba;
    struct TMeze {
        std::optional<double> Min, Max;
    };
    QHash<QCPAxis*, TMeze> Meze;
    std::function<char()> Oddelovac;
    char PouzityOddelovac = 0;

    void BuildToolBar();
    void BuildLayers();
    void RebuildLayout();
    void LegendClick(QCPLegend* legend, QCPAbstractLegendItem* item, QMouseEvent* event);
    void RescaleAxis(QCPAxis* axis);
    void ApplyAxisEnds();
    void ApplyDecSep();
    QSize ExportSize() const;
    bool SavePdf(QIODevice& out, QSize size);
    bool SaveSvg(QIODevice& out, QSize size);
};
