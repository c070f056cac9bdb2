/*
 * Exercises the channel table view TFTabulka and its free helpers: two time formats, a channel's
 * value text, the workbook built from the channels, and ExportTabulky, which writes that workbook
 * to <heat>.xlsx in a given folder. The table has a header row and one row per channel. The
 * workbook has two empty rows and numbers the channels from 1. The view logs 870 on opening, 871
 * on OK and 872 for each export; a refused export logs 999 and writes nothing.
 */
#include "results/UFTabulka.h"

#include "model/UoChannel.h"
#include "platform/Workbook.h"
#include "results/UtHodnotaKanalu.h"
#include "tests/results/ChannelViewsSupport.h"
#include "tests/results/ResultsTestSupport.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using restest::CasVystupu;
using restest::FillKanaly;
using restest::TempDir;

// A temporary folder serves as both the settings root and the data folder. Six channels are
// filled, and the heat id 123456 names the exported file.
struct Tabulka {
    TempDir dir;
    TChannels kanaly;
    TSetting nastaveni{dir.Path()};
    TGrafKontext k;
    Tabulka() {
        FillKanaly(kanaly, 6);
        nastaveni.AdrData = dir.Path().string();
        k.Meltage = "123456";
    }
};

// FormatCasDne uses only the fraction of a day count, so 45292 is midnight. Both forms are rounded
// to the millisecond first, and the seconds form then drops the milliseconds without rounding
// again. So 23:59:59.9994 shows 23:59:59, while a fraction of 0.9999999999 day rounds up to a
// whole day and wraps to 00:00:00.
TEST(TableTexts, TimeOfDayRoundsToTheMillisecond) {
    struct Pripad {
        double cas;
        const char* sekundy;
        const char* ms;
    } pripady[] = {
        {CasVystupu, "14:30:15", "14:30:15.250"},
        {45292.0, "00:00:00", "00:00:00.000"},
        {45292.0 + 0.9999999999, "00:00:00", "00:00:00.000"}, // rounds up to midnight
        {-1.5, "12:00:00", "12:00:00.000"},                   // the fraction without sign
        {45292.0 + 86399.9994 / 86400.0, "23:59:59", "23:59:59.999"},
    };
    for (const Pripad& p : pripady) {
        EXPECT_EQ(FormatCasDne(p.cas, false), p.sekundy) << p.cas;
        EXPECT_EQ(FormatCasDne(p.cas, true), p.ms) << p.cas;
    }
}

// A result file read again keeps the date of its output, not its time of day: the table,
// the exported workbook and the heat chart's field show that date and that the time was not
// stored, never a time of day (of midnight, or of an output shown before).
TEST(TableTexts, AnOutputTimeItsFileDidNotKeepIsShownAsItsDateAlone) {
    struct Pripad {
        double datum;
        const char* text;
    } pripady[] = {
        {45292.0, "01.01.2024, čas neuložen"},
        {0.0, "neuloženo"}, // a file without a date
    };
    // Each case builds a fresh fixture with channel 0 marked as holding no time of day. The table
    // text, workbook cell D3 (channel 0's value) and the heat chart text must all agree.
    for (const Pripad& p : pripady) {
        Tabulka t;
        TChannel& cas = t.kanaly.GetItem(0);
        cas.SetFiltrovany(p.datum);
        cas.BezCasuDne = true;
        const std::pair<const char*, std::string> ukazano[] = {
            {"tabulka", HodnotaTabulky(t.kanaly, 0, ',')},
            {"sešit", TabulkaWorkbook(t.kanaly).Sheet(0).Cell("D3").Text},
            {"pole grafu tavby", TextHodnotyKanalu(t.kanaly, 0, ',').toStdString()},
        };
        for (const auto& [kde, text] : ukazano)
            EXPECT_EQ(text, p.text) << kde << ", " << p.datum;
    }
}

