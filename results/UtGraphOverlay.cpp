#include "results/UtGraphOverlay.h"

TGraphOverlay::TGraphOverlay(QCustomPlot* plot, const QString& layer) : QCPLayerable(plot, layer) {}

void TGraphOverlay::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
}

void TGraphOverlay::draw(QCPPainter* painter) {
    if (!Kresba)
        return;
    // The callback may change pen, font and brush freely; the next layerable starts clean.
    painter->save();
    Kresba(*painter);
    painter->restore();
}
