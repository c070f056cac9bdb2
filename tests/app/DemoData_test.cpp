// The demo casting case: the first start creates the model database under the program
// folder through the model-database module, the demo data fill it, every model object
// loads it without a message, and the case is physically sound as the model objects
// compute it.
#include "app/UdFIB.h"
#include "model/UoChannel.h"
#include "model/UoFileT.h"
#include "model/UoJet.h"
#include "model/UoMaterial.h"
#include "model/UoMould.h"
#include "model/UoOkraj.h"
#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "support/FirebirdTestSupport.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

// The model objects in the start-up load order.
struct TDemoModel {
    // The members are declared in the order Load fills them. They stay default-built until Load
    // runs.
    TChannels Channels;
    TOstrikPlan OstrikPlan;
    TValce Valce;
    ToJets Jets;
    TMould Mould;
    TTrysky Trysky;
    TSekudarniChlazeni Chlazeni;
    TStroj Stroj;
    TSlab Slab;
    TTechnology Technology;
    ToMaterial Material;

    // The nozzle types need the jets, and the technology needs the cooling and the slab's height,
    // so these load after what they read.
    void Load(TModelDb& db) {
        std::string error;
        EXPECT_TRUE(Channels.LoadFromDB(db));
        // The results of these loaders are not checked here. Any message they raise is captured by
        // SetUpTestSuite and fails EveryLoaderReadsTheCaseWithoutAMessage.
        OstrikPlan.LoadFromDB(db);
        Valce.LoadFromDB(db);
        Jets.LoadFromDB(db);
        Mould.LoadFromDB(db);
        Trysky.LoadFromDB(db, Jets);
        Chlazeni.LoadFromDB(db);
        // error receives the loader's text, so a failed load prints the reason beside the
        // assertion.
        EXPECT_TRUE(Stroj.LoadFromDB(db, &error)) << error;
        EXPECT_TRUE(Slab.LoadFromDB(db, &error)) << error;
        // Technology reads through Chlazeni and the slab's height, so both must already be loaded
        // at this point.
        EXPECT_TRUE(Technology.LoadFromDB(db, Chlazeni, Slab.Height));
        EXPECT_TRUE(Material.LoadFromDB(db));
    }
};

// The program folder, settings, connection and loaded model live in static pointers that are
// created once per suite. Every test therefore sees the same first-start state and the same shared
// model objects.
class DemoDataTest : public ::testing::Test {
protected:
    // One first start for the whole suite: a fresh program folder without settings file
    // and without database.
    static void SetUpTestSuite() {
        folder_ = new TTempFolder;
        UseProcessLockFolder();
        setting_ = new TSetting(folder_->Path());
        {
            // The inner scope ends this capture before the load begins. startMessages_ then holds
            // only the messages of building and connecting the database, and loadMessages_ only
            // those of Load.
            TMessageCapture messages;
            fib_ = new TDMFIB(folder_->Path() / "tmp");
            fib_->Connect({setting_->FIBDatabase, setting_->FIBUser, setting_->FIBPass});
            // The captured list is copied to heap storage because the capture object is destroyed
            // at the end of the scope.
            startMessages_ = new std::vector<std::pair<int, std::string>>(messages.Messages());
        }
        TMessageCapture messages;
        model_ = new TDemoModel;
        model_->Load(fib_->Db());
        loadMessages_ = new std::vector<std::pair<int, std::string>>(messages.Messages());
    }

    static void TearDownTestSuite() {
        // The model is freed before the connection it was loaded from. The folder is freed last,
        // after every object that used its files.
        delete model_;
        delete fib_; // writes nothing back: no saver is registered
        delete setting_;
        delete startMessages_;
        delete loadMessages_;
        delete folder_;
    }

    static TModelDb& Db() { return fib_->Db(); }
    static TDemoModel& M() { return *model_; }

    // Reads every row of a table ordered by ID. A failed select fails the calling test and reports
    // the table name and the error text.
    static TDbRows Rows(const std::string& table) {
        TDbRows rows;
        std::string error;
        EXPECT_TRUE(Db().SelectAll(table, "ID", rows, error)) << table << ": " << error;
        return rows;
    }

    // True when any captured message carries the code; the message text is not looked at.
    static bool HasCode(const std::vector<std::pair<int, std::string>>& list, int code) {
        for (const auto& m : list)
            if (m.first == code)
                return true;
        return false;
    }

