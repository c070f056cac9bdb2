#include "KernelVektory.h"
#include "model/UhKmodel.h"
#include "platform/NumberText.h"
#include "support/KontiFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>

using namespace konti_test;

namespace {

// Collects LogHlaseni messages while alive.
class MessageCapture {
public:
    MessageCapture() {
        ResetPosledniHlaseni();
        SetMessageListSink([this](int code, const std::string& text) {
            std::lock_guard lock(mutex_);
            messages_.emplace_back(code, text);
        });
    }
    ~MessageCapture() {
        SetMessageListSink(nullptr);
        ResetPosledniHlaseni();
    }
    std::vector<std::pair<int, std::string>> Messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    bool Has(int code, const std::string& part) {
        for (const auto& [c, t] : Messages())
            if (c == code && t.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<int, std::string>> messages_;
};

// Records the outputs of a run; stops it so that it ends with a given number of outputs (the
// stop is set during the output before, and the step after it makes the last output), and
// can hand a "Změna" over at a given output.
class Recorder : public IKontiOutput {
public:
    struct Output {
        double AktualniCas, TeplotniRozdil, Odlitadelka;
        bool Posledni;
        int PocetKroku;
        std::vector<double> T, H;
    };
    TKontiModel* model = nullptr;
    int stopAfter = -1;
    int zmenaAt = -1;
    TKontiParametry zmena;
    bool keepFields = false;
    std::vector<Output> outputs;
    std::vector<TEndReason> ends;
    std::string endText;

    void OnOutput(const TOutputData& d) override {
        Output o{
            d.AktualniCas, d.TeplotniRozdil, d.Odlitadelka, d.Posledni, PocetKroku.load(), {}, {}};
        if (keepFields || d.Posledni) {
            o.T.assign(d.T.begin(), d.T.end());
            o.H.assign(d.H.begin(), d.H.end());
        }
        outputs.push_back(std::move(o));
        const int count = static_cast<int>(outputs.size());
        if (count == zmenaAt)
            model->Zmena(zmena);
        if (count + 1 == stopAfter)
            StopVypoctu = true;
    }
    void OnEnd(TEndReason reason, const std::string& text) override {
        ends.push_back(reason);
        endText = text;
    }
};

TKontiSit SmallSit(int nw, int nh, int nz, double dz = 0.05) {
    return TKontiSit{nw, nh, nz, 0.4, 0.2, dz};
}

// Runs the kernel for a number of alternating steps from the casting enthalpy.
std::unique_ptr<TKontiKernel> RunKernel(const TKontiSit& s, const TSolverMaterialTables& t,
                                        const TKontiOkraje& o, int threads, int steps,
                                        double TCast = 1540.0, double speed = 1.2, double dt = 0.4,
                                        TKontiIsa isa = TKontiKernel::BestIsa()) {
    auto k = std::make_unique<TKontiKernel>(s, threads);
    EXPECT_TRUE(k->SetIsa(isa));
    k->SetMaterial(t);
    k->SetTminimalni(600.0);
    const double hc = TKontiModel::EntalpieLiti(t, TCast);
    k->SetCasting(TCast, hc, speed / 60.0);
    k->SetFaces(o);
    k->SetEnthalpy(std::vector<double>(s.Pocet(), hc), TCast);
    for (int n = 0; n < steps; ++n)
        EXPECT_TRUE(k->Step(n % 2 ? 1.5 * dt : dt));
    return k;
}

// The instruction sets this processor can run, one node at a time first.
std::vector<TKontiIsa> SupportedIsas() {
    std::vector<TKontiIsa> isas;
    for (TKontiIsa isa :
         {TKontiIsa::Scalar, TKontiIsa::Avx2, TKontiIsa::Avx512, TKontiIsa::Avx512Gather})
        if (TKontiKernel::IsaSupported(isa))
            isas.push_back(isa);
    return isas;
}

bool SameBits(std::span<const double> a, std::span<const double> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

double MaxDifference(std::span<const double> a, std::span<const double> b) {
    double d = a.size() == b.size() ? 0.0 : INFINITY;
    for (std::size_t n = 0; n < a.size() && n < b.size(); ++n)
        d = std::max(d, std::fabs(a[n] - b[n]));
    return d;
}

} // namespace

// The fast kernel does what the literal in-place step does, on every instruction set, on
// grids whose rows are narrower than a vector and whose slices end in a partial group. It
// multiplies by reciprocals (dt / V, the slopes of the enthalpy table) and factors the radiation
// quotient where the literal step divides, so the fields agree to rounding, not to the bit.
TEST(KontiKernel, MatchesLiteralStep) {
    const auto tables = SteelTables();
    const double hc = TKontiModel::EntalpieLiti(tables, 1540.0);
    for (const TKontiSit& s : {SmallSit(6, 5, 40), SmallSit(19, 5, 40)}) {
        const auto faces = MachineFaces(s);
        TKontiReference ref(s, tables, 1540.0, 1.2, 600.0, faces,
                            std::vector<double>(s.Pocet(), hc));
        for (int n = 0; n < 120; ++n)
            ref.Step(n % 2 ? 1.5 * 0.4 : 0.4);
        std::vector<double> T, H;
        ref.Flatten(s, T, H);
        for (TKontiIsa isa : SupportedIsas()) {
            auto kernel = RunKernel(s, tables, faces, 1, 120, 1540.0, 1.2, 0.4, isa);
            const auto at = ::testing::Message() << s.nw << " wide, set " << static_cast<int>(isa);
            EXPECT_LT(MaxDifference(kernel->T(), T), 1e-9) << at; // K; about 2e-13 K measured
            EXPECT_LT(MaxDifference(kernel->H(), H), 1e-12 * hc) << at;
            // The run is not trivial: a shell has formed at the corner below the mould.
            EXPECT_LT(kernel->T()[s.Index(s.nw - 1, 0, 10)], 1400.0) << at;
        }
    }
}

// Every instruction set gives the bits of the one-node-at-a-time step: on slices smaller than
// a vector, on slices, rows and narrow sides that end in a partial group (of four nodes, or
// overlapping the group before), and on slices of whole groups;
// with a mushy interval, a conductivity that varies with temperature, the imposed mould flux,
// spray coefficients varying along and across the faces, and the air zone.
TEST(KontiKernel, EveryInstructionSetGivesTheScalarBits) {
    const auto isas = SupportedIsas();
    if (isas.size() < 2)
        GTEST_SKIP() << "no vector instruction set on this processor";
    const auto tables = SteelTables();
    for (const TKontiSit& s :
         {SmallSit(3, 2, 30), SmallSit(11, 6, 30), SmallSit(6, 9, 30), SmallSit(16, 13, 30)}) {
        const auto faces = MachineFaces(s);
        auto scalar = RunKernel(s, tables, faces, 1, 150, 1540.0, 1.2, 0.4, TKontiIsa::Scalar);
        EXPECT_EQ(scalar->Isa(), TKontiIsa::Scalar);
        if (s.nw >= 6) { // the air zone has cooled (on the 3 x 2 grid, not as far)
            EXPECT_LT(scalar->T()[s.Index(s.nw - 1, 0, 20)], 1300.0);
        }
        for (TKontiIsa isa : isas) {
            auto vec = RunKernel(s, tables, faces, 1, 150, 1540.0, 1.2, 0.4, isa);
            EXPECT_EQ(vec->Isa(), isa);
            const auto at = ::testing::Message()
                            << s.nw << " x " << s.nh << ", set " << static_cast<int>(isa);
            EXPECT_EQ(FieldHash(vec->T(), vec->H()), FieldHash(scalar->T(), scalar->H())) << at;
            EXPECT_TRUE(SameBits(vec->T(), scalar->T())) << at;
            EXPECT_TRUE(SameBits(vec->H(), scalar->H())) << at;
        }
    }
}

// Splitting the slices over threads does not change a single bit of the field, on any
// instruction set; with eight threads every slice of the 31 is a chunk of its own.
TEST(KontiKernel, ThreadCountDoesNotChangeTheField) {
    const auto tables = SteelTables();
    for (const TKontiSit& s : {SmallSit(7, 6, 31), SmallSit(11, 6, 31)}) {
        const auto faces = MachineFaces(s);
        auto one = RunKernel(s, tables, faces, 1, 80, 1540.0, 1.2, 0.4, TKontiIsa::Scalar);
        const std::uint32_t hash = FieldHash(one->T(), one->H());
        for (TKontiIsa isa : SupportedIsas())
            for (int threads : {1, 2, 3, 4, 8}) {
                auto many = RunKernel(s, tables, faces, threads, 80, 1540.0, 1.2, 0.4, isa);
                const auto at = ::testing::Message() << s.nw << " wide, " << threads
                                                     << " threads, set " << static_cast<int>(isa);
                EXPECT_EQ(many->Threads(), threads) << at;
                EXPECT_EQ(FieldHash(many->T(), many->H()), hash) << at;
                EXPECT_TRUE(SameBits(one->T(), many->T())) << at;
                EXPECT_TRUE(SameBits(one->H(), many->H())) << at;
            }
    }
}

// Chunks cover the slices once, in order, shrinking toward the end of the step; one thread
// sweeps the strand as one chunk.
TEST(KontiKernel, ChunksCoverTheSlicesAndShrink) {
    for (auto [nz, threads] : {std::pair{1200, 4}, {942, 8}, {31, 3}, {5, 4}, {1601, 2}}) {
        const std::vector<int> starts = TKontiKernel::ChunkStarts(nz, threads);
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts.front(), 0);
        EXPECT_EQ(starts.back(), nz);
        for (std::size_t c = 1; c < starts.size(); ++c) {
            ASSERT_GT(starts[c], starts[c - 1]) << nz << " / " << threads;
            if (c >= 2) {
                EXPECT_LE(starts[c] - starts[c - 1], starts[c - 1] - starts[c - 2]);
            }
        }
        if (nz >= 100) { // enough for every thread to take several
            EXPECT_GE(static_cast<int>(starts.size()) - 1, 2 * threads);
        }
    }
    EXPECT_EQ(TKontiKernel::ChunkStarts(1200, 1), (std::vector<int>{0, 1200}));
}

// The per-thread figures of profiled steps account for every slice once per step, and only
// for the profiled steps.
TEST(KontiKernel, ProfiledStepsCountEverySliceOnce) {
    const TKontiSit s = SmallSit(7, 6, 31);
    const auto tables = SteelTables();
    for (int threads : {1, 3}) {
        auto k = RunKernel(s, tables, MachineFaces(s), threads, 2);
        k->SetProfiling(true);
        for (int n = 0; n < 5; ++n)
            ASSERT_TRUE(k->Step(0.4));
        k->SetProfiling(false);
        ASSERT_TRUE(k->Step(0.4));
        const auto stats = k->TakeThreadStats();
        ASSERT_EQ(stats.size(), static_cast<std::size_t>(threads));
        long long slices = 0, chunks = 0;
        for (const TKontiThreadStat& st : stats) {
            slices += st.slices;
            chunks += st.chunks;
        }
        EXPECT_EQ(slices, 5LL * s.nz) << threads << " threads";
        EXPECT_EQ(chunks, 5LL * k->Chunks());
        for (const TKontiThreadStat& st : k->TakeThreadStats()) // taken: counted afresh
            EXPECT_EQ(st.slices, 0);
    }
}

namespace {

// Heat exchanged through the boundary of the strand in one step, from the field before it:
// inflow at the casting enthalpy, outflow at the end, and the three faces.
struct Balance {
    double in = 0, out = 0, faces = 0;
};

double CellSize(double d, int n, int count) {
    return (n == 0 || n == count - 1) ? d / 2.0 : d;
}

Balance BoundaryHeat(const TKontiSit& s, const TKontiOkraje& o, std::span<const double> T,
                     std::span<const double> H, double Hcast, double v) {
    Balance b;
    const double dx = s.dx(), dy = s.dy();
    for (int k = 0; k < s.nz; ++k)
        for (int j = 0; j < s.nh; ++j)
            for (int i = 0; i < s.nw; ++i) {
                const double ax = CellSize(dx, i, s.nw), ay = CellSize(dy, j, s.nh);
                const double az = CellSize(s.dz, k, s.nz);
                const double Tn = k == 0 ? 1540.0 : T[s.Index(i, j, k)];
                auto face = [&](int f, int node, double area) {
                    const double Ta = o.Tokoli[f][k];
                    const double h =
                        konti::AlfaPovrchu(Tn, Ta, o.PoleToku[f][k][node], o.PoleAlfa[f][k][node]);
                    b.faces += area * h * (Ta - Tn);
                };
                if (j == 0)
                    face(MalyR, i, ax * az);
                if (j == s.nh - 1)
                    face(VelkyR, i, ax * az);
                if (i == s.nw - 1)
                    face(Bok, j, ay * az);
                if (k == 0)
                    b.in += ax * ay * v * Hcast;
                if (k == s.nz - 1)
                    b.out += ax * ay * v * H[s.Index(i, j, k)];
            }
    return b;
}

double StoredHeat(const TKontiSit& s, std::span<const double> H) {
    double e = 0.0;
    for (int k = 0; k < s.nz; ++k)
        for (int j = 0; j < s.nh; ++j)
            for (int i = 0; i < s.nw; ++i)
                e += H[s.Index(i, j, k)] * CellSize(s.dx(), i, s.nw) * CellSize(s.dy(), j, s.nh) *
                     CellSize(s.dz, k, s.nz);
    return e;
}

} // namespace

// Heat brought in by casting = heat removed through the faces and the end + change of the
// stored heat, step by step and over the run. The explicit scheme conserves the discrete
// balance exactly, so the tolerance is rounding for any step length.
TEST(KontiKernel, EnergyBalance) {
    const TKontiSit s = SmallSit(6, 5, 30, 0.1);
    const auto tables = SteelTables();
    const auto faces = MachineFaces(s);
    const double v = 1.5 / 60.0, hc = TKontiModel::EntalpieLiti(tables, 1540.0);
    for (double dt : {0.8, 0.2}) {
        auto k = RunKernel(s, tables, faces, 2, 0, 1540.0, 1.5);
        double sumIn = 0, sumOut = 0, sumFaces = 0;
        const double e0 = StoredHeat(s, k->H());
        const int steps = static_cast<int>(std::lround(160.0 / dt));
        for (int n = 0; n < steps; ++n) {
            const Balance b = BoundaryHeat(s, faces, k->T(), k->H(), hc, v);
            const double before = StoredHeat(s, k->H());
            ASSERT_TRUE(k->Step(dt));
            const double change = StoredHeat(s, k->H()) - before;
            const double scale = (b.in + b.out + std::fabs(b.faces)) * dt;
            ASSERT_NEAR(change, (b.in - b.out + b.faces) * dt, 1e-9 * scale) << "step " << n;
            sumIn += b.in * dt;
            sumOut += b.out * dt;
            sumFaces += b.faces * dt;
        }
        const double stored = StoredHeat(s, k->H()) - e0;
        EXPECT_NEAR(sumIn, sumOut - sumFaces + stored, 1e-9 * sumIn) << "dt " << dt;
        EXPECT_GT(-sumFaces, 0.05 * sumIn); // the faces removed a real share of the heat
    }
}

// Equal small- and large-radius faces give a field symmetric about the middle of the
// thickness (to rounding: the two halves sum their fluxes in mirrored order).
TEST(KontiKernel, SymmetricFacesGiveSymmetricField) {
    const TKontiSit s = SmallSit(5, 7, 25);
    TKontiOkraje faces = MachineFaces(s);
    for (auto& row : faces.PoleAlfa[Bok]) // the narrow side's pattern mirrored as well
        for (int j = 0; j < s.nh; ++j)
            row[j] = row[std::min(j, s.nh - 1 - j)];
    auto k = RunKernel(s, SteelTables(), faces, 2, 100);
    double asym = 0.0, spread = 0.0;
    for (int kk = 0; kk < s.nz; ++kk)
        for (int j = 0; j < s.nh; ++j)
            for (int i = 0; i < s.nw; ++i) {
                const double a = k->T()[s.Index(i, j, kk)];
                const double b = k->T()[s.Index(i, s.nh - 1 - j, kk)];
                asym = std::max(asym, std::fabs(a - b));
                spread = std::max(spread, std::fabs(a - k->T()[s.Index(i, s.nh / 2, kk)]));
            }
    EXPECT_LT(asym, 1e-9);
    EXPECT_GT(spread, 50.0); // the faces are far colder than the middle
}

namespace {

// Semi-infinite solid at Ti heated through its face by an ambient Ta with a constant
// coefficient h (Carslaw and Jaeger): temperature at depth y after time t.
double RobinHeating(double y, double t, double Ti, double Ta, double h, double lambda, double D) {
    const double r = std::sqrt(D * t), eta = y / (2.0 * r);
    return Ti + (Ta - Ti) *
                    (std::erfc(eta) - std::exp(h * y / lambda + h * h * D * t / (lambda * lambda)) *
                                          std::erfc(eta + h * r / lambda));
}

// Largest error against RobinHeating through the thickness, on nh nodes over 0.2 m.
// The face is heated (Ts < Ta leaves only α), the other faces see an ambient above the
// strand (no exchange), and a long dz makes the slices independent: a 1-D problem in y.
double RobinError(int cells) {
    const double lambda = 30.0, C = 4.0e6, h = 500.0, Ti = 100.0, Ta = 1000.0, tEnd = 100.0;
    const TKontiSit s{2, cells + 1, 2, 0.1, 0.2, 1000.0};
    TKontiOkraje o = UniformFaces(s, 0.0, 0.0, 1600.0);
    for (int k = 1; k < s.nz; ++k) {
        o.Tokoli[MalyR][k] = Ta;
        for (auto& a : o.PoleAlfa[MalyR][k])
            a = h;
    }
    TKontiKernel kernel(s, 1);
    kernel.SetMaterial(ConstantTables(lambda, C));
    kernel.SetTminimalni(0.0);
    kernel.SetCasting(1600.0, C * 1600.0, 0.0);
    kernel.SetFaces(o);
    kernel.SetEnthalpy(std::vector<double>(s.Pocet(), C * Ti), Ti);
    const int steps = 1000;
    for (int n = 0; n < steps; ++n)
        EXPECT_TRUE(kernel.Step(tEnd / steps));
    double err = 0.0;
    for (int j = 0; j < s.nh; ++j) {
        const double exact = RobinHeating(j * s.dy(), tEnd, Ti, Ta, h, lambda, lambda / C);
        for (int i = 0; i < s.nw; ++i)
            err = std::max(err, std::fabs(kernel.T()[s.Index(i, j, 1)] - exact));
    }
    return err;
}

} // namespace

// Conduction with constant properties converges to the analytic solution of a heated
// semi-infinite solid as the grid is refined.
TEST(KontiKernel, ConvergesToAnalyticConduction) {
    const double coarse = RobinError(10), middle = RobinError(20), fine = RobinError(40);
    EXPECT_LT(middle, coarse / 2.5);
    EXPECT_LT(fine, middle / 2.5);
    EXPECT_LT(fine, 1.0); // of a 900 K step at the ambient
}

namespace {

// Root of κ exp(κ²) erf(κ) = St / √π (the left side rises monotonically from 0), by bisection.
double NeumannKappa(double stefan) {
    const double target = stefan / std::sqrt(std::numbers::pi);
    double lo = 0.0, hi = 3.0;
    for (int n = 0; n < 200; ++n) {
        const double mid = 0.5 * (lo + hi);
        (mid * std::exp(mid * mid) * std::erf(mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Enthalpy table of a material with constant λ and ρc whose latent heat ρL is released
// linearly between Tm - 1 and Tm (a whole degree of the table).
TSolverMaterialTables MeltingTables(double lambda, double C, double rhoL, int Tm) {
    TSolverMaterialTables t = ConstantTables(lambda, C);
    for (std::size_t n = static_cast<std::size_t>(Tm); n < t.Hv.size(); ++n)
        t.Hv[n] += rhoL;
    return t;
}

// Largest error of the solidification front against the Neumann solution, relative to the
// front depth, at the times it should reach ten depths from 10 to 34 mm, on `cells` cells
// over 50 mm. Melt at its melting temperature Tm fills the slab; the small-radius face is
// held near Ts by a coefficient so large that the surface is within 1.5 K of Ts at those
// times, the other faces see an ambient above the melt (no exchange), and a long dz with
// v = 0 makes the slices independent: a 1-D problem in y, as for the conduction test.
double NeumannFrontError(int cells) {
    const int Tm = 1000;
    const double lambda = 30.0, C = 4.0e6, Ts = 200.0, h = 2.0e6, stefan = 1.0;
    const double rhoL = C * (Tm - Ts) / stefan, a = lambda / C;
    const double kappa = NeumannKappa(stefan);
    const TKontiSit s{2, cells + 1, 2, 0.1, 0.05, 1000.0};
    TKontiOkraje o = UniformFaces(s, 0.0, 0.0, 1600.0);
    for (int k = 1; k < s.nz; ++k) {
        o.Tokoli[MalyR][k] = Ts;
        for (auto& alfa : o.PoleAlfa[MalyR][k])
            alfa = h;
    }
    const auto tables = MeltingTables(lambda, C, rhoL, Tm);
    const double Hmelt = tables.Hv[Tm];
    TKontiKernel kernel(s, 1);
    kernel.SetMaterial(tables);
    kernel.SetTminimalni(0.0);
    kernel.SetCasting(Tm, Hmelt, 0.0);
    kernel.SetFaces(o);
    kernel.SetEnthalpy(std::vector<double>(s.Pocet(), Hmelt), Tm);

    // Steps within the explicit limit of the face node (half a cell, conduction plus the
    // face; 200 W/m²K covers radiation and convection at the cold face).
    const double dy = s.dy();
    const double dtLimit = 0.8 * 0.5 * dy * C / (lambda / dy + h + 200.0);
    double err = 0.0, t = 0.0;
    for (int n = 0; n < 10; ++n) {
        const double depth = 0.010 + 0.0027 * n;
        const double tEnd = depth * depth / (4.0 * kappa * kappa * a);
        const int steps = static_cast<int>(std::ceil((tEnd - t) / dtLimit));
        const double dt = (tEnd - t) / steps;
        for (int step = 0; step < steps; ++step)
            if (!kernel.Step(dt)) {
                ADD_FAILURE() << "diverged";
                return INFINITY;
            }
        t = tEnd;
        // A node's temperature within the degree of the latent heat is its liquid fraction;
        // the front is the thickness of the solid, the solid fractions times the cell sizes.
        double front = 0.0;
        for (int j = 0; j < s.nh; ++j) {
            const double T = kernel.T()[s.Index(0, j, 1)];
            front += std::clamp(Tm - T, 0.0, 1.0) * CellSize(dy, j, s.nh);
        }
        const double exact = 2.0 * kappa * std::sqrt(a * t);
        err = std::max(err, std::fabs(front - exact) / exact);
    }
    return err;
}

} // namespace

// Solidification with latent heat: melt at its melting temperature whose face is held at
// a lower temperature Ts freezes with the front s(t) = 2 κ √(a t), a = λ / ρc, where
// κ exp(κ²) erf(κ) = St / √π and St = c (Tm - Ts) / L (the one-phase Neumann solution).
// The computed front converges to it as the grid is refined (the front of the enthalpy
// method lags and leads by a fraction of a cell as it crosses each node).
TEST(KontiKernel, ConvergesToNeumannSolidification) {
    const double coarse = NeumannFrontError(10), middle = NeumannFrontError(20),
                 fine = NeumannFrontError(40);
    EXPECT_LT(middle, coarse / 2.0); // measured 2.8 %, 0.67 %, 0.23 % of the depth
    EXPECT_LT(fine, middle / 2.0);
    EXPECT_LT(fine, 0.005);
}

// A node heated above the casting temperature is set to TCast and Hcast; slice 0 stays at
// TCast whatever its enthalpy.
TEST(KontiKernel, ClipsAtCastingTemperature) {
    const TKontiSit s = SmallSit(4, 4, 6);
    const auto tables = SteelTables();
    TKontiOkraje o = UniformFaces(s, 5000.0, 0.0, 1700.0); // hotter ambient than the steel
    o.Tokoli[Bok].assign(s.nz + 1, 20.0);                  // the narrow side cools
    for (auto& row : o.PoleAlfa[Bok])
        std::fill(row.begin(), row.end(), 2000.0);
    auto k = RunKernel(s, tables, o, 1, 6, 1540.0, 0.6);
    const double hc = TKontiModel::EntalpieLiti(tables, 1540.0);
    for (int kk = 1; kk < s.nz; ++kk) {
        EXPECT_EQ(k->T()[s.Index(0, 0, kk)], 1540.0);
        EXPECT_EQ(k->H()[s.Index(0, 0, kk)], hc);
    }
    const std::size_t corner0 = s.Index(s.nw - 1, s.nh / 2, 0);
    EXPECT_EQ(k->T()[corner0], 1540.0);
    EXPECT_LT(k->H()[corner0], hc); // cooled, yet held at the casting temperature
    EXPECT_LT(k->T()[s.Index(s.nw - 1, s.nh / 2, 3)], 1540.0);
}

// The kernel's inverse (the interval next to the guess first, then the search; a product
// with the reciprocal slope) agrees with the literal search to rounding for any enthalpy
// and guess, and takes the same branch: Tminimalni, the guess, or an interpolated value.
TEST(KontiKernel, KernelInverseMatchesSearch) {
    const auto t = SteelTables();
    const double* Hv = t.Hv.data();
    const std::vector<double> r = konti::Sklony(t.Hv);
    std::uint64_t x = 12345;
    auto next = [&x] {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(x >> 11) / 9007199254740992.0;
    };
    for (int n = 0; n < 200000; ++n) {
        const double T = next() * 1620.0 - 10.0;
        const double H = (T / 1601.0) * Hv[1601] * (n % 97 == 0 ? -1.0 : 1.0);
        const double Tg = T + (next() - 0.5) * (n % 5 == 0 ? 400.0 : 3.0);
        const double a = konti::Teplota(Hv, H, Tg, 600.0);
        const double b = konti::TeplotaSklon(Hv, r.data(), H, Tg, 600.0);
        ASSERT_NEAR(a, b, 1e-12 * std::max(1.0, std::fabs(a))) << "H " << H << " guess " << Tg;
        ASSERT_EQ(b, konti::TeplotaHledani(Hv, r.data(), H, Tg, 600.0));
    }
    // Hand cases on Hv(T) = 4e6 T: exact interpolation either side of the guess.
    const auto c = ConstantTables(30.0, 4.0e6);
    const std::vector<double> rc = konti::Sklony(c.Hv);
    EXPECT_DOUBLE_EQ(konti::TeplotaSklon(c.Hv.data(), rc.data(), 4.0e6 * 812.25, 812.0, 600.0),
                     812.25);
    EXPECT_DOUBLE_EQ(konti::TeplotaSklon(c.Hv.data(), rc.data(), 4.0e6 * 811.75, 812.0, 600.0),
                     811.75);
    EXPECT_DOUBLE_EQ(konti::TeplotaSklon(c.Hv.data(), rc.data(), 4.0e6 * 700.5, 812.0, 600.0),
                     700.5);
    EXPECT_EQ(konti::TeplotaSklon(c.Hv.data(), rc.data(), -1.0, 812.0, 600.0), 600.0);
}

// The tabulated power agrees with pow to 1e-13 over the whole range of temperature
// differences and far beyond; zero and the special values are pow's.
TEST(KontiKernel, PowerOfConvectionMatchesPow) {
    double worst = 0.0;
    for (double x = 1e-9; x < 1e7; x *= 1.000731)
        worst = std::max(worst, std::fabs(konti::Mocnina0333(x) / std::pow(x, 0.333) - 1.0));
    EXPECT_LT(worst, 1e-13);
    for (double x : {1.0, 2.0, 1000.0, 1600.0 - 1e-9})
        EXPECT_NEAR(konti::Mocnina0333(x), std::pow(x, 0.333), 1e-13 * std::pow(x, 0.333));
    EXPECT_EQ(konti::Mocnina0333(0.0), 0.0);
    EXPECT_EQ(konti::Mocnina0333(1e-310), std::pow(1e-310, 0.333));
    EXPECT_TRUE(std::isnan(konti::Mocnina0333(-1.0)));
}

// The vector power of every instruction set gives, lane by lane, the bits of the power on one
// node, for the arguments the tables cannot take (zero, subnormal, negative, infinite, not a
// number) beside ordinary ones, and whichever lanes are wanted.
TEST(KontiKernel, VectorPowerMatchesOneNodeLaneByLane) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> args = {0.0,    -0.0,  5e-324,  1e-310, 2.2250738585072014e-308,
                                      1e-300, 0.5,   1.0,     7.25,   1000.0,
                                      1600.0, -1.0,  -1e-310, inf,    -inf,
                                      nan,    1e308, 3.0,     42.0,   1e-5};
    auto check = [&](int width, auto&& vector, const char* set) {
        std::vector<double> x(static_cast<std::size_t>(width)), out(x.size());
        for (std::size_t start = 0; start < args.size(); ++start)
            for (unsigned lanes : {(1u << width) - 1u, 0x5u, 0x1u}) {
                for (std::size_t l = 0; l < x.size(); ++l)
                    x[l] = args[(start + l) % args.size()];
                vector(x.data(), out.data(), lanes);
                for (int l = 0; l < width; ++l) {
                    if (!(lanes >> l & 1u))
                        continue;
                    const double one = konti::Mocnina0333(x[static_cast<std::size_t>(l)]);
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(out[static_cast<std::size_t>(l)]),
                              std::bit_cast<std::uint64_t>(one))
                        << set << ": x " << x[static_cast<std::size_t>(l)] << " gives "
                        << out[static_cast<std::size_t>(l)] << ", on one node " << one;
                }
            }
    };
    int sets = 0;
#if defined(__x86_64__)
    if (TKontiKernel::IsaSupported(TKontiIsa::Avx2)) {
        check(4, kerneltest::MocninaAvx2, "AVX2");
        ++sets;
    }
    if (TKontiKernel::IsaSupported(TKontiIsa::Avx512)) {
        check(
            8,
            [](const double* x, double* o, unsigned l) {
                kerneltest::MocninaAvx512(x, o, l, false);
            },
            "AVX-512");
        ++sets;
    }
    if (TKontiKernel::IsaSupported(TKontiIsa::Avx512Gather)) {
        check(
            8,
            [](const double* x, double* o, unsigned l) {
                kerneltest::MocninaAvx512(x, o, l, true);
            },
            "AVX-512 with gathers");
        ++sets;
    }
#endif
    if (sets == 0)
        GTEST_SKIP() << "no vector instruction set on this processor";
}

TEST(KontiModel, FaceCoefficientsAgainstHandValues) {
    // hconv = 0.84 * 1000^0.333
    EXPECT_NEAR(TKontiModel::GetAlfaKonvekce(1100.0, 100.0), 8.380681, 1e-6);
    // ε(1000) = 0.724; a = 12.7315, a⁴ = 26273.52; b = 2.9315, b⁴ = 73.85
    EXPECT_NEAR(TKontiModel::GetAlfaRadiace(1000.0, 20.0), 159.74668, 1e-5);
    // Below the ambient neither acts, so only α (or an imposed flux) remains.
    EXPECT_EQ(TKontiModel::GetAlfaKonvekce(1000.0, 1200.0), 0.0);
    EXPECT_EQ(TKontiModel::GetAlfaRadiace(1000.0, 1200.0), 0.0);
    EXPECT_EQ(konti::AlfaPovrchu(1000.0, 1200.0, 0.0, 350.0), 350.0);
    // At Ts = Ta: the limit 4 ε σ a³ / 100 + 50, continuous with the cooling side.
    const double limit = TKontiModel::GetAlfaRadiace(1000.0, 1000.0);
    EXPECT_NEAR(limit, 388.86003, 1e-5);
    EXPECT_NEAR(TKontiModel::GetAlfaRadiace(1000.0 + 1e-6, 1000.0), limit, 1e-3);
    EXPECT_EQ(TKontiModel::GetAlfaKonvekce(1000.0, 1000.0), 0.0);
    // An imposed flux removes q per unit area whatever the temperatures, and nothing at Ts = Ta.
    EXPECT_DOUBLE_EQ(konti::AlfaPovrchu(900.0, 30.0, 8.7e5, 0.0) * (30.0 - 900.0), -8.7e5);
    EXPECT_EQ(konti::AlfaPovrchu(30.0, 30.0, 8.7e5, 0.0), 0.0);
    // The shortcut past the power gives the same bits near and far from its limit.
    for (double alfa : {0.0, 3.0, 8.38, 8.3807, 400.0})
        for (double d : {-5.0, 0.0, 1.0, 999.0, 999.999, 1000.0, 1001.0, 1500.0}) {
            const double a = konti::AlfaPovrchu(1100.0 + d - 1000.0, 100.0, 0.0, alfa);
            const double b =
                konti::AlfaPovrchu(1100.0 + d - 1000.0, 100.0, 0.0, alfa, konti::MezKonvekce(alfa));
            EXPECT_EQ(a, b) << alfa << " " << d;
        }
}

TEST(KontiModel, InverseTemperatureCases) {
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(3, 3, 4);
    m.Parametry = Params(s, 1500.0, 1.0, 0.1, 10.0);
    ASSERT_TRUE(m.Init(ConstantTables(30.0, 4.0e6), UniformFaces(s, 100.0, 0.0, 20.0)));
    const double C = 4.0e6;
    struct Case {
        double H, guess, expected;
    } cases[] = {
        {0.0, 1000.0, 600.0},           // no enthalpy: Tminimalni
        {-5.0, 1000.0, 600.0},          //
        {C * 1000.25, 1000.0, 1000.25}, // search up from the guess
        {C * 999.5, 1000.4, 999.5},     // search down from the guess
        {C * 500.5, 1200.0, 500.5},     // a long way down
        {C * 1000.0, 1000.0, 1000.0},   // exactly on the table
        {C * 1700.0, 1000.0, 600.0},    // above the table: Tminimalni
        {C * 1700.0, 1601.0, 600.0},    // guess at the top of the table
        {C * 0.5, 2.5, 2.0},            // below Hv[1]: the rounded guess, ties to even
        {C * 0.5, 3.5, 4.0},            //
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(m.GetTeplota(c.H, c.guess), c.expected) << c.H << " " << c.guess;
    EXPECT_DOUBLE_EQ(m.GetVodivost(812.5), 30.0);
}

TEST(KontiModel, ConductivityIsLinearBetweenDegrees) {
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(3, 3, 4);
    m.Parametry = Params(s, 1500.0, 1.0, 0.1, 10.0);
    const auto t = SteelTables();
    ASSERT_TRUE(m.Init(t, UniformFaces(s, 100.0, 0.0, 20.0)));
    EXPECT_DOUBLE_EQ(m.GetVodivost(700.25),
                     t.Vodivost[700] + 0.25 * (t.Vodivost[701] - t.Vodivost[700]));
    EXPECT_DOUBLE_EQ(m.GetVodivost(1601.0), t.Vodivost[1601]);
}

// Steps alternate VypKrok and 1.5 VypKrok; after "Změna" to 0.5 the next step is 0.5.
TEST(KontiModel, StepSequenceAndChange) {
    Recorder rec;
    TKontiModel m(rec);
    rec.model = &m;
    const TKontiSit s = SmallSit(4, 4, 10);
    m.Parametry = Params(s, 1540.0, 1.0, 0.6, 0.01);
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 300.0, 0.0, 30.0)));
    rec.zmenaAt = 4;
    rec.zmena = m.Parametry;
    rec.zmena.VypKrok = 0.5;
    rec.stopAfter = 7;
    m.Run();
    const double expected[] = {0.6, 0.9, 0.6, 0.9, 0.5, 0.75, 0.5};
    ASSERT_EQ(rec.outputs.size(), 7u);
    double prev = 0.0;
    for (std::size_t n = 0; n < 7; ++n) {
        EXPECT_NEAR(rec.outputs[n].AktualniCas - prev, expected[n], 1e-12) << n;
        prev = rec.outputs[n].AktualniCas;
    }
    EXPECT_THAT(rec.ends, testing::ElementsAre(TEndReason::Stop));
}

// A new time step and output interval handed over while an output is being made act together:
// the countdown from that output runs on the new interval in the new steps (never on the old
// interval in new steps, which would give an output 2.5 s after it instead of 5.0 s).
TEST(KontiModel, ChangeDuringAnOutputTimesTheNextOutputOnTheNewInterval) {
    Recorder rec;
    TKontiModel m(rec);
    rec.model = &m;
    const TKontiSit s = SmallSit(4, 4, 10);
    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 2.5);
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 300.0, 0.0, 30.0)));
    rec.zmenaAt = 2;
    rec.zmena = m.Parametry;
    rec.zmena.VypKrok = 0.25;
    rec.zmena.VypTisk = 5.0;
    rec.stopAfter = 5;
    m.Run();
    // 2 × (0.5 + 0.75) = 2.5 s; 8 × (0.25 + 0.375) = 5.0 s; the last output a step later.
    const double expected[] = {2.5, 2.5, 5.0, 5.0, 0.25};
    ASSERT_EQ(rec.outputs.size(), 5u);
    double prev = 0.0;
    for (std::size_t n = 0; n < 5; ++n) {
        EXPECT_EQ(rec.outputs[n].AktualniCas - prev, expected[n]) << n;
        prev = rec.outputs[n].AktualniCas;
    }
}

