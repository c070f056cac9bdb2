/*
 * Lays out a line edit that stretches beside a small browse button and sets AskPath to open the
 * folder or file dialog, depending on the mode. Browse asks AskPath for a path, starting from
 * startFolder() with the stored filter. Only a non-empty answer overwrites the text.
 */
#include "app/UPathEdit.h"

#include "results/UtSouborDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TPathEdit::TPathEdit(TMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    browse_ = new QToolButton(this);
    browse_->setText(QStringLiteral("…"));
    browse_->setToolTip(mode_ == TMode::Folder ? QStringLiteral("Vybrat adresář")
                                               : QStringLiteral("Vybrat soubor"));
    layout->addWidget(edit_, 1);
    layout->addWidget(browse_);
    setFocusProxy(edit_);
    // The lambda captures this. Tests can assign their own AskPath before clicking, and the button
    // then calls theirs.
    AskPath = [this](const QString& folder, const QString& filter) {
        if (mode_ == TMode::Folder)
            return ExistujiciAdresar(this, QStringLiteral("Vybrat adresář"), folder);
        return SouborKOtevreni(this, QStringLiteral("Vybrat soubor"), folder, filter);
    };
    connect(browse_, &QToolButton::clicked, this, &TPathEdit::Browse);
}

QString TPathEdit::Text() const {
    return edit_->text();
}

void TPathEdit::SetText(const QString& text) {
    edit_->setText(text);
}

// An explicit start folder wins. Otherwise, in Folder mode the typed text is itself the folder,
// and in File mode only its directory part is used, so "D:/data/a.dat" starts in "D:/data".
QString TPathEdit::startFolder() const {
    if (!startFolder_.isEmpty())
        return startFolder_;
    if (mode_ == TMode::Folder)
        return edit_->text();
    return QFileInfo(edit_->text()).path();
}

void TPathEdit::Browse() {
    // With AskPath cleared, the button does nothing.
    if (!AskPath)
        return;
    const QString chosen = AskPath(startFolder(), filter_);
    // Empty means the dialog was cancelled, so the typed text is kept.
    if (chosen.isEmpty())
        return;
    edit_->setText(chosen);
}