    // The nozzle type and circuit of a nozzle row, prepared at the circuit's flow per
    // nozzle and the technology's speed.
    struct TRowState {
        const TTryska* Typ = nullptr;
        const TChladiciOkruh* Okruh = nullptr;
        double PrutokNaTrysku = 0;
        TTryskaState State;
    };
    // The row's experiment and circuit numbers count from 1, so both are shifted to 0-based
    // indices. An unknown nozzle type or an out-of-range circuit returns a state with null
    // pointers, which the callers assert on.
    static TRowState Prepared(const TOstrik& row, double speed) {
        TRowState s;
        s.Typ = M().Trysky.GetItem(row.GetExperiment() - 1);
        const int circuit = row.GetOkruh() - 1;
        if (!s.Typ || circuit < 0 || circuit >= M().Chlazeni.GetNCircle())
            return s;
        s.Okruh = &M().Chlazeni.GetItem(circuit);
        // The circuit's flow is split evenly over its nozzles: 60 over 20 nozzles gives 3. The
        // range test compares this value with the type's MinPrutok and MaxPrutok.
        s.PrutokNaTrysku = s.Okruh->GetPrutok() / s.Okruh->PocetTrysek;
        s.State = s.Typ->Prepare(s.PrutokNaTrysku, speed, s.Okruh->GetKorekce());
        return s;
    }

    // The boundary maps of the demo case on a field at one temperature throughout.
    static std::unique_ptr<TOkrajVypocet> Maps(double teplota) {
        const TSlab& s = M().Slab;
        TTemperatureFile pole;
        // The field takes the slab's counts and spacings, with the meniscus the mould gives at the
        // technology's level. Every node then gets the same temperature, so the maps depend on
        // that temperature alone.
        pole.Reset({s.nw, s.nh, s.nz, s.dw, s.dh, s.dz, s.Height}, {},
                   M().Mould.GetHladina(M().Technology.Level));
        for (int k = 0; k < s.nz; ++k)
            for (int j = 0; j < s.nh; ++j)
                for (int i = 0; i < s.nw; ++i)
                    pole.SetT(i, j, k, teplota);
        auto okraj = std::make_unique<TOkrajVypocet>();
        // A failed Compute fails the calling test, but the object is still returned and its maps
        // are still read.
        EXPECT_TRUE(okraj->Compute({s,
                                    M().Stroj,
                                    M().Mould,
                                    M().Chlazeni,
                                    M().Technology,
                                    M().OstrikPlan,
                                    M().Valce,
                                    M().Trysky,
                                    pole,
                                    false,
                                    {}}));
        return okraj;
    }
    // Slice of a position along the strand (mm from the top of the mould).
    static int Slice(double z) {
        // Rounds the distance below the level to the nearest whole slice: with level 100 and dz
        // 18, z 1000 gives 900 / 18 = slice 50.
        return static_cast<int>(std::lround((z - M().Technology.Level) / M().Slab.dz));
    }
    // The last row with nozzles of a face.
    static const TOstrik* LastNozzleRow(TSideType face) {
        // Every row is scanned, so the last row with nozzles wins even when dry rows lie between.
        // The result is null when the face has no nozzle row.
        const TOstrik* last = nullptr;
        for (int r = 0; r < M().OstrikPlan.GetCount(face); ++r)
            if (M().OstrikPlan.GetItem(r, face).GetPocetTrysek() > 0)
                last = &M().OstrikPlan.GetItem(r, face);
        return last;
    }

    static TTempFolder* folder_;
    static TSetting* setting_;
    static TDMFIB* fib_;
    static TDemoModel* model_;
    static std::vector<std::pair<int, std::string>>* startMessages_;
    static std::vector<std::pair<int, std::string>>* loadMessages_;
};

TTempFolder* DemoDataTest::folder_ = nullptr;
TSetting* DemoDataTest::setting_ = nullptr;
TDMFIB* DemoDataTest::fib_ = nullptr;
TDemoModel* DemoDataTest::model_ = nullptr;
std::vector<std::pair<int, std::string>>* DemoDataTest::startMessages_ = nullptr;
std::vector<std::pair<int, std::string>>* DemoDataTest::loadMessages_ = nullptr;

// The three faces that every per-face test walks.
const TSideType Faces[] = {MalyR, VelkyR, Bok};

TEST_F(DemoDataTest, FirstStartCreatesTheDatabaseUnderTheProgramFolderWithTheDemoCase) {
    // The first start is expected to create the database at db/DolmiraZPO.fdb under the temporary
    // program folder, and the settings must name that path.
    const auto expected = folder_->Path() / "db" / "DolmiraZPO.fdb";
    EXPECT_EQ(std::filesystem::path(setting_->FIBDatabase), expected);
    EXPECT_TRUE(std::filesystem::exists(expected));
    EXPECT_TRUE(fib_->Connected());
    EXPECT_TRUE(HasCode(*startMessages_, 707)); // created
    EXPECT_TRUE(HasCode(*startMessages_, 706)); // connected
    // None of these codes may appear among the start-up messages.
    for (int failure : {511, 514, 705, 708})
        EXPECT_FALSE(HasCode(*startMessages_, failure)) << failure;
}