// "Změna" with new node counts does not reach the grid of the running calculation.
TEST(KontiModel, ChangeKeepsGridCounts) {
    Recorder rec;
    TKontiModel m(rec);
    rec.model = &m;
    const TKontiSit s = SmallSit(4, 4, 10);
    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 0.01);
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 300.0, 0.0, 30.0)));
    rec.zmenaAt = 1;
    rec.zmena = m.Parametry;
    rec.zmena.nw = 40;
    rec.zmena.nz = 3;
    rec.stopAfter = 3;
    rec.keepFields = true;
    m.Run();
    ASSERT_EQ(rec.outputs.size(), 3u);
    EXPECT_EQ(rec.outputs.back().T.size(), s.Pocet());
}

TEST(KontiModel, StepCounterWrapsAfterOneMillion) {
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(3, 3, 4);
    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 0.01);
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 300.0, 0.0, 30.0)));
    PocetKroku = 999999;
    rec.stopAfter = 3;
    m.Run();
    ASSERT_EQ(rec.outputs.size(), 3u);
    EXPECT_EQ(rec.outputs[0].PocetKroku, 1000000);
    EXPECT_EQ(rec.outputs[1].PocetKroku, 0);
    EXPECT_EQ(rec.outputs[2].PocetKroku, 1);
}

