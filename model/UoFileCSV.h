// Reader of measured-data CSV files and per-column statistics.
//
// A file holds a header line, then one record per line: a date, a time of day and a
// row of values, separated by blanks or ";" (a run of separators counts as one).
// Value token j (j >= 2) lands in column j + 1, so columns 0, 1 and 2 stay 0; at most
// NMaxKanaly tokens of a line are read and nothing goes past column 499.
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
    std::vector<double> Casy;    // date-time of each record, days since 1899-12-30
    std::vector<TRadek> Hodnoty; // values per record
    TRadek Prumer{}, Min{}, Max{}, PrumOdchylka{}, SmerOdchylka{}, Rozptyl{}, Sklon{}, Spicatost{};

    // Reads FileName; nMaxKanaly is the number of channels of the channel list.
    // A missing file changes nothing and returns true. A date or time that cannot be read
    // stops the load with a message and returns false, keeping the records read before it.
    bool LoadFromFile(int nMaxKanaly);
    // Statistics of columns 3..499 over the loaded records. With fewer than two records
    // there are none: the tables are cleared to 0 and false is returned.
    bool ComputeStatistika();

    // Parses one record line into record r; false when its date or time is not readable.
    bool ParseLine(std::size_t r, const std::string& line, int nMaxKanaly);
};

// Date "d.m.yyyy" (or "yyyy-mm-dd") and time "h:mm[:ss[.fff]]" as days since 1899-12-30;
// false when either is not a valid date or time.
bool ParseDateTime(const std::string& date, const std::string& time, double& out);
