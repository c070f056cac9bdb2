// The material editor against the model database of the demo casting case: what its OK
// confirms is there again after a restart, a grade chosen brings its own phase
// temperatures into the fields and the settings file, and the enthalpy carries the unit of
// its values.
#include "app/UFMaterial.h"

#include "EditorTestSupport.h"
#include "platform/IniStore.h"
#include "support/Psani.h"

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QTableWidget>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class MaterialKeptTest : public EditorTest {
protected:
    // The editor whose OK stores the material through the model database.
    std::unique_ptr<TFMaterial> Editor() {
        return std::make_unique<TFMaterial>(*global, &module->Db(), [this] {
            module->MarkChanged("Material");
            return true;
        });
    }
    // Chooses the grade of the steel-grade list with the given number.
    static void VyberJakost(TFMaterial& f, int znacka) {
        QTableWidget* jakosti = f.Jakosti();
        int radek = -1;
        for (int r = 0; r < jakosti->rowCount(); ++r)
            if (jakosti->item(r, 0)->data(Qt::UserRole).toInt() == znacka)
                radek = r;
        ASSERT_GE(radek, 0);
        jakosti->setCurrentCell(radek, 0);
    }
};

TEST_F(MaterialKeptTest, TheMaterialEditorsOkSurvivesARestart) {
    double vodivost = 0;
    {
        const auto editor = Editor();
        TFMaterial& f = *editor;
        ASSERT_NO_FATAL_FAILURE(VyberJakost(f, 11375));
        ASSERT_TRUE(f.Kopie().IDSYes());
        f.LatentniEdit()->setValue(255555.5);
        f.OkClick();
        ASSERT_EQ(f.result(), QDialog::Accepted);
        vodivost = global->Material.InterpolVodivost(1560.0);
    }
    ASSERT_GT(std::abs(vodivost - global->Material.ComputeVodivost(1560.0)), 5.0);
    const std::string soubor = global->Material.FileName();
    const int skupina = global->Material.SkupinaOceli();

    module.reset();
    global.reset();
    global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
    module = ConnectModelDatabase(*global);
    ASSERT_TRUE(module->Connected());

    ToMaterial& m = global->Material;
    EXPECT_EQ(m.Latentni(), 255555.5);
    EXPECT_TRUE(m.IDSYes());
    EXPECT_EQ(m.FileName(), soubor);
    EXPECT_EQ(m.Znacka(), 11375);
    EXPECT_EQ(m.SkupinaOceli(), skupina);
    EXPECT_EQ(m.InterpolVodivost(1560.0), vodivost);
    // And the editor opens on it.
    TFMaterial f(*global, &module->Db());
    EXPECT_TRUE(f.TypDat(1)->isChecked());
    EXPECT_EQ(f.LatentniEdit()->value(), 255555.5);
}

// The grade file chosen last is kept in the settings while the formulas are in force: a
// plain OK after a restart leaves the settings file as it was.
TEST_F(MaterialKeptTest, APlainOkWithTheFormulasInForceKeepsTheGradeFile) {
    std::string soubor;
    {
        const auto editor = Editor();
        TFMaterial& f = *editor;
        ASSERT_NO_FATAL_FAILURE(VyberJakost(f, 11375));
        soubor = f.Kopie().FileName();
        ASSERT_FALSE(soubor.empty());
        f.TypDat(0)->click();
        f.OkClick();
        ASSERT_EQ(f.result(), QDialog::Accepted);
    }
    module.reset();
    global.reset();
    global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
    module = ConnectModelDatabase(*global);
    ASSERT_TRUE(module->Connected());
    EXPECT_FALSE(global->Material.IDSYes());
    EXPECT_EQ(global->Material.FileName(), soubor);

    const std::string ini = ReadFileBytes(global->Storage().File());
    ASSERT_NE(ini.find("FileName=" + soubor), std::string::npos);
    const auto editor = Editor();
    editor->OkClick();
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(ReadFileBytes(global->Storage().File()), ini);
}

TEST_F(MaterialKeptTest, AGradeChosenShowsAndStoresItsOwnPhaseTemperatures) {
    const auto editor = Editor();
    TFMaterial& f = *editor;
    const double likvidusPred = f.LikvidusEdit()->value();
    ASSERT_NO_FATAL_FAILURE(VyberJakost(f, 11375));
    // The grade's composition gives the phase temperatures, not the previous steel's.
    ToMaterial vzor = f.Kopie();
    const double likvidus = vzor.GetTlikvidus();
    const double solidus = vzor.GetTSolidus();
    EXPECT_NE(likvidus, likvidusPred);
    // Shown to a tenth of a degree.
    EXPECT_NEAR(f.LikvidusEdit()->value(), likvidus, 0.05);
    EXPECT_NEAR(f.SolidusEdit()->value(), solidus, 0.05);
    f.OkClick();
    TIniStore ulozeny(global->Storage().File());
    ASSERT_TRUE(ulozeny.Load());
    ulozeny.SetPath("INI\\Material");
    EXPECT_EQ(ulozeny.ReadInteger("Jakost", 0), 11375);
    EXPECT_DOUBLE_EQ(ulozeny.ReadFloat("TLiquidus", 0), likvidus);
    EXPECT_DOUBLE_EQ(ulozeny.ReadFloat("TSolidus", 0), solidus);
}

