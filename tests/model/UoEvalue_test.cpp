/*
 * Tests TEvalue, which copies values between a test TModel and its numbered channels.
 * ModelToChannels and FieldToChannels write model and temperature-field values into channels, and
 * ChannelsToModel reads channels back into the model. Each test sets model fields or channel
 * values, runs one direction through a TEvalue built on m.Vazby(), and checks K(n).Aktualni() for
 * current values or K(n).Filtrovany() for filtered ones. Several cases trace a derived number,
 * such as the solidification constant, the cast mass, or the 24 m metallurgical length that stands
 * for a front never reached. TMessageCapture records reported messages so a test can check their
 * codes.
 */
#include "model/UoEvalue.h"

#include "tests/model/EvalueModel.h"
#include "tests/support/FrontyTestSupport.h"
#include "tests/support/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using namespace zorvida_test;

namespace {

// Composition channels in their order: C, Si, Mn, P, S, Cr, Ni, Mo, Cu, Al, N, Nb, Ti, V,
// Ca, B, O, H.
const TPrvek PoradiKanalu[18] = {TPrvek::C,  TPrvek::Si, TPrvek::Mn, TPrvek::P,  TPrvek::S,
                                 TPrvek::Cr, TPrvek::Ni, TPrvek::Mo, TPrvek::Cu, TPrvek::Al,
                                 TPrvek::N,  TPrvek::Nb, TPrvek::Ti, TPrvek::V,  TPrvek::Ca,
                                 TPrvek::B,  TPrvek::O,  TPrvek::H};

} // namespace

// Only an id made of digits, optionally with a leading minus as "-5" shows, becomes its number on
// channels 3 and 113; "12A456", the empty id and "12 34" all give 99999.
TEST(UoEvalue, HeatNumberOfTheHeatId) {
    struct Pripad {
        std::string id;
        double cislo;
    } pripady[] = {{"123456", 123456}, {"000000", 0},    {"12A456", 99999},
                   {"", 99999},        {"12 34", 99999}, {"-5", -5}};
    for (const Pripad& p : pripady) {
        TModel m;
        m.Technology.Meltage = p.id;
        // A temporary TEvalue is enough, because the result is kept in the model's channels.
        TEvalue(m.Vazby()).ModelToChannels();
        EXPECT_EQ(m.K(3).Aktualni(), p.cislo) << p.id;
        EXPECT_EQ(m.K(113).Aktualni(), p.cislo) << p.id;
    }
}

TEST(UoEvalue, HeatIdReadBackFromNumberOrFromTheResultFileName) {
    TModel m;
    m.Technology.Meltage = "12A456";
    TEvalue e(m.Vazby());
    e.ModelToChannels();
    // The record as a result file holds it: filtered values.
    m.K(3).SetFiltrovany(m.K(3).Aktualni());
    m.Pole.FileName = (m.Slozka / "data" / "12A456.7.DAT").string();
    m.Technology.Meltage = "jina";
    // Channel 3 holds 99999 here, so the id comes from the result file name instead, with its
    // extension: "12A456.7.DAT".
    e.ChannelsToModel();
    EXPECT_EQ(m.Technology.Meltage, "12A456.7.DAT");
    // That id names the next result file after the one it came from.
    EXPECT_EQ(NazevVysledku("/data", m.Technology.Meltage, 8).string(), "/data/12A456.7.DAT.8.DAT");

    m.K(3).SetFiltrovany(123456);
    // A numeric channel value wins over the file name, giving "123456".
    e.ChannelsToModel();
    EXPECT_EQ(m.Technology.Meltage, "123456");
    EXPECT_EQ(NazevVysledku("/data", m.Technology.Meltage, 7).string(), "/data/123456.7.DAT");
}

// A result file named longer than a heat id can be does not become the heat id.
TEST(UoEvalue, HeatIdFromATooLongFileNameIsRefused) {
    TModel m;
    m.Technology.Meltage = "12A456";
    TEvalue e(m.Vazby());
    e.ModelToChannels();
    m.K(3).SetFiltrovany(m.K(3).Aktualni());
    // 46 'x' plus ".DAT" is 50 characters and is accepted; the "y"-prefixed name below has 51, is
    // refused with message 1162, and leaves the previous id in place.
    const std::string jmeno = std::string(46, 'x') + ".DAT"; // 50 characters: fits
    m.Pole.FileName = (m.Slozka / "data" / jmeno).string();
    e.ChannelsToModel();
    EXPECT_EQ(m.Technology.Meltage, jmeno);
    TMessageCapture h;
    m.Pole.FileName = (m.Slozka / "data" / ("y" + jmeno)).string();
    e.ChannelsToModel();
    EXPECT_EQ(m.Technology.Meltage, jmeno);
    EXPECT_TRUE(h.HasPart(1162, "má 51 znaků"));
}

