// Tick labels of the value axis of a 3-D surface above its floor. The floor's corners
// carry the end labels of both floor axes, and the value axis's lowest label, drawn at the
// same corners, stood over them: the value axis leaves that label out (its grid line and
// its range stay; the floor is the axis's low end).
#pragma once

#include <QtDataVisualization/QValue3DAxisFormatter>

class TFormatHodnot3D : public QValue3DAxisFormatter {
public:
    explicit TFormatHodnot3D(QObject* parent = nullptr) : QValue3DAxisFormatter(parent) {}

protected:
    QValue3DAxisFormatter* createNewInstance() const override;
    void recalculate() override;
};

class QValue3DAxis;
// A value axis labelled above the floor.
void PopiskyNadPodlahou(QValue3DAxis* osa);