TEST_F(DemoDataTest, EveryTableTheModelLoadsHoldsTheCase) {
    // Each table is paired with the least row count the case must hold. The counts are lower
    // bounds, so extra rows pass.
    const std::pair<const char*, std::size_t> tables[] = {
        {"KANALY", 494},      {"EXPERIMENT_TRYSKY", 2},
        {"TRYSKY_VR", 2},     {"TRYSKY_MR", 2},
        {"TRYSKY_BOK", 2},    {"VALCE_VR", 2},
        {"VALCE_MR", 2},      {"VALCE_BOK", 1},
        {"MATERIAL", 3},      {"PRASKY", 1},
        {"KRYSTALIZATOR", 1}, {"KRYSTALIZATOR_ROZ", 20},
        {"TRYSKY", 2},        {"SEKUNDAR", 13},
        {"STROJ", 1},         {"SEGMENTY", 2},
        {"ROZMER", 1},        {"TECHNOLOGIE", 1},
        {"TOCEL", 1},         {"CHLADICIKRIVKA", 13},
        {"PREHRATI", 1}};
    for (const auto& [table, least] : tables)
        EXPECT_GE(Rows(table).size(), least) << table;
    // The mould reads each distribution type 1..4 at the rows 1..5.
    std::set<std::pair<std::int64_t, std::int64_t>> typAPoradi;
    // Collects the (TYP, PORADI) pairs, so that any pair missing from the 4 × 5 grid is reported
    // by its type and row.
    for (const TDbRow& r : Rows("KRYSTALIZATOR_ROZ"))
        typAPoradi.insert({r.GetInt("TYP"), r.GetInt("PORADI")});
    for (int t = 1; t <= 4; ++t)
        for (int r = 1; r <= 5; ++r)
            EXPECT_TRUE(typAPoradi.count({t, r})) << "type " << t << " row " << r;
}

TEST_F(DemoDataTest, EveryLoaderReadsTheCaseWithoutAMessage) {
    // Every message a loader raised is a failure of its own, reported with its code and text.
    for (const auto& [code, text] : *loadMessages_)
        ADD_FAILURE() << code << " " << text;
    EXPECT_EQ(M().Channels.NMaxKanaly(), 494);
    for (TSideType face : Faces) {
        EXPECT_GT(M().OstrikPlan.GetCount(face), 0) << face;
        EXPECT_GT(M().Valce.GetCount(face), 0) << face;
    }
    EXPECT_GT(M().Jets.NuJets(), 0);
    // Every jet the loader read must have a usable profile.
    for (int i = 0; i < M().Jets.NuJets(); ++i)
        EXPECT_TRUE(M().Jets.GetItem(i)->ProfilUsable()) << i;
    EXPECT_TRUE(M().Mould.LoadedFromDb);
    EXPECT_GT(M().Trysky.NuTrysek(), 0);
    for (int i = 0; i < M().Trysky.NuTrysek(); ++i) {
        const TTryska& t = *M().Trysky.GetItem(i);
        EXPECT_GE(t.PocetExperimentu, 2) << t.Tryska;
        // Each nozzle type has at least two experiments, and every experiment slot points to a
        // jet.
        for (int s = 0; s < t.PocetExperimentu; ++s)
            EXPECT_NE(t.Jet(s), nullptr) << t.Tryska << " slot " << s;
    }
    // The loaded cooling has as many circuits as TSekudarniChlazeni::PocetOkruhu.
    EXPECT_EQ(M().Chlazeni.GetNCircle(), TSekudarniChlazeni::PocetOkruhu);
    EXPECT_GT(M().Stroj.NSegmentu, 0);
    EXPECT_TRUE(M().Technology.LoadedFromDB());
    EXPECT_TRUE(M().Material.LoadedFromDB());
    // The technology's cooling curve was loaded with it.
    EXPECT_GT(M().Chlazeni.NuChladiciKrivka, 0);
    EXPECT_GT(M().Chlazeni.GetKrivkaV(0, 0), 0.0);
}

