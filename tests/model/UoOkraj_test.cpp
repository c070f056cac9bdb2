#include "model/UoOkraj.h"

#include "model/UoFileT.h"
#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fixture values: grid 20 mm in every direction, meniscus 100 mm below the top of the
// mould, 300 mm mould (11 mould slices); field temperatures by Teplota.
constexpr double Level = 100, DZ = 20, Tvody = 30, Tvzduch = 25;
constexpr double OmezeniX = 60, Z1 = -150, Z2 = 150, Qr = 0.1;

// The nozzle types' coefficient by hand: flat transverse profile up to OmezeniX,
// a Gaussian of width σ = Qr·T along the strand with amplitude A (both plateaus A).
double Alfa(double A, double x, double z, double ts, double korekce = 1.0) {
    if (std::fabs(x) > OmezeniX || z < Z1 || z > Z2)
        return 0.0;
    const double sigma = Qr * ts;
    return korekce * A * std::exp(-z * z / (2 * sigma * sigma));
}

// Field temperature of node (j, k): rises by 2 K per thickness row, 1 K per slice.
double Teplota(int j, int k) {
    return 900.0 + 2 * j + k;
}

// Surface temperature of a face at node 0 and slice k (nh = 9): the mean of the node and
// its neighbour, 900 + k on the small-radius face, 916 + k on the large-radius face
// (row 8) and 901 + k on the narrow side (rows 0 and 1).
double Povrch(int k, TSideType face = MalyR) {
    return 900.0 + k + (face == VelkyR ? 16 : face == Bok ? 1 : 0);
}

// Position of the spray row whose centre falls on slice k.
double ZRady(double k) {
    return Level + k * DZ;
}

void ExpectRel(double actual, double expected, const std::string& where) {
    EXPECT_NEAR(actual, expected, 1e-11 * std::max(1.0, std::fabs(expected))) << where;
}

struct Model {
    TSlab slab;
    TStroj stroj;
    TMould mould;
    TSekudarniChlazeni chlazeni;
    TTechnology tech;
    TOstrikPlan plan;
    TValce valce;
    ToJets jets;
    TTrysky trysky;
    TTemperatureFile pole;

    Model() {
        slab.nw = 11;
        slab.nh = 9;
        slab.nz = 60;
        slab.dw = slab.dh = slab.dz = DZ;
        slab.Width = 400;
        slab.Height = 160;
        stroj.CrystHeight = 300;
        tech.Level = Level;
        tech.CastSpeed = 1.5; // speed factor 1
        UniformMould();
        Circuits();
        NozzleTypes({1000, 2000, 3000});
        Field(slab.nz);
    }

    void UniformMould() {
        const double rows[] = {0, 120, 160, 200, 240, 280, 0};
        for (int t = 1; t <= 4; ++t)
            for (int r = 0; r < TMould::PocetRadku; ++r) {
                mould.RozlozeniZ[t][r] = rows[r];
                for (int i = 0; i < TMould::PocetBodu; ++i)
                    mould.RozlozeniBod[t][r][i] = 1.0;
            }
    }

    // 1: 8 l/min over 4 nozzles (2 l/min each, the experiments' flow); 2: no nozzles;
    // 3: like 1 with correction 1.5.
    void Circuits() {
        chlazeni.Tvody = Tvody;
        chlazeni.Tokoli = Tvzduch;
        const struct {
            double prutok;
            int trysek;
            double korekce;
        } c[] = {{8, 4, 1.0}, {8, 0, 1.0}, {8, 4, 1.5}};
        for (const auto& s : c) {
            TChladiciOkruh& o = chlazeni.Add();
            o.SetPrutok(s.prutok);
            o.PocetTrysek = s.trysek;
            o.SetKorekce(s.korekce);
        }
    }

    // One experiment per amplitude, each the only experiment of its own nozzle type.
    void NozzleTypes(const std::vector<double>& amplitudes) {
        for (double A : amplitudes) {
            ToJet* e = jets.Add();
            e->Prutok = 2.0;
            e->OmezeniX = OmezeniX;
            e->OmezeniZ1 = Z1;
            e->OmezeniZ2 = Z2;
            e->a = e->b = A;
            e->c = 0.01;
            e->d = 800;
            e->Qr = Qr;
            // No zero intensity: nine equal points, a flat profile.
            for (int i = 0; i < ToJet::ProfileSize; ++i)
                e->SetA(i, 1.0);
        }
        jets.Prepare();
        for (int n = 1; n <= jets.NuJets(); ++n)
            trysky.Add()->AddExperimentID(n);
        trysky.Bind(jets);
    }

