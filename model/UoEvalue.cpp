#include "model/UoEvalue.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "model/UoMaterial.h"
#include "model/UoMould.h"
#include "model/UoSekundar.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoTechnology.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

namespace {

// Composition channels 119..136 (and 214..231) in this element order.
constexpr std::array<TPrvek, 18> PoradiKanalu = {
    TPrvek::C,  TPrvek::Si, TPrvek::Mn, TPrvek::P,  TPrvek::S, TPrvek::Cr,
    TPrvek::Ni, TPrvek::Mo, TPrvek::Cu, TPrvek::Al, TPrvek::N, TPrvek::Nb,
    TPrvek::Ti, TPrvek::V,  TPrvek::Ca, TPrvek::B,  TPrvek::O, TPrvek::H};

constexpr int PocetOkruhu = 13;
constexpr double TeplotaHustoty = 800.0; // °C at which the cast mass takes its density

// Rounds ties to even into the int range; 0 for a non-number.
int Zaokrouhli(double v) {
    if (!std::isfinite(v))
        return 0;
    double r = std::clamp(std::nearbyint(v), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max()));
    return static_cast<int>(r);
}

// Days from 1970-01-01 to the civil date y-m-d (proleptic Gregorian).
long long DnyOdEpochy(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Entry i of an evaluation table, when the table holds it.
bool Polozka(const std::vector<double>& tabulka, int i, double& v) {
    if (i < 0 || static_cast<std::size_t>(i) >= tabulka.size())
        return false;
    v = tabulka[static_cast<std::size_t>(i)];
    return true;
}

} // namespace

int CisloTavby(const std::string& meltage) {
    int n = 0;
    return ReadInteger(meltage, n) ? n : TEvalue::NeniCislo;
}

double HustotaOdlitku(double T) {
    return -1.550589e-7 * T * T * T + 2.642733e-4 * T * T - 0.448171 * T + 7870.498;
}

double AktualniDatumCas() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // 1899-12-30 lies 25569 days before 1970-01-01.
    const long long dny = DnyOdEpochy(t.tm_year + 1900LL, static_cast<unsigned>(t.tm_mon + 1),
                                      static_cast<unsigned>(t.tm_mday)) +
                          25569;
    const double sekundy = t.tm_hour * 3600.0 + t.tm_min * 60.0 + std::min(t.tm_sec, 59);
    return static_cast<double>(dny) + sekundy / 86400.0;
}

double DenDatumu(long long y, unsigned m, unsigned d) {
    // 1899-12-30 lies 25569 days before 1970-01-01.
    return static_cast<double>(DnyOdEpochy(y, m, d) + 25569);
}

// ---------------------------------------------------------------- channel access

void TEvalue::Aktualni(int kanal, double v) {
    if (m_.Channels.IsValidIndex(kanal))
        m_.Channels.GetItem(kanal).SetAktualni(v);
}

void TEvalue::Filtrovany(int kanal, double v) {
    if (m_.Channels.IsValidIndex(kanal))
        m_.Channels.GetItem(kanal).SetFiltrovany(v);
}

bool TEvalue::Cti(int kanal, double& v) const {
    if (!m_.Channels.IsValidIndex(kanal))
        return false;
    v = m_.Channels.GetItem(kanal).Aktualni();
    return true;
}

bool TEvalue::CtiJakoVZaznamu(int kanal, double& v) const {
    if (!Cti(kanal, v))
        return false;
    // A result file read again holds the value with the channel's decimals: so does the run.
    double zpet = 0;
    const TChannel& c = m_.Channels.GetItem(kanal);
    if (std::isfinite(v) && ReadFileNumber(FormatFixed(v, 0, std::clamp(c.Ndec, 0, 15)), zpet))
        v = zpet;
    return true;
}

// ---------------------------------------------------------------- model -> channels

void TEvalue::ModelToChannels() {
    ZapisTechnologii();
    ZapisKrystalizator();
    ZapisOkruhy();
    ZapisSlab();
    ZapisMaterial();
    ZapisBilanciKrystalizatoru();
    ZapisVypocet();
    ZapisRozmeryAKrok();
    FieldToChannels();
}

void TEvalue::ZapisTechnologii() {
    const TTechnology& t = m_.Technology;
    Aktualni(0, AktualniDatumCas());
    if (m_.Channels.IsValidIndex(Kanal::Cas))
        m_.Channels.GetItem(Kanal::Cas).BezCasuDne = false;
    Aktualni(1, m_.TemperatureFile.AktualniCas);
    Aktualni(2, m_.TemperatureFile.Odlitadelka());
    Aktualni(3, CisloTavby(t.Meltage));
    Aktualni(4, t.Level);
    Aktualni(5, t.TCast);
}

