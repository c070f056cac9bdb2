/*
 * Builds a Q3DSurface inside a widget, with a tool bar above its window container, or only a
 * centred note when OpenGL is missing. In that case Plocha stays null, and most methods check for
 * that first. SetRozsahY keeps the value-axis ends in MinY and MaxY. Naplnit replaces the data,
 * turns off the wire net on dense grids and applies those ends again, so each new data set is
 * ranged again. Copying, saving and printing all take the picture from Obrazek, which renders off
 * the screen.
 */
#include "results/UtPlocha3D.h"

#include "results/UtGrafNastroje.h"

#include "results/UtOsy3D.h"
#include "results/UtSaveFile.h"
#include "results/UtSouborDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>

#include <algorithm>

namespace {

const QColor BarvaSite(128, 128, 128); // grey pen of the surface
// Above this many nodes the net's lines would cover the surface's colours.
constexpr qsizetype MaxUzluSite = 4000;

// Each axis starts with whole-number labels. NastavRozsahY replaces the value axis's format
// whenever a range is applied.
QValue3DAxis* Osa() {
    auto* osa = new QValue3DAxis;
    osa->setTitleVisible(true);
    osa->setLabelFormat(QStringLiteral("%.0f"));
    return osa;
}

} // namespace

bool TPlocha3D::OpenGLDostupne() {
    return ::OpenGLDostupne();
}

std::vector<QColor> TPlocha3D::Paleta() {
    return PaletaPlochy();
}

TPlocha3D::TPlocha3D(char decSep, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without OpenGL the widget holds only the note: Plocha and Nastroje stay null and no tool bar
    // is built.
    if (!OpenGLDostupne()) {
        auto* poznamka = new QLabel(
            QStringLiteral("Prostorový graf nelze zobrazit: displej nepodporuje OpenGL."), this);
        poznamka->setAlignment(Qt::AlignCenter);
        layout->addWidget(poznamka, 1);
        return;
    }
    // The colour-depth check only informs; the surface is built either way.
    if (screen() && !DostatekBarev(screen()->depth()))
        QMessageBox::information(this, QString(),
                                 QStringLiteral("This demo looks much better with\r16k colors "
                                                "or greater."));
    // The tool bar is added before the surface's container so that it sits on top.
    Nastroje = new QToolBar(this);
    layout->addWidget(Nastroje);
    Plocha = NovaPlocha3D();
    Plocha->setAxisX(Osa());
    Plocha->setAxisY(Osa());
    Plocha->setAxisZ(Osa());
    auto* rada = new QSurface3DSeries;
    // Starts with the wire net; Naplnit may turn it off for a dense grid.
    rada->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
    rada->setWireframeColor(BarvaSite);
    rada->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    // The colours are spread evenly from 0 to 1: with 32 colours, colour n sits at n/31.
    QLinearGradient prechod(0, 0, 1, 1);
    const std::vector<QColor> barvy = Paleta();
    for (std::size_t n = 0; n < barvy.size(); ++n)
        prechod.setColorAt(double(n) / double(barvy.size() - 1), barvy[n]);
    rada->setBaseGradient(prechod);
    Plocha->addSeries(rada);
    NastavPlochu3D(Plocha, decSep);
    NastavKameru3D(Plocha);
    // createWindowContainer embeds the surface's own window, and stretch 1 gives it all spare
    // height.
    layout->addWidget(QWidget::createWindowContainer(Plocha, this), 1);
    BuildToolBar();
}

void TPlocha3D::BuildToolBar() {
    Nastroje->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Nastroje->addAction(QStringLiteral("Kopírovat"), this, [this] { CopyToClipboard(); });
    Nastroje->addAction(QStringLiteral("Uložit…"), this, &TPlocha3D::SaveWithDialog);
    Nastroje->addAction(QStringLiteral("Tisk…"), this, &TPlocha3D::PrintWithDialog);
}

void TPlocha3D::SetOsy(const QString& x, const QString& y, const QString& z) {
    if (!Plocha)
        return;
    Plocha->axisX()->setTitle(x);
    Plocha->axisY()->setTitle(y);
    Plocha->axisZ()->setTitle(z);
}

void TPlocha3D::SetDecSep(char decSep) {
    NastavOddelovacPlochy(Plocha, decSep);
}

void TPlocha3D::SetRozsahY(std::optional<double> min, std::optional<double> max) {
    MinY = min;
    MaxY = max;
    ApplyRozsahY();
}