// Model time is a span in seconds, not a date-time: hours go on past a day, and the
// milliseconds round half to even (the binary values below are exact halves).
TEST(TableTexts, ModelTimeFromSeconds) {
    // Rounding comes before the split into fields, so 59.9995 s carries to 00:01:00.000 and
    // 3599.9999 s to 01:00:00.000. A negative span gets a leading minus, but −0.0001 rounds to
    // zero and shows no sign.
    struct Pripad {
        double sekundy;
        const char* text;
    } pripady[] = {
        {1400.7, "00:23:20.700"},     {1680.75, "00:28:00.750"}, {0.0, "00:00:00.000"},
        {0.0625, "00:00:00.062"},  // 62.5 ms: down to the even 62
        {0.1875, "00:00:00.188"},  // 187.5 ms: up to the even 188
        {59.9995, "00:01:00.000"}, // rounds across the minute
        {3599.9999, "01:00:00.000"},  {86400.0, "24:00:00.000"}, {90000.0, "25:00:00.000"},
        {360000.25, "100:00:00.250"}, {-61.5, "-00:01:01.500"},  {-0.0001, "00:00:00.000"},
    };
    for (const Pripad& p : pripady)
        EXPECT_EQ(FormatCasModelu(p.sekundy), p.text) << p.sekundy;
}

// Row 0 is the header, and channel i fills row i+1 with its index in column 0 and its value in
// column 3. Numbers are right-aligned in 8 characters with two decimals and a comma. The table
// shows channel 0's time to the second, while the workbook keeps the milliseconds.
TEST(TableView, ChannelIIsInRowIPlusOne) {
    Tabulka t;
    TMessageCapture log;
    TFTabulka view(t.k, t.kanaly, t.nastaveni);
    QTableWidget* g = view.Tabulka();
    ASSERT_EQ(g->columnCount(), 4);
    ASSERT_EQ(g->rowCount(), 7);
    EXPECT_EQ(g->item(0, 0)->text(), QString());
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("Název"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("Jednotka"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("Hodnota"));
    EXPECT_TRUE(g->item(0, 1)->font().bold());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g->item(i + 1, 0)->text(), QString::number(i));
        EXPECT_EQ(g->item(i + 1, 1)->text(), QStringLiteral("Kanál %1").arg(i));
    }
    EXPECT_EQ(g->item(3, 2)->text(), QStringLiteral("m"));
    EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("14:30:15"));
    EXPECT_EQ(g->item(2, 3)->text(), QStringLiteral("00:23:20.700"));
    EXPECT_EQ(g->item(4, 3)->text(), QStringLiteral("  103,12"));
    EXPECT_EQ(g->columnWidth(1), 366);
    // At least 64 pixels, and wide enough for the model time shown whole.
    EXPECT_GE(g->columnWidth(3), 64);
    EXPECT_GT(g->columnWidth(3), QFontMetrics(g->font()).horizontalAdvance(g->item(2, 3)->text()));
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_EQ(log.Messages()[0],
              std::make_pair(870, std::string("Otevřen panel zobrazení tabulky")));
    EXPECT_EQ(view.ExportButton()->text(), QStringLiteral("&Export XLS"));
}

// ReDraw writes only column 3. The renamed channel keeps its old name and the added channel gets
// no row.
TEST(TableView, RedrawRewritesOnlyTheValues) {
    Tabulka t;
    TFTabulka view(t.k, t.kanaly, t.nastaveni);
    t.kanaly.GetItem(4).SetAktualni(7.5);
    t.kanaly.GetItem(4).Nazev = "jiný";
    t.kanaly.Add().Nazev = "nový";
    view.ReDraw();
    EXPECT_EQ(view.Tabulka()->item(5, 3)->text(), QStringLiteral("    7,50"));
    EXPECT_EQ(view.Tabulka()->item(5, 1)->text(), QStringLiteral("Kanál 4"));
    EXPECT_EQ(view.Tabulka()->rowCount(), 7);
}

TEST(TableView, OkLogs871) {
    Tabulka t;
    TFTabulka view(t.k, t.kanaly, t.nastaveni);
    // The capture starts after construction, so the close message is the only one counted.
    TMessageCapture log;
    view.OkButton()->click();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0],
              std::make_pair(871, std::string("Uzavřen panel zobrazení tabulky")));
}