TEST(UoEvalue, DateTimeChannelIsDaysSince1899) {
    TModel m;
    TEvalue(m.Vazby()).ModelToChannels();
    // The expected value is Unix time in days plus a fixed 25569-day offset; the one-day tolerance
    // covers the local-time offset and the time between the reads.
    const double utc = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
    // Local time lies within a day of UTC.
    EXPECT_NEAR(m.K(0).Aktualni(), utc, 1.0);
    EXPECT_NEAR(AktualniDatumCas(), utc, 1.0);
}

// The filtered value of channel 143 is used unless it is 0 or 0.4, in which case the current value
// of channel 116 is used; 14220.4 gives grade 14220, and the name is the grade number as text.
TEST(UoEvalue, GradeFromChannel143OrElse116) {
    struct Pripad {
        double k143, k116;
        int znacka;
    } pripady[] = {{12050, 11375, 12050}, {0, 11375, 11375}, {0.4, 14220.4, 14220}};
    for (const Pripad& p : pripady) {
        TModel m;
        m.K(143).SetFiltrovany(p.k143);
        m.K(116).SetAktualni(p.k116);
        TEvalue(m.Vazby()).ChannelsToModel();
        EXPECT_EQ(m.Material.Znacka(), p.znacka);
        EXPECT_EQ(m.Material.Nazev(), std::to_string(p.znacka));
    }
}

TEST(UoEvalue, GradeIsLoadedFromTheDatabase) {
    TModel m;
    TDbRow r;
    r.SetInt("ID", 4);
    r.SetString("NAZEV", "Jakost 11375");
    r.SetInt("CISELNAJKST", 11375);
    r.SetInt("SKUPINA", 3);
    r.SetString("SOUBOR", "");
    r.SetString("DATA", "");
    m.Db.tables["MATERIAL"] = {r};
    TMessageCapture h;
    m.K(143).SetFiltrovany(11375);
    // With Vazby(true) the grade is looked up in the MATERIAL table; the row whose CISELNAJKST is
    // 11375 gives ID 4, and grade 55555, which has no row, is reported with code 235.
    TEvalue(m.Vazby(true)).ChannelsToModel();
    EXPECT_EQ(m.Material.ID(), 4);
    EXPECT_EQ(m.Material.Znacka(), 11375);
    // A grade the database lacks is reported by the grade load.
    m.K(143).SetFiltrovany(55555);
    TEvalue(m.Vazby(true)).ChannelsToModel();
    EXPECT_TRUE(h.HasCode(235));
}

// Channel 141 set to 2 gives SpecialSteel, while both 1 and 0 give CarbonSteel.
TEST(UoEvalue, QualityClassReadBack) {
    for (auto [v, q] :
         {std::pair{2.0, TQuality::SpecialSteel}, std::pair{1.0, TQuality::CarbonSteel},
          std::pair{0.0, TQuality::CarbonSteel}}) {
        TModel m;
        m.K(141).SetAktualni(v);
        TEvalue(m.Vazby()).ChannelsToModel();
        EXPECT_EQ(m.Material.StoredQuality(), q) << v;
    }
}

