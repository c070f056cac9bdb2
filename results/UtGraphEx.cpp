/*
 * Implements TGraphEx, a widget that stacks a tool bar over a QCustomPlot and wraps series, marks,
 * bands, notes, axes, legend and export around it. The constructor adds three layers of its own,
 * the tool bar and the layout, then hooks beforeReplot so that every drawing first sets the plot's
 * locale from the separator source and makes each axis write its tick labels in one style. Title,
 * footer and legend changes all rebuild the layout grid from scratch. Fixed axis ends are only
 * stored by SetAxisRange and take effect in Replot, which fits the automatic ends to the visible
 * series before drawing. Copying, saving and printing share one export size and render the same
 * plot as a pixmap or through a vectorized QCPPainter.
 */
#include "results/UtGraphEx.h"

#include "results/UtFormular.h"

#include "results/UtSaveFile.h"
#include "results/UtSouborDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyle>
#include <QSvgGenerator>
#include <QTimeZone>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Layers of our own: bands behind the series, marks in front of them, the after-draw
// drawing above everything.
const QString VrstvaPasu = QStringLiteral("pasy");
const QString VrstvaZnacek = QStringLiteral("znacky");
const QString VrstvaKresby = QStringLiteral("kresba");
// Dynamic QObject property under which Tag stores an item's tag and Tagged reads it back as a
// string.
const char* VlastnostStitku = "zorvidaTag";

// Legend text colour of a series switched off by SetSeriesVisible.
const QColor BarvaSkryte(160, 160, 160);
// Export size used when the plot is under 10 pixels in either direction, for example before it is
// first shown.
constexpr int SirkaExportu = 800;
constexpr int VyskaExportu = 600;

// Significant digits QCustomPlot writes before it turns to an exponent ("g").
constexpr int CislicBezExponentu = 6;
// Plain writing is kept only while the largest tick's decimal exponent is 0 to 14; this also caps
// the exponent format's precision.
constexpr int NejvicCislic = 15;

// A number written with an exponent ("1,25E+06", "5e-05"); the text of a text axis is none.
bool SExponentem(const QString& popis) {
    // Needs a digit on both sides of the e, so "1,25E+06" matches while a word containing an e
    // does not.
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][+-]?\\d"));
    return exponent.match(popis).hasMatch();
}

// Changes the axis only when it differs: a change makes the axis write its labels anew.
void NastavZapis(QCPAxis* osa, const QString& format, int cislic) {
    if (osa->numberFormat() != format)
        osa->setNumberFormat(format);
    if (osa->numberPrecision() != cislic)
        osa->setNumberPrecision(cislic);
}

// One axis writes all its tick labels alike: plain, or all with an exponent. The general
// format alone writes 750000 plain and 1250000 as 1,25E+06 on the same axis; such an axis
// gets as many digits as its largest tick and its step need (plain), or an exponent on
// every label where plain digits would not do (ticks below 1e-4, or too many digits).
void JednotnyZapis(QCPAxis* osa, const QLocale& locale) {
    // Date-time axes write their labels through their date format, so they are left alone.
    if (osa->ticker().dynamicCast<QCPAxisTickerDateTime>())
        return;
    // Resets to the general format first, so each drawing judges fresh general-format labels
    // rather than the style chosen last time.
    NastavZapis(osa, QStringLiteral("gbd"), CislicBezExponentu);
    QVector<double> ticks;
    QVector<QString> popisy;
    // Generates the labels the axis would write with 6 significant digits in the plot's locale,
    // without drawing anything.
    osa->ticker()->generate(osa->range(), locale, QLatin1Char('g'), CislicBezExponentu, ticks,
                            nullptr, &popisy);
    int sExponentem = 0, bezExponentu = 0;
    double nejvetsi = 0.0;
    for (int n = 0; n < ticks.size(); ++n) {
        // Zero is written "0" in any format, so it counts neither way and adds no magnitude.
        if (ticks[n] == 0.0)
            continue;
        ++(SExponentem(popisy[n]) ? sExponentem : bezExponentu);
        nejvetsi = std::max(nejvetsi, std::fabs(ticks[n]));
    }
    // Only a mix of both kinds needs a change, and the step needs at least two ticks.
    if (sExponentem == 0 || bezExponentu == 0 || ticks.size() < 2)
        return;
    const double krok = std::fabs(ticks[1] - ticks[0]);
    // A zero or NaN step, or an infinite tick, would make log10 meaningless.
    if (!(krok > 0.0) || !std::isfinite(nejvetsi))
        return;
    // Example: ticks 0 to 1250000 by 250000 give rad 6 and cislic 6 − 5 + 1 = 2, so the axis gets
    // "gbd" with 7 digits and writes 1250000 plain; ticks 0 to 0.00015 by 0.00005 give rad −4 and
    // cislic 2, so every label gets an exponent with 1 decimal, as 5.0e-05 and 1.5e-04.
    const int rad = static_cast<int>(std::floor(std::log10(nejvetsi)));
    const int cislic = rad - static_cast<int>(std::floor(std::log10(krok))) + 1;
    if (rad >= 0 && rad < NejvicCislic)
        NastavZapis(osa, QStringLiteral("gbd"), std::max(rad + 1, cislic));
    else
        NastavZapis(osa, QStringLiteral("e"), std::clamp(cislic - 1, 0, NejvicCislic));
}

} // namespace

