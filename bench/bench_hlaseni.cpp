// The message list through a long non-stationary run: the rows a run logs (about 20 a second
// on the demo case, "[999] Čas …" at every output) go through LogHlaseni to the shown list,
// a second's rows at a time with the event loop turning between them. The program's resident
// memory is printed at the start, after every hour's worth of rows and at the end; the last
// line is machine-readable:
//   rows=… hours=… list_rows=… rss_start_mb=… rss_end_mb=… wall_s=…
//
//   bench_hlaseni [--hours H] [--rate ROWS_PER_S]
#include "app/UListHlaseni.h"
#include "bench/CTisk.h"
#include "model/UoDef.h"
#include "platform/NumberText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct TVolby {
    double Hours = 8.0;
    int Rate = 20;
};

[[noreturn]] void Pouziti() {
    CTisk(stderr, "usage: bench_hlaseni [--hours H] [--rate ROWS_PER_S]\n");
    std::exit(2);
}

TVolby CtiVolby(int argc, char** argv) {
    TVolby v;
    for (int a = 1; a < argc; ++a) {
        const std::string name = argv[a];
        if (a + 1 >= argc)
            Pouziti();
        const char* value = argv[++a];
        if (name == "--hours" && ReadFileNumber(value, v.Hours))
            continue;
        else if (name == "--rate")
            v.Rate = std::atoi(value);
        else
            Pouziti();
    }
    if (!(v.Hours > 0) || v.Rate < 1)
        Pouziti();
    return v;
}

// Resident memory now (not the peak), from /proc/self/statm.
double RssMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// A row as the solver logs it at an output: step time, temperature change, watched node.
std::string Radek(long n) {
    const double t = static_cast<double>(n);
    return "Čas " + FormatFixed(0.05 + (n % 97) * 1e-3, 10, 3, ',') + "; " +
           FormatFixed(1e-3 * static_cast<double>(n % 1000) - 0.5, 20, 6, ',') + "; " +
           FormatFixed(1200.0 + t * 1e-4, 20, 2, ',');
}

} // namespace

int main(int argc, char** argv) {
    const TVolby volby = CtiVolby(argc, argv);
    QApplication app(argc, argv);
    TFListHlaseni list;
    // The size the list has under the main window's right pager.
    list.resize(1000, 160);
    list.show();
    QApplication::processEvents();
    const long radku = static_cast<long>(volby.Hours * 3600.0 * volby.Rate);
    const long zaHodinu = 3600L * volby.Rate;
    const double start = RssMb();
    CTisk(stdout, "rows to log %ld (%.1f h at %d a second); resident memory at the start %.1f MB\n",
          radku, volby.Hours, volby.Rate, start);
    QElapsedTimer wall;
    wall.start();
    for (long n = 0; n < radku;) {
        for (int i = 0; i < volby.Rate && n < radku; ++i, ++n)
            LogHlaseni(999, Radek(n));
        QApplication::processEvents();
        if (n % zaHodinu == 0)
            CTisk(stdout, "after %5.1f h: %ld rows logged, %d in the list, resident %.1f MB\n",
                  static_cast<double>(n) / zaHodinu, n, list.List()->rowCount(), RssMb());
    }
    QApplication::processEvents();
    const double end = RssMb();
    const double sekund = static_cast<double>(wall.elapsed()) / 1000.0;
    CTisk(stdout,
          "rows=%ld hours=%.1f list_rows=%d rss_start_mb=%.1f rss_end_mb=%.1f wall_s=%.1f\n", radku,
          volby.Hours, list.List()->rowCount(), start, end, sekund);
    return 0;
}
