// Moves values between the model objects and the channel list. The channel numbers are
// fixed: the channel record of every result and record file, the measured-channel charts
// and the chart slots of the settings all refer to them.
//
//   ModelToChannels  model state and evaluation results -> channels (then FieldToChannels)
//   FieldToChannels  values taken from the temperature field and its evaluation tables
//   ChannelsToModel  channels -> model objects (after a result file has been read)
//
// A channel number the channel list does not hold is skipped: a write reaches no other
// channel and a read leaves the model value as it is.
#pragma once

#include "model/UoDatabase.h"

#include <string>

class TChannels;
class TChannel;
class TSetting;
class TSlab;
class TTechnology;
class TMould;
class TSekudarniChlazeni;
class ToMaterial;
class TTemperatureFile;

// The model objects the mapping works on. Db loads the grade named by the channels when it
// is another than the one in force; with none the grade number and name are set, nothing is
// loaded and another grade takes the formulas.
struct TEvalueModel {
    TChannels& Channels;
    TSetting& Setting;
    TSlab& Slab;
    TTechnology& Technology;
    TMould& Mould;
    TSekudarniChlazeni& SekudarniChlazeni;
    ToMaterial& Material;
    TTemperatureFile& TemperatureFile;
    TModelDb* Db = nullptr;
};

// Channel numbers that the rest of the model names.
namespace Kanal {
constexpr int Cas = 0;           // date-time of the output, days since 1899-12-30
constexpr int ModelovyCas = 1;   // s
constexpr int OdlitaDelka = 2;   // m
constexpr int Tavba = 3;         // heat number
constexpr int Hladina = 4;       // mm
constexpr int TCast = 5;         // °C
constexpr int VstupVody = 51;    // mould inlet water, °C
constexpr int PrutokOkruhu = 74; // + circuit index 0..12, l/min
constexpr int TlakVzduchu = 87;  // + circuit index 0, 2..12, MPa
constexpr int Rychlost = 100;    // m/min
constexpr int Sirka = 104;       // mm
constexpr int Tloustka = 105;    // mm
constexpr int TPyrometr1 = 106;  // °C
constexpr int TPyrometr2 = 107;
constexpr int ZnackaOceli = 116;
constexpr int Slozeni = 119; // 18 elements, C .. H
constexpr int ZnackaFiltr = 143;
constexpr int Slozeni2 = 214;    // the composition again
constexpr int TeplotyPyr1 = 299; // seven nodes of the pyrometer 1 slice
constexpr int TeplotyPyr2 = 306;
constexpr int OdlitaHmotnost = 357; // t
constexpr int KonstantaTuhnuti = 460;
constexpr int Posledni = 493; // the channel table defines at least 0 .. Posledni
} // namespace Kanal

// Heat number of a heat id: the id read as a whole number, 99999 when it is not one.
int CisloTavby(const std::string& meltage);
// Density of the steel (kg/m³) at T °C used for the cast mass.
double HustotaOdlitku(double T);
// Current local date and time as days since 1899-12-30.
double AktualniDatumCas();
// The civil date y-m-d (proleptic Gregorian) as days since 1899-12-30.
double DenDatumu(long long y, unsigned m, unsigned d);

class TEvalue {
public:
    static constexpr int NeniCislo = 99999; // heat id that is not a number

    explicit TEvalue(const TEvalueModel& model) : m_(model) {}

    // The database the grade named by the channels is loaded from (none: not loaded).
    void SetDb(TModelDb* db) { m_.Db = db; }
    TModelDb* Db() const { return m_.Db; }

    void ModelToChannels();
    void FieldToChannels();
    void ChannelsToModel();

private:
    // Writes (current or filtered value) and reads; a channel the list lacks is skipped.
    void Aktualni(int kanal, double v);
    void Filtrovany(int kanal, double v);
    bool Cti(int kanal, double& v) const;
    // The current value as the record keeps it (with the channel's decimals).
    bool CtiJakoVZaznamu(int kanal, double& v) const;

    void ZapisTechnologii();
    void ZapisKrystalizator();
    void ZapisOkruhy();
    void ZapisSlab();
    void ZapisMaterial();
    void ZapisBilanciKrystalizatoru();
    void ZapisVypocet();
    void ZapisRozmeryAKrok();

    void ZapisHmotnost();
    void ZapisSegmenty();
    void ZapisKuru();
    void ZapisPyrometry();
    void ZapisTeplotyRezu(int prvni, double poloha);
    void ZapisCasyTuhnuti();

    void CtiTavbu();
    void CtiKrystalizator();
    void CtiOkruhy();
    void CtiZnacku();
    void CtiMaterial();

    TEvalueModel m_;
};