    void Field(int nz) {
        pole.Reset({slab.nw, slab.nh, nz, slab.dw, slab.dh, slab.dz, slab.Height}, {}, Level);
        for (int i = 0; i <= slab.nw; ++i)
            for (int j = 0; j <= slab.nh; ++j)
                for (int k = 0; k <= nz; ++k)
                    pole.SetT(i, j, k, Teplota(j, k));
    }

    TOstrik& Rada(TSideType f, double z, int experiment, int okruh = 1, double vyoseni = 0,
                  int trysek = 2) {
        TOstrik& r = plan.Add(f);
        r.SetZ(z);
        r.SetExperiment(experiment);
        r.SetOkruh(okruh);
        r.SetVyoseni(vyoseni);
        r.SetPocetTrysek(trysek);
        return r;
    }

    TValec& Valec(TSideType f, double z) {
        TValec& v = valce.Add(f);
        v.SetZ(z);
        v.SetPrumer(200);
        v.SetDelka(1000);
        v.SetAlfa(10);
        v.SetTvalce(100);
        v.SetTOkoli(20);
        return v;
    }

    TOkrajVstupy Vstupy() const {
        return {slab, stroj, mould, chlazeni, tech, plan, valce, trysky, pole, false, {}};
    }

    TOkrajVypocet Compute(bool expectOk = true) const {
        TOkrajVypocet o;
        EXPECT_EQ(o.Compute(Vstupy()), expectOk);
        return o;
    }
};

int MouldSlices() {
    return 11; // (300 - 100) / 20 + 1
}

// Checks slices [from, to] of a face: every node equals expected(slice, node).
template <class F>
void ExpectFace(const TOkrajVypocet& o, TSideType f, int from, int to, int nodes, F expected) {
    for (int k = from; k <= to; ++k)
        for (int j = 0; j < nodes; ++j)
            ExpectRel(o.PoleAlfa[f][k][j], expected(k, j),
                      "face " + std::to_string(f) + " slice " + std::to_string(k) + " node " +
                          std::to_string(j));
}

void ExpectSame(const TOkrajVypocet& a, const TOkrajVypocet& b) {
    for (int f = 0; f < SideCount; ++f) {
        EXPECT_EQ(a.PoleAlfa[f], b.PoleAlfa[f]) << f;
        EXPECT_EQ(a.PoleToku[f], b.PoleToku[f]) << f;
    }
    EXPECT_EQ(a.TokoliMR, b.TokoliMR);
    EXPECT_EQ(a.TokoliVR, b.TokoliVR);
    EXPECT_EQ(a.TokoliBok, b.TokoliBok);
}

} // namespace

// ---------------------------------------------------------------- sizes

TEST(OkrajAllocate, SizesWithSpareEntriesKeepingOverlap) {
    TSlab slab;
    slab.nw = 3;
    slab.nh = 2;
    slab.nz = 4;
    TOkrajVypocet o;
    o.Allocate(slab);
    ASSERT_EQ(o.PoleAlfa[MalyR].size(), 5u);
    EXPECT_EQ(o.PoleAlfa[VelkyR][4].size(), 4u);
    EXPECT_EQ(o.PoleToku[Bok][0].size(), 3u);
    EXPECT_EQ(o.TokoliBok.size(), 5u);
    o.PoleAlfa[MalyR][1][2] = 7.0;
    o.PoleToku[Bok][3][1] = 8.0;
    o.TokoliVR[2] = 9.0;
    slab.nw = 5;
    slab.nz = 6;
    o.Allocate(slab);
    EXPECT_EQ(o.PoleAlfa[MalyR].size(), 7u);
    EXPECT_EQ(o.PoleAlfa[MalyR][6].size(), 6u);
    EXPECT_EQ(o.PoleAlfa[MalyR][1][2], 7.0);
    EXPECT_EQ(o.PoleToku[Bok][3][1], 8.0);
    EXPECT_EQ(o.TokoliVR[2], 9.0);
    EXPECT_EQ(o.PoleAlfa[MalyR][6][5], 0.0);
    EXPECT_EQ(o.TokoliVR[6], 0.0);
    EXPECT_EQ(o.GetIDClass(), 800200);
}

