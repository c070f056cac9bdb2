// The settings inspector over the property layer: its ten categories in order, edits
// that reach the model through setters (a slab width recomputes the mesh, a plate's inlet
// temperature leaves its outlet alone, a circuit flow goes through the circuit), values
// refused by range or by the model's own checks, edits of what the calculation reads
// refused while it runs, the read-only IDS switch, the editors per kind, and the
// inspector on the main window refreshing the schema page.
#include "app/UEditorPrvky.h"
#include "app/UFBokNastav.h"

#include "AppTestSupport.h"
#include "app/UFSchema.h"
#include "app/UMain.h"
#include "app/UPropertyTree.h"
#include "app/Udglobal.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Each test gets its own global data in a temporary folder, a circuit list filled to its full
// count, and a 16 × 11 × 101 node mesh over a 2000 mm length whose spacing must compute before the
// panel is filled. The model pointer is taken from that filled panel.
class BokNastavTest : public ::testing::Test {
protected:
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        // Flows of 100.0 + i give each circuit a known value, so index 3 reads 103.0 in the
        // circuit flow test.
        for (int i = 0; i < TSekudarniChlazeni::PocetOkruhu; ++i)
            global->SekudarniChlazeni.Add().SetPrutok(100.0 + i);
        // With nodeyes on and counts set, the mesh is in counts-given mode: a width edit keeps nw
        // and recomputes dw, as the slab width test expects.
        global->Slab.nodeyes = true;
        global->Slab.nw = 16;
        global->Slab.nh = 11;
        global->Slab.nz = 101;
        global->Slab.delka = 2000;
        ASSERT_TRUE(global->Slab.ComputeSpacing());
        panel = std::make_unique<TFBokNastav>(*global);
        panel->Fill();
        model = panel->Model();
    }
    // Looks up a row by its category/item path and returns the cell in the value column. A missing
    // path fails the test with the joined path, but the lookup still returns an index, which is
    // then invalid.
    QModelIndex Value(const QStringList& path) const {
        const QModelIndex item = model->Find(path);
        EXPECT_TRUE(item.isValid()) << path.join(QLatin1Char('/')).toStdString();
        return item.siblingAtColumn(TPropertyModel::ValueColumn);
    }
    // Edits go through setData with EditRole, as a delegate's would, so the model's range checks,
    // its refusals while running and its setters all apply. The result is whether the model took
    // the value.
    bool Set(const QStringList& path, const QVariant& value) {
        return model->setData(Value(path), value, Qt::EditRole);
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TFBokNastav> panel;
    TPropertyModel* model = nullptr;
    // Collects the messages the model emits, so tests can look for the refusal codes KodNeplatna
    // and KodBehemVypoctu and their text.
    apptest::MessageCapture messages;
};

TEST_F(BokNastavTest, TenCategoriesInTheirOrderWithTheirItems) {
    const QStringList categories = {
        "Parametry",    "Adresáře",         "Soubory",           "Brama",
        "Popis stroje", "Technologie lití", "Primární chlazení", "Sekundární chlazení",
        "Materiál",     "Parametry výpočtu"};
    // Row counts per category, in the same order as the category names above.
    const int items[] = {5, 6, 5, 3, 8, 8, 4, 15, 22, 3};
    ASSERT_EQ(model->rowCount(), categories.size());
    for (int i = 0; i < categories.size(); ++i) {
        const QModelIndex c = model->index(i, 0);
        EXPECT_EQ(c.data().toString(), categories[i]);
        EXPECT_EQ(model->rowCount(c), items[i]) << categories[i].toStdString();
    }
    // Index 5 is Technologie lită; its first two rows share the label Tavba, so they are reached
    // by row, not by path.
    const QModelIndex tech = model->index(5, 0);
    EXPECT_EQ(model->index(0, 0, tech).data().toString(), QStringLiteral("Tavba"));
    EXPECT_EQ(model->index(1, 0, tech).data().toString(), QStringLiteral("Tavba"));
    const QModelIndex plate4 = model->Find({"Primární chlazení", "Chladící deska 4 (P)"});
    EXPECT_EQ(model->rowCount(plate4), 3);
    EXPECT_TRUE(model->Find({"Sekundární chlazení", "9. [l/min]"}).isValid());
    EXPECT_TRUE(model->Find({"Sekundární chlazení", "10.[l/min]"}).isValid());
    EXPECT_TRUE(model->Find({"Materiál", "C  [wt%]"}).isValid());
}

