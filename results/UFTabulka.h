// Table of every channel with its current value, and its export to a workbook in the
// data folder named by the heat.
#pragma once

#include "results/UFGraf.h"

#include <filesystem>
#include <string>

class QTableWidget;
class TChannels;
class TChannel;
class TSetting;
class TWorkbook;

// Time of day of a date-time value (days since 30 Dec 1899, the fraction the time) as
// "hh:mm:ss", or "hh:mm:ss.zzz" with milliseconds; the milliseconds are rounded first.
std::string FormatCasDne(double dateTime, bool milisekundy);
// A span of model time in seconds as "hh:mm:ss.zzz", the milliseconds rounded (ties to
// even) first. The hours go on past a day ("25:00:00.000", "100:00:00.000"), so a run of
// any length reads as the time it took; a negative span carries a leading "-".
std::string FormatCasModelu(double sekundy);
// A channel's value "%*.*f" with its field width and decimals.
std::string FormatHodnotyKanalu(const TChannel& c, double value, char decSep);

// Column 3 of the table row of channel i: channel 0's raw value (a date-time) as a time
// of day (the date and "čas neuložen" when its file kept no time), channel 1's (model seconds) as a model time, "nedosaženo" for a front never
// reached (NikdyNedosazeno), every other channel's current value.
std::string HodnotaTabulky(const TChannels& channels, int i, char decSep);

// The workbook of the table: one sheet "Sheet1", channel i on row i + 2 (0-based) with
// its number i + 1, name, unit and value text; the first two rows stay empty.
TWorkbook TabulkaWorkbook(const TChannels& channels);
// A heat id that can name a file by itself: not empty, no folder separators, no "..",
// no control characters.
bool MeltageDoNazvu(const std::string& meltage);
// Writes the table's workbook to <adrData>/<meltage>.xlsx, replacing an older one, and
// says where it went (and whether an earlier file was replaced) with code 872.
// A bad heat id or a failed write is logged (999) and returns false.
bool ExportTabulky(const TChannels& channels, const std::filesystem::path& adrData,
                   const std::string& meltage);

class TFTabulka : public TFGraf {
    Q_OBJECT
public:
    static constexpr int Druh = 10;
    static constexpr int Sloupcu = 4;

    // The collaborators belong to the caller and outlive the view.
    TFTabulka(const TGrafKontext& kontext, const TChannels& channels, const TSetting& setting,
              QWidget* parent = nullptr);

    void ReDraw() override;

    QTableWidget* Tabulka() const { return Mrizka; }
    QPushButton* ExportButton() const { return Export; }

public slots:
    // Writes the workbook; false when it was not written (the reason is logged).
    bool ExportXls();

private:
    const TChannels& Kanaly;
    const TSetting& Nastaveni;
    QTableWidget* Mrizka;
    QPushButton* Export;
    int Radku; // channels when the table was built; the row set stays fixed

    void BuildGrid();
};
