/*
 * Exercises TFProfil's static helpers, which snap a distance to a slice, build temperature
 * profiles across the width and along the narrow side of a node field, and write the section and
 * machine-zone texts. It then tests the view that joins a distance edit, three check boxes and
 * four chart series. The view tests compare its series with the helpers' own output, so a change
 * in a helper shows in both groups. Some tests reassign the fixture's field or slab before
 * building the view or calling ReDraw, and the view then shows the new data.
 */
#include "results/UFProfil.h"

#include "tests/results/PohledyTestSupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

using namespace restest;

// One slice choice: the distance, step and slice count given, then the distance and slice index
// expected back.
struct TRezCase {
    double z, dz;
    int nz;
    double zOut;
    int kOut;
};

// The slice index is z/dz rounded half to even, and the distance snaps to index times step. Any
// index outside 0..nz−1, and any step that is zero, negative or NaN, yields slice 0 at 0 mm. For
// example, 34000/20 gives 1700, which lies inside 2000 slices. 40000/20 gives 2000, which lies
// beyond 100 slices, and a step of 1e-300 gives an index far past any field.
TEST(ProfileSection, DistanceBecomesTheNearestSlice) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TRezCase cases[] = {
        {0, 20, 100, 0, 0},      {-5, 20, 100, 0, 0},
        {40000, 20, 100, 0, 0},  {34000, 20, 2000, 34000, 1700},
        {30, 20, 100, 30, 2},    // 1.5 rounds to the even 2
        {50, 20, 100, 50, 2},    // 2.5 rounds to the even 2
        {10, 20, 100, 10, 0},    // 0.5 rounds to 0
        {70, 20, 100, 70, 4},    // 3.5 rounds to 4
        {100, 20, 5, 0, 0},      // slice 5 lies beyond a field of 5 slices
        {80, 20, 5, 80, 4},      // the last slice
        {30, 0, 100, 0, 0},      // no step
        {30, -20, 100, 0, 0},    // nor a negative one
        {30, nan, 100, 0, 0},    // nor an undefined one
        {30, 1e-300, 100, 0, 0}, // far beyond any field
        {30, 20, 0, 0, 0},       // a field without slices
    };
    for (const TRezCase& c : cases) {
        // Both checks print z and dz so a failing row can be told apart.
        const TFProfil::TRez rez = TFProfil::VolbaRezu(c.z, c.dz, c.nz);
        EXPECT_DOUBLE_EQ(rez.z, c.zOut) << c.z << " / " << c.dz;
        EXPECT_EQ(rez.k, c.kOut) << c.z << " / " << c.dz;
    }
}

// For each node along the first index i, the helper emits the pair (+i·step, node) and (−i·step,
// node) in index order. The centre node therefore appears twice, and 3 nodes give 6 points. The
// second and third arguments choose the other two TUzlu indices.
TEST(ProfileData, FacesMirroredAcrossTheWidth) {
    const TTemperatureFile pole = PoleUzlu(3, 4, 5);
    const std::vector<QPointF> maly = {{0, TUzlu(0, 0, 2)},  {0, TUzlu(0, 0, 2)},
                                       {10, TUzlu(1, 0, 2)}, {-10, TUzlu(1, 0, 2)},
                                       {20, TUzlu(2, 0, 2)}, {-20, TUzlu(2, 0, 2)}};
    EXPECT_EQ(TFProfil::ProfilSirky(pole, 0, 2, 10.0), maly);
    const std::vector<QPointF> velky = TFProfil::ProfilSirky(pole, 3, 2, 10.0);
    ASSERT_EQ(velky.size(), 6u);
    // With second index 3, the sixth point is the farthest node on the negative side.
    EXPECT_EQ(velky[5], QPointF(-20, TUzlu(2, 3, 2)));
}

// The narrow side walks the second index 0..3 at the last first-index node (2 of 0..2), with x =
// j·7.5 on the positive side only.
TEST(ProfileData, NarrowSideAcrossTheThicknessUnmirrored) {
    const TTemperatureFile pole = PoleUzlu(3, 4, 5);
    const std::vector<QPointF> bok = {
        {0, TUzlu(2, 0, 4)}, {7.5, TUzlu(2, 1, 4)}, {15, TUzlu(2, 2, 4)}, {22.5, TUzlu(2, 3, 4)}};
    EXPECT_EQ(TFProfil::ProfilBoku(pole, 4, 7.5), bok);
}

