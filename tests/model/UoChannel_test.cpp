/*
 * Tests for the channel type and the channel list. A single channel turns a raw measured value
 * into actual, corrected and filtered values using gain, offset and limits, and can also be set
 * from the other end. The list grows in fixed steps without moving its channels, and answers a bad
 * index with a scratch channel. The list is loaded from and saved to the KANALY table of an
 * in-memory database, including its failure paths. Error paths are checked through the captured
 * log messages.
 */
#include "model/UoChannel.h"

#include "model/UoDef.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

// Raw values that no [min, max] range can hold, used to reach the out-of-range branch of
// SetMerena.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Equality that also treats two NaNs as equal, since NaN == NaN is false and some cases expect NaN
// back.
bool same(double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); }

// A KANALY row with only ID and NAZEV set, so every other column loads from an absent field.
TDbRow kanalRow(int id, const std::string& name) {
    TDbRow r;
    r.SetInt("ID", id);
    r.SetString("NAZEV", name);
    return r;
}
} // namespace

// A fresh channel saves by default and has every value at zero, including a history slot deep
// inside the buffer.
TEST(Channel, ConstructorValues) {
    TChannel c;
    EXPECT_EQ(c.ID, 0);
    EXPECT_TRUE(c.Nazev.empty());
    EXPECT_TRUE(c.Ukladat);
    EXPECT_EQ(c.Zesileni, 0);
    EXPECT_EQ(c.Merena(), 0);
    EXPECT_EQ(c.Aktualni(), 0);
    EXPECT_EQ(c.Korigovany(), 0);
    EXPECT_EQ(c.Filtrovany(), 0);
    EXPECT_EQ(c.Historie[100], 0);
}

TEST(Channel, SetMerenaScalesAndChecksLimits) {
    struct Case {
        const char* what;
        double gain, offset, min, max, standard, raw;
        double aktualni, korigovany;
    } cases[] = {
        {"gain 2, offset 10", 2, 10, 0, 100, 50, 5, 20, 20},
        {"above the maximum", 1, 0, 0, 100, 50, 150, 150, 50},
        {"below the minimum", 1, 0, 0, 100, 50, -1, -1, 50},
        {"on the limits", 1, 0, 0, 100, 50, 100, 100, 100},
        {"on the minimum", 1, 0, 0, 100, 50, 0, 0, 0},
        {"NaN is out of range", 1, 0, 0, 100, 50, NaN, NaN, 50},
        {"infinity is out of range", 1, 0, -1e9, 1e9, 7, Inf, Inf, 7},
        {"gain 0 gives the offset", 0, 3, 0, 100, 50, 42, 3, 3},
        {"limits 0..0 of an undefined channel", 0, 0, 0, 0, -9, 42, 0, 0},
    };
    for (const Case& c : cases) {
        TChannel ch;
        ch.Zesileni = c.gain;
        ch.Posuv = c.offset;
        ch.Minimum = c.min;
        ch.Maximum = c.max;
        ch.Standard = c.standard;
        ch.SetMerena(c.raw);
        // Merena keeps the raw input even when the scaled value is rejected.
        EXPECT_TRUE(same(ch.Merena(), c.raw)) << c.what;
        EXPECT_TRUE(same(ch.Aktualni(), c.aktualni)) << c.what << ": " << ch.Aktualni();
        // After SetMerena the filtered value follows the corrected one.
        EXPECT_EQ(ch.Korigovany(), c.korigovany) << c.what;
        EXPECT_EQ(ch.Filtrovany(), c.korigovany) << c.what;
    }
}