namespace {

// A strand that starts steady: insulated faces (ambient above the steel, no α) and the
// casting enthalpy everywhere, so the monitored node never changes.
void RunSteadyFromStart(Recorder& rec, double tisk, bool stacionarniKonec) {
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(3, 4, 6, 0.5);
    m.Parametry = Params(s, 1540.0, 60.0, 0.15, tisk);
    m.Parametry.StacionarniKonec = stacionarniKonec;
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 0.0, 0.0, 1600.0)));
    rec.stopAfter = 8;
    m.Run();
}

} // namespace

// The steady-state test needs two outputs with |TeplotniRozdil| < 1 K and 28 m cast.
TEST(KontiModel, SteadyStateNotBeforeTwoOutputsAnd28m) {
    MessageCapture log;
    Recorder twoOutputs; // 30 m cast by the first output, 1 m/s
    RunSteadyFromStart(twoOutputs, 30.0, true);
    ASSERT_EQ(twoOutputs.outputs.size(), 2u);
    EXPECT_EQ(twoOutputs.outputs[0].TeplotniRozdil, 0.0);
    EXPECT_THAT(twoOutputs.ends, testing::ElementsAre(TEndReason::Stacionarni));
    EXPECT_TRUE(log.Has(999, "Dosažen stacionární stav"));

    Recorder length; // 10 m per output: 28 m first passed at the third output
    RunSteadyFromStart(length, 10.0, true);
    ASSERT_EQ(length.outputs.size(), 3u);
    EXPECT_LT(length.outputs[1].Odlitadelka, 28.0);
    EXPECT_GT(length.outputs[2].Odlitadelka, 28.0);
    EXPECT_THAT(length.ends, testing::ElementsAre(TEndReason::Stacionarni));

    Recorder off; // without the switch the run goes on until stopped
    RunSteadyFromStart(off, 10.0, false);
    EXPECT_EQ(off.outputs.size(), 8u);
    EXPECT_THAT(off.ends, testing::ElementsAre(TEndReason::Stop));
}

