// The main window's result pages and result-set stepping: pages per view kind, the
// queued close, refresh order, opening result files and heat archives, stepping and
// animation, recomputation and the actions blocked by a running calculation.
#include "app/UMain.h"

#include "app/UProhlizeni.h"
#include "app/Udglobal.h"
#include "model/UoEvalue.h"
#include "results/UFGraf.h"
#include "results/UtGrafKonvence.h"

#include "AppTestSupport.h"
#include "tests/app/SlabTestSupport.h"
#include "RozbalovaniTestSupport.h"
#include "support/FrontyTestSupport.h"
#include "support/ZipTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {
// One redraw: the view's kind and the temperature of node (0, 0, 0) it was drawn from.
struct TRedraw {
    int Kind;
    double T;
    bool operator==(const TRedraw&) const = default;
};

// A result view on the real view frame that records what it draws.
class TFakeGraf : public TFGraf {
public:
    TFakeGraf(int kind, const TGrafKontext& k, const TTemperatureFile& pole,
              std::vector<TRedraw>& redraws, QWidget* parent)
        : TFGraf(kind, k, parent), pole_(pole), redraws_(redraws) {
        ++Created;
        ReDraw();
    }
    void ReDraw() override {
        const double t = pole_.PoleTeplot.Contains(0, 0, 0) ? pole_.GetT(0, 0, 0) : 0.0;
        redraws_.push_back({Kind(), t});
        Meltage = Kontext().Meltage;
        if (auto during = std::exchange(WhileDrawing, nullptr))
            during();
    }
    void NovyVystup() override {
        Taken.push_back(pole_.PoleTeplot.Contains(0, 0, 0) ? pole_.GetT(0, 0, 0) : 0.0);
    }
    static inline int Created = 0;
    // The outputs the view took (the temperature of node (0, 0, 0) of each).
    std::vector<double> Taken;
    std::string Meltage;
    // Done once, in the middle of the next redraw (outputs that come while the view draws).
    std::function<void()> WhileDrawing;

private:
    const TTemperatureFile& pole_;
    std::vector<TRedraw>& redraws_;
};

// A calculation panel whose progress display takes the next output into the field, as the
// real one takes the newest output of the results work: output n has node (0, 0, 0) at
// 1000 + n °C.
class TNextOutput : public ICalculationPanel {
public:
    explicit TNextOutput(TTemperatureFile& pole) : pole_(pole) {}
    void ShowProgress() override { pole_.SetT(0, 0, 0, 1000.0 + ++Outputs); }
    void SetStopEnabled(bool) override {}
    void SetStartEnabled(bool) override {}
    bool DemoActive() const override { return false; }
    void CtiDemo() override {}
    void StopAndWait() override {}
    int Outputs = 0;

private:
    TTemperatureFile& pole_;
};

// A view whose set-up fails after the frame was built.
class TFailingGraf : public TFGraf {
public:
    TFailingGraf(const TGrafKontext& k, QWidget* parent) : TFGraf(6, k, parent) {
        throw std::runtime_error("pohled selhal");
    }
    void ReDraw() override {}
};

constexpr int NodesW = 4, NodesH = 3, NodesZ = 5;

class MainPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TFakeGraf::Created = 0;
        global = std::make_unique<TDataGlobal>(folder.Path());
        fs::create_directories(global->Setting.AdrTmp);
        fs::create_directories(global->Setting.AdrData);
        main = std::make_unique<TMain>(*global);
        for (int kind = 1; kind <= ResultKindCount; ++kind)
            registerView(kind);
        // Views redraw only while shown: the window is on screen, one page at a time.
        main->show();
    }
    void TearDown() override {
        main.reset();
        global.reset();
    }
    void registerView(int kind) {
        main->RegisterResultView(kind, [this, kind](QWidget* parent) {
            return new TFakeGraf(kind, main->GrafKontext(), global->TemperatureFile, redraws,
                                 parent);
        });
    }
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (const TPanelList& p : main->Panels())
            out.push_back(p.Kind);
        return out;
    }
    std::vector<int> redrawnKinds() const {
        std::vector<int> out;
        for (const TRedraw& r : redraws)
            out.push_back(r.Kind);
        return out;
    }
    TFakeGraf* view(int kind) const {
        for (const TPanelList& p : main->Panels())
            if (p.Kind == kind)
                return static_cast<TFakeGraf*>(p.Page);
        return nullptr;
    }
    // Result file n of the heat in the folder: a 4 x 3 x 5 field at 1000 + n + k °C.
    fs::path writeResult(const fs::path& dir, const std::string& heat, int n) {
        const TSlab slab = apptest::Slab600x200(NodesW, NodesH, NodesZ, 400);
        TTemperatureFile pole;
        pole.Reset({NodesW, NodesH, NodesZ, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
        for (int k = 0; k < NodesZ; ++k)
            for (int j = 0; j < NodesH; ++j)
                for (int i = 0; i < NodesW; ++i)
                    pole.SetT(i, j, k, 1000.0 + n + k);
        pole.cislovypoctu = n;
        // A channel record long enough to be read as one.
        TChannels channels;
        for (int c = 0; c < 30; ++c)
            channels.Add();
        EXPECT_TRUE(pole.SaveToFile(channels, slab, dir.string(), heat));
        return pole.FileNameVysledky;
    }
    // The heat archive "<heat>.zip" of the outputs 1 to count.
    fs::path writeArchive(const std::string& heat, int count) {
        const fs::path dir = folder.Path() / "vystupy";
        fs::create_directories(dir);
        ziptest::TMembers members;
        for (int n = 1; n <= count; ++n) {
            const fs::path file = writeResult(dir, heat, n);
            members.emplace_back(file.filename().string(), apptest::ReadText(file));
        }
        const fs::path archive = folder.Path() / (heat + ".zip");
        EXPECT_TRUE(ziptest::WriteZip(archive, members));
        return archive;
    }
    double shownT() const { return global->TemperatureFile.GetT(0, 0, 0); }
    // Posted messages, and the redraw they queue, done.
    void drain() { apptest::Drain(*main); }
    void showPage(int kind) {
        main->RightPager()->setCurrentWidget(view(kind));
        drain();
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::unique_ptr<TMain> main;
    std::vector<TRedraw> redraws;
};
} // namespace

TEST_F(MainPagesTest, OpeningAKindTwiceKeepsOnePageAndBringsItForward) {
    main->OpenPanel(2);
    main->OpenPanel(5);
    QTabWidget* right = main->RightPager();
    EXPECT_EQ(right->currentWidget(), view(5));
    main->Action("APasma")->trigger(); // kind 2 again
    EXPECT_EQ(kinds(), (std::vector<int>{2, 5}));
    EXPECT_EQ(right->count(), 3);
    EXPECT_EQ(right->currentWidget(), view(2));
    EXPECT_EQ(TFakeGraf::Created, 2);
    // Each view drew itself once when created; reopening redraws nothing.
    EXPECT_EQ(redrawnKinds(), (std::vector<int>{2, 5}));
    EXPECT_EQ(main->LastKind(), 5);
    // The page takes the caption of the view's kind.
    EXPECT_EQ(right->tabText(right->indexOf(view(2))), "Teplotní pásma");
}

TEST_F(MainPagesTest, ClosingKind3Of1357KeepsTheOrderOfTheOthers) {
    for (int kind : {1, 3, 5, 7})
        main->OpenPanel(kind);
    QPointer<QWidget> three = view(3);
    redraws.clear();
    // OK of the view asks for the close; the view is freed only once its handler is done.
    view(3)->OkButton()->click();
    EXPECT_FALSE(three.isNull());
    EXPECT_EQ(kinds(), (std::vector<int>{1, 3, 5, 7}));
    drain();
    EXPECT_TRUE(three.isNull());
    EXPECT_EQ(kinds(), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(main->RightPager()->count(), 4);
    EXPECT_EQ(main->LastKind(), 7);
    // The results message redraws the view shown; the others when their pages are shown.
    PostToMain(main.get(), WM_VYSLEDEK);
    drain();
    EXPECT_EQ(redrawnKinds(), (std::vector<int>{7}));
    showPage(1);
    showPage(5);
    EXPECT_EQ(redrawnKinds(), (std::vector<int>{7, 1, 5}));
}

TEST_F(MainPagesTest, OutputsWhileTheShownViewDrawsLeadToOneRedrawWithTheNewest) {
    TNextOutput calculation(global->TemperatureFile);
    main->SetCalculationPanel(new QWidget, &calculation);
    global->TemperatureFile.Reset({NodesW, NodesH, NodesZ, 10.0, 10.0, 10.0, 100.0}, {}, 100);
    main->OpenPanel(1);
    main->OpenPanel(4);
    redraws.clear();
    // Three more outputs come while the view draws the first.
    view(4)->WhileDrawing = [this] {
        for (int n = 0; n < 3; ++n)
            PostToMain(main.get(), WM_VYSLEDEK);
    };
    PostToMain(main.get(), WM_VYSLEDEK);
    drain();
    EXPECT_EQ(calculation.Outputs, 4); // every output reached the window
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{4, 1001.0}, {4, 1004.0}}));
    // Every view, the hidden one too, took each output, though it drew only the newest.
    for (int kind : {1, 4})
        EXPECT_EQ(view(kind)->Taken, (std::vector<double>{1001.0, 1002.0, 1003.0, 1004.0}))
            << kind;
    EXPECT_FALSE(main->RefreshPending());
    main.reset(); // before the calculation panel it knows
}