TEST_F(DemoDataTest, ChannelsCarryTheQuantitiesOfTheModelChannelMapping) {
    std::set<std::string> zkratky;
    // Channels are read by 0-based position while their IDs run from 1, so position n must carry
    // ID n + 1. Short names must be unique across all channels.
    for (int n = 0; n < M().Channels.NMaxKanaly(); ++n) {
        const TChannel& c = M().Channels.GetItem(n);
        EXPECT_EQ(c.ID, n + 1);
        EXPECT_FALSE(c.Nazev.empty()) << n;
        EXPECT_TRUE(zkratky.insert(c.Zkratka).second) << "short name twice: " << c.Zkratka;
        EXPECT_LT(c.Minimum, c.Maximum) << n;
        EXPECT_TRUE(c.Standard >= c.Minimum && c.Standard <= c.Maximum) << n;
        // Nwidth must be at least Ndec + 2, for example 5 when Ndec is 3.
        EXPECT_GT(c.Nwidth, c.Ndec + 1) << n;
        // Barva indexes BarvyKanalu, so it must lie inside that table.
        EXPECT_TRUE(c.Barva >= 0 && c.Barva < static_cast<int>(BarvyKanalu.size())) << n;
    }
    // A sample of every kind of mapped quantity: the unit says which one a number carries.
    const std::pair<int, const char*> units[] = {{1, "s"},
                                                 {2, "m"},
                                                 {4, "mm"},
                                                 {5, "°C"},
                                                 {51, "°C"},
                                                 {56, "l/min"},
                                                 {74, "l/min"},
                                                 {86, "l/min"},
                                                 {88, "MPa"},
                                                 {99, "MPa"},
                                                 {100, "m/min"},
                                                 {104, "mm"},
                                                 {105, "mm"},
                                                 {119, "%"},
                                                 {136, "%"},
                                                 {137, "°C"},
                                                 {140, "°C"},
                                                 {144, "K"},
                                                 {148, "W"},
                                                 {152, "W/m²"},
                                                 {157, "W/m²K"},
                                                 {209, "m"},
                                                 {231, "%"},
                                                 {299, "°C"},
                                                 {313, "mm"},
                                                 {322, "s"},
                                                 {324, "kJ"},
                                                 {325, "%"},
                                                 {338, "kJ"},
                                                 {352, "%"},
                                                 {357, "t"},
                                                 {430, "kJ"},
                                                 {450, "mm"},
                                                 {455, "s"},
                                                 {456, "s"},
                                                 {459, "°C"},
                                                 {460, "mm/min^0.5"},
                                                 {461, "m"},
                                                 {469, "°C"},
                                                 {493, "%"}};
    // These numbers are GetItem positions; by the loop above, the ID of each is one higher.
    for (const auto& [n, unit] : units)
        EXPECT_EQ(M().Channels.GetItem(n).Jednotka, unit) << "channel " << n;
    // The composition runs C .. H in the mapping's order.
    EXPECT_EQ(M().Channels.GetItem(119).Zkratka, "C");
    EXPECT_EQ(M().Channels.GetItem(124).Zkratka, "Cr");
    EXPECT_EQ(M().Channels.GetItem(136).Zkratka, "H");
    // Numbers no quantity uses are reserves.
    for (int n : {6, 49, 101, 339, 478})
        EXPECT_EQ(M().Channels.GetItem(n).Nazev, "Rezerva " + std::to_string(n));
}

TEST_F(DemoDataTest, MouldHeatBalanceGivesTypicalSlabMouldFluxes) {
    TMould mould;
    // A fresh mould is loaded, so ComputeToky leaves the shared model's mould unchanged.
    mould.LoadFromDB(Db());
    const TTechnology& t = M().Technology;
    // The fluxes are computed for the slab's cross-section, the mould height and the level. Each
    // of the four must lie between 1.0e6 and 2.5e6.
    mould.ComputeToky({M().Slab.Width, M().Slab.Height, M().Stroj.CrystHeight, t.Level});
    for (double flux : {mould.mQMR, mould.mQVR, mould.mQPr, mould.mQLv}) {
        EXPECT_GE(flux, 1.0e6);
        EXPECT_LE(flux, 2.5e6);
    }
    // A slab mould of this size takes some 3 to 6 MW out of the strand.
    EXPECT_GT(mould.Qcelkovy, 3.0e6);
    EXPECT_LT(mould.Qcelkovy, 6.0e6);
    // With the demo's level, the meniscus comes out at exactly 100.
    EXPECT_DOUBLE_EQ(mould.GetHladina(t.Level), 100.0);
    // Oscillation: a negative strip time of about a tenth of a second, no message.
    TMessageCapture messages;
    const double tstrip = mould.GetTstrip(t.CastSpeed);
    EXPECT_GT(tstrip, 0.05);
    EXPECT_LT(tstrip, 0.3);
    EXPECT_FALSE(messages.HasCode(342));
}

TEST_F(DemoDataTest, MouldMapsFitTheMeshAndFallAlongTheMould) {
    TMould mould;
    // A separate mould again, so the maps computed here leave the shared model's mould unchanged.
    mould.LoadFromDB(Db());
    const TSlab& s = M().Slab;
    const double hladina = mould.GetHladina(M().Technology.Level);
    mould.ComputeToky({s.Width, s.Height, M().Stroj.CrystHeight, M().Technology.Level});
    TTemperatureFile pole;
    pole.Reset({s.nw, s.nh, s.nz, s.dw, s.dh, s.dz, s.Height}, {}, hladina);
    // The mould grid repeats the slab's mesh and meniscus, so the maps line up with pole's slices.
    const TMouldGrid grid{s.nw,   s.nh, s.dw, s.dh, s.dz, s.Width, s.Height, M().Stroj.CrystHeight,
                          hladina};
    ASSERT_NO_THROW(mould.ComputeRozlozeni(grid, pole));
    ASSERT_GT(mould.PocetRezu, 10);
    // More than ten maps are required, and at most nz + 1.
    EXPECT_LE(mould.PocetRezu, s.nz + 1);
    for (TSideType f : Faces) {
        const auto& toky = mould.MapaToku[f];
        // The top is read at map row 1 and the bottom at the last row, both at node 0. The top
        // must carry the larger flux.
        const double nahore = toky[1][0];
        const double dole = toky[static_cast<std::size_t>(mould.PocetRezu) - 1][0];
        EXPECT_GT(nahore, dole) << f;
        // Peak flux below the meniscus of a slab mould: 1.5 to 5 MW/m².
        EXPECT_GT(nahore, 1.5e6) << f;
        EXPECT_LT(nahore, 5.0e6) << f;
        for (const auto& rez : mould.MapaAlfa[f])
            for (double alfa : rez)
                EXPECT_GT(alfa, 0.0) << f;
    }
}

