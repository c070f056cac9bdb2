// What one editor's OK saves is saved in one transaction: when the database refuses the
// write of the second of its tables, the first keeps its rows too. And a database whose
// current-steel table lacks the oxygen column (one the program may not reshape) still
// keeps the steel, saying once that the column is missing.
#include "app/UFSekundarni.h"
#include "app/UFStroj.h"
#include "app/UfMould.h"

#include "EditorTestSupport.h"
#include "model/UoDef.h"

#include <functional>

namespace {

class OneOkOneTransactionTest : public EditorTest {
protected:
    // Every write of the table ends in a database exception.
    void RefuseWritesOf(const std::string& table) {
        std::string error;
        ASSERT_TRUE(module->Database().ExecuteScript(
            {"CREATE EXCEPTION ZAPIS_ODMITNUT 'zápis odmítnut'"}, error))
            << error;
        ASSERT_TRUE(module->Database().ExecuteScript(
            {"CREATE TRIGGER ODMITNI_ZAPIS FOR " + table +
             " BEFORE INSERT OR UPDATE OR DELETE AS BEGIN EXCEPTION ZAPIS_ODMITNUT; END"},
            error))
            << error;
    }
};

// An editor whose OK writes two tables: a change to the model reaching both, and the OK
// (with the exit's write-back where the editor leaves the saving to it).
struct TDveTabulky {
    const char* Editor;
    const char* Prvni;
    const char* Druha;
    std::function<void(TDataGlobal&)> Zmena;
    std::function<void(TDataGlobal&, std::shared_ptr<TDMFIB>&)> Ok;
};

const TDveTabulky kDveTabulky[] = {
    {"machine", "STROJ", "SEGMENTY",
     [](TDataGlobal& g) {
         g.Stroj.Name = "Přestavěný stroj";
         g.Stroj.KotaEnd[0] += 1.5;
     },
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFStroj f(g, m.get(), [] { return false; });
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"mould", "KRYSTALIZATOR", "KRYSTALIZATOR_ROZ",
     [](TDataGlobal& g) {
         g.Mould.PrutokVr += 10.5;
         g.Mould.RozlozeniBod[1][1][0] += 0.125;
     },
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFMould f(g, m.get(), [] { return false; });
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
         m->SaveModel();
     }},
    {"secondary cooling", "SEKUNDAR", "TECHNOLOGIE",
     [](TDataGlobal& g) {
         g.SekudarniChlazeni.GetItem(0).SetPrutok(g.SekudarniChlazeni.GetItem(0).GetPrutok() + 7.25);
         g.SekudarniChlazeni.Tvody += 2.5;
     },
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFSekundarni f(g, m.get());
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
};

class TwoTablesOfOneOkTest : public OneOkOneTransactionTest,
                             public ::testing::WithParamInterface<TDveTabulky> {};

TEST_P(TwoTablesOfOneOkTest, ARefusedSecondTableLeavesTheFirstAsItWas) {
    const TDveTabulky& e = GetParam();
    {
        const TDbRows prvni = Rows(e.Prvni);
        const TDbRows druha = Rows(e.Druha);
        ASSERT_FALSE(prvni.empty());
        RefuseWritesOf(e.Druha);
        e.Zmena(*global);
        messages.Clear();
        e.Ok(*global, module);
        EXPECT_TRUE(messages.HasCode(514));
        const TDbRows poPrvni = Rows(e.Prvni);
        ASSERT_EQ(poPrvni.size(), prvni.size());
        for (std::size_t i = 0; i < prvni.size(); ++i)
            EXPECT_EQ(poPrvni[i].Columns(), prvni[i].Columns()) << e.Prvni << " row " << i;
        const TDbRows poDruhe = Rows(e.Druha);
        ASSERT_EQ(poDruhe.size(), druha.size());
        for (std::size_t i = 0; i < druha.size(); ++i)
            EXPECT_EQ(poDruhe[i].Columns(), druha[i].Columns()) << e.Druha << " row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, TwoTablesOfOneOkTest, ::testing::ValuesIn(kDveTabulky),
                         [](const ::testing::TestParamInfo<TDveTabulky>& info) {
                             std::string name = info.param.Editor;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// Without the column O the steel is written all the same, O left out, and the missing
// column is said once however often the steel is saved.
TEST_F(OneOkOneTransactionTest, ASteelTableWithoutOxygenStillKeepsTheSteel) {
    std::string error;
    ASSERT_TRUE(module->Database().ExecuteScript({"ALTER TABLE TOCEL DROP O"}, error)) << error;
    ToMaterial& m = global->Material;
    messages.Clear();
    for (double uhlik : {0.0625, 0.1875}) {
        m.SetPrvek(TPrvek::C, uhlik);
        m.SetPrvek(TPrvek::O, 0.0035);
        EXPECT_TRUE(m.SaveToDB(module->Db(), &error)) << error;
        LogHlaseni(1, "mezi dvěma zápisy");
        const TDbRows rows = Rows("TOCEL");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].GetDouble("C"), uhlik);
        EXPECT_FALSE(rows[0].Has("O"));
    }
    EXPECT_EQ(messages.Count(713), 1);
    EXPECT_FALSE(messages.HasCode(514));
    EXPECT_EQ(m.Prvek(TPrvek::O), 0.0035);
}

} // namespace