TEST_F(MainPagesTest, AHiddenPageIsRedrawnWhenShownAndOnlyThen) {
    TNextOutput calculation(global->TemperatureFile);
    main->SetCalculationPanel(new QWidget, &calculation);
    global->TemperatureFile.Reset({NodesW, NodesH, NodesZ, 10.0, 10.0, 10.0, 100.0}, {}, 100);
    main->OpenPanel(2);
    main->OpenPanel(6);
    redraws.clear();
    for (int n = 0; n < 2; ++n) {
        PostToMain(main.get(), WM_VYSLEDEK);
        drain();
    }
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{6, 1001.0}, {6, 1002.0}}));
    // Kind 2 shows the newest output once its page is shown, and is not drawn again when
    // shown again with nothing newer.
    showPage(2);
    EXPECT_EQ(redraws.back(), (TRedraw{2, 1002.0}));
    showPage(6);
    showPage(2);
    EXPECT_EQ(redraws.size(), 3u);
    // A window that is not on screen redraws nothing until it is shown again.
    main->hide();
    PostToMain(main.get(), WM_VYSLEDEK);
    drain();
    EXPECT_EQ(redraws.size(), 3u);
    main->show();
    drain();
    EXPECT_EQ(redraws.back(), (TRedraw{2, 1003.0}));
    EXPECT_EQ(redraws.size(), 4u);
    main.reset(); // before the calculation panel it knows
}

TEST_F(MainPagesTest, ACloseForAKindWithNoPageChangesNothing) {
    main->OpenPanel(1);
    main->OpenPanel(5);
    main->RightPager()->setCurrentIndex(0);
    main->ClosePanel(3);
    PostToMain(main.get(), WM_ZAVRIPANEL + 3 - 1);
    PostToMain(main.get(), WM_ZAVRIPANEL + 12 - 1);
    drain();
    EXPECT_EQ(kinds(), (std::vector<int>{1, 5}));
    EXPECT_EQ(main->RightPager()->count(), 3);
    EXPECT_EQ(main->RightPager()->currentIndex(), 0);
    EXPECT_EQ(main->LastKind(), 5);
}

TEST_F(MainPagesTest, AViewThatFailsDuringCreationLeavesNoPage) {
    main->OpenPanel(4);
    main->RegisterResultView(
        6, [this](QWidget* parent) { return new TFailingGraf(main->GrafKontext(), parent); });
    apptest::MessageCapture capture;
    main->Action("ACasTuhnuti")->trigger();
    EXPECT_TRUE(capture.Has(999, "Vyjímka aplikace: pohled selhal"));
    EXPECT_EQ(kinds(), (std::vector<int>{4}));
    EXPECT_EQ(main->RightPager()->count(), 2);
    EXPECT_EQ(main->LastKind(), 4);
    PostToMain(main.get(), WM_VYSLEDEK);
    drain();
    EXPECT_EQ(redrawnKinds(), (std::vector<int>{4, 4}));
}

TEST_F(MainPagesTest, ViewsDrawFromTheModelAsItIsAtEachRedraw) {
    global->Technology.Meltage = "H100";
    main->OpenPanel(1);
    EXPECT_EQ(view(1)->Meltage, "H100");
    global->Technology.Meltage = "H200";
    main->RefreshViews();
    EXPECT_EQ(view(1)->Meltage, "H200");
}

TEST_F(MainPagesTest, AHeatArchiveIsUnpackedAndItsFirstFileShownInEveryView) {
    const fs::path archive = writeArchive("H123", 3);
    main->OpenPanel(1);
    main->OpenPanel(4);
    redraws.clear();
    QString askedFolder, askedFilter;
    main->AskOpenFileName = [&](const QString& dir, const QString& filter) {
        askedFolder = dir;
        askedFilter = filter;
        return QString::fromStdString(archive.string());
    };
    apptest::MessageCapture capture;
    main->Action("Aopen")->trigger();
    EXPECT_EQ(askedFolder.toStdString(), global->Setting.AdrData);
    EXPECT_TRUE(askedFilter.contains("*.dat") && askedFilter.contains("*.zip"));
    EXPECT_TRUE(capture.Has(677, "Vybaleno: 3"));
    const fs::path tmp = global->Setting.AdrTmp;
    const TResultSet& set = main->ResultSet();
    EXPECT_TRUE(set.FileSetLoaded);
    ASSERT_FALSE(set.FileSet.empty());
    // The set's own folder inside the temporary folder.
    const fs::path sada = fs::path(set.FileSet.front()).parent_path();
    EXPECT_EQ(sada.parent_path(), tmp);
    EXPECT_EQ(set.FileSet, (std::vector<std::string>{(sada / "H123.1.DAT").string(),
                                                     (sada / "H123.2.DAT").string(),
                                                     (sada / "H123.3.DAT").string()}));
    EXPECT_EQ(set.FileSetIndex, 0);
    EXPECT_EQ(SouborVysledku, (sada / "H123.1.DAT").string());
    EXPECT_EQ(global->TemperatureFile.nz, NodesZ);
    // The view shown at once, the other one when its page is shown.
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{4, 1001.0}}));
    showPage(1);
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{4, 1001.0}, {1, 1001.0}}));
    EXPECT_TRUE(main->Action("Adalsi")->isEnabled());
    // The browsing panel shows the output number and the field's highest temperature.
    global->Setting.DecSep = ",";
    main->Dalsi();
    EXPECT_EQ(main->Prohlizeni()->InfoField(4)->text(), "2");
    EXPECT_EQ(main->Prohlizeni()->InfoField(8)->text(), "1006,0");
}