// Title and footer are created in the plot but only enter its layout through RebuildLayout, which
// the constructor calls once the tool bar and layers exist.
TGraphEx::TGraphEx(QWidget* parent)
    : QWidget(parent), Graf(new QCustomPlot(this)), Nastroje(new QToolBar(this)),
      Titulek(new QCPTextElement(Graf)), Paticka(new QCPTextElement(Graf)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Nastroje);
    layout->addWidget(Graf, 1);

    // Only dragging and wheel zoom of the axis ranges; nothing is selectable.
    Graf->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    QFont bold = Titulek->font();
    bold.setBold(true);
    Titulek->setFont(bold);
    Paticka->setTextFlags(Qt::AlignLeft | Qt::AlignVCenter);
    Graf->legend->setVisible(true);
    connect(Graf, &QCustomPlot::legendClick, this, &TGraphEx::LegendClick);
    // At every drawing, zooming and dragging included, whoever asks for it: a view that
    // redraws the plot itself still writes its ticks with the separator of the settings.
    connect(Graf, &QCustomPlot::beforeReplot, this, [this] {
        ApplyDecSep();
        // Every axis rectangle is covered here, while ApplyAxisEnds touches only the main one.
        for (QCPAxisRect* pasmo : Graf->axisRects())
            for (QCPAxis* osa : pasmo->axes())
                JednotnyZapis(osa, Graf->locale());
    });

    BuildLayers();
    BuildToolBar();
    RebuildLayout();
    // PouzityOddelovac starts at 0, so this first call always sets the locale.
    SetDecSep(',');
}

void TGraphEx::SetDecSep(char decSep) {
    // Wraps the constant in a source so both overloads share ApplyDecSep.
    SetDecSep([decSep] { return decSep; });
}

void TGraphEx::SetDecSep(std::function<char()> zdroj) {
    Oddelovac = std::move(zdroj);
    ApplyDecSep();
}

// The axes write their tick labels through the plot's locale (date-time axes included).
void TGraphEx::ApplyDecSep() {
    if (!Oddelovac)
        return;
    const char sep = Oddelovac();
    // beforeReplot calls this on every drawing, so the locale is replaced only when the separator
    // actually changed.
    if (sep == PouzityOddelovac)
        return;
    Graf->setLocale(DisplayLocale(sep));
    PouzityOddelovac = sep;
}

