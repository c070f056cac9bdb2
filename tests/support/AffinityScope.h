// Narrows the calling thread's processor affinity for a test and puts the original mask
// back when it goes. Header-only, free of Qt.
#pragma once

#include <sched.h>

class TAffinityScope {
public:
    TAffinityScope() { ok_ = sched_getaffinity(0, sizeof original_, &original_) == 0; }
    ~TAffinityScope() {
        if (ok_)
            sched_setaffinity(0, sizeof original_, &original_);
    }
    TAffinityScope(const TAffinityScope&) = delete;
    TAffinityScope& operator=(const TAffinityScope&) = delete;

    // Restricts the thread to the first n processors of the original mask; false when the
    // mask holds fewer (or cannot be set).
    bool First(int n) {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        int chosen = 0;
        for (int c = 0; c < CPU_SETSIZE && chosen < n; ++c)
            if (CPU_ISSET(c, &original_)) {
                CPU_SET(c, &mask);
                ++chosen;
            }
        return ok_ && chosen == n && sched_setaffinity(0, sizeof mask, &mask) == 0;
    }
    int Original() const { return ok_ ? CPU_COUNT(&original_) : 0; }

private:
    cpu_set_t original_{};
    bool ok_ = false;
};