// SetAktualni works backwards to the measured value as (value - offset) / gain, for example (20 -
// 10) / 2 = 5 and (9 - 1) / -4 = -2. With gain 0 the measured value is the value itself.
TEST(Channel, SetAktualniAndSetFiltrovany) {
    struct Case {
        const char* what;
        double gain, offset, value, merena;
    } cases[] = {
        {"gain 2, offset 10", 2, 10, 20, 5},
        {"gain 0 mirrors the value", 0, 10, 7, 7},
        {"negative gain", -4, 1, 9, -2},
    };
    for (const Case& c : cases) {
        TChannel a;
        a.Zesileni = c.gain;
        a.Posuv = c.offset;
        // Sets corrected and filtered to -1 first, so the checks below can show that SetAktualni
        // leaves them alone.
        a.SetFiltrovany(-1); // corrected and filtered start at -1
        a.SetAktualni(c.value);
        EXPECT_EQ(a.Aktualni(), c.value) << c.what;
        EXPECT_EQ(a.Merena(), c.merena) << c.what;
        EXPECT_EQ(a.Korigovany(), -1) << c.what; // left unchanged
        EXPECT_EQ(a.Filtrovany(), -1) << c.what;

        TChannel f;
        f.Zesileni = c.gain;
        f.Posuv = c.offset;
        // A maximum below every test value, which a limit check would reject, so the matching
        // results show that SetFiltrovany checks no limits.
        f.Maximum = -100; // no limit check here
        f.SetFiltrovany(c.value);
        EXPECT_EQ(f.Filtrovany(), c.value) << c.what;
        EXPECT_EQ(f.Korigovany(), c.value) << c.what;
        EXPECT_EQ(f.Aktualni(), c.value) << c.what;
        EXPECT_EQ(f.Merena(), c.merena) << c.what;
    }
}

// Colour 2 is taken from the table, while 16 and -1 both fall back to entry 0.
TEST(Channel, Colour) {
    TChannel c;
    c.Barva = 2;
    EXPECT_EQ(c.BarvaRGB(), BarvyKanalu[2]);
    c.Barva = 16;
    EXPECT_EQ(c.BarvaRGB(), BarvyKanalu[0]);
    c.Barva = -1;
    EXPECT_EQ(c.BarvaRGB(), BarvyKanalu[0]);
}

// Capacity starts at 100 and grows by 10 only when an Add no longer fits: the 101st channel gives
// 110 and the 111th gives 120.
TEST(Channels, CapacityGrowsByTen) {
    TChannels list;
    EXPECT_EQ(list.NMaxKanaly(), 0);
    EXPECT_EQ(list.Capacity(), 100);
    for (int i = 0; i < 100; ++i)
        list.Add();
    EXPECT_EQ(list.Capacity(), 100);
    TChannel* first = &list.GetItem(0);
    list.Add();
    EXPECT_EQ(list.NMaxKanaly(), 101);
    EXPECT_EQ(list.Capacity(), 110);
    for (int i = 0; i < 9; ++i)
        list.Add();
    EXPECT_EQ(list.Capacity(), 110);
    list.Add();
    EXPECT_EQ(list.NMaxKanaly(), 111);
    EXPECT_EQ(list.Capacity(), 120);
    // The address of channel 0 is unchanged after two growths, so references into the list stay
    // valid.
    EXPECT_EQ(&list.GetItem(0), first); // channels do not move as the list grows
}

// Indexes -1, 2 and 1000 on a two-channel list each return a channel outside the list, with an
// empty name. Writes to that channel never reach real channels.
TEST(Channels, IndexOutsideTheListIsRefusedAndLoggedOnce) {
    TChannels list;
    list.Add().Nazev = "nula";
    list.Add().Nazev = "jedna";
    TMessageCapture log;
    for (int index : {-1, 2, 1000}) {
        TChannel& c = list.GetItem(index);
        EXPECT_NE(&c, &list.GetItem(0));
        EXPECT_TRUE(c.Nazev.empty());
        c.SetAktualni(99); // lands nowhere in the list
    }
    EXPECT_EQ(list.GetItem(0).Aktualni(), 0);
    EXPECT_EQ(list.GetItem(1).Aktualni(), 0);
    // A later refusal sees 0, not the 99 written before, so each refusal hands out a cleared
    // channel.
    EXPECT_EQ(list.GetItem(-1).Aktualni(), 0); // each refusal starts from a clean channel
    // Four refusals produce a single message 889, whose text names the first bad index and the
    // list size.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 889);
    EXPECT_EQ(log.Messages()[0].second, "Kanál -1 není v seznamu kanálů (2 kanálů)");

    // The const overload returns the real channel for an index inside the list.
    const TChannels& constList = list;
    EXPECT_EQ(constList.GetItem(1).Nazev, "jedna");
}

