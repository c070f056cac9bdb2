// Small widgets the result views share: a titled row of radio buttons numbered from 0, and
// the bold title line above a picture.
#pragma once

#include <QString>

#include <initializer_list>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QWidget;

struct TSkupinaVoleb {
    QGroupBox* Box;
    QButtonGroup* Skupina;
};
// The buttons carry the texts in their order as ids 0, 1, …; none is checked.
TSkupinaVoleb SkupinaVoleb(QWidget* parent, const QString& titulek,
                           std::initializer_list<const char*> texty);

QLabel* TucnyTitulek(const QString& text, QWidget* parent);
