// The steel a channel record names is the steel the model takes: the grade of the record
// being applied (channel 143, else 116), not the filtered value an earlier record left in
// channel 143, and with it only that grade's own property tables.
#include "EvalueModel.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace zorvida_test;

namespace {

constexpr int C45 = 12050, S355J2 = 11523, S235JR = 11375;

// A grade row without IDS data.
TDbRow RadekBezDat(int znacka) {
    TDbRow r;
    r.SetInt("ID", 3);
    r.SetString("NAZEV", "Jakost " + std::to_string(znacka));
    r.SetInt("CISELNAJKST", znacka);
    r.SetInt("SKUPINA", 2);
    r.SetString("SOUBOR", "");
    r.SetString("DATA", "");
    return r;
}

// A grade row whose IDS data give 45 W/mK at every temperature.
TDbRow RadekSDaty(int znacka) {
    TDbRow r = RadekBezDat(znacka);
    r.SetString("SOUBOR", std::to_string(znacka) + ".um");
    std::string data = "# IDS\n# C  = 0.150  Si = 0.200  Mn = 0.600\n\n";
    for (int T = 1600; T >= 0; T -= 100)
        data += FormatFixed(T, 8, 1) + " " + FormatFixed(0.7 * T, 10, 3) +
                " 0.7 45 7800 0.1 1e-05 5 " +
                (T == 1500   ? "LIQ"
                 : T == 1400 ? "SOL"
                             : "FCC") +
                "\n";
    r.SetString("DATA", data);
    for (const char* prvek : {"C", "SI", "MN", "P", "S", "CU", "CR", "NI", "AL", "MO", "V", "TI",
                              "B", "CA", "H", "N", "NB", "CO"})
        for (const char* pripona : {"", "_MIN", "_MAX"})
            r.SetDouble(std::string(prvek) + pripona, 0.01);
    return r;
}

// The tables of the steel in force: 30 W/mK at every temperature.
void TabulkyVPlatnosti(ToMaterial& m, int znacka) {
    m.SetZnacka(znacka);
    m.SetIDSYes(true);
    m.SetNteplot(1);
    m.SetTabTeplota(0, 600);
    m.SetTabTeplota(1, 1600);
    m.SetTabVodivost(0, 30);
    m.SetTabVodivost(1, 30);
}

} // namespace

TEST(GradeOfTheRecordInForce, ARecordOfCurrentValuesNamesItsOwnGrade) {
    struct TPripad {
        const char* Nazev;
        double Predchozi143; // filtered, left by a result read before
        double K143, K116;   // the record applied as current values
        int Znacka;
    } pripady[] = {
        {"grade in 143", C45, S355J2, S355J2, S355J2},
        {"no grade in 143: 116", C45, 0, S235JR, S235JR},
        {"a result record (filtered and current alike)", S355J2, S355J2, 0, S355J2},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        TModel m;
        m.K(143).SetFiltrovany(p.Predchozi143);
        m.K(143).SetAktualni(p.K143);
        m.K(116).SetAktualni(p.K116);
        TEvalue(m.Vazby()).ChannelsToModel();
        EXPECT_EQ(m.Material.Znacka(), p.Znacka);
        EXPECT_EQ(m.Material.Nazev(), std::to_string(p.Znacka));
    }
}

TEST(GradeOfTheRecordInForce, AnotherGradeWithoutTablesTakesTheFormulas) {
    TModel m;
    m.Db.tables["MATERIAL"] = {RadekBezDat(S355J2)};
    TabulkyVPlatnosti(m.Material, C45);
    m.K(143).SetAktualni(S355J2);
    TEvalue(m.Vazby(true)).ChannelsToModel();
    EXPECT_EQ(m.Material.Znacka(), S355J2);
    // Not C45's 30 W/mK: the conductivity of the record's composition.
    EXPECT_FALSE(m.Material.IDSYes());
    EXPECT_DOUBLE_EQ(m.Material.GetVodivost(1000), m.Material.ComputeVodivost(1000));
    EXPECT_NE(m.Material.GetVodivost(1000), 30.0);
}

// Reading the records of a grade again and again gives the steel one set of properties: the
// grade in force keeps its tables or formulas as the case has them, though the database
// holds the grade's tables; another grade takes its own tables, or the formulas.
TEST(GradeOfTheRecordInForce, ReadingRecordsAgainKeepsOneSetOfProperties) {
    enum class TVlastnosti { Vzorce, Tabulky30, Tabulky45 };
    struct TPripad {
        const char* Nazev;
        bool TabulkyPredem; // the steel in force has 30 W/mK tables, else the formulas
        int Zaznam;         // the record's grade; the steel in force is C45
        bool SDatabazi;     // the database holds both grades with 45 W/mK tables
        TVlastnosti Ocekavano;
    } pripady[] = {
        {"the grade in force with the formulas", false, C45, true, TVlastnosti::Vzorce},
        {"the grade in force with its tables", true, C45, true, TVlastnosti::Tabulky30},
        {"another grade with its tables", true, S355J2, true, TVlastnosti::Tabulky45},
        {"another grade, formulas before", false, S355J2, true, TVlastnosti::Tabulky45},
        {"another grade, no database", true, S355J2, false, TVlastnosti::Vzorce},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        TModel m;
        m.Db.tables["MATERIAL"] = {RadekSDaty(C45), RadekSDaty(S355J2)};
        if (p.TabulkyPredem)
            TabulkyVPlatnosti(m.Material, C45);
        else
            m.Material.SetZnacka(C45);
        m.K(143).SetAktualni(p.Zaznam);
        for (int cteni = 1; cteni <= 2; ++cteni) {
            SCOPED_TRACE(cteni);
            TEvalue(m.Vazby(p.SDatabazi)).ChannelsToModel();
            EXPECT_EQ(m.Material.Znacka(), p.Zaznam);
            EXPECT_EQ(m.Material.IDSYes(), p.Ocekavano != TVlastnosti::Vzorce);
            const double vodivost = m.Material.GetVodivost(1000);
            switch (p.Ocekavano) {
            case TVlastnosti::Vzorce:
                EXPECT_DOUBLE_EQ(vodivost, m.Material.ComputeVodivost(1000));
                break;
            case TVlastnosti::Tabulky30:
                EXPECT_DOUBLE_EQ(vodivost, 30.0);
                break;
            case TVlastnosti::Tabulky45:
                EXPECT_DOUBLE_EQ(vodivost, 45.0);
                break;
            }
        }
    }
}

TEST(GradeOfTheRecordInForce, TheGradeInForceKeepsItsTables) {
    TModel m; // the database does not hold the grade: its tables came from a file
    TabulkyVPlatnosti(m.Material, C45);
    m.K(143).SetAktualni(C45);
    TEvalue(m.Vazby(true)).ChannelsToModel();
    EXPECT_TRUE(m.Material.IDSYes());
    EXPECT_DOUBLE_EQ(m.Material.GetVodivost(1000), 30.0);
}

// The heat follows the same rule: a demo record after a loaded result whose heat id was no
// number names its own heat, not the loaded file.
TEST(GradeOfTheRecordInForce, ARecordOfCurrentValuesNamesItsOwnHeat) {
    TModel m;
    m.Pole.FileName = "/data/A-17.5.DAT";
    m.Technology.Meltage = "A-17";
    m.K(3).SetFiltrovany(TEvalue::NeniCislo);
    m.K(3).SetAktualni(4711);
    TEvalue(m.Vazby()).ChannelsToModel();
    EXPECT_EQ(m.Technology.Meltage, "4711");
}
