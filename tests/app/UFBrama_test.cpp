// The slab and mesh editor on the demo casting case: the thickness a stored slab opens
// with, the mesh by node counts and by element sizes, refused meshes, Storno after every
// kind of change, and OK writing the ROZMER row.
#include "app/UFBrama.h"

#include "EditorTestSupport.h"

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

#include <array>

namespace {

// Compares every dimension, element size, node count and the mode flag, so one check shows that
// the global slab was left as it was; fields outside this list are not compared.
bool StejnaBrama(const TSlab& a, const TSlab& b) {
    return a.Width == b.Width && a.Height == b.Height && a.delka == b.delka && a.dw == b.dw &&
           a.dh == b.dh && a.dz == b.dz && a.nw == b.nw && a.nh == b.nh && a.nz == b.nz &&
           a.nodeyes == b.nodeyes;
}

// Each test opens a fresh editor over the shared global case and module; the tests show that edits
// go to the editor's copy (Kopie) and reach global->Slab and the ROZMER rows only through OK.
class FBramaTest : public EditorTest {
protected:
    std::unique_ptr<TFBrama> Otevri() { return std::make_unique<TFBrama>(*global, module.get()); }
};

TEST_F(FBramaTest, AStoredThicknessOpensWithTheNearestChoiceAndIsKeptUnlessChanged) {
    // Stored heights up to 178 open with choice 0, 179 to 248 with choice 1, and 249 and above
    // with choice 2; the pairs 178/179 and 248/249 pin where the choice switches.
    struct {
        double Stored;
        int Item;
    } const cases[] = {{145, 0}, {178, 0}, {179, 1}, {180, 1}, {248, 1}, {249, 2}, {250, 2}};
    for (const auto& c : cases) {
        global->Slab.Height = c.Stored;
        auto form = Otevri();
        EXPECT_TRUE(form->Vyska(c.Item)->isChecked()) << c.Stored;
        EXPECT_EQ(TFBrama::VyskaItem(c.Stored), c.Item);
        // OK without touching the radio buttons keeps the exact stored value: 178 stays 178 and is
        // not replaced by the value of the checked choice.
        form->JvImgBtnOKClick();
        EXPECT_EQ(global->Slab.Height, c.Stored) << "not chosen, so not replaced";
    }
    // A choice of the user replaces it.
    global->Slab.Height = 178;
    auto form = Otevri();
    // Choice 1 stands for 180, which OK writes both to the slab and to VYSKA in the first ROZMER
    // row.
    form->Vyska(1)->click();
    form->JvImgBtnOKClick();
    EXPECT_EQ(global->Slab.Height, 180);
    EXPECT_EQ(Rows("ROZMER").front().GetDouble("VYSKA"), 180);
}

TEST_F(FBramaTest, OkByNodeCountsDividesHalfTheWidthAndWritesTheRow) {
    global->Slab.nodeyes = true;
    auto form = Otevri();
    // With nodeyes set the editor opens in the by-counts mode, where Dw is computed and read-only
    // and Nw is typed; the element-size mode reverses this.
    ASSERT_TRUE(form->Generace(0)->isChecked()) << "opens in the stored mode";
    EXPECT_TRUE(form->Dw()->isReadOnly());
    EXPECT_FALSE(form->Nw()->isReadOnly());
    // Half of 1500 is 750 mm, and 16 nodes make 15 elements, so dw = 750 / 15 = 50.
    form->Sirka()->setValue(1500);
    form->Nw()->setValue(16);
    form->JvImgBtnOKClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(global->Slab.dw, 50.0);
    EXPECT_EQ(global->Slab.nw, 16);
    EXPECT_TRUE(global->Slab.nodeyes);
    const TDbRow row = Rows("ROZMER").front();
    EXPECT_DOUBLE_EQ(row.GetDouble("SIRKA"), 1500.0);
    EXPECT_DOUBLE_EQ(row.GetDouble("DX"), 50.0);
    EXPECT_EQ(row.GetInt("NX"), 16);
    EXPECT_TRUE(messages.Has(148, "Zapsány rozměry bramy a výpočetní sítě"));
}

TEST_F(FBramaTest, ATypedElementSizeBecomesTheSizeOfWholeElements) {
    // Half of 1530 is 765 mm, which 25 does not divide evenly, so the typed size has to be
    // adjusted.
    global->Slab.Width = 1530;
    global->Slab.nodeyes = false;
    auto form = Otevri();
    ASSERT_TRUE(form->Generace(1)->isChecked());
    EXPECT_TRUE(form->Nw()->isReadOnly());
    form->Dw()->setValue(25);
    // 765 / 25 = 30.6 elements, taken as 31: 32 nodes, 765 / 31 mm apart.
    EXPECT_EQ(form->Nw()->value(), 32);
    EXPECT_NEAR(form->Dw()->value(), 765.0 / 31, 1e-9);
    // The spin box shows the value with a decimal comma.
    EXPECT_TRUE(form->Dw()->text().startsWith(QStringLiteral("24,677")));
    form->JvImgBtnOKClick();
    EXPECT_EQ(global->Slab.nw, 32);
    EXPECT_NEAR(global->Slab.dw, 765.0 / 31, 1e-9);
    EXPECT_FALSE(global->Slab.nodeyes);
}

// The cases cover one node, zero nodes, zero element sizes in the size mode and a zero width; each
// must give message 146, keep the dialog open, leave the slab untouched and leave no write behind.
TEST_F(FBramaTest, CountsBelowTwoAndZeroSizesAreRefusedWithAMessage) {
    const TSlab before = global->Slab;
    struct {
        bool ByCounts;
        std::function<void(TFBrama&)> Edit;
    } const cases[] = {
        {true, [](TFBrama& f) { f.Nw()->setValue(1); }},
        {true, [](TFBrama& f) { f.Nz()->setValue(0); }},
        {false, [](TFBrama& f) { f.Dh()->setValue(0); }},
        {false, [](TFBrama& f) { f.Dz()->setValue(0); }},
        {true, [](TFBrama& f) { f.Sirka()->setValue(0); }},
    };
    for (const auto& c : cases) {
        messages.Clear();
        ResetPosledniHlaseni(); // the same refusal again is a new message here
        auto form = Otevri();
        form->Generace(c.ByCounts ? 0 : 1)->click();
        // Taken after the mode switch but before the refused edit, so it is the width the copy
        // must still hold afterwards.
        const TSlab held = form->Kopie();
        c.Edit(*form);
        form->JvImgBtnOKClick();
        EXPECT_TRUE(messages.HasCode(146));
        EXPECT_NE(form->result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_FALSE(messages.HasCode(148));
        EXPECT_TRUE(StejnaBrama(global->Slab, before));
        // After a refusal the editor's own copy still has at least two nodes in each direction and
        // a positive dz, so the refused value was not taken into the copy.
        EXPECT_GE(form->Kopie().nw, 2);
        EXPECT_GE(form->Kopie().nz, 2);
        EXPECT_GT(form->Kopie().dz, 0);
        EXPECT_EQ(form->Kopie().Width, held.Width);
    }
    EXPECT_DOUBLE_EQ(Rows("ROZMER").front().GetDouble("DZ"), before.dz);
}

TEST_F(FBramaTest, StornoAfterAnyChangeLeavesTheSlabAndTheDatabase) {
    const TSlab before = global->Slab;
    const double storedDx = Rows("ROZMER").front().GetDouble("DX");
    auto form = Otevri();
    // The changes cover the width, the thickness choice, both mesh modes, node counts and an
    // element size.
    form->Sirka()->setValue(1200);
    form->Vyska(0)->click();
    form->Generace(0)->click();
    form->Nw()->setValue(12);
    form->Nz()->setValue(900);
    form->Generace(1)->click();
    form->Dh()->setValue(15);
    // Shows that Storno had real changes to discard.
    EXPECT_NE(form->Kopie().nw, before.nw) << "the editor's copy did change";
    form->JvImgBtnCancelClick();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(StejnaBrama(global->Slab, before));
    EXPECT_DOUBLE_EQ(Rows("ROZMER").front().GetDouble("DX"), storedDx);
    EXPECT_FALSE(messages.HasCode(148));
}

// The field has the case's grid from start-up on, before any run, and again after OK
// changed the mesh: every view that counts sections counts the case's, not the grid the
// field was created with.
TEST_F(FBramaTest, TheFieldTakesTheCasesGridAtStartAndAfterOk) {
    // Held by reference, so each read after OK sees the field's current grid.
    const TTemperatureFile& pole = global->TemperatureFile;
    const auto sitPole = [&] { return std::array<int, 3>{pole.nw, pole.nh, pole.nz}; };
    const auto sitBramy = [&] {
        return std::array<int, 3>{global->Slab.nw, global->Slab.nh, global->Slab.nz};
    };
    ASSERT_EQ(global->Slab.nz, 1601) << "the demo case is loaded";
    EXPECT_EQ(sitPole(), sitBramy());
    struct {
        int nw, nh, nz;
    } const site[] = {{12, 8, 801}, {12, 8, 801}, {20, 10, 1601}};
    for (const auto& s : site) {
        // Switches to the by-counts mode so that Nw, Nh and Nz can be typed.
        global->Slab.nodeyes = true;
        auto form = Otevri();
        form->Nw()->setValue(s.nw);
        form->Nh()->setValue(s.nh);
        form->Nz()->setValue(s.nz);
        form->JvImgBtnOKClick();
        ASSERT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(sitBramy(), (std::array<int, 3>{s.nw, s.nh, s.nz}));
        EXPECT_EQ(sitPole(), sitBramy());
    }
}

} // namespace