void TGraphEx::BuildLayers() {
    // Bands sit just above the grid and thus behind the series, marks just above the series, the
    // after-draw layer above the overlay layer.
    Graf->addLayer(VrstvaPasu, Graf->layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    Graf->addLayer(VrstvaZnacek, Graf->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    Graf->addLayer(VrstvaKresby, Graf->layer(QStringLiteral("overlay")), QCustomPlot::limAbove);
    Kresba = new TGraphOverlay(Graf, VrstvaKresby);
    // Series and items created later land on the main layer unless moved to another.
    Graf->setCurrentLayer(QStringLiteral("main"));
}

void TGraphEx::BuildToolBar() {
    Nastroje->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Nastroje->addAction(QStringLiteral("Kopírovat"), this, [this] { CopyToClipboard(); });
    Nastroje->addAction(QStringLiteral("Uložit…"), this, &TGraphEx::SaveWithDialog);
    Nastroje->addAction(QStringLiteral("Tisk…"), this, &TGraphEx::PrintWithDialog);
    // Replot refits the automatic ends, which undoes any drag or zoom.
    Nastroje->addAction(QStringLiteral("Původní měřítko"), this, &TGraphEx::Replot);
}

// Rows from the top: title (when set), plot, legend (when below the plot), footer (when set).
void TGraphEx::RebuildLayout() {
    QCPLayoutGrid* grid = Graf->plotLayout();
    QCPLegend* legend = Graf->legend;
    // Taking the elements out and simplifying leaves the plot alone in the grid, so repeated
    // rebuilds never stack extra rows.
    for (QCPLayoutElement* e :
         {static_cast<QCPLayoutElement*>(Titulek), static_cast<QCPLayoutElement*>(legend),
          static_cast<QCPLayoutElement*>(Paticka)})
        if (e->layout() == grid)
            grid->take(e);
    grid->simplify();

    const bool dole = Legenda == TLegenda::Dole;
    QCPLayoutInset* inset = Graf->axisRect()->insetLayout();
    // Outside the "below" placement the legend lives in the plot's inset, top right; below, it
    // leaves the inset and gets a grid row further down.
    if (!dole && legend->layout() != inset)
        inset->addElement(legend, Qt::AlignTop | Qt::AlignRight);
    if (dole && legend->layout() == inset)
        inset->take(legend);
    legend->setVisible(Legenda != TLegenda::Skryta);
    // Below the plot the items run across in rows of up to 8; inside it a wrap of 0 keeps them in
    // one column.
    legend->setFillOrder(dole ? QCPLayoutGrid::foColumnsFirst : QCPLayoutGrid::foRowsFirst);
    legend->setWrap(dole ? 8 : 0);

    // Elements outside the layout keep drawing at their old place unless hidden.
    Titulek->setVisible(!Titulek->text().isEmpty());
    Paticka->setVisible(!PatickaRadky.isEmpty());
    if (Titulek->visible()) {
        // Inserting row 0 pushes the plot down so the title sits above it.
        grid->insertRow(0);
        grid->addElement(0, 0, Titulek);
    }
    // rowCount() as the row index appends a new row under the existing ones.
    if (dole)
        grid->addElement(grid->rowCount(), 0, legend);
    if (Paticka->visible())
        grid->addElement(grid->rowCount(), 0, Paticka);
    // Only the plot row grows with the widget.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->element(row, 0) != Graf->axisRect())
            grid->setRowStretchFactor(row, 0.001);
}

void TGraphEx::SetTitle(const QString& text, bool bold) {
    Titulek->setText(text);
    QFont font = Titulek->font();
    font.setBold(bold);
    Titulek->setFont(font);
    // Showing or hiding the title row depends on whether the text is empty, hence the rebuild.
    RebuildLayout();
}

QString TGraphEx::Title() const {
    return Titulek->text();
}

void TGraphEx::ClearFooter() {
    PatickaRadky.clear();
    Paticka->setText(QString());
    RebuildLayout();
}

void TGraphEx::AddFooter(const QString& line) {
    PatickaRadky.append(line);
    // All footer lines go into one text element, one per line.
    Paticka->setText(PatickaRadky.join(QLatin1Char('\n')));
    RebuildLayout();
}

void TGraphEx::SetFooterStyle(Qt::Alignment alignment, const QColor& color) {
    // Vertical centring is always added to the caller's alignment.
    Paticka->setTextFlags(static_cast<int>(alignment | Qt::AlignVCenter));
    Paticka->setTextColor(color);
}

QCPGraph* TGraphEx::AddLineSeries(const QString& name, const QColor& color, double width,
                                  QCPAxis* valueAxis) {
    // The key axis is always the bottom axis; only the value axis can be chosen.
    QCPGraph* g = Graf->addGraph(Graf->xAxis, valueAxis ? valueAxis : Graf->yAxis);
    g->setName(name);
    g->setPen(QPen(color, width));
    return g;
}

QCPBars* TGraphEx::AddBarSeries(const QString& name, const QColor& fill, const QPen& border) {
    // Bars always use the bottom and left axes.
    auto* bars = new QCPBars(Graf->xAxis, Graf->yAxis);
    bars->setName(name);
    bars->setBrush(fill);
    bars->setPen(border);
    return bars;
}

QCPErrorBars* TGraphEx::AddErrorBars(QCPGraph* series, const QString& name, const QColor& color) {
    // Uses the series' own axes, so error bars follow a series put on another value axis.
    auto* bars = new QCPErrorBars(series->keyAxis(), series->valueAxis());
    bars->setName(name);
    bars->setDataPlottable(series);
    bars->setPen(QPen(color));
    return bars;
}

TGraphLine* TGraphEx::AddVLine(double x, const QPen& pen, bool draggable, QCPAxis* axis) {
    auto* line = new TGraphLine(axis ? axis : Graf->xAxis, x, pen, draggable);
    line->setLayer(VrstvaZnacek);
    return line;
}

TGraphLine* TGraphEx::AddHLine(double y, const QPen& pen, bool draggable, QCPAxis* axis) {
    auto* line = new TGraphLine(axis ? axis : Graf->yAxis, y, pen, draggable);
    line->setLayer(VrstvaZnacek);
    return line;
}

QCPItemRect* TGraphEx::AddBand(QCPAxis* axis, double from, double to, const QBrush& brush) {
    auto* band = new QCPItemRect(Graf);
    band->setLayer(VrstvaPasu);
    band->setPen(Qt::NoPen);
    band->setBrush(brush);
    band->setSelectable(false);
    // The band is clipped to the rectangle of the axis it belongs to.
    band->setClipAxisRect(axis->axisRect());
    const bool podelny = axis->orientation() == Qt::Horizontal;
    // The position needs a pair of axes, so the other axis of the same rectangle supplies the
    // second one.
    QCPAxis* other = axis->axisRect()->axis(podelny ? QCPAxis::atLeft : QCPAxis::atBottom);
    // Keys on the horizontal axis, values on the vertical one, as the coordinates are given.
    QCPAxis* key = podelny ? axis : other;
    QCPAxis* value = podelny ? other : axis;
    // Ends may come in either order; example on a vertical axis from 30 to 20: topLeft becomes (0,
    // 30) and bottomRight (1, 20), the higher value on top.
    const double lo = std::min(from, to), hi = std::max(from, to);
    for (QCPItemPosition* p : {band->topLeft, band->bottomRight}) {
        p->setAxisRect(axis->axisRect());
        p->setAxes(key, value);
        p->setTypeX(podelny ? QCPItemPosition::ptPlotCoords : QCPItemPosition::ptAxisRectRatio);
        p->setTypeY(podelny ? QCPItemPosition::ptAxisRectRatio : QCPItemPosition::ptPlotCoords);
    }
    if (podelny) {
        band->topLeft->setCoords(lo, 0.0);
        band->bottomRight->setCoords(hi, 1.0);
    } else {
        band->topLeft->setCoords(0.0, hi);
        band->bottomRight->setCoords(1.0, lo);
    }
    return band;
}

QCPItemText* TGraphEx::AddNote(const QString& text, const QColor& color, int pixelSize, bool bold) {
    auto* note = new QCPItemText(Graf);
    note->setLayer(VrstvaZnacek);
    note->setText(text);
    note->setColor(color);
    QFont font = note->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    note->setFont(font);
    note->setPadding(QMargins(0, 0, 0, 0));
    note->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setClipToAxisRect(false);
    note->setSelectable(false);
    // Only the axes are set; the caller places the note with setCoords or another position type.
    note->position->setAxes(Graf->xAxis, Graf->yAxis);
    return note;
}

void TGraphEx::Tag(QCPAbstractItem* item, const QString& tag) {
    item->setProperty(VlastnostStitku, tag);
}

QList<QCPAbstractItem*> TGraphEx::Tagged(const QString& tag) const {
    QList<QCPAbstractItem*> items;
    // Scans every item of the plot on each call.
    for (int i = 0; i < Graf->itemCount(); ++i)
        if (Graf->item(i)->property(VlastnostStitku).toString() == tag)
            items.append(Graf->item(i));
    return items;
}

void TGraphEx::RemoveTagged(const QString& tag) {
    // Tagged returns a separate list, so removing items does not disturb this loop.
    for (QCPAbstractItem* item : Tagged(tag))
        Graf->removeItem(item);
}

void TGraphEx::SetAxisTitle(QCPAxis* axis, const QString& title) {
    axis->setLabel(title);
    // Also shows the axis, so titling a hidden axis such as the right one makes it appear.
    axis->setVisible(true);
}

void TGraphEx::SetAxisRange(QCPAxis* axis, std::optional<double> min, std::optional<double> max) {
    // Replaces both ends at once and only takes effect at the next Replot.
    Meze[axis] = TMeze{min, max};
}

void TGraphEx::SetDateTimeAxis(QCPAxis* axis, const QString& format) {
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeFormat(format);
    // UTC matches TDateTimeToQDateTime, so labels show the stored wall-clock time unchanged.
    ticker->setTimeZone(QTimeZone::utc());
    axis->setTicker(ticker);
}

// The whole part counts days from 30 Dec 1899 (negative before it); the fraction, taken
// without its sign, is the time of day.
QDateTime TGraphEx::TDateTimeToQDateTime(double value) {
    static const QDate zaklad(1899, 12, 30);
    // Example: −1.25 gives days −1 and fraction 0.25, so 29 Dec 1899 06:00.
    const double days = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - days) * 86400000.0);
    qint64 whole = static_cast<qint64>(days);
    // A fraction that rounds up to a full day carries into the day count away from zero:
    // 1.9999999999 becomes day 2 at 00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        whole += value < 0 ? -1 : 1;
    }
    return QDateTime(zaklad.addDays(whole), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)),
                     QTimeZone::utc());
}