TEST(OkrajCompute, UnusableGridIsRefusedAndChangesNothing) {
    Model m;
    m.Rada(MalyR, ZRady(20), 1);
    TOkrajVypocet o = m.Compute();
    const TOkrajVypocet before = o;
    TMessageCapture log;
    for (auto broken : {+[](TSlab& s) { s.dz = 0; }, +[](TSlab& s) { s.nh = 0; },
                        +[](TSlab& s) { s.dw = std::nan(""); }}) {
        Model bad;
        broken(bad.slab);
        EXPECT_FALSE(o.Compute(bad.Vstupy()));
        ExpectSame(o, before);
    }
    EXPECT_EQ(log.Count(875), 1); // equal consecutive texts are dropped
}

// ---------------------------------------------------------------- mould slices

TEST(OkrajCompute, MouldSlicesFromTheMapsOfAPrivateMouldCopy) {
    Model m;
    const TOkrajVypocet o = m.Compute();
    const TMould& k = o.Krystalizator();
    ASSERT_EQ(k.PocetRezu, MouldSlices());
    EXPECT_EQ(m.mould.PocetRezu, 0); // the shared mould is only read
    EXPECT_EQ(m.mould.QMR, 0.0);
    EXPECT_GT(k.QMR, 0.0);
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        const int n = f == Bok ? m.slab.nh : m.slab.nw;
        for (int s = 0; s < MouldSlices(); ++s)
            for (int j = 0; j < n; ++j) {
                EXPECT_GT(o.PoleAlfa[f][s][j], 0.0);
                EXPECT_EQ(o.PoleAlfa[f][s][j], k.MapaAlfa[f][s][j]);
                EXPECT_EQ(o.PoleToku[f][s][j], k.MapaToku[f][s][j]);
            }
        // Below the mould nothing without spray rows or rolls.
        EXPECT_EQ(o.PoleAlfa[f][MouldSlices()][0], 0.0);
        EXPECT_EQ(o.PoleToku[f][MouldSlices()][0], 0.0);
        // Water 0 °C in, 5 °C out over 200 mm: 0.5 K per slice, then kept down the strand.
        const T1Ddouble& t = o.Tokoli(f);
        for (int s = 0; s < MouldSlices(); ++s)
            EXPECT_DOUBLE_EQ(t[s], 0.5 * s) << s;
        EXPECT_DOUBLE_EQ(t[m.slab.nz - 1], 5.0);
    }
}

TEST(OkrajCompute, MouldFailureIsReportedAndTheRestStillBuilt) {
    Model m;
    m.stroj.CrystHeight = Level; // no mould below the meniscus: zero plate area
    m.Rada(MalyR, ZRady(20), 1);
    TMessageCapture log;
    const TOkrajVypocet o = m.Compute(false);
    EXPECT_TRUE(log.HasPart(871, "Chyba výpočtu tepelných toků krystalizátorem"));
    EXPECT_EQ(o.PoleAlfa[MalyR][0][0], 0.0); // the mould had no maps to fall back on
    ExpectRel(o.PoleAlfa[MalyR][20][0], Alfa(1000, 0, 10, Povrch(20)), "spray row");
}

// ---------------------------------------------------------------- spray rows

