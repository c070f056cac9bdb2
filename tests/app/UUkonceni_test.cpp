#include "app/UUkonceni.h"

#include "app/UResultPage.h"
#include "app/URozbalovani.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A run whose results work goes on until the test ends it.
class TBezici : public ICalculationPanel {
public:
    void ShowProgress() override {}
    void SetStopEnabled(bool) override {}
    void SetStartEnabled(bool) override {}
    bool DemoActive() const override { return false; }
    void CtiDemo() override {}
    void StopAndWait() override {}
    bool Bezi() const override { return Zbyva > 0; }
    void Zastav() override { ++Zastaveni; }
    int VystupuZbyva() const override { return Zbyva; }
    int Zbyva = 3;
    int Zastaveni = 0;
};

struct TUkonceniTest : ::testing::Test {
    TUkonceniTest() {
        TUkonceni::TOkno okno;
        okno.Dotaz = [this] {
            udalosti.push_back("dotaz");
            return true;
        };
        okno.Vypocet = [this] { return &beh; };
        okno.Stav = [this](const QString& text) { stav = text; };
        okno.UvolniHlaseni = [this] { udalosti.push_back("hlaseni uvolnena"); };
        okno.Zavri = [this] { udalosti.push_back("zavreno"); };
        ukonceni = std::make_unique<TUkonceni>(rozbalovani, std::move(okno));
        QObject::connect(ukonceni.get(), &TUkonceni::Ukonceno,
                         [this] { udalosti.push_back("ukonceno"); });
    }
    TBezici beh;
    TRozbalovani rozbalovani;
    QString stav;
    std::vector<std::string> udalosti;
    std::unique_ptr<TUkonceni> ukonceni;
};

// A signal during a run: the run is stopped once, the window stays and counts down the
// outputs left, neither a second signal nor closing the window ends it early or twice,
// and once the results work is done the program ends exactly once and the window closes.
TEST_F(TUkonceniTest, ASignalDuringARunEndsOnceAfterItsResults) {
    ukonceni->KonecBezDotazu();
    EXPECT_TRUE(ukonceni->Dokoncuje());
    EXPECT_EQ(beh.Zastaveni, 1);
    EXPECT_EQ(stav, QStringLiteral("Dokončuji ukládání výsledků… (zbývá výstupů: 3)"));

    beh.Zbyva = 1;
    ukonceni->KonecBezDotazu();
    EXPECT_FALSE(ukonceni->PovolZavreni());
    EXPECT_EQ(beh.Zastaveni, 1);
    EXPECT_TRUE(udalosti.empty()) << "asked, freed or ended before the results were saved";
    ASSERT_TRUE(
        apptest::WaitFor([&] { return stav.endsWith(QStringLiteral("(zbývá výstupů: 1)")); }));

    beh.Zbyva = 0;
    ASSERT_TRUE(apptest::WaitFor([&] { return !ukonceni->Dokoncuje(); }));
    EXPECT_EQ(udalosti, (std::vector<std::string>{"hlaseni uvolnena", "ukonceno", "zavreno"}));
    // The window closing after that does not ask and does not end the program again.
    EXPECT_TRUE(ukonceni->PovolZavreni());
    EXPECT_EQ(udalosti.size(), 3u);
}

} // namespace