TEST_F(DemoDataTest, NozzleTypesGiveSprayCoefficientsAtTheCircuitFlows) {
    // A fixed speed of 1.0 and a surface of 900 make the check independent of the technology's
    // values.
    const double speed = 1.0, surface = 900.0;
    for (TSideType face : Faces) {
        for (int r = 0; r < M().OstrikPlan.GetCount(face); ++r) {
            const TOstrik& row = M().OstrikPlan.GetItem(r, face);
            // A dry row has no nozzle type to prepare, so it is skipped.
            if (row.GetPocetTrysek() <= 0)
                continue;
            const TRowState s = Prepared(row, speed);
            ASSERT_NE(s.Typ, nullptr) << "face " << face << " row " << r;
            ASSERT_NE(s.Okruh, nullptr) << "face " << face << " row " << r;
            // The circuit feeds its nozzles within the flows the type was measured at.
            EXPECT_GE(s.PrutokNaTrysku, s.Typ->MinPrutok - 1e-9) << s.Typ->Tryska;
            EXPECT_LE(s.PrutokNaTrysku, s.Typ->MaxPrutok + 1e-9) << s.Typ->Tryska;
            const double alfa = s.Typ->GetAlfa(s.State, 0.0, 0.0, surface);
            EXPECT_GE(alfa, 100.0) << "face " << face << " row " << r;
            EXPECT_LE(alfa, 2000.0) << "face " << face << " row " << r;
        }
    }
}

TEST_F(DemoDataTest, SprayFootprintsCoverTheZoneBelowTheMould) {
    const TSlab& slab = M().Slab;
    const double speed = M().Technology.CastSpeed;
    for (TSideType face : Faces) {
        // Nodes the boundary conditions lay a footprint on: the half width of a wide face,
        // half the thickness either side of the centre of the narrow side.
        const int n = face == Bok ? slab.nh / 2 : slab.nw;
        const double d = face == Bok ? slab.dh : slab.dw;
        // Coverage starts at the mould's bottom. Each nozzle row's footprint must begin no lower
        // than where the earlier footprints end.
        double coveredTo = M().Stroj.CrystHeight;
        int nozzleRows = 0;
        for (int r = 0; r < M().OstrikPlan.GetCount(face); ++r) {
            const TOstrik& row = M().OstrikPlan.GetItem(r, face);
            // Every row position must lie below the top, at a z above 0.
            ASSERT_GT(row.GetZ(), 0.0);
            if (row.GetPocetTrysek() <= 0) {
                // a dry position ends the sprayed zone: it lies behind the last footprint
                EXPECT_GT(row.GetZ(), coveredTo) << "face " << face;
                continue;
            }
            ++nozzleRows;
            const TRowState s = Prepared(row, speed);
            ASSERT_NE(s.Typ, nullptr);
            EXPECT_LE(row.GetZ() + s.State.OmezeniZ1, coveredTo)
                << "gap before row " << r << " of face " << face;
            // Coverage grows to the end of the row's footprint but never shrinks: covered to 5000,
            // a row at 4800 reaching 150 further still leaves 5000.
            coveredTo = std::max(coveredTo, row.GetZ() + s.State.OmezeniZ2);
            // Every node b across the face, at spacing d, must get a positive coefficient from the
            // row's footprint.
            for (int b = 0; b < n; ++b)
                EXPECT_GT(s.Typ->GetAlfa(s.State, b * d, 0.0, 900.0), 0.0)
                    << "face " << face << " row " << r << " node " << b;
        }
        // Each face must have more than five nozzle rows, so the coverage checks above ran over a
        // real spray plan.
        EXPECT_GT(nozzleRows, 5) << face;
    }
}

// From the mould exit to the last spray row every slice of each wide face is sprayed, at
// the centre and over the middle half of the width, with the coefficients of slab spray
// cooling, for surface temperatures over the whole range of a slab caster's spray zones.
TEST_F(DemoDataTest, SprayCoefficientsOfTheWideFacesStayInTheSlabCoolingRange) {
    const TSlab& slab = M().Slab;
    // The checks start one slice below the slice of the mould's bottom.
    const int kOd = Slice(M().Stroj.CrystHeight) + 1;
    // The mesh spans half the width, so nodes up to a quarter of the width cover the middle half
    // of the slab. Width 1530 with dw 15 gives 25 + 1 = 26 nodes.
    const int uzlu = static_cast<int>(slab.Width / 4 / slab.dw) + 1;
    for (double teplota : {850.0, 1000.0, 1150.0}) {
        const auto okraj = Maps(teplota);
        for (TSideType face : {MalyR, VelkyR}) {
            const TOstrik* last = LastNozzleRow(face);
            ASSERT_NE(last, nullptr);
            const int kDo = Slice(last->GetZ());
            // At least 500 slices must lie between the two ends, so the check spans a long stretch
            // of the spray zone.
            ASSERT_GT(kDo, kOd + 500);
            // ASSERT ends the test at the first node out of range, so one bad map gives one
            // report, not thousands.
            for (int k = kOd; k <= kDo; ++k) {
                for (int i = 0; i < uzlu; ++i) {
                    const double alfa = okraj->PoleAlfa[face][static_cast<std::size_t>(k)]
                                                       [static_cast<std::size_t>(i)];
                    ASSERT_GE(alfa, 100.0)
                        << teplota << " °C, face " << face << " slice " << k << " node " << i;
                    ASSERT_LE(alfa, 2000.0)
                        << teplota << " °C, face " << face << " slice " << k << " node " << i;
                }
            }
        }
    }
}

