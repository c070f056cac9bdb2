/*
 * Holds the property tree as owned TNode objects under a root that always exists. Each model index
 * carries a pointer to its node, and the invalid index stands for the root. Categories and items
 * share one node type; an item simply carries a TProperty. Rows are only ever appended, so a
 * node's Row always equals its position among its parent's children. Reading calls the property's
 * Get each time a cell is asked for. Writing runs delegate → setData → refusal (kind, range,
 * choice) → the property's Set, and then announces every value cell in the tree as changed.
 */
#include "app/UPropertyTree.h"

#include "app/UEditorPrvky.h"
#include "model/UoDef.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QSpinBox>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
const QString kAno = QStringLiteral("Ano");
const QString kNe = QStringLiteral("Ne");

// Only these kinds are range-checked and get number editors.
bool isNumber(TPropertyKind kind) {
    return kind == TPropertyKind::Integer || kind == TPropertyKind::Real;
}
} // namespace

// Row caches the node's position, which stays valid because children are only appended and Clear
// replaces the whole tree.
struct TPropertyModel::TNode {
    QString Caption;
    TNode* Parent = nullptr;
    int Row = 0;
    std::vector<std::unique_ptr<TNode>> Children;
    std::unique_ptr<TProperty> Property; // none for a category
};

TPropertyModel::TPropertyModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<TNode>()) {}

TPropertyModel::~TPropertyModel() = default;

// The root is replaced inside a model reset, so views drop every index that points at an old node
// before the nodes are freed.
void TPropertyModel::Clear() {
    beginResetModel();
    root_ = std::make_unique<TNode>();
    endResetModel();
}

// The invalid index maps to the root, so building or searching with {} addresses the top level.
TPropertyModel::TNode* TPropertyModel::node(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : root_.get();
}

// The node is appended as the parent's last row. The push sits between beginInsertRows and
// endInsertRows so attached views see it arrive. The returned index is in the name column.
QModelIndex TPropertyModel::AddCategory(const QString& caption, const QModelIndex& parent) {
    TNode* owner = node(parent);
    const int row = static_cast<int>(owner->Children.size());
    beginInsertRows(parent, row, row);
    auto child = std::make_unique<TNode>();
    child->Caption = caption;
    child->Parent = owner;
    child->Row = row;
    owner->Children.push_back(std::move(child));
    endInsertRows();
    return index(row, NameColumn, parent);
}

// An item is a node captioned with the property's name that then receives the property. The name
// is copied first because the property is moved afterwards.
QModelIndex TPropertyModel::AddProperty(const QModelIndex& category, TProperty property) {
    const QString caption = property.Name;
    const QModelIndex item = AddCategory(caption, category);
    node(item)->Property = std::make_unique<TProperty>(std::move(property));
    return item;
}

// Walks the captions one level at a time from the root, taking the first child with an equal
// caption. For {"Brama", "w-šírka bramy [mm]"} it finds the category, then the item under it. An
// empty path or any missing caption gives an invalid index.
QModelIndex TPropertyModel::Find(const QStringList& path) const {
    QModelIndex at;
    for (const QString& caption : path) {
        const TNode* owner = node(at);
        auto it = std::find_if(owner->Children.begin(), owner->Children.end(),
                               [&](const auto& child) { return child->Caption == caption; });
        if (it == owner->Children.end())
            return {};
        at = index((*it)->Row, NameColumn, at);
    }
    return at;
}

// Both columns' indexes point at the same node, so either one yields the item's property.
const TProperty* TPropertyModel::Property(const QModelIndex& index) const {
    return index.isValid() ? node(index)->Property.get() : nullptr;
}

// Both columns of a row carry the same node pointer; only the column number differs.
QModelIndex TPropertyModel::index(int row, int column, const QModelIndex& parent) const {
    const TNode* owner = node(parent);
    if (row < 0 || row >= static_cast<int>(owner->Children.size()) || column < 0 || column > 1)
        return {};
    return createIndex(row, column, owner->Children[static_cast<std::size_t>(row)].get());
}

// Top-level nodes have the root as owner and so report no parent. Any other parent is returned at
// its own Row in the name column.
QModelIndex TPropertyModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    TNode* owner = node(child)->Parent;
    if (!owner || owner == root_.get())
        return {};
    return createIndex(owner->Row, NameColumn, owner);
}

