// A small channel list for the measured-channel views: channel 0 the output time,
// channel 1 a second time, channel 2 the cast length, then measured quantities.
#pragma once

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoSetting.h"

#include <filesystem>
#include <string>

namespace restest {

// 14:30:15.250 on 1 Jan 2024 as a date-time value (days since 30 Dec 1899).
constexpr double CasVystupu = 45292.0 + (14 * 3600 + 30 * 60 + 15.25) / 86400.0;
// Model time of that output (s): 23 min 20.7 s after the start.
constexpr double CasModelu = 1400.7;

inline void FillKanaly(TChannels& kanaly, int pocet = 10) {
    for (int i = 0; i < pocet; ++i) {
        TChannel& c = kanaly.Add();
        c.ID = i + 1;
        c.Nazev = "Kanál " + std::to_string(i);
        c.Jednotka = i == KanalOdlitaDelka ? "m" : "°C";
        c.Nwidth = 8;
        c.Ndec = 2;
        c.Barva = i % 16;
        c.Minimum = 0;
        c.Maximum = 2000;
        c.SetFiltrovany(100.0 + i + 0.125);
    }
    kanaly.GetItem(0).SetFiltrovany(CasVystupu);
    kanaly.GetItem(1).SetFiltrovany(CasModelu);
}

inline TSetting Nastaveni(const std::filesystem::path& folder) {
    TSetting s(folder);
    for (int n = 1; n <= TSetting::SlotCount; ++n) {
        s.SetKanal(n, n + 2); // slot n shows channel n + 2
        s.SetAktivKanal(n, true);
        s.SetAutoKanal(n, false);
    }
    return s;
}

} // namespace restest