TEST(OkrajCompute, FootprintRowsCentredOnTheRowSlice) {
    // ±150 mm: 16 rows at dz 20 (z = 10 on the row's slice), 13 at dz 25, 11 at dz 30.
    const struct {
        double dz;
        std::size_t rows;
        double zOnRowSlice;
    } cases[] = {{20, 16, 10}, {25, 13, 0}, {30, 11, 0}};
    for (const auto& c : cases) {
        Model m;
        m.slab.dz = c.dz;
        m.Field(m.slab.nz);
        m.Rada(MalyR, Level + 30 * c.dz, 1);
        const TOkrajVypocet o = m.Compute();
        ASSERT_EQ(o.Stopa[0].size(), c.rows) << c.dz;
        const int half = static_cast<int>(c.rows / 2);
        for (int m2 = 0; m2 < static_cast<int>(c.rows); ++m2)
            ExpectRel(o.PoleAlfa[MalyR][30 - half + m2][1],
                      Alfa(1000, DZ, Z1 + m2 * c.dz, Povrch(30)),
                      "dz " + std::to_string(c.dz) + " row " + std::to_string(m2));
        ExpectRel(o.PoleAlfa[MalyR][30][0], Alfa(1000, 0, c.zOnRowSlice, Povrch(30)), "row slice");
        EXPECT_EQ(o.PoleAlfa[MalyR][30 - half - 1][0], 0.0) << c.dz;
        EXPECT_EQ(o.PoleAlfa[MalyR][30 - half + static_cast<int>(c.rows)][0], 0.0) << c.dz;
    }
}

TEST(OkrajCompute, FootprintOfSixteenRowsCentredOnRowEight) {
    Model m;
    m.Rada(MalyR, ZRady(20), 1);
    const TOkrajVypocet o = m.Compute();
    // ±150 mm at dz 20: 16 rows at z = -150, -130, ..., 150; z = 10 lands on slice 20.
    ASSERT_EQ(o.Stopa.size(), 11u);
    ASSERT_EQ(o.Stopa[0].size(), 16u);
    EXPECT_EQ(o.VybranyOkruh(), 0);
    ExpectFace(o, MalyR, 12, 27, 12,
               [](int k, int j) { return Alfa(1000, j * DZ, Z1 + (k - 12) * DZ, Povrch(20)); });
    ExpectRel(o.PoleAlfa[MalyR][20][0], 1000 * std::exp(-100.0 / (2 * 92.0 * 92.0)), "z = 10");
    for (int j = 0; j <= 11; ++j) {
        EXPECT_EQ(o.PoleAlfa[MalyR][11][j], 0.0);
        EXPECT_EQ(o.PoleAlfa[MalyR][28][j], 0.0);
        EXPECT_EQ(o.PoleAlfa[VelkyR][20][j], 0.0); // one face's rows stay on that face
    }
    for (int k = 12; k <= 27; ++k)
        EXPECT_EQ(o.TokoliMR[k], Tvody) << k;
}

TEST(OkrajCompute, RowSliceRoundsTiesToEven) {
    const struct {
        double z;
        int col;
    } cases[] = {{ZRady(20), 20}, {ZRady(20.5), 20}, {ZRady(21.5), 22}, {ZRady(19.49), 19}};
    for (const auto& c : cases) {
        Model m;
        m.Rada(MalyR, c.z, 1);
        const TOkrajVypocet o = m.Compute();
        ExpectRel(o.PoleAlfa[MalyR][c.col][0], Alfa(1000, 0, 10, Povrch(c.col)),
                  "Z = " + std::to_string(c.z));
        EXPECT_EQ(o.PoleAlfa[MalyR][c.col + 8][0], 0.0) << c.z;
        EXPECT_GT(o.PoleAlfa[MalyR][c.col + 7][0], 0.0) << c.z;
    }
}

TEST(OkrajCompute, RowAtZeroEndsTheFace) {
    for (double stop : {0.0, -50.0}) {
        Model m;
        m.Rada(MalyR, ZRady(20), 1);
        m.Rada(MalyR, stop, 1);
        m.Rada(MalyR, ZRady(45), 1);
        m.Rada(VelkyR, ZRady(45), 1);
        const TOkrajVypocet o = m.Compute();
        for (int k = 28; k < m.slab.nz; ++k)
            for (int j = 0; j <= 11; ++j)
                ASSERT_EQ(o.PoleAlfa[MalyR][k][j], 0.0) << k;
        EXPECT_GT(o.PoleAlfa[MalyR][20][0], 0.0);
        EXPECT_GT(o.PoleAlfa[VelkyR][45][0], 0.0); // the other face goes on
    }
}

