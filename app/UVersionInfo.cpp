#include "app/UVersionInfo.h"

#include "model/UoDef.h"

#include <QLabel>

#ifndef ZORVIDA_VERSION
#define ZORVIDA_VERSION "0.0.0"
#endif

namespace {
const char* const kLegalPrefix = "© 2024–2025 ";
const char* const kLegalText = "Vývojáři programu Zorvida. Všechna práva vyhrazena.";
} // namespace

TVersionInfo ReadVersionInfo() {
    return TVersionInfo{"Zorvida", "Teplotní pole plynule odlévané bramy", ZORVIDA_VERSION,
                        std::string(kLegalPrefix) + kLegalText};
}

void FillProgramIdentity(const TVersionInfo& info) {
    ProgramID.ProductName = info.ProductName;
    ProgramID.FileDescription = info.FileDescription;
    ProgramID.FileVersion = info.FileVersion;
    ProgramID.LegalText = info.LegalText;
}

QLabel* NewIdentityLabel(const QString& text, int pointSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}
