#include "results/UFHTC3D.h"
#include "results/UFHTCPasma.h"
#include "results/UFHTCstroj.h"
#include "results/UtHTC.h"

#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "tests/results/ModelHTCTestSupport.h"
#include "tests/results/PohledyTestSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>

#include <QTest>
#include <QtDataVisualization/Q3DSurface>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using namespace restest;

// α(face, k, n) and Φ(face, k, n) name their entry; the ambient is 30 + face.
double AlfaUzlu(int face, int k, int n) {
    return 1000.0 * face + 10.0 * k + n;
}
double TokUzlu(int face, int k, int n) {
    return -(5000.0 * (face + 1) + 100.0 * k + n);
}

TOkrajVypocet Okraj(const TSlab& slab) {
    TOkrajVypocet o;
    o.Allocate(slab);
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        for (std::size_t k = 0; k < o.PoleAlfa[f].size(); ++k)
            for (std::size_t n = 0; n < o.PoleAlfa[f][k].size(); ++n) {
                o.PoleAlfa[f][k][n] = AlfaUzlu(f, int(k), int(n));
                o.PoleToku[f][k][n] = TokUzlu(f, int(k), int(n));
            }
        for (double& t : o.Tokoli(f))
            t = 30.0 + int(f);
    }
    return o;
}

using TBod = std::tuple<float, float, float>;
std::multiset<TBod> Mnozina(const std::vector<QVector3D>& body) {
    std::multiset<TBod> m;
    for (const QVector3D& b : body)
        m.insert({b.x(), b.y(), b.z()});
    return m;
}

TEST(HTCData, FaceMapsTakeEverySecondSliceAndMirrorTheWideFaces) {
    const TSlab slab = SlabPohledu(3, 2, 5);
    const TOkrajVypocet o = Okraj(slab);
    std::multiset<TBod> malyR, bok;
    for (int j = 0; j < 5 / 2; ++j)
        for (int i = 0; i < 3; ++i) {
            malyR.insert({float(j), float(AlfaUzlu(MalyR, 2 * j, i)), float(3 + i)});
            malyR.insert({float(j), float(AlfaUzlu(MalyR, 2 * j, i)), float(3 - i)});
        }
    for (int j = 0; j < 5; ++j)
        for (int j2 = 0; j2 < 2; ++j2)
            bok.insert({float(j), float(AlfaUzlu(Bok, j, j2)), float(j2)});
    EXPECT_EQ(Mnozina(BodyPlochyAlfa(o, MalyR, 3, 2, 5, 2)), malyR);
    EXPECT_EQ(Mnozina(BodyPlochyAlfa(o, Bok, 3, 2, 5, 1)), bok);
    EXPECT_EQ(BodyPlochyAlfa(o, VelkyR, 3, 2, 5, 1).size(), 5u * 3 * 2);
    // Counts beyond the arrays (a field of another mesh): only the entries that exist.
    EXPECT_EQ(BodyPlochyAlfa(o, MalyR, 40, 2, 500, 1).size(), (5u + 1) * (3 + 1) * 2);
    EXPECT_TRUE(BodyPlochyAlfa(TOkrajVypocet{}, MalyR, 3, 2, 5, 1).empty());
    EXPECT_TRUE(BodyPlochyAlfa(o, MalyR, 3, 2, 5, 0).empty());
}

TEST(HTCData, SixteenLevelsWithFortyFiveHundredAfterThirtyFiveHundred) {
    const std::vector<TUroven> u = UrovneHTC();
    ASSERT_EQ(u.size(), 16u);
    EXPECT_EQ(u[13].Hodnota, 3500.0);
    EXPECT_EQ(u[14].Hodnota, 4500.0);
    EXPECT_EQ(u[0].Barva, QColor(0x6E, 0x6E, 0xB7));
    EXPECT_EQ(PasmoHodnoty(SeradUrovne(u), 4000.0), 14);
    EXPECT_EQ(PasmoHodnoty(SeradUrovne(u), 50.0), 0);
    EXPECT_EQ(PatickaHTC("500001", 1.0, 1530, 250, ','),
              QStringLiteral("Meltage - 500001; Casting speed 1,00 m/min, Size 1530 x  250 mm"));
}

