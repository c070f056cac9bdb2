// A straight marker line across the plot rectangle, at one position of one axis: a
// vertical line at a length, a horizontal line at a temperature. Optionally the user can
// drag it along its axis with the mouse.
#pragma once

#include <qcustomplot.h>

class TGraphLine : public QCPItemLine {
    Q_OBJECT
public:
    // axis is the axis the position belongs to; the line runs across the other direction
    // of that axis' rectangle, from edge to edge.
    TGraphLine(QCPAxis* axis, double value, const QPen& pen, bool draggable = false);

    QCPAxis* Axis() const { return LineAxis; }
    double Value() const { return Poloha; }
    void SetValue(double value);
    bool Draggable() const { return Tazna; }
    void SetDraggable(bool draggable) { Tazna = draggable; }

signals:
    // The user dragged the line to a new position (axis units).
    void Moved(double value);

protected:
    void mousePressEvent(QMouseEvent* event, const QVariant& details) override;
    void mouseMoveEvent(QMouseEvent* event, const QPointF& startPos) override;
    void mouseReleaseEvent(QMouseEvent* event, const QPointF& startPos) override;

private:
    QCPAxis* LineAxis;
    double Poloha;
    bool Tazna;
};