TEST(ProfileData, NodesOutsideTheFieldGiveEmptyProfiles) {
    const TTemperatureFile pole = PoleUzlu(3, 4, 5);
    // A third index of 5 in a field of 5 slices, a second index of 4, or a negative index each
    // give an empty vector.
    EXPECT_TRUE(TFProfil::ProfilSirky(pole, 0, 5, 10).empty());
    EXPECT_TRUE(TFProfil::ProfilSirky(pole, 4, 0, 10).empty());
    EXPECT_TRUE(TFProfil::ProfilSirky(pole, -1, 0, 10).empty());
    EXPECT_TRUE(TFProfil::ProfilBoku(pole, -1, 10).empty());
    // An empty field, a field with no nodes along the first index, and the PoleVetsiNezPole field
    // give empty profiles for every index tried.
    for (const TTemperatureFile& jine :
         {PoleUzlu(0, 0, 0), PoleUzlu(0, 3, 3), PoleVetsiNezPole()}) {
        EXPECT_TRUE(TFProfil::ProfilSirky(jine, 0, 0, 10).empty());
        EXPECT_TRUE(TFProfil::ProfilSirky(jine, jine.nh - 1, 0, 10).empty());
        EXPECT_TRUE(TFProfil::ProfilBoku(jine, 0, 10).empty());
    }
}

TEST(ProfileTexts, SectionLine) {
    // The slice index is right-aligned in 4 characters and the distance in 5, each after one
    // space.
    EXPECT_EQ(TFProfil::PopisRezu({30.0, 2}), QStringLiteral("Příčný řez    2 =    30 mm"));
    EXPECT_EQ(TFProfil::PopisRezu({12345.0, 617}), QStringLiteral("Příčný řez  617 = 12345 mm"));
}