TEST_F(BokNastavTest, BothHeatItemsEditTheirOwnField) {
    const QModelIndex tech = model->index(5, 0);
    // Row 0 takes a number and row 1 a text. The check is that, despite the shared label, neither
    // edit lands in the other's field.
    ASSERT_TRUE(model->setData(model->index(0, 1, tech), 4711));
    ASSERT_TRUE(model->setData(model->index(1, 1, tech), QStringLiteral("A-4711")));
    EXPECT_EQ(global->Technology.NuMeltage, 4711);
    EXPECT_EQ(global->Technology.Meltage, "A-4711");
}

TEST_F(BokNastavTest, SlabWidthChangesTheWidthAndTheMesh) {
    // Counts given: the spacing follows; spacings given: the counts follow.
    ASSERT_TRUE(Set({"Brama", "w-šírka bramy [mm]"}, 1200.0));
    EXPECT_DOUBLE_EQ(global->Slab.Width, 1200.0);
    // With counts given, dw is half the width over nw − 1 intervals: 1200 / 2 / (16 − 1) = 40 mm,
    // while nw stays 16.
    EXPECT_DOUBLE_EQ(global->Slab.dw, 600.0 / 15);
    EXPECT_EQ(global->Slab.nw, 16);
    // The displayed text has a decimal comma and one decimal, so 1200 shows as 1200,0.
    EXPECT_EQ(model->DisplayText(Value({"Brama", "w-šírka bramy [mm]"})), QStringLiteral("1200,0"));

    ASSERT_TRUE(Set({"Brama", "Počtem uzlů"}, false));
    // dw is set on the slab directly, not through the model, to fix the spacing that the next
    // width edit must keep.
    global->Slab.dw = 20;
    ASSERT_TRUE(Set({"Brama", "w-šírka bramy [mm]"}, 1600.0));
    EXPECT_DOUBLE_EQ(global->Slab.Width, 1600.0);
    // With spacings given, the count follows from dw: 1600 / 2 / 20 = 40 intervals, so there are
    // 41 nodes.
    EXPECT_EQ(global->Slab.nw, 41);
    EXPECT_DOUBLE_EQ(global->Slab.dw, 20.0);
}

TEST_F(BokNastavTest, PlateTwoInletLeavesItsOutletAndTheOtherPlates) {
    // A full copy of the mould is taken so that each untouched field can be compared after the
    // edits.
    const TMould before = global->Mould;
    // Plate 2 (R) maps to the Vr fields. Its inlet changes, while the Vr outlet and the Mr and
    // BokLv inlets keep their values.
    ASSERT_TRUE(Set({"Primární chlazení", "Chladící deska 2 (R)", "Teplota na vstupu [°C]"}, 27.5));
    EXPECT_DOUBLE_EQ(global->Mould.TvVstupVr, 27.5);
    EXPECT_DOUBLE_EQ(global->Mould.TvVystupVr, before.TvVystupVr);
    EXPECT_DOUBLE_EQ(global->Mould.TvVstupMr, before.TvVstupMr);
    EXPECT_DOUBLE_EQ(global->Mould.TvVstupBokLv, before.TvVstupBokLv);
    // The flow of plate 4 (P) lands in PrutokBokPr.
    ASSERT_TRUE(Set({"Primární chlazení", "Chladící deska 4 (P)", "Průtok vody [l/s]"}, 640.0));
    EXPECT_DOUBLE_EQ(global->Mould.PrutokBokPr, 640.0);
}

TEST_F(BokNastavTest, CircuitFlowGoesThroughTheCircuit) {
    // Labels count from 1 and GetItem from 0. Item 5. is therefore index 4, and index 3 keeps its
    // fixture flow of 103.0.
    ASSERT_TRUE(Set({"Sekundární chlazení", "5. [l/min]"}, 123.4));
    EXPECT_DOUBLE_EQ(global->SekudarniChlazeni.GetItem(4).GetPrutok(), 123.4);
    EXPECT_DOUBLE_EQ(global->SekudarniChlazeni.GetItem(3).GetPrutok(), 103.0);
    // Labels from 10 on have no space before [l/min], so 13.[l/min] is index 12.
    ASSERT_TRUE(Set({"Sekundární chlazení", "13.[l/min]"}, 7.0));
    EXPECT_DOUBLE_EQ(global->SekudarniChlazeni.GetItem(12).GetPrutok(), 7.0);

    // A list without the circuit shows an empty value and takes nothing.
    TDataGlobal kratky(folder.Path() / "kratky", "zorvida");
    kratky.SekudarniChlazeni.Add();
    TFBokNastav jiny(kratky);
    jiny.Fill();
    const QModelIndex druhy =
        jiny.Model()->Find({"Sekundární chlazení", "2. [l/min]"}).siblingAtColumn(1);
    // The absent circuit shows empty text. setData refuses it with KodNeplatna and a message
    // containing "okruh".
    EXPECT_EQ(jiny.Model()->DisplayText(druhy), QString());
    EXPECT_FALSE(jiny.Model()->setData(druhy, 5.0));
    EXPECT_TRUE(messages.HasPart(TPropertyModel::KodNeplatna, "okruh"));
}

