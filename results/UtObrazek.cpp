/*
 * Copies, saves and prints one picture, and builds the tool bar that offers those three commands.
 * The tool bar's actions call the obrazek function only when clicked. ObrazekNeboZprava turns a
 * null picture into a warning and no action. Otherwise the picture goes to KopirujObrazek, to
 * UlozSDialogem or to TiskniObrazek. UlozSDialogem asks for a file name, completes its extension
 * from the chosen filter and saves through UlozObrazek. UlozObrazek picks the JPEG or PNG writer
 * by the file's extension.
 */
#include "results/UtObrazek.h"

#include "results/UtSaveFile.h"
#include "results/UtSouborDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>

namespace {

const QString TitulekUlozeni = QStringLiteral("Uložit graf");

// The picture, or a message when the view has none to give (no OpenGL on the display).
QImage ObrazekNeboZprava(QWidget* parent, const std::function<QImage()>& obrazek) {
    // An empty std::function counts as no picture, like a null image. parent is dereferenced for
    // the warning's title, so it must not be null.
    QImage image = obrazek ? obrazek() : QImage();
    if (image.isNull())
        QMessageBox::warning(parent, parent->windowTitle(),
                             QStringLiteral("Graf není k dispozici."));
    return image;
}

void UlozSDialogem(QWidget* parent, const QImage& image) {
    const QString png = QStringLiteral("PNG (*.png)"), jpeg = QStringLiteral("JPEG (*.jpg)");
    // filtr is passed by address so the dialog can report the filter in it; it starts as PNG.
    QString filtr = png;
    QString jmeno = SouborKUlozeni(parent, TitulekUlozeni, QStringLiteral("graf.png"),
                                   png + ";;" + jpeg, &filtr);
    if (jmeno.isEmpty())
        return;
    // A name without a known extension gets one from the filter. "graf" with the JPEG filter
    // becomes "graf.jpg", and "graf.txt" with PNG becomes "graf.txt.png".
    const QString pripona = QFileInfo(jmeno).suffix().toLower();
    if (pripona != QLatin1String("png") && pripona != QLatin1String("jpg") &&
        pripona != QLatin1String("jpeg"))
        jmeno += filtr == jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    if (!UlozObrazek(image, jmeno))
        QMessageBox::warning(parent, TitulekUlozeni,
                             QStringLiteral("Graf nelze uložit do souboru ") + jmeno);
}

} // namespace

bool KopirujObrazek(const QImage& obrazek) {
    if (obrazek.isNull())
        return false;
    QApplication::clipboard()->setImage(obrazek);
    return true;
}

bool UlozObrazek(const QImage& obrazek, const QString& soubor) {
    if (obrazek.isNull())
        return false;
    const QString pripona = QFileInfo(soubor).suffix().toLower();
    if (pripona == QLatin1String("jpg") || pripona == QLatin1String("jpeg"))
        return SaveJpeg(obrazek, soubor);
    // Any other extension, or none, is refused rather than guessed.
    if (pripona != QLatin1String("png"))
        return false;
    // The lambda encodes the PNG into the device that SaveRenderedFile gives it, and its bool is
    // the result.
    return SaveRenderedFile(soubor, [&](QIODevice& out) { return obrazek.save(&out, "PNG"); });
}

bool TiskniObrazek(const QImage& obrazek, QPrinter& printer) {
    if (obrazek.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF stranka = printer.pageRect(QPrinter::DevicePixel);
    // The smaller ratio fits both sides. A 1000×500 picture on a 4000×6000-pixel page scales by
    // min(4, 12) = 4, giving 4000×2000.
    const double meritko =
        std::min(stranka.width() / obrazek.width(), stranka.height() / obrazek.height());
    // Drawn from the page's top left corner, not centred.
    painter.drawImage(QRectF(0, 0, obrazek.width() * meritko, obrazek.height() * meritko), obrazek);
    return painter.end();
}

// The tool bar is a child of parent. Each lambda holds its own copy of obrazek, so the picture is
// taken anew at every click.
QToolBar* NastrojeObrazku(QWidget* parent, std::function<QImage()> obrazek) {
    auto* nastroje = new QToolBar(parent);
    nastroje->setToolButtonStyle(Qt::ToolButtonTextOnly);
    nastroje->addAction(QStringLiteral("Kopírovat"), parent,
                        [parent, obrazek] { KopirujObrazek(ObrazekNeboZprava(parent, obrazek)); });
    nastroje->addAction(QStringLiteral("Uložit…"), parent, [parent, obrazek] {
        const QImage image = ObrazekNeboZprava(parent, obrazek);
        if (!image.isNull())
            UlozSDialogem(parent, image);
    });
    nastroje->addAction(QStringLiteral("Tisk…"), parent, [parent, obrazek] {
        const QImage image = ObrazekNeboZprava(parent, obrazek);
        if (image.isNull())
            return;
        // The printer is set up only through the dialog; a cancelled dialog prints nothing.
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() == QDialog::Accepted)
            TiskniObrazek(image, printer);
    });
    return nastroje;
}
