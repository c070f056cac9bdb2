// Model objects saved to and read back from a real embedded Firebird database.
#include "support/FirebirdTestSupport.h"

#include "model/UoChannel.h"
#include "model/UoMaterial.h"
#include "model/UoMould.h"
#include "model/UoSekundar.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"

namespace {
// Each test opens a new model database made in its own temporary folder, so no test sees rows
// written by another.
class ModelPersistence : public ::testing::Test {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        std::string error;
        // ASSERT in SetUp ends the test before its body when the open fails, and prints the
        // database's error text.
        ASSERT_TRUE(db.Open(NewModelDatabase(folder.Path()), error)) << error;
    }
    // Declared before db, so db is destroyed first, while the folder still exists.
    TTempFolder folder;
    TFirebirdDb db;
};
} // namespace

TEST_F(ModelPersistence, SlabAndMachine) {
    TSlab slab;
    slab.Width = 1250;
    slab.Height = 220;
    slab.nw = 17;
    slab.nh = 12;
    slab.nz = 900;
    // Each object is saved, then read into a fresh instance, so every value checked must have come
    // from the database.
    ASSERT_TRUE(slab.SaveToDB(db));
    TSlab slab2;
    ASSERT_TRUE(slab2.LoadFromDB(db));
    EXPECT_EQ(slab2.Width, 1250);
    EXPECT_EQ(slab2.Height, 220);
    EXPECT_EQ(slab2.nw, 17);
    EXPECT_EQ(slab2.nh, 12);
    EXPECT_EQ(slab2.nz, 900);

    TStroj stroj;
    stroj.TypStroje = Tkulatina;
    stroj.NSegmentu = 3;
    stroj.NazevSegmentu[2] = "Segment č. 3";
    stroj.SirkaEnd[2] = 233;
    ASSERT_TRUE(stroj.SaveToDB(db));
    ASSERT_TRUE(stroj.SaveToDB(db)); // twice: the table is emptied first
    TStroj stroj2;
    ASSERT_TRUE(stroj2.LoadFromDB(db));
    EXPECT_EQ(stroj2.TypStroje, Tkulatina);
    EXPECT_EQ(stroj2.NSegmentu, 3);
    EXPECT_EQ(stroj2.NazevSegmentu[2], "Segment č. 3");
    EXPECT_EQ(stroj2.SirkaEnd[2], 233);
    // The machine's length is derived from its fields, so equal lengths show that whatever it
    // depends on came back too.
    EXPECT_DOUBLE_EQ(stroj2.GetDelka(), stroj.GetDelka());
}

TEST_F(ModelPersistence, ChannelsKeepTheirIdsAcrossAGap) {
    TChannels channels;
    // IDs with gaps, 1, 2, 4 and 7: the loaded list holds them at positions 0 to 3, so item 2 has
    // ID 4, not 3.
    for (int id : {1, 2, 4, 7}) {
        TChannel& c = channels.Add();
        c.ID = id;
        c.Nazev = "Kanál " + std::to_string(id);
        c.Zkratka = "K" + std::to_string(id);
    }
    ASSERT_TRUE(channels.SaveToDB(db));
    TChannels loaded;
    ASSERT_TRUE(loaded.LoadFromDB(db));
    ASSERT_EQ(loaded.NMaxKanaly(), 4);
    EXPECT_EQ(loaded.GetItem(2).ID, 4);
    EXPECT_EQ(loaded.GetItem(3).ID, 7);
    EXPECT_EQ(loaded.GetItem(3).Nazev, "Kanál 7");
    // Saving the loaded list again still gives four rows, the last with ID 7, so a save does not
    // renumber.
    ASSERT_TRUE(loaded.SaveToDB(db));
    TDbRows rows;
    std::string error;
    ASSERT_TRUE(db.SelectAll("KANALY", "ID", rows, error)) << error;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].GetInt("ID"), 7);
}

TEST_F(ModelPersistence, SteelCoolingTechnologyAndMould) {
    ToMaterial steel;
    steel.SetC(0.17);
    steel.SetMn(1.35);
    steel.SetNazev("S355J2");
    ASSERT_TRUE(steel.SaveToDB(db));
    ToMaterial steel2;
    ASSERT_TRUE(steel2.LoadFromDB(db));
    EXPECT_DOUBLE_EQ(steel2.C(), 0.17);
    EXPECT_DOUBLE_EQ(steel2.Mn(), 1.35);
    EXPECT_EQ(steel2.Nazev(), "S355J2");

    TSekudarniChlazeni cooling;
    for (int i = 0; i < 13; ++i)
        cooling.Add().SetPrutok(10.0 * (i + 1));
    ASSERT_TRUE(cooling.SaveToDB(db));
    TSekudarniChlazeni cooling2;
    cooling2.LoadFromDB(db);
    ASSERT_EQ(cooling2.GetNCircle(), 13);
    EXPECT_EQ(cooling2.GetItem(12).GetPrutok(), 130.0);

    TTechnology tech;
    tech.Meltage = "123456";
    tech.CastSpeed = 0.85;
    tech.TCast = 1555;
    ASSERT_TRUE(tech.SaveToDB(db, cooling2));
    TTechnology tech2;
    // The technology is saved and loaded together with the cooling just read back.
    ASSERT_TRUE(tech2.LoadFromDB(db, cooling2, 250));
    EXPECT_EQ(tech2.Meltage, "123456");
    EXPECT_DOUBLE_EQ(tech2.CastSpeed, 0.85);
    EXPECT_DOUBLE_EQ(tech2.TCast, 1555);

    TMould mould;
    mould.PrutokMr = 2450;
    mould.Frekvence = 120;
    mould.RozlozeniZ[1][0] = 0;
    mould.RozlozeniZ[1][1] = 450;
    mould.RozlozeniBod[1][1][2] = 0.8;
    mould.SaveToDB(db);
    TMould mould2;
    mould2.LoadFromDB(db);
    // Whether the mould came from the database is read from the loaded copy's LoadedFromDb flag.
    EXPECT_TRUE(mould2.LoadedFromDb);
    EXPECT_EQ(mould2.PrutokMr, 2450);
    EXPECT_EQ(mould2.Frekvence, 120);
    EXPECT_EQ(mould2.RozlozeniZ[1][1], 450);
    EXPECT_EQ(mould2.RozlozeniBod[1][1][2], 0.8);
}