TEST_F(BokNastavTest, ValuesOutOfRangeOrRefusedByTheModelChangeNothing) {
    // The upper crystallizer part of 1000 mm is tried against a crystallizer height of 900. Its
    // check expects UppCrystPart to stay at 400.
    global->Stroj.CrystHeight = 900;
    struct TCase {
        QStringList Path;
        QVariant Value;
        // Runs after the refused edit and holds only when the targeted field kept its earlier
        // value.
        std::function<bool()> Unchanged;
    };
    // These copies are taken before any edit and are what the Unchanged checks compare with.
    const TSlab slab = global->Slab;
    const TTechnology tech = global->Technology;
    const std::string decSep = global->Setting.DecSep;
    const double krok = global->Setting.VypKrok;
    const TCase cases[] = {
        {{"Brama", "w-šírka bramy [mm]"},
         50.0,
         [&] { return global->Slab.Width == slab.Width && global->Slab.dw == slab.dw; }},
        {{"Brama", "h-výška bramy [mm]"},
         std::nan(""),
         [&] { return global->Slab.Height == slab.Height; }},
        {{"Technologie lití", "Licí rychlost [m/min]"},
         0.0,
         [&] { return global->Technology.CastSpeed == tech.CastSpeed; }},
        {{"Technologie lití", "Hladina [mm]"},
         950.0,
         [&] { return global->Technology.Level == tech.Level; }},
        {{"Popis stroje", "Horní část krystalizátoru [mm]"},
         1000.0,
         [&] { return global->Stroj.UppCrystPart == 400; }},
        {{"Adresáře", "Des.oddělovač"},
         QStringLiteral(";"),
         [&] { return global->Setting.DecSep == decSep; }},
        {{"Materiál", "C  [wt%]"}, -0.1, [&] { return global->Material.C() >= 0; }},
        {{"Parametry výpočtu", "Časový krok [s]"}, 5.0, [&] {
             return global->Setting.VypKrok.Get() == krok;
         }}};
    // Each case must fail, leave its field as it was and log KodNeplatna. The capture is cleared
    // first so that a code from an earlier case can't satisfy the check.
    for (const TCase& c : cases) {
        messages.Clear();
        EXPECT_FALSE(Set(c.Path, c.Value)) << c.Path.join('/').toStdString();
        EXPECT_TRUE(c.Unchanged()) << c.Path.join('/').toStdString();
        EXPECT_TRUE(messages.HasCode(TPropertyModel::KodNeplatna))
            << c.Path.join('/').toStdString();
    }
    // The heat id is checked before it can name a file.
    const QModelIndex id = model->index(1, 1, model->index(5, 0));
    // Row 1 of Technologie lití is the heat text id. A value with a parent-folder path is refused,
    // and Meltage stays as it was.
    EXPECT_FALSE(model->setData(id, QStringLiteral("../tavba")));
    EXPECT_EQ(global->Technology.Meltage, tech.Meltage);
    // ... and before it can fail to fit the database column of 50 characters.
    messages.Clear();
    // The limit counts characters, not bytes. Fifty-one copies of ž are refused with a message
    // giving the count of 51.
    EXPECT_FALSE(model->setData(id, QString(51, QChar(u'ž'))));
    EXPECT_EQ(global->Technology.Meltage, tech.Meltage);
    EXPECT_TRUE(messages.HasPart(TPropertyModel::KodNeplatna, "má 51 znaků"));
    // Fifty copies of ž are taken, although in UTF-8 they are 100 bytes.
    EXPECT_TRUE(model->setData(id, QString(50, QChar(u'ž'))));
    EXPECT_EQ(global->Technology.Meltage, QString(50, QChar(u'ž')).toStdString());
}