void TPlocha3D::ApplyRozsahY() {
    if (!Plocha)
        return;
    QValue3DAxis* osa = Plocha->axisY();
    // Auto range stays on unless both ends are fixed. With one end fixed it is turned off again
    // below, once the other end is found from the data.
    osa->setAutoAdjustRange(!(MinY && MaxY));
    if (MinY && MaxY) {
        NastavRozsahY(float(*MinY), float(*MaxY));
        return;
    }
    // Neither end is fixed, so the axis keeps following the data.
    if (!MinY && !MaxY)
        return;
    // One fixed end: the other follows the data, at least one unit away.
    float lo = MinY ? float(*MinY) : 0.0f, hi = MaxY ? float(*MaxY) : 1.0f;
    // first() is the one series added in the constructor.
    const QSurfaceDataProxy* data = Plocha->seriesList().first()->dataProxy();
    bool prvni = true;
    for (int r = 0; r < data->rowCount(); ++r)
        for (int c = 0; c < data->columnCount(); ++c) {
            const float y = data->itemAt(r, c)->y();
            // With the minimum fixed, the top is the data's largest y, and with the maximum fixed
            // the bottom is its smallest. prvni lets the first point replace the starting value.
            if (MinY)
                hi = prvni ? y : std::max(hi, y);
            else
                lo = prvni ? y : std::min(lo, y);
            prvni = false;
        }
    // An empty or inverted span moves one unit away from the fixed end. Min fixed at 100 with data
    // up to 80 gives 100..101. Max fixed at 50 with data from 60 gives 49..50.
    if (!(hi > lo))
        (MinY ? hi : lo) = MinY ? lo + 1.0f : hi - 1.0f;
    osa->setAutoAdjustRange(false);
    NastavRozsahY(lo, hi);
}

// Sets the range, then a format from the range over the axis's current segment count. A range of 2
// over 5 segments gives a step of 0.4 and one decimal.
void TPlocha3D::NastavRozsahY(float od, float po) {
    QValue3DAxis* osa = Plocha->axisY();
    osa->setRange(od, po);
    // A range of a few units keeps its ticks apart with decimals.
    osa->setLabelFormat(FormatPopisku3D(double(po) - double(od), osa->segmentCount()));
}

void TPlocha3D::SetZoom(float procent) {
    if (Plocha)
        Plocha->scene()->activeCamera()->setZoomLevel(procent * PodilZoomu3D);
}

void TPlocha3D::SetHloubka(double podil) {
    // podil 0.5 sets the horizontal aspect ratio to 2; zero or a negative value is ignored.
    if (Plocha && podil > 0)
        Plocha->setHorizontalAspectRatio(1.0 / podil);
}

void TPlocha3D::Naplnit(const std::vector<std::vector<QVector3D>>& radky) {
    // Called before the null check, so the pace is updated even where no surface is shown.
    Rytmus.Zobrazeno();
    if (!Plocha)
        return;
    QSurface3DSeries* rada = Plocha->seriesList().first();
    PopiskyOsPlochy(Plocha, radky);
    rada->dataProxy()->resetArray(DataPlochy(radky));
    // The product is taken in qsizetype, so rows times columns is not limited to int. A 50×100
    // grid has 5000 nodes, more than 4000, and is drawn without its net.
    const qsizetype uzlu =
        qsizetype(rada->dataProxy()->rowCount()) * rada->dataProxy()->columnCount();
    rada->setDrawMode(uzlu > MaxUzluSite ? QSurface3DSeries::DrawSurface
                                         : QSurface3DSeries::DrawSurfaceAndWireframe);
    // Applied again because an end that follows the data depends on the new rows.
    ApplyRozsahY();
}

int TPlocha3D::PocetRadku() const {
    return Plocha ? Plocha->seriesList().first()->dataProxy()->rowCount() : 0;
}

QImage TPlocha3D::Obrazek(QSize velikost) const {
    if (!Plocha)
        return {};
    // An invalid size falls back to the surface's current size, or to 800×600 when that is empty.
    if (!velikost.isValid())
        velikost = Plocha->size().isEmpty() ? QSize(800, 600) : Plocha->size();
    // The first argument is the number of multisample samples; 0 renders without antialiasing.
    return Plocha->renderToImage(0, velikost);
}

bool TPlocha3D::CopyToClipboard() const {
    const QImage obrazek = Obrazek();
    if (obrazek.isNull())
        return false;
    QApplication::clipboard()->setImage(obrazek);
    return true;
}

bool TPlocha3D::SavePicture(const QString& file) const {
    const QImage obrazek = Obrazek();
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (obrazek.isNull())
        return false;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return SaveJpeg(obrazek, file);
    if (suffix != QLatin1String("png"))
        return false;
    return SaveRenderedFile(file, [&](QIODevice& out) { return obrazek.save(&out, "PNG"); });
}

bool TPlocha3D::PrintTo(QPrinter& printer) const {
    const QImage obrazek = Obrazek();
    if (obrazek.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // KeepAspectRatio fits the picture inside the page, and it is drawn from the page's top left
    // corner.
    const QSizeF size = QSizeF(obrazek.size()).scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF(0, 0), size), obrazek);
    return painter.end();
}

void TPlocha3D::SaveWithDialog() {
    const QString png = QStringLiteral("PNG (*.png)"), jpg = QStringLiteral("JPEG (*.jpg)");
    QString filter = png;
    // filter comes back with the chosen filter. A name without a png, jpg or jpeg extension is
    // completed from it below, so "graf" with JPEG becomes "graf.jpg".
    QString name = SouborKUlozeni(this, QStringLiteral("Uložit obrázek"),
                                  QStringLiteral("graf.png"), png + ";;" + jpg, &filter);
    if (name.isEmpty())
        return;
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("jpg") &&
        suffix != QLatin1String("jpeg"))
        name += filter == jpg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    // SavePicture renders the picture again at the surface's current size.
    if (!SavePicture(name))
        QMessageBox::warning(this, QStringLiteral("Uložit obrázek"),
                             QStringLiteral("Obrázek nelze uložit do souboru ") + name);
}

void TPlocha3D::PrintWithDialog() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}
