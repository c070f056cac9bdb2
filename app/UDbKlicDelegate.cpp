/*
 * Edits key cells with a frameless line edit that carries the cell's edit text in and out as plain
 * text.
 */
#include "app/UDbKlicDelegate.h"

#include <QLineEdit>

QWidget* TDbKlicDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void TDbKlicDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void TDbKlicDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The text is written back unconverted; turning it into a number is left to the key check at
    // post time.
    if (line && line->text() != index.data(Qt::EditRole).toString())
        model->setData(index, line->text(), Qt::EditRole);
}
