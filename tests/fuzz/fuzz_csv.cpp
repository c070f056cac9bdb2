// Measured-data CSV reader on arbitrary text: every line is parsed as a record (the first
// byte picks the channel count), then the statistics are computed over what was read.
#include "model/UoFileCSV.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const int nMaxKanaly = data[0] * 2;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos <= text.size() && lines.size() < 512) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    TFileCSV csv;
    for (std::size_t r = 1; r < lines.size(); ++r) // the header line is not a record
        if (!csv.ParseLine(lines[r], nMaxKanaly))
            break;
    if (csv.Zacatky.size() != static_cast<std::size_t>(csv.pocet) + 1 ||
        csv.Zacatky.back() != csv.Hodnoty.size())
        __builtin_trap();
    for (double v : csv.Hodnoty)
        if (!std::isfinite(v))
            __builtin_trap();
    csv.ComputeStatistika();
    return 0;
}
