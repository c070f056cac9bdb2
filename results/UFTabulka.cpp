/*
 * Turns the channel list into text for a four-column read-only table and for an exported workbook.
 * HodnotaTabulky serves the screen and TabulkaWorkbook the file: channel 0 becomes a time of day,
 * channel 1 a model time, and the others use their width and decimals. The workbook always uses
 * '.' and shows the time of day with milliseconds. TFTabulka builds its rows once from the channel
 * count at construction, and ReDraw only refills column 3. The Export button runs ExportTabulky,
 * which checks the heat id before using it as a file name.
 */
#include "results/UFTabulka.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoSetting.h"
#include "platform/Workbook.h"
#include "results/UtHodnotaKanalu.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Milliseconds in a day. The fraction of a date-time times this gives the time of day in ms.
constexpr double MsZaDen = 86400000.0;
// Log code for a successful export; failures are logged with a different code.
constexpr int KodExportu = 872;
// Upper bound for a channel's decimals; a negative count becomes 0.
constexpr int MaxDesetin = 15;
constexpr int VyskaRadku = 21;
constexpr int SirkaNazvu = 366;
constexpr int SirkaSloupce = 64;

QTableWidgetItem* Bunka(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // The item has no editable flag, so the user cannot change a cell.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

std::string FormatCasDne(double dateTime, bool milisekundy) {
    if (!std::isfinite(dateTime))
        dateTime = 0.0;
    // The time of day is the fraction without its sign, to the nearest millisecond.
    double ms = std::nearbyint(std::fabs(dateTime - std::trunc(dateTime)) * MsZaDen);
    // Rounding can reach a full day (a fraction of 0.9999999999 gives 86400000 ms); that wraps to
    // 00:00:00 rather than printing 24:00:00.
    if (ms >= MsZaDen)
        ms = 0.0;
    const auto celkem = static_cast<long long>(ms);
    // Example: 0.5 days gives 43200000 ms, so h 12, m 0, s 0, printed "12:00:00".
    const int h = static_cast<int>(celkem / 3600000);
    const int m = static_cast<int>(celkem / 60000 % 60);
    const int s = static_cast<int>(celkem / 1000 % 60);
    char buf[32];
    if (milisekundy)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", h, m, s,
                      static_cast<int>(celkem % 1000));
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

std::string FormatCasModelu(double sekundy) {
    if (!std::isfinite(sekundy))
        sekundy = 0.0;
    const double ms = std::nearbyint(std::fabs(sekundy) * 1000.0);
    // Capping at 1e15 ms before the cast keeps the conversion to long long in range.
    const auto celkem = static_cast<long long>(std::min(ms, 1e15));
    char buf[48];
    // Hours are not taken modulo 24. The sign is dropped when rounding leaves 0 ms, so -0.0004 s
    // prints "00:00:00.000". Example: 3725.5 s gives 3725500 ms, printed "01:02:05.500".
    std::snprintf(buf, sizeof buf, "%s%02lld:%02d:%02d.%03d", sekundy < 0 && celkem > 0 ? "-" : "",
                  celkem / 3600000, static_cast<int>(celkem / 60000 % 60),
                  static_cast<int>(celkem / 1000 % 60), static_cast<int>(celkem % 1000));
    return buf;
}

std::string FormatHodnotyKanalu(const TChannel& c, double value, char decSep) {
    // The channel's field width is passed as it is; its decimals are clamped to 0..15.
    return FormatFixed(value, c.Nwidth, std::clamp(c.Ndec, 0, MaxDesetin), decSep);
}

std::string HodnotaTabulky(const TChannels& channels, int i, char decSep) {
    const TChannel& c = channels.GetItem(i);
    // Channel 0 without a stored time goes through TextDataBezCasu instead of being read as a
    // time.
    if (i == 0 && c.BezCasuDne)
        return TextDataBezCasu(c);
    // On screen the time of day has no milliseconds; the workbook shows them.
    if (i == 0)
        return FormatCasDne(c.Merena(), false);
    if (i == 1)
        return FormatCasModelu(c.Merena());
    // On screen a front never reached is no number; the exported workbook keeps the record's.
    if (NikdyNedosazeno(channels, i))
        return "nedosaženo";
    return FormatHodnotyKanalu(c, c.Aktualni(), decSep);
}

TWorkbook TabulkaWorkbook(const TChannels& channels) {
    TWorkbook wb;
    TWorkbookSheet& sheet = wb.AddSheet("Sheet1");
    // Rows run over NMaxKanaly at the time of the call, not the count the on-screen table was
    // built with.
    for (int i = 0; i < channels.NMaxKanaly(); ++i) {
        const TChannel& c = channels.GetItem(i);
        // Example: channel 0 lands on row 2 with the number 1 in column 0.
        const int row = i + 2;
        sheet.SetNumber(row, 0, i + 1);
        sheet.SetText(row, 1, c.Nazev);
        sheet.SetText(row, 2, c.Jednotka);
        // Files of the system use "." whatever the display separator.
        std::string hodnota;
        if (i == 0 && c.BezCasuDne)
            hodnota = TextDataBezCasu(c);
        else if (i == 0)
            hodnota = FormatCasDne(c.Merena(), true);
        else if (i == 1)
            hodnota = FormatCasModelu(c.Merena());
        else
            hodnota = FormatHodnotyKanalu(c, c.Aktualni(), '.');
        sheet.SetText(row, 3, hodnota);
    }
    return wb;
}

bool MeltageDoNazvu(const std::string& meltage) {
    // Empty ids are refused, and so is a ".." anywhere in the id, even inside a longer name.
    if (meltage.empty() || meltage.find("..") != std::string::npos)
        return false;
    return std::none_of(meltage.begin(), meltage.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        // Slashes of either kind, C0 control characters and DEL are refused. Bytes from 0x80 up
        // pass, so UTF-8 text is allowed.
        return ch == '/' || ch == '\\' || u < 0x20 || u == 0x7F;
    });
}

