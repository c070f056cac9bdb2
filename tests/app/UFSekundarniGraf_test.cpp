// The chart of the secondary-cooling editor draws the curve of the circuit chosen, at once:
// what the widget shows is the chosen circuit's curve, not the one drawn before.
#include "app/UFSekundarni.h"

#include "EditorTestSupport.h"
#include "results/UtGraphEx.h"

#include <QApplication>
#include <QImage>
#include <QRadioButton>

namespace {

class FSekundarniGrafTest : public EditorTest {};

QImage Obraz(TGraphEx& chart) {
    return chart.Plot()->grab().toImage();
}

TEST_F(FSekundarniGrafTest, ChoosingACircuitDrawsItsCurve) {
    TSekudarniChlazeni& s = global->SekudarniChlazeni;
    // Two curves that differ everywhere: circuit 1 rises, circuit 2 falls.
    for (int j = 0; j < 6; ++j) {
        s.SetKrivkaBod(0, j, 0.5 + 0.2 * j, 100.0 + 100.0 * j);
        s.SetKrivkaBod(1, j, 0.5 + 0.2 * j, 600.0 - 100.0 * j);
    }
    TFSekundarni form(*global, module.get());
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    TGraphEx& chart = *form.Chart();
    form.Okruh(0)->click();
    const QImage okruh1 = Obraz(chart);

    form.Okruh(1)->click(); // no event loop in between: the click itself must draw
    const QImage videt = Obraz(chart);
    chart.Plot()->replot();
    EXPECT_EQ(videt, Obraz(chart)) << "the chart still shows the previous circuit";
    EXPECT_NE(videt, okruh1);
    ASSERT_EQ(form.Series()->data()->size(), 6);
    EXPECT_DOUBLE_EQ(form.Series()->data()->at(0)->value, 600.0);

    form.Okruh(0)->click();
    EXPECT_EQ(Obraz(chart), okruh1);
}

} // namespace