// Each element and each circuit gets a distinct value, so a swapped or shifted channel shows up as
// a wrong number.
TEST(UoEvalue, CompositionAndCircuitsRoundTrip) {
    TModel m;
    for (int e = 0; e < 18; ++e)
        m.Material.SetPrvek(PoradiKanalu[e], 0.01 * (e + 1));
    for (int k = 0; k < 13; ++k) {
        m.Chlazeni.GetItem(k).SetPrutok(100 + k);
        m.Chlazeni.GetItem(k).SetTlakVzduchu(0.1 * (k + 1));
    }
    TEvalue e(m.Vazby());
    e.ModelToChannels();
    // The composition is written twice in PoradiKanalu order, to channels 119–136 and again to
    // 214–231: C is first (119, 214), Cr sixth (124), H last (136, 231).
    EXPECT_DOUBLE_EQ(m.K(119).Aktualni(), m.Material.C());
    EXPECT_DOUBLE_EQ(m.K(136).Aktualni(), m.Material.H());
    EXPECT_DOUBLE_EQ(m.K(124).Aktualni(), m.Material.Cr());
    EXPECT_DOUBLE_EQ(m.K(214).Aktualni(), m.Material.C());
    EXPECT_DOUBLE_EQ(m.K(231).Aktualni(), m.Material.H());
    // Flows of circuits 0–12 go to channels 74–86; the air pressures from 88 on skip circuit 1,
    // which leaves channel 87 at 0.
    EXPECT_DOUBLE_EQ(m.K(74).Aktualni(), 100);
    EXPECT_DOUBLE_EQ(m.K(86).Aktualni(), 112);
    EXPECT_DOUBLE_EQ(m.K(88).Aktualni(), 0.1); // circuit 0
    EXPECT_DOUBLE_EQ(m.K(89).Aktualni(), 0.3); // circuit 2
    EXPECT_DOUBLE_EQ(m.K(99).Aktualni(), 1.3); // circuit 12
    EXPECT_EQ(m.K(87).Aktualni(), 0);

    // The model is overwritten before ChannelsToModel, so the checks below can only pass if the
    // values come back from the channels.
    for (int e = 0; e < 18; ++e)
        m.Material.SetPrvek(PoradiKanalu[e], 9);
    for (int k = 0; k < 13; ++k) {
        m.Chlazeni.GetItem(k).SetPrutok(0);
        m.Chlazeni.GetItem(k).SetTlakVzduchu(7);
    }
    e.ChannelsToModel();
    for (int i = 0; i < 18; ++i)
        EXPECT_DOUBLE_EQ(m.Material.Prvek(PoradiKanalu[i]), 0.01 * (i + 1)) << i;
    for (int k = 0; k < 13; ++k) {
        EXPECT_DOUBLE_EQ(m.Chlazeni.GetItem(k).GetPrutok(), 100 + k);
        // Circuit 1 has no air-pressure channel.
        EXPECT_DOUBLE_EQ(m.Chlazeni.GetItem(k).GetTlakVzduchu(), k == 1 ? 7 : 0.1 * (k + 1));
    }
}

TEST(UoEvalue, SolidificationConstant) {
    struct Pripad {
        double metDelka, rychlost, konstanta;
    } pripady[] = {// 250 mm solid after 20 min: 125 / sqrt(20) = 27.9508 mm/min^0.5;
                   // after 12 m at 1.2 m/min, 10 min: 125 / sqrt(10) = 39.5285.
                   {20000, 1, 27.9508},
                   {12000, 1.2, 39.5285},
                   {0, 1, 0},
                   {20000, 0, 0},
                   {20000, -1, 0}};
    // The time is the length in metres over the speed; a zero length, or a zero or negative speed,
    // gives 0 instead of a quotient.
    for (const Pripad& p : pripady) {
        TModel m;
        m.Slab.Height = 250;
        m.Pole.MetalurgickaDelka = p.metDelka;
        m.Pole.MetalurgickaDelkaDosazena = true; // a length the evaluation reached
        m.Technology.CastSpeed = p.rychlost;
        TEvalue(m.Vazby()).ModelToChannels();
        // The tolerance matches the four decimals of the expected constants.
        EXPECT_NEAR(m.K(460).Aktualni(), p.konstanta, 5e-5);
    }
}

// A run writes the current values only: the filtered ones are those of the result read last
// (or 0). The cast mass and the pyrometer differences are the output's own.
TEST(UoEvalue, CastMassAndPyrometerDifferencesFromTheOutputsOwnValues) {
    TModel m;
    const struct {
        int kanal;
        double driv, ted;
    } vstupy[] = {{2, 24, 10}, {104, 1000, 1530}, {105, 200, 250}, {106, 0, 1030}, {107, 0, 990}};
    for (const auto& v : vstupy) {
        m.K(v.kanal).SetFiltrovany(v.driv); // a result read before
        m.K(v.kanal).SetAktualni(v.ted);    // the output's own
    }
    m.Pole.VypocetPyrometr1 = 1000;
    m.Pole.VypocetPyrometr2 = 1000;
    TEvalue(m.Vazby()).FieldToChannels();
    // ρ(800 °C) = 7601.7059 kg/m³.
    EXPECT_NEAR(HustotaOdlitku(800), 7601.706, 0.001);
    // Mass = length 10 m × width 1530 mm × thickness 250 mm × 7601.7059 kg/m³ / 1e9 ≈ 29.08; the
    // earlier filtered values 24, 1000 and 200 would give a different number.
    EXPECT_NEAR(m.K(357).Aktualni(), 10 * 1530 * 250 * 7601.70590 / 1e9, 1e-6);
    EXPECT_NEAR(m.K(357).Aktualni(), 29.08, 0.005);
    // Each pyrometer difference is the current channel value minus the computed temperature: 1030
    // − 1000 = 30 on channel 212 and 990 − 1000 = −10 on channel 213.
    EXPECT_EQ(m.K(212).Aktualni(), 30);
    EXPECT_EQ(m.K(213).Aktualni(), -10);
}

