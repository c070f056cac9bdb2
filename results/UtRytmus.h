// The pace of a picture that is costly to show: a new picture is shown at once when the
// previous one is at least the gap old, otherwise when the gap has passed. The caller
// gives the time, so the rule runs on any clock.
#pragma once

#include <chrono>
#include <optional>

class TRytmus {
public:
    using THodiny = std::chrono::steady_clock;
    using TCas = THodiny::time_point;

    explicit TRytmus(std::chrono::milliseconds odstup) : Odstup(odstup) {}

    // How long a picture asked for at `ted` waits before it is shown; zero: show it now.
    std::chrono::milliseconds Cekani(TCas ted) const;
    // A picture was shown at `ted`: the next one waits for the gap from here.
    void Zobrazeno(TCas ted) { Posledni = ted; }

    std::chrono::milliseconds Mezera() const { return Odstup; }

private:
    std::chrono::milliseconds Odstup;
    std::optional<TCas> Posledni;
};
