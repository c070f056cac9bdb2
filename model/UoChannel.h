// The numbered list of process channels (measured or computed quantities), defined in
// the table KANALY. A channel's number is its 0-based position in the list; each channel
// holds its definition and its current values.
#pragma once

#include "model/UoDatabase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TChannel {
public:
    int ID = 0; // database identifier, kept as loaded
    std::string Nazev;
    std::string Poznamka;
    std::string Jednotka;
    std::string Zkratka; // column header in the channel-record file
    std::string Tabulka;
    std::string Zaznam;
    int Typ = 0;
    double Minimum = 0; // valid range of SetMerena, and the chart axis range
    double Maximum = 0;
    int Ndec = 0;   // decimals in the record and result files
    int Nwidth = 0; // field width there
    int Barva = 0;  // index into BarvyKanalu
    bool Ukladat = true;
    int Filtr = 0;
    double Citlivost = 0;
    double Standard = 0; // substitute for a measured value outside the limits
    double Zesileni = 0; // gain of the raw value (not stored)
    double Posuv = 0;    // offset added after the gain (not stored)
    int Template = 0;
    double L_Od = 0;
    double L_Do = 0;
    std::string Retez;
    double Max = 0; // Max and MaxHodnota name one field, as do Min and MinHodnota
    double Min = 0;
    double DateTime = 0;
    double Prumer = 0;
    double Rozptyl = 0;
    int Error = 0;
    std::array<double, 101> Historie{};

    // The value is a date read from a file that keeps no time of day (the output time of a
    // result file read again): the time is not known, not midnight.
    bool BezCasuDne = false;

    double& MaxHodnota() { return Max; }
    double& MinHodnota() { return Min; }

    double Merena() const { return merena_; }
    double Aktualni() const { return aktualni_; }
    double Korigovany() const { return korigovany_; }
    double Filtrovany() const { return filtrovany_; }

    // Raw value: current = raw * gain + offset; the corrected and filtered values become
    // the current one, or Standard when it lies outside Minimum..Maximum (NaN included).
    void SetMerena(double x);
    // Current value; the raw value follows back through gain and offset (itself at gain 0).
    // The corrected and filtered values stay.
    void SetAktualni(double x);
    // Filtered, corrected and current value at once; the raw value as in SetAktualni.
    void SetFiltrovany(double x);

    // Chart colour 0xRRGGBB; an index outside the colour table gives its first colour.
    std::uint32_t BarvaRGB() const;

private:
    double rawFromCurrent(double a) const;

    double merena_ = 0;
    double aktualni_ = 0;
    double korigovany_ = 0;
    double filtrovany_ = 0;
};

class TChannels {
public:
    static constexpr int InitialCapacity = 100;
    static constexpr int CapacityStep = 10;

    int Aktivni = 0; // row last filled by the channel table

    int NMaxKanaly() const { return static_cast<int>(items_.size()); }
    int Capacity() const { return capacity_; }
    double DateTime() const { return 0; }

    // Appends a new channel; the capacity grows by CapacityStep when it is exceeded.
    TChannel& Add();
    bool IsValidIndex(int index) const { return index >= 0 && index < NMaxKanaly(); }
    // The channel at 0-based position index. An index outside the list (also any index
    // of an empty list) is refused: the first such request is logged, and a scratch
    // channel of this thread, reset on every such request, is returned, so a write
    // reaches no channel of the list.
    TChannel& GetItem(int index);
    const TChannel& GetItem(int index) const;

    // Appends the rows of KANALY in ID order, each channel keeping its own ID. A database
    // error is logged (888); the channels read before it stay.
    bool LoadFromDB(TModelDb& db);
    // Writes every channel to KANALY under its own ID in one transaction; other rows stay,
    // or, with wholeTable, are removed. An error is logged (301).
    bool SaveToDB(TModelDb& db, bool wholeTable = false) const;

private:
    TChannel& refuse(int index) const;

    std::vector<std::unique_ptr<TChannel>> items_; // stable addresses while the list grows
    int capacity_ = InitialCapacity;
    mutable std::atomic<bool> outOfRangeLogged_{false};
};
