// Speed of the solver's time step: node updates per second of the threaded kernel on two
// strand grids for 1, 2, 4 and 8 threads on the instruction set the kernel picks, for one thread on
// each instruction set the processor has, and the literal one-thread step on nested
// vectors. Every run starts from the same developed field and makes the same steps, so the
// field hash (counter "hash") must be equal across thread counts; the literal reference
// agrees to rounding only (the kernel multiplies by reciprocals where it divides).
//
// Counters, all from the same timed 40 steps (the Time column is that wall time too):
// ns_per_node = wall time / node updates, node_updates_per_s = its inverse, and
// cpu_ns_per_node = CPU time of the whole process over the same steps / node updates (on a
// loaded machine the one-thread figure that does not count time spent waiting for a core).
// Where the threads' time goes, per step and thread (mean over the threads, from the
// kernel's profiling, which reads the clock twice per chunk): start_us from the start of
// the step to the thread's first chunk, busy_us sweeping, wait_us from its last chunk to
// the end of the step; slices_min and slices_max per step over the threads.
#include "support/KontiFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

using namespace konti_test;

namespace {

constexpr int Steps = 40;
constexpr int WarmSteps = 4; // untimed: the threads started, the new kernel's arrays in cache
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

std::unique_ptr<TKontiKernel> MakeKernel(const TKontiSit& s, int threads, std::span<const double> H,
                                         TKontiIsa isa = TKontiKernel::BestIsa()) {
    auto k = std::make_unique<TKontiKernel>(s, threads);
    k->SetIsa(isa);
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

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Wall and process CPU seconds of one timed run.
struct Timing {
    double wall = 0.0, cpu = 0.0;
};

template <class Run> Timing Measure(Run&& run) {
    const double c0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    Timing t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.cpu = ProcessCpuSeconds() - c0;
    return t;
}

std::map<std::string, double>& NsPerNode() {
    static std::map<std::string, double> m;
    return m;
}

// Counters from the mean of the timed runs (plain values, not rates over the benchmark's
// own clock, so that the two agree: node_updates_per_s = 1e9 / ns_per_node).
void Report(benchmark::State& state, const std::string& key, Timing total, std::size_t nodes,
            std::uint32_t hash) {
    const double runs = static_cast<double>(state.iterations());
    const double updates = static_cast<double>(nodes) * Steps;
    const double wall = total.wall / runs, cpu = total.cpu / runs;
    state.counters["ns_per_node"] = wall / updates * 1e9;
    state.counters["node_updates_per_s"] = updates / wall;
    state.counters["cpu_ns_per_node"] = cpu / updates * 1e9;
    state.counters["hash"] = hash;
    NsPerNode()[key] = wall / updates * 1e9;
}

const char* IsaName(TKontiIsa isa) {
    switch (isa) {
    case TKontiIsa::Avx512Gather:
        return "avx512-gather";
    case TKontiIsa::Avx512:
        return "avx512";
    case TKontiIsa::Avx2:
        return "avx2";
    default:
        return "scalar";
    }
}

// Means per step and thread of the threads' figures (see the head of this file).
void ReportThreads(benchmark::State& state, const std::vector<TKontiThreadStat>& stats,
                   double steps) {
    double start = 0, busy = 0, wait = 0;
    long long lo = stats.front().slices, hi = lo;
    for (const TKontiThreadStat& st : stats) {
        start += st.startS;
        busy += st.busyS;
        wait += st.waitS;
        lo = std::min(lo, st.slices);
        hi = std::max(hi, st.slices);
    }
    const double per = 1e6 / steps / static_cast<double>(stats.size());
    state.counters["start_us"] = start * per;
    state.counters["busy_us"] = busy * per;
    state.counters["wait_us"] = wait * per;
    state.counters["slices_min"] = static_cast<double>(lo) / steps;
    state.counters["slices_max"] = static_cast<double>(hi) / steps;
}

// Arguments: grid, threads, instruction set (-1: the widest the processor has).
void BM_Kernel(benchmark::State& state) {
    const int grid = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const TKontiIsa isa =
        state.range(2) < 0 ? TKontiKernel::BestIsa() : static_cast<TKontiIsa>(state.range(2));
    if (!TKontiKernel::IsaSupported(isa)) {
        state.SkipWithError("instruction set not supported here");
        return;
    }
    const TKontiSit& s = Grids[grid].sit;
    const auto& warm = WarmField(grid);
    Timing total;
    std::uint32_t hash = 0;
    std::vector<TKontiThreadStat> stats(static_cast<std::size_t>(threads));
    for (auto _ : state) {
        auto k = MakeKernel(s, threads, warm, isa);
        for (int n = 0; n < WarmSteps; ++n)
            k->Step(Dt(n));
        k->SetProfiling(true);
        const Timing t = Measure([&] {
            for (int n = 0; n < Steps; ++n)
                benchmark::DoNotOptimize(k->Step(Dt(n)));
        });
        state.SetIterationTime(t.wall);
        total.wall += t.wall;
        total.cpu += t.cpu;
        hash = FieldHash(k->T(), k->H());
        const auto run = k->TakeThreadStats();
        for (std::size_t n = 0; n < run.size(); ++n) {
            stats[n].startS += run[n].startS;
            stats[n].busyS += run[n].busyS;
            stats[n].waitS += run[n].waitS;
            stats[n].slices += run[n].slices;
        }
    }
    const std::string key = std::string(Grids[grid].name) + "/" + std::to_string(threads) +
                            (state.range(2) < 0 ? "" : std::string("/") + IsaName(isa));
    Report(state, key, total, s.Pocet(), hash);
    ReportThreads(state, stats, Steps * static_cast<double>(state.iterations()));
    state.SetLabel(std::string(Grids[grid].name) + " threads " + std::to_string(threads) + " " +
                   IsaName(isa));
}

void BM_Reference(benchmark::State& state) {
    const int grid = static_cast<int>(state.range(0));
    const TKontiSit& s = Grids[grid].sit;
    const auto& warm = WarmField(grid);
    Timing total;
    std::uint32_t hash = 0;
    for (auto _ : state) {
        TKontiReference ref(s, Tables(), TCast, Speed, 600.0, MachineFaces(s), warm);
        const Timing t = Measure([&] {
            for (int n = 0; n < Steps; ++n)
                ref.Step(Dt(n));
        });
        state.SetIterationTime(t.wall);
        total.wall += t.wall;
        total.cpu += t.cpu;
        std::vector<double> T, H;
        ref.Flatten(s, T, H);
        hash = FieldHash(T, H);
    }
    Report(state, std::string(Grids[grid].name) + "/reference", total, s.Pocet(), hash);
    state.SetLabel(std::string(Grids[grid].name) + " literal reference");
}

BENCHMARK(BM_Kernel)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}, {-1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Kernel)
    ->ArgsProduct({{0, 1}, {1}, {0, 1, 2, 3}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Reference)
    ->Args({0})
    ->Args({1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
