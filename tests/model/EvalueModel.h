// A complete set of model objects for the channel mapping and the result files, in a
// temporary program folder with its data and tmp subfolders, and a recording message list.
#pragma once

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoEvalue.h"
#include "model/UoFileT.h"
#include "model/UoMaterial.h"
#include "model/UoMould.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoTechnology.h"
#include "tests/support/MemoryDb.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zorvida_test {

namespace fs = std::filesystem;

// Each call gives a new folder under the system temporary directory, named with the process id and
// a per-process counter so that test processes and models don't share one; it creates the data and
// tmp subfolders in it.
inline fs::path NovaSlozka(const std::string& jmeno) {
    static int citac = 0;
    fs::path p =
        fs::temp_directory_path() /
        ("zorvida_" + jmeno + "_" + std::to_string(::getpid()) + "_" + std::to_string(++citac));
    fs::create_directories(p / "data");
    fs::create_directories(p / "tmp");
    return p;
}

struct TModel {
    // Declared before Setting, so the folder exists by the time Setting is constructed from it.
    fs::path Slozka;
    TChannels Channels;
    TSetting Setting;
    TSlab Slab;
    TTechnology Technology;
    TMould Mould;
    TSekudarniChlazeni Chlazeni;
    ToMaterial Material;
    TTemperatureFile Pole;
    TMemoryDb Db;

    explicit TModel(int kanalu = Kanal::Posledni + 1, const std::string& jmeno = "evalue")
        : Slozka(NovaSlozka(jmeno)), Setting(Slozka) {
        // Channel index c gets ID c + 1 and abbreviation "K<c>"; the default count covers every
        // index up to Kanal::Posledni.
        for (int c = 0; c < kanalu; ++c) {
            TChannel& ch = Channels.Add();
            ch.ID = c + 1;
            ch.Zkratka = "K" + std::to_string(c);
            ch.Nwidth = 10;
            ch.Ndec = 3;
        }
        for (int k = 0; k < TSekudarniChlazeni::PocetOkruhu; ++k)
            Chlazeni.Add();
    }
    ~TModel() {
        // Uses the error_code overload, so a folder that cannot be removed does not throw from the
        // destructor.
        std::error_code ec;
        fs::remove_all(Slozka, ec);
    }
    // A copy would remove the same folder when it is destroyed, leaving the other model's folder
    // gone.
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    TEvalueModel Vazby(bool sDatabazi = false) {
        // The database is bound only when asked; otherwise the binding gets a null pointer.
        return {Channels,   Setting, Slab,
                Technology, Mould,   Chlazeni,
                Material,   Pole,    sDatabazi ? &Db : nullptr};
    }
    // Looks up by index, not by ID.
    TChannel& K(int c) { return Channels.GetItem(c); }

    // A field of the slab's grid with T(i, j, k) = f(i, j, k).
    template <class F> void Pole3D(int nw, int nh, int nz, F f) {
        Slab.nw = nw;
        Slab.nh = nh;
        Slab.nz = nz;
        // Takes the grid steps and height from Slab, so set those before calling.
        Pole.Reset({nw, nh, nz, Slab.dw, Slab.dh, Slab.dz, Slab.Height}, {}, 0);
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < nh; ++j)
                for (int i = 0; i < nw; ++i)
                    Pole.SetT(i, j, k, f(i, j, k));
    }
};

} // namespace zorvida_test
