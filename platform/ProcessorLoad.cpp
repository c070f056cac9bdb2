/*
 * Reads the kernel's per-processor time counters from /proc/stat text and turns two readings into
 * per-processor load fractions. It also formats the largest of those loads for the status bar and
 * takes the processor name from /proc/cpuinfo text. TProcessorLoad keeps the previous reading: the
 * constructor takes the first, and each Sample compares a fresh reading with it and then replaces
 * it, so the first Sample covers the time since construction. The reader is a function, so the
 * parsing can be fed any text.
 */
#include "platform/ProcessorLoad.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {
// A file that cannot be opened or read gives empty text, which ParseProcStat turns into no
// processors.
std::string readWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "cpuN" followed by at least four counters; the summary line "cpu" has no number.
bool parseCpuLine(const std::string& line, TCpuTimes& times) {
    // The digit at index 3 is what skips the summary "cpu " line while letting "cpu0" and "cpu12"
    // through.
    if (line.size() < 4 || line.compare(0, 3, "cpu") != 0 || line[3] < '0' || line[3] > '9')
        return false;
    std::istringstream in(line);
    std::string name;
    in >> name;
    std::vector<std::uint64_t> fields;
    // At most eight counters are summed. Field 3 is idle and field 4 is iowait. Example: "cpu0 10
    // 0 5 80 5" gives Total 100, idle 85, Busy 15.
    for (std::uint64_t v; fields.size() < 8 && in >> v;)
        fields.push_back(v);
    if (fields.size() < 4)
        return false;
    std::uint64_t idle = fields[3] + (fields.size() > 4 ? fields[4] : 0);
    times.Total = 0;
    for (std::uint64_t v : fields)
        times.Total += v;
    // idle is part of Total, so this subtraction cannot wrap.
    times.Busy = times.Total - idle;
    return true;
}
} // namespace

std::vector<TCpuTimes> ParseProcStat(const std::string& text) {
    std::vector<TCpuTimes> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        TCpuTimes times;
        if (parseCpuLine(line, times))
            out.push_back(times);
    }
    return out;
}

std::vector<double> ProcessorLoads(const std::vector<TCpuTimes>& before,
                                   const std::vector<TCpuTimes>& after) {
    std::vector<double> loads(after.size(), 0.0);
    // Processors are matched by position; any extra entries in `after` keep their load of 0.
    for (std::size_t i = 0; i < after.size() && i < before.size(); ++i) {
        // Counters only grow; a smaller value (a processor taken offline and back) gives 0.
        if (after[i].Total <= before[i].Total || after[i].Busy < before[i].Busy)
            continue;
        double busy = static_cast<double>(after[i].Busy - before[i].Busy);
        double total = static_cast<double>(after[i].Total - before[i].Total);
        // Example: Busy grows by 15 while Total grows by 60, giving a load of 0.25.
        loads[i] = busy / total;
    }
    return loads;
}

double MaxLoadPercent(const std::vector<double>& loads) {
    double max = 0.0;
    for (double load : loads)
        max = std::max(max, load * 100.0);
    // An empty vector gives 0.
    return (max < 0.0 || max > 100.0) ? 0.0 : max;
}

std::string FormatProcessorLoad(double percent, char decSep) {
    char buf[32];
    // A fixed format with one decimal turns 37.46 into "37.5", which the padding below widens to "
    // 37.5"; 100.0 already fills the five places.
    auto res = std::to_chars(buf, buf + sizeof buf, percent, std::chars_format::fixed, 1);
    std::string number(buf, res.ptr);
    if (auto pos = number.find('.'); pos != std::string::npos)
        number[pos] = decSep;
    if (number.size() < 5)
        number.insert(0, 5 - number.size(), ' ');
    return "CPU: " + number + " %";
}

TProcessorLoad::TProcessorLoad(TReader reader) : reader_(std::move(reader)) {
    last_ = ParseProcStat(reader_());
}

std::vector<double> TProcessorLoad::Sample() {
    std::vector<TCpuTimes> now = ParseProcStat(reader_());
    std::vector<double> loads = ProcessorLoads(last_, now);
    last_ = std::move(now);
    return loads;
}

std::string TProcessorLoad::ReadProcStat() {
    return readWholeFile("/proc/stat");
}

std::string ProcessorNameFromCpuInfo(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only the first "model name" line that has a colon is used. The spaces and tabs after the
        // colon are dropped.
        if (line.compare(0, 10, "model name") != 0)
            continue;
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string ReadProcessorName() {
    return ProcessorNameFromCpuInfo(readWholeFile("/proc/cpuinfo"));
}
