#include "app/UFFile.h"

#include "app/UMain.h"
#include "app/Udglobal.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ZipTestSupport.h"

#include <QAction>
#include <QFileSystemModel>
#include <QListView>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path());
        fs::create_directories(global->Setting.AdrTmp);
        for (int c = 0; c < 30; ++c)
            global->Channels.Add();
        main = std::make_unique<TMain>(*global);
        InstallFile(*main, *global);
        form = std::make_unique<TFFile>(*main, *global);
    }
    void TearDown() override {
        form.reset();
        main.reset();
        global.reset();
    }
    // Result file n of the heat: a 3 x 2 x 4 field at 1000 + n °C, cast length 10 n m.
    std::string result(const std::string& heat, int n) {
        TSlab slab;
        slab.nodeyes = true;
        slab.nw = 3;
        slab.nh = 2;
        slab.nz = 4;
        slab.Width = 600;
        slab.Height = 200;
        slab.delka = 400;
        EXPECT_TRUE(slab.ComputeSpacing());
        TTemperatureFile pole;
        pole.Reset({3, 2, 4, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i)
                    pole.SetT(i, j, k, 1000.0 + n);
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
    std::vector<std::string> tmpFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(global->Setting.AdrTmp))
            if (e.is_regular_file())
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string tmp(const std::string& name) const {
        return (fs::path(global->Setting.AdrTmp) / name).string();
    }
    double shownT() const { return global->TemperatureFile.GetT(0, 0, 0); }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TMain> main;
    std::unique_ptr<TFFile> form;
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
