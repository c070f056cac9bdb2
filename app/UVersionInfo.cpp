/*
 * Copies the ProgramID identity record into TVersionInfo and makes the bold labels for identity
 * texts.
 */
#include "app/UVersionInfo.h"

#include "model/UoDef.h"

#include <QLabel>

TVersionInfo ReadVersionInfo() {
    return TVersionInfo{ProgramID.ProductName, ProgramID.FileDescription, ProgramID.FileVersion,
                        ProgramID.LegalText};
}

QLabel* NewIdentityLabel(const QString& text, int pointSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    // Zero or a negative size keeps the label's default font size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}
