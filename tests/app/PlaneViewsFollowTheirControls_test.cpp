// "Pásma" and "Teplotní pole" in the main window: after a set is loaded through the chooser
// and stepped through, each draws the plane and section its radio buttons and section
// field show, and its title and axis titles name that plane.
#include "tests/app/ResultSetGuiFixture.h"

#include "app/UResultViews.h"
#include "results/UFCCM3D.h"
#include "results/UFPasma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QTest>
#include <QtDataVisualization/Q3DSurface>

namespace {

constexpr int Nw = 4, Nh = 3, Nz = 8;

// Every node tells its indices and the output it belongs to.
double TeplotaUzlu(int n, int i, int j, int k) {
    return 1000.0 + 100.0 * i + 10.0 * j + k + n / 10.0;
}

class PlaneViewsTest : public apptest::ResultSetGuiTest {
protected:
    void SetUp() override {
        ResultSetGuiTest::SetUp();
        global->Slab = Slab();
        RegisterResultViews(*main, *global);
        main->resize(1400, 900);
        main->show();
    }
    // 100 mm between nodes every way.
    static TSlab Slab() { return apptest::Slab600x200(Nw, Nh, Nz, 700); }

    std::string Vysledek(int n) const {
        const TSlab slab = Slab();
        TTemperatureFile pole;
        pole.Reset({slab.nw, slab.nh, slab.nz, slab.dw, slab.dh, slab.dz, slab.Height}, {}, 100);
        for (int k = 0; k < Nz; ++k)
            for (int j = 0; j < Nh; ++j)
                for (int i = 0; i < Nw; ++i)
                    pole.SetT(i, j, k, TeplotaUzlu(n, i, j, k));
        pole.cislovypoctu = n;
        TChannels channels;
        for (int c = 0; c < 30; ++c)
            channels.Add().Nwidth = 12;
        return pole.ResultText(channels, slab);
    }
    std::filesystem::path Sada() {
        ziptest::TMembers members;
        for (int n = 1; n <= 4; ++n)
            members.emplace_back(JmenoVysledku("R5", n), Vysledek(n));
        const std::filesystem::path file = folder.Path() / "R5.zip";
        EXPECT_TRUE(ziptest::WriteZip(file, members, ZIP_CM_STORE));
        return file;
    }
    template <class View> View* Otevri(int kind) {
        main->CloseAllPanels();
        main->OpenPanel(kind);
        EXPECT_EQ(main->PanelCount(), 1);
        return main->PanelCount() == 1 ? static_cast<View*>(main->Panels().front().Page) : nullptr;
    }
    // The user's steps: a plane, a section typed into its field, then a set loaded with
    // "Načti tavbu" (shown at its last file) and "Předch." pressed twice.
    struct TPripad;
    void Kroky(TRovinaPohled& view, const TPripad& p) {
        view.Roviny()->button(p.Rovina)->click();
        QDoubleSpinBox* edit = view.EditRezu();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(p.Rez));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(std::make_pair(view.Rez().s, view.Rez().c), std::make_pair(p.s, p.c));
        ASSERT_TRUE(form->NactiSoubor(Sada().string()));
        main->Predchozi();
        main->Predchozi();
        apptest::Drain(*main);
        ASSERT_EQ(ShownNumber(), 2);
    }
    // The main window as the user sees it, into a folder to look at (when one is given).
    static void Obrazek(const QImage& obrazek, const QString& nazev) {
        const QByteArray slozka = qgetenv("ZORVIDA_VIEW_PICTURES");
        if (!slozka.isEmpty())
            obrazek.save(QString::fromLocal8Bit(slozka) + "/" + nazev + ".png");
    }
    // The grid of the plane at the section in the field shown.
    TMrizka Ocekavana(int rovina, int s) const {
        return MrizkaBodu(BodyRoviny(global->TemperatureFile, static_cast<TRovina>(rovina), s));
    }

    struct TPripad {
        int Rovina;
        const char* Rez; // typed into the section field
        int s;
        double c;
        const char* Titulek;
        const char* OsaX;
        const char* OsaZ;
    };
    static constexpr TPripad Pripady[] = {
        {0, "100", 1, 100.0, "Teplotní pole v podélném řezu", "Délka", "Šířka"},
        {1, "500", 5, 500.0, "Teplotní pole v příčném řezu", "Šířka", "Tloušťka"},
        {2, "200", 2, 200.0, "Teplotní pole v podélném řezu", "Délka", "Tloušťka"},
    };
};

