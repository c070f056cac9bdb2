// A small property inspector: a two-column Qt item model (name, value) over categories
// and items, each item a getter/setter pair of a model field, and a delegate that edits a
// value with the editor of its kind (number with range, text, Boolean, choice). The
// model reads the fields whenever the view paints, so it always shows their present
// values; an edit goes through the item's setter, which validates and recomputes what
// depends on the value, and is refused with a message while a calculation runs when the
// value is one the calculation reads.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum class TPropertyKind { Boolean, Integer, Real, Text, Choice };

struct TProperty {
    QString Name;
    TPropertyKind Kind = TPropertyKind::Text;
    // The present value: bool, int, double or QString by kind (an invalid QVariant shows
    // an empty cell).
    std::function<QVariant()> Get;
    // Stores a value that is already within range and recomputes its dependents; returns
    // why the value was refused (and the field kept), empty when it was taken. Without a
    // setter the item is read-only.
    std::function<QString(const QVariant&)> Set;
    double Min = 0;
    double Max = 0;
    int Decimals = 0;
    QStringList Choices;
    // The calculation reads the value while it runs: no edits then.
    bool BlockedWhileRunning = true;
};

class TPropertyModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;
    static constexpr int ValueColumn = 1;
    // Codes of the refusal messages.
    static constexpr int KodBehemVypoctu = 1200;
    static constexpr int KodNeplatna = 1201;

    explicit TPropertyModel(QObject* parent = nullptr);
    ~TPropertyModel() override;

    // Building, in display order (no sorting). Categories may nest.
    void Clear();
    QModelIndex AddCategory(const QString& caption, const QModelIndex& parent = {});
    QModelIndex AddProperty(const QModelIndex& category, TProperty property);

    // True while a calculation runs; the display separator of numbers.
    std::function<bool()> CalculationRunning;
    std::function<char()> DecSep;

    // The item under the path of captions ("Brama", "w-šírka bramy [mm]"); invalid when
    // there is none. An index of either column gives the item's property.
    QModelIndex Find(const QStringList& path) const;
    const TProperty* Property(const QModelIndex& index) const;
    // The value column as shown.
    QString DisplayText(const QModelIndex& index) const;
    // Why the last edit was refused (empty after an edit that was taken).
    const QString& LastRefusal() const { return lastRefusal_; }
    // The bound fields were changed from outside (a result or a record taken into the
    // model): the view shows their present values.
    void RefreshValues() { announceValues({}); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // An edit was taken (its dependents may have changed too).
    void PropertyEdited(const QString& name);

private:
    struct TNode;
    TNode* node(const QModelIndex& index) const;
    QString refusal(const TProperty& property, const QVariant& value) const;
    QString formatted(const TProperty& property, const QVariant& value) const;
    void announceValues(const QModelIndex& parent);

    std::unique_ptr<TNode> root_;
    QString lastRefusal_;
};

// Editors by kind: number fields (the display separator for reals; a value out of the
// item's range reaches the model, which refuses it with its reason, shown beside the
// edit), a line edit, and a drop-down list for Booleans and choices.
class TPropertyDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