void TEvalue::ZapisKrystalizator() {
    const TMould& k = m_.Mould;
    Aktualni(50, 0);
    // The left narrow plate's inlet is not part of the mean.
    Aktualni(51, (k.TvVstupMr + k.TvVstupVr + k.TvVstupBokPr) / 3.0);
    Aktualni(52, k.TvVystupVr);
    Aktualni(53, k.TvVystupMr);
    Aktualni(54, k.TvVystupBokPr);
    Aktualni(55, k.TvVystupBokLv);
    Aktualni(56, k.PrutokMr);
    Aktualni(57, k.PrutokVr);
    Aktualni(58, k.PrutokBokPr);
    Aktualni(59, k.PrutokBokLv);
    Aktualni(60, 0);
    Aktualni(61, 0);
}

void TEvalue::ZapisOkruhy() {
    const TSekudarniChlazeni& s = m_.SekudarniChlazeni;
    const int n = std::min(PocetOkruhu, s.OkruhuVSeznamu());
    for (int k = 0; k < n; ++k)
        Aktualni(Kanal::PrutokOkruhu + k, s.GetItem(k).GetPrutok());
    Aktualni(87, 0);
    // Circuit 1 has no air-pressure channel: 88 is circuit 0, 89..99 circuits 2..12.
    for (int k = 0; k < n; ++k)
        if (k != 1)
            Aktualni(k == 0 ? 88 : Kanal::TlakVzduchu + k, s.GetItem(k).GetTlakVzduchu());
}

void TEvalue::ZapisSlab() {
    const TSetting& st = m_.Setting;
    Aktualni(100, m_.Technology.CastSpeed);
    Aktualni(103, m_.Mould.Frekvence);
    Aktualni(104, m_.Slab.Width);
    Aktualni(105, m_.Slab.Height);
    Aktualni(106, st.TPyrometr1);
    Aktualni(107, st.TPyrometr2);
    Aktualni(211, st.TPyrometr1 - st.TPyrometr2);
    Aktualni(108, 1);
    Aktualni(110, m_.Technology.CastSpeed);
}

void TEvalue::ZapisMaterial() {
    ToMaterial& mat = m_.Material;
    const int tavba = CisloTavby(m_.Technology.Meltage);
    Aktualni(143, mat.Znacka());
    Aktualni(113, tavba);
    Aktualni(114, 2007);
    Aktualni(115, 1);
    Aktualni(116, mat.Znacka());
    for (std::size_t e = 0; e < PoradiKanalu.size(); ++e)
        Aktualni(Kanal::Slozeni + static_cast<int>(e), mat.Prvek(PoradiKanalu[e]));
    // The liquidus first: the solidus rule reads it.
    const double tl = mat.GetTlikvidus();
    Aktualni(137, tl);
    Aktualni(138, mat.SkupinaOceli());
    Aktualni(139, tl);
    Aktualni(140, mat.GetTSolidus());
    Aktualni(141, static_cast<int>(mat.GetQuality()));
    Aktualni(142, m_.Technology.Level);
    Aktualni(143, mat.Znacka());
}

void TEvalue::ZapisBilanciKrystalizatoru() {
    const TMould& k = m_.Mould;
    const std::array<double, 17> hodnoty = {
        k.DtVr(), k.DtMr(), k.DtBokPr(), k.DtBokLv(), k.QVR,   k.QMR,   k.QPr,   k.QLv,  k.mQVR,
        k.mQMR,   k.mQPr,   k.mQLv,      k.Qcelkovy,  k.HTCVR, k.HTCMR, k.HTCPr, k.HTCLv};
    for (std::size_t i = 0; i < hodnoty.size(); ++i)
        Aktualni(144 + static_cast<int>(i), hodnoty[i]);
    Aktualni(188, 0);
    for (std::size_t e = 0; e < PoradiKanalu.size(); ++e)
        Aktualni(Kanal::Slozeni2 + static_cast<int>(e), m_.Material.Prvek(PoradiKanalu[e]));
}