TEST_F(BokNastavTest, WhileRunningOnlyWhatTheCalculationDoesNotReadIsTaken) {
    // Because this returns true, every edit sees a running calculation.
    panel->CalculationRunning = [] { return true; };
    const double width = global->Slab.Width;
    for (const QStringList& path : {QStringList{"Brama", "w-šírka bramy [mm]"},
                                    {"Technologie lití", "Licí rychlost [m/min]"},
                                    {"Sekundární chlazení", "1. [l/min]"},
                                    {"Parametry výpočtu", "Časový krok [s]"},
                                    {"Adresáře", "Tmp"},
                                    {"Materiál", "C  [wt%]"}}) {
        messages.Clear();
        const QVariant before = Value(path).data(Qt::EditRole);
        // Builds a different value of the same kind. Strings get another path, and numbers get 0.9
        // × old + 0.3, so 1500 becomes 1350.3 and 0 becomes 0.3.
        const QVariant other = before.typeId() == QMetaType::QString
                                   ? QVariant(QStringLiteral("/jinam"))
                                   : QVariant(before.toDouble() * 0.9 + 0.3);
        // Each edit must fail, the cell's edit value must stay as it was, and KodBehemVypoctu must
        // be logged.
        EXPECT_FALSE(Set(path, other)) << path.join('/').toStdString();
        EXPECT_EQ(Value(path).data(Qt::EditRole), before) << path.join('/').toStdString();
        EXPECT_TRUE(messages.HasCode(TPropertyModel::KodBehemVypoctu));
    }
    EXPECT_EQ(global->Slab.Width, width);
    // The stationary switch, the animation time and the material name are still taken while the
    // calculation runs.
    EXPECT_TRUE(Set({"Parametry", "Stacionární"}, true));
    EXPECT_TRUE(global->Setting.StacionarniKonec.Get());
    EXPECT_TRUE(Set({"Parametry výpočtu", "Čas animace [s]"}, 9));
    EXPECT_EQ(global->Setting.CasAnimace, 9);
    EXPECT_TRUE(Set({"Materiál", "Název"}, QStringLiteral("S235")));
    EXPECT_EQ(global->Material.Nazev(), "S235");
}

TEST_F(BokNastavTest, IdsSwitchIsShownButNotEditable) {
    const QModelIndex ids = Value({"Materiál", "IDS"});
    // The cell lacks ItemIsEditable, and a direct setData is refused as well, so IDSYes stays. The
    // value shows as Ano or Ne.
    EXPECT_FALSE(model->flags(ids) & Qt::ItemIsEditable);
    const bool before = global->Material.IDSYes();
    EXPECT_FALSE(model->setData(ids, !before));
    EXPECT_EQ(global->Material.IDSYes(), before);
    EXPECT_EQ(model->DisplayText(ids), before ? QStringLiteral("Ano") : QStringLiteral("Ne"));
}

TEST_F(BokNastavTest, EditorsFollowTheKindOfValue) {
    // A point separator must make the real-number editor's locale use '.', as checked below.
    global->Setting.DecSep = ".";
    TPropertyDelegate delegate;
    QWidget host;
    const QStyleOptionViewItem option;
    auto editor = [&](const QStringList& path) {
        return delegate.createEditor(&host, option, Value(path));
    };
    auto* real = qobject_cast<QDoubleSpinBox*>(editor({"Brama", "w-šírka bramy [mm]"}));
    ASSERT_NE(real, nullptr);
    // The item's range is checked by the model: the edit keeps a value typed outside it.
    auto* cislo = dynamic_cast<TCisloPole*>(real);
    ASSERT_NE(cislo, nullptr);
    // Min and Max report the width item's range, 100 to 4000 mm.
    EXPECT_EQ(cislo->Min(), 100.0);
    EXPECT_EQ(cislo->Max(), 4000.0);
    EXPECT_EQ(real->locale().decimalPoint(), QStringLiteral("."));
    auto* integer = qobject_cast<QSpinBox*>(editor({"Popis stroje", "Proud číslo"}));
    ASSERT_NE(integer, nullptr);
    auto* choice = qobject_cast<QComboBox*>(editor({"Adresáře", "Des.oddělovač"}));
    ASSERT_NE(choice, nullptr);
    // The decimal separator choice has two entries; the test later picks ','.
    EXPECT_EQ(choice->count(), 2);
    // Booleans also get a combo box, which is set by its Ano text.
    auto* boolean = qobject_cast<QComboBox*>(editor({"Parametry", "Okraj zapiš"}));
    ASSERT_NE(boolean, nullptr);
    ASSERT_NE(qobject_cast<QLineEdit*>(editor({"Soubory", "Stroj"})), nullptr);

    // Through the editors into the model.
    real->setValue(1300.0);
    // setModelData ends in the model's setData, so the slab width setter runs just as for a direct
    // edit.
    delegate.setModelData(real, model, Value({"Brama", "w-šírka bramy [mm]"}));
    EXPECT_DOUBLE_EQ(global->Slab.Width, 1300.0);
    boolean->setCurrentText(QStringLiteral("Ano"));
    delegate.setModelData(boolean, model, Value({"Parametry", "Okraj zapiš"}));
    EXPECT_TRUE(global->Setting.OkrajZapisovat);
    choice->setCurrentText(QStringLiteral(","));
    delegate.setModelData(choice, model, Value({"Adresáře", "Des.oddělovač"}));
    EXPECT_EQ(global->Setting.DecSep, ",");
    // The DecSep just changed to ',' is what the displayed width now uses, so it shows 1300,0.
    EXPECT_EQ(model->DisplayText(Value({"Brama", "w-šírka bramy [mm]"})), QStringLiteral("1300,0"));
}

