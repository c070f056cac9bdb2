// Fixed workload for instruction counts of the solver's time step (valgrind --tool=callgrind
// --toggle-collect='TKontiKernel::Step*'): the benchmark's strand and faces on one thread,
// `warm` steps to develop a shell, then `steps` steps. Arguments: grid (0: 20 x 10 x 1200,
// 1: 39 x 13 x 942, 2: 20 x 10 x 60), warm, steps, instruction set (0 one node at a time,
// 1 AVX2, 2 AVX-512, 3 AVX-512 with gathers, -1 the one the kernel picks), field file ("-" for
// none), threads, profile (1: per-thread figures of the counted steps). With a field file, a run
// with warm > 0 saves the enthalpy after the warm steps there (to be run natively), and a run with
// warm = 0 starts from it (under valgrind), so only the counted steps are slow.
#include "support/KontiFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace konti_test;

int main(int argc, char** argv) {
    const int grid = argc > 1 ? std::atoi(argv[1]) : 0;
    const int warm = argc > 2 ? std::atoi(argv[2]) : 40;
    const int steps = argc > 3 ? std::atoi(argv[3]) : 4;
    const int isa = argc > 4 ? std::atoi(argv[4]) : -1;
    const bool profile = argc > 7 && std::atoi(argv[7]) != 0;
    const TKontiSit s = grid == 2   ? TKontiSit{20, 10, 60, 0.75, 0.25, 0.025}
                        : grid == 0 ? TKontiSit{20, 10, 1200, 0.75, 0.25, 0.025}
                                    : TKontiSit{39, 13, 942, 0.80, 0.25, 0.03};
    const auto tables = SteelTables();
    const double TCast = 1545.0, hc = TKontiModel::EntalpieLiti(tables, TCast);
    const int threads = argc > 6 ? std::atoi(argv[6]) : 1;
    TKontiKernel k(s, threads);
    if (isa >= 0 && !k.SetIsa(static_cast<TKontiIsa>(isa))) {
        std::fprintf(stderr, "instruction set %d not supported here\n", isa);
        return 3;
    }
    k.SetMaterial(tables);
    k.SetTminimalni(600.0);
    k.SetCasting(TCast, hc, 1.0 / 60.0);
    k.SetFaces(MachineFaces(s));
    std::vector<double> H(s.Pocet(), hc);
    const char* file = argc > 5 && std::string(argv[5]) != "-" ? argv[5] : nullptr;
    if (file && warm == 0) {
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(H.data()), static_cast<std::streamsize>(H.size() * 8));
        if (!in)
            return 2;
    }
    k.SetEnthalpy(H, TCast);
    for (int n = 0; n < warm + steps; ++n) {
        k.SetProfiling(profile && n >= warm);
        if (!k.Step(n % 2 ? 0.75 : 0.5))
            return 1;
        if (file && warm > 0 && n + 1 == warm) {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(k.H().data()),
                      static_cast<std::streamsize>(k.H().size() * 8));
        }
    }
    std::printf("nodes %zu, steps %d, isa %d, hash %u\n", s.Pocet(), steps,
                static_cast<int>(k.Isa()), FieldHash(k.T(), k.H()));
    if (profile) {
        const auto stats = k.TakeThreadStats();
        for (std::size_t t = 0; t < stats.size(); ++t) {
            const TKontiThreadStat& st = stats[t];
            std::printf("thread %zu: start %.2f ms, busy %.2f ms, wait %.2f ms, chunks %lld, "
                        "slices %lld (per step: busy %.1f us, wait %.1f us)\n",
                        t, 1e3 * st.startS, 1e3 * st.busyS, 1e3 * st.waitS, st.chunks, st.slices,
                        1e6 * st.busyS / steps, 1e6 * st.waitS / steps);
        }
    }
    return 0;
}
