// Drawing on top of a finished chart, in chart pixels: the layer calls a function with
// the chart's painter after every series, axis and legend has been drawn (on screen and
// in every exported or printed picture alike).
#pragma once

#include <qcustomplot.h>

#include <functional>

class TGraphOverlay : public QCPLayerable {
    Q_OBJECT
public:
    using TKresba = std::function<void(QPainter&)>;

    // Draws on the given layer of the plot, which should lie above every other one.
    TGraphOverlay(QCustomPlot* plot, const QString& layer);

    void SetKresba(TKresba kresba) { Kresba = std::move(kresba); }
    bool HasKresba() const { return static_cast<bool>(Kresba); }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    TKresba Kresba;
};
