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
    const std::size_t records = lines.size() - 1; // the header line is not a record
    csv.Casy.assign(records, 0.0);
    csv.Hodnoty.assign(records, TFileCSV::TRadek{});
    for (std::size_t r = 0; r < records; ++r) {
        if (!csv.ParseLine(r, lines[r + 1], nMaxKanaly))
            break;
        csv.pocet = static_cast<int>(r + 1);
    }
    for (const TFileCSV::TRadek& radek : csv.Hodnoty)
        for (double v : radek)
            if (!std::isfinite(v))
                __builtin_trap();
    csv.ComputeStatistika();
    return 0;
}
