// Saving of chart and raster pictures: every file is rendered in memory first and then
// written atomically, so a reader never sees a half-written picture.
#pragma once

#include <QString>

#include <functional>

class QIODevice;
class QImage;

// JPEG quality of every picture the result views save.
constexpr int KvalitaJpeg = 80;

// Runs render into a memory buffer and writes the buffer to file atomically.
// Returns false (and writes nothing) when render fails or the file cannot be written.
bool SaveRenderedFile(const QString& file, const std::function<bool(QIODevice&)>& render);

// Saves the image as a JPEG of quality 80.
bool SaveJpeg(const QImage& image, const QString& file);
