// Loads that grow with their input, measured once each: a measured-data file of short
// records (500 000 records of one value, about 8.8 MB) read with its statistics, and a
// workbook of 200 000 x 20 numbers; then the workbook whose only two cells lie in opposite
// corners of the largest sheet. Prints the time of each and the process's peak memory.
//
//   bench_loads --dir FOLDER [--records N] [--rows N]
#include "model/UoFileCSV.h"
#include "platform/Workbook.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {
double Sekundy(std::chrono::steady_clock::time_point od) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

double SpickaMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void ZapisCSV(const fs::path& file, int zaznamu) {
    std::ofstream out(file, std::ios::binary);
    out << "datum cas hodnota\n";
    for (int r = 0; r < zaznamu; ++r)
        out << "1.1.2020 " << (r / 3600) % 24 << ':' << (r / 60) % 60 << ':' << r % 60 << ' '
            << r % 1000 << '\n';
}

void MerCSV(const fs::path& file) {
    const auto od = std::chrono::steady_clock::now();
    TFileCSV csv;
    csv.FileName = file.string();
    const bool ok = csv.LoadFromFile(494) && csv.ComputeStatistika();
    std::printf("CSV %.1f MB, %d records: %s, %.2f s, %zu values held, peak %.0f MiB\n",
                static_cast<double>(fs::file_size(file)) / 1e6, csv.pocet, ok ? "read" : "FAILED",
                Sekundy(od), csv.Hodnoty.size(), SpickaMiB());
}

void MerSesit(const fs::path& file, const char* popis) {
    const auto od = std::chrono::steady_clock::now();
    TWorkbook wb;
    std::string error;
    const bool ok = wb.Load(file, &error);
    std::size_t bunek = 0;
    for (int s = 0; s < wb.SheetCount(); ++s)
        bunek += wb.Sheet(s).Cells().size();
    std::printf("workbook %s: %s, %.2f s, %zu cells, peak %.0f MiB\n", popis,
                ok ? "read" : error.c_str(), Sekundy(od), bunek, SpickaMiB());
}
} // namespace

int main(int argc, char** argv) {
    fs::path dir;
    int zaznamu = 500000, radku = 200000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--records"))
            zaznamu = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rows"))
            radku = std::atoi(argv[i + 1]);
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: bench_loads --dir FOLDER [--records N] [--rows N]\n");
        return 2;
    }
    fs::create_directories(dir);
    ZapisCSV(dir / "kratke.csv", zaznamu);
    MerCSV(dir / "kratke.csv");

    TWorkbook rohy;
    rohy.AddSheet("Rohy").SetText(0, 0, "A1");
    rohy.Sheet(0).SetNumber(1048575, 16383, 1);
    rohy.Save(dir / "rohy.xlsx");
    MerSesit(dir / "rohy.xlsx", "of two corners");

    TWorkbook velky;
    TWorkbookSheet& s = velky.AddSheet("Data");
    for (int r = 0; r < radku; ++r)
        for (int c = 0; c < 20; ++c)
            s.SetNumber(r, c, r + c * 0.5);
    velky.Save(dir / "velky.xlsx");
    velky = {};
    MerSesit(dir / "velky.xlsx", (std::to_string(radku) + " x 20").c_str());
    return 0;
}
