#include "platform/CNumbersScope.h"

namespace {
// Made once, never freed: the scopes of every thread share it.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

// Without a "C" locale object (newlocale failed: out of memory) uselocale(0) changes nothing.
TCNumbersScope::TCNumbersScope() : previous_(uselocale(CLocale())) {}

TCNumbersScope::~TCNumbersScope() {
    uselocale(previous_);
}