// A cooling strand ends at the first output where the last two changes are below 1 K
// (not where two changes merely agree) and 28 m have been cast.
TEST(KontiModel, SteadyStateOfACoolingStrand) {
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s{4, 5, 40, 0.05, 0.06, 1.0}; // 40 m: 28 m are cast before it settles
    m.Parametry = Params(s, 1540.0, 6.0, 0.5, 20.0);
    m.Parametry.StacionarniKonec = true;
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 800.0, 0.0, 30.0)));
    rec.stopAfter = 200;
    m.Run();
    ASSERT_THAT(rec.ends, testing::ElementsAre(TEndReason::Stacionarni));
    const auto& o = rec.outputs;
    const std::size_t e = o.size() - 1;
    ASSERT_GE(e, 1u);
    auto fires = [&](std::size_t n) {
        return n >= 1 && std::fabs(o[n].TeplotniRozdil) < 1.0 &&
               std::fabs(o[n - 1].TeplotniRozdil) < 1.0 && o[n].Odlitadelka > 28.0;
    };
    EXPECT_TRUE(fires(e));
    for (std::size_t n = 0; n < e; ++n)
        EXPECT_FALSE(fires(n)) << n;
    double largest = 0.0; // the end of the strand did cool on the way
    for (const auto& out : o)
        largest = std::max(largest, std::fabs(out.TeplotniRozdil));
    EXPECT_GT(largest, 100.0);
    EXPECT_GT(o[e - 1].Odlitadelka, 28.0); // here the changes, not the length, decided
    // Two nearly equal changes of more than 1 K do not count as steady.
    bool agreeingEarlier = false;
    for (std::size_t n = 1; n < e; ++n)
        agreeingEarlier |= std::fabs(o[n].TeplotniRozdil - o[n - 1].TeplotniRozdil) < 1.0 &&
                           std::fabs(o[n - 1].TeplotniRozdil) >= 1.0 && o[n].Odlitadelka > 28.0;
    EXPECT_TRUE(agreeingEarlier);
}