TEST(UoEvalue, MouldInletMeanOfThreeSetsAllFour) {
    TModel m;
    m.Mould.TvVstupMr = 20;
    m.Mould.TvVstupVr = 26;
    m.Mould.TvVstupBokPr = 28;
    m.Mould.TvVstupBokLv = 100;
    m.Mould.TvVystupVr = 31;
    m.Mould.TvVystupMr = 32;
    m.Mould.PrutokMr = 2500;
    m.Mould.PrutokBokLv = 550;
    TEvalue e(m.Vazby());
    e.ModelToChannels();
    // The mean uses three of the four inlets (74 / 3); TvVstupBokLv at 100 is left out.
    EXPECT_DOUBLE_EQ(m.K(51).Aktualni(), (20 + 26 + 28) / 3.0);
    EXPECT_EQ(m.K(52).Aktualni(), 31);
    EXPECT_EQ(m.K(53).Aktualni(), 32);
    EXPECT_EQ(m.K(56).Aktualni(), 2500);
    EXPECT_EQ(m.K(59).Aktualni(), 550);
    EXPECT_EQ(m.K(144).Aktualni(), 5); // large-radius rise 31 - 26
    // 32 − 20: the TvVystupMr outlet minus the TvVstupMr inlet.
    EXPECT_EQ(m.K(145).Aktualni(), 12);
    m.K(51).SetAktualni(30);
    // Reading 30 back sets all four inlets, TvVstupBokLv included, although the mean was taken
    // from three.
    e.ChannelsToModel();
    for (double t :
         {m.Mould.TvVstupMr, m.Mould.TvVstupVr, m.Mould.TvVstupBokPr, m.Mould.TvVstupBokLv})
        EXPECT_EQ(t, 30);
}

TEST(UoEvalue, FixedAndDerivedChannels) {
    TModel m;
    m.Setting.TPyrometr1 = 1010;
    m.Setting.TPyrometr2 = 960;
    m.Setting.MaxMetDelka = 25000;
    m.Pole.MetalurgickaDelka = 18500;
    m.Pole.MetalurgickyPool = 12000;
    m.Pole.cislovypoctu = 7;
    m.Slab.nw = 20;
    m.Slab.dz = 25;
    m.Setting.VypKrok = 0.5;
    // Derived values: channel 211 is 1010 − 960 = 50, 208 is MaxMetDelka in metres (25), 209 the
    // metallurgical length in metres (18.5), 210 their difference 25 − 18.5 = 6.5, and 461 the
    // pool depth in metres (12).
    TEvalue(m.Vazby()).ModelToChannels();
    EXPECT_EQ(m.K(108).Aktualni(), 1);
    EXPECT_EQ(m.K(114).Aktualni(), 2007);
    EXPECT_EQ(m.K(115).Aktualni(), 1);
    EXPECT_EQ(m.K(211).Aktualni(), 50);
    EXPECT_EQ(m.K(207).Aktualni(), 7);
    EXPECT_DOUBLE_EQ(m.K(208).Aktualni(), 25);
    EXPECT_DOUBLE_EQ(m.K(209).Aktualni(), 18.5);
    EXPECT_DOUBLE_EQ(m.K(210).Aktualni(), 6.5);
    EXPECT_DOUBLE_EQ(m.K(461).Aktualni(), 12);
    EXPECT_EQ(m.K(449).Aktualni(), 20);
    EXPECT_EQ(m.K(454).Aktualni(), 25);
    EXPECT_EQ(m.K(455).Aktualni(), 0.5);
}

