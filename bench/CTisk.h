// What the benchmark programs print: numbers with "." whatever locale Qt has set for the
// process from the desktop's (a Czech desktop's would give "wall_s=0,441"). The program
// under measurement keeps the process locale; only these lines are written in the C one.
#pragma once

#include "platform/CNumbersScope.h"

#include <cstdarg>
#include <cstdio>

[[gnu::format(printf, 2, 3)]] inline void CTisk(std::FILE* out, const char* format, ...) {
    const TCNumbersScope cNumbers;
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
}