// Only name-column indexes have children, so the tree expands from the first column alone.
int TPropertyModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != NameColumn)
        return 0;
    return static_cast<int>(node(parent)->Children.size());
}

int TPropertyModel::columnCount(const QModelIndex&) const {
    return 2;
}

// An invalid value gives an empty cell. Booleans show Ano or Ne, integers go through toLongLong,
// and reals use FormatFixed with the item's Decimals and the DecSep separator (a comma when DecSep
// is unset). Text and choices show the value as it is.
QString TPropertyModel::formatted(const TProperty& p, const QVariant& value) const {
    if (!value.isValid())
        return {};
    switch (p.Kind) {
    case TPropertyKind::Boolean:
        return value.toBool() ? kAno : kNe;
    case TPropertyKind::Integer:
        return QString::number(value.toLongLong());
    case TPropertyKind::Real:
        return QString::fromStdString(
            FormatFixed(value.toDouble(), 0, p.Decimals, DecSep ? DecSep() : ','));
    case TPropertyKind::Text:
    case TPropertyKind::Choice:
        break;
    }
    return value.toString();
}

QString TPropertyModel::DisplayText(const QModelIndex& index) const {
    const TProperty* p = Property(index);
    return p && p->Get ? formatted(*p, p->Get()) : QString();
}

QVariant TPropertyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const TNode* n = node(index);
    const TProperty* p = n->Property.get();
    // A node without a property is a category. It shows only its caption, in the name column.
    if (!p) {
        // Category rows: bold on a flat grey band across both columns.
        if (role == Qt::DisplayRole && index.column() == NameColumn)
            return n->Caption;
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::BackgroundRole)
            return QPalette().color(QPalette::Button);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == NameColumn ? n->Caption : DisplayText(index);
    case Qt::ToolTipRole:
        return index.column() == NameColumn ? n->Caption : DisplayText(index);
    // Only the value column has an edit value; the name column yields an invalid QVariant.
    case Qt::EditRole:
        return index.column() == ValueColumn && p->Get ? p->Get() : QVariant();
    // Items without a setter are drawn in the disabled text colour, matching flags(), which leaves
    // them uneditable.
    case Qt::ForegroundRole:
        if (!p->Set)
            return QPalette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

// Checks in this order: a numeric kind handed a string, meaning typed text that was no number;
// then finiteness and range; then whole numbers for integers; then membership for choices. With
// Integer, Min 0 and Max 10, a value of 12 is refused as lying between "0" and "10", and 2.5 as
// not a whole number. An empty result only means these checks passed; Set may still refuse.
QString TPropertyModel::refusal(const TProperty& p, const QVariant& value) const {
    if (isNumber(p.Kind) && value.typeId() == QMetaType::QString)
        return QStringLiteral("hodnota „%1“ není %2")
            .arg(value.toString().trimmed(), p.Kind == TPropertyKind::Integer
                                                 ? QStringLiteral("celé číslo")
                                                 : QStringLiteral("číslo"));
    if (isNumber(p.Kind)) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // !ok catches values that do not convert, and isfinite rejects NaN and infinities.
        if (!ok || !std::isfinite(v) || v < p.Min || v > p.Max)
            return QStringLiteral("hodnota musí ležet mezi %1 a %2")
                .arg(formatted(p, p.Min), formatted(p, p.Max));
        if (p.Kind == TPropertyKind::Integer && v != std::trunc(v))
            return QStringLiteral("hodnota musí být celé číslo");
    }
    if (p.Kind == TPropertyKind::Choice && !p.Choices.contains(value.toString()))
        return QStringLiteral("povolené hodnoty jsou ") + p.Choices.join(QStringLiteral(", "));
    return {};
}

