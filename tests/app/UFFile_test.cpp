#include "app/UFFile.h"

#include "app/UMain.h"
#include "app/Udglobal.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ResultSetGuiFixture.h"
#include "tests/app/SlabTestSupport.h"
#include "tests/app/RozbalovaniTestSupport.h"
#include "tests/support/ZipTestSupport.h"

#include <QAction>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ChooserTest : public apptest::ResultSetGuiTest {
protected:
    // The slab's field at one temperature T (°C) everywhere.
    static TTemperatureFile UniformField(const TSlab& slab, double T) {
        TTemperatureFile pole;
        pole.Reset({slab.nw, slab.nh, slab.nz, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
        for (int k = 0; k < slab.nz; ++k)
            for (int j = 0; j < slab.nh; ++j)
                for (int i = 0; i < slab.nw; ++i)
                    pole.SetT(i, j, k, T);
        return pole;
    }
    // Result file n of the heat: a 3 x 2 x 4 field at 1000 + n °C, cast length 10 n m.
    std::string result(const std::string& heat, int n) {
        const TSlab slab = apptest::Slab600x200(3, 2, 4, 400);
        TTemperatureFile pole = UniformField(slab, 1000.0 + n);
        pole.cislovypoctu = n;
        TChannels channels;
        for (int c = 0; c < 30; ++c)
            channels.Add().Nwidth = 12;
        channels.GetItem(KanalOdlitaDelka).Ndec = 3;
        channels.GetItem(KanalOdlitaDelka).SetAktualni(10.0 * n);
        const fs::path dir = folder / "vystupy";
        fs::create_directories(dir);
        EXPECT_TRUE(pole.SaveToFile(channels, slab, dir.string(), heat));
        return apptest::ReadText(pole.FileNameVysledky);
    }
    // An archive of the named members; a number names result file n of the heat.
    fs::path archive(const std::string& name,
                     const std::vector<std::pair<std::string, int>>& members,
                     zip_int32_t method = ZIP_CM_DEFAULT) {
        ziptest::TMembers m;
        const std::string heat = fs::path(name).stem().string();
        for (const auto& [member, n] : members)
            m.emplace_back(member, n > 0 ? result(heat, n) : std::string("nic"));
        const fs::path file = folder / name;
        EXPECT_TRUE(ziptest::WriteZip(file, m, method));
        return file;
    }
    // Result file n of the heat on a 5 x 4 x 30 grid (1500 mm) at 1400 °C, whose channel
    // record gives the mould's water: the inlet at 30 °C, every outlet dt warmer, the
    // broad faces' flow q and the narrow faces' a quarter of it (l/min).
    fs::path mouldResult(const std::string& heat, int n, double dt, double q) {
        const TSlab slab = apptest::Slab600x200(5, 4, 30, 1500);
        TTemperatureFile pole = UniformField(slab, 1400.0);
        pole.cislovypoctu = n;
        TChannels channels;
        for (int c = 0; c < 200; ++c) {
            TChannel& k = channels.Add();
            k.Nwidth = 12;
            k.Ndec = 3;
        }
        const std::pair<int, double> values[] = {{KanalOdlitaDelka, 1.4},
                                                 {5, 1550},
                                                 {51, 30},
                                                 {52, 30 + dt},
                                                 {53, 30 + dt},
                                                 {54, 30 + dt},
                                                 {55, 30 + dt},
                                                 {56, q},
                                                 {57, q},
                                                 {58, q / 4},
                                                 {59, q / 4},
                                                 {100, 1.0},
                                                 {103, 1.0},
                                                 {104, 600},
                                                 {105, 200},
                                                 {4, 100},
                                                 {142, 100}};
        for (const auto& [c, v] : values)
            channels.GetItem(c).SetAktualni(v);
        EXPECT_TRUE(pole.SaveToFile(channels, slab, folder.Path().string(), heat));
        return pole.FileNameVysledky;
    }
    // The mould's figures: heat flows, their densities and heat-transfer coefficients of the
    // four plates, the total, the first slice of the small-radius face's flux map, and the
    // mould channels 144-160.
    std::vector<double> mouldFigures() const {
        const TMould& m = global->Mould;
        std::vector<double> f = {m.QMR,      m.QVR,
                                 m.QLv,      m.QPr,
                                 m.mQMR,     m.mQVR,
                                 m.mQLv,     m.mQPr,
                                 m.HTCMR,    m.HTCVR,
                                 m.HTCLv,    m.HTCPr,
                                 m.Qcelkovy, static_cast<double>(m.PocetRezu)};
        f.push_back(m.MapaToku[MalyR].empty() ? -1.0 : m.MapaToku[MalyR][0][0]);
        for (int c = 144; c <= 160; ++c)
            f.push_back(global->Channels.GetItem(c).Aktualni());
        return f;
    }
    // The files unpacked into the temporary folder, wherever inside it.
    std::vector<std::string> tmpFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(global->Setting.AdrTmp))
            if (e.is_regular_file())
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A file of the loaded set: in the set's own folder directly inside the temporary folder.
    std::string tmp(const std::string& name) const {
        fs::path sada;
        for (const auto& e : fs::directory_iterator(global->Setting.AdrTmp))
            if (e.is_directory())
                sada = e.path();
        return (sada / name).string();
    }
    double shownT() const { return global->TemperatureFile.GetT(0, 0, 0); }
};

