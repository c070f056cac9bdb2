// Typing into a number field as the user does, for the GUI tests.
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <QTest>

// The field gets the focus, its old text is selected and typed over, and Return ends the
// typing (the field takes the text as its value).
inline void Napis(QAbstractSpinBox* pole, const QString& text) {
    pole->setFocus();
    pole->selectAll();
    QTest::keyClicks(pole, text);
    QTest::keyClick(pole, Qt::Key_Return);
}