double TGraphEx::DateTimeKey(double value) {
    // Seconds since the epoch, the unit the date-time ticker reads its keys in.
    return static_cast<double>(TDateTimeToQDateTime(value).toMSecsSinceEpoch()) / 1000.0;
}

void TGraphEx::SetLegend(TLegenda place) {
    Legenda = place;
    RebuildLayout();
}

void TGraphEx::SetSeriesVisible(QCPAbstractPlottable* series, bool visible) {
    series->setVisible(visible);
    // A series may have no legend item, so the colour is changed only when one exists.
    if (QCPPlottableLegendItem* item = Graf->legend->itemWithPlottable(series))
        item->setTextColor(visible ? Graf->legend->textColor() : BarvaSkryte);
}

void TGraphEx::LegendClick(QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
    auto* polozka = qobject_cast<QCPPlottableLegendItem*>(item);
    // Only items that stand for a series switch anything.
    if (!polozka)
        return;
    SetSeriesVisible(polozka->plottable(), !polozka->plottable()->visible());
    // Replot refits the automatic ends to the series still visible.
    Replot();
}

void TGraphEx::SetAfterDraw(TGraphOverlay::TKresba kresba) {
    Kresba->SetKresba(std::move(kresba));
}

QRect TGraphEx::PlotRect() const {
    return Graf->axisRect()->rect();
}

