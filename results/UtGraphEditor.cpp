/*
 * A modal dialog for the title of a TGraphEx and, for its bottom axis and each visible left or
 * right axis of the main axis rect, the axis caption and a fixed or automatic range. The fields
 * are filled from the chart when the dialog is built. OK applies them only after FieldsInRange
 * accepts every field, and Storno leaves the chart as it was.
 */
#include "results/UtGraphEditor.h"

#include "results/UtFormular.h"
#include "results/UtGraphEx.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {
constexpr int KodOdmitnuti = 476;
// Limits of the end fields: values beyond plus or minus 1e12 are not accepted.
constexpr double MezOsy = 1e12;
constexpr int DesetinyOsy = 6; // decimals of an axis end
} // namespace

TFGraphEditor::TFGraphEditor(TGraphEx& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
    setWindowTitle(QStringLiteral("Editace grafu"));
    auto* layout = new QVBoxLayout(this);
    auto* formular = new QFormLayout;
    titulek_ = new QLineEdit(chart.Title());
    formular->addRow(QStringLiteral("&Titulek"), titulek_);
    layout->addLayout(formular);
    QCustomPlot* graf = chart.Plot();
    addAxis(graf->xAxis, QStringLiteral("Vodorovná osa"));
    int n = 0;
    // Only visible side axes get a group, numbered 1, 2, … in the order axes() returns them.
    for (QCPAxis* osa : graf->axisRect()->axes(QCPAxis::atLeft | QCPAxis::atRight))
        if (osa->visible())
            addAxis(osa, QStringLiteral("Svislá osa %1").arg(++n));
    for (const TOsa& o : osy_) {
        auto* skupina = new QGroupBox;
        auto* f = new QFormLayout(skupina);
        f->addRow(QStringLiteral("Popis"), o.Caption);
        f->addRow(QString(), o.Auto);
        f->addRow(QStringLiteral("Minimum"), o.Min);
        f->addRow(QStringLiteral("Maximum"), o.Max);
        // The group title is the axis name, which addAxis keeps on the check box.
        skupina->setTitle(o.Auto->property("nazev").toString());
        layout->addWidget(skupina);
    }
    AddOkStorno(
        layout, this, {}, {},
        [this] {
            if (!FieldsInRange(this, KodOdmitnuti, "Graf nezměněn: "))
                return;
            Apply();
            accept();
        },
        [this] { reject(); });
}

void TFGraphEditor::addAxis(QCPAxis* axis, const QString& name) {
    // An end the chart leaves automatic is shown at its current range end.
    const auto [min, max] = chart_.AxisEnds(axis);
    auto mez = [this, &name](double value, const QString& popis) {
        TCisloPole* spin = NewFloatSpin(-MezOsy, MezOsy, 1.0, DesetinyOsy, chart_.DecSep());
        // An automatic end carries every digit of the computed range: it is offered rounded
        // to the field's decimals.
        spin->setValue(std::round(value * std::pow(10.0, DesetinyOsy)) / std::pow(10.0, DesetinyOsy));
        NameField(spin, name + QStringLiteral(", ") + popis);
        return spin;
    };
    TOsa o{axis, new QLineEdit(axis->label()), new QCheckBox(QStringLiteral("&Automaticky")),
           mez(min.value_or(axis->range().lower), QStringLiteral("minimum")),
           mez(max.value_or(axis->range().upper), QStringLiteral("maximum"))};
    o.Auto->setProperty("nazev", name);
    // The box is checked only when both ends are automatic; one fixed end leaves it clear, with
    // the other end shown at its current value.
    o.Auto->setChecked(!min && !max);
    // The lambda keeps copies of the field pointers, so it still works after this method returns.
    auto povol = [o](bool automaticky) {
        o.Min->setEnabled(!automaticky);
        o.Max->setEnabled(!automaticky);
    };
    povol(o.Auto->isChecked());
    connect(o.Auto, &QCheckBox::toggled, this, povol);
    osy_.push_back(o);
}

void TFGraphEditor::Apply() {
    chart_.SetTitle(titulek_->text());
    for (const TOsa& o : osy_) {
        chart_.SetAxisTitle(o.Axis, o.Caption->text());
        if (o.Auto->isChecked())
            chart_.SetAxisRange(o.Axis, std::nullopt, std::nullopt);
        else
            chart_.SetAxisRange(o.Axis, o.Min->value(), o.Max->value());
    }
    // One redraw after all axes are set.
    chart_.Replot();
}