TEST_F(MainPagesTest, AThreeFileSetStepsAndAnimatesWithinItsEnds) {
    main->OpenResultFile(writeArchive("H7", 3).string());
    ASSERT_EQ(main->ResultSet().FileSetSize(), 3);
    EXPECT_EQ(shownT(), 1001.0);
    main->Posledni();
    EXPECT_EQ(shownT(), 1003.0);
    main->Dalsi(); // at the last file: stays
    EXPECT_EQ(main->ResultSet().FileSetIndex, 2);
    EXPECT_EQ(shownT(), 1003.0);
    main->Prvni();
    main->Predchozi(); // at the first file: stays
    EXPECT_EQ(main->ResultSet().FileSetIndex, 0);
    EXPECT_EQ(shownT(), 1001.0);

    std::vector<double> shown;
    for (int tick = 0; tick < 4; ++tick) {
        main->AnimaceTick();
        shown.push_back(shownT());
    }
    EXPECT_EQ(shown, (std::vector<double>{1002.0, 1003.0, 1001.0, 1002.0}));
    EXPECT_EQ(main->ResultSet().FileSetIndex, 1);
}

TEST_F(MainPagesTest, AnimationRunsAtTheSettingsPaceUntilSwitchedOff) {
    main->OpenResultFile(writeArchive("H8", 3).string());
    global->Setting.CasAnimace = 2;
    main->Action("ARun")->trigger();
    EXPECT_TRUE(main->TimerAnimace()->isActive());
    EXPECT_EQ(main->TimerAnimace()->interval(), 2000);
    // A timer tick shows the next file.
    ASSERT_TRUE(QMetaObject::invokeMethod(main->TimerAnimace(), "timeout"));
    EXPECT_EQ(shownT(), 1002.0);
    main->Action("ARun")->trigger();
    EXPECT_FALSE(main->TimerAnimace()->isActive());
}

// A step is shown like an output: every open view takes the file, the one shown is
// redrawn with it once the queued redraw runs, the others when their page is shown.
TEST_F(MainPagesTest, EveryOpenViewFollowsSteppingWithTheFileShown) {
    main->OpenResultFile(writeArchive("H5", 3).string());
    main->OpenPanel(2);
    main->OpenPanel(5);
    main->OpenPanel(2); // the older page shown, the newer one hidden
    redraws.clear();
    main->Dalsi();
    main->AnimaceTick();
    drain();
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{2, 1003.0}})); // one redraw, the newest file
    EXPECT_EQ(view(2)->Taken, (std::vector<double>{1002.0, 1003.0}));
    EXPECT_EQ(view(5)->Taken, view(2)->Taken);
    showPage(5);
    EXPECT_EQ(redraws.back(), (TRedraw{5, 1003.0}));
    // With the page created last closed, stepping still reaches the open view.
    main->ClosePanel(5);
    redraws.clear();
    main->Prvni();
    drain();
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{2, 1001.0}}));
    EXPECT_EQ(main->LastKind(), 5);
}

TEST_F(MainPagesTest, AnEmptySetStepsNowhereAndItsActionsAreOff) {
    main->OpenPanel(3);
    TResultSet empty;
    empty.FileSetLoaded = true; // as a chooser may leave it before it knows the files
    main->SetResultSet(empty);
    redraws.clear();
    const std::string before = SouborVysledku;
    main->Prvni();
    main->Posledni();
    main->Dalsi();
    main->Predchozi();
    main->AnimaceTick();
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(SouborVysledku, before);
    EXPECT_EQ(main->ResultSet().FileSetIndex, 0);
    for (const char* name : {"APrvni", "APredchozi", "Adalsi", "APosledni", "ARun"})
        EXPECT_FALSE(main->Action(name)->isEnabled()) << name;
}

TEST_F(MainPagesTest, OpeningAResultFileAfterASetStopsTheStepping) {
    main->OpenResultFile(writeArchive("H3", 3).string());
    const fs::path single = writeResult(folder.Path(), "S1", 9);
    main->OpenPanel(1);
    redraws.clear();
    main->OpenResultFile(single.string());
    EXPECT_FALSE(main->ResultSet().FileSetLoaded);
    EXPECT_EQ(SouborVysledku, single.string());
    EXPECT_EQ(redraws, (std::vector<TRedraw>{{1, 1009.0}}));
    main->Dalsi();
    main->AnimaceTick();
    EXPECT_EQ(shownT(), 1009.0);
    EXPECT_FALSE(main->Action("Adalsi")->isEnabled());
}

