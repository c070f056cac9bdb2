// The chart tool bar of a view drawn as one picture (a surface rendered to an image, which
// the 2-D chart layer does not draw): copy to the clipboard, save as PNG or JPEG, print.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QPrinter;
class QToolBar;
class QWidget;

bool KopirujObrazek(const QImage& obrazek);
// By the file's extension: ".png", or ".jpg" / ".jpeg" at quality 80, written atomically.
// False for another extension, an empty picture or a file that cannot be written.
bool UlozObrazek(const QImage& obrazek, const QString& soubor);
// The whole picture on the page, its proportions kept.
bool TiskniObrazek(const QImage& obrazek, QPrinter& printer);

// Tool bar with "Kopírovat", "Uložit…" (file dialog) and "Tisk…" (print dialog) acting on
// the picture that obrazek gives at the moment of the command; an empty picture is
// reported in a message box.
QToolBar* NastrojeObrazku(QWidget* parent, std::function<QImage()> obrazek);
