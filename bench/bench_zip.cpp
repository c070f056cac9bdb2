// Cost of adding one result file to the heat's archive as the archive grows: 500 appends of
// a result-file-like text (about 2.3 MB, the demo grid's size) into a new archive in the
// given folder; prints the median time of the appends around the 5th and the 500th member.
//
//   bench_zip --dir FOLDER [--members N]
#include "platform/ZipArchive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lines of 20 temperatures in width 7 with one decimal, varying as a cooling strand does.
std::string VysledkovyText(std::size_t bytes) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> sum(-3.0, 3.0);
    std::string text;
    char cislo[16];
    double t = 1530.0;
    while (text.size() < bytes) {
        for (int i = 0; i < 20; ++i) {
            std::snprintf(cislo, sizeof cislo, "%7.1f", t - 12.0 * i + sum(gen));
            text += cislo;
        }
        text += '\n';
        t = std::max(700.0, t - 0.02);
    }
    return text;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int members = 500;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string name = argv[a];
        if (name == "--dir")
            dir = argv[a + 1];
        else if (name == "--members")
            members = std::atoi(argv[a + 1]);
    }
    if (dir.empty() || members < 10) {
        std::fprintf(stderr, "usage: bench_zip --dir FOLDER [--members N >= 10]\n");
        return 2;
    }
    fs::create_directories(dir);
    const fs::path zip = dir / "bench.zip";
    fs::remove(zip);
    const std::string text = VysledkovyText(2300000);
    std::vector<double> ms(static_cast<std::size_t>(members));
    for (int n = 1; n <= members; ++n) {
        const fs::path file = dir / ("bench." + std::to_string(n) + ".DAT");
        std::ofstream(file, std::ios::binary) << text;
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        if (!MoveToZip(zip, file, &error)) {
            std::fprintf(stderr, "append %d failed: %s\n", n, error.c_str());
            return 1;
        }
        ms[static_cast<std::size_t>(n - 1)] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
    const double u5 = Median({ms.begin() + 2, ms.begin() + 7});
    const double uN = Median({ms.end() - 5, ms.end()});
    std::printf("member size %zu bytes, archive %.1f MB after %d members\n", text.size(),
                static_cast<double>(fs::file_size(zip)) / 1e6, members);
    std::printf("append_ms_at_5=%.2f append_ms_at_%d=%.2f ratio=%.2f\n", u5, members, uN,
                u5 > 0 ? uN / u5 : 0.0);
    fs::remove(zip);
    return 0;
}
