// Speed of the solver's time step: node updates per second of the threaded kernel on two
// strand grids for 1, 2, 4 and all threads, against the literal one-thread step on nested
// vectors. Every run starts from the same developed field and makes the same steps, so the
// field hash (counter "hash") must be equal across thread counts and the reference.
#include "support/KontiFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

using namespace konti_test;

namespace {

constexpr int Steps = 40;
constexpr double TCast = 1545.0, Speed = 1.0, Krok = 0.5;

struct Grid {
    const char* name;
    TKontiSit sit;
};
const Grid Grids[] = {
    {"20x10x1200", {20, 10, 1200, 0.75, 0.25, 0.025}},
    {"39x13x942", {39, 13, 942, 0.80, 0.25, 0.03}},
};

const TSolverMaterialTables& Tables() {
    static const TSolverMaterialTables t = SteelTables();
    return t;
}

double Dt(int n) {
    return n % 2 ? 1.5 * Krok : Krok;
}

std::unique_ptr<TKontiKernel> MakeKernel(const TKontiSit& s, int threads,
                                         std::span<const double> H) {
    auto k = std::make_unique<TKontiKernel>(s, threads);
    k->SetMaterial(Tables());
    k->SetTminimalni(600.0);
    k->SetCasting(TCast, TKontiModel::EntalpieLiti(Tables(), TCast), Speed / 60.0);
    k->SetFaces(MachineFaces(s));
    k->SetEnthalpy(H, TCast);
    return k;
}

// A developed field: a shell along the strand and a liquid core, after 600 s of casting.
const std::vector<double>& WarmField(int grid) {
    static std::mutex mutex;
    static std::map<int, std::vector<double>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(grid);
    if (it != cache.end())
        return it->second;
    const TKontiSit& s = Grids[grid].sit;
    const double hc = TKontiModel::EntalpieLiti(Tables(), TCast);
    auto k = MakeKernel(s, static_cast<int>(std::thread::hardware_concurrency()),
                        std::vector<double>(s.Pocet(), hc));
    for (int n = 0; n < 1600; ++n)
        k->Step(Dt(n));
    return cache[grid] = std::vector<double>(k->H().begin(), k->H().end());
}

std::map<std::string, double>& NsPerNode() {
    static std::map<std::string, double> m;
    return m;
}

void Report(benchmark::State& state, const std::string& key, double seconds, std::size_t nodes,
            std::uint32_t hash) {
    const double updates = static_cast<double>(nodes) * Steps;
    state.counters["node_updates_per_s"] = benchmark::Counter(updates, benchmark::Counter::kIsRate);
    state.counters["ns_per_node"] = seconds / updates * 1e9;
    state.counters["hash"] = hash;
    NsPerNode()[key] = seconds / updates * 1e9;
}

void BM_Kernel(benchmark::State& state) {
    const int grid = static_cast<int>(state.range(0));
    int threads = static_cast<int>(state.range(1));
    if (threads == 0)
        threads = static_cast<int>(std::thread::hardware_concurrency());
    const TKontiSit& s = Grids[grid].sit;
    const auto& warm = WarmField(grid);
    double seconds = 0.0;
    std::uint32_t hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto k = MakeKernel(s, threads, warm);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 0; n < Steps; ++n)
            benchmark::DoNotOptimize(k->Step(Dt(n)));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        hash = FieldHash(k->T(), k->H());
        k.reset();
        state.ResumeTiming();
    }
    seconds /= static_cast<double>(state.iterations());
    Report(state, std::string(Grids[grid].name) + "/" + std::to_string(threads), seconds, s.Pocet(),
           hash);
    state.SetLabel(std::string(Grids[grid].name) + " threads " + std::to_string(threads));
}

void BM_Reference(benchmark::State& state) {
    const int grid = static_cast<int>(state.range(0));
    const TKontiSit& s = Grids[grid].sit;
    const auto& warm = WarmField(grid);
    double seconds = 0.0;
    std::uint32_t hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TKontiReference ref(s, Tables(), TCast, Speed, 600.0, MachineFaces(s), warm);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 0; n < Steps; ++n)
            ref.Step(Dt(n));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        std::vector<double> T, H;
        ref.Flatten(s, T, H);
        hash = FieldHash(T, H);
        state.ResumeTiming();
    }
    seconds /= static_cast<double>(state.iterations());
    Report(state, std::string(Grids[grid].name) + "/reference", seconds, s.Pocet(), hash);
    state.SetLabel(std::string(Grids[grid].name) + " literal reference");
}

BENCHMARK(BM_Kernel)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Reference)
    ->Args({0})
    ->Args({1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Grid& g : Grids) {
        const std::string base = g.name;
        auto& m = NsPerNode();
        if (!m.count(base + "/reference") || !m.count(base + "/1"))
            continue;
        std::printf("%s: reference %.2f ns/node, kernel 1 thread %.2f ns/node, speed-up %.1fx\n",
                    g.name, m[base + "/reference"], m[base + "/1"],
                    m[base + "/reference"] / m[base + "/1"]);
        if (m.count(base + "/4"))
            std::printf("%s: 4 threads %.2fx the one-thread rate\n", g.name,
                        m[base + "/1"] / m[base + "/4"]);
    }
    return 0;
}
