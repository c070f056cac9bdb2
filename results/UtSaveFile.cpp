/*
 * Renders each picture into a memory buffer and writes the bytes in one atomic call, so a failed
 * render leaves the file untouched.
 */
#include "results/UtSaveFile.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <string_view>

bool SaveRenderedFile(const QString& file, const std::function<bool(QIODevice&)>& render) {
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !render(buffer))
        return false;
    buffer.close();
    // A render that reports success but produces no bytes still fails, so no empty file replaces
    // an existing one.
    if (data.isEmpty())
        return false;
    return WriteFileAtomic(QFile::encodeName(file).toStdString(),
                           std::string_view(data.constData(), static_cast<size_t>(data.size())));
}

bool SaveJpeg(const QImage& image, const QString& file) {
    if (image.isNull())
        return false;
    return SaveRenderedFile(file,
                            [&](QIODevice& out) { return image.save(&out, "JPG", KvalitaJpeg); });
}
