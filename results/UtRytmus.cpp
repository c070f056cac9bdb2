/*
 * Computes how much of the gap since the last shown picture is still left.
 */
#include "results/UtRytmus.h"

std::chrono::milliseconds TRytmus::Cekani(TCas ted) const {
    // When no picture has been shown yet, or the clock reads earlier than the last one, there is
    // no wait.
    if (!Posledni || ted < *Posledni)
        return std::chrono::milliseconds{0};
    const auto uplynulo = std::chrono::duration_cast<std::chrono::milliseconds>(ted - *Posledni);
    return uplynulo >= Odstup ? std::chrono::milliseconds{0} : Odstup - uplynulo;
}