class HTCKrivky : public ::testing::Test {
protected:
    TSlab slab = SlabPohledu(3, 2, 12);
    TOkrajVypocet o = Okraj(slab);
    TTemperatureFile pole = PoleUzlu(3, 2, 12, 100.0);
    // dw = dh = 10, dz = 100, meniscus 100 mm below the top, mould 900 mm.
    TSitHTC sit{3, 2, 12, 10.0, 10.0, 100.0, 100.0, 900.0};
};

TEST_F(HTCKrivky, CoefficientAlongAndAcrossEachFace) {
    const std::vector<QPointF> podel = KrivkaAlfa(o, sit, {VelkyR, TSmerHTC::Podel, 2});
    ASSERT_EQ(podel.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(podel[std::size_t(k)], QPointF(100.0 + 100.0 * k, AlfaUzlu(VelkyR, k, 2)));
    EXPECT_EQ(KrivkaAlfa(o, sit, {MalyR, TSmerHTC::Napric, 4}),
              (std::vector<QPointF>{{0, AlfaUzlu(0, 4, 0)},
                                    {0, AlfaUzlu(0, 4, 0)},
                                    {10, AlfaUzlu(0, 4, 1)},
                                    {-10, AlfaUzlu(0, 4, 1)},
                                    {20, AlfaUzlu(0, 4, 2)},
                                    {-20, AlfaUzlu(0, 4, 2)}}));
    EXPECT_EQ(KrivkaAlfa(o, sit, {Bok, TSmerHTC::Napric, 7}),
              (std::vector<QPointF>{{0, AlfaUzlu(2, 7, 0)}, {10, AlfaUzlu(2, 7, 1)}}));
    // A section beyond the arrays gives no points rather than reading past them.
    EXPECT_TRUE(KrivkaAlfa(o, sit, {MalyR, TSmerHTC::Napric, 40}).empty());
    EXPECT_TRUE(KrivkaAlfa(o, sit, {Bok, TSmerHTC::Podel, 9}).empty());
    TSitHTC vetsi = sit;
    vetsi.nz = 500;
    EXPECT_EQ(KrivkaAlfa(o, vetsi, {MalyR, TSmerHTC::Podel, 0}).size(), 13u); // nz + 1 slices
}

TEST_F(HTCKrivky, HeatFlowOfEachElementInKilowatts) {
    // Element area dz × dw = 100 mm × 10 mm = 0.001 m².
    auto q = [](double alfa, double ts, double ta) { return alfa * 0.001 * (ts - ta) / 1000.0; };
    const std::vector<QPointF> podel = KrivkaTepla(o, pole, sit, {MalyR, TSmerHTC::Podel, 1});
    ASSERT_EQ(podel.size(), 12u);
    const double ts = (TUzlu(1, 0, 5) + TUzlu(2, 0, 5)) / 2;
    EXPECT_DOUBLE_EQ(podel[5].y(), q(AlfaUzlu(MalyR, 5, 1), ts, 30.0));
    // The last node of a row: its own temperature, not half of it.
    const std::vector<QPointF> kraj = KrivkaTepla(o, pole, sit, {VelkyR, TSmerHTC::Podel, 2});
    EXPECT_DOUBLE_EQ(kraj[3].y(), q(AlfaUzlu(VelkyR, 3, 2), TUzlu(2, 1, 3), 31.0));
    const std::vector<QPointF> bok = KrivkaTepla(o, pole, sit, {Bok, TSmerHTC::Napric, 6});
    ASSERT_EQ(bok.size(), 2u);
    EXPECT_DOUBLE_EQ(bok[0].y(),
                     q(AlfaUzlu(Bok, 6, 0), (TUzlu(2, 0, 6) + TUzlu(2, 1, 6)) / 2, 32.0));
    EXPECT_DOUBLE_EQ(bok[1].y(), q(AlfaUzlu(Bok, 6, 1), TUzlu(2, 1, 6), 32.0));
    EXPECT_EQ(bok[1].x(), 10.0);
    // A node below the field's minimum takes the stand-in, as the face getters do.
    pole.SetT(2, 0, 4, 100.0);
    EXPECT_DOUBLE_EQ(TeplotaPovrchu(pole, MalyR, 2, 4), TTemperatureFile::GetTPovrchNahradni(4));
    EXPECT_DOUBLE_EQ(TeplotaPovrchu(pole, MalyR, 1, 4), pole.GetTPovrchMalyR(1, 4));
}

TEST_F(HTCKrivky, ImposedFlowOfTheSmallRadiusFaceStartsBelowTheMould) {
    // Mould 900 mm, dz 100 mm: the slices after 900 / 100 = 9, so from slice 10.
    const std::vector<QPointF> tok = KrivkaToku(o, sit, {MalyR, TSmerHTC::Podel, 1});
    ASSERT_EQ(tok.size(), 2u);
    EXPECT_EQ(tok[0], QPointF(100.0 + 1000.0, TokUzlu(MalyR, 10, 1) * 0.001 / 1000.0));
    EXPECT_EQ(tok[1].x(), 100.0 + 1100.0);
    for (TVolbaHTC v : {TVolbaHTC{VelkyR, TSmerHTC::Podel, 1}, TVolbaHTC{Bok, TSmerHTC::Podel, 1},
                        TVolbaHTC{MalyR, TSmerHTC::Napric, 1}})
        EXPECT_TRUE(KrivkaToku(o, sit, v).empty());
    sit.dz = 0.0; // never a divisor
    EXPECT_TRUE(KrivkaToku(o, sit, {MalyR, TSmerHTC::Podel, 1}).empty());
}

class HTCStroj : public ::testing::Test {
protected:
    TModelHTC m;
    TMessageCapture messages;
};

TEST_F(HTCStroj, NarrowSideSectionIsTheMiddleThicknessNode) {
    TFHTCstroj view(m.Vstupy(), m.Kontext, 4000.0);
    EXPECT_TRUE(messages.Has(110, "Zobrazen graf součinitelů přestupu tepla"));
    view.Povrch()->button(Bok)->click();
    EXPECT_EQ(std::make_pair(view.Volba().s, view.Rez()), std::make_pair(5, 125.0));
    EXPECT_EQ(view.EditRezu()->value(), 125.0);
    EXPECT_EQ(view.EditRezu()->singleStep(), 25.0);
    EXPECT_EQ(view.Chart()->Footer(),
              QStringList{QStringLiteral("Povrch boční strany - Řez =  125 mm")});
    view.Povrch()->button(MalyR)->click();
    EXPECT_EQ(std::make_pair(view.Volba().s, view.Rez()), std::make_pair(0, 0.0));
    EXPECT_EQ(view.EditRezu()->maximum(), 750.0);
    view.OkButton()->click();
    EXPECT_TRUE(messages.Has(111, "Zavřen graf součinitelů přestupu tepla"));
}

// Types the text into the section edit as the user does and ends with Return.
void Napis(QDoubleSpinBox* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The points of a curve as the chart keeps them, in the order of their positions.
std::vector<QPointF> PoDelce(std::vector<QPointF> body) {
    std::stable_sort(body.begin(), body.end(),
                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    return body;
}

// A section typed past either end of the strand or the face shows the end section, drawn
// and named in the footer, and the field shows that section, not in red.
TEST_F(HTCStroj, SectionPastEitherEndShowsTheEndSection) {
    TFHTCstroj view(m.Vstupy(), m.Kontext, 4000.0);
    view.show();
    const TSitHTC sit{16, 11, 30, 50, 25, 100, m.Kontext.Hladina, m.Kontext.CrystHeight};
    struct {
        int rovina;
        const char* napsano;
        int s;
        const char* pole;
        const char* paticka;
    } pripady[] = {
        {0, "100", 2, "100,0", "Povrch malého rádiusu - Řez =  100 mm"},  // width node 2 of 16
        {0, "750", 15, "750,0", "Povrch malého rádiusu - Řez =  750 mm"}, // the last node
        {0, "900", 15, "750,0", "Povrch malého rádiusu - Řez =  750 mm"}, // past the face
        {1, "1500", 15, "1500,0", "Povrch malého rádiusu - Řez = 1500 mm"},
        {1, "3000", 29, "2900,0", "Povrch malého rádiusu - Řez = 2900 mm"},  // slice 30 = nz
        {1, "99999", 29, "2900,0", "Povrch malého rádiusu - Řez = 2900 mm"}, // past the machine
        {1, "0", 0, "0,0", "Povrch malého rádiusu - Řez =    0 mm"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.napsano);
        if (view.Rovina()->checkedId() != p.rovina)
            view.Rovina()->button(p.rovina)->click();
        Napis(view.EditRezu(), QString::fromLatin1(p.napsano));
        const TSmerHTC smer = p.rovina == 0 ? TSmerHTC::Podel : TSmerHTC::Napric;
        EXPECT_EQ(view.Volba().s, p.s);
        EXPECT_EQ(BodyRady(view.SerieHTC1()),
                  PoDelce(KrivkaAlfa(view.Okraj(), sit, {MalyR, smer, p.s})));
        EXPECT_EQ(view.Chart()->Footer(), QStringList{QString::fromUtf8(p.paticka)});
        EXPECT_EQ(view.EditRezu()->text(), QString::fromLatin1(p.pole));
        EXPECT_NE(view.EditRezu()->palette().color(QPalette::Text), QColor(Qt::red));
    }
}

// The texts the chart shows.
QStringList ViditelneTexty(TGraphEx& graf) {
    graf.Replot();
    QStringList texty;
    QCustomPlot* plot = graf.Plot();
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->visible())
            texty << text->text();
    return texty;
}

// The names of the machine's segments label positions along the strand; across it they
// stand nowhere on the width axis, whatever the section.
TEST_F(HTCStroj, AcrossTheStrandNoSegmentNameStandsOnTheWidthAxis) {
    const QString krystalizator = QStringLiteral("Krystalizátor");
    m.Kontext.NazevSegmentu[0] = krystalizator.toStdString();
    TFHTCstroj view(m.Vstupy(), m.Kontext, 4000.0);
    view.resize(1100, 720);
    view.show();
    EXPECT_TRUE(ViditelneTexty(*view.Chart()).contains(krystalizator));
    view.Rovina()->button(1)->click();
    for (const char* rez : {"0", "2000", "20002"}) {
        Napis(view.EditRezu(), QString::fromLatin1(rez));
        EXPECT_FALSE(ViditelneTexty(*view.Chart()).contains(krystalizator)) << rez;
    }
    view.Rovina()->button(0)->click();
    EXPECT_TRUE(ViditelneTexty(*view.Chart()).contains(krystalizator));
}

// After every change of plane, section or opening the curve and the footer show the
// section the field shows: a section typed again after a plane change, or in the next
// opening of the view, is drawn; only the same section again draws nothing anew.
TEST_F(HTCStroj, TheCurveAndFooterShowTheSectionOfTheFieldAfterEveryChange) {
    const TSitHTC sit{16, 11, 30, 50, 25, 100, m.Kontext.Hladina, m.Kontext.CrystHeight};
    struct TKrok {
        int rovina; // the plane clicked before the section is typed (-1: none)
        const char* napsano;
        int s;
        const char* paticka;
    };
    struct TOtevreni {
        const char* nazev;
        std::vector<TKrok> kroky;
    } otevreni[] = {
        {"first opening",
         {{1, "2000", 20, "Povrch malého rádiusu - Řez = 2000 mm"},
          {0, nullptr, 0, "Povrch malého rádiusu - Řez =    0 mm"},
          {1, "2000", 20, "Povrch malého rádiusu - Řez = 2000 mm"},
          {-1, "2040", 20, "Povrch malého rádiusu - Řez = 2000 mm"}, // the same slice
          {0, nullptr, 0, "Povrch malého rádiusu - Řez =    0 mm"},
          {1, "99999", 29, "Povrch malého rádiusu - Řez = 2900 mm"},
          {0, nullptr, 0, "Povrch malého rádiusu - Řez =    0 mm"},
          {1, "99999", 29, "Povrch malého rádiusu - Řez = 2900 mm"}}},
        // The section of the previous opening, typed in this one, is drawn.
        {"next opening", {{1, "99999", 29, "Povrch malého rádiusu - Řez = 2900 mm"}}},
        {"another opening", {{1, "2000", 20, "Povrch malého rádiusu - Řez = 2000 mm"}}},
    };
    for (const TOtevreni& o : otevreni) {
        TFHTCstroj view(m.Vstupy(), m.Kontext, 4000.0);
        view.show();
        for (const TKrok& k : o.kroky) {
            SCOPED_TRACE(testing::Message() << o.nazev << ": " << k.rovina << " "
                                            << (k.napsano ? k.napsano : "-"));
            if (k.rovina >= 0)
                view.Rovina()->button(k.rovina)->click();
            const int kresleni = view.Prekresleni();
            if (k.napsano)
                Napis(view.EditRezu(), QString::fromLatin1(k.napsano));
            const TSmerHTC smer = view.Rovina()->checkedId() == 0 ? TSmerHTC::Podel
                                                                  : TSmerHTC::Napric;
            EXPECT_EQ(view.Volba().s, k.s);
            EXPECT_EQ(BodyRady(view.SerieHTC1()),
                      PoDelce(KrivkaAlfa(view.Okraj(), sit, {MalyR, smer, k.s})));
            EXPECT_EQ(view.Chart()->Footer(), QStringList{QString::fromUtf8(k.paticka)});
            // The same slice typed again is not drawn anew.
            if (k.napsano && std::string(k.napsano) == "2040") {
                EXPECT_EQ(view.Prekresleni(), kresleni);
            }
        }
    }
}

TEST_F(HTCStroj, CurvesAxesAndLinesFollowTheChoices) {
    TFHTCstroj view(m.Vstupy(), m.Kontext, 4000.0);
    TGraphEx& g = *view.Chart();
    EXPECT_EQ(g.Title(), QStringLiteral("Součinitel přestupu tepla"));
    const TSitHTC sit{16, 11, 30, 50, 25, 100, m.Kontext.Hladina, m.Kontext.CrystHeight};
    EXPECT_EQ(BodyRady(view.SerieHTC1()),
              KrivkaAlfa(view.Okraj(), sit, {MalyR, TSmerHTC::Podel, 0}));
    g.Replot();
    EXPECT_EQ(g.YAxis()->range(), QCPRange(0, 5000));
    view.Auto()->click();
    EXPECT_TRUE(view.Auto()->isChecked());
    view.Auto()->click();
    g.Replot();
    EXPECT_EQ(g.YAxis()->range(), QCPRange(0, 4000));
    EXPECT_EQ(view.ZoneLines().size(), 4u);
    EXPECT_TRUE(view.ZoneLines().front()->visible());
    EXPECT_EQ(view.SegmentLines().size(), std::size_t(PocetSegmentovychCar(m.Kontext)));
    view.Typ()->button(1)->click();
    EXPECT_EQ(g.Title(), QStringLiteral("Tepelný tok"));
    EXPECT_EQ(g.YAxis()->label(), QStringLiteral("Tepelný tok [kW]"));
    // The imposed flow belongs to the small-radius face along the strand only.
    EXPECT_EQ(BodyRady(view.SeriesTok()),
              KrivkaToku(view.Okraj(), sit, {MalyR, TSmerHTC::Podel, 0}));
    view.Povrch()->button(Bok)->click();
    EXPECT_TRUE(view.SeriesTok()->data()->isEmpty());
    view.Rovina()->button(1)->click();
    EXPECT_EQ(g.XAxis()->label(), QStringLiteral("Šířka [mm]"));
    EXPECT_FALSE(view.ZoneLines().front()->visible());
    for (const TSegmentCara& s : view.SegmentLines())
        EXPECT_FALSE(s.Popis->visible());
}

TEST(HTCViews, MapAndSurfaceViewsFollowTheFaceChoice) {
    TModelHTC m;
    TFHTCPasma pasma(m.Vstupy(), m.Kontext);
    EXPECT_EQ(pasma.windowTitle(), QStringLiteral("Teplotní pásma"));
    EXPECT_EQ(pasma.Chart()->Title(), QStringLiteral("Heat transfer coeficient"));
    EXPECT_EQ(pasma.Chart()->Footer().front(),
              PatickaHTC(m.Kontext.Meltage, m.Kontext.CastSpeed, m.Kontext.Width, m.Kontext.Height,
                         m.Kontext.DecSep));
    EXPECT_EQ(pasma.Kontury()->Urovne().size(), 16u);
    // Every second slice of 30 by the 31 mirrored width positions, then the 11 thickness nodes.
    QCPColorMapData* d = pasma.Kontury()->Plocha()->data();
    EXPECT_EQ(std::make_pair(d->keySize(), d->valueSize()), std::make_pair(15, 31));
    pasma.Plochy()->button(Bok)->click();
    EXPECT_EQ(pasma.Face(), Bok);
    EXPECT_EQ(std::make_pair(d->keySize(), d->valueSize()), std::make_pair(15, 11));

    TFHTC3D plocha(m.Vstupy(), m.Kontext);
    EXPECT_EQ(plocha.windowTitle(), QStringLiteral("Součinitel přestupu tepla"));
    EXPECT_EQ(plocha.NakreslenaPlocha(), 0);
    plocha.Roviny()->button(2)->click();
    EXPECT_EQ(plocha.NakreslenaPlocha(), 2);
    EXPECT_EQ(plocha.Plocha()->Surface() != nullptr, TPlocha3D::OpenGLDostupne());
}

// The views count the sections of the case's grid (the slab's, on which their maps are
// computed) whatever grid the field still has, as before a first run.
TEST_F(HTCStroj, EveryViewCountsTheSectionsOfTheCasesGrid) {
    m.Pole = PoleUzlu(20, 10, 12, 100.0); // another grid than the slab's 16 x 11 x 30
    TFHTCstroj stroj(m.Vstupy(), m.Kontext, 4000.0);
    stroj.show();
    struct {
        int rovina;
        const char* napsano;
        int s;
        const char* paticka;
    } const rezy[] = {
        {1, "99999", 29, "Povrch malého rádiusu - Řez = 2900 mm"}, // past the strand's end
        {1, "2500", 25, "Povrch malého rádiusu - Řez = 2500 mm"},  // inside the strand
        {0, "900", 15, "Povrch malého rádiusu - Řez =  750 mm"},   // past the face's edge
    };
    for (const auto& r : rezy) {
        SCOPED_TRACE(r.napsano);
        if (stroj.Rovina()->checkedId() != r.rovina)
            stroj.Rovina()->button(r.rovina)->click();
        Napis(stroj.EditRezu(), QString::fromLatin1(r.napsano));
        EXPECT_EQ(stroj.Volba().s, r.s);
        EXPECT_EQ(stroj.Chart()->Footer(), QStringList{QString::fromUtf8(r.paticka)});
    }
    stroj.Povrch()->button(Bok)->click();
    EXPECT_EQ(std::make_pair(stroj.Volba().s, stroj.Rez()), std::make_pair(5, 125.0));
    // Every second slice of the slab's 30, by its 31 mirrored width positions.
    TFHTCPasma pasma(m.Vstupy(), m.Kontext);
    QCPColorMapData* d = pasma.Kontury()->Plocha()->data();
    EXPECT_EQ(std::make_pair(d->keySize(), d->valueSize()), std::make_pair(15, 31));
    // Every slice of the 30 along the length axis (drawn where OpenGL is).
    TFHTC3D plocha(m.Vstupy(), m.Kontext);
    if (Q3DSurface* graf = plocha.Plocha()->Surface()) {
        const QSurfaceDataArray* data = graf->seriesList().first()->dataProxy()->array();
        ASSERT_FALSE(data->isEmpty());
        EXPECT_EQ(data->first()->size(), 30);
        EXPECT_EQ(data->size(), 31);
    }
}

TEST_F(HTCStroj, ReturnInTheSectionAppliesItAndKeepsTheFormOpen) {
    TFHTCstroj view(m.Vstupy(), m.Kontext, 4000.0);
    view.show();
    view.Rovina()->button(1)->click(); // across: slices at 100 mm
    QDoubleSpinBox* edit = view.EditRezu();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2900"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(view.Volba().s, 29);
    EXPECT_TRUE(view.isVisible());
    EXPECT_NE(view.result(), QDialog::Accepted);
}

} // namespace
