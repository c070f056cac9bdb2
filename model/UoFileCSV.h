// Reader of measured-data CSV files and per-column statistics.
//
// A file holds a header line, then one record per line: a date, a time of day and a
// row of values, separated by blanks or ";" (a run of separators counts as one).
// In a plant file value token j (j >= 2) lands in column j + 1, so columns 0, 1 and 2
// stay 0 and column 3 holds the first value. The program's own channel record (its
// second token is the model time in seconds, not a time of day) writes channel c as
// token c: there token c lands in column c, so column c is channel c in both kinds.
// At most NMaxKanaly tokens of a line are read and nothing goes past column 499.
// Blank lines hold no record.
#pragma once

#include <array>
#include <string>
#include <vector>

class TFileCSV {
public:
    static constexpr int Sloupcu = 500;
    using TRadek = std::array<double, Sloupcu>;

    std::string FileName;
    int pocet = 0;
    // Plant file: date-time of each record, days since 1899-12-30. Channel record: the
    // model time of each record in seconds.
    std::vector<double> Casy;
    std::vector<TRadek> Hodnoty; // values per record
    TRadek Prumer{}, Min{}, Max{}, PrumOdchylka{}, SmerOdchylka{}, Rozptyl{}, Sklon{}, Spicatost{};
    // The file is the program's own channel record (told by its first record).
    bool Zaznam = false;

    // The column of the cast length: the first value of a plant file, channel 2 of a record.
    int SloupecDelky() const { return Zaznam ? 2 : 3; }

    // Reads FileName; nMaxKanaly is the number of channels of the channel list.
    // A missing file changes nothing and returns true. A date or time that cannot be read
    // stops the load with a message and returns false, keeping the records read before it.
    // Records are allocated as they are read, so blank lines cost nothing.
    bool LoadFromFile(int nMaxKanaly);
    // Statistics of columns 3..499 over the loaded records. With fewer than two records
    // there are none: the tables are cleared to 0 and false is returned. A column is
    // scaled by its largest magnitude first, so values near the end of the double range
    // give finite figures (a variance beyond it is the largest double).
    bool ComputeStatistika();

    // Parses one record line into record r (Casy and Hodnoty must hold it); false when its
    // date or time is not readable. Zaznam decides the time and the columns.
    bool ParseLine(std::size_t r, const std::string& line, int nMaxKanaly);
    // Whether a record line is one of the program's channel record: its second token is a
    // number, not a time of day.
    static bool JeRadekZaznamu(const std::string& line);
};

// Date "d.m.yyyy" (or "yyyy-mm-dd") and time "h:mm[:ss[.fff]]" as days since 1899-12-30;
// false when either is not a valid date or time.
bool ParseDateTime(const std::string& date, const std::string& time, double& out);
