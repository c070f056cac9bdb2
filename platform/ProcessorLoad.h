// Processor load from the kernel's per-processor time counters (/proc/stat) and the
// processor's name from /proc/cpuinfo, for the status bar and the about box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Busy and total jiffies of one processor since boot.
struct TCpuTimes {
    std::uint64_t Busy = 0;
    std::uint64_t Total = 0;
};

// Per-processor counters ("cpu0", "cpu1", ... lines; the summary "cpu" line is skipped).
// Idle time is idle plus iowait; guest time is already part of user time.
std::vector<TCpuTimes> ParseProcStat(const std::string& text);

// Load of each processor between two readings, as a fraction 0..1 (0 when no time passed
// or the processor is missing from one reading).
std::vector<double> ProcessorLoads(const std::vector<TCpuTimes>& before,
                                   const std::vector<TCpuTimes>& after);

// The largest load times 100, starting from 0; a value below 0 or above 100 becomes 0.
double MaxLoadPercent(const std::vector<double>& loads);

// Status bar text "CPU: " + "%5.1f %%" with the given decimal separator ("CPU:  37.5 %").
std::string FormatProcessorLoad(double percent, char decSep);

// Takes a new reading at each Sample and returns the loads since the previous one.
class TProcessorLoad {
public:
    using TReader = std::function<std::string()>;
    // The reader returns the text of /proc/stat; the first reading is taken at once.
    explicit TProcessorLoad(TReader reader = ReadProcStat);
    std::vector<double> Sample();

    static std::string ReadProcStat();

private:
    TReader reader_;
    std::vector<TCpuTimes> last_;
};

// The "model name" of the first processor in /proc/cpuinfo text; empty when none.
std::string ProcessorNameFromCpuInfo(const std::string& text);
// The same from the running system's /proc/cpuinfo.
std::string ReadProcessorName();