TEST_F(BokNastavTest, OnTheMainWindowAnEditRefreshesTheSchemaPage) {
    TMain main(*global);
    // After this call the inspector is on the left pager's third tab, the schema is on the right
    // pager's first tab, and ANastaveni is enabled.
    InstallSettingsForms(main, *global);
    QTabWidget* left = main.LeftPager();
    auto* inspector = qobject_cast<TFBokNastav*>(left->widget(2));
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(left->tabText(2), QStringLiteral("Nastavení"));
    auto* schema = qobject_cast<TFSchema*>(main.RightPager()->widget(0));
    ASSERT_NE(schema, nullptr);
    EXPECT_TRUE(main.Action(QStringLiteral("ANastaveni"))->isEnabled());

    const QModelIndex width =
        inspector->Model()->Find({"Brama", "w-šírka bramy [mm]"}).siblingAtColumn(1);
    ASSERT_TRUE(inspector->Model()->setData(width, 1200.0));
    // Right after setData, the schema page's JvLabelWidth text already shows the new width.
    EXPECT_EQ(schema->Text(QStringLiteral("JvLabelWidth")), QStringLiteral("1200,0"));

    // The main window's running flag reaches the inspector, so the 1400 edit is refused and the
    // width stays at 1200.
    main.SetCalculationRunning(true);
    EXPECT_FALSE(inspector->Model()->setData(width, 1400.0));
    main.SetCalculationRunning(false);
    EXPECT_DOUBLE_EQ(global->Slab.Width, 1200.0);
}

TEST_F(BokNastavTest, AnAnimationStepOfZeroIsRefusedWithItsReasonBesideTheEdit) {
    const int pred = global->Setting.CasAnimace;
    TPropertyDelegate delegate;
    QWidget host;
    const QStyleOptionViewItem option;
    const QModelIndex krok = Value({"Parametry výpočtu", "Čas animace [s]"});
    // There are two tries, each with a fresh editor. The model refuses the typed 0 both times and
    // LastRefusal names the 1 to 3600 range, yet only one KodNeplatna is logged in all.
    for (int pokus = 0; pokus < 2; ++pokus) {
        auto* edit = qobject_cast<QSpinBox*>(delegate.createEditor(&host, option, krok));
        ASSERT_NE(edit, nullptr);
        // The editor is loaded with the current animation time before the typing replaces it.
        delegate.setEditorData(edit, krok);
        // Typed as the user does: the edit keeps the 0, the model refuses it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("0"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The spin box's own range admits 0, so the refusal comes only from the model.
        EXPECT_EQ(edit->value(), 0);
        delegate.setModelData(edit, model, krok);
        EXPECT_EQ(global->Setting.CasAnimace, pred);
        EXPECT_TRUE(model->LastRefusal().contains(QStringLiteral("mezi 1 a 3600")))
            << model->LastRefusal().toStdString();
        delete edit;
    }
    EXPECT_EQ(messages.Count(TPropertyModel::KodNeplatna), 1);
}

} // namespace