// Behind the footprint of the last spray row of a face no spray coefficient is laid, and
// from the dry position on the ambient is the air: the strand cools by radiation alone.
TEST_F(DemoDataTest, RadiationAloneActsBelowTheLastSprayRow) {
    const TSlab& slab = M().Slab;
    const auto okraj = Maps(1000.0);
    for (TSideType face : Faces) {
        const TOstrik* last = LastNozzleRow(face);
        ASSERT_NE(last, nullptr);
        // The footprint of the last nozzle row is prepared at the casting speed, like the maps
        // themselves.
        const TRowState s = Prepared(*last, M().Technology.CastSpeed);
        ASSERT_NE(s.Typ, nullptr);
        // the footprint's last row, one slice of rounding allowed
        const int kStopa = Slice(last->GetZ() + s.State.OmezeniZ2) + 1;
        // The last dry row found marks the start of air cooling. It must lie below the last nozzle
        // row.
        double suchaZ = 0;
        for (int r = 0; r < M().OstrikPlan.GetCount(face); ++r)
            if (M().OstrikPlan.GetItem(r, face).GetPocetTrysek() <= 0)
                suchaZ = M().OstrikPlan.GetItem(r, face).GetZ();
        ASSERT_GT(suchaZ, last->GetZ()) << "face " << face;
        const int kSucha = Slice(suchaZ);
        // The dry slice must come after the footprint's last slice, so the two checks below cover
        // different stretches.
        ASSERT_GT(kSucha, kStopa) << "face " << face;
        const std::size_t uzlu = static_cast<std::size_t>(face == Bok ? slab.nh : slab.nw);
        // Every slice after the footprint to the mesh end must carry zero on every node of the
        // face: nh nodes on the narrow side, nw on the wide faces.
        for (int k = kStopa + 1; k < slab.nz; ++k) {
            const auto& rez = okraj->PoleAlfa[face][static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i < uzlu; ++i)
                ASSERT_EQ(rez[i], 0.0) << "face " << face << " slice " << k << " node " << i;
        }
        // From the dry slice on, the ambient must equal Chlazeni.Tokoli exactly.
        for (int k = kSucha; k < slab.nz; ++k)
            ASSERT_EQ(okraj->Tokoli(face)[static_cast<std::size_t>(k)], M().Chlazeni.Tokoli)
                << "face " << face << " slice " << k;
        // and the sprayed slices before have the water around them
        EXPECT_EQ(okraj->Tokoli(face)[static_cast<std::size_t>(Slice(last->GetZ()))],
                  M().Chlazeni.Tvody);
    }
    // Tokoli above Tvody is what lets the two ambient checks tell air from water.
    EXPECT_GT(M().Chlazeni.Tokoli, M().Chlazeni.Tvody);
}

TEST_F(DemoDataTest, SecondaryCoolingUsesATypicalSpecificWaterAmount) {
    double flow = 0; // l/min
    for (int c = 0; c < M().Chlazeni.GetNCircle(); ++c) {
        const TChladiciOkruh& okruh = M().Chlazeni.GetItem(c);
        EXPECT_GT(okruh.GetPrutok(), 0.0) << c;
        EXPECT_GT(okruh.PocetTrysek, 0) << c;
        // Each circuit's flow must lie within its own minimum and maximum.
        EXPECT_LE(okruh.MinPrutok, okruh.GetPrutok()) << c;
        EXPECT_GE(okruh.MaxPrutok, okruh.GetPrutok()) << c;
        flow += okruh.GetPrutok();
    }
    const TSlab& s = M().Slab;
    // Cross-section in m² times speed times density at 20 °C gives kg/min. For example, 1.53 ×
    // 0.25 × 1.0 × 7850 ≈ 3003 kg/min, so 2000 l/min of water is about 0.67 l/kg.
    const double steel = s.Width / 1000 * s.Height / 1000 * M().Technology.CastSpeed *
                         M().Material.GetHustota(20.0); // kg/min
    const double specific = flow / steel;               // l/kg
    EXPECT_GT(specific, 0.4);
    EXPECT_LT(specific, 1.5);
}