TEST(UoEvalue, FieldTablesGoToTheirChannels) {
    TModel m;
    TTemperatureFile& p = m.Pole;
    for (int s = 0; s < 20; ++s) {
        p.EntalpieSegmentu[s] = 1000.0 * (s + 1);
        p.OdvedeneTeploSegment[s] = 2000.0 * (s + 1);
        p.PodilSolidus[s] = s + 0.5;
        p.PodilLikvidus[s] = 100 - s;
    }
    p.kuraD1 = 1;
    p.kuraD3 = 3;
    p.kuraH1 = 11;
    p.CasTuhnutiMax = 900;
    p.VypocetPyrometr1 = 1000;
    p.VypocetPyrometrKr4 = 44;
    m.K(106).SetFiltrovany(1030);
    // Enthalpy and removed heat appear divided by 1000: segment 13's enthalpy of 14000 gives 14 on
    // channel 338, and its removed heat of 28000 gives 28 on channel 443.
    TEvalue(m.Vazby()).FieldToChannels();
    EXPECT_EQ(m.K(324).Filtrovany(), 1);
    EXPECT_EQ(m.K(326).Filtrovany(), 2);  // segment index 1
    EXPECT_EQ(m.K(338).Filtrovany(), 14); // segment index 13
    EXPECT_EQ(m.K(430).Filtrovany(), 2);
    EXPECT_EQ(m.K(443).Filtrovany(), 28);
    EXPECT_EQ(m.K(325).Filtrovany(), 1.5);
    EXPECT_EQ(m.K(340).Filtrovany(), 2.5);
    EXPECT_EQ(m.K(352).Filtrovany(), 14.5);
    EXPECT_EQ(m.K(480).Filtrovany(), 99);
    EXPECT_EQ(m.K(493).Filtrovany(), 86);
    EXPECT_EQ(m.K(313).Filtrovany(), 11);
    EXPECT_EQ(m.K(319).Filtrovany(), 3); // D3 before D1
    EXPECT_EQ(m.K(321).Filtrovany(), 1);
    EXPECT_EQ(m.K(322).Filtrovany(), 900);
    // The computed pyrometer temperatures land on the current value, while the tables above are
    // checked on the filtered value.
    EXPECT_EQ(m.K(462).Aktualni(), 1000);
    EXPECT_EQ(m.K(469).Aktualni(), 44);
    EXPECT_EQ(m.K(212).Filtrovany(), 30);
}

TEST(UoEvalue, PyrometerSliceTemperatures) {
    TModel m;
    m.Slab.dz = 100;
    // Each node's value encodes its indexes as 1000·k + 10·j + i, so 12024 below means slice 12, j
    // = 2, i = 4.
    m.Pole3D(5, 4, 30, [](int i, int j, int k) { return 1000.0 * k + 10.0 * j + i; });
    m.Setting.PolohaPyr1 = 1250; // slice 12
    m.Setting.PolohaPyr2 = 5000; // beyond the 30 slices
    // Channels 306–312 are preset to −1, so the test can see that a pyrometer beyond the last
    // slice leaves them untouched.
    for (int c = 306; c <= 312; ++c)
        m.K(c).SetFiltrovany(-1);
    TEvalue(m.Vazby()).FieldToChannels();
    const double ocekavane[7] = {12000, 12002, 12004, 12024, 12030, 12032, 12034};
    for (int u = 0; u < 7; ++u)
        EXPECT_EQ(m.K(299 + u).Filtrovany(), ocekavane[u]) << u;
    for (int c = 306; c <= 312; ++c)
        EXPECT_EQ(m.K(c).Filtrovany(), -1) << c;
}

