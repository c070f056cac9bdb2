// Numbers of the settings file read back as they were written, whatever separator the
// settings hold now: the program never writes a group mark, so one "," or "." is the
// decimal mark; anything else is no number and the key's default holds.
#include "platform/IniStore.h"
#include "platform/NumberText.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TUlozene {
    const char* Text;
    std::optional<double> Hodnota;
};

const TUlozene kUlozene[] = {
    {"265000,25", 265000.25}, {"265000.25", 265000.25}, {"0,3", 0.3},
    {"1e+06", 1e6},           {"1,5e+20", 1.5e20},      {"-2,5", -2.5},
    {"20000", 20000.0},       {"1,2,3", std::nullopt},  {"1.000,5", std::nullopt},
    {"1 000", std::nullopt},  {"", std::nullopt},       {"nan", std::nullopt},
    {"abc", std::nullopt},
};

TEST(StoredNumbers, ReadBackAsWrittenWhateverTheSeparatorIsNow) {
    TTempFolder folder{"stored"};
    for (char ted : {',', '.'}) {
        TIniStore store(folder.Path() / "Zorvida.ini");
        store.SetDecSep(ted);
        store.SetPath("INI\\Evalue");
        for (const TUlozene& u : kUlozene) {
            SCOPED_TRACE(std::string(u.Text) + " read with '" + ted + "'");
            store.WriteString("Klic", u.Text);
            double v = 0;
            EXPECT_EQ(ReadStoredNumber(u.Text, v) ? std::optional<double>(v) : std::nullopt,
                      u.Hodnota);
            EXPECT_EQ(store.ReadFloat("Klic", -1.0), u.Hodnota.value_or(-1.0));
            EXPECT_EQ(store.HoldsNoFloat("Klic"), !u.Hodnota.has_value());
        }
        EXPECT_FALSE(store.HoldsNoFloat("ChybiKlic"));
    }
}

// What the store writes with either separator it reads with the other.
TEST(StoredNumbers, WrittenWithOneSeparatorReadWithTheOther) {
    TTempFolder folder{"stored"};
    for (const double hodnota : {265000.25, 0.1, 1e6, 1.5e-7, 12.0}) {
        for (char zapsano : {',', '.'}) {
            TIniStore store(folder.Path() / "Zorvida.ini");
            store.SetPath("INI\\MaterialCompound");
            store.SetDecSep(zapsano);
            store.WriteFloat("Latentni", hodnota);
            store.SetDecSep(zapsano == ',' ? '.' : ',');
            EXPECT_EQ(store.ReadFloat("Latentni", -1.0), hodnota)
                << store.ReadString("Latentni", "");
        }
    }
}

} // namespace