void TGraphEx::RescaleAxis(QCPAxis* axis) {
    // An axis never given ends reads as both ends automatic.
    const TMeze meze = Meze.value(axis);
    if (!(meze.Min && meze.Max))
        axis->rescale(true);
    QCPRange range = axis->range();
    if (meze.Min)
        range.lower = *meze.Min;
    if (meze.Max)
        range.upper = *meze.Max;
    // A fixed end beyond all the data, or a single value, still leaves a visible range.
    if (!(range.upper > range.lower))
        range.upper = range.lower + 1.0;
    axis->setRange(range);
}

void TGraphEx::ApplyAxisEnds() {
    // Only the axes of the main axis rectangle are fitted.
    for (QCPAxis* axis : Graf->axisRect()->axes())
        RescaleAxis(axis);
}

void TGraphEx::Replot() {
    // The separator and ends are settled before drawing; beforeReplot then runs the label check as
    // well.
    ApplyDecSep();
    ApplyAxisEnds();
    Graf->replot();
}

QSize TGraphEx::ExportSize() const {
    const QSize size = Graf->size();
    if (size.width() < 10 || size.height() < 10)
        return QSize(SirkaExportu, VyskaExportu);
    return size;
}

bool TGraphEx::CopyToClipboard() {
    const QSize size = ExportSize();
    // Uses the plot's current size, or the fallback size.
    const QPixmap picture = Graf->toPixmap(size.width(), size.height());
    if (picture.isNull())
        return false;
    QApplication::clipboard()->setPixmap(picture);
    return true;
}