// Stop from another thread: the last output carries the field and logs its 999 line.
TEST(KontiModel, StopMakesALastOutput) {
    MessageCapture log;
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(5, 5, 40);
    m.Parametry = Params(s, 1540.0, 1.0, 0.3, 1e6);
    ASSERT_TRUE(m.Init(SteelTables(), MachineFaces(s)));
    const int pred = PocetKroku.load();
    m.Start();
    // Stopped once it has stepped, however loaded the machine.
    const auto konec = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (PocetKroku.load() == pred && std::chrono::steady_clock::now() < konec)
        std::this_thread::yield();
    ASSERT_NE(PocetKroku.load(), pred) << "the solver never stepped";
    StopVypoctu = true;
    m.Join();
    EXPECT_FALSE(m.Bezi());
    ASSERT_EQ(rec.outputs.size(), 1u);
    EXPECT_TRUE(rec.outputs[0].Posledni);
    EXPECT_EQ(rec.outputs[0].T.size(), s.Pocet());
    EXPECT_GT(rec.outputs[0].AktualniCas, 0.0);
    EXPECT_THAT(rec.ends, testing::ElementsAre(TEndReason::Stop));
    EXPECT_TRUE(log.Has(3, "Zahájení výpočtu"));
    EXPECT_TRUE(log.Has(999, "Čas "));
    EXPECT_TRUE(StopVypoctu.load());
}