TEST(OkrajCompute, OverlappingFootprintsKeepTheLargerCoefficient) {
    Model m;
    m.Rada(MalyR, ZRady(20), 1);        // A = 1000 centred on node 0
    m.Rada(MalyR, ZRady(24), 2, 1, 40); // A = 2000 centred on node 2, mirrored about it
    const TOkrajVypocet o = m.Compute();
    ExpectFace(o, MalyR, 12, 31, 12, [](int k, int j) {
        return std::max(Alfa(1000, j * DZ, Z1 + (k - 12) * DZ, Povrch(20)),
                        Alfa(2000, (j - 2) * DZ, Z1 + (k - 16) * DZ, Povrch(24)));
    });
    // Both footprints win somewhere in the overlap: the first on slice 16, the second on 20.
    const double first16 = Alfa(1000, 0, -70, Povrch(20));
    const double second16 = Alfa(2000, -40, -150, Povrch(24));
    EXPECT_GT(first16, second16);
    ExpectRel(o.PoleAlfa[MalyR][16][0], first16, "slice 16");
    const double first20 = Alfa(1000, 0, 10, Povrch(20));
    const double second20 = Alfa(2000, -40, -70, Povrch(24));
    EXPECT_GT(second20, first20);
    ExpectRel(o.PoleAlfa[MalyR][20][0], second20, "slice 20");
    EXPECT_GT(o.PoleAlfa[MalyR][20][5], 0.0);
    EXPECT_EQ(o.PoleAlfa[MalyR][20][6], 0.0);
}

TEST(OkrajCompute, DryRowGivesAirUntilTheNextFootprint) {
    Model m;
    m.Rada(MalyR, ZRady(20), 1);          // footprint slices 12..27
    m.Rada(MalyR, ZRady(35), 0, 0, 0, 0); // dry
    m.Rada(MalyR, ZRady(50), 1);          // footprint slices 42..57
    const TOkrajVypocet o = m.Compute();
    for (int k = 0; k < m.slab.nz; ++k) {
        double expected = k < MouldSlices() ? 0.5 * k : k < 12 ? 5.0 : Tvody;
        if (k >= 35 && k < 42)
            expected = Tvzduch;
        EXPECT_DOUBLE_EQ(o.TokoliMR[k], expected) << k;
    }
    EXPECT_EQ(o.PoleAlfa[MalyR][35][0], 0.0);
}

TEST(OkrajCompute, SprayRowsFromLevelDryRowsAndRollsFromHladina) {
    Model m;
    m.tech.Level = -40;              // the meniscus level reads 100 instead
    m.Rada(MalyR, 500, 1);           // (500 + 40) / 20 = 27
    m.Rada(MalyR, 1100, 0, 0, 0, 0); // (1100 - 100) / 20 = 50
    m.Valec(VelkyR, 1100);           // slice 50
    TMessageCapture log;
    const TOkrajVypocet o = m.Compute();
    EXPECT_TRUE(log.HasPart(685, "Chybná hodnota hladiny oceli v krystalizátoru"));
    ExpectRel(o.PoleAlfa[MalyR][27][0], Alfa(1000, 0, 10, Povrch(27)), "spray row");
    EXPECT_EQ(o.TokoliMR[49], Tvody);
    EXPECT_EQ(o.TokoliMR[50], Tvzduch);
    EXPECT_EQ(o.PoleToku[VelkyR][49][0], 0.0);
    EXPECT_GT(o.PoleToku[VelkyR][50][0], 0.0);
}

TEST(OkrajCompute, NarrowSideUsesTheTypeBeforeForThinSlabs) {
    const struct {
        double height;
        int experiment;
        double amplitudeBok, amplitudeMalyR; // 0: the narrow-side row is skipped
    } cases[] = {
        {180, 3, 2000, 3000}, {145, 3, 1000, 3000}, {181, 3, 3000, 3000},
        {160, 1, 1000, 1000}, {145, 2, 0, 2000},
    };
    for (const auto& c : cases) {
        Model m;
        m.slab.Height = c.height;
        m.Rada(Bok, ZRady(20), c.experiment);
        m.Rada(MalyR, ZRady(20), c.experiment);
        TMessageCapture log;
        const TOkrajVypocet o = m.Compute();
        const std::string where = "height " + std::to_string(c.height);
        // Centred on the middle node of the thickness (9 div 2), over nh div 2 = 4 columns.
        // The narrow side is laid last; a skipped row leaves the small-radius footprint.
        ASSERT_EQ(o.Stopa.size(), c.amplitudeBok > 0 ? 4u : 11u) << where;
        for (int j = 0; j <= 9; ++j)
            ExpectRel(o.PoleAlfa[Bok][20][j],
                      Alfa(c.amplitudeBok, (j - 4) * DZ, 10, Povrch(20, Bok)),
                      where + " node " + std::to_string(j));
        ExpectRel(o.PoleAlfa[MalyR][20][0], Alfa(c.amplitudeMalyR, 0, 10, Povrch(20)), where);
        EXPECT_EQ(log.Count(872), c.amplitudeBok > 0 ? 0 : 1) << where;
    }
}