TEST_F(DemoDataTest, CoolingCurveGivesTheCircuitFlowsAtTheCastingSpeed) {
    // A separate cooling object keeps LoadKrivka off the shared model.
    TSekudarniChlazeni chlazeni;
    chlazeni.LoadFromDB(Db());
    TMessageCapture messages;
    ASSERT_TRUE(chlazeni.LoadKrivka(Db(), M().Chlazeni.NuChladiciKrivka, M().Slab.Height));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(chlazeni.NuChladiciKrivka, M().Chlazeni.NuChladiciKrivka);
    for (int c = 0; c < chlazeni.GetNCircle(); ++c) {
        const double prutok = chlazeni.GetItem(c).GetPrutok();
        // A relative tolerance of 1e-6, with a tiny absolute floor, compares the curve's flow with
        // the loaded one.
        EXPECT_NEAR(chlazeni.GetPrutokDleKrivky(c, M().Technology.CastSpeed), prutok,
                    1e-6 * prutok + 1e-9)
            << "circuit " << c + 1;
        // faster casting takes more water
        EXPECT_GT(chlazeni.GetPrutokDleKrivky(c, 1.3), prutok) << "circuit " << c + 1;
    }
}

TEST_F(DemoDataTest, TechnologyCastsWithATypicalSuperheatAndItsTableSpeed) {
    TTechnology& t = M().Technology;
    EXPECT_GT(t.Level, 0.0);
    EXPECT_GT(t.CastSpeed, 0.0);
    TMessageCapture messages;
    // This loads the superheat table into the shared technology object, and tests that run later
    // see it.
    ASSERT_TRUE(t.LoadPrehrati(Db(), M().Slab.Height, M().Material.SkupinaOceli()));
    const double tl = M().Material.GetTlikvidus();
    // The superheat is taken at the steel's liquidus. The speed the table gives for it must match
    // the technology's speed within 0.1.
    const double superheat = t.GetPrehrati(tl);
    EXPECT_GE(superheat, 15.0);
    EXPECT_LE(superheat, 40.0);
    EXPECT_NEAR(t.GetRychlostDlePrehrati(superheat), t.CastSpeed, 0.1);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DemoDataTest, MachineHoldsItsSegmentsAndRolls) {
    const TStroj& stroj = M().Stroj;
    const double delka = stroj.GetDelka();
    // The first segment is the mould, from 0 to the mould height. Each later segment must start
    // exactly where the previous one ends and stay within the machine's length.
    EXPECT_DOUBLE_EQ(stroj.KotaStart[0], 0.0);
    EXPECT_DOUBLE_EQ(stroj.KotaEnd[0], stroj.CrystHeight);
    for (int i = 0; i < stroj.NSegmentu; ++i) {
        EXPECT_LT(stroj.KotaStart[i], stroj.KotaEnd[i]) << i;
        EXPECT_LE(stroj.KotaEnd[i], delka) << i;
        if (i > 0) {
            EXPECT_DOUBLE_EQ(stroj.KotaStart[i], stroj.KotaEnd[i - 1]) << i;
        }
    }
    for (TSideType face : Faces) {
        // Each face's rolls must lie strictly in ascending order below the mould and stay within
        // the machine.
        double previous = stroj.CrystHeight;
        for (int r = 0; r < M().Valce.GetCount(face); ++r) {
            const TValec& v = M().Valce.GetItem(r, face);
            EXPECT_GT(v.GetZ(), previous) << "face " << face << " roll " << r;
            EXPECT_LT(v.GetZ(), delka);
            EXPECT_GT(v.GetQtok(), 0.0);
            previous = v.GetZ();
        }
    }
}

TEST_F(DemoDataTest, SlabMeshSpansTheMachineBelowTheMeniscus) {
    const TSlab& s = M().Slab;
    EXPECT_DOUBLE_EQ(s.Width, 1530.0);
    EXPECT_DOUBLE_EQ(s.Height, 250.0);
    // The width mesh spans half the width, the thickness mesh the full height, and the length mesh
    // the strand from the level to the machine's end.
    EXPECT_NEAR((s.nw - 1) * s.dw, s.Width / 2, 1e-6);
    EXPECT_NEAR((s.nh - 1) * s.dh, s.Height, 1e-6);
    EXPECT_NEAR((s.nz - 1) * s.dz, s.delka, 1e-6);
    EXPECT_NEAR(s.delka, M().Stroj.GetDelka() - M().Technology.Level, 1e-6);
    EXPECT_GE(s.dz, 16.0);
    EXPECT_LE(s.dz, 20.0);
    // The stored spacings are what the counts give.
    TSlab again = s;
    // ComputeGrid on a copy recomputes the spacings from the counts, and the result must reproduce
    // the stored spacings.
    ASSERT_TRUE(again.ComputeGrid());
    EXPECT_NEAR(again.dz, s.dz, 1e-9);
    EXPECT_NEAR(again.dw, s.dw, 1e-9);
}