TEST_F(ChooserTest, ArchiveShowsItsLastFileAndContainerItsFirst) {
    struct Pripad {
        const char* name;
        zip_int32_t method;
        int index;
    } pripady[] = {{"H123.zip", ZIP_CM_DEFLATE, 2}, {"H123.SFS", ZIP_CM_BZIP2, 0}};
    for (const Pripad& p : pripady) {
        apptest::MessageCapture log;
        const fs::path file =
            archive(p.name, {{"H123.1.DAT", 1}, {"H123.2.DAT", 2}, {"H123.3.DAT", 3}}, p.method);
        ASSERT_TRUE(form->NactiSoubor(file.string())) << p.name;
        EXPECT_TRUE(log.Has(677, "Vybaleno: 3"));
        const TResultSet& set = main->ResultSet();
        EXPECT_TRUE(set.FileSetLoaded);
        EXPECT_EQ(set.FileSet, (std::vector<std::string>{tmp("H123.1.DAT"), tmp("H123.2.DAT"),
                                                         tmp("H123.3.DAT")}));
        EXPECT_EQ(set.FileSetIndex, p.index);
        EXPECT_EQ(SouborVysledku, set.FileSet[static_cast<std::size_t>(p.index)]);
        EXPECT_DOUBLE_EQ(shownT(), 1001.0 + p.index);
        // The start cast length is the cast-length channel of the file shown.
        EXPECT_DOUBLE_EQ(global->Technology.OdlitaDelkaStart, 10.0 * (p.index + 1));
    }
}

TEST_F(ChooserTest, SetListsTheFilesFoundWithoutGaps) {
    const fs::path file = archive("H7.zip", {{"H7.5.DAT", 5}, {"H7.1.DAT", 1}, {"H7.2.DAT", 2}});
    ASSERT_TRUE(form->NactiSoubor(file.string()));
    EXPECT_EQ(main->ResultSet().FileSet,
              (std::vector<std::string>{tmp("H7.1.DAT"), tmp("H7.2.DAT"), tmp("H7.5.DAT")}));
    EXPECT_EQ(main->ResultSet().FileSetIndex, 2);
    EXPECT_DOUBLE_EQ(shownT(), 1005.0);
}

TEST_F(ChooserTest, OnlyResultFilesOfTheHeatAreWritten) {
    const fs::path file = archive("H9.zip", {{"H9.1.DAT", 1},
                                             {"../H9.2.DAT", 2},
                                             {"sub/H9.3.DAT", 3},
                                             {"E.BIN", 0},
                                             {"H8.4.DAT", 4},
                                             {"H9.0.DAT", 0}});
    ASSERT_TRUE(form->NactiSoubor(file.string()));
    EXPECT_EQ(tmpFiles(), std::vector<std::string>{"H9.1.DAT"});
    EXPECT_FALSE(fs::exists(fs::path(global->Setting.AdrTmp).parent_path() / "H9.2.DAT"));
    EXPECT_EQ(main->ResultSet().FileSetSize(), 1);
}

// While a set unpacks, a second "&OK" or a double click starts nothing, and neither does
// any other way to open a set; the list and "&OK" are off until the unpacking ends.
TEST_F(ChooserTest, ASecondOkWhileASetUnpacksStartsNothing) {
    const fs::path file = archive("H2.zip", {{"H2.1.DAT", 1}, {"H2.2.DAT", 2}});
    form->SetCurrentFile(QString::fromStdString(file.string()));
    ASSERT_EQ(form->CurrentFile().toStdString(), file.string());
    apptest::TZdrzeneRozbaleni zdrzeni(main->Rozbalovani());
    bool vypnuto = false;
    QTimer::singleShot(0, form.get(), [&] {
        ASSERT_TRUE(apptest::WaitFor([&] { return zdrzeni.Drzi.load(); }));
        vypnuto = !form->ButtonOK()->isEnabled() && !form->FileList()->isEnabled() &&
                  !main->Action("ANactiTavbu")->isEnabled() && !main->Action("Aopen")->isEnabled();
        form->ButtonOK()->click();
        emit form->FileList()->doubleClicked(form->FileList()->currentIndex());
        form->OkClick();
        main->OpenResultFile(file.string());
        zdrzeni.Uvolni = true;
    });
    form->ButtonOK()->click();
    EXPECT_EQ(zdrzeni.Volani, 1);
    EXPECT_TRUE(vypnuto);
    EXPECT_EQ(main->ResultSet().FileSet,
              (std::vector<std::string>{tmp("H2.1.DAT"), tmp("H2.2.DAT")}));
    EXPECT_EQ(tmpFiles(), (std::vector<std::string>{"H2.1.DAT", "H2.2.DAT"}));
    EXPECT_DOUBLE_EQ(shownT(), 1002.0);
    EXPECT_TRUE(form->ButtonOK()->isEnabled());
    EXPECT_TRUE(form->FileList()->isEnabled());
    EXPECT_TRUE(main->Action("ANactiTavbu")->isEnabled());
    EXPECT_TRUE(main->Action("Aopen")->isEnabled());
}

