// How much memory the system can still give the program.
#pragma once

#include <cstdint>

// Bytes the system can give without swapping ("MemAvailable" of /proc/meminfo); 0 when it
// cannot be told.
std::uint64_t AvailableMemory();
