/*
 * Shows a QImage scaled to fit the widget and centred on white. SetImage stores the picture and
 * schedules a repaint, and paintEvent draws it into the rectangle that ImageRect computes.
 */
#include "results/UtPohledObrazu.h"

#include <QPainter>

TPohledObrazu::TPohledObrazu(QWidget* parent) : QWidget(parent) {
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPohledObrazu::SetImage(const QImage& image) {
    obraz_ = image;
    update();
}

QRect TPohledObrazu::ImageRect() const {
    if (obraz_.isNull())
        return {};
    const QSize size = obraz_.size().scaled(this->size(), Qt::KeepAspectRatio);
    // A 400×200 picture in a 300×300 widget scales to 300×150 at (0, 75).
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

QSize TPohledObrazu::sizeHint() const {
    return obraz_.isNull() ? QSize(400, 300) : obraz_.size();
}

void TPohledObrazu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (obraz_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(ImageRect(), obraz_);
}