// The model owns the stop flag: a Stop made at once after Start is not lost (the run ends
// for the stop, its last output the one made for it; the steps the solver made before the
// caller got to Stop depend on the scheduler), and the next Start of the same model runs
// again until it is stopped.
TEST(KontiModel, AStopAtOnceAfterStartIsNotLostAndTheNextStartRuns) {
    MessageCapture log;
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(5, 5, 40);
    m.Parametry = Params(s, 1540.0, 1.0, 0.3, 0.3);
    ASSERT_TRUE(m.Init(SteelTables(), MachineFaces(s)));
    m.Start();
    m.Stop();
    m.Join();
    EXPECT_THAT(rec.ends, testing::ElementsAre(TEndReason::Stop));
    for (std::size_t n = 0; n < rec.outputs.size(); ++n)
        EXPECT_EQ(rec.outputs[n].Posledni, n + 1 == rec.outputs.size()) << n;

    const std::size_t pred = rec.outputs.size();
    ASSERT_TRUE(m.Init(SteelTables(), MachineFaces(s)));
    rec.stopAfter = static_cast<int>(pred) + 2;
    m.Start();
    m.Join();
    ASSERT_EQ(rec.outputs.size(), pred + 2);
    EXPECT_FALSE(rec.outputs[pred].Posledni);
    EXPECT_TRUE(rec.outputs[pred + 1].Posledni);
    EXPECT_THAT(rec.ends, testing::ElementsAre(TEndReason::Stop, TEndReason::Stop));
}

namespace {

// Hands new face maps to the model during the first output.
class FaceHandover : public Recorder {
public:
    TKontiOkraje maps;
    void OnOutput(const TOutputData& d) override {
        Recorder::OnOutput(d);
        if (outputs.size() == 1) {
            EXPECT_TRUE(model->PredejOkraje(maps));
        }
    }
};

} // namespace

// Face maps handed over while running take effect from the next output on.
TEST(KontiModel, NewFaceMapsTakenAtTheNextOutput) {
    FaceHandover rec;
    TKontiModel m(rec);
    rec.model = &m;
    const TKontiSit s = SmallSit(3, 3, 5);
    m.Parametry = Params(s, 1540.0, 0.0, 0.5, 0.01);
    const auto tables = SteelTables();
    // Insulated at first: ambient above the steel and no α, so nothing changes.
    ASSERT_TRUE(m.Init(tables, UniformFaces(s, 0.0, 0.0, 1600.0)));
    rec.maps = UniformFaces(s, 2000.0, 0.0, 20.0);
    rec.keepFields = true;
    rec.stopAfter = 3;
    m.Run();
    ASSERT_EQ(rec.outputs.size(), 3u);
    const double hc = TKontiModel::EntalpieLiti(tables, 1540.0);
    const std::size_t corner = s.Index(s.nw - 1, 0, s.nz - 1);
    EXPECT_EQ(rec.outputs[0].H[corner], hc);
    EXPECT_EQ(rec.outputs[1].H[corner], hc); // maps taken at output 1, used from step 2
    EXPECT_LT(rec.outputs[2].H[corner], hc);
}

// A stop that comes while an output is being handed over (here: set by the receiver during
// it) is read at the end of the next step, whose output is then the last one: a stopped run
// always ends with exactly one last output, whatever the moment of the stop.
TEST(KontiModel, AStopDuringAnOutputGivesALastOutputAStepLater) {
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(4, 4, 10);
    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 1.0); // an output every second step or so
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 300.0, 0.0, 30.0)));
    rec.stopAfter = 3;
    m.Run();
    ASSERT_EQ(rec.outputs.size(), 3u);
    EXPECT_FALSE(rec.outputs[1].Posledni);
    EXPECT_TRUE(rec.outputs[2].Posledni);
    // One step after the output that saw the stop: 0.5 or 0.75 s later.
    const double krok = rec.outputs[2].AktualniCas - rec.outputs[1].AktualniCas;
    EXPECT_TRUE(std::fabs(krok - 0.5) < 1e-12 || std::fabs(krok - 0.75) < 1e-12) << krok;
    EXPECT_THAT(rec.ends, testing::ElementsAre(TEndReason::Stop));
}

