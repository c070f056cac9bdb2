// The material editor's charts write the numbers of one axis in one style: the enthalpy
// axis of the demo steel runs past a million, where the general number format would turn
// to an exponent for some labels only.
#include "app/UFMaterial.h"

#include "EditorTestSupport.h"
#include "results/UtGraphEx.h"

#include <QApplication>
#include <QTabWidget>

namespace {

class MaterialChartLabels : public EditorTest {};

TEST_F(MaterialChartLabels, EnthalpyAxisWritesEveryLabelPlain) {
    for (const char* sep : {",", "."}) {
        global->Setting.DecSep = sep;
        TFMaterial f(*global, &module->Db());
        f.resize(1000, 700);
        f.show();
        f.Stranky()->setCurrentIndex(TFMaterial::Entalpie);
        QApplication::processEvents();
        TGraphEx* graf = f.Graf(TFMaterial::Entalpie);
        ASSERT_NE(graf, nullptr);
        graf->Replot();
        const QVector<QString> popisky = graf->YAxis()->tickVectorLabels();
        const QVector<double> hodnoty = graf->YAxis()->tickVector();
        ASSERT_EQ(popisky.size(), hodnoty.size());
        ASSERT_GE(popisky.size(), 3) << sep;
        bool milion = false;
        for (int n = 0; n < popisky.size(); ++n) {
            EXPECT_FALSE(popisky[n].contains(QLatin1Char('e'), Qt::CaseInsensitive))
                << sep << " " << popisky[n].toStdString();
            EXPECT_EQ(popisky[n], QString::number(hodnoty[n], 'f', 0)) << sep;
            milion = milion || hodnoty[n] >= 1e6;
        }
        EXPECT_TRUE(milion) << "the axis runs past a million";
    }
}

} // namespace
