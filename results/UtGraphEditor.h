// The small chart editor of the editors and viewers: the chart's title and, for each
// visible axis, its caption and its ends (automatic or fixed). OK applies, Storno leaves
// the chart as it was.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QCPAxis;
class TCisloPole;
class QLineEdit;
class TGraphEx;

class TFGraphEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFGraphEditor(TGraphEx& chart, QWidget* parent = nullptr);

    // Writes the dialog's values into the chart and redraws it.
    void Apply();

    QLineEdit* TitleEdit() const { return titulek_; }
    struct TOsa {
        QCPAxis* Axis;
        QLineEdit* Caption;
        QCheckBox* Auto;
        TCisloPole* Min;
        TCisloPole* Max;
    };
    const std::vector<TOsa>& Axes() const { return osy_; }

private:
    void addAxis(QCPAxis* axis, const QString& name);

    TGraphEx& chart_;
    QLineEdit* titulek_ = nullptr;
    std::vector<TOsa> osy_;
};
