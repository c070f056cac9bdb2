#include "results/UtGraphLine.h"

namespace {

// Places one end of the line: the axis position on its own direction, a ratio of the
// axis rectangle (0 or 1) on the other.
void PlaceEnd(QCPItemPosition* end, QCPAxis* axis, double value, double ratio) {
    QCPAxisRect* rect = axis->axisRect();
    const bool vertical = axis->orientation() == Qt::Horizontal;
    // Keys on the horizontal axis, values on the vertical one, as the coordinates are given.
    end->setAxisRect(rect);
    if (vertical)
        end->setAxes(axis, rect->axis(QCPAxis::atLeft));
    else
        end->setAxes(rect->axis(QCPAxis::atBottom), axis);
    if (vertical) {
        end->setTypeX(QCPItemPosition::ptPlotCoords);
        end->setTypeY(QCPItemPosition::ptAxisRectRatio);
        end->setCoords(value, ratio);
    } else {
        end->setTypeX(QCPItemPosition::ptAxisRectRatio);
        end->setTypeY(QCPItemPosition::ptPlotCoords);
        end->setCoords(ratio, value);
    }
}

} // namespace

TGraphLine::TGraphLine(QCPAxis* axis, double value, const QPen& pen, bool draggable)
    : QCPItemLine(axis->parentPlot()), LineAxis(axis), Poloha(value), Tazna(draggable) {
    setPen(pen);
    setSelectable(false);
    setClipAxisRect(axis->axisRect());
    SetValue(value);
}

void TGraphLine::SetValue(double value) {
    Poloha = value;
    // The start is the top (or left) edge, so a label anchored there sits at the plot top.
    PlaceEnd(start, LineAxis, value, 0.0);
    PlaceEnd(end, LineAxis, value, 1.0);
}

void TGraphLine::mousePressEvent(QMouseEvent* event, const QVariant&) {
    // A fixed line lets the press through to the chart (zoom and pan).
    if (Tazna)
        event->accept();
    else
        event->ignore();
}

void TGraphLine::mouseMoveEvent(QMouseEvent* event, const QPointF&) {
    if (!Tazna)
        return;
    const QPointF pos = event->position();
    const double pixel = LineAxis->orientation() == Qt::Horizontal ? pos.x() : pos.y();
    SetValue(LineAxis->pixelToCoord(pixel));
    emit Moved(Poloha);
    parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void TGraphLine::mouseReleaseEvent(QMouseEvent* event, const QPointF&) {
    event->accept();
}