void TEvalue::ZapisVypocet() {
    const TTemperatureFile& pole = m_.TemperatureFile;
    Aktualni(201, PocetKroku.load());
    Aktualni(207, pole.cislovypoctu);
    Aktualni(208, m_.Setting.MaxMetDelka / 1000.0);
    Aktualni(209, pole.MetalurgickaDelka / 1000.0);
    if (m_.Channels.IsValidIndex(208) && m_.Channels.IsValidIndex(209))
        Aktualni(210, m_.Channels.GetItem(208).Merena() - m_.Channels.GetItem(209).Merena());
    Aktualni(461, pole.MetalurgickyPool / 1000.0);
    // Guards its own computation: a speed of 0 (or any failure) gives 0, and so does a
    // metallurgical length never reached, whose number is no length to count from.
    double konstanta = 0;
    const double v = m_.Technology.CastSpeed;
    if (pole.MetalurgickaDelkaDosazena && pole.MetalurgickaDelka > 0 && v > 0) {
        konstanta = m_.Slab.Height / (2.0 * std::sqrt((pole.MetalurgickaDelka / 1000.0) / v));
        if (!std::isfinite(konstanta))
            konstanta = 0;
    }
    Aktualni(Kanal::KonstantaTuhnuti, konstanta);
}

void TEvalue::ZapisRozmeryAKrok() {
    const TSlab& s = m_.Slab;
    Aktualni(449, s.nw);
    Aktualni(450, s.dw);
    Aktualni(451, s.nh);
    Aktualni(452, s.dh);
    Aktualni(453, s.nz);
    Aktualni(454, s.dz);
    Aktualni(455, m_.Setting.VypKrok);
    Aktualni(370, 0);
    Aktualni(371, 0);
    Aktualni(390, 0);
    const double v = m_.Technology.CastSpeed;
    Aktualni(456, m_.Mould.GetTstrip(v));
    Aktualni(457, m_.Mould.GetDvrasky());
    Aktualni(458, m_.Mould.GetQprasku(v));
    Aktualni(459, m_.Technology.GetPrehrati(m_.Material.StoredTlikvidus()));
}

// ---------------------------------------------------------------- field -> channels

void TEvalue::FieldToChannels() {
    ZapisHmotnost();
    ZapisSegmenty();
    ZapisKuru();
    ZapisPyrometry();
    ZapisTeplotyRezu(Kanal::TeplotyPyr1, m_.Setting.PolohaPyr1);
    ZapisTeplotyRezu(Kanal::TeplotyPyr2, m_.Setting.PolohaPyr2);
    ZapisCasyTuhnuti();
}

void TEvalue::ZapisHmotnost() {
    // The output's own length and size, as its record keeps them: a run writes no filtered
    // value, so those would be whatever result was read last (or 0).
    double delka = 0, sirka = 0, tloustka = 0;
    if (CtiJakoVZaznamu(Kanal::OdlitaDelka, delka) && CtiJakoVZaznamu(Kanal::Sirka, sirka) &&
        CtiJakoVZaznamu(Kanal::Tloustka, tloustka))
        Filtrovany(Kanal::OdlitaHmotnost,
                   delka * sirka * tloustka * HustotaOdlitku(TeplotaHustoty) / 1e9);
}

void TEvalue::ZapisSegmenty() {
    const TTemperatureFile& p = m_.TemperatureFile;
    double v = 0;
    if (Polozka(p.EntalpieSegmentu, 0, v))
        Filtrovany(324, v / 1000.0);
    for (int s = 1; s <= 13; ++s)
        if (Polozka(p.EntalpieSegmentu, s, v))
            Filtrovany(325 + s, v / 1000.0);
    for (int s = 0; s <= 13; ++s)
        if (Polozka(p.OdvedeneTeploSegment, s, v))
            Filtrovany(430 + s, v / 1000.0);
    if (Polozka(p.PodilSolidus, 1, v))
        Filtrovany(325, v);
    for (int w = 2; w <= 14; ++w)
        if (Polozka(p.PodilSolidus, w, v))
            Filtrovany(338 + w, v);
    for (int w = 1; w <= 14; ++w)
        if (Polozka(p.PodilLikvidus, w, v))
            Filtrovany(479 + w, v);
}

void TEvalue::ZapisKuru() {
    const TTemperatureFile& p = m_.TemperatureFile;
    // D3 comes before D1.
    const std::array<double, 9> kura = {p.kuraH1, p.kuraH2, p.kuraH3, p.kuraB1, p.kuraB2,
                                        p.kuraB3, p.kuraD3, p.kuraD2, p.kuraD1};
    for (std::size_t i = 0; i < kura.size(); ++i)
        Filtrovany(313 + static_cast<int>(i), kura[i]);
}