TEST_F(MainPagesTest, ArchiveMembersWithFolderPartsExtractNothingOutsideTheTemporaryFolder) {
    const fs::path dir = folder.Path() / "vystupy";
    fs::create_directories(dir);
    const std::string content = apptest::ReadText(writeResult(dir, "x", 1));
    const fs::path archive = folder.Path() / "x.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"../x.1.DAT", content}, {"sub/x.2.DAT", content}}));
    main->OpenResultFile(archive.string());
    EXPECT_FALSE(fs::exists(folder.Path() / "x.1.DAT"));
    EXPECT_FALSE(fs::exists(fs::path(global->Setting.AdrTmp) / "sub"));
    EXPECT_FALSE(fs::exists(fs::path(global->Setting.AdrTmp) / "x.1.DAT"));
    EXPECT_TRUE(main->ResultSet().FileSet.empty());
    EXPECT_FALSE(main->Action("Adalsi")->isEnabled());
}

// A signal during an unpacking (the exit without the question) cancels it as Storno does:
// the exit goes on at once, nothing of the new set is left, the loaded set stays until the
// window goes, and then its files go too.
TEST_F(MainPagesTest, ASignalDuringAnUnpackingCancelsItAndTheExitGoesOn) {
    main->OpenResultFile(writeArchive("H1", 2).string());
    const std::vector<std::string> loaded = main->ResultSet().FileSet;
    const fs::path next = writeArchive("H2", 3);
    apptest::TZdrzeneRozbaleni zdrzeni(main->Rozbalovani());
    int exit = 0;
    QObject::connect(main.get(), &TMain::ExitRequested, main.get(), [&exit] { ++exit; });
    QTimer::singleShot(0, main.get(), [&] {
        ASSERT_TRUE(apptest::WaitFor([&] { return zdrzeni.Drzi.load(); }));
        main->KonecBezDotazu();
    });
    main->OpenResultFile(next.string());
    // Cancelled while held (the message list is gone by then: the log file has the rest).
    EXPECT_TRUE(zdrzeni.Zruseno);
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(main->ResultSet().FileSet, loaded);
    const fs::path tmp = global->Setting.AdrTmp;
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(tmp))
        if (e.is_regular_file())
            left.push_back(e.path().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, loaded);
    main.reset();
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The set's file to be shown is read by the unpacking, on its worker: the window takes it
// as read and does not read the file again.
TEST_F(MainPagesTest, TheUnpackingReadsTheFileToBeShown) {
    const fs::path archive = writeArchive("H9", 3);
    for (const bool posledni : {true, false}) {
        TRozbalovani::TVysledek sada;
        ASSERT_TRUE(main->Rozbalovani().Rozbal(main.get(), archive.string(), global->Setting.AdrTmp,
                                               posledni, sada));
        ASSERT_EQ(sada.Soubory.size(), 3u);
        EXPECT_EQ(sada.Index, posledni ? 2 : 0);
        ASSERT_TRUE(sada.Precteny.Precteno) << sada.Precteny.Chyba;
        EXPECT_EQ(sada.Precteny.Soubor.nz, NodesZ);
        EXPECT_EQ(sada.Precteny.Soubor.Teploty.front(), posledni ? 1003.0 : 1001.0);
        const std::string shown = sada.Soubory[static_cast<std::size_t>(sada.Index)];
        fs::remove(shown);
        EXPECT_TRUE(main->NactiVysledek(shown, &sada.Precteny));
        EXPECT_EQ(shownT(), posledni ? 1003.0 : 1001.0);
    }
}

TEST_F(MainPagesTest, AnArchiveIsNeverReadAsAResultFile) {
    const fs::path dir = folder.Path() / "vystupy";
    fs::create_directories(dir);
    const fs::path inner = writeResult(dir, "Z", 1);
    // An archive named as a result file, and one inside a heat archive.
    const fs::path disguised = folder.Path() / "Z.1.DAT";
    ASSERT_TRUE(ziptest::WriteZip(disguised, {{"Z.1.DAT", apptest::ReadText(inner)}}));
    const fs::path nested = folder.Path() / "N.zip";
    ASSERT_TRUE(ziptest::WriteZip(nested, {{"N.1.DAT", apptest::ReadText(disguised)}}));
    const int nzBefore = global->TemperatureFile.nz;
    apptest::MessageCapture capture;
    main->OpenResultFile(disguised.string());
    EXPECT_TRUE(
        capture.Has(1161, "Soubor " + disguised.string() + " je archiv, ne výsledkový soubor"));
    // The set whose file to be shown is an archive is not taken over.
    main->OpenResultFile(nested.string());
    EXPECT_TRUE(capture.Has(1161, "Sada " + nested.string() +
                                      " nenačtena, zůstává načtená sada: chybný výsledkový "
                                      "soubor N.1.DAT: soubor je archiv, ne výsledkový soubor"));
    EXPECT_FALSE(fs::exists(fs::path(global->Setting.AdrTmp) / "N.1.DAT"));
    EXPECT_EQ(global->TemperatureFile.nz, nzBefore);
    for (const auto& [code, text] : capture.Messages())
        EXPECT_EQ(text.find("Chybný výsledkový soubor"), std::string::npos) << text;
    // Neither is a set member the stepping may read.
    main->Prvni();
    EXPECT_EQ(global->TemperatureFile.nz, nzBefore);
}

