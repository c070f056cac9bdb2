#include "results/UtObrazek.h"

#include <QPainter>

TObrazek::TObrazek(QWidget* parent) : QWidget(parent) {
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TObrazek::SetImage(const QImage& image) {
    obraz_ = image;
    update();
}

QRect TObrazek::ImageRect() const {
    if (obraz_.isNull())
        return {};
    const QSize size = obraz_.size().scaled(this->size(), Qt::KeepAspectRatio);
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

QSize TObrazek::sizeHint() const {
    return obraz_.isNull() ? QSize(400, 300) : obraz_.size();
}

void TObrazek::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (obraz_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(ImageRect(), obraz_);
}
