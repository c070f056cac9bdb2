// Result numbers past 999 and 9999: every archive of a run opens again through the chooser
// ("Načti tavbu") at its last output and through "Načti" at its first, and steps through all
// of its outputs in number order; the browsing panel shows the number of the file shown.
#include "tests/app/ResultSetGuiFixture.h"

namespace {

using apptest::Teplota;
using apptest::Vysledek;
using ResultNumbersTest = apptest::ResultSetGuiTest;

// The number of the file shown agrees with its temperature and the browsing panel.
#define EXPECT_SHOWN(n)                                                                            \
    do {                                                                                           \
        EXPECT_EQ(ShownNumber(), (n));                                                             \
        EXPECT_DOUBLE_EQ(ShownT(), Teplota(n));                                                    \
        EXPECT_EQ(PanelNumber(), std::to_string(n));                                               \
    } while (false)

// A run of 1291 outputs, as a 20 s interval gives in some seven hours of cast time.
TEST_F(ResultNumbersTest, ARunOfMoreThan999OutputsOpensAtItsLastAndStepsThroughAll) {
    const std::filesystem::path archive = Archiv("H1.zip", "H1", Od(1, 1291));
    apptest::MessageCapture log;
    ASSERT_TRUE(form->NactiSoubor(archive.string()));
    EXPECT_TRUE(log.Has(677, "Vybaleno: 1291"));
    EXPECT_FALSE(log.Mentions("Vynecháno"));
    EXPECT_EQ(SetNumbers(), Od(1, 1291));
    EXPECT_EQ(main->ResultSet().FileSetIndex, 1290);
    EXPECT_SHOWN(1291);
    // Back across 999 one output at a time, then the ends.
    for (int n = 1290; n >= 990; --n) {
        main->Predchozi();
        ASSERT_EQ(ShownNumber(), n);
    }
    EXPECT_SHOWN(990);
    main->Prvni();
    EXPECT_SHOWN(1);
    main->Posledni();
    EXPECT_SHOWN(1291);

    // "Načti" opens the same archive at its first output.
    main->OpenResultFile(archive.string());
    EXPECT_EQ(SetNumbers(), Od(1, 1291));
    EXPECT_SHOWN(1);
    main->Dalsi();
    EXPECT_SHOWN(2);
}

// Later runs of the session go on from 1292; a kept run's archive opens as well.
TEST_F(ResultNumbersTest, ALaterRunsArchiveOpensFromItsFirstToItsLastNumber) {
    for (const std::string name : {"H2.zip", "H2_20261213-101500.zip"}) {
        const std::filesystem::path archive = Archiv(name, "H2", Od(1292, 1433));
        ASSERT_TRUE(form->NactiSoubor(archive.string())) << name;
        EXPECT_EQ(SetNumbers(), Od(1292, 1433)) << name;
        EXPECT_SHOWN(1433);
        main->OpenResultFile(archive.string());
        EXPECT_SHOWN(1292);
        main->AnimaceTick();
        EXPECT_SHOWN(1293);
    }
}

// A set whose numbers cross 999 and 9999, stored out of order: number order, not text order.
TEST_F(ResultNumbersTest, ASetCrossing999And9999StepsInNumberOrder) {
    const std::vector<int> cisla = {9998, 10001, 998, 1000, 999, 10000, 9999, 1001, 2};
    const std::vector<int> poradi = {2, 998, 999, 1000, 1001, 9998, 9999, 10000, 10001};
    const std::filesystem::path archive = Archiv("H3.zip", "H3", cisla);
    ASSERT_TRUE(form->NactiSoubor(archive.string()));
    EXPECT_EQ(SetNumbers(), poradi);
    EXPECT_SHOWN(10001);
    main->Prvni();
    for (int n : poradi) {
        EXPECT_SHOWN(n);
        main->Dalsi();
    }
    EXPECT_SHOWN(10001);
}

} // namespace
