// A picture drawn on a fixed canvas, shown whole: scaled to fit the widget with its aspect
// kept and centred on white. The picture itself (what is saved) keeps its own size.
#pragma once

#include <QImage>
#include <QWidget>

class TPohledObrazu : public QWidget {
    Q_OBJECT
public:
    explicit TPohledObrazu(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    const QImage& Image() const { return obraz_; }
    // Where the picture lies in the widget now.
    QRect ImageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage obraz_;
};