// The values the settings file and the model database both hold agree after every OK and the
// exit (the phase temperatures recomputed from a new composition among them), so that a
// plain OK after a restart changes neither.
TEST_F(MaterialKeptTest, TheSettingsFileAndTheDatabaseAgreeAfterEveryOk) {
    struct TZmena {
        const char* Nazev;
        std::function<void(TFMaterial&)> Proved;
    };
    const auto prvek = [](TPrvek e, const char* text) {
        return [e, text](TFMaterial& f) { Napis(f.PrvekEdit(e), QString::fromLatin1(text)); };
    };
    const TZmena zmeny[] = {
        {"C 0.45", prvek(TPrvek::C, "0.45")},
        {"Si 0.9", prvek(TPrvek::Si, "0.9")},
        {"Mn 1.4", prvek(TPrvek::Mn, "1.4")},
        {"Ni 2", prvek(TPrvek::Ni, "2")},
        {"group", [](TFMaterial& f) { Napis(f.SkupinaEdit(), QStringLiteral("3")); }},
        {"grade 11375", [](TFMaterial& f) { VyberJakost(f, 11375); }},
    };
    // Settings file key (section, key) and the column of TOCEL that hold the same value.
    struct TDvojice {
        const char* Sekce;
        std::string Klic, Sloupec;
    };
    std::vector<TDvojice> dvojice = {{"INI\\Material", "Nazev", "NAZEV"},
                                     {"INI\\Material", "Jakost", "CISELNAJKST"},
                                     {"INI\\Material", "SkupinaOceli", "SKUPINA"},
                                     {"INI\\Material", "TLiquidus", "TLIKVIDUS"},
                                     {"INI\\Material", "TSolidus", "TSOLIDUS"}};
    for (TPrvek e : PoradiSlozeni) {
        std::string sloupec = SymbolPrvku(e);
        for (char& c : sloupec)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        dvojice.push_back({"INI\\MaterialCompound", SymbolPrvku(e), sloupec});
    }
    const auto restart = [this] {
        module.reset();
        global.reset();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        module = ConnectModelDatabase(*global);
        ASSERT_TRUE(module->Connected());
    };
    for (const TZmena& z : zmeny) {
        SCOPED_TRACE(z.Nazev);
        {
            const auto editor = Editor();
            ASSERT_NO_FATAL_FAILURE(z.Proved(*editor));
            editor->OkClick();
            ASSERT_EQ(editor->result(), QDialog::Accepted);
        }
        ASSERT_NO_FATAL_FAILURE(restart()); // exit and start again
        const TDbRows radky = Rows("TOCEL");
        ASSERT_EQ(radky.size(), 1u);
        const TDbRow& radek = radky.front();
        TIniStore ini(global->Storage().File());
        ASSERT_TRUE(ini.Load());
        for (const TDvojice& d : dvojice) {
            SCOPED_TRACE(d.Klic);
            ini.SetPath(d.Sekce);
            ASSERT_TRUE(ini.HasKey(d.Klic));
            if (d.Sloupec == "NAZEV") {
                EXPECT_EQ(ini.ReadString(d.Klic, ""), radek.GetString(d.Sloupec));
            } else {
                EXPECT_EQ(ini.ReadFloat(d.Klic, -1), radek.GetDouble(d.Sloupec));
            }
        }
        // A plain OK now changes nothing, in the file or in the database.
        const std::string souborPred = ReadFileBytes(global->Storage().File());
        {
            const auto editor = Editor();
            editor->OkClick();
            ASSERT_EQ(editor->result(), QDialog::Accepted);
        }
        EXPECT_EQ(ReadFileBytes(global->Storage().File()), souborPred);
        ASSERT_NO_FATAL_FAILURE(restart());
        const TDbRows po = Rows("TOCEL");
        ASSERT_EQ(po.size(), 1u);
        for (const TDvojice& d : dvojice) {
            if (d.Sloupec != "NAZEV") {
                EXPECT_EQ(po.front().GetDouble(d.Sloupec), radek.GetDouble(d.Sloupec)) << d.Klic;
            }
        }
    }
}

TEST_F(MaterialKeptTest, TheEnthalpyIsLabelledWithTheUnitOfItsValues) {
    TFMaterial f(*global, &module->Db());
    EXPECT_EQ(f.TabulkaVlastnosti()->item(1, 2)->text(), QStringLiteral("[J/kg]"));
}

} // namespace