bool ExportTabulky(const TChannels& channels, const std::filesystem::path& adrData,
                   const std::string& meltage) {
    if (!MeltageDoNazvu(meltage)) {
        LogHlaseni(999, "Číslo tavby \"" + meltage + "\" nelze použít v názvu souboru");
        return false;
    }
    // Example: heat id 12345 gives <adrData>/12345.xlsx.
    const std::filesystem::path file = adrData / (meltage + ".xlsx");
    std::error_code ec;
    // This check is used only for the log message. An error from exists leaves ec set and counts
    // as no earlier file.
    const bool nahrazen = std::filesystem::exists(file, ec);
    std::string error;
    if (!TabulkaWorkbook(channels).Save(file, &error)) {
        LogHlaseni(999, "Nelze zapsat soubor " + file.string() + ": " + error);
        return false;
    }
    LogHlaseni(KodExportu, "Tabulka uložena do souboru " + file.string() +
                               (nahrazen ? " (nahradila dřívější soubor)" : ""));
    return true;
}

TFTabulka::TFTabulka(const TGrafKontext& kontext, const TChannels& channels,
                     const TSetting& setting, QWidget* parent)
    : TFGraf(Druh, kontext, parent), Kanaly(channels), Nastaveni(setting),
      Mrizka(new QTableWidget(this)), Export(new QPushButton(QStringLiteral("&Export XLS"), this)),
      Radku(channels.NMaxKanaly()) {
    Telo()->addWidget(Mrizka, 1);
    // Inserted before the last widget of the bottom panel.
    BottomPanel()->insertWidget(BottomPanel()->count() - 1, Export);
    OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení tabulky"));
    connect(Export, &QPushButton::clicked, this, [this] { ExportXls(); });
    BuildGrid();
    // Fills column 3 once, so the table is complete when first shown.
    ReDraw();
}

void TFTabulka::BuildGrid() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    Mrizka->setFont(font);
    Mrizka->horizontalHeader()->hide();
    Mrizka->verticalHeader()->hide();
    Mrizka->verticalHeader()->setDefaultSectionSize(VyskaRadku);
    Mrizka->setColumnCount(Sloupcu);
    // One heading row plus one row per channel; channel i is on row i + 1.
    Mrizka->setRowCount(Radku + 1);
    for (int col = 0; col < Sloupcu; ++col)
        Mrizka->setColumnWidth(col, col == 1 ? SirkaNazvu : SirkaSloupce);
    const QStringList hlavicka = {QString(), QStringLiteral("Název"), QStringLiteral("Jednotka"),
                                  QStringLiteral("Hodnota")};
    QFont tucne = font;
    tucne.setBold(true);
    for (int col = 0; col < Sloupcu; ++col) {
        QTableWidgetItem* item = Bunka(hlavicka[col]);
        item->setFont(tucne);
        Mrizka->setItem(0, col, item);
    }
    for (int i = 0; i < Radku; ++i) {
        const TChannel& c = Kanaly.GetItem(i);
        // Column 0 shows the 0-based channel index, while the workbook numbers channels from 1.
        Mrizka->setItem(i + 1, 0, Bunka(QString::number(i)));
        Mrizka->setItem(i + 1, 1, Bunka(Q(c.Nazev)));
        Mrizka->setItem(i + 1, 2, Bunka(Q(c.Jednotka)));
        Mrizka->setItem(i + 1, 3, Bunka(QString()));
    }
}

void TFTabulka::ReDraw() {
    // The rows stay as built; a channel list that shrank since leaves its rows alone.
    const int n = std::min(Radku, Kanaly.NMaxKanaly());
    // If the list grew, the extra channels have no rows and are not shown.
    for (int i = 0; i < n; ++i)
        Mrizka->item(i + 1, 3)->setText(Q(HodnotaTabulky(Kanaly, i, Kontext().DecSep)));
    // Long values (a model time of many hours) are shown whole.
    Mrizka->resizeColumnToContents(3);
    // After fitting the contents, the column is kept at least SirkaSloupce wide.
    Mrizka->setColumnWidth(3, std::max(Mrizka->columnWidth(3), SirkaSloupce));
}

bool TFTabulka::ExportXls() {
    // The folder comes from the settings, and the heat id from the context at the moment of the
    // click.
    return ExportTabulky(Kanaly, Nastaveni.AdrData, Kontext().Meltage);
}