// A choice that fails (no result files, not a zip) or is cancelled (Storno while the set
// unpacks) leaves the loaded set whole: its files stay, stepping and the animation go on
// in it. Its files go only once a new set has been unpacked whole.
TEST_F(ChooserTest, AFailedOrCancelledChoiceKeepsTheLoadedSetUsable) {
    const fs::path loaded = archive("H4.zip", {{"H4.1.DAT", 1}, {"H4.2.DAT", 2}, {"H4.3.DAT", 3}});
    ASSERT_TRUE(form->NactiSoubor(loaded.string()));
    const std::vector<std::string> files = main->ResultSet().FileSet;
    ASSERT_EQ(files.size(), 3u);
    const fs::path noResults = archive("H5.zip", {{"readme.txt", 0}});
    folder.Write("H6.zip", "není zip");
    // The same heat again, other outputs: held at its third piece, two files unpacked.
    fs::create_directories(folder / "jina");
    const fs::path same =
        archive("jina/H4.zip", {{"H4.1.DAT", 7}, {"H4.2.DAT", 8}, {"H4.3.DAT", 9}});
    for (const fs::path& f : {noResults, folder / "H6.zip"}) {
        apptest::MessageCapture log;
        EXPECT_FALSE(form->NactiSoubor(f.string())) << f;
        EXPECT_TRUE(log.HasCode(677)) << f;
    }
    {
        apptest::TZdrzeneRozbaleni zdrzeni(main->Rozbalovani(), 3);
        apptest::MessageCapture log;
        QTimer::singleShot(0, form.get(), [&] {
            ASSERT_TRUE(apptest::WaitFor([&] { return zdrzeni.Drzi.load(); }));
            form->reject(); // Storno
        });
        EXPECT_FALSE(form->NactiSoubor(same.string()));
        EXPECT_TRUE(zdrzeni.Zruseno);
        EXPECT_TRUE(log.Has(677, "Rozbalení přerušeno, nic nevybaleno"));
    }
    EXPECT_EQ(main->ResultSet().FileSet, files);
    EXPECT_EQ(tmpFiles(), (std::vector<std::string>{"H4.1.DAT", "H4.2.DAT", "H4.3.DAT"}));
    apptest::MessageCapture log;
    main->Prvni();
    EXPECT_DOUBLE_EQ(shownT(), 1001.0);
    main->Dalsi();
    EXPECT_DOUBLE_EQ(shownT(), 1002.0);
    main->AnimaceTick();
    EXPECT_DOUBLE_EQ(shownT(), 1003.0);
    EXPECT_FALSE(log.HasCode(1160));
    EXPECT_FALSE(log.HasCode(1161));

    // A new set unpacked whole replaces the loaded one, files and all.
    const fs::path next = archive("H8.zip", {{"H8.1.DAT", 1}, {"H8.2.DAT", 2}});
    ASSERT_TRUE(form->NactiSoubor(next.string()));
    EXPECT_EQ(tmpFiles(), (std::vector<std::string>{"H8.1.DAT", "H8.2.DAT"}));
}