bool TGraphEx::SavePdf(QIODevice& out, QSize size) {
    // Sizes below are in points at 72 per inch, so the page matches the chart one to one.
    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("Zorvida"));
    pdf.setTitle(Title());
    // One chart pixel is one point of the page, which is exactly as large as the chart.
    pdf.setResolution(72);
    pdf.setPageLayout(
        QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QCPPainter painter;
    if (!painter.begin(&pdf))
        return false;
    // Vectorized mode keeps lines and text as vectors instead of a bitmap.
    painter.setMode(QCPPainter::pmVectorized);
    Graf->toPainter(&painter, size.width(), size.height());
    return painter.end();
}

bool TGraphEx::SaveSvg(QIODevice& out, QSize size) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    // Size and view box are equal, so one SVG unit is one chart pixel.
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(Title());
    QCPPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    Graf->toPainter(&painter, size.width(), size.height());
    return painter.end();
}

bool TGraphEx::SaveChart(const QString& fileName) {
    // The extension is lowered, so ".PNG" is accepted too.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QSize size = ExportSize();
    std::function<bool(QIODevice&)> render;
    if (suffix == QLatin1String("png"))
        render = [&](QIODevice& out) {
            return Graf->toPixmap(size.width(), size.height()).save(&out, "PNG");
        };
    else if (suffix == QLatin1String("pdf"))
        render = [&](QIODevice& out) { return SavePdf(out, size); };
    else if (suffix == QLatin1String("svg"))
        render = [&](QIODevice& out) { return SaveSvg(out, size); };
    else
        return false;
    // Any other extension has already returned false before this point.
    return SaveRenderedFile(fileName, render);
}

bool TGraphEx::PrintTo(QPrinter& printer) {
    const QSize size = ExportSize();
    QCPPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The whole chart on the page, its proportions kept.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Example: a 4800 × 6800 page and an 800 × 600 chart give min(6, 11.33) = 6, so the chart
    // fills 4800 × 3600.
    const double scale = std::min(page.width() / size.width(), page.height() / size.height());
    painter.setMode(QCPPainter::pmVectorized);
    // The chart is laid out at export size and only the painter is scaled, so fonts and lines
    // scale with it.
    painter.scale(scale, scale);
    Graf->toPainter(&painter, size.width(), size.height());
    return painter.end();
}

void TGraphEx::SaveWithDialog() {
    const QString png = QStringLiteral("PNG (*.png)"), pdf = QStringLiteral("PDF (*.pdf)"),
                  svg = QStringLiteral("SVG (*.svg)");
    QString filter = png;
    // The filter starts at PNG and comes back holding the one the user picked.
    QString name = SouborKUlozeni(this, QStringLiteral("Uložit graf"), QStringLiteral("graf.png"),
                                  png + ";;" + pdf + ";;" + svg, &filter);
    if (name.isEmpty())
        return;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Without a known extension the picked filter's one is appended: "graf" with the PDF filter
    // becomes "graf.pdf", "data.txt" with PNG becomes "data.txt.png".
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf") &&
        suffix != QLatin1String("svg"))
        name += filter == pdf ? QStringLiteral(".pdf")
                              : (filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
    if (!SaveChart(name))
        QMessageBox::warning(this, QStringLiteral("Uložit graf"),
                             QStringLiteral("Graf nelze uložit do souboru ") + name);
}

void TGraphEx::PrintWithDialog() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}
