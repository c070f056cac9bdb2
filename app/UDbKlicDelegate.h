// The editor of a key cell of a database grid: a line of text that keeps what the user
// types as typed. A number box would drop a comma or clamp a long number without a word;
// posting checks the text and refuses what is no key, with the reason.
#pragma once

#include <QStyledItemDelegate>

class TDbKlicDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // An unchanged text leaves the cell as it was (no change waits for it).
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
