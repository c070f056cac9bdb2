// The number of a result file runs on across the runs of a session, past 999 and 9999:
// the name the results work writes is the name every reader takes back, with its number.
#include "model/UoJmenoVysledku.h"

#include "EvalueModel.h"
#include "model/UhVysledky.h"
#include "model/UoOstrikList.h"
#include "model/UoStroj.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "support/MessageCapture.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zorvida_test;

namespace {

TEST(ResultNumbers, EveryNumberTheWriterNamesIsReadBack) {
    for (const int n : {1, 9, 10, 999, 1000, 1291, 9999, 10000, 123456, MaxCisloVysledku}) {
        const std::string name = JmenoVysledku("H123", n);
        EXPECT_EQ(CisloVysledku(name, "H123"), n) << name;
        EXPECT_EQ(NazevVysledku("/data", "H123", n).filename().string(), name);
        std::string_view heat;
        int cislo = 0;
        ASSERT_TRUE(RozdelJmenoVysledku(name, heat, cislo)) << name;
        EXPECT_EQ(heat, "H123");
        EXPECT_EQ(cislo, n);
    }
    EXPECT_EQ(JmenoVysledku("000000", 7), "000000.7.DAT");
    // The heat may hold dots; the number is the last part before the extension.
    EXPECT_EQ(CisloVysledku("a..b.1000.DAT", "a..b"), 1000);
    EXPECT_EQ(CisloVysledku("h123.10000.dat", "H123"), 10000);
}

TEST(ResultNumbers, AnyOtherNameIsRefusedWithItsReason) {
    struct TPripad {
        const char* Name;
        const char* Duvod;
    };
    const TPripad pripady[] = {
        {"H123.0.DAT", "má číslo výstupu 0, výstupy se číslují od 1"},
        {"H123.07.DAT", "číslo výstupu začíná nulou"},
        {"H123.2147483648.DAT", "číslo výstupu je větší než 2147483647"},
        {"H123.99999999999999999999.DAT", "číslo výstupu je větší než 2147483647"},
        {"H123..DAT", "nemá číslo výstupu"},
        {"H123.-1.DAT", "nemá číslo výstupu"},
        {"H123.1x.DAT", "nemá číslo výstupu"},
        {"H123.1.CSV", "nemá příponu .DAT"},
        {"H123.1.DAT.bak", "nemá příponu .DAT"},
        {"H124.1.DAT", "je jiné tavby než H123"},
        {"H1234.1.DAT", "je jiné tavby než H123"},
        {"1.DAT", "nemá tvar <tavba>.<číslo>.DAT"},
        {".1.DAT", "nemá tvar <tavba>.<číslo>.DAT"},
        {"sub/H123.2.DAT", "obsahuje složku nebo řídicí znak"},
        {"../H123.1.DAT", "obsahuje složku nebo řídicí znak"},
        {"H123.1.DAT/", "obsahuje složku nebo řídicí znak"},
        {"H123\n.1.DAT", "obsahuje složku nebo řídicí znak"},
    };
    for (const TPripad& p : pripady) {
        std::string duvod;
        EXPECT_EQ(CisloVysledku(p.Name, "H123", &duvod), 0) << p.Name;
        EXPECT_EQ(duvod, p.Duvod) << p.Name;
    }
}

class TTichaNotify : public IKontiNotify {
public:
    void Vysledek() override {}
    void KonecVypoctu() override {}
    void ChybaVypoctu(const std::string&) override {}
    void Ukonceno(TEndReason) override {}
};

// The number on the progress line of a result file's text.
int CisloVSouboru(const std::string& text) {
    std::istringstream radky(text);
    std::string kanaly, prubeh;
    std::getline(radky, kanaly);
    std::getline(radky, prubeh);
    double delka = 0, cas = 0;
    int cislo = 0;
    std::istringstream(prubeh) >> delka >> cas >> cislo;
    return cislo;
}

// Runs on a small grid that carry the session's number on past 999 and past 9999, each
// output writing its result file into the heat's archive: every member has a name the
// readers take back, with the number the file holds.
TEST(ResultNumbers, RunsPast999And9999NameEveryFileByTheRule) {
    constexpr int NW = 2, NH = 2, NZ = 2, Vystupu = 10;
    for (const int predtim : {995, 9995}) {
        SCOPED_TRACE(predtim);
        TModel m(Kanal::Posledni + 1, "cisla");
        m.Slab.nw = NW;
        m.Slab.nh = NH;
        m.Slab.nz = NZ;
        m.Technology.Meltage = "H77";
        m.Setting.OkrajNemenit = true;
        m.Setting.RedeniTisku = 1;
        m.Pole.Reset({NW, NH, NZ, m.Slab.dw, m.Slab.dh, m.Slab.dz, m.Slab.Height}, {}, 0);
        // The outputs of the session's earlier runs.
        m.Pole.cislovypoctu = predtim;
        PocetTisku = 0;
        ZipBusy = false;
        TStroj stroj;
        TOstrikPlan plan;
        TValce valce;
        TTrysky trysky;
        TOkrajVypocet okraj;
        TTichaNotify notify;
        TMessageCapture hlaseni;
        {
            TVysledky v(TVysledkyModel{m.Setting, m.Slab, stroj, m.Mould, m.Chlazeni,
                                       m.Technology, plan, valce, trysky, m.Material},
                        notify);
            v.Priprav(m.Pole, m.Channels, okraj,
                      {(m.Slozka / "data").string(), (m.Slozka / "tmp").string(), "H77", false});
            v.Start();
            std::vector<double> T(NW * NH * NZ, 1200.0), H(T.size(), 1.2e6);
            for (int n = 1; n <= Vystupu; ++n) {
                TOutputData d;
                d.nw = NW;
                d.nh = NH;
                d.nz = NZ;
                d.T = T;
                d.H = H;
                d.AktualniCas = n * 20.0;
                d.Cislo = n;
                v.OnOutput(d);
            }
            v.OnEnd(TEndReason::Stop, "");
            v.Join();
        }
        const fs::path zip = m.Slozka / "data" / "H77.zip";
        std::vector<std::string> names;
        ASSERT_TRUE(ziptest::ZipEntries(zip, names));
        ASSERT_EQ(names.size(), static_cast<std::size_t>(Vystupu));
        for (int i = 0; i < Vystupu; ++i) {
            const int n = predtim + 1 + i;
            const std::string& name = names[static_cast<std::size_t>(i)];
            EXPECT_EQ(CisloVysledku(name, "H77"), n) << name;
            std::string text;
            ASSERT_TRUE(ziptest::ZipReadEntry(zip, name, text));
            EXPECT_EQ(CisloVSouboru(text), n);
        }
        PocetTisku = 0;
    }
}

} // namespace