TEST(ProfileTexts, MachineZoneOfTheSection) {
    TGrafKontext k;
    k.CrystHeight = 900;
    k.Level = 100;                         // mould zone up to A = 800 mm
    k.Radius = 21100.0 / std::numbers::pi; // E = 10550 - 450 - 100 = 10000 mm
    k.StraightPart = 5000;                 // straight part up to 15000 mm
    // Zones are open intervals between the boundaries 800, 10000 and 15000 mm. At 0, 800 and 15000
    // there is no text; 5000 lies in the radius zone, 12000 in the straight part, and 20000 beyond
    // it. Texts are compared character for character.
    struct {
        double z;
        QStringList texty;
    } cases[] = {
        {0, {}},
        {400, {"Crystallyzer"}},
        {800, {}}, // on a boundary: no zone
        {5000, {"Secondary colling zone = radius"}},
        {12000, {"Secondary colling zone"}},
        {15000, {}},
        {20000, {"Terciary colling zone"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFProfil::TextyZony(c.z, k), c.texty) << c.z;
    // Pyrometers 220 mm below the mould end, within one step.
    EXPECT_TRUE(TFProfil::UPyrometru(1020, k, 20));
    EXPECT_TRUE(TFProfil::UPyrometru(1001, k, 20));
    // 1040 mm is exactly one step of 20 from the pyrometer at 1020 mm and is refused, so only
    // distances strictly closer than the step match.
    EXPECT_FALSE(TFProfil::UPyrometru(1040, k, 20));
    // A zero step matches nothing, not even the pyrometer's own distance.
    EXPECT_FALSE(TFProfil::UPyrometru(1020, k, 0));
    // A pyrometer distance still has its ordinary zone text, since 1020 lies between 800 and
    // 10000.
    EXPECT_EQ(TFProfil::TextyZony(1020, k), QStringList{"Secondary colling zone = radius"});
}

class TFProfilView : public ::testing::Test {
protected:
    TTemperatureFile pole = PoleUzlu(3, 4, 5);
    TSlab slab = SlabPohledu();
    TGrafKontext k = KontextPohledu();
};

// Series 1 and 3 are width profiles at second index 0 and 3. Series 4 is the narrow side at the
// chosen slice, with slab.dh as step. Series 2 stays empty and hidden for this fixture.
TEST_F(TFProfilView, SeriesOfTheChosenSection) {
    TFProfil view(pole, slab, k);
    EXPECT_EQ(view.Rez().k, 0);
    view.EditRez()->setValue(30.0); // 1.5 slices of 20 mm: slice 2
    EXPECT_EQ(view.Rez().k, 2);
    EXPECT_DOUBLE_EQ(view.Rez().z, 30.0);
    // The chart keeps its points ordered across the width.
    const std::vector<QPointF> maly = {{-20, TUzlu(2, 0, 2)}, {-10, TUzlu(1, 0, 2)},
                                       {0, TUzlu(0, 0, 2)},   {0, TUzlu(0, 0, 2)},
                                       {10, TUzlu(1, 0, 2)},  {20, TUzlu(2, 0, 2)}};
    // These are the same six points ProfilSirky gives for index 0, sorted by x instead of paired.
    EXPECT_EQ(BodyRady(view.Series(1)), maly);
    EXPECT_EQ(BodyRady(view.Series(3)).front(), QPointF(-20, TUzlu(2, 3, 2)));
    EXPECT_EQ(BodyRady(view.Series(4)), TFProfil::ProfilBoku(pole, 2, slab.dh));
    EXPECT_EQ(view.Series(2)->dataCount(), 0);
    EXPECT_FALSE(view.Series(2)->visible());
    EXPECT_EQ(view.Chart()->Footer(), PatickaGrafu(4, k));
    // The x range is symmetric about the centre line, as the mirrored width profiles are.
    EXPECT_DOUBLE_EQ(view.Chart()->XAxis()->range().lower, -50.0);
    EXPECT_DOUBLE_EQ(view.Chart()->XAxis()->range().upper, 50.0);
}

TEST_F(TFProfilView, OutOfRangeSectionShowsTheMeniscusAndTheEditKeepsItsText) {
    TFProfil view(pole, slab, k);
    // The view first moves to slice 2 so that a fallback to slice 0 can be seen.
    view.EditRez()->setValue(40.0);
    ASSERT_EQ(view.Rez().k, 2);
    for (double z : {-5.0, 40000.0, 500.0}) { // 500 mm: slice 25 of a field of 5
        view.EditRez()->setValue(z);
        EXPECT_EQ(view.Rez().k, 0) << z;
        EXPECT_DOUBLE_EQ(view.Rez().z, 0.0) << z;
        // The edit keeps the typed distance while Rez reports the fallback.
        EXPECT_DOUBLE_EQ(view.EditRez()->value(), z);
        // Series 4 now starts at third index 0, the meniscus slice.
        EXPECT_EQ(BodyRady(view.Series(4)).front(), QPointF(0, TUzlu(2, 0, 0)));
    }
}

TEST_F(TFProfilView, SliceIsRecheckedAfterAnotherFieldIsLoaded) {
    TFProfil view(pole, slab, k);
    view.EditRez()->setValue(80.0);
    ASSERT_EQ(view.Rez().k, 4);
    // Slice 4 does not exist in a field of two slices, so ReDraw has to check the stored choice
    // against the new field.
    pole = PoleUzlu(3, 4, 2); // a result with two slices only
    view.ReDraw();
    EXPECT_EQ(view.Rez().k, 0);
    EXPECT_DOUBLE_EQ(view.Rez().z, 0.0);
    // The last narrow-side point lies at 3·dh = 30 mm, at the fallback slice 0.
    EXPECT_EQ(BodyRady(view.Series(4)).back(), QPointF(30, TUzlu(2, 3, 0)));
    for (const TTemperatureFile& jine : {PoleUzlu(0, 0, 0), PoleVetsiNezPole()}) {
        pole = jine;
        view.ReDraw();
        // Painting after a redraw on a degenerate field must still yield an image, with all four
        // series empty.
        view.resize(800, 600);
        EXPECT_FALSE(view.grab().isNull());
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(view.Series(n)->dataCount(), 0) << n;
    }
}

// Through the view, a zero step gives slice 0, just as VolbaRezu does for dz = 0.
TEST_F(TFProfilView, ZeroStepShowsTheMeniscusSlice) {
    slab.dz = 0.0;
    TFProfil view(pole, slab, k);
    view.EditRez()->setValue(30.0);
    EXPECT_EQ(view.Rez().k, 0);
    EXPECT_EQ(BodyRady(view.Series(4)).front(), QPointF(0, TUzlu(2, 0, 0)));
}

// Box 1 switches series 1, box 2 series 3, and box 3 series 4. The legend is visible only while at
// least two boxes are checked.
TEST_F(TFProfilView, CheckBoxesSwitchProfilesAndTheLegend) {
    TFProfil view(pole, slab, k);
    QCPLegend* legend = view.Chart()->Plot()->legend;
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(view.CheckBox(n)->isChecked());
    EXPECT_TRUE(legend->visible());
    for (int n = 1; n <= 3; ++n)
        view.CheckBox(n)->setChecked(false);
    EXPECT_FALSE(legend->visible());
    for (int n : {1, 3, 4})
        EXPECT_FALSE(view.Series(n)->visible()) << n;
    view.CheckBox(1)->setChecked(true); // no other box is on: the legend stays hidden
    EXPECT_TRUE(view.Series(1)->visible());
    EXPECT_FALSE(legend->visible());
    view.CheckBox(3)->setChecked(true);
    EXPECT_TRUE(view.Series(4)->visible());
    EXPECT_TRUE(legend->visible());
    view.ReDraw(); // keeps the boxes' choice
    // Box 2 is still unchecked, so series 3 stays hidden after the redraw.
    EXPECT_FALSE(view.Series(3)->visible());
}

} // namespace
