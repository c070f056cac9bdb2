/*
 * Builds the frame of the database CSV chart: a navigator constructed with two null arguments, a
 * chart of fixed height with its legend hidden, and an OK button that only accepts. The right axis
 * is made visible before the casting speed series is added to it, so temperature reads on the left
 * and speed on the right.
 */
#include "app/UFDbCsv.h"

#include "app/UDbNavigator.h"
#include "results/UtFormular.h"
#include "results/UtGraphEx.h"

#include <QPushButton>
#include <QVBoxLayout>

TFDbCsv::TFDbCsv(QWidget* parent)
    : QDialog(parent), Navigator_(new TDbNavigator(nullptr, nullptr, this)),
      Graf_(new TGraphEx(this)) {
    setWindowTitle(QStringLiteral("Databázové CSV soubory"));
    resize(1009, 768);
    Graf_->setFixedHeight(280);
    Graf_->SetLegend(TGraphEx::TLegenda::Skryta);
    Graf_->SetAxisTitle(Graf_->XAxis(), QStringLiteral("Délka slitku [m]"));
    QCustomPlot* plot = Graf_->Plot();
    plot->yAxis2->setVisible(true);
    Teplota = Graf_->AddLineSeries(QStringLiteral("Teplota"), Qt::red);
    Rychlost = Graf_->AddLineSeries(QStringLiteral("Licí rychlost"), Qt::blue, 1.0, plot->yAxis2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Navigator_);
    l->addWidget(Graf_);
    l->addStretch(1);
    ButtonOK_ = AddOkStorno(l, this, QStringLiteral("Zavře panel zobrazení teplotní historie"),
                            QString(), [this] { accept(); }, {})
                    .Ok;
}
