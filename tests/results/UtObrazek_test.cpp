/*
 * Tests of the picture toolbar helpers, which save an image to a file chosen by its extension,
 * copy it to the clipboard and print it. Every check uses the same 90 x 60 red picture with one
 * white pixel. Each of the three helpers must refuse a null image.
 */
#include "results/UtObrazek.h"

#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

using restest::TempDir;

QImage Obrazek() {
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    // The single white pixel at (5, 5) lets the clipboard check tell the copied picture apart from
    // a plain red fill.
    image.setPixelColor(5, 5, Qt::white);
    return image;
}

// The picture goes to the file its extension names, and to nothing else.
TEST(PictureToolBar, SavesPngAndJpegOnly) {
    TempDir dir;
    const struct {
        const char* jmeno;
        bool ulozi;
    } pripady[] = {
        {"a.png", true}, {"b.JPG", true}, {"c.jpeg", true}, {"d.bmp", false}, {"e", false}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const QString soubor = dir.File(p.jmeno);
        EXPECT_EQ(UlozObrazek(Obrazek(), soubor), p.ulozi);
        EXPECT_EQ(QFileInfo::exists(soubor), p.ulozi);
        if (!p.ulozi)
            continue;
        QImage zpet(soubor);
        ASSERT_FALSE(zpet.isNull());
        EXPECT_EQ(zpet.size(), QSize(90, 60));
        // JPEG is lossy, so the red channel is only expected within 8 of 200.
        EXPECT_NEAR(zpet.pixelColor(40, 40).red(), 200, 8);
    }
    // A null image is refused and must not leave an empty file behind.
    EXPECT_FALSE(UlozObrazek(QImage(), dir.File("f.png")));
    EXPECT_FALSE(QFileInfo::exists(dir.File("f.png")));
}

TEST(PictureToolBar, CopiesAndPrintsThePicture) {
    ASSERT_TRUE(KopirujObrazek(Obrazek()));
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::white));
    EXPECT_FALSE(KopirujObrazek(QImage()));

    TempDir dir;
    QPrinter printer;
    // PDF output makes printing checkable as a file of nonzero size, with no physical printer
    // needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.File("tisk.pdf"));
    ASSERT_TRUE(TiskniObrazek(Obrazek(), printer));
    EXPECT_GT(QFileInfo(dir.File("tisk.pdf")).size(), 0);
    EXPECT_FALSE(TiskniObrazek(QImage(), printer));
}

} // namespace
