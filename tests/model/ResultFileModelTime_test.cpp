// The model time of an output travels with its result file: the writer puts it on the
// progress line, and the reader gives it back as channel 1 beside the channel record, so
// that what is shown of a stored file can be placed in time.
#include "model/UoEvalue.h"
#include "model/UoFileT.h"

#include "tests/model/EvalueModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zorvida_test;

namespace {

// A 2 x 2 x 2 field after the given progress line, without a channel record.
std::string SouborSPrubehem(const std::string& prubeh) {
    std::string text = prubeh + "\n"
                                "    2    2    2\n"
                                "    10.00000    10.00000    10.00000\n";
    for (int k = 0; k < 2; ++k)
        text += FormatFixed(10.0 * k, 12, 5) + "\n 1500.0 1490.0\n 1480.0 1470.0\n";
    return text;
}

} // namespace

TEST(ResultFileModelTime, ReadingAFileGivesChannelOneTheModelTimeOfItsOutput) {
    // Past a day the record's time of day starts again; the progress line does not.
    for (double cas : {681.8, 90061.2}) {
        TModel m;
        m.Slab.dw = m.Slab.dh = m.Slab.dz = 10;
        m.Pole3D(3, 2, 4, [](int, int, int) { return 1500.0; });
        m.Pole.AktualniCas = cas;
        m.K(Kanal::ModelovyCas).SetAktualni(cas);
        m.K(Kanal::OdlitaDelka).SetAktualni(12.5);
        ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, (m.Slozka / "data").string(), "H1"));
        m.K(Kanal::ModelovyCas).SetFiltrovany(-1.0); // a time shown before
        m.Pole.FileName = m.Pole.FileNameVysledky;
        ASSERT_TRUE(m.Pole.ReadResultFile(m.Channels, m.Slab));
        EXPECT_DOUBLE_EQ(m.K(Kanal::ModelovyCas).Aktualni(), cas);
        EXPECT_DOUBLE_EQ(m.K(Kanal::ModelovyCas).Filtrovany(), cas);
        EXPECT_DOUBLE_EQ(m.K(Kanal::OdlitaDelka).Aktualni(), 12.5);
    }
}

// The channel record keeps the date of its output and the model time: a file read again gives
// channel 0 that date, marked as keeping no time of day, whatever output was shown before;
// the next output of a run has its time again.
TEST(ResultFileModelTime, ReadingAFileGivesChannelZeroItsDateAloneNeverAnEarlierTime) {
    const double den = DenDatumu(2026, 12, 10);
    const double predtim = DenDatumu(2026, 12, 13) + (19 * 3600 + 48 * 60 + 12) / 86400.0;
    const struct {
        const char* co;
        double cas;  // the output's time when its file was written
        double datum; // what reading gives back
    } pripady[] = {
        {"an output of the evening", den + 0.8, den},
        {"an output at midnight", den, den},
        {"an output with no time", 0.0, 0.0},
    };
    for (const auto& p : pripady) {
        TModel m;
        m.Slab.dw = m.Slab.dh = m.Slab.dz = 10;
        m.Pole3D(3, 2, 4, [](int, int, int) { return 1500.0; });
        m.K(Kanal::Cas).SetAktualni(p.cas);
        ASSERT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, (m.Slozka / "data").string(), "H1"));
        m.K(Kanal::Cas).SetAktualni(predtim); // the time of a live output shown before
        m.Pole.FileName = m.Pole.FileNameVysledky;
        ASSERT_TRUE(m.Pole.ReadResultFile(m.Channels, m.Slab)) << p.co;
        EXPECT_DOUBLE_EQ(m.K(Kanal::Cas).Aktualni(), p.datum) << p.co;
        EXPECT_TRUE(m.K(Kanal::Cas).BezCasuDne) << p.co;
        TEvalue evalue(m.Vazby());
        evalue.ModelToChannels();
        EXPECT_FALSE(m.K(Kanal::Cas).BezCasuDne) << p.co << ": a run's output has its time";
    }
}

TEST(ResultFileModelTime, TheProgressLineGivesAModelTimeOnlyWhereItHoldsOne) {
    const struct {
        const char* prubeh;
        std::optional<double> cas;
    } pripady[] = {
        {"          12.5           681.8               7", 681.8},
        {"          12.5             0.0               1", 0.0},
        {"12.5 681.8", 681.8},
        {"12.5", std::nullopt},
        {"12.5 cas 7", std::nullopt},
        {"12.5 -3.0 7", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& p : pripady) {
        TVysledkovySoubor f;
        std::string chyba;
        ASSERT_TRUE(TTemperatureFile::ParseResultText(SouborSPrubehem(p.prubeh), f, chyba))
            << p.prubeh << ": " << chyba;
        EXPECT_EQ(f.ModelovyCas, p.cas) << p.prubeh;
    }
    // A file that gives no model time leaves the channel as it was.
    TModel m;
    m.K(Kanal::ModelovyCas).SetFiltrovany(55.5);
    m.Pole.FileName = (m.Slozka / "data" / "bez.1.DAT").string();
    TVysledkovySoubor f;
    std::string chyba;
    ASSERT_TRUE(TTemperatureFile::ParseResultText(SouborSPrubehem("12.5"), f, chyba)) << chyba;
    ASSERT_TRUE(m.Pole.ReadResultFile(m.Channels, m.Slab, &f));
    EXPECT_EQ(m.K(Kanal::ModelovyCas).Filtrovany(), 55.5);
}
