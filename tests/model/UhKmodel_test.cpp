#include "model/UhKmodel.h"
#include "support/KontiFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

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

// Records the outputs of a run; stops it after a given number of outputs, and can hand a
// "Změna" over at a given output.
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
        Output o{d.AktualniCas, d.TeplotniRozdil, d.Odlitadelka, d.Posledni, PocetKroku.load(),
                 {}, {}};
        if (keepFields || d.Posledni) {
            o.T.assign(d.T.begin(), d.T.end());
            o.H.assign(d.H.begin(), d.H.end());
        }
        outputs.push_back(std::move(o));
        const int count = static_cast<int>(outputs.size());
        if (count == zmenaAt)
            model->Zmena(zmena);
        if (count == stopAfter)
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
                                        double TCast = 1540.0, double speed = 1.2,
                                        double dt = 0.4) {
    auto k = std::make_unique<TKontiKernel>(s, threads);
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

bool SameBits(std::span<const double> a, std::span<const double> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

// The fast kernel does what the literal in-place step does, to the last bit.
TEST(KontiKernel, MatchesLiteralStepBitForBit) {
    const TKontiSit s = SmallSit(6, 5, 40);
    const auto tables = SteelTables();
    const auto faces = MachineFaces(s);
    auto kernel = RunKernel(s, tables, faces, 1, 120);

    const double hc = TKontiModel::EntalpieLiti(tables, 1540.0);
    TKontiReference ref(s, tables, 1540.0, 1.2, 600.0, faces,
                        std::vector<double>(s.Pocet(), hc));
    for (int n = 0; n < 120; ++n)
        ref.Step(n % 2 ? 1.5 * 0.4 : 0.4);
    std::vector<double> T, H;
    ref.Flatten(s, T, H);
    EXPECT_TRUE(SameBits(kernel->T(), T));
    EXPECT_TRUE(SameBits(kernel->H(), H));
    // The run is not trivial: a shell has formed at the corner below the mould.
    EXPECT_LT(kernel->T()[s.Index(5, 0, 10)], 1400.0);
}
