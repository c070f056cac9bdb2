// The files of the system are the same on a Czech desktop as in the C locale: the channel
// record, a result file, the restart file, the settings file and an exported workbook are
// written once with the process in the C locale and once in cs_CZ.UTF-8 (the C library's
// printf and strtod then use a decimal comma, as Qt sets them from a Czech desktop), and
// compared byte for byte.
#include "app/UFCSVwork.h"
#include "model/UoFileCSV.h"
#include "platform/IniStore.h"
#include "platform/Workbook.h"
#include "platform/ZipReader.h"
#include "tests/model/EvalueModel.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace zorvida_test;

namespace {

using TObsahy = std::map<std::string, std::string>; // file or workbook member -> its bytes

std::string Precti(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where two texts part: a few characters of each from there; empty when they are the same.
std::string Rozdil(const std::string& a, const std::string& b) {
    if (a == b)
        return {};
    const std::size_t i = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const std::size_t od = i < 20 ? 0 : i - 20;
    return "at " + std::to_string(i) + ": \"" + a.substr(od, 40) + "\" / \"" + b.substr(od, 40) +
           "\"";
}

// The text with the program folder, which each writing has its own of, named alike.
std::string BezSlozky(std::string text, const std::string& slozka) {
    for (std::size_t i = text.find(slozka); i != std::string::npos; i = text.find(slozka, i + 1))
        text.replace(i, slozka.size(), "{program}");
    return text;
}

// The process locale of a desktop: the C library's, as Qt sets it from the environment,
// and Qt's default one. The one before is back at the end.
class TLocaleProcesu {
public:
    TLocaleProcesu() : c_(std::setlocale(LC_ALL, nullptr)), qt_(QLocale()) {}
    ~TLocaleProcesu() {
        std::setlocale(LC_ALL, c_.c_str());
        QLocale::setDefault(qt_);
    }
    TLocaleProcesu(const TLocaleProcesu&) = delete;
    TLocaleProcesu& operator=(const TLocaleProcesu&) = delete;

    bool Nastav(const char* jmeno, const QLocale& qt) {
        if (!std::setlocale(LC_ALL, jmeno))
            return false;
        QLocale::setDefault(qt);
        return true;
    }

private:
    std::string c_;
    QLocale qt_;
};

// A small casting case with fractions everywhere: a field cooling along the strand and
// across the thickness, a speed, a superheat, a flow.
void MalyPripad(TModel& m) {
    m.Slab.Width = 1530;
    m.Slab.Height = 250;
    m.Slab.delka = 3900;
    m.Slab.nodeyes = true;
    m.Slab.nw = 6;
    m.Slab.nh = 5;
    m.Slab.nz = 40;
    ASSERT_TRUE(m.Slab.ComputeSpacing());
    m.Pole3D(6, 5, 40,
             [](int i, int j, int k) { return 1540.25 - 12.5 * k - 3.125 * j - 0.5 * i; });
    m.Technology.Meltage = "123456";
    m.Technology.CastSpeed = 1.15;
    m.Technology.TCast = 1555.5;
    m.Technology.Level = 100;
    m.Mould.PrutokMr = 2450.75;
    m.Material.SetC(0.18);
    m.Material.SetMn(1.25);
    m.Chlazeni.GetItem(4).SetPrutok(140.5);
    m.Pole.cislovypoctu = 7;
    m.Pole.SetOdlitadelka(12.5, m.Slab.dz);
    m.Pole.FillEntalpie(1.0 / 3.0);
    m.Setting.SetZvypRez(1, 2.5);
    m.Setting.SetZvypRez(2, 1234.125);
}

// Every file the system writes for the case, by its name in the program folder; a
// workbook by its members (the creation time of its properties aside).
TObsahy ZapisSoubory() {
    TModel m(Kanal::Posledni + 1, "locale");
    MalyPripad(m);
    const std::string data = (m.Slozka / "data").string(), tmp = (m.Slozka / "tmp").string();
    // Three outputs of the record, a result file and the restart file of the last one.
    for (int vystup = 1; vystup <= 3; ++vystup) {
        m.Pole.AktualniCas = 681.8 + 20.0 * vystup;
        m.Technology.CastSpeed = 1.15 + 0.01 * vystup;
        TEvalue(m.Vazby()).ModelToChannels();
        // The date of the output, fixed in place of the clock's.
        const double datum = 46004.25 + vystup / 1440.0;
        m.K(0).SetAktualni(datum);
        m.K(0).SetFiltrovany(datum);
        EXPECT_TRUE(m.Pole.AppendToCSV(m.Channels, data, m.Technology.Meltage));
    }
    EXPECT_TRUE(m.Pole.SaveToFile(m.Channels, m.Slab, data, m.Technology.Meltage));
    EXPECT_TRUE(m.Pole.SaveEbin(tmp));
    TIniStore ini(m.Slozka / "Zorvida.ini");
    m.Setting.SaveToIni(ini);
    EXPECT_TRUE(ini.Save());
    // The statistics of the record, exported as a workbook.
    TFileCSV zaznam;
    zaznam.FileName = NazevZaznamu(data, m.Technology.Meltage).string();
    EXPECT_TRUE(zaznam.LoadFromFile(m.Channels.NMaxKanaly()));
    EXPECT_TRUE(zaznam.ComputeStatistika());
    const fs::path sesit = m.Slozka / "statistika.xlsx";
    std::string error;
    EXPECT_TRUE(StatistikaSesit(zaznam, true, m.Channels).Save(sesit, &error)) << error;

    TObsahy obsahy;
    for (const auto& e : fs::recursive_directory_iterator(m.Slozka))
        if (e.is_regular_file() && e.path() != sesit)
            obsahy[fs::relative(e.path(), m.Slozka).string()] =
                BezSlozky(Precti(e.path()), m.Slozka.string());
    TZipReader zip;
    EXPECT_TRUE(zip.Open(sesit, &error)) << error;
    for (const std::string& clen : zip.Members())
        if (clen != "docProps/core.xml") {
            EXPECT_TRUE(zip.Read(clen, obsahy["statistika.xlsx:" + clen], &error)) << error;
        }
    return obsahy;
}

TEST(FilesOfACzechDesktop, AreThoseOfTheCLocaleByteForByte) {
    TLocaleProcesu locale;
    ASSERT_TRUE(locale.Nastav("C", QLocale::c()));
    const TObsahy vC = ZapisSoubory();
    ASSERT_FALSE(HasFailure());
    if (!locale.Nastav("cs_CZ.UTF-8", QLocale(QLocale::Czech, QLocale::CzechRepublic)))
        GTEST_SKIP() << "the locale cs_CZ.UTF-8 is not installed (setup.sh generates it)";
    // The C library now writes a decimal comma, as on the users' desktops.
    char carka[8];
    std::snprintf(carka, sizeof carka, "%.1f", 2.5);
    ASSERT_STREQ(carka, "2,5");
    const TObsahy vCs = ZapisSoubory();

    std::vector<std::string> jmena;
    for (const auto& [jmeno, obsah] : vC)
        jmena.push_back(jmeno);
    for (const char* druh : {".CSV", ".DAT", "E.BIN", "Zorvida.ini", "sheet1.xml"})
        EXPECT_TRUE(std::any_of(jmena.begin(), jmena.end(), [&](const std::string& j) {
            return j.ends_with(druh);
        })) << druh;
    ASSERT_EQ(vCs.size(), vC.size());
    for (const auto& [jmeno, obsah] : vC) {
        const auto it = vCs.find(jmeno);
        ASSERT_NE(it, vCs.end()) << jmeno;
        EXPECT_EQ(Rozdil(obsah, it->second), "") << jmeno << " differs on a Czech desktop";
    }
}

} // namespace
