/*
 * Builds the splash window: a gradient picture across the top, the product name, version, legal
 * text and platform line as centred bold labels in their own colours, and a black status strip at
 * the bottom, all in one vertical layout without margins. The version label is kept so that
 * callers can reach it through VersionLabel, and the finished window goes to CentreOnScreen.
 */
#include "app/USplash.h"

#include "app/UVersionInfo.h"
#include "results/UtFormular.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QLabel* colouredLabel(const QString& text, int pointSize, const QColor& colour, QWidget* parent) {
    QLabel* label = NewIdentityLabel(text, pointSize, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The picture across the top: a strand cooling from orange to dark red.
QPixmap splashPicture(int width, int height) {
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0.0, QColor(0xFF, 0xB0, 0x30));
    gradient.setColorAt(0.6, QColor(0xD0, 0x30, 0x10));
    gradient.setColorAt(1.0, QColor(0x40, 0x10, 0x10));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}
} // namespace

TFSplash::TFSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(643, 464);
    setStyleSheet(QStringLiteral("background-color: white;"));
    TVersionInfo info = ReadVersionInfo();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(this);
    // The picture is as wide as the fixed window, so the gradient spans it edge to edge.
    picture->setPixmap(splashPicture(643, 200));
    layout->addWidget(picture);
    layout->addWidget(colouredLabel(QString::fromStdString(info.ProductName), 28, Qt::blue, this));
    version_ = colouredLabel(QStringLiteral("Verze ") + QString::fromStdString(info.FileVersion),
                             12, Qt::red, this);
    layout->addWidget(version_);
    layout->addWidget(
        colouredLabel(QString::fromStdString(info.LegalText), 0, QColor(0, 0x80, 0x80), this));
    layout->addWidget(colouredLabel(QStringLiteral("pro Linux"), 0, Qt::black, this));
    // The stretch takes the spare height and keeps the status strip at the bottom.
    layout->addStretch(1);
    auto* strip = colouredLabel(QStringLiteral("Inicializace systému..."), 0, Qt::white, this);
    // setStyleSheet replaces the label's whole sheet, so the white text colour is repeated next to
    // the background.
    strip->setStyleSheet(QStringLiteral("color: white; background-color: black; padding: 6px;"));
    layout->addWidget(strip);

    CentreOnScreen(this);
}