TEST(OkrajCompute, ShiftedNarrowSideFootprintIsCutAtTheSpareNode) {
    Model m;
    m.Rada(Bok, ZRady(20), 1, 1, 100); // shift 5 + 4: centre on node 9 (= nh, spare)
    const TOkrajVypocet o = m.Compute();
    ASSERT_EQ(o.PoleAlfa[Bok][20].size(), 10u);
    for (int j = 0; j <= 9; ++j)
        ExpectRel(o.PoleAlfa[Bok][20][j], Alfa(1000, (j - 9) * DZ, 10, Povrch(20, Bok)),
                  "node " + std::to_string(j));
}

TEST(OkrajCompute, CircuitFlowAndCorrectionReachTheNozzleType) {
    Model m;
    m.Rada(MalyR, ZRady(20), 1, 0);  // circuit 0 reads as circuit 1 (index clamped to 0)
    m.Rada(VelkyR, ZRady(20), 1, 3); // circuit 3: correction 1.5
    const TOkrajVypocet o = m.Compute();
    ExpectRel(o.PoleAlfa[MalyR][20][0], Alfa(1000, 0, 10, Povrch(20)), "circuit 0");
    ExpectRel(o.PoleAlfa[VelkyR][20][0], Alfa(1000, 0, 10, Povrch(20, VelkyR), 1.5), "circuit 3");
    EXPECT_EQ(o.VybranyOkruh(), 2); // the last nozzle row's circuit
    m.Rada(Bok, ZRady(20), 1, 1);
    EXPECT_EQ(m.Compute().VybranyOkruh(), 0);
}

// A circuit may be switched off: with no water its rows take no spray heat, while the
// rows of the circuits that run are as before.
TEST(OkrajCompute, ACircuitWithoutWaterTakesNoSprayHeat) {
    Model m;
    m.chlazeni.GetItem(0).SetPrutok(0.0);
    m.Rada(MalyR, ZRady(20), 1, 1);  // footprint slices 12..27, circuit switched off
    m.Rada(VelkyR, ZRady(20), 1, 3); // circuit 3 runs
    const TOkrajVypocet o = m.Compute();
    for (int k = MouldSlices(); k < m.slab.nz; ++k)
        for (int j = 0; j < m.slab.nw; ++j)
            EXPECT_EQ(o.PoleAlfa[MalyR][k][j], 0.0) << k << " " << j;
    ExpectRel(o.PoleAlfa[VelkyR][20][0], Alfa(1000, 0, 10, Povrch(20, VelkyR), 1.5), "circuit 3");
}

TEST(OkrajCompute, RowsNamingMissingObjectsAreSkippedWithAMessage) {
    const struct {
        int okruh, experiment;
        const char* text;
    } cases[] = {
        {4, 1, "okruh 4 neexistuje"},
        {2, 1, "okruh 2 nemá žádné trysky"},
        {1, 4, "typ trysky 4 neexistuje"},
        {1, 0, "typ trysky 0 neexistuje"},
    };
    for (const auto& c : cases) {
        Model m;
        m.Rada(MalyR, ZRady(30), c.experiment, c.okruh);
        m.Rada(MalyR, ZRady(50), 1);
        TMessageCapture log;
        const TOkrajVypocet o = m.Compute();
        EXPECT_TRUE(log.HasPart(
            872, std::string("Řada ostřiku 1 (malý rádius, Z = 700 mm) vynechána: ") + c.text))
            << c.text;
        for (int j = 0; j <= 11; ++j)
            EXPECT_EQ(o.PoleAlfa[MalyR][30][j], 0.0) << c.text;
        EXPECT_GT(o.PoleAlfa[MalyR][50][0], 0.0) << c.text; // the next row is still laid
    }
}

