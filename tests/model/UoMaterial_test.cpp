/*
 * Checks ToMaterial with gtest: formula values and derived temperatures, quality classes,
 * composition range checks, display and solver tables, IDS data from files and database rows, and
 * saving to the TOCEL table and an INI store. Each test builds its own ToMaterial and reads logged
 * codes and texts through TMessageCapture, while TTempFolder and TMemoryDb give it private files
 * and tables. Several expectations depend on call order: the solidus is asserted with and without
 * a prior GetTlikvidus call, so it reads whatever liquidus is stored at that moment. Loaders are
 * also checked for what they leave unchanged when they fail.
 */
#include "model/UoMaterial.h"

#include "platform/IniStore.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using E = TPrvek;

namespace {

// IDS text: two header lines, one empty line, data from 1600 °C down to `nejnizsi` in
// 10-degree steps. Enthalpy 0.7·T kJ/kg, specific heat 0.7 kJ/kgK, conductivity 20 + T/100,
// density 8000 - T/2. "LIQ" on 1520 and 1510 (the lower wins), "SOL" on 1480.
std::string IdsText(int nejnizsi = 590) {
    // The second header line carries the composition the loaders read (C 0.18, Mn 1.2, Cr 0.05);
    // every element it does not name reads back as 0.
    std::string s = "# IDS zkousebni jakost\n# C  = 0.180  Si = 0.250  Mn = 1.200  Cr = 0.050\n\n";
    // With the default lowest value 590 this gives (1600 - 590) / 10 + 1 = 102 data rows, the
    // Nteplot the load tests expect; IdsText(1000) gives 61.
    for (int T = 1600; T >= nejnizsi; T -= 10) {
        // The label is the ninth field; 1500 and the rows below 1510 other than 1480 get FCC.
        std::string label = T > 1520 ? "L" : T >= 1510 ? "LIQ" : T == 1480 ? "SOL" : "FCC";
        // The loaders read the enthalpy and specific heat fields in kJ and hold them in J, so 0.7
        // · 590 = 413.000 reads back as 413000; the fixed fields 0.100, 1.2e-05 and 5.000 come
        // back as contraction, alpha and viscosity.
        s += FormatFixed(T, 8, 1) + " " + FormatFixed(0.7 * T, 10, 3) + " " +
             FormatFixed(0.7, 6, 3) + " " + FormatFixed(20.0 + T / 100.0, 8, 3) + " " +
             FormatFixed(8000.0 - T / 2.0, 8, 2) + "  0.100  1.2e-05  5.000  " + label + "\n";
    }
    return s;
}

// Builds one MATERIAL row: `id` is what LoadZnacka returns, and `znacka` is the CISELNAJKST value
// it searches for.
TDbRow RadekZnacky(int id, int znacka, const std::string& soubor, const std::string& data) {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetString("NAZEV", "Jakost " + std::to_string(znacka));
    r.SetInt("CISELNAJKST", znacka);
    r.SetInt("SKUPINA", 3);
    r.SetString("SOUBOR", soubor);
    r.SetString("DATA", data);
    // The listed elements get 0.01, 0.02, 0.03 and so on in list order, their _MIN half of that
    // and _MAX double, so P, the fourth, has 0.04, 0.02 and 0.08.
    double v = 0.01;
    for (const char* col : {"C", "SI", "MN", "P", "S", "CU", "CR", "NI", "AL", "MO", "V", "TI", "B",
                            "CA", "H", "N", "NB"}) {
        r.SetDouble(col, v);
        r.SetDouble(std::string(col) + "_MIN", v / 2);
        r.SetDouble(std::string(col) + "_MAX", v * 2);
        v += 0.01;
    }
    // CO is set outside the loop with a value of 7.0 that would stand out if read; LoadZnacka
    // takes CO_MIN and CO_MAX but leaves Co_IDS at 0.
    r.SetDouble("CO", 7.0);
    r.SetDouble("CO_MIN", 0.001);
    r.SetDouble("CO_MAX", 0.002);
    return r;
}

// ---------------------------------------------------------------------------------------

struct CiselnyPripad {
    const char* nazev;
    std::function<double(ToMaterial&)> hodnota;
    double ocekavano;
    double tolerance;
};

TEST(UoMaterial, NumericEdgeCases) {
    auto bezUhliku = [](ToMaterial& m) { m.SetC(0.0); };
    // The enthalpy cases show GetEntalpie summing c at each whole temperature from 1 up to T
    // rounded half to even: 0.4 rounds to 0 and sums nothing, 2.5 rounds to 2, and 3.5 rounds to
    // 4, giving 4 · 477.11125 + 0.192 · (1 + 2 + 3 + 4). ComputeLatentni returns 283127.45 while
    // Latentni stays 267900, so computing does not store.
    const std::vector<CiselnyPripad> pripady = {
        {"liquidus of the default steel", [](ToMaterial& m) { return m.GetTlikvidus(); }, 1517.5825,
         1e-9},
        {"solidus of the default steel",
         [](ToMaterial& m) {
             // Without this call the solidus would be taken against the stored liquidus of a fresh
             // object, 1536, instead of 1517.5825.
             m.GetTlikvidus();
             return m.GetTSolidus();
         },
         1492.8135, 1e-9},
        {"carbon equivalent", [](ToMaterial& m) { return m.GetCekvivalent(); }, 0.1805, 1e-12},
        {"carbon term at the break", [](ToMaterial&) { return ComputeTlikvidusC(0.5); }, 44.0, 0},
        {"carbon term above the break", [](ToMaterial&) { return ComputeTlikvidusC(1.0); }, 82.0,
         0},
        {"carbon term below the break", [](ToMaterial&) { return ComputeTlikvidusC(0.25); }, 22.0,
         0},
        {"C = 0: liquidus from the nominal zeros",
         [&](ToMaterial& m) {
             bezUhliku(m);
             return m.GetTlikvidus();
         },
         1535.6, 1e-9},
        {"C = 0: solidus 20 K below the liquidus",
         [&](ToMaterial& m) {
             // The result is 1535.6 - 20 = 1515.6, measured from the liquidus just computed.
             bezUhliku(m);
             m.GetTlikvidus();
             return m.GetTSolidus();
         },
         1515.6, 1e-9},
        {"C = 0: solidus against the stale liquidus 1536",
         [&](ToMaterial& m) {
             // With no GetTlikvidus call the stored 1536 is used, so the result is 1536 - 20 =
             // 1516.
             bezUhliku(m);
             return m.GetTSolidus();
         },
         1516.0, 1e-9},
        {"negative carbon equivalent gives C",
         [](ToMaterial& m) {
             // Clearing the whole composition leaves only C 0.1 and Cr 5.0, so the equivalent
             // would fall below zero and GetCekvivalent returns C itself.
             m.SetSlozeni(TSlozeni{});
             m.SetC(0.1);
             m.SetCr(5.0);
             return m.GetCekvivalent();
         },
         0.1, 0},
        {"latent heat", [](ToMaterial& m) { return m.ComputeLatentni(); }, 283127.45, 1e-6},
        {"specific heat 1000", [](ToMaterial& m) { return m.GetKapacita(1000); }, 669.11125, 1e-9},
        {"conductivity 1000", [](ToMaterial& m) { return m.GetVodivost(1000); }, 30.464425, 1e-9},
        {"density 1000", [](ToMaterial& m) { return m.GetHustota(1000); }, 7800.0, 0},
        {"enthalpy 1000", [](ToMaterial& m) { return m.GetEntalpie(1000); }, 573207.25, 1e-6},
        {"specific heat 20", [](ToMaterial& m) { return m.GetKapacita(20); }, 480.95125, 1e-9},
        {"enthalpy 20", [](ToMaterial& m) { return m.GetEntalpie(20); }, 9582.545, 1e-8},
        {"density mid mushy", [](ToMaterial& m) { return m.GetHustota(1505.198); }, 7390.0145,
         1e-4},
        {"conductivity mid mushy", [](ToMaterial& m) { return m.GetVodivost(1505.198); }, 29.5267,
         1e-4},
        {"specific heat mid mushy", [](ToMaterial& m) { return m.GetKapacita(1505.198); }, 803.0546,
         1e-4},
        {"density 1550", [](ToMaterial& m) { return m.GetHustota(1550); }, 6980.0031, 1e-9},
        {"conductivity 1550", [](ToMaterial& m) { return m.GetVodivost(1550); }, 26.0, 0},
        {"specific heat 1550", [](ToMaterial& m) { return m.GetKapacita(1550); }, 840.0, 0},
        {"enthalpy 1600", [](ToMaterial& m) { return m.GetEntalpie(1600); }, 1298593.85, 1e-2},
        {"enthalpy 0.4 sums nothing", [](ToMaterial& m) { return m.GetEntalpie(0.4); }, 0.0, 0},
        // c(T) = 0.192·T + 477.11125 in the solid: c(1) + c(2).
        {"enthalpy 2.5 sums 1 and 2", [](ToMaterial& m) { return m.GetEntalpie(2.5); },
         2 * 477.11125 + 0.192 * 3, 1e-9},
        {"enthalpy 3.5 rounds to even 4", [](ToMaterial& m) { return m.GetEntalpie(3.5); },
         4 * 477.11125 + 0.192 * 10, 1e-9},
        {"stored latent heat unchanged", [](ToMaterial& m) { return m.Latentni(); }, 267900.0, 0},
    };
    for (const CiselnyPripad& p : pripady) {
        // A new object per case keeps SetC calls and stored liquidus values from reaching the next
        // case.
        ToMaterial m;
        EXPECT_NEAR(p.hodnota(m), p.ocekavano, p.tolerance) << p.nazev;
    }
}

// Each limit counts as reached at the exact value: Mn 2.0, Si 1.0, Ni 0.25, Cr 0.7 or Mo 0.2 alone
// makes special steel, while Mn 1.99 or Ni 0.24 stays carbon steel.
TEST(UoMaterial, QualityThresholdsAreInclusive) {
    struct Pripad {
        E prvek;
        double hodnota;
        TQuality ocekavano;
    };
    const Pripad pripady[] = {
        {E::Mn, 2.0, TQuality::SpecialSteel},  {E::Si, 1.0, TQuality::SpecialSteel},
        {E::Ni, 0.25, TQuality::SpecialSteel}, {E::Cr, 0.7, TQuality::SpecialSteel},
        {E::Mo, 0.2, TQuality::SpecialSteel},  {E::Mn, 1.99, TQuality::CarbonSteel},
        {E::Ni, 0.24, TQuality::CarbonSteel}};
    for (const Pripad& p : pripady) {
        ToMaterial m;
        // A fresh object has no stored class until GetQuality runs and stores what it returns.
        EXPECT_EQ(m.StoredQuality(), TQuality::none);
        m.SetPrvek(p.prvek, p.hodnota);
        EXPECT_EQ(m.GetQuality(), p.ocekavano) << SymbolPrvku(p.prvek) << " " << p.hodnota;
        EXPECT_EQ(m.StoredQuality(), p.ocekavano);
    }
    // Cr and Mo each sit just under their own limits, and together they still give carbon steel.
    ToMaterial m;
    m.SetCr(0.69);
    m.SetMo(0.19);
    EXPECT_EQ(m.GetQuality(), TQuality::CarbonSteel);
}

// The default composition lies outside the default ranges for fourteen elements, so a check logs
// one code for each, in range order; 674 is absent because default Co is within its range.
TEST(UoMaterial, FreshCheckSlozeniLogsFourteenCodes) {
    ToMaterial m;
    TMessageCapture log;
    m.CheckSlozeni();
    EXPECT_EQ(log.Codes(), (std::vector<int>{666, 667, 668, 669, 670, 671, 672, 673, 675, 676, 677,
                                            678, 679, 680}));
    // Code 666 is the carbon message and the eighth, 673, the chromium one.
    EXPECT_EQ(log.Messages().front().second, "Složení uhlíku mimo rozsah");
    EXPECT_EQ(log.Messages()[7].second, "Složení chrómu mimo rozsah");
    // These five stay ready after the check, while C, Cr and V, which were logged, are cleared.
    for (E e : {E::Co, E::Ca, E::B, E::O, E::H})
        EXPECT_TRUE(m.PrvekReady(e)) << SymbolPrvku(e);
    for (E e : {E::C, E::Cr, E::V})
        EXPECT_FALSE(m.PrvekReady(e)) << SymbolPrvku(e);
}

TEST(UoMaterial, CheckSlozeniWithinRangeResetsFlagsAndCobaltOrder) {
    ToMaterial m;
    // Setting both bounds to the current value places every checked element exactly on its limits,
    // which must still count as in range.
    for (E e : PoradiRozsahu) {
        m.SetPrvekMin(e, m.Prvek(e));
        m.SetPrvekMax(e, m.Prvek(e)); // bounds are inclusive
    }
    // Cleared by hand; an in-range check must set it again.
    m.SetPrvekReady(E::C, false);
    // Code 674 follows 673, so Co is checked right after Cr.
    m.SetCo(0.5); // above Co_max, checked right after Cr
    // Cr now differs from the bound set just above it, which gives code 673.
    m.SetCr(1.0);
    TMessageCapture log;
    m.CheckSlozeni();
    EXPECT_EQ(log.Codes(), (std::vector<int>{673, 674}));
    EXPECT_TRUE(m.C_ready());
    EXPECT_FALSE(m.Co_ready());
    EXPECT_EQ(m.Co(), 0.5); // nothing is changed by the check
}

// CopySlozeniIDS copies every IDS value in PoradiSlozeni into the working composition but leaves
// Co as it was.
TEST(UoMaterial, CopySlozeniIDSLeavesCobalt) {
    ToMaterial m;
    for (E e : PoradiRozsahu)
        m.SetPrvekIDS(e, 1.0 + static_cast<int>(e));
    m.SetCo(0.33);
    m.CopySlozeniIDS();
    for (E e : PoradiSlozeni)
        EXPECT_EQ(m.Prvek(e), 1.0 + static_cast<int>(e)) << SymbolPrvku(e);
    EXPECT_EQ(m.Co(), 0.33);
}

// Fields are split on runs of spaces and tabs, so index 1 is "12.5" even after "\t "; an index
// past the last field or an empty line gives "".
TEST(UoMaterial, ExtractWord) {
    const std::string line = "1600.0\t 12.5   x LIQ";
    EXPECT_EQ(ExtractWord(line, 0), "1600.0");
    EXPECT_EQ(ExtractWord(line, 1), "12.5");
    EXPECT_EQ(ExtractWord(line, 3), "LIQ");
    EXPECT_EQ(ExtractWord(line, 4), "");
    EXPECT_EQ(ExtractWord("", 0), "");
}

// ---------------------------------------------------------------------------------------
// Tables

TEST(UoMaterial, DisplayTableFromPolynomials) {
    ToMaterial m;
    // Both settings are overridden: ComputeTabulky clears IDSYes and resets Nteplot to 1000.
    m.SetNteplot(5);
    m.SetIDSYes(true);
    m.ComputeTabulky();
    EXPECT_FALSE(m.IDSYes());
    ASSERT_EQ(m.Nteplot(), 1000);
    // Rows 0 to 1000 run from 600 to 1600 in 1 K steps, so row 700 is 600 + 700 = 1300.
    EXPECT_EQ(m.GetTabTeplota(0), 600.0);
    EXPECT_NEAR(m.GetTabVodivost(0), 36.4112852, 1e-7);
    EXPECT_NEAR(m.GetTabKapacita(0), 728.0533564, 1e-7);
    EXPECT_NEAR(m.GetTabHustota(0), 7662.8464, 1e-7);
    EXPECT_NEAR(m.GetTabEntalpie(0), 365648.99856, 1e-4);
    EXPECT_EQ(m.GetTabTeplota(1000), 1600.0);
    EXPECT_NEAR(m.GetTabVodivost(1000), 36.1083712, 1e-7);
    EXPECT_NEAR(m.GetTabKapacita(1000), 758.9984684, 1e-7);
    EXPECT_NEAR(m.GetTabHustota(1000), 7194.5184, 1e-7);
    EXPECT_NEAR(m.GetTabEntalpie(1000), 1362780.1743, 1e-3);
    EXPECT_EQ(m.GetTabTeplota(700), 1300.0);
}

TEST(UoMaterial, InterpolationRowsAndEnds) {
    ToMaterial m;
    // Nteplot is the index of the last row in use, so 1 means rows 0 and 1.
    m.SetNteplot(1);
    m.SetTabTeplota(0, 600);
    m.SetTabKapacita(0, 1.0);
    m.SetTabTeplota(1, 700);
    m.SetTabKapacita(1, 2.0);
    m.SetTabKapacita(2, 99.0); // beyond Nteplot: ignored
    // Inside the rows the value is linear, e.g. 675 gives 1 + 75/100 · (2 - 1) = 1.75; below 600
    // or above 700 it holds the end values.
    const std::pair<double, double> pripady[] = {{650, 1.5}, {500, 1.0}, {700, 2.0},
                                                 {800, 2.0}, {600, 1.0}, {675, 1.75}};
    for (auto [T, y] : pripady)
        EXPECT_DOUBLE_EQ(m.InterpolKapacita(T), y) << T;
    // Reading past Nteplot, or at -1, gives 0, and a label there gives "".
    EXPECT_EQ(m.GetTabKapacita(2), 0.0);
    EXPECT_EQ(m.GetTabKapacita(-1), 0.0);
    EXPECT_EQ(m.GetTabZnacka(2), "");
    // With a single row every temperature returns row 0.
    m.SetNteplot(0);
    for (double T : {0.0, 600.0, 650.0, 2000.0})
        EXPECT_EQ(m.InterpolKapacita(T), 1.0) << T;
}

// SolverTables gives 1602 entries per table, indices 0 to 1601; the end entries copy their
// neighbours, and Hv starts at 0 and rises strictly through 1600.
TEST(UoMaterial, SolverTablesEndRulesAndKnownValues) {
    ToMaterial m;
    const TSolverMaterialTables t = m.SolverTables();
    // The object itself is not changed by building the tables.
    EXPECT_EQ(m.StoredTlikvidus(), 1536.0);
    ASSERT_EQ(t.Hv.size(), 1602u);
    ASSERT_EQ(t.Kapacita.size(), 1602u);
    for (const std::vector<double>* v : {&t.Kapacita, &t.Vodivost, &t.Hustota}) {
        EXPECT_EQ((*v)[0], (*v)[1]);
        EXPECT_EQ((*v)[1601], (*v)[1600]);
    }
    EXPECT_EQ(t.Hv[0], 0.0);
    EXPECT_EQ(t.Hv[1601], t.Hv[1600]);
    for (int i = 1; i <= 1600; ++i)
        ASSERT_GT(t.Hv[i], t.Hv[i - 1]) << i;
    // Known answers: the enthalpy at 1000 °C times the density at 1000 °C.
    EXPECT_NEAR(t.Hv[1000], 573207.25 * 7800.0, 1e-3);
    EXPECT_NEAR(t.Kapacita[20], 480.95125, 1e-9);
    EXPECT_NEAR(t.Hustota[1550], 6980.0031, 1e-9);
    // The running sum gives the formula enthalpy exactly.
    for (int T : {1, 2, 777, 1493, 1505, 1517, 1518, 1600})
        EXPECT_EQ(t.Hv[T], m.ComputeEntalpie(T) * m.ComputeHustota(1000)) << T;
}

// Two compositions with different Hv are swapped on one object by another thread while
// SolverTables runs 20 times; each result must equal one of the two, never a mix, so the tables
// are built from a single composition taken once.
TEST(UoMaterial, SolverTablesComeFromOneComposition) {
    ToMaterial a;
    ToMaterial b;
    b.SetC(0.45);
    b.SetMn(1.1);
    const TSlozeni sa = a.Slozeni();
    const TSlozeni sb = b.Slozeni();
    const std::vector<double> hvA = a.SolverTables().Hv;
    const std::vector<double> hvB = b.SolverTables().Hv;
    ASSERT_NE(hvA, hvB);

    ToMaterial m;
    std::atomic<bool> konec{false};
    // `m` is captured by reference, so the thread must be stopped and joined before `m` leaves
    // scope.
    std::thread editor([&] {
        for (int i = 0; !konec; ++i)
            m.SetSlozeni(i % 2 ? sb : sa);
    });
    for (int i = 0; i < 20; ++i) {
        const std::vector<double> hv = m.SolverTables().Hv;
        EXPECT_TRUE(hv == hvA || hv == hvB) << i;
    }
    konec = true;
    editor.join();
}

// ---------------------------------------------------------------------------------------
// IDS data

TEST(UoMaterial, IdsFileGivesRowsCompositionAndPhases) {
    TTempFolder slozka("material");
    slozka.Write("12050.um", IdsText());
    ToMaterial m;
    // LoadIDSFile resolves this name inside the folder passed to it.
    m.SetFileName("12050.um"); // relative: in the material folder
    TMessageCapture log;
    ASSERT_EQ(m.LoadIDSFile(slozka.Path()), TIdsVysledek::Nacteno);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(m.IDSYes());
    // The 102 file rows become rows 1 to 102 in rising order, row 1 the lowest line, 590, and row
    // 102 the first, 1600; row 0 is added at 0 °C.
    ASSERT_EQ(m.Nteplot(), 102);
    EXPECT_EQ(m.GetTabTeplota(102), 1600.0);
    EXPECT_EQ(m.GetTabTeplota(1), 590.0);
    EXPECT_NEAR(m.GetTabEntalpie(1), 590 * 700.0, 1e-6);
    EXPECT_NEAR(m.GetTabKapacita(50), 700.0, 1e-9);
    // Conductivity and density keep file units: 20 + 1600/100 = 36 and 8000 - 1600/2 = 7200.
    EXPECT_NEAR(m.GetTabVodivost(102), 36.0, 1e-9);
    EXPECT_NEAR(m.GetTabHustota(102), 7200.0, 1e-9);
    EXPECT_NEAR(m.GetTabAlfa(3), 1.2e-05, 1e-15);
    EXPECT_NEAR(m.GetTabViskozita(3), 5.0, 1e-12);
    EXPECT_NEAR(m.GetTabKontrakce(3), 0.1, 1e-12);
    // Row 93 is 590 + 92 · 10 = 1510; both 1520 and 1510 carry LIQ and the lower sets the IDS
    // liquidus.
    EXPECT_EQ(m.GetTabZnacka(93), "LIQ"); // 1510 °C
    EXPECT_EQ(m.TlikvidusIDS(), 1510.0);
    EXPECT_EQ(m.TSolidusIDS(), 1480.0);
    EXPECT_EQ(m.C_IDS(), 0.18);
    EXPECT_EQ(m.Mn_IDS(), 1.2);
    EXPECT_EQ(m.Cr_IDS(), 0.05);
    EXPECT_EQ(m.Ni_IDS(), 0.0);
    // Row 0 at 0 °C: enthalpy from 0, the other columns of the lowest row.
    EXPECT_EQ(m.GetTabTeplota(0), 0.0);
    // After a file load row 0 has enthalpy 0, while LoadZnacka later copies row 1 into it.
    EXPECT_EQ(m.GetTabEntalpie(0), 0.0);
    EXPECT_EQ(m.GetTabKapacita(0), m.GetTabKapacita(1));
    // The solver functions interpolate now.
    EXPECT_NEAR(m.GetEntalpie(1505.0), 0.7 * 1505.0 * 1000.0, 1e-6);
    EXPECT_NEAR(m.GetVodivost(1505.0), 35.05, 1e-9);
    EXPECT_NEAR(m.GetHustota(2000.0), 7200.0, 1e-9);
    const TSolverMaterialTables t = m.SolverTables();
    EXPECT_EQ(t.Hv[0], 0.0);
    for (int i = 1; i <= 1600; ++i)
        ASSERT_GT(t.Hv[i], t.Hv[i - 1]) << i;
    // The enthalpy at 1000 is 0.7 · 1000 · 1000 and the density 8000 - 1000/2 = 7500.
    EXPECT_NEAR(t.Hv[1000], 700000.0 * 7500.0, 1e-3);
}

TEST(UoMaterial, MalformedIdsFileKeepsTablesAndLogs) {
    TTempFolder slozka("material");
    slozka.Write("dobry.um", IdsText());
    std::string spatny = IdsText(1000);
    // Corrupts one data field; the next file corrupts the C value of the header.
    spatny.replace(spatny.find("0.700"), 5, "0,700"); // a decimal comma in a data field
    slozka.Write("spatny.um", spatny);
    std::string hlavicka = IdsText();
    hlavicka.replace(hlavicka.find("0.180"), 5, "x.1xx");
    slozka.Write("hlavicka.um", hlavicka);

    ToMaterial m;
    m.SetFileName((slozka.Path() / "dobry.um").string()); // absolute path
    // An absolute file name is used as it stands, so the folder argument plays no part.
    ASSERT_EQ(m.LoadIDSFile("/nonexistent"), TIdsVysledek::Nacteno);
    for (const char* jmeno : {"spatny.um", "hlavicka.um"}) {
        m.SetFileName(jmeno);
        TMessageCapture log;
        // A malformed file returns Chybna, logs code 254 once and leaves the earlier rows, IDSYes
        // and IDS composition as the good file left them.
        EXPECT_EQ(m.LoadIDSFile(slozka.Path()), TIdsVysledek::Chybna) << jmeno;
        ASSERT_EQ(log.Messages().size(), 1u) << jmeno;
        EXPECT_EQ(log.Messages()[0], std::make_pair(254, std::string("Soubor IDS není korektní")));
        EXPECT_TRUE(m.IDSYes());
        EXPECT_EQ(m.Nteplot(), 102);
        EXPECT_EQ(m.GetTabTeplota(1), 590.0);
        EXPECT_EQ(m.C_IDS(), 0.18);
    }
    // A missing file switches to the formulas silently and keeps the rows.
    m.SetFileName("chybi.um");
    TMessageCapture log;
    // A missing file returns Chybi with no message and clears IDSYes; the rows stay, but values
    // come from the formulas again, 7800 at 1000.
    EXPECT_EQ(m.LoadIDSFile(slozka.Path()), TIdsVysledek::Chybi);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(m.IDSYes());
    EXPECT_EQ(m.Nteplot(), 102);
    EXPECT_NEAR(m.GetHustota(1000), 7800.0, 0);
}

TEST(UoMaterial, RecomputeNamesGradeAfterFile) {
    TTempFolder slozka("material");
    slozka.Write("12050.um", IdsText());
    slozka.Write("S355J2.um", IdsText());
    struct Pripad {
        const char* soubor;
        const char* nazev;
        int znacka;
    };
    // Recompute names the grade after the file without its extension; the grade number is that
    // name when it is numeric and 99999 otherwise.
    for (const Pripad& p :
         {Pripad{"12050.um", "12050", 12050}, Pripad{"S355J2.um", "S355J2", 99999}}) {
        ToMaterial m;
        m.SetIDSYes(true);
        m.SetFileName(p.soubor);
        EXPECT_TRUE(m.Recompute(slozka.Path()));
        EXPECT_EQ(m.Nazev(), p.nazev);
        EXPECT_EQ(m.Znacka(), p.znacka);
        EXPECT_EQ(m.Nteplot(), 102);
        EXPECT_EQ(m.StoredQuality(), TQuality::CarbonSteel);
        // 1517.5825 is the default liquidus, so the stored class and temperatures come from the
        // working composition, not from the file header.
        EXPECT_EQ(m.StoredTlikvidus(), 1517.5825);
    }
    ToMaterial m;
    // Without IDS, Recompute builds the 1000-row display table and stores the formula solidus.
    EXPECT_TRUE(m.Recompute(slozka.Path())); // formulas: the display table
    EXPECT_EQ(m.Nteplot(), 1000);
    EXPECT_NEAR(m.StoredTSolidus(), 1492.8135, 1e-9);
}

TEST(UoMaterial, LoadZnackaReadsGradeAndDatabaseIds) {
    TMemoryDb db;
    db.tables["MATERIAL"] = {RadekZnacky(4, 11375, "", ""),
                             RadekZnacky(7, 12050, "12050.um", IdsText()),
                             RadekZnacky(9, 14220, "kratky.um", "# a\n\n1600 1 1 1 1 1 1 1 L\n")};
    ToMaterial m;
    {
        TMessageCapture log;
        // LoadZnacka finds the row by CISELNAJKST and returns its ID.
        EXPECT_EQ(m.LoadZnacka(db, 12050), 7);
        EXPECT_TRUE(log.Messages().empty());
    }
    EXPECT_EQ(m.ID(), 7);
    EXPECT_EQ(m.Nazev(), "Jakost 12050");
    EXPECT_EQ(m.Znacka(), 12050);
    EXPECT_EQ(m.SkupinaOceli(), 3);
    EXPECT_EQ(m.FileName(), "12050.um");
    // The IDS header overrides the grade's nominal values it names.
    EXPECT_EQ(m.C_IDS(), 0.18);
    EXPECT_NEAR(m.P_IDS(), 0.04, 1e-12);
    EXPECT_NEAR(m.P_min(), 0.02, 1e-12);
    EXPECT_NEAR(m.P_max(), 0.08, 1e-12);
    EXPECT_EQ(m.Co_min(), 0.001);
    EXPECT_EQ(m.Co_max(), 0.002);
    EXPECT_EQ(m.Co_IDS(), 0.0); // the column CO is not read
    // The working C keeps its default 0.125, yet the stored liquidus is computed from it, where a
    // fresh object holds 1536.
    EXPECT_EQ(m.C(), 0.125);    // the working composition is not touched
    EXPECT_EQ(m.StoredTlikvidus(), 1517.5825);
    // Same rows as from the file; no line below 1 °C, so the pass runs to the end.
    EXPECT_TRUE(m.IDSYes());
    ASSERT_EQ(m.Nteplot(), 102);
    EXPECT_EQ(m.GetTabTeplota(102), 1600.0);
    EXPECT_EQ(m.GetTabTeplota(1), 590.0);
    EXPECT_EQ(m.TlikvidusIDS(), 1510.0);
    EXPECT_EQ(m.GetTabEntalpie(0), m.GetTabEntalpie(1)); // row 0 copies row 1 at 0 °C
    EXPECT_EQ(m.GetTabTeplota(0), 0.0);
    // 105 lines: two header lines, the empty line and 102 data rows.
    EXPECT_EQ(m.IDSData().size(), 105u);

    {
        TMessageCapture log;
        // A row without DATA still loads and returns its ID but logs 254 and keeps the previous
        // table.
        EXPECT_EQ(m.LoadZnacka(db, 11375), 4);
        EXPECT_EQ(log.Messages(),
                  (std::vector<std::pair<int, std::string>>{{254, "Nejsou data z IDS"}}));
        EXPECT_EQ(m.Nteplot(), 102); // the table stays
        EXPECT_EQ(m.Znacka(), 11375);
    }
    {
        TMessageCapture log;
        // Data with a single line is rejected the same way, and the 102-row table stays.
        EXPECT_EQ(m.LoadZnacka(db, 14220), 9);
        EXPECT_EQ(log.Codes(), std::vector<int>{254});
        EXPECT_EQ(m.GetTabTeplota(102), 1600.0);
    }
    {
        TMessageCapture log;
        // An unknown grade returns -2, logs 235 and leaves the last loaded grade in place.
        EXPECT_EQ(m.LoadZnacka(db, 55555), -2);
        EXPECT_EQ(log.Messages(), (std::vector<std::pair<int, std::string>>{
                                  {235, "Ocel tohoto názvu neexistuje"}}));
        EXPECT_EQ(m.Znacka(), 14220);
    }
}

TEST(UoMaterial, LoadZnackaFailures) {
    TMemoryDb db;
    std::string spatna = IdsText();
    // Corrupts the temperature of the 1500 row.
    spatna.replace(spatna.find("  1500.0"), 8, "  15x0.0"); // first-pass temperature
    TDbRow bezSloupce = RadekZnacky(3, 300, "", "");
    TDbRow hlavni = RadekZnacky(2, 200, "200.um", IdsText());
    db.tables["MATERIAL"] = {hlavni, RadekZnacky(5, 500, "500.um", spatna)};
    TDbRow r;
    // Copies the row without NB_MAX, a column LoadZnacka reads.
    for (const auto& [col, v] : bezSloupce.Columns())
        if (col != "NB_MAX")
            r.Set(col, v);
    db.tables["MATERIAL"].push_back(r);

    ToMaterial m;
    ASSERT_EQ(m.LoadZnacka(db, 200), 2);
    for (int znacka : {500, 300}) {
        TMessageCapture log;
        // Both a bad temperature and a missing column return -3 with code 801, keeping the table
        // but not the grade number already read.
        EXPECT_EQ(m.LoadZnacka(db, znacka), -3) << znacka;
        EXPECT_EQ(log.Messages(), (std::vector<std::pair<int, std::string>>{
                                  {801, "Chyba při přístupu k databázi"}}));
        EXPECT_EQ(m.Nteplot(), 102);
        EXPECT_EQ(m.GetTabTeplota(102), 1600.0);
        EXPECT_EQ(m.Znacka(), znacka); // the row read before the error stays
    }
    db.connected = false;
    TMessageCapture log;
    // A disconnected database returns -1 with code 800.
    EXPECT_EQ(m.LoadZnacka(db, 200), -1);
    EXPECT_EQ(log.Codes(), std::vector<int>{800});
}

// ---------------------------------------------------------------------------------------
// Persistence

TEST(UoMaterial, TocelRoundTrip) {
    TMemoryDb db;
    ToMaterial a;
    a.SetNazev("S355J2G3");
    a.SetZnacka(11523);
    a.SetSkupinaOceli(4);
    TSlozeni s{};
    for (int i = 0; i < PocetPrvku; ++i)
        s[i] = 0.001 * (i + 1);
    s[static_cast<int>(E::C)] = 0.17;
    a.SetSlozeni(s);
    // SaveToDB writes one TOCEL row with ID 1, holding the composition with O and the liquidus and
    // solidus computed from it.
    ASSERT_TRUE(a.SaveToDB(db));
    ASSERT_EQ(db.tables["TOCEL"].size(), 1u);
    const TDbRow& row = db.tables["TOCEL"][0];
    EXPECT_EQ(row.GetInt("ID"), 1);
    EXPECT_EQ(row.GetDouble("O"), s[static_cast<int>(E::O)]);
    // The expected temperatures are computed on a copy, so `a` is left as it was saved.
    ToMaterial ref(a);
    const double tl = ref.GetTlikvidus();
    EXPECT_EQ(row.GetDouble("TLIKVIDUS"), tl);
    EXPECT_EQ(row.GetDouble("TSOLIDUS"), ref.GetTSolidus());

    ToMaterial b;
    b.SetO(0.5);
    ASSERT_TRUE(b.LoadFromDB(db));
    EXPECT_TRUE(b.LoadedFromDB());
    EXPECT_EQ(b.ID(), 1);
    EXPECT_EQ(b.Nazev(), "S355J2G3");
    EXPECT_EQ(b.Znacka(), 11523);
    EXPECT_EQ(b.SkupinaOceli(), 4);
    for (E e : PoradiRozsahu)
        EXPECT_EQ(b.Prvek(e), s[static_cast<int>(e)]) << SymbolPrvku(e);
    EXPECT_EQ(b.H(), s[static_cast<int>(E::H)]);
    EXPECT_EQ(b.N(), s[static_cast<int>(E::N)]);
    EXPECT_EQ(b.Nb(), s[static_cast<int>(E::Nb)]);

    // A row of a database made before O had a column: O keeps its value, the rest loads.
    TDbRow bezKysliku;
    for (const auto& [col, v] : row.Columns())
        if (col != "O")
            bezKysliku.Set(col, v);
    db.tables["TOCEL"] = {bezKysliku};
    ToMaterial c;
    c.SetO(0.25);
    ASSERT_TRUE(c.LoadFromDB(db));
    EXPECT_EQ(c.O(), 0.25);
    EXPECT_EQ(c.C(), 0.17);
}

TEST(UoMaterial, SavedSolidusUsesTheCurrentLiquidus) {
    // C 0.01 alone: liquidus 1534.72, formula solidus 1533.4900, closer than 10 K, so the
    // solidus is 1514.72. Against the stale liquidus 1536 of a fresh object it would be 1516.
    TMemoryDb db;
    ToMaterial m;
    TSlozeni s{};
    s[static_cast<int>(E::C)] = 0.01;
    m.SetSlozeni(s);
    ASSERT_TRUE(m.SaveToDB(db));
    const TDbRow& row = db.tables["TOCEL"][0];
    // C 0.01 alone yields these two values, matching the case traced in the comment above.
    EXPECT_NEAR(row.GetDouble("TLIKVIDUS"), 1534.72, 1e-9);
    EXPECT_NEAR(row.GetDouble("TSOLIDUS"), 1514.72, 1e-9);
}

TEST(UoMaterial, TocelLoadFailures) {
    {
        TMemoryDb db;
        db.connected = false;
        ToMaterial m;
        TMessageCapture log;
        // Without a connection LoadFromDB fails with code 236.
        EXPECT_FALSE(m.LoadFromDB(db));
        EXPECT_EQ(log.Messages(), (std::vector<std::pair<int, std::string>>{
                                  {236, "Chyba při načítání oceli s databáze"}}));
    }
    {
        TMemoryDb db;
        TMemoryDb empty;
        empty.tables["TOCEL"] = {};
        ToMaterial m;
        TMessageCapture log;
        // An empty TOCEL fails with 235 and leaves LoadedFromDB false.
        EXPECT_FALSE(m.LoadFromDB(empty));
        EXPECT_EQ(log.Codes(), std::vector<int>{235});
        EXPECT_FALSE(m.LoadedFromDB());
    }
    {
        // Without a row of ID 1 the first row by ID is the steel, written back to it.
        TMemoryDb db;
        ToMaterial ulozena;
        ulozena.SetNazev("Ocel pod ID 2");
        ASSERT_TRUE(ulozena.SaveToDB(db));
        // With ID 2 as the only row, loading takes it and saving rewrites that row, still one row
        // with ID 2.
        db.tables["TOCEL"][0].SetInt("ID", 2);
        ToMaterial m;
        EXPECT_TRUE(m.LoadFromDB(db));
        EXPECT_EQ(m.Nazev(), "Ocel pod ID 2");
        ASSERT_TRUE(m.SaveToDB(db));
        ASSERT_EQ(db.tables["TOCEL"].size(), 1u);
        EXPECT_EQ(db.tables["TOCEL"][0].GetInt("ID"), 2);
    }
    {
        TMemoryDb db;
        ToMaterial a;
        a.SetNazev("X");
        a.SetC(0.3);
        ASSERT_TRUE(a.SaveToDB(db));
        TDbRow r;
        // A row without NB fails with 777, but the name and C read before it stay in the object
        // and LoadedFromDB stays false.
        for (const auto& [col, v] : db.tables["TOCEL"][0].Columns())
            if (col != "NB")
                r.Set(col, v);
        db.tables["TOCEL"] = {r};
        ToMaterial m;
        TMessageCapture log;
        EXPECT_FALSE(m.LoadFromDB(db));
        EXPECT_EQ(log.Messages(), (std::vector<std::pair<int, std::string>>{
                                  {777, "Chyba při načítání složení oceli"}}));
        EXPECT_EQ(m.Nazev(), "X"); // read before the missing column
        EXPECT_EQ(m.C(), 0.3);
        EXPECT_FALSE(m.LoadedFromDB());
    }
    TMemoryDb db;
    db.failRewriteOf = "TOCEL";
    ToMaterial m;
    std::string error;
    // When the rewrite of TOCEL fails, SaveToDB returns false and fills the error text.
    EXPECT_FALSE(m.SaveToDB(db, &error));
    EXPECT_FALSE(error.empty());
}

TEST(UoMaterial, SaveToIniWritesBothSections) {
    TIniStore store;
    store.SetDecSep('.');
    ToMaterial m;
    m.SetNazev("11375");
    m.SetZnacka(11375);
    m.SetSkupinaOceli(2);
    m.SetFileName("/data/11375.um");
    m.SetIDSYes(true);
    m.SetTlikvidus(1500.5); // stale: the composition's own are written, as to the database
    m.SetTSolidus(1450.25);
    m.SetCo(0.9);
    // The expected temperatures are taken on a copy before saving, so nothing computed on `m`
    // beforehand decides what is written.
    ToMaterial vzor = m;
    const double likvidus = vzor.GetTlikvidus();
    const double solidus = vzor.GetTSolidus();
    // Guards the test: if the stale value matched the computed one, writing either would pass.
    ASSERT_NE(likvidus, 1500.5);
    m.SaveToIni(store);

    store.SetPath("INI\\Material");
    // Quality is recomputed on save, and 1 is the carbon steel of the default composition.
    EXPECT_EQ(store.ReadInteger("Quality", -1), 1); // recomputed: carbon steel
    EXPECT_EQ(store.ReadInteger("IDSyes", -1), 1);
    EXPECT_EQ(store.ReadString("Nazev", ""), "11375");
    EXPECT_EQ(store.ReadInteger("Jakost", -1), 11375);
    EXPECT_EQ(store.ReadInteger("SkupinaOceli", -1), 2);
    EXPECT_EQ(store.ReadFloat("TLiquidus", 0), likvidus);
    EXPECT_EQ(store.ReadFloat("TSolidus", 0), solidus);
    EXPECT_EQ(store.ReadString("FileName", ""), "/data/11375.um");
    store.SetPath("INI\\MaterialCompound");
    EXPECT_EQ(store.ReadFloat("C", 0), 0.125);
    EXPECT_EQ(store.ReadFloat("V", 0), 0.05);
    EXPECT_EQ(store.ReadFloat("Latentni", 0), 267900.0);
    // Co is not written to the compound section although it was set.
    EXPECT_FALSE(store.HasKey("Co"));
    const auto sekce = store.Sections();
    EXPECT_EQ(sekce, (std::vector<std::string>{"Material", "MaterialCompound"}));
}

TEST(UoMaterial, CopyIsIndependent) {
    ToMaterial a;
    a.SetC(0.3);
    a.ComputeTabulky();
    // Copying and assigning carry the composition and the 1000-row table, and a later SetC on the
    // copy leaves the source unchanged.
    ToMaterial b(a);
    b.SetC(0.2);
    EXPECT_EQ(a.C(), 0.3);
    EXPECT_EQ(b.Nteplot(), 1000);
    ToMaterial c;
    c = b;
    EXPECT_EQ(c.C(), 0.2);
}

} // namespace