namespace {

// Answers every output but the last with face maps (new ones to output 1, none after), at
// once or late from another thread.
class MapAnswers : public Recorder {
public:
    TKontiOkraje maps;
    bool late = false;
    std::vector<std::thread> threads;

    bool VraciOkraje() const override { return true; }
    void OnOutput(const TOutputData& d) override {
        Recorder::OnOutput(d);
        if (d.Posledni)
            return;
        auto answer = [this, n = d.Cislo] {
            model->OkrajeVystupu(n, n == 1 ? std::optional(maps) : std::nullopt);
        };
        if (!late) {
            answer();
            return;
        }
        threads.emplace_back([answer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            answer();
        });
    }
    // The answers still under way (the last but one output's is never waited for).
    void Join() {
        for (auto& t : threads)
            t.join();
        threads.clear();
    }
    ~MapAnswers() override { Join(); }
};

} // namespace

// The maps answered to output n act from the step after output n + 1, however late the
// answer comes (the solver waits for it there): a run repeats bit for bit.
TEST(KontiModel, MapsAnsweredToAnOutputActFromTheNextOutput) {
    const TKontiSit s = SmallSit(3, 3, 5);
    const auto tables = SteelTables();
    std::vector<std::vector<double>> fields[2];
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late answers" : "answers at once");
        MapAnswers rec;
        TKontiModel m(rec);
        rec.model = &m;
        rec.late = late;
        m.Parametry = Params(s, 1540.0, 0.0, 0.5, 0.01); // an output at every step
        // Insulated at first: ambient above the steel and no α, so nothing changes.
        ASSERT_TRUE(m.Init(tables, UniformFaces(s, 0.0, 0.0, 1600.0)));
        rec.maps = UniformFaces(s, 2000.0, 0.0, 20.0);
        rec.keepFields = true;
        rec.stopAfter = 5;
        m.Run();
        rec.Join();
        ASSERT_EQ(rec.outputs.size(), 5u);
        const double hc = TKontiModel::EntalpieLiti(tables, 1540.0);
        const std::size_t corner = s.Index(s.nw - 1, 0, s.nz - 1);
        EXPECT_EQ(rec.outputs[1].H[corner], hc); // taken at output 2, used from step 3
        EXPECT_LT(rec.outputs[2].H[corner], hc);
        for (const auto& o : rec.outputs)
            fields[late].push_back(o.H);
    }
    EXPECT_EQ(fields[0], fields[1]);
}

// A time step beyond the stability bound is refused with a message naming the largest
// stable step; the bound is the positivity limit of the explicit update.
TEST(KontiModel, StepBeyondStabilityBoundRefused) {
    const TKontiSit s{5, 6, 20, 0.2, 0.1, 0.02};
    const double lambda = 30.0, C = 4.0e6, speed = 1.2;
    const auto tables = ConstantTables(lambda, C);
    // By hand: dx = 0.05, dy = 0.02, dz = 0.02; a = λ/C = 7.5e-6; the half end slice
    // advects out at 2 v / dz with v = 0.02 m/s.
    const double rate =
        2 * 7.5e-6 * (400.0 + 2500.0 + 2500.0) + 2 * 1000.0 / C * (20.0 + 50.0) + 2 * 0.02 / 0.02;
    EXPECT_NEAR(TKontiModel::MezStability(s, tables, speed, 1000.0), 1.0 / rate, 1e-12);

    // The face coefficient of the maps: α, or convection, plus the largest radiation.
    const TKontiOkraje faces = UniformFaces(s, 1000.0, 0.0, 20.0);
    double hrad = 0.0;
    for (int T = 0; T <= 1540; ++T) {
        const double e = 0.78828571429 + 3.375e-4 * T - 4.017857143e-7 * T * T;
        const double a = (T + 273.15) / 100.0;
        hrad = std::max(hrad, e * 5.67 * 4.0 * a * a * a / 100.0 + 50.0);
    }
    const double alfaMax = TKontiModel::MaxAlfaOkraje(faces, s, 1540.0);
    EXPECT_NEAR(alfaMax, 1000.0 + hrad, 1e-9);
    const double bound = TKontiModel::MezStability(s, tables, speed, alfaMax);
    const double largest = std::floor(bound / 1.5 * 1e4) / 1e4;

    MessageCapture log;
    Recorder rec;
    TKontiModel m(rec);
    m.Parametry = Params(s, 1540.0, speed, bound / 1.5 * 1.01, 10.0);
    EXPECT_FALSE(m.Init(tables, faces));
    // The step the user can take opens the message, so that a cut status line still has it.
    const std::string prefix =
        "Největší stabilní časový krok je " + FormatFixed(largest, 0, 4) + " s: ";
    EXPECT_TRUE(std::ranges::any_of(log.Messages(), [&](const auto& msg) {
        return msg.first == 889 && msg.second.rfind(prefix, 0) == 0;
    }));
    m.Parametry.VypKrok = largest;
    ASSERT_TRUE(m.Init(tables, faces));
    EXPECT_NEAR(m.MezStability(), bound, 1e-12);

    // "Změna" beyond the bound is refused too, also by a higher speed.
    TKontiParametry z = m.Parametry;
    z.VypKrok = bound;
    EXPECT_FALSE(m.Zmena(z));
    z.VypKrok = largest;
    z.CastSpeed = 5.0;
    EXPECT_FALSE(m.Zmena(z));
    z.CastSpeed = speed;
    EXPECT_TRUE(m.Zmena(z));
}

// Where advection rules the bound, the half cell of the end slice decides it: a step just
// beyond is refused, and one just inside relaxes a hot end slice toward the slice above it
// without overshooting it (an overshoot there is the oscillation of a step too long).
TEST(KontiModel, EndSliceHalfCellBoundsTheStep) {
    const TKontiSit s{4, 4, 20, 0.3, 0.15, 0.02};
    const double speed = 5.0; // m/min: 2 v / dz = 8.3 per second against little else
    const auto tables = ConstantTables(0.5, 4.0e6);
    const TKontiOkraje faces = UniformFaces(s, 0.0, 0.0, 1600.0);
    const double bound =
        TKontiModel::MezStability(s, tables, speed, TKontiModel::MaxAlfaOkraje(faces, s, 1500.0));
    const double advekce = 2.0 * speed / 60.0 / s.dz;
    EXPECT_LT(bound, 1.0 / advekce);
    EXPECT_GT(bound, 0.99 / advekce);
    const double largest = std::floor(bound / 1.5 * 1e4) / 1e4;

    // Cold strand at 1000 °C with its last slice at 1500 °C.
    std::vector<double> H(s.Pocet(), 4.0e6 * 1000.0);
    for (int j = 0; j < s.nh; ++j)
        for (int i = 0; i < s.nw; ++i)
            H[s.Index(i, j, s.nz - 1)] = 4.0e6 * 1500.0;
    MessageCapture log;
    Recorder rec;
    TKontiModel m(rec);
    m.Parametry = Params(s, 1500.0, speed, largest + 2e-4, 1e-3);
    EXPECT_FALSE(m.Init(tables, faces, H));
    EXPECT_TRUE(log.Has(889, "Největší stabilní časový krok je " + FormatFixed(largest, 0, 4) +
                                 " s: krok "));
    m.Parametry.VypKrok = largest;
    ASSERT_TRUE(m.Init(tables, faces, H));
    rec.keepFields = true;
    rec.stopAfter = 12; // about a second, before the warm inflow reaches the end
    m.Run();
    ASSERT_GE(rec.outputs.size(), 12u);
    double predchozi = 1500.0;
    for (std::size_t n = 0; n + 1 < rec.outputs.size(); ++n) {
        const auto& T = rec.outputs[n].T;
        const double konec = T[s.Index(0, 1, s.nz - 1)], nad = T[s.Index(0, 1, s.nz - 2)];
        EXPECT_GE(konec, nad - 0.5) << "output " << n;
        EXPECT_LE(konec, predchozi + 1e-9) << "output " << n;
        predchozi = konec;
    }
    EXPECT_LT(predchozi, 1100.0); // it did relax
}

