/*
 * A value-axis formatter that drops the first tick label after the base class has laid the labels
 * out.
 */
#include "results/UtOsaHodnot3D.h"

#include <QtDataVisualization/QValue3DAxis>

QValue3DAxisFormatter* TFormatHodnot3D::createNewInstance() const {
    return new TFormatHodnot3D;
}

void TFormatHodnot3D::recalculate() {
    QValue3DAxisFormatter::recalculate();
    // An axis of one label keeps it.
    if (labelPositions().size() < 2 || labelStrings().size() < 2)
        return;
    // Positions and strings are removed together so they stay paired index by index.
    labelPositions().removeFirst();
    labelStrings().removeFirst();
}

void PopiskyNadPodlahou(QValue3DAxis* osa) {
    if (osa)
        osa->setFormatter(new TFormatHodnot3D);
}