TEST_F(MainPagesTest, AnyOtherFileIsRefusedWithAMessage) {
    const fs::path other = folder.Path() / "H1.SFS";
    std::ofstream(other) << "kontejner";
    const std::string before = SouborVysledku;
    apptest::MessageCapture capture;
    main->OpenResultFile(other.string());
    EXPECT_TRUE(capture.Has(1161, "Soubor " + other.string() +
                                      " není výsledkový soubor (*.DAT) ani archiv (*.ZIP)"));
    EXPECT_EQ(SouborVysledku, before);
}

TEST_F(MainPagesTest, RecomputationEvaluatesTheFieldAsItIsNow) {
    main->OpenResultFile(writeArchive("R1", 1).string());
    EXPECT_EQ(global->TemperatureFile.Tmax, 1005.0);
    global->TemperatureFile.SetT(1, 1, 2, 1250.0);
    main->OpenPanel(8);
    redraws.clear();
    main->Action("APrepocet")->trigger();
    EXPECT_EQ(global->TemperatureFile.Tmax, 1250.0);
    EXPECT_EQ(global->TemperatureFile.Tmin, 1001.0);
    EXPECT_EQ(global->OkrajVypocet.Nz(), global->Slab.nz);
    // No view is redrawn by the recomputation.
    EXPECT_TRUE(redraws.empty());
}

// The mould's heat balance of the recomputation reaches the shared mould, so its channels
// (148-160) and the mould views see it at once, not only after the next output.
TEST_F(MainPagesTest, RecomputationHandsTheMouldBalanceToItsChannels) {
    TDataGlobal& g = *global;
    g.Slab.nodeyes = true;
    g.Slab.nw = 5;
    g.Slab.nh = 4;
    g.Slab.nz = 30;
    g.Slab.Width = 600;
    g.Slab.Height = 200;
    g.Slab.delka = 1500;
    ASSERT_TRUE(g.Slab.ComputeSpacing());
    const double rows[] = {0, 120, 300, 500, 700, 900, 0};
    for (int t = 1; t < TMould::PocetTypu; ++t)
        for (int r = 0; r < TMould::PocetRadku; ++r) {
            g.Mould.RozlozeniZ[t][r] = rows[r];
            for (int i = 0; i < TMould::PocetBodu; ++i)
                g.Mould.RozlozeniBod[t][r][i] = 1.0;
        }
    g.ResetField();
    for (int k = 0; k < g.Slab.nz; ++k)
        for (int j = 0; j < g.Slab.nh; ++j)
            for (int i = 0; i < g.Slab.nw; ++i)
                g.TemperatureFile.SetT(i, j, k, 1400.0);
    while (g.Channels.NMaxKanaly() < 200)
        g.Channels.Add();
    ASSERT_EQ(g.Mould.Qcelkovy, 0.0);

    main->Action("APrepocet")->trigger();

    // 2600 l/min warmed by 5 K: 1000 kg/m³ * 4183 J/kgK * 5 K * 2600 / 60000 m³/s.
    const double qDeska = 1000.0 * 4183.0 * 5.0 * 2600.0 / 60000.0;
    const double qBok = qDeska * 600.0 / 2600.0;
    const double plochaDeska = 900.0 * 600.0 / 1e6, plochaBok = 900.0 * 200.0 / 1e6;
    const double ocekavane[] = {qDeska,
                                qDeska,
                                qBok,
                                qBok,
                                qDeska / plochaDeska,
                                qDeska / plochaDeska,
                                qBok / plochaBok,
                                qBok / plochaBok,
                                2 * qDeska + 2 * qBok + 10800.0 + 18000.0,
                                qDeska / plochaDeska / 1350.0,
                                qDeska / plochaDeska / 1350.0,
                                qBok / plochaBok / 1350.0,
                                qBok / plochaBok / 1350.0};
    for (int c = 148; c <= 160; ++c)
        EXPECT_NEAR(g.Channels.GetItem(c).Aktualni(), ocekavane[c - 148],
                    1e-9 * std::fabs(ocekavane[c - 148]))
            << "channel " << c;
    // The maps come along for the mould and heat-transfer views.
    EXPECT_EQ(g.Mould.PocetRezu, g.OkrajVypocet.Krystalizator().PocetRezu);
    EXPECT_GT(g.Mould.PocetRezu, 1);
    ASSERT_EQ(g.Mould.MapaToku[MalyR].size(), static_cast<std::size_t>(g.Mould.PocetRezu));
    EXPECT_GT(g.Mould.MapaToku[MalyR][0][0], 0.0);
}