void TEvalue::ZapisPyrometry() {
    const TTemperatureFile& p = m_.TemperatureFile;
    const std::array<double, 8> vypocet = {
        p.VypocetPyrometr1,   p.VypocetPyrometr2,   p.VypocetPyrometr1a,  p.VypocetPyrometr2a,
        p.VypocetPyrometrKr1, p.VypocetPyrometrKr2, p.VypocetPyrometrKr3, p.VypocetPyrometrKr4};
    for (std::size_t i = 0; i < vypocet.size(); ++i)
        Aktualni(462 + static_cast<int>(i), vypocet[i]);
    // Measured less computed, both the output's own (see ZapisHmotnost).
    double zmereno = 0;
    if (CtiJakoVZaznamu(Kanal::TPyrometr1, zmereno))
        Filtrovany(212, zmereno - p.VypocetPyrometr1);
    if (CtiJakoVZaznamu(Kanal::TPyrometr2, zmereno))
        Filtrovany(213, zmereno - p.VypocetPyrometr2);
}

void TEvalue::ZapisTeplotyRezu(int prvni, double poloha) {
    const TTemperatureFile& p = m_.TemperatureFile;
    const double dz = m_.Slab.dz;
    if (!(dz > 0) || p.nw < 1 || p.nh < 1)
        return;
    const double rez = std::trunc(poloha / dz);
    // A pyrometer beyond the mesh leaves its channels as they are.
    if (!(rez >= 0 && rez < p.nz))
        return;
    const int k = static_cast<int>(rez);
    const int nw = p.nw, nh = p.nh;
    const std::array<std::array<int, 2>, 7> uzly = {{{0, 0},
                                                     {nw / 2, 0},
                                                     {nw - 1, 0},
                                                     {nw - 1, nh / 2},
                                                     {0, nh - 1},
                                                     {nw / 2, nh - 1},
                                                     {nw - 1, nh - 1}}};
    for (std::size_t u = 0; u < uzly.size(); ++u) {
        const auto [i, j] = uzly[u];
        if (p.PoleTeplot.Contains(i, j, k))
            Filtrovany(prvni + static_cast<int>(u), p.GetT(i, j, k));
    }
}

void TEvalue::ZapisCasyTuhnuti() {
    const TTemperatureFile& p = m_.TemperatureFile;
    if (p.PoleTuhnuti.Contains(0, p.nh / 2, 2))
        Filtrovany(323, p.PoleTuhnuti(0, p.nh / 2, 2));
    Filtrovany(322, p.CasTuhnutiMax);
}

// ---------------------------------------------------------------- channels -> model

void TEvalue::ChannelsToModel() {
    TTechnology& t = m_.Technology;
    double v = 0;
    CtiTavbu();
    if (Cti(Kanal::OdlitaDelka, v))
        m_.TemperatureFile.SetOdlitadelka(v, m_.Slab.dz);
    if (Cti(Kanal::Hladina, v))
        t.Level = v;
    if (Cti(Kanal::TCast, v))
        t.TCast = v;
    CtiKrystalizator();
    CtiOkruhy();
    if (Cti(Kanal::Rychlost, v))
        t.CastSpeed = v;
    if (Cti(103, v))
        m_.Mould.Frekvence = v;
    if (Cti(Kanal::Sirka, v))
        m_.Slab.Width = v;
    if (Cti(Kanal::Tloustka, v))
        m_.Slab.Height = v;
    if (Cti(Kanal::TPyrometr1, v))
        m_.Setting.TPyrometr1 = v;
    if (Cti(Kanal::TPyrometr2, v))
        m_.Setting.TPyrometr2 = v;
    CtiZnacku();
    CtiMaterial();
    if (Cti(142, v))
        t.Level = v;
    if (Cti(207, v))
        m_.TemperatureFile.cislovypoctu = Zaokrouhli(v);
    if (Cti(208, v))
        m_.Setting.MaxMetDelka = v * 1000.0;
    if (Cti(209, v)) {
        // The record keeps the number alone: its never-reached mark reads back as such.
        const TPolohaFronty delka = TPolohaFronty::ZeZaznamu(v * 1000.0);
        m_.TemperatureFile.MetalurgickaDelka = v * 1000.0;
        m_.TemperatureFile.MetalurgickaDelkaDosazena = delka.Dosazena;
    }
    m_.Slab.ComputeGrid();
    if (Cti(455, v))
        m_.Setting.VypKrok = v;
    if (Cti(459, v))
        t.SetPrehrati(v);
    if (Cti(Kanal::Rychlost, v))
        t.CastSpeed = v;
    if (Cti(Kanal::OdlitaDelka, v)) {
        t.OdlitaDelka = v;
        t.OdlitaDelkaStart = v;
    }
}