// On an empty list every index is refused: the call logs once and adds no channel. A second thread
// that is refused also gets a channel it can write to.
TEST(Channels, EmptyListGivesScratchChannel) {
    TChannels list;
    TMessageCapture log;
    TChannel& c = list.GetItem(0);
    c.SetFiltrovany(5);
    EXPECT_EQ(list.NMaxKanaly(), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
    // Other threads get their own scratch channel.
    std::thread([&] { list.GetItem(3).SetMerena(1); }).join();
}

// Rows stored as IDs 3, 1, 2 come back ordered 1, 2, 3, each with its own name.
TEST(Channels, LoadKeepsIdsAndOrder) {
    TMemoryDb db;
    db.tables["KANALY"] = {kanalRow(3, "tři"), kanalRow(1, "jedna"), kanalRow(2, "dvě")};
    TChannels list;
    ASSERT_TRUE(list.LoadFromDB(db));
    ASSERT_EQ(list.NMaxKanaly(), 3);
    const char* names[] = {"jedna", "dvě", "tři"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetItem(i).ID, i + 1);
        EXPECT_EQ(list.GetItem(i).Nazev, names[i]);
    }
}

// Gaps in the IDs (1, 2, 4, 7) are kept as loaded, not renumbered to positions, and a save writes
// them back in that order.
TEST(Channels, GapInIdsSurvivesASave) {
    TMemoryDb db;
    db.tables["KANALY"] = {kanalRow(1, "a"), kanalRow(2, "b"), kanalRow(4, "d"), kanalRow(7, "g")};
    TChannels list;
    ASSERT_TRUE(list.LoadFromDB(db));
    ASSERT_EQ(list.NMaxKanaly(), 4);
    EXPECT_EQ(list.GetItem(2).ID, 4);
    EXPECT_EQ(list.GetItem(2).Nazev, "d");
    EXPECT_EQ(list.GetItem(3).ID, 7);
    ASSERT_TRUE(list.SaveToDB(db));
    const TDbRows& rows = db.tables["KANALY"];
    ASSERT_EQ(rows.size(), 4u);
    int ids[] = {1, 2, 4, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i].GetInt("ID"), ids[i]);
    EXPECT_EQ(rows[3].GetString("NAZEV"), "g");
}