TEST_F(MainPagesTest, ARunningCalculationBlocksLoadingStepsAndEditorsAndStopsTheAnimation) {
    main->OpenResultFile(writeArchive("C1", 3).string());
    main->RegisterModalForm("ABrama", [](QWidget*) -> QDialog* { return nullptr; });
    main->RegisterModalForm("AStroj", [](QWidget*) -> QDialog* { return nullptr; });
    main->Action("ARun")->trigger();
    main->SetCalculationRunning(true);
    EXPECT_FALSE(main->TimerAnimace()->isActive());
    for (const char* name : {"Aopen", "APrepocet", "APrvni", "Adalsi", "ARun", "ABrama"})
        EXPECT_FALSE(main->Action(name)->isEnabled()) << name;
    EXPECT_TRUE(main->Action("AStroj")->isEnabled());
    EXPECT_TRUE(main->Action("ATHistory")->isEnabled());
    main->Dalsi();
    main->AnimaceTick();
    EXPECT_EQ(shownT(), 1001.0);
    main->SetCalculationRunning(false);
    for (const char* name : {"Aopen", "APrepocet", "APrvni", "Adalsi", "ARun", "ABrama"})
        EXPECT_TRUE(main->Action(name)->isEnabled()) << name;
    // Actions without a handler stay off.
    EXPECT_FALSE(main->Action("ANactiTavbu")->isEnabled());
}

TEST_F(MainPagesTest, BrowsingPanelShowsAMetallurgicalLengthNeverReachedAsSuch) {
    global->TemperatureFile = frontytest::PoleSeStredem(18456.0, 15000);
    EXPECT_EQ(InfoProhlizeni(*global, "")[7], "18,46");
    global->TemperatureFile = frontytest::PoleSeStredem(frontytest::NikdyTekuty, 15000);
    EXPECT_EQ(InfoProhlizeni(*global, "")[7], "nedosaženo");
}

TEST(GrafKontext, FilledFromTheModelObjects) {
    apptest::TempFolder folder;
    TDataGlobal g(folder.Path());
    g.Technology.Meltage = "H42";
    g.Technology.TCast = 1560;
    g.Material.SetTlikvidus(1520);
    g.Slab.Width = 1200;
    g.Stroj.KotaEnd[3] = 5500;
    g.Stroj.NazevSegmentu[3] = "S4";
    for (int c = 0; c < TSekudarniChlazeni::PocetOkruhu; ++c)
        g.SekudarniChlazeni.Add();
    g.SekudarniChlazeni.GetItem(12).SetPrutok(75);
    g.Technology.OdlitaDelkaStart = 3.5;
    g.Stroj.TypStroje = Tsochor;
    TGrafKontext k;
    FillGrafKontext(k, g);
    EXPECT_EQ(k.Meltage, "H42");
    EXPECT_DOUBLE_EQ(k.Prehrati, 40.0);
    EXPECT_DOUBLE_EQ(k.Tlikvidus, 1520.0);
    EXPECT_DOUBLE_EQ(k.Width, 1200.0);
    EXPECT_DOUBLE_EQ(k.KotaEnd[3], 5500.0);
    EXPECT_EQ(k.NazevSegmentu[3], "S4");
    EXPECT_DOUBLE_EQ(k.Prutoky[12], 75.0);
    EXPECT_DOUBLE_EQ(k.Delka, g.Stroj.GetDelka());
    EXPECT_DOUBLE_EQ(k.OdlitaDelkaStart, 3.5);
    EXPECT_TRUE(k.Sochor);
    // A casting temperature below the liquidus gives no superheat.
    g.Technology.TCast = 1500;
    FillGrafKontext(k, g);
    EXPECT_DOUBLE_EQ(k.Prehrati, 0.0);
}

#include "app/UResultViews.h"

