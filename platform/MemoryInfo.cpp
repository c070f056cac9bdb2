/*
 * Reports available memory by scanning /proc/meminfo for its MemAvailable line and converting
 * kibibytes to bytes.
 */
#include "platform/MemoryInfo.h"

#include <fstream>
#include <string>

std::uint64_t AvailableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    std::uint64_t kib = 0;
    while (in >> key >> kib) {
        std::getline(in, unit);
        if (key == "MemAvailable:")
            return kib * 1024;
    }
    return 0;
}
