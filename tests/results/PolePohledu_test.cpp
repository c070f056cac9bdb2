#include "results/UFGrafML.h"
#include "results/UFHTCstroj.h"
#include "results/UFKrivky.h"
#include "results/UFPasma.h"
#include "results/UFProfil.h"
#include "results/UtFormular.h"
#include "results/UtGraphEditor.h"
#include "results/UtGraphEx.h"

#include "tests/results/ModelHTCTestSupport.h"
#include "tests/results/PohledyTestSupport.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace restest;

struct TPolePohledu {
    const char* Pohled;
    // Builds the view (or the dialog) under the holder and gives its number field.
    std::function<TCisloPole*(QWidget& drzak)> Pole;
    const char* Zobrazeno; // 12.5 as the field shows it
};

// The number fields of the views and of the chart editor show their values with the
// display decimal separator of the settings (here ",") and read a typed "12.5" and "12,5"
// as the same number.
TEST(ViewFields, ShowTheDisplaySeparatorAndTakePointAndComma) {
    const TTemperatureFile pole = PoleUzlu(5, 4, 3);
    const TSlab slab = SlabPohledu();
    const TGrafKontext k = KontextPohledu();
    ASSERT_EQ(k.DecSep, ',');
    const TTechnology technology;
    const TModelHTC htc;
    const TPolePohledu pripady[] = {
        {"TFProfil", [&](QWidget& d) { return (new TFProfil(pole, slab, k, &d))->EditRez(); },
         "12,5"},
        {"TFGrafML X", [&](QWidget& d) { return (new TFGrafML(pole, slab, k, &d))->EditX(); },
         "12,50"},
        {"TFGrafML Y", [&](QWidget& d) { return (new TFGrafML(pole, slab, k, &d))->EditY(); },
         "12,50"},
        {"TFKrivky width",
         [&](QWidget& d) { return (new TFKrivky(pole, slab, k, &d))->EditSirka(); }, "12,5"},
        {"TFKrivky height",
         [&](QWidget& d) { return (new TFKrivky(pole, slab, k, &d))->EditVyska(); }, "12,5"},
        {"TFPasma (section of a plane)",
         [&](QWidget& d) { return (new TFPasma(pole, slab, technology, k, &d))->EditRezu(); },
         "12,5"},
        {"TFHTCstroj",
         [&](QWidget& d) {
             return (new TFHTCstroj(htc.Vstupy(), htc.Kontext, 4000.0, &d))->EditRezu();
         },
         "12,5"},
        {"TFGraphEditor",
         [](QWidget& d) {
             auto* graf = new TGraphEx(&d);
             graf->SetDecSep(',');
             // Fixed ends: the end fields are enabled.
             graf->SetAxisRange(graf->XAxis(), 0.0, 100.0);
             return (new TFGraphEditor(*graf, &d))->Axes().front().Min;
         },
         "12,500000"},
    };
    for (const TPolePohledu& p : pripady) {
        SCOPED_TRACE(p.Pohled);
        QWidget drzak;
        TCisloPole* f = p.Pole(drzak);
        ASSERT_NE(f, nullptr);
        f->window()->show();
        ASSERT_TRUE(f->isEnabled());
        // The view's own reaction to a new value (a section snapping to a node) stays out.
        const QSignalBlocker ticho(f);
        f->setValue(12.5);
        EXPECT_EQ(f->text(), QString::fromLatin1(p.Zobrazeno));
        for (const char* napsano : {"12.5", "12,5"}) {
            f->setValue(0.0);
            f->selectAll();
            QTest::keyClicks(f, QString::fromLatin1(napsano));
            f->interpretText();
            EXPECT_DOUBLE_EQ(f->value(), 12.5) << napsano;
        }
    }
}

// An automatic axis end carries every digit of the computed range; the chart editor offers
// it rounded to the field's six decimals, as it is shown, not with fifteen digits.
TEST(ChartEditor, OffersAnAutomaticEndRoundedToItsDecimals) {
    QWidget drzak;
    auto* graf = new TGraphEx(&drzak);
    graf->SetDecSep(',');
    graf->XAxis()->setRange(705.8307980654811, 890.6634817386998);
    auto* editor = new TFGraphEditor(*graf, &drzak);
    const auto& osa = editor->Axes().front();
    ASSERT_TRUE(osa.Auto->isChecked());
    EXPECT_EQ(osa.Min->text().toStdString(), "705,830798");
    EXPECT_EQ(osa.Max->text().toStdString(), "890,663482");
    EXPECT_DOUBLE_EQ(osa.Max->value(), 890.663482);
}

} // namespace