TEST_F(DemoDataTest, EveryGradeLoadsWithIdsDataMatchingItsComposition) {
    for (const TDbRow& row : Rows("MATERIAL")) {
        // Each grade is loaded by its number and must return its row's ID without raising a
        // message.
        const int znacka = static_cast<int>(row.GetInt("CISELNAJKST"));
        ToMaterial m;
        TMessageCapture messages;
        EXPECT_EQ(m.LoadZnacka(Db(), znacka), row.GetInt("ID")) << znacka;
        EXPECT_TRUE(messages.Messages().empty()) << znacka;
        ASSERT_TRUE(m.IDSYes()) << znacka;
        // Each table must hold more than a hundred temperature rows.
        EXPECT_GT(m.Nteplot(), 100);
        // The IDS liquidus and solidus agree with the model's formulas for the nominal
        // composition of the grade.
        m.CopySlozeniIDS();
        EXPECT_NEAR(m.TlikvidusIDS(), m.GetTlikvidus(), 0.1) << znacka;
        EXPECT_NEAR(m.TSolidusIDS(), m.GetTSolidus(), 0.1) << znacka;
        // Row 0 is the reader's copy of the lowest row at 0 °C.
        for (int i = 1; i <= m.Nteplot(); ++i) {
            // Row 1 may equal row 0, but every later temperature must rise strictly. The enthalpy
            // never falls.
            ASSERT_GE(m.GetTabTeplota(i), m.GetTabTeplota(i - 1)) << znacka << " row " << i;
            if (i > 1) {
                ASSERT_GT(m.GetTabTeplota(i), m.GetTabTeplota(i - 1)) << znacka << " row " << i;
            }
            ASSERT_GE(m.GetTabEntalpie(i), m.GetTabEntalpie(i - 1)) << znacka << " row " << i;
        }
        // Density, conductivity and enthalpy are checked near room temperature and in the melt
        // against common steel values.
        EXPECT_NEAR(m.GetHustota(20.0), 7850.0, 50.0) << znacka;
        EXPECT_NEAR(m.GetHustota(1560.0), 7000.0, 80.0) << znacka;
        EXPECT_GT(m.GetVodivost(20.0), 35.0) << znacka;
        EXPECT_LT(m.GetVodivost(20.0), 55.0) << znacka;
        EXPECT_NEAR(m.GetVodivost(1000.0), 29.0, 3.0) << znacka;
        // Enthalpy of the melt at 1600 °C over 0 °C: about 1.2 to 1.4 MJ/kg.
        EXPECT_GT(m.GetEntalpie(1600.0), 1.15e6) << znacka;
        EXPECT_LT(m.GetEntalpie(1600.0), 1.45e6) << znacka;
    }
}

TEST_F(DemoDataTest, CurrentSteelIsAHeatWithinItsGradeRanges) {
    ToMaterial m;
    ASSERT_TRUE(m.LoadFromDB(Db()));
    TMessageCapture messages;
    // The current steel's own grade is loaded again before CheckSlozeni, and any message raised
    // from here on fails the test.
    ASSERT_GT(m.LoadZnacka(Db(), m.Znacka()), 0);
    m.CheckSlozeni();
    for (const auto& [code, text] : messages.Messages())
        ADD_FAILURE() << code << " " << text;
    EXPECT_EQ(m.Nazev(), "S235JR");
}

// The calculation takes the steel's properties from the composition formulas; their latent
// heat falls with the square of the manganese content and is that of a carbon steel
// (250 to 290 kJ/kg) only up to about 1 % Mn. The current heat lies in that range.
TEST_F(DemoDataTest, CurrentSteelHasTheLatentHeatOfACarbonSteel) {
    ToMaterial m;
    ASSERT_TRUE(m.LoadFromDB(Db()));
    // Without IDS data the properties come from the composition formulas, which the lines below
    // recompute.
    EXPECT_FALSE(m.IDSYes());
    const double c = m.Prvek(TPrvek::C), mn = m.Prvek(TPrvek::Mn);
    // With 0.15 C and 0.5 Mn: 253.38 − 8.709 + 68.465 − 0.2835 − 0.0018 − 31.4425 ≈ 281.41, times
    // 1000 gives about 281.4e3 J/kg.
    const double latentni =
        1000 * (253.38 - 58.06 * c + 136.93 * mn - 3.78 * c * mn - 0.08 * c * c - 125.77 * mn * mn);
    EXPECT_NEAR(m.ComputeLatentni(), latentni, 1e-6);
    EXPECT_GE(latentni, 250e3);
    EXPECT_LE(latentni, 290e3);
    // The enthalpy the solver gets rises by the latent heat over the mushy zone.
    const double tl = m.GetTlikvidus(), ts = m.GetTSolidus();
    // The rise over the mushy zone must exceed the latent heat. It must stay below the latent heat
    // plus 850 J/(kg·K) times the width of the zone, tl − ts.
    const double skok = m.GetEntalpie(tl) - m.GetEntalpie(ts);
    EXPECT_GT(skok, latentni);
    EXPECT_LT(skok, latentni + 850.0 * (tl - ts));
}

} // namespace