bool TPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TProperty* p = Property(index);
    // Only an edit-role write to the value column of an item with a setter is taken further.
    if (role != Qt::EditRole || index.column() != ValueColumn || !p || !p->Set)
        return false;
    // This test comes before validation, so the message is about the running calculation. An unset
    // CalculationRunning counts as not running.
    if (p->BlockedWhileRunning && CalculationRunning && CalculationRunning()) {
        LogHlaseni(KodBehemVypoctu,
                   "Hodnotu „" + p->Name.toStdString() + "“ nelze měnit, dokud běží výpočet");
        return false;
    }
    // Set is called only when the model's own checks pass. Its answer is then handled the same way
    // as the model's.
    QString why = refusal(*p, value);
    if (why.isEmpty())
        why = p->Set(value);
    // Cleared after an accepted edit and prefixed with the item's name after a refusal. The
    // delegate reads it right after setData returns false.
    lastRefusal_ = why.isEmpty() ? QString() : p->Name + QStringLiteral(": ") + why;
    if (!why.isEmpty()) {
        LogHlaseni(KodNeplatna,
                   "Hodnota „" + p->Name.toStdString() + "“ nepřijata: " + why.toStdString());
        return false;
    }
    // Dependents of the value may be anywhere in the tree.
    announceValues({});
    emit PropertyEdited(p->Name);
    return true;
}

// Emits one dataChanged per parent, spanning the value column of all its rows, then recurses into
// every row. Items without children stop at rows == 0.
void TPropertyModel::announceValues(const QModelIndex& parent) {
    const int rows = rowCount(parent);
    if (rows == 0)
        return;
    emit dataChanged(index(0, ValueColumn, parent), index(rows - 1, ValueColumn, parent));
    for (int row = 0; row < rows; ++row)
        announceValues(index(row, NameColumn, parent));
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TProperty* p = Property(index);
    // Only the value cell of an item with a setter is editable.
    if (p && p->Set && index.column() == ValueColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? QStringLiteral("Položka") : QStringLiteral("Hodnota");
}

// ---------------------------------------------------------------- delegate

namespace {
// Null when the index belongs to some other model.
const TProperty* propertyOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const TPropertyModel*>(index.model());
    return model ? model->Property(index) : nullptr;
}

// Falls back to the same comma that formatted() uses.
char decSepOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const TPropertyModel*>(index.model());
    return model && model->DecSep ? model->DecSep() : ',';
}
} // namespace

QWidget* TPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const TProperty* p = propertyOf(index);
    if (!p)
        return QStyledItemDelegate::createEditor(parent, option, index);
    switch (p->Kind) {
    case TPropertyKind::Boolean:
    case TPropertyKind::Choice: {
        auto* box = new QComboBox(parent);
        // A Boolean item uses the same drop-down list, offering Ano and Ne.
        box->addItems(p->Kind == TPropertyKind::Boolean ? QStringList{kAno, kNe} : p->Choices);
        return box;
    }
    case TPropertyKind::Integer:
        // Min and Max are doubles, so they are clamped into int range first; a Max of 1e12 becomes
        // INT_MAX.
        return new TCelePole(static_cast<int>(std::max<double>(p->Min, INT_MIN)),
                             static_cast<int>(std::min<double>(p->Max, INT_MAX)), parent);
    case TPropertyKind::Real:
        return new TCisloPole(p->Min, p->Max, p->Decimals, decSepOf(index), parent);
    case TPropertyKind::Text:
        break;
    }
    // Text items get a plain line edit.
    return new QLineEdit(parent);
}

void TPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const TProperty* p = propertyOf(index);
        const bool boolean = p && p->Kind == TPropertyKind::Boolean;
        // A Boolean's edit value is a bool, shown as the matching Ano or Ne entry.
        box->setCurrentText(boolean ? (value.toBool() ? kAno : kNe) : value.toString());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor)) {
        real->setValue(value.toDouble());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value.toString());
    }
}

void TPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    QVariant value;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const TProperty* p = propertyOf(index);
        // The Boolean list's text turns back into a bool; a choice goes on as its text.
        if (p && p->Kind == TPropertyKind::Boolean)
            value = box->currentText() == kAno;
        else
            value = box->currentText();
    } else if (!ProcNeniCislo(editor).isEmpty()) {
        // Text that is no number goes on as text, which the model refuses.
        value = static_cast<const QAbstractSpinBox*>(editor)->text();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        value = spin->value();
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor)) {
        value = real->value();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        value = line->text();
    }
    // An unchanged value is not written again (no recomputation, no message).
    if (value == index.data(Qt::EditRole) || model->setData(index, value, Qt::EditRole))
        return;
    // The refusal is shown where the value was typed, the same refusal again too.
    if (const auto* m = qobject_cast<const TPropertyModel*>(model); m && editor->parentWidget())
        QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), m->LastRefusal(),
                           editor->parentWidget());
}