TEST_F(PlaneViewsTest, ZonesDrawThePlaneAndSectionTheControlsShowAfterSteps) {
    for (const TPripad& p : Pripady) {
        SCOPED_TRACE(std::string("plane ") + std::to_string(p.Rovina));
        auto* view = Otevri<TFPasma>(TFPasma::Druh);
        ASSERT_NE(view, nullptr);
        Kroky(*view, p);
        view->DokonciKresleni();
        Obrazek(main->grab().toImage(), QStringLiteral("pasma_%1").arg(p.Rovina));
        EXPECT_EQ(view->Roviny()->checkedId(), p.Rovina);
        EXPECT_EQ(view->EditRezu()->value(), p.c);
        EXPECT_EQ(view->Rez().s, p.s);
        EXPECT_EQ(view->Chart()->Title(), QString::fromUtf8(p.Titulek));
        EXPECT_TRUE(view->Footer().join('\n').contains(TextSekce({p.s, p.c})))
            << view->Footer().join('|').toStdString();
        const TMrizka m = Ocekavana(p.Rovina, p.s);
        QCPColorMapData* data = view->Kontury()->Plocha()->data();
        ASSERT_EQ(std::make_pair(data->keySize(), data->valueSize()), std::make_pair(m.Nx, m.Ny));
        for (int iy = 0; iy < m.Ny; ++iy)
            for (int ix = 0; ix < m.Nx; ++ix)
                EXPECT_DOUBLE_EQ(data->cell(ix, iy), m(ix, iy)) << ix << ", " << iy;
    }
}

// Runs where the display offers OpenGL (the virtual X display of the test script).
TEST_F(PlaneViewsTest, OpenGLFieldTitlesNameThePlaneDrawnAfterSteps) {
    if (!TPlocha3D::OpenGLDostupne())
        GTEST_SKIP() << "no OpenGL on this display";
    for (const TPripad& p : Pripady) {
        SCOPED_TRACE(std::string("plane ") + std::to_string(p.Rovina));
        auto* view = Otevri<TFCCM3D>(TFCCM3D::Druh);
        ASSERT_NE(view, nullptr);
        Q3DSurface* plocha = view->Plocha()->Surface();
        ASSERT_NE(plocha, nullptr);
        view->Roviny()->button(p.Rovina)->click();
        // Right after the plane is chosen.
        EXPECT_EQ(view->Title(), QString::fromUtf8(p.Titulek));
        EXPECT_EQ(plocha->axisX()->title(), QString::fromUtf8(p.OsaX));
        EXPECT_EQ(plocha->axisZ()->title(), QString::fromUtf8(p.OsaZ));
        Kroky(*view, p);
        view->DokonciKresleni();
        Obrazek(main->grab().toImage(), QStringLiteral("pole_okno_%1").arg(p.Rovina));
        Obrazek(view->Plocha()->Obrazek(QSize(1000, 650)), QStringLiteral("pole_%1").arg(p.Rovina));
        EXPECT_EQ(view->Roviny()->checkedId(), p.Rovina);
        EXPECT_EQ(view->Rez().s, p.s);
        EXPECT_EQ(view->Title(), QString::fromUtf8(p.Titulek));
        EXPECT_EQ(plocha->axisX()->title(), QString::fromUtf8(p.OsaX));
        EXPECT_EQ(plocha->axisY()->title(), QStringLiteral("Teplota [°C]"));
        EXPECT_EQ(plocha->axisZ()->title(), QString::fromUtf8(p.OsaZ));
        const TMrizka m = Ocekavana(p.Rovina, p.s);
        const QSurfaceDataProxy* data = plocha->seriesList().first()->dataProxy();
        ASSERT_EQ(std::make_pair(data->columnCount(), data->rowCount()), std::make_pair(m.Nx, m.Ny));
        for (int iy = 0; iy < m.Ny; ++iy)
            for (int ix = 0; ix < m.Nx; ++ix)
                EXPECT_FLOAT_EQ(data->itemAt(iy, ix)->y(), float(m(ix, iy))) << ix << ", " << iy;
    }
}

} // namespace