// The heat of the record being applied, like its grade: the current value, since a record
// written as current values (the demo) leaves an earlier record's filtered value behind.
void TEvalue::CtiTavbu() {
    double aktualni = 0;
    if (!Cti(Kanal::Tavba, aktualni))
        return;
    std::string tavba;
    if (Zaokrouhli(aktualni) == NeniCislo)
        tavba = std::filesystem::path(m_.TemperatureFile.FileName).filename().string();
    else if (std::isfinite(aktualni))
        tavba = std::to_string(Zaokrouhli(aktualni));
    else
        return;
    // A file name may be longer than the heat id can be: such an id is refused, logged.
    if (PlatneIdTavby(tavba))
        m_.Technology.Meltage = tavba;
}

void TEvalue::CtiKrystalizator() {
    TMould& k = m_.Mould;
    double v = 0;
    if (Cti(Kanal::VstupVody, v))
        k.TvVstupMr = k.TvVstupVr = k.TvVstupBokPr = k.TvVstupBokLv = v;
    const std::array<double TMould::*, 8> pole = {
        &TMould::TvVystupVr, &TMould::TvVystupMr, &TMould::TvVystupBokPr, &TMould::TvVystupBokLv,
        &TMould::PrutokMr,   &TMould::PrutokVr,   &TMould::PrutokBokPr,   &TMould::PrutokBokLv};
    for (std::size_t i = 0; i < pole.size(); ++i)
        if (Cti(52 + static_cast<int>(i), v))
            k.*pole[i] = v;
}

void TEvalue::CtiOkruhy() {
    TSekudarniChlazeni& s = m_.SekudarniChlazeni;
    const int n = std::min(PocetOkruhu, s.OkruhuVSeznamu());
    double v = 0;
    for (int k = 0; k < n; ++k)
        if (Cti(Kanal::PrutokOkruhu + k, v))
            s.GetItem(k).SetPrutok(v);
    for (int k = 0; k < n; ++k)
        if (k != 1 && Cti(k == 0 ? 88 : Kanal::TlakVzduchu + k, v))
            s.GetItem(k).SetTlakVzduchu(v);
}

// The grade of the record being applied: channel 143, else 116. A record written as current
// values (the demo) leaves the filtered value of an earlier record (a loaded result) behind,
// so the filtered value would name another steel than the record's composition.
void TEvalue::CtiZnacku() {
    double v143 = 0, v116 = 0;
    if (!Cti(Kanal::ZnackaFiltr, v143))
        return;
    int g = Zaokrouhli(v143);
    if (g == 0 && Cti(Kanal::ZnackaOceli, v116))
        g = Zaokrouhli(v116);
    // The grade in force keeps its name and its properties as the case has them, its tables
    // or the formulas: a run of this case computed with them, and reading its records again
    // must not switch them (a result read after another would give other heat figures).
    if (g == m_.Material.Znacka())
        return;
    m_.Material.SetZnacka(g);
    m_.Material.SetNazev(std::to_string(g));
    // Only the grade's own tables may be in force: when they cannot be read, the formulas
    // of the record's composition hold, never the previous steel's tables.
    m_.Material.SetIDSYes(false);
    if (m_.Db)
        m_.Material.LoadZnacka(*m_.Db, g);
}

void TEvalue::CtiMaterial() {
    ToMaterial& mat = m_.Material;
    double v = 0;
    for (std::size_t e = 0; e < PoradiKanalu.size(); ++e)
        if (Cti(Kanal::Slozeni + static_cast<int>(e), v))
            mat.SetPrvek(PoradiKanalu[e], v);
    if (Cti(137, v))
        mat.SetTlikvidus(v);
    if (Cti(138, v))
        mat.SetSkupinaOceli(Zaokrouhli(v));
    if (Cti(140, v))
        mat.SetTSolidus(v);
    if (Cti(141, v))
        mat.SetQuality(v == 2 ? TQuality::SpecialSteel : TQuality::CarbonSteel);
}