// A node whose enthalpy leaves the table ends the run with a message, not a silent
// Tminimalni.
TEST(KontiModel, DivergenceEndsTheRun) {
    MessageCapture log;
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(4, 4, 8);
    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 5.0);
    ASSERT_TRUE(m.Init(SteelTables(), UniformFaces(s, 0.0, 1e12, 20.0))); // absurd flux
    rec.stopAfter = 50;
    m.Run();
    EXPECT_THAT(rec.ends, testing::ElementsAre(TEndReason::Divergence));
    EXPECT_TRUE(rec.outputs.empty());
    EXPECT_THAT(rec.endText, testing::HasSubstr("diverguje"));
    EXPECT_TRUE(log.Has(889, "leží mimo tabulku materiálu"));
    EXPECT_TRUE(StopVypoctu.load());
}

TEST(KontiModel, BadInputRefusedWithMessage) {
    MessageCapture log;
    Recorder rec;
    TKontiModel m(rec);
    const TKontiSit s = SmallSit(4, 4, 8);
    const auto tables = SteelTables();
    const auto faces = UniformFaces(s, 300.0, 0.0, 20.0);

    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 5.0);
    m.Parametry.nh = 1;
    EXPECT_FALSE(m.Init(tables, faces));
    EXPECT_TRUE(log.Has(889, "Neplatná síť výpočtu"));

    m.Parametry = Params(s, 1650.0, 1.0, 0.5, 5.0);
    EXPECT_FALSE(m.Init(tables, faces));
    EXPECT_TRUE(log.Has(889, "licí teplota"));

    m.Parametry = Params(s, 1540.0, 1.0, 0.5, 5.0);
    auto flat = tables;
    flat.Hv[800] = flat.Hv[799];
    EXPECT_FALSE(m.Init(flat, faces));
    EXPECT_TRUE(log.Has(889, "Neplatné tabulky materiálu"));

    auto shortMaps = faces;
    shortMaps.PoleAlfa[Bok].resize(3);
    EXPECT_FALSE(m.Init(tables, shortMaps));
    EXPECT_TRUE(log.Has(889, "Okrajové podmínky neodpovídají"));

    std::vector<double> hot(s.Pocet(), tables.Hv[1601] * 2.0);
    EXPECT_FALSE(m.Init(tables, faces, hot));
    EXPECT_TRUE(log.Has(889, "Počáteční entalpie"));
    EXPECT_FALSE(m.Init(tables, faces, std::vector<double>(5, 1.0)));

    EXPECT_TRUE(m.Init(tables, faces));
}

namespace {

// The step a refusal names is itself stable (its alternation with 1.5 times it within the
// bound, in the run's own arithmetic), has four decimals as typed, and the next step of four
// decimals is not stable; below 0,0001 s there is no such step.
TEST(KontiStability, TheLargestStableStepIsTypeableAndStable) {
    const double meze[] = {0.27015,      1.5 * 0.1801, 0.3,    0.34 * 1.5, 1.5 * 0.0001 * 1.001,
                           1.5 * 0.0003, 2.9999999,    1e-3,   0.5147,     1.5 * 0.2872};
    for (double mez : meze) {
        SCOPED_TRACE(mez);
        const double krok = TKontiModel::NejvetsiStabilniKrok(mez);
        ASSERT_GT(krok, 0.0);
        double napsano = 0;
        ASSERT_TRUE(ReadFileNumber(FormatFixed(krok, 0, TKontiModel::MistaKroku), napsano));
        EXPECT_EQ(napsano, krok) << "the text shown is the step itself";
        EXPECT_LE(1.5 * krok, mez);
        double dalsi = 0;
        ASSERT_TRUE(ReadFileNumber(FormatFixed(krok + TKontiModel::NejmensiKrok, 0, 4), dalsi));
        EXPECT_GT(1.5 * dalsi, mez);
    }
    EXPECT_EQ(TKontiModel::NejvetsiStabilniKrok(1.5 * 0.00009), 0.0);
    EXPECT_EQ(TKontiModel::NejvetsiStabilniKrok(0.0), 0.0);
}

TEST(KontiStability, TextsOfARefusedStep) {
    struct Pripad {
        double krok, mez;
        const char *Krok, *DelsiKrok, *Mez;
    };
    const Pripad pripady[] = {
        {0.18015, 0.27021, "0.18015", "0.270225", "0.2702"},
        {0.1802, 0.27029, "0.1802", "0.2703", "0.27029"}, // 0.2703 would read as within
        {1.0, 0.43079, "1.0000", "1.5000", "0.4308"},
        {0.18, 0.269996, "0.1800", "0.2700", "0.269996"},
        {0.00015, 0.0002, "0.00015", "0.000225", "0.0002"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.krok);
        const auto t = TKontiModel::TextyKroku(p.krok, p.mez, TKontiModel::MistaKroku);
        EXPECT_EQ(t.Krok, p.Krok);
        EXPECT_EQ(t.DelsiKrok, p.DelsiKrok);
        EXPECT_EQ(t.Mez, p.Mez);
    }
}

// The number between `pred` and `za` in the text, read with "," as separator.
double CisloMezi(const std::string& text, const std::string& pred, const std::string& za) {
    const std::size_t od = text.find(pred);
    if (od == std::string::npos)
        return NAN;
    const std::size_t zacatek = od + pred.size();
    const std::size_t konec = text.find(za, zacatek);
    double x = NAN;
    if (konec == std::string::npos || !ReadUserNumber(text.substr(zacatek, konec - zacatek), ',', x))
        return NAN;
    return x;
}

// A refused step is named as typed, with all its digits, and the bound with the digits that
// show it below the longer step of the alternation: a step hidden by rounding to four
// decimals (0,18015 read as 0,1802) never reads as if it were within the bound.
TEST(KontiStability, ARefusedStepIsNamedAsTypedAndTheBoundShowsWhy) {
    const TKontiSit s{5, 6, 20, 0.2, 0.1, 0.02};
    const auto tables = ConstantTables(30.0, 4.0e6);
    const TKontiOkraje faces = UniformFaces(s, 1000.0, 0.0, 20.0);
    const double speed = 1.2;
    const double bound = TKontiModel::MezStability(s, tables, speed,
                                                   TKontiModel::MaxAlfaOkraje(faces, s, 1540.0));
    const double mezKroku = bound / 1.5;
    // Five decimals just beyond the bound; many digits just beyond it; a plain step; four
    // decimals whose longer step rounds to the bound's four decimals.
    const double kroky[] = {std::ceil(mezKroku * 1e5 + 0.5) / 1e5, mezKroku * (1.0 + 1e-9), 1.0,
                            std::ceil(mezKroku * 1e4 + 0.5) / 1e4};
    for (double krok : kroky) {
        SCOPED_TRACE(krok);
        ASSERT_GT(1.5 * krok, bound);
        MessageCapture log;
        Recorder rec;
        TKontiModel m(rec);
        m.Parametry = Params(s, 1540.0, speed, krok, 10.0);
        m.Parametry.DecSep = ',';
        EXPECT_FALSE(m.Init(tables, faces));
        const auto zpravy = log.Messages();
        const auto zprava = std::ranges::find_if(zpravy, [](const auto& z) { return z.first == 889; });
        ASSERT_NE(zprava, zpravy.end());
        const std::string& text = zprava->second;
        SCOPED_TRACE(text);
        EXPECT_EQ(CisloMezi(text, ": krok ", " s "), krok) << "the step as typed";
        const double delsi = CisloMezi(text, " a ", " s, mez");
        EXPECT_NEAR(delsi, 1.5 * krok, 1e-15);
        const double mez = CisloMezi(text, "mez jednoho kroku je ", " s)");
        EXPECT_LT(mez, delsi) << "the bound shown lies below the longer step";
        EXPECT_NEAR(mez, bound, 0.5e-4);
        EXPECT_EQ(text.find('.'), std::string::npos) << "the separator of the settings";
    }
}

} // namespace
