// For the life of one object, the C library functions of the calling thread (printf, strtod
// and their kin) write and read numbers with "." whatever locale the process has: Qt sets the
// process locale from the desktop's, and a Czech desktop's writes "2,5". Used around the
// libraries that print and read numbers through the C library (libxlsxwriter, liborcus).
// Other threads keep their own locale.
#pragma once

#include <locale.h>

class TCNumbersScope {
public:
    TCNumbersScope();
    ~TCNumbersScope();
    TCNumbersScope(const TCNumbersScope&) = delete;
    TCNumbersScope& operator=(const TCNumbersScope&) = delete;

private:
    locale_t previous_;
};
