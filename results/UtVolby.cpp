/*
 * Builds the titled radio-button row and the bold, centred title label that the result views place
 * on their panels. Every widget is owned through its Qt parent.
 */
#include "results/UtVolby.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TSkupinaVoleb SkupinaVoleb(QWidget* parent, const QString& titulek,
                           std::initializer_list<const char*> texty) {
    auto* box = new QGroupBox(titulek, parent);
    auto* radky = new QHBoxLayout(box);
    // The group is parented to parent, not to box. Button ids follow the order of texty, starting
    // at 0.
    auto* skupina = new QButtonGroup(parent);
    int n = 0;
    for (const char* text : texty) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), box);
        radky->addWidget(radio);
        skupina->addButton(radio, n++);
    }
    return {box, skupina};
}

QLabel* TucnyTitulek(const QString& text, QWidget* parent) {
    auto* titulek = new QLabel(text, parent);
    QFont tucne = titulek->font();
    tucne.setBold(true);
    titulek->setFont(tucne);
    titulek->setAlignment(Qt::AlignCenter);
    return titulek;
}