// Every stored column survives a save and load. Zesileni is not stored and comes back as 0, and
// Ukladat false is written as "N".
TEST(Channels, SaveLoadRoundTripOfEveryColumn) {
    TChannels list;
    TChannel& c = list.Add();
    c.ID = 1;
    c.Nazev = "Teplota lití";
    c.Poznamka = "Přehřátí";
    c.Jednotka = "°C";
    c.Zkratka = "TLITI";
    c.Tabulka = "T1";
    c.Zaznam = "Z1";
    c.Typ = 3;
    c.Minimum = 1400;
    c.Maximum = 1600.5;
    c.Ndec = 1;
    c.Nwidth = 8;
    c.Barva = 4;
    c.Ukladat = false;
    c.Filtr = 2;
    c.Citlivost = 0.25;
    c.Standard = 1530;
    c.Template = 9;
    c.L_Od = 1.5;
    c.L_Do = 2.5;
    c.Zesileni = 3; // not stored
    TMemoryDb db;
    ASSERT_TRUE(list.SaveToDB(db));
    EXPECT_EQ(db.tables["KANALY"][0].GetString("UKLADAT"), "N");

    TChannels back;
    ASSERT_TRUE(back.LoadFromDB(db));
    ASSERT_EQ(back.NMaxKanaly(), 1);
    const TChannel& b = back.GetItem(0);
    EXPECT_EQ(b.ID, 1);
    EXPECT_EQ(b.Nazev, c.Nazev);
    EXPECT_EQ(b.Poznamka, c.Poznamka);
    EXPECT_EQ(b.Jednotka, c.Jednotka);
    EXPECT_EQ(b.Zkratka, c.Zkratka);
    EXPECT_EQ(b.Tabulka, c.Tabulka);
    EXPECT_EQ(b.Zaznam, c.Zaznam);
    EXPECT_EQ(b.Typ, c.Typ);
    EXPECT_EQ(b.Minimum, c.Minimum);
    EXPECT_EQ(b.Maximum, c.Maximum);
    EXPECT_EQ(b.Ndec, c.Ndec);
    EXPECT_EQ(b.Nwidth, c.Nwidth);
    EXPECT_EQ(b.Barva, c.Barva);
    EXPECT_EQ(b.Ukladat, c.Ukladat);
    EXPECT_EQ(b.Filtr, c.Filtr);
    EXPECT_EQ(b.Citlivost, c.Citlivost);
    EXPECT_EQ(b.Standard, c.Standard);
    EXPECT_EQ(b.Template, c.Template);
    EXPECT_EQ(b.L_Od, c.L_Od);
    EXPECT_EQ(b.L_Do, c.L_Do);
    EXPECT_EQ(b.Zesileni, 0);
}

// Lowercase "a", "N" and an empty string all load Ukladat as false.
TEST(Channels, UkladatIsTrueOnlyForA) {
    for (const char* flag : {"a", "N", ""}) {
        TMemoryDb db;
        TDbRow r = kanalRow(1, "x");
        r.SetString("UKLADAT", flag);
        db.tables["KANALY"] = {r};
        TChannels list;
        ASSERT_TRUE(list.LoadFromDB(db));
        EXPECT_FALSE(list.GetItem(0).Ukladat) << flag;
    }
}

// An empty table loads as success with no message. A disconnected load fails, leaves the list
// empty and logs 888.
TEST(Channels, EmptyTableAndDatabaseErrors) {
    TMemoryDb db;
    TChannels list;
    TMessageCapture log;
    ASSERT_TRUE(list.LoadFromDB(db));
    EXPECT_EQ(list.NMaxKanaly(), 0);
    EXPECT_TRUE(log.Messages().empty());

    db.tables["KANALY"] = {kanalRow(1, "a")};
    db.connected = false;
    EXPECT_FALSE(list.LoadFromDB(db));
    EXPECT_EQ(list.NMaxKanaly(), 0);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0],
              std::make_pair(888, std::string("Chyba při načítání dat z databáze")));

    db.connected = true;
    ASSERT_TRUE(list.LoadFromDB(db));
    // A failed rewrite of KANALY keeps the old rows ("a", not "změna") and logs 301.
    db.failRewriteOf = "KANALY";
    list.GetItem(0).Nazev = "změna";
    EXPECT_FALSE(list.SaveToDB(db));
    EXPECT_EQ(db.tables["KANALY"][0].GetString("NAZEV"), "a"); // old rows stay
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[1],
              std::make_pair(301, std::string("Chyba při zápisu do tabulky kanálů")));

    db.failRewriteOf.clear();
    db.connected = false;
    // After ResetPosledniHlaseni, a disconnected save fails, leaves the rows as they were and adds
    // one message.
    ResetPosledniHlaseni();
    EXPECT_FALSE(list.SaveToDB(db));
    EXPECT_EQ(db.tables["KANALY"][0].GetString("NAZEV"), "a");
    EXPECT_EQ(log.Messages().size(), 3u);
}