// The chooser and "&Načti" show a result file by the same steps: the mould's heat balance
// of the file's heat reaches the shared mould (and so the mould editor and channels
// 144-160) either way, also for a set's file, never the heat shown before.
TEST_F(ChooserTest, BothWaysOfOpeningAResultLeaveTheSameMouldFigures) {
    TDataGlobal& g = *global;
    while (g.Channels.NMaxKanaly() < 200)
        g.Channels.Add();
    const double rows[] = {0, 120, 300, 500, 700, 900, 0};
    for (int t = 1; t < TMould::PocetTypu; ++t)
        for (int r = 0; r < TMould::PocetRadku; ++r) {
            g.Mould.RozlozeniZ[t][r] = rows[r];
            for (int i = 0; i < TMould::PocetBodu; ++i)
                g.Mould.RozlozeniBod[t][r][i] = 1.0;
        }
    const std::string a = mouldResult("HA", 1, 5, 2600).string();
    const std::string b = mouldResult("HB", 1, 8, 2000).string();
    ziptest::TMembers members{{"HB.1.DAT", apptest::ReadText(b)}};
    ASSERT_TRUE(ziptest::WriteZip(folder / "HB.zip", members));

    main->OpenResultFile(a);
    const std::vector<double> heatA = mouldFigures();
    main->OpenResultFile(b);
    const std::vector<double> heatB = mouldFigures();
    ASSERT_GT(global->Mould.Qcelkovy, 0.0);
    ASSERT_NE(heatA, heatB);
    // 2000 l/min warmed by 8 K on the small-radius plate.
    EXPECT_NEAR(global->Mould.QMR, 1000.0 * 4183.0 * 8.0 * 2000.0 / 60000.0, 1e-6);
    for (const std::string& chosen : {b, (folder / "HB.zip").string()}) {
        main->OpenResultFile(a);
        ASSERT_EQ(mouldFigures(), heatA);
        ASSERT_TRUE(form->NactiSoubor(chosen)) << chosen;
        EXPECT_EQ(mouldFigures(), heatB) << chosen;
    }
}

TEST_F(ChooserTest, NothingUsableChangesNothing) {
    TResultSet before;
    before.FileSetLoaded = true;
    before.FileSet = {"a.1.DAT", "a.2.DAT"};
    before.FileSetIndex = 1;
    main->SetResultSet(before);
    global->TemperatureFile.FileName = "previous";
    // An archive without result files, a missing file, a file of another kind, and an
    // archive under a result file's name.
    const fs::path prazdny = archive("H5.zip", {{"readme.txt", 0}});
    const fs::path maskovany = archive("H6.1.DAT", {{"H6.1.DAT", 1}});
    folder.Write("poznamka.txt", "x");
    for (const fs::path& f : {prazdny, folder / "chybi.zip", folder / "poznamka.txt", maskovany}) {
        apptest::MessageCapture log;
        EXPECT_FALSE(form->NactiSoubor(f.string())) << f;
        EXPECT_FALSE(log.Messages().empty()) << f;
        EXPECT_EQ(main->ResultSet().FileSet, before.FileSet);
        EXPECT_EQ(main->ResultSet().FileSetIndex, 1);
        EXPECT_EQ(global->TemperatureFile.FileName, "previous");
    }
}

TEST_F(ChooserTest, SingleResultFileKeepsTheSetForStepping) {
    const fs::path file = archive("H4.zip", {{"H4.1.DAT", 1}, {"H4.2.DAT", 2}, {"H4.3.DAT", 3}});
    ASSERT_TRUE(form->NactiSoubor(file.string()));
    main->Prvni();
    folder.Write("X.7.DAT", result("X", 7));
    ASSERT_TRUE(form->NactiSoubor((folder / "X.7.DAT").string()));
    EXPECT_DOUBLE_EQ(shownT(), 1007.0);
    EXPECT_EQ(main->ResultSet().FileSetSize(), 3);
    main->Dalsi(); // continues in the old set
    EXPECT_EQ(main->ResultSet().FileSetIndex, 1);
    EXPECT_DOUBLE_EQ(shownT(), 1002.0);
}

TEST_F(ChooserTest, RefusedWhileACalculationRuns) {
    const fs::path file = archive("H3.zip", {{"H3.1.DAT", 1}});
    EXPECT_TRUE(main->Action(QStringLiteral("ANactiTavbu"))->isEnabled());
    main->SetCalculationRunning(true);
    EXPECT_FALSE(form->NactiSoubor(file.string()));
    EXPECT_TRUE(tmpFiles().empty());
    EXPECT_FALSE(main->Action(QStringLiteral("ANactiTavbu"))->isEnabled());
}

TEST_F(ChooserTest, FileListShowsArchivesContainersAndResultsInAnyCase) {
    const fs::path dir = folder / "vyber";
    fs::create_directories(dir);
    for (const char* name : {"a.ZIP", "b.dat", "c.Sfs", "d.txt", "e.zip.bak"})
        std::ofstream(dir / name) << "x";
    form->SetFolder(QString::fromStdString(dir.string()));
    QFileSystemModel* files = form->Files();
    const QModelIndex root = files->index(QString::fromStdString(dir.string()));
    ASSERT_TRUE(apptest::WaitFor([&] { return files->rowCount(root) == 3; }));
    QStringList names;
    for (int r = 0; r < files->rowCount(root); ++r)
        names << files->fileName(files->index(r, 0, root));
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.ZIP", "b.dat", "c.Sfs"}));
}

} // namespace
