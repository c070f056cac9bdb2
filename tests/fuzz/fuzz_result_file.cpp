// Result-file reader on arbitrary text: it either refuses the text or returns a grid whose
// temperatures fill it exactly; a grid it accepts is written again and must read back.
#include "model/UoChannel.h"
#include "model/UoFileT.h"
#include "model/UoSlab.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Over(bool podminka) {
    if (!podminka)
        __builtin_trap();
}

void ZapisAZnovuPrecti(const TVysledkovySoubor& f) {
    // Enough channels for a record line longer than a progress line.
    TChannels kanaly;
    for (std::size_t c = 0; c < std::max<std::size_t>(f.Kanaly.size() + 2, 8) && c < 600; ++c) {
        TChannel& ch = kanaly.Add();
        ch.Nwidth = 10;
        ch.Ndec = 3;
        if (c >= 2 && c - 2 < f.Kanaly.size())
            ch.SetAktualni(f.Kanaly[c - 2]);
    }
    // Steps of the slab as a model holds them (a step below the written precision is no
    // grid a model can hold).
    TSlab slab;
    slab.dw = slab.dh = slab.dz = 10;
    TTemperatureFile pole;
    pole.Reset({f.nw, f.nh, f.nz, f.dw, f.dh, f.dz, 0}, {}, 0);
    std::size_t idx = 0;
    for (int k = 0; k < f.nz; ++k)
        for (int j = 0; j < f.nh; ++j)
            for (int i = 0; i < f.nw; ++i)
                pole.SetT(i, j, k, f.Teploty[idx++]);
    TVysledkovySoubor znovu;
    std::string chyba;
    Over(TTemperatureFile::ParseResultText(pole.ResultText(kanaly, slab), znovu, chyba));
    Over(znovu.nw == f.nw && znovu.nh == f.nh && znovu.nz == f.nz);
    Over(znovu.MaKanaly);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TVysledkovySoubor f;
    std::string chyba;
    if (!TTemperatureFile::ParseResultText(text, f, chyba)) {
        Over(!chyba.empty());
        return 0;
    }
    Over(f.nw >= 2 && f.nh >= 2 && f.nz >= 2);
    Over(f.Teploty.size() == static_cast<std::size_t>(f.nw) * f.nh * f.nz);
    Over(f.Teploty.size() * 2 <= size);
    ZapisAZnovuPrecti(f);
    return 0;
}