TEST(OkrajCompute, SurfaceTemperatureOutsideTheFieldIsTheStandIn) {
    // The field's spare slice holds a temperature too (900 + nz): it must not be read.
    const struct {
        int fieldNz, col;
        bool fromField;
    } cases[] = {{60, 59, true}, {60, 60, false}, {60, 64, false}, {30, 29, true}, {30, 40, false}};
    for (const auto& c : cases) {
        Model m;
        m.Field(c.fieldNz);
        m.Rada(MalyR, ZRady(c.col), 1);
        const TOkrajVypocet o = m.Compute();
        const double ts = c.fromField ? Povrch(c.col) : 1300.0 - 500.0 / 23000.0 * c.col;
        const int last = std::min(c.col + 7, m.slab.nz); // beyond the mesh nothing is laid
        ExpectFace(o, MalyR, c.col - 8, last, 12,
                   [&](int k, int j) { return Alfa(1000, j * DZ, Z1 + (k - c.col + 8) * DZ, ts); });
        EXPECT_EQ(o.PoleAlfa[MalyR][c.col - 9][0], 0.0) << c.col;
    }
}

// ---------------------------------------------------------------- rolls

TEST(OkrajCompute, RollHeatFlowAsFluxOverTwoSlices) {
    Model m;
    m.Valec(MalyR, Level + 10.5 * DZ); // k = 10 (truncated): replaces the mould flux
    m.Valec(MalyR, Level + 59 * DZ);   // k = nz - 1: slices 59 and 60
    m.Valec(Bok, Level + 60 * DZ);     // k = nz: ignored
    m.Valec(Bok, Level + 30 * DZ);
    m.Valec(Bok, 0); // ends the face
    m.Valec(Bok, Level + 40 * DZ);
    const TOkrajVypocet o = m.Compute();
    // By hand: half the roll surface 0.1π m², convection 10 W/m²K over 80 K, radiation
    // with emissivity 0.5 between 100 and 20 °C.
    const double plocha = std::numbers::pi * 200 * 1000 / 2 * 1e-6;
    const double q =
        plocha * 10 * 80 + plocha * 0.5 * 5.67 * (std::pow(3.73, 4) - std::pow(2.93, 4));
    const double uzel = DZ * DZ / 1e6; // node face element, m²
    const double sirokaStrana = q / (2 * 11) / uzel;
    const double bok = q / 9 / uzel;
    for (int j = 0; j < 11; ++j)
        for (int k : {10, 11, 59, 60})
            ExpectRel(o.PoleToku[MalyR][k][j], sirokaStrana, "slice " + std::to_string(k));
    EXPECT_EQ(o.PoleToku[MalyR][11][11], 0.0); // the spare node is not written
    EXPECT_GT(o.PoleToku[MalyR][9][0], 0.0);
    EXPECT_NE(o.PoleToku[MalyR][9][0], sirokaStrana);
    EXPECT_EQ(o.PoleToku[MalyR][58][0], 0.0);
    for (int j = 0; j < 9; ++j) {
        ExpectRel(o.PoleToku[Bok][30][j], bok, "bok 30");
        ExpectRel(o.PoleToku[Bok][31][j], bok, "bok 31");
        EXPECT_EQ(o.PoleToku[Bok][60][j], 0.0);
        EXPECT_EQ(o.PoleToku[Bok][40][j], 0.0);
    }
    EXPECT_EQ(m.valce.GetItem(0, MalyR).GetQtok(), 0.0); // the shared roll is only read
}

// ---------------------------------------------------------------- repeatability

namespace {
void FullPlan(Model& m) {
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        m.Rada(f, ZRady(15), 1);
        m.Rada(f, ZRady(19), 2, 3, 20);
        m.Rada(f, ZRady(27), 0, 0, 0, 0);
        m.Rada(f, ZRady(33), 3, 1, -40);
        m.Rada(f, ZRady(52), 1);
        m.Valec(f, ZRady(12.3));
        m.Valec(f, ZRady(40));
    }
}
} // namespace