TEST(UoEvalue, ChannelsSetTheModelInOrder) {
    TModel m;
    m.Slab.nodeyes = true;
    m.Slab.nw = 20;
    m.Slab.nh = 11;
    m.Slab.nz = 101;
    m.Slab.delka = 2000;
    m.Slab.dz = 20;
    // Channel 2 is in metres; the field's limit counts steps of dz in millimetres: 12500 / 20 =
    // 625.
    m.K(2).SetAktualni(12.5);
    m.K(4).SetAktualni(100);
    m.K(142).SetAktualni(110); // read after 4
    m.K(100).SetAktualni(1.2);
    m.K(104).SetAktualni(1900);
    m.K(105).SetAktualni(300);
    // 2.5 here and 3.5 on channel 138 show rounding to even: 2.5 gives 2 and 3.5 gives 4.
    m.K(207).SetAktualni(2.5);
    m.K(208).SetAktualni(21);
    m.K(209).SetAktualni(19.5);
    m.K(455).SetAktualni(0.4);
    m.K(459).SetAktualni(35);
    m.K(137).SetAktualni(1515);
    m.K(140).SetAktualni(1470);
    m.K(138).SetAktualni(3.5);
    TEvalue(m.Vazby()).ChannelsToModel();
    EXPECT_EQ(m.Pole.Odlitadelka(), 12.5);
    EXPECT_EQ(m.Pole.MaxIZ(), 625); // 12500 mm / 20 mm
    EXPECT_EQ(m.Technology.OdlitaDelka, 12.5);
    EXPECT_EQ(m.Technology.OdlitaDelkaStart, 12.5);
    EXPECT_EQ(m.Technology.Level, 110);
    EXPECT_EQ(m.Technology.CastSpeed, 1.2);
    EXPECT_EQ(m.Pole.cislovypoctu, 2); // ties to even
    EXPECT_EQ(m.Setting.MaxMetDelka, 21000);
    EXPECT_EQ(m.Pole.MetalurgickaDelka, 19500);
    EXPECT_TRUE(m.Pole.MetalurgickaDelkaDosazena);
    EXPECT_DOUBLE_EQ(m.Setting.VypKrok, 0.4);
    EXPECT_EQ(m.Material.StoredTlikvidus(), 1515);
    EXPECT_EQ(m.Material.StoredTSolidus(), 1470);
    EXPECT_EQ(m.Material.SkupinaOceli(), 4); // 3.5 to even
    // The slab recomputed its grid for the new size.
    EXPECT_DOUBLE_EQ(m.Slab.dw, 1900.0 / 2 / 19);
    EXPECT_DOUBLE_EQ(m.Slab.dh, 30);
}

TEST(UoEvalue, ChannelsTheListLacksAreSkipped) {
    TModel m(60);
    m.Slab.Width = 1530;
    m.Technology.CastSpeed = 0.9;
    TMessageCapture h;
    TEvalue e(m.Vazby());
    e.ModelToChannels();
    e.FieldToChannels();
    // Nothing beyond the list reached channel 0 (the date) or any other channel.
    EXPECT_NEAR(m.K(0).Aktualni(), AktualniDatumCas(), 0.01);
    EXPECT_EQ(m.K(2).Aktualni(), 0);
    e.ChannelsToModel();
    EXPECT_EQ(m.Slab.Width, 1530);
    EXPECT_EQ(m.Technology.CastSpeed, 0.9);
    // The skipped channels raise no message 889.
    EXPECT_FALSE(h.HasCode(889));
}

// The record keeps 24 m for a metallurgical length never reached and the real length
// wherever it lies; a centre that never solidifies leaves the section without one, however
// deep the other nodes reached.
TEST(UoEvalue, MetallurgicalLengthChannelKeepsTheNeverReachedNumber) {
    struct Pripad {
        const char* co;
        double stred, ostatni, kanal;
    } pripady[] = {
        {"centre at 25.8 m", 25800, 22000, 25.8},
        {"centre never solidifies, the rest at 30 m", 32000, 30000, 24.0},
    };
    for (const Pripad& p : pripady) {
        TModel m;
        m.Pole = frontytest::PoleSeStredem(p.stred, p.ostatni);
        TEvalue(m.Vazby()).ModelToChannels();
        // As the case labels say, a centre at 25800 gives 25.8 on channel 209, while a centre that
        // never solidifies writes 24.0, however far the other nodes reach.
        EXPECT_NEAR(m.K(209).Aktualni(), p.kanal, 1e-9) << p.co;
    }
}

// Read back from a record, where only the number is kept: the never-reached number, to
// the record's millimetre, is never reached; every other number is a reached length.
TEST(UoEvalue, MetallurgicalLengthReadBackKnowsWhetherItWasReached) {
    struct Pripad {
        double kanal;
        bool dosazena;
    } pripady[] = {{24.0, false},  {24.0004, false}, {25.785, true},
                   {24.001, true}, {23.999, true},   {30.47, true}};
    for (const Pripad& p : pripady) {
        TModel m;
        m.Pole = frontytest::PoleSeStredem(20000, 18000);
        m.K(209).SetAktualni(p.kanal);
        TEvalue(m.Vazby()).ChannelsToModel();
        // In every case the length is stored as the channel value in metres times 1000.
        EXPECT_DOUBLE_EQ(m.Pole.MetalurgickaDelka, p.kanal * 1000) << p.kanal;
        // Only values within the record's millimetre of 24 m (24.0 and 24.0004) read back as not
        // reached; 23.999 and 24.001 are a millimetre off and count as reached.
        EXPECT_EQ(m.Pole.MetalurgickaDelkaDosazena, p.dosazena) << p.kanal;
    }
}
