// A set chosen through the chooser ("Načti tavbu") or "Načti" replaces the loaded one only
// once the result file it opens has been read and checked: an archive that unpacks but
// whose file to be shown is damaged leaves the loaded set whole and steppable, the browsing
// panel on the file shown, and says why.
#include "tests/app/ResultSetGuiFixture.h"

namespace {

using apptest::Teplota;
using apptest::Vysledek;
using SetChoiceTest = apptest::ResultSetGuiTest;

struct TStav {
    std::vector<std::string> FileSet;
    int FileSetIndex = 0;
    std::string Soubor;
    double T = 0;
    std::string Tavba, Cislo;
    std::map<std::string, std::string> Tmp;
    bool operator==(const TStav&) const = default;
};

TEST_F(SetChoiceTest, ADamagedFileToBeShownKeepsTheLoadedSet) {
    ASSERT_TRUE(form->NactiSoubor(Archiv("H16.zip", "H16", Od(1, 16)).string()));
    main->Predchozi(); // output 15 shown
    const auto stav = [this] {
        return TStav{main->ResultSet().FileSet,
                     main->ResultSet().FileSetIndex,
                     SouborVysledku,
                     ShownT(),
                     main->Prohlizeni()->InfoField(0)->text().toStdString(),
                     PanelNumber(),
                     TmpFiles()};
    };
    const TStav pred = stav();
    ASSERT_EQ(pred.FileSet.size(), 16u);
    ASSERT_EQ(pred.Tmp.size(), 16u);
    ASSERT_EQ(pred.Cislo, "15");

    struct TPripad {
        const char* Cesta; // the way of opening
        bool Chooser;      // through the chooser (shows the last file), else "Načti" (the first)
        const char* Poskozeni;
    };
    const TPripad pripady[] = {{"Načti tavbu", true, "polovina"},
                               {"Načti tavbu", true, "nuly"},
                               {"Načti", false, "polovina"},
                               {"Načti", false, "nuly"}};
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(std::string(p.Cesta) + ", " + p.Poskozeni);
        const int zobrazeny = p.Chooser ? 3 : 1;
        ziptest::TMembers members;
        for (int n = 1; n <= 3; ++n) {
            std::string text = Vysledek(n);
            if (n == zobrazeny)
                text = std::string(p.Poskozeni) == "nuly" ? std::string(10, '\0')
                                                          : text.substr(0, text.size() / 2);
            members.emplace_back(JmenoVysledku("N7", n), text);
        }
        const std::filesystem::path archive = folder.Path() / "N7.zip";
        ASSERT_TRUE(ziptest::WriteZip(archive, members));
        apptest::MessageCapture log;
        if (p.Chooser)
            EXPECT_FALSE(form->NactiSoubor(archive.string()));
        else
            main->OpenResultFile(archive.string());
        EXPECT_TRUE(log.Mentions("Sada " + archive.string() +
                                 " nenačtena, zůstává načtená sada: chybný výsledkový soubor " +
                                 JmenoVysledku("N7", zobrazeny) + ": "));
        EXPECT_TRUE(log.HasCode(1161));
        EXPECT_TRUE(stav() == pred);
        // Still steppable in the loaded set.
        main->Dalsi();
        EXPECT_EQ(PanelNumber(), "16");
        EXPECT_DOUBLE_EQ(ShownT(), Teplota(16));
        main->Predchozi();
        EXPECT_TRUE(stav() == pred);
    }
    // A sound archive then replaces the set, files and all.
    ASSERT_TRUE(form->NactiSoubor(Archiv("N8.zip", "N8", Od(1, 2)).string()));
    EXPECT_EQ(TmpFiles().size(), 2u);
    EXPECT_EQ(PanelNumber(), "2");
}

} // namespace