TEST(OkrajCompute, TwoComputationsInARowGiveIdenticalArrays) {
    Model m;
    FullPlan(m);
    TOkrajVypocet o;
    ASSERT_TRUE(o.Compute(m.Vstupy()));
    const TOkrajVypocet first = o;
    ASSERT_TRUE(o.Compute(m.Vstupy()));
    ExpectSame(o, first);
    EXPECT_GT(o.PoleAlfa[Bok][52][4], 0.0);
}

// Also run under ThreadSanitizer:
//   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIDA_TSAN=ON
//         -DZORVIDA_BUILD_GUI=OFF
//   cmake --build build-tsan -j4 --target test_model
//   build-tsan/tests/test_model --gtest_filter='Okraj*'
TEST(OkrajCompute, TwoThreadsAtOnceGiveTheSequentialArrays) {
    Model m;
    FullPlan(m);
    const TOkrajVypocet sequential = m.Compute();
    TOkrajVypocet a, b;
    bool okA = false, okB = false;
    {
        std::thread ta([&] { okA = a.Compute(m.Vstupy()); });
        std::thread tb([&] { okB = b.Compute(m.Vstupy()); });
        ta.join();
        tb.join();
    }
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    ExpectSame(a, sequential);
    ExpectSame(b, sequential);
}

// ---------------------------------------------------------------- export

TEST(OkrajExport, FixedWidthFilesWithCrLf) {
    TSlab slab;
    slab.nw = 2;
    slab.nh = 3;
    slab.nz = 2;
    slab.dz = 12.5;
    TOkrajVypocet o;
    o.Allocate(slab);
    o.PoleAlfa[MalyR][0] = {1.5, 1234.5678, 99.0};
    o.PoleAlfa[MalyR][1] = {0.0004, 20.25, 99.0};
    o.TokoliMR = {30.0, 25.04, 99.0};
    o.PoleToku[Bok][0] = {1.2345e6, 0.0, 7.06, 99.0};
    o.PoleToku[Bok][1] = {-3.0, 12.34, 5.0, 99.0};
    TTempFolder tmp("okraj");
    ASSERT_TRUE(o.Export(tmp.Path()));
    EXPECT_EQ(tmp.Read("High.DAT"), "         2         2\r\n"
                                    "     0.000     1.500  1234.568      30.0\r\n"
                                    "    12.500     0.000    20.250      25.0\r\n");
    EXPECT_EQ(tmp.Read("SideQ.DAT"),
              "         2         3\r\n"
              "     0.000       1234500.0             0.0             7.1\r\n"
              "    12.500            -3.0            12.3             5.0\r\n");
    EXPECT_EQ(tmp.Read("LowQ.DAT"), "         2         2\r\n"
                                    "     0.000             0.0             0.0\r\n"
                                    "    12.500             0.0             0.0\r\n");
    for (const char* name : {"HighQ.DAT", "Low.DAT", "Side.DAT"})
        EXPECT_TRUE(fs::exists(tmp.Path() / name)) << name;
    EXPECT_EQ(tmp.Read("Side.DAT"), o.ExportText(Bok, false));
}

TEST(OkrajExport, ComputeExportsWhenAskedAndSurvivesAFailedExport) {
    Model m;
    m.Rada(MalyR, ZRady(20), 1);
    TTempFolder tmp("okraj");
    TOkrajVstupy in = m.Vstupy();
    in.SaveOkrajYes = true;
    in.AdrTmp = tmp.Path();
    TOkrajVypocet o;
    ASSERT_TRUE(o.Compute(in));
    EXPECT_EQ(tmp.Read("High.DAT"), o.ExportText(MalyR, false));
    EXPECT_EQ(tmp.Read("HighQ.DAT").substr(0, 22), "        60        11\r\n");

    TOkrajVstupy missing = m.Vstupy();
    missing.SaveOkrajYes = true;
    missing.AdrTmp = tmp.Path() / "chybi";
    TMessageCapture log;
    TOkrajVypocet p;
    EXPECT_TRUE(p.Compute(missing));
    EXPECT_EQ(log.Count(873), 6);
    EXPECT_TRUE(log.HasPart(873, "Chyba zápisu okrajových podmínek do souboru "));
    ExpectSame(o, p);
}
