// A section asked for past either end of the strand (or of the width or thickness) shows
// the nearest end section, never section 0 at 0 mm.
#include "results/UFCCM3D.h"
#include "results/UFPasma.h"
#include "results/UtRovina.h"

#include "model/UoTechnology.h"
#include "tests/results/PohledyTestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace restest;

TEST(SectionBeyondTheEnd, NearestEndSectionOfTheCoordinate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        double c, krok;
        int pocet;
        int s;
        double cRez;
        bool mimo;
    } pripady[] = {
        {25, 10, 5, 2, 20, false},  {44.9, 10, 5, 4, 40, false}, // within the sections
        {45.1, 10, 5, 4, 40, true}, {50, 10, 5, 4, 40, true},    // beyond the last: the last
        {99999, 10, 5, 4, 40, true}, {inf, 10, 5, 4, 40, true},
        {-6, 10, 5, 0, 0, true},    {-inf, 10, 5, 0, 0, true}, // below the first: the first
        {30, 0, 5, 0, 0, true},     {30, nan, 5, 0, 0, true},  // no step
        {nan, 10, 5, 0, 0, true},   {30, 10, 0, 0, 0, true},   // no coordinate, no sections
    };
    for (const auto& p : pripady) {
        const TRez r = NejblizsiRez(p.c, p.krok, p.pocet);
        EXPECT_EQ(std::make_tuple(r.s, r.c, r.Mimo), std::make_tuple(p.s, p.cRez, p.mimo))
            << p.c << " " << p.krok << " " << p.pocet;
    }
}

// Types the text into the section edit as the user does and ends with Return.
void Napis(QDoubleSpinBox* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

class RezPohledu : public ::testing::Test {
protected:
    TTemperatureFile pole = PoleUzlu(5, 4, 12); // slices 0 .. 11, 20 mm apart: 220 mm
    TSlab slab = SlabPohledu();
    TTechnology technology;
    TGrafKontext k = KontextPohledu(); // the machine: 30 m
};

// In the field view's cross-section a position beyond the computed strand (and beyond
// the machine, which the edit takes as its end) shows the last slice.
TEST_F(RezPohledu, FieldViewShowsTheLastSliceForAPositionBeyondTheStrand) {
    TFCCM3D view(pole, slab, k);
    view.show();
    view.Roviny()->button(1)->click(); // XY
    for (const char* text : {"31000", "40000", "99999", "230", "1000"}) {
        Napis(view.EditRezu(), QString::fromLatin1(text));
        EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(11, 220.0)) << text;
        EXPECT_TRUE(view.Footer().front().startsWith(QStringLiteral("Sekce 11 =   220 mm")))
            << text << ": " << view.Footer().front().toStdString();
        EXPECT_EQ(view.EditRezu()->value(), 220.0) << text;
    }
    Napis(view.EditRezu(), QStringLiteral("60"));
    EXPECT_EQ(view.Rez().s, 3);
    // Below the first section: the first one.
    Napis(view.EditRezu(), QStringLiteral("-500"));
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(0, 0.0));
    // The longitudinal plane at width nodes: beyond the half width, the narrow side.
    view.Roviny()->button(2)->click(); // YZ
    Napis(view.EditRezu(), QStringLiteral("90"));
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(4, 40.0));
}

TEST_F(RezPohledu, ZoneViewShowsTheLastSliceForAPositionBeyondTheStrand) {
    TFPasma view(pole, slab, technology, k);
    view.show();
    view.Roviny()->button(1)->click(); // XY
    Napis(view.EditRezu(), QStringLiteral("31000"));
    EXPECT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(11, 220.0));
    EXPECT_TRUE(view.Footer().front().startsWith(QStringLiteral("Sekce 11 =   220 mm")))
        << view.Footer().front().toStdString();
}

} // namespace
