// A main window with the result-set chooser over a program folder of its own, and result
// files of a small grid whose temperature tells which output is shown.
#pragma once

#include "app/UFFile.h"
#include "app/UMain.h"
#include "app/UProhlizeni.h"
#include "app/Udglobal.h"
#include "model/UoJmenoVysledku.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"
#include "tests/support/ZipTestSupport.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

namespace apptest {

// Every node's temperature in output n (°C): a different one for every n used here.
inline double Teplota(int n) {
    return 500.0 + (n % 4000) / 10.0;
}

// The text of result file n: a 3 x 2 x 2 field at Teplota(n), with 30 channels.
inline std::string Vysledek(int n) {
    const TSlab slab = Slab600x200(3, 2, 2, 100);
    TTemperatureFile pole;
    pole.Reset({slab.nw, slab.nh, slab.nz, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
    for (int k = 0; k < slab.nz; ++k)
        for (int j = 0; j < slab.nh; ++j)
            for (int i = 0; i < slab.nw; ++i)
                pole.SetT(i, j, k, Teplota(n));
    pole.cislovypoctu = n;
    TChannels channels;
    for (int c = 0; c < 30; ++c)
        channels.Add().Nwidth = 12;
    return pole.ResultText(channels, slab);
}

class ResultSetGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        global = std::make_unique<TDataGlobal>(folder.Path());
        std::filesystem::create_directories(global->Setting.AdrTmp);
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

    // The archive "<name>" of the heat's result files with these numbers, in this order.
    std::filesystem::path Archiv(const std::string& name, const std::string& heat,
                                 const std::vector<int>& cisla) {
        ziptest::TMembers members;
        for (int n : cisla)
            members.emplace_back(JmenoVysledku(heat, n), Vysledek(n));
        const std::filesystem::path file = folder.Path() / name;
        EXPECT_TRUE(ziptest::WriteZip(file, members, ZIP_CM_STORE));
        return file;
    }

    static std::vector<int> Od(int prvni, int posledni) {
        std::vector<int> cisla;
        for (int n = prvni; n <= posledni; ++n)
            cisla.push_back(n);
        return cisla;
    }

    double ShownT() const { return global->TemperatureFile.GetT(0, 0, 0); }
    // The output number of the file shown, as the set names it and as the panel shows it.
    int ShownNumber() const {
        std::string_view heat;
        int n = 0;
        const std::string name = std::filesystem::path(SouborVysledku).filename().string();
        return RozdelJmenoVysledku(name, heat, n) ? n : 0;
    }
    std::string PanelNumber() const {
        return main->Prohlizeni()->InfoField(4)->text().toStdString();
    }
    // The numbers of the set's files, in the set's order.
    std::vector<int> SetNumbers() const {
        std::vector<int> cisla;
        for (const std::string& file : main->ResultSet().FileSet) {
            std::string_view heat;
            int n = 0;
            RozdelJmenoVysledku(std::filesystem::path(file).filename().string(), heat, n);
            cisla.push_back(n);
        }
        return cisla;
    }
    // The temporary folder's files (those of its sets' folders too) and their contents.
    std::map<std::string, std::string> TmpFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(global->Setting.AdrTmp))
            if (e.is_regular_file())
                files[e.path().filename().string()] = ReadText(e.path());
        return files;
    }

    TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TMain> main;
    std::unique_ptr<TFFile> form;
};

} // namespace apptest