// Rows 0 and 1 are empty, and channel i sits in row i+2 with number i+1 in column A, so D3 is
// channel 0 and D6 is channel 3. The loaded file must equal a freshly built TabulkaWorkbook.
TEST(TableExport, WorkbookRoundTripsWithTheCellsOfEveryChannel) {
    Tabulka t;
    TFTabulka view(t.k, t.kanaly, t.nastaveni);
    TMessageCapture log;
    ASSERT_TRUE(view.ExportXls());
    TWorkbook wb;
    std::string error;
    ASSERT_TRUE(wb.Load(t.dir.Path() / "123456.xlsx", &error)) << error;
    ASSERT_EQ(wb.SheetCount(), 1);
    const TWorkbookSheet& s = wb.Sheet(0);
    EXPECT_EQ(s.Name(), "Sheet1");
    EXPECT_EQ(s.RowCount(), 8);
    for (int col = 0; col < 4; ++col) {
        EXPECT_TRUE(s.Cell(0, col).IsEmpty());
        EXPECT_TRUE(s.Cell(1, col).IsEmpty());
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.Cell(i + 2, 0), TWorkbookCell::FromNumber(i + 1));
        EXPECT_EQ(s.Cell(i + 2, 1).Text, "Kanál " + std::to_string(i));
    }
    EXPECT_EQ(s.Cell("C5").Text, "m");
    EXPECT_EQ(s.Cell("D3"), TWorkbookCell::FromText("14:30:15.250"));
    EXPECT_EQ(s.Cell("D4"), TWorkbookCell::FromText("00:23:20.700"));
    EXPECT_EQ(s.Cell("D6"), TWorkbookCell::FromText("  103.12")); // "." in files
    EXPECT_EQ(wb, TabulkaWorkbook(t.kanaly));
}

// The user is told where the workbook went, and that it replaced an earlier one.
TEST(TableExport, SaysWhereTheFileWentAndWhatItReplaced) {
    Tabulka t;
    TFTabulka view(t.k, t.kanaly, t.nastaveni);
    const std::string soubor = (t.dir.Path() / "123456.xlsx").string();
    TMessageCapture log;
    ASSERT_TRUE(view.ExportXls());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], std::make_pair(872, "Tabulka uložena do souboru " + soubor));
    ASSERT_TRUE(view.ExportXls());
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[1], std::make_pair(872, "Tabulka uložena do souboru " + soubor +
                                                         " (nahradila dřívější soubor)"));
}

// ExportTabulky works without the view. The second call overwrites H1.xlsx with channel 3's new
// value and leaves a single file in the folder.
TEST(TableExport, ExportingTwiceReplacesTheFile) {
    Tabulka t;
    ASSERT_TRUE(ExportTabulky(t.kanaly, t.dir.Path(), "H1"));
    t.kanaly.GetItem(3).SetAktualni(42.0);
    TMessageCapture log;
    ASSERT_TRUE(ExportTabulky(t.kanaly, t.dir.Path(), "H1"));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 872);
    TWorkbook wb;
    ASSERT_TRUE(wb.Load(t.dir.Path() / "H1.xlsx"));
    EXPECT_EQ(wb.Sheet(0).Cell("D6").Text, "   42.00");
    EXPECT_EQ(t.dir.Names(), std::vector<std::string>{"H1.xlsx"});
}

TEST(TableExport, BadHeatIdOrFolderIsLoggedAndWritesNothing) {
    // An empty id, or one holding a path separator, a parent step or a newline, is refused with
    // one 999 line.
    for (const char* id : {"", "../x", "a/b", "a\\b", "a\nb"}) {
        Tabulka t;
        TMessageCapture log;
        EXPECT_FALSE(ExportTabulky(t.kanaly, t.dir.Path(), id)) << id;
        ASSERT_EQ(log.Messages().size(), 1u) << id;
        EXPECT_EQ(log.Messages()[0].first, 999);
        EXPECT_TRUE(t.dir.Names().empty());
    }
    Tabulka t;
    TMessageCapture log;
    // A data folder that does not exist is refused the same way.
    EXPECT_FALSE(ExportTabulky(t.kanaly, t.dir.Path() / "chybi", "123456"));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, 999);
    // A hyphen and a dot are accepted in a heat id used as a file name.
    EXPECT_TRUE(MeltageDoNazvu("A-123.4"));
}

} // namespace
