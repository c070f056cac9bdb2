// Holds an unpacking of a result set at a piece (the first, or the DrzetOd-th), so that a
// test can act while the set unpacks (a second "&OK", Storno, a signal): the worker waits
// until it is let go or cancelled. Counts the unpackings started.
#pragma once

#include "app/URozbalovani.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace apptest {

struct TZdrzeneRozbaleni {
    std::atomic<int> Volani{0};       // unpackings started
    std::atomic<bool> Drzi{false};    // a worker waits at its first piece
    std::atomic<bool> Uvolni{false};  // let it go on
    std::atomic<bool> Zruseno{false}; // the unpacking was told to stop while held
    std::atomic<int> Kusy{0};         // pieces unpacked so far

    explicit TZdrzeneRozbaleni(TRozbalovani& r, int drzetOd = 1) {
        r.Rozbalit = [this, drzetOd](const std::filesystem::path& archive,
                                     const std::filesystem::path& adrTmp, const TRozbaleni& rizeni,
                                     TRozbalenaSada& sada) {
            ++Volani;
            TRozbaleni drzene = rizeni;
            drzene.Postup = [this, drzetOd, puvodni = rizeni.Postup](std::uint64_t h,
                                                                     std::uint64_t c) {
                if (++Kusy < drzetOd)
                    return puvodni(h, c);
                // At most some ten seconds, so that a fault cannot hang the test.
                for (int i = 0; i < 10000 && !Uvolni; ++i) {
                    Drzi = true;
                    if (!puvodni(h, c)) {
                        Zruseno = true;
                        return false;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return puvodni(h, c);
            };
            return RozbalSadu(archive, adrTmp, drzene, sada);
        };
    }
};

} // namespace apptest
