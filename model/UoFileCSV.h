// Reader of measured-data CSV files and per-column statistics.
//
// A file holds a header line, then one record per line: a date, a time of day and a
// row of values, separated by blanks or ";" (a run of separators counts as one).
// In a plant file value token j (j >= 2) lands in column j + 1, so columns 0, 1 and 2
// stay 0 and column 3 holds the first value. The program's own channel record (its
// second token is the model time in seconds, not a time of day) writes channel c as
// token c: there token c lands in column c, so column c is channel c in both kinds.
// At most NMaxKanaly tokens of a line are read and nothing goes past column 499.
// Blank lines hold no record. A record keeps the values its line holds, no more: a column
// it does not hold reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Progress of a load: bytes read of the file's size; false cancels the load.
using TPrubehCSV = std::function<bool(std::uint64_t done, std::uint64_t total)>;

class TFileCSV {
public:
    static constexpr int Sloupcu = 500;
    using TRadek = std::array<double, Sloupcu>;

    std::string FileName;
    int pocet = 0;
    // Plant file: date-time of each record, days since 1899-12-30. Channel record: the
    // model time of each record in seconds.
    std::vector<double> Casy;
    // The values as the file holds them, record after record: record r holds its columns
    // PrvniSloupec() onwards in Hodnoty[Zacatky[r] .. Zacatky[r + 1]).
    std::vector<double> Hodnoty;
    std::vector<std::uint64_t> Zacatky{0};
    TRadek Prumer{}, Min{}, Max{}, PrumOdchylka{}, SmerOdchylka{}, Rozptyl{}, Sklon{}, Spicatost{};
    // The file is the program's own channel record (told by its first record).
    bool Zaznam = false;

    // The column of the cast length: the first value of a plant file, channel 2 of a record.
    int SloupecDelky() const { return Zaznam ? 2 : 3; }
    // The column of a record's first value.
    int PrvniSloupec() const { return Zaznam ? 2 : 3; }
    // Column c of record r; 0 for a column the record does not hold.
    double Hodnota(std::size_t r, int c) const {
        const std::uint64_t i = Zacatky[r] + static_cast<std::uint64_t>(c - PrvniSloupec());
        return c >= PrvniSloupec() && i < Zacatky[r + 1] ? Hodnoty[i] : 0.0;
    }
    // One past the last column any record holds (0 when none holds a value).
    int Sirka() const { return sirka_; }

    // The most memory a file of this size can take once read: every value takes at least
    // two bytes of the file (a digit and a separator) and is held as an 8-byte double.
    static std::uint64_t OdhadPameti(std::uint64_t velikostSouboru) { return velikostSouboru * 4; }

    // Reads FileName; nMaxKanaly is the number of channels of the channel list.
    // A missing file changes nothing and returns true. A file whose estimate does not fit
    // into dostupnaPamet bytes (0: what the system has available) is refused with a
    // message before it is read, and false is returned. A date or time that cannot be
    // read stops the load with a message and returns false, keeping the records read
    // before it. prubeh is asked every few thousand lines; false from it stops the load,
    // returns false and leaves no records. Blank lines cost nothing.
    bool LoadFromFile(int nMaxKanaly, const TPrubehCSV& prubeh = {},
                      std::uint64_t dostupnaPamet = 0);
    // Statistics of columns 3..499 over the loaded records. With fewer than two records
    // there are none: the tables are cleared to 0 and false is returned. A column is
    // scaled by its largest magnitude first, so values near the end of the double range
    // give finite figures (a variance beyond it is the largest double).
    bool ComputeStatistika();

    // Parses one record line and appends it as the last record (pocet follows); false,
    // with nothing appended, when its date or time is not readable. Zaznam decides the
    // time and the columns.
    bool ParseLine(const std::string& line, int nMaxKanaly);
    // Whether a record line is one of the program's channel record: its second token is a
    // number, not a time of day.
    static bool JeRadekZaznamu(const std::string& line);

private:
    int sirka_ = 0;
    void Vyprazdni();
};

// Date "d.m.yyyy" (or "yyyy-mm-dd") and time "h:mm[:ss[.fff]]" as days since 1899-12-30;
// false when either is not a valid date or time.
bool ParseDateTime(const std::string& date, const std::string& time, double& out);
