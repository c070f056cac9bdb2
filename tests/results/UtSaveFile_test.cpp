/*
 * Tests for saving a picture as JPEG through SaveJpeg and for SaveRenderedFile, which writes
 * through a callback given a QIODevice. They check the written bytes, the decoded image, the
 * quality used, the replacement of an existing file, and that a failure leaves the folder empty.
 */
#include "results/UtSaveFile.h"

#include "tests/results/ResultsTestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using restest::ReadAll;
using restest::TempDir;

QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    for (int x = 0; x < w; ++x)
        image.setPixelColor(x, h / 2, Qt::white);
    return image;
}

TEST(SaveFile, JpegIsValidAndLoadsBack) {
    TempDir dir;
    const QString file = dir.File("rezy.jpg");
    ASSERT_TRUE(SaveJpeg(Picture(120, 80), file));

    const std::string data = ReadAll(file);
    ASSERT_GE(data.size(), 4u);
    // A JPEG starts with the marker FF D8 and ends with FF D9, so a cut-off file fails here.
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8);
    EXPECT_EQ(static_cast<unsigned char>(data[data.size() - 2]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(data[data.size() - 1]), 0xD9);
    QImage back;
    ASSERT_TRUE(back.load(file, "JPG"));
    EXPECT_EQ(back.size(), QSize(120, 80));
    // Lossy, but quality 80 keeps a flat colour close.
    const QColor c = back.pixelColor(10, 10);
    EXPECT_NEAR(c.blue(), 200, 8);
    EXPECT_NEAR(c.red(), 30, 8);
    // Only the target is left in the folder: no temporary file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"rezy.jpg"});
}

// The quality-20 bytes must differ, which shows that the equality with quality 80 really pins the
// quality.
TEST(SaveFile, JpegUsesQualityEighty) {
    // The same picture saved by Qt at quality 80 directly gives the same bytes.
    TempDir dir;
    const QImage image = Picture(64, 64);
    ASSERT_TRUE(SaveJpeg(image, dir.File("a.jpg")));
    QByteArray q80, q20;
    QBuffer b80(&q80), b20(&q20);
    b80.open(QIODevice::WriteOnly);
    b20.open(QIODevice::WriteOnly);
    image.save(&b80, "JPG", 80);
    image.save(&b20, "JPG", 20);
    const std::string saved = ReadAll(dir.File("a.jpg"));
    EXPECT_EQ(saved, q80.toStdString());
    EXPECT_NE(saved, q20.toStdString());
}

TEST(SaveFile, ReplacesAnOldFileWhole) {
    TempDir dir;
    const QString file = dir.File("obr.jpg");
    ASSERT_TRUE(SaveJpeg(Picture(200, 200), file));
    const auto first = ReadAll(file).size();
    ASSERT_TRUE(SaveJpeg(Picture(8, 8), file));
    QImage back(file);
    EXPECT_EQ(back.size(), QSize(8, 8));
    // The smaller file proves the old, longer content was not left behind past the new end.
    EXPECT_LT(ReadAll(file).size(), first);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"obr.jpg"});
}

TEST(SaveFile, FailuresWriteNothing) {
    TempDir dir;
    // A null image, a renderer that reports failure, and a folder that does not exist each return
    // false without creating any file.
    EXPECT_FALSE(SaveJpeg(QImage(), dir.File("prazdny.jpg")));
    EXPECT_FALSE(SaveRenderedFile(dir.File("x.bin"), [](QIODevice&) { return false; }));
    EXPECT_FALSE(SaveJpeg(Picture(4, 4), dir.File("neni/kam.jpg")));
    EXPECT_TRUE(dir.Names().empty());
}

} // namespace