// The browsing panel and the footers of "Kužel tuhnutí" and "Křivky+kůra" show a
// metallurgical length reached beyond 24 m as that length, and a section whose centre
// never solidifies as "nedosaženo", however deep the other nodes reached; at every refresh.
TEST_F(MainPagesTest, MetallurgicalLengthShownWhereverItWasReached) {
    RegisterResultViews(*main, *global);
    main->Action("AKuzel")->trigger();
    main->Action("AKrivky2")->trigger();
    TFGraf* kuzel = nullptr;
    TFGraf* krivky = nullptr;
    for (const TPanelList& p : main->Panels())
        (p.Kind == 5 ? kuzel : krivky) = qobject_cast<TFGraf*>(p.Page);
    ASSERT_TRUE(kuzel && krivky);
    struct Pripad {
        const char* co;
        double stred, ostatni;
        const char* panel;
        const char* delka;
    } pripady[] = {
        {"centre at 25.8 m", 25800, 22000, "25,80",
         "Metalurgická délka:   25,800 m; Délka tekuté fáze:   23,300 m"},
        {"centre never solidifies, the rest at 30 m", 32000, 30000, "nedosaženo",
         "Metalurgická délka: nedosaženo; Délka tekuté fáze:   29,500 m"},
        {"pool beyond 24 m too", 29000, 27000, "29,00",
         "Metalurgická délka:   29,000 m; Délka tekuté fáze:   26,500 m"},
    };
    for (const Pripad& p : pripady) {
        global->TemperatureFile = frontytest::PoleSeStredem(p.stred, p.ostatni);
        main->RefreshViews();
        EXPECT_EQ(InfoProhlizeni(*global, "")[7], p.panel) << p.co;
        const QString delka = QString::fromUtf8(p.delka);
        // Each view shows the newest field once its page is shown.
        main->RightPager()->setCurrentWidget(kuzel);
        drain();
        const QStringList patickaKuzele = kuzel->Chart()->Footer();
        ASSERT_EQ(patickaKuzele.size(), 3) << p.co;
        EXPECT_TRUE(patickaKuzele[1].endsWith(delka))
            << p.co << ": " << patickaKuzele[1].toStdString();
        main->RightPager()->setCurrentWidget(krivky);
        drain();
        const QStringList patickaKrivek = krivky->Chart()->Footer();
        ASSERT_FALSE(patickaKrivek.isEmpty()) << p.co;
        EXPECT_TRUE(patickaKrivek[0].startsWith(delka))
            << p.co << ": " << patickaKrivek[0].toStdString();
    }
}

// A run started after "Načti tavbu": the technology keeps the file's cast length and speed
// (24.30 m, 1.00 m/min), the output drawn is the run's (12.65 m, 0.90 m/min). Every footer,
// the machine cone's picture, the cast line of the curves and the browsing panel show the
// output's.
TEST_F(MainPagesTest, ViewsShowTheCastLengthAndSpeedOfTheOutputTheyDraw) {
    RegisterResultViews(*main, *global);
    global->TemperatureFile = frontytest::PoleSeStredem(18456.0, 15000);
    global->Technology.OdlitaDelka = global->Technology.OdlitaDelkaStart = 24.3;
    global->Technology.CastSpeed = 1.0;
    main->SetCalculationRunning(true);
    global->TemperatureFile.SetOdlitadelka(12.65, global->Slab.dz);
    while (global->Channels.NMaxKanaly() <= Kanal::Rychlost)
        global->Channels.Add();
    global->Channels.GetItem(Kanal::Rychlost).SetAktualni(0.9);
    const QString rychlost = QStringLiteral("Rychlost: 0,90 m/min");
    const QString delka = QStringLiteral("Délka:    12,65 m");
    const char* const pohledy[] = {"APasma", "AProfil", "AKuzel", "AKrivky2"};
    for (const char* akce : pohledy)
        main->Action(akce)->trigger();
    main->RefreshViews();
    int paticek = 0;
    const std::vector<TPanelList> panely = main->Panels();
    for (const TPanelList& p : panely) {
        auto* graf = qobject_cast<TFGraf*>(p.Page);
        ASSERT_NE(graf, nullptr) << p.Kind;
        main->RightPager()->setCurrentWidget(graf);
        drain();
        for (const QString& radek : graf->Chart()->Footer())
            if (radek.contains(QStringLiteral("Délka:"))) {
                ++paticek;
                EXPECT_TRUE(radek.contains(delka) && radek.contains(rychlost))
                    << "pohled " << p.Kind << ": " << radek.toStdString();
            }
    }
    EXPECT_EQ(paticek, 4);
    // The machine cone and the cast line of the curves draw from the frame's values.
    const TGrafKontext& k = main->GrafKontext();
    for (int kind = 1; kind <= ResultKindCount; ++kind)
        EXPECT_EQ(RadekRychlost(k, DelkaOdlitku(kind, k)).contains(delka), true) << kind;
    EXPECT_DOUBLE_EQ(k.OdlitaDelka - k.OdlitaDelkaStart, 12.65);
    const auto panel = InfoProhlizeni(*global, "");
    EXPECT_EQ(panel[2], "12,65");
    EXPECT_EQ(panel[6], "0,90");
    main->SetCalculationRunning(false);
}

TEST_F(MainPagesTest, TheProgramsOwnViewsOpenOnTheirPagesAndCloseByTheirOk) {
    RegisterResultViews(*main, *global);
    apptest::MessageCapture capture;
    main->Action("AGrafTeplo")->trigger();
    ASSERT_EQ(kinds(), (std::vector<int>{9}));
    QTabWidget* right = main->RightPager();
    EXPECT_EQ(right->tabText(1), "Odvedené teplo");
    EXPECT_TRUE(capture.Has(321, "Otevřen panel odvedeného tepla"));
    auto* heat = qobject_cast<TFGraf*>(main->Panels()[0].Page);
    ASSERT_NE(heat, nullptr);
    QPointer<QWidget> guard(heat);
    heat->OkButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(main->Panels().empty());
    EXPECT_EQ(right->count(), 1);
}
