/*
 * Tests the CSV viewer dialog TFCSVwork against small CSV files written into a temporary folder.
 * The Viewer fixture writes the file, sets up ten channels, a setting object that puts slots 1 to
 * 6 on columns 3 to 8, and a technology, and then constructs the form, which has the file loaded
 * as soon as it exists. The tests redraw with Prekresli after they change the controls. They then
 * read the axes, series and cursor boxes of the plot, the page state, the xlsx sheets that the
 * statistics export writes, and the setting values that OkClick stores. Numbers shown in the boxes
 * use a decimal comma.
 */
#include "app/UFCSVwork.h"

#include "model/UoChannel.h"
#include "model/UoSetting.h"
#include "model/UoTechnology.h"
#include "results/UtGrafPasma.h"
#include "results/UtGraphEx.h"
#include "tests/app/AppTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using apptest::TempFolder;

// Records at 10:00:00, 10:01:00, ... of 1 Jan 2020; the first value (column 3) is the
// cast length 1, 2, 3, ..., the second 10 times the record number plus 5.
std::string PlantFile(int records, const std::string& prefix = "") {
    // The prefix text goes between the header and the first record, so a test can insert a
    // malformed record. The minute is written as 0 followed by r, so the times count up only for
    // ten records.
    std::string text = "datum;cas;delka;teplota\n" + prefix;
    for (int r = 0; r < records; ++r)
        text += "1.1.2020;10:0" + std::to_string(r) + ":00;" + std::to_string(r + 1) + ";" +
                std::to_string(10 * r + 5) + "\n";
    return text;
}

// Members are declared in the order they are used: the folder first, then the settings rooted in
// it, and the form last, because it keeps references to the settings, the channels and the
// technology.
struct Viewer {
    TempFolder dir;
    TSetting nastaveni{dir.Path()};
    TChannels kanaly;
    TTechnology technologie;
    std::unique_ptr<TFCSVwork> form;

    // Every channel gets a fixed 0 to 100 range and the unit °C. A channel count of zero lets a
    // test run without any names.
    explicit Viewer(const std::string& content = PlantFile(5), int channels = 10) {
        for (int c = 0; c < channels; ++c) {
            TChannel& k = kanaly.Add();
            k.Nazev = "Kanál " + std::to_string(c);
            k.Jednotka = "°C";
            k.Minimum = 0;
            k.Maximum = 100;
        }
        for (int k = 1; k <= 6; ++k) {
            nastaveni.SetKanal(k, k + 2); // slot k shows column k + 2
            nastaveni.SetAktivKanal(k, true);
            nastaveni.SetAutoKanal(k, false);
        }
        dir.Write("data.csv", content);
        nastaveni.FileNameCSV = (dir / "data.csv").string();
        // The export tests propose this folder, so it must exist before the form is built.
        std::filesystem::create_directories(nastaveni.AdrTmp);
        form = std::make_unique<TFCSVwork>(nastaveni, kanaly, technologie);
    }
    TFCSVwork& f() { return *form; }
    QString osaX() { return f().Pasma()->OsaX()->label(); }
};

TEST(CSVwork, BottomAxisTitleFollowsModeAndFileKind) {
    // A file of the other kind: a date and then a time in seconds (12.5 and 72.5) instead of clock
    // time. Only this kind changes the time title to seconds, while length mode gives metres for
    // both kinds.
    const std::string record = "h\n01.01.2020;      12.500;  1.0;  2.0;\n"
                               "01.01.2020;      72.500;  3.0;  4.0;\n";
    struct Pripad {
        std::string soubor;
        bool delka;
        const char* titul;
    } pripady[] = {{PlantFile(3), false, "Čas [h:m:s]"},
                   {PlantFile(3), true, "Délka [m]"},
                   {record, false, "Čas [s]"},
                   {record, true, "Délka [m]"}};
    for (const Pripad& p : pripady) {
        Viewer v(p.soubor);
        v.f().Slot(1).Aktivni->setChecked(false); // the title does not depend on slot 1
        (p.delka ? v.f().RadioDelka() : v.f().RadioCas())->setChecked(true);
        v.f().Prekresli();
        EXPECT_EQ(v.osaX(), QString::fromUtf8(p.titul));
    }
}

TEST(CSVwork, SlotScaleIsFixedOnlyForARealManualRange) {
    struct Pripad {
        bool autoKanal;
        double min, max;
        bool fixed;
    } pripady[] = {{false, 0, 50, true}, {true, 0, 50, false}, {false, 10, 10, false}};
    for (const Pripad& p : pripady) {
        Viewer v;
        v.f().Slot(2).Auto->setChecked(p.autoKanal);
        v.f().Slot(2).Minimum->setValue(p.min);
        v.f().Slot(2).Maximum->setValue(p.max);
        v.f().Prekresli();
        const QCPRange r = v.f().Pasma()->OsaSlotu(2)->range();
        if (p.fixed) {
            EXPECT_EQ(r.lower, 0.0);
            EXPECT_EQ(r.upper, 50.0);
        } else { // the data of slot 2 (column 4): 5 .. 45
            EXPECT_NEAR(r.lower, 5.0, 1e-9);
            EXPECT_NEAR(r.upper, 45.0, 1e-9);
        }
        EXPECT_EQ(v.f().Pasma()->Series(2)->dataCount(), 5);
    }
}

TEST(CSVwork, CursorsMoveTogetherAndReadTheFirstLaterRecord) {
    Viewer v;
    // In length mode the x value of a record is its cast length, 1 to 5.
    v.f().RadioDelka()->setChecked(true);
    v.f().Prekresli();
    TGrafPasma& p = *v.f().Pasma();
    // Moving one band's cursor moves all three. Box 1 shows the position, and the slot boxes show
    // the first record at or after it: 2.5 gives record 2, with length 3 and 10 · 2 + 5 = 25.
    p.PosunKurzor(TPasmo::Horni, 2.5);
    for (TPasmo b : {TPasmo::Dolni, TPasmo::Stredni, TPasmo::Horni})
        EXPECT_EQ(p.PolohaKurzoru(b), 2.5);
    EXPECT_EQ(v.f().Box(1)->text(), QStringLiteral("2,5"));
    EXPECT_EQ(v.f().Box(2)->text(), QStringLiteral("3")); // record 2: length 3
    EXPECT_EQ(v.f().Box(3)->text(), QStringLiteral("25"));
    // Beyond the last record the values stay; before the first, record 0 shows.
    p.PosunKurzor(TPasmo::Dolni, 99.0);
    EXPECT_EQ(v.f().Box(1)->text(), QStringLiteral("99"));
    EXPECT_EQ(v.f().Box(3)->text(), QStringLiteral("25"));
    p.PosunKurzor(TPasmo::Stredni, -1.0);
    // At -1 record 0 is used: 10 · 0 + 5 = 5.
    EXPECT_EQ(v.f().Box(3)->text(), QStringLiteral("5"));
    // A handler that moves a cursor again while the move is told is not re-entered.
    int zprav = 0;
    // The handler moves the top cursor to 4.0 while it is being told about a move. The assertions
    // require a single notification and the top cursor still at 1.5.
    QObject::connect(&p, &TGrafPasma::KurzorPosunut, [&](TPasmo, double) {
        ++zprav;
        p.PosunKurzor(TPasmo::Horni, 4.0);
    });
    p.PosunKurzor(TPasmo::Dolni, 1.5);
    EXPECT_EQ(zprav, 1);
    EXPECT_EQ(p.PolohaKurzoru(TPasmo::Horni), 1.5);
}

TEST(CSVwork, ReTickedSlotGetsItsSeriesAndBoxBack) {
    Viewer v;
    // Box 1 is the position, so slot n's box is Box(n + 1).
    v.f().Slot(3).Aktivni->setChecked(false);
    v.f().Prekresli();
    EXPECT_FALSE(v.f().Pasma()->Series(3)->visible());
    EXPECT_TRUE(v.f().Box(4)->isHidden());
    v.f().Slot(3).Aktivni->setChecked(true);
    v.f().Prekresli();
    EXPECT_TRUE(v.f().Pasma()->Series(3)->visible());
    EXPECT_FALSE(v.f().Box(4)->isHidden());
    EXPECT_EQ(v.f().Pasma()->Series(3)->dataCount(), 5);
}

TEST(CSVwork, TimeAxisIgnoresARecordWithoutTime) {
    // The inserted line holds only a date: it counts as a record (4 in total) but gives no point
    // (3). The axis starts at 10:00 of the records' day and spans less than a day.
    Viewer v(PlantFile(3, "1.1.2020\n"));
    ASSERT_EQ(v.f().FileCSV().pocet, 4);
    const QCPRange r = v.f().Pasma()->OsaX()->range();
    EXPECT_NEAR(r.lower, TGraphEx::DateTimeKey(43831.0 + 10.0 / 24), 1e-3);
    EXPECT_LT(r.size(), 86400.0);
    EXPECT_EQ(v.f().Pasma()->Series(1)->dataCount(), 3);
}

TEST(CSVwork, ModelTimeOfARecordShowsAsSeconds) {
    Viewer v("h\n01.01.2020;      12.500;  1.0;  2.0;\n01.01.2020;      72.500;  3.0;  4.0;\n");
    EXPECT_TRUE(v.f().FileCSV().Zaznam);
    // 30.25 lies between the records at 12.5 s and 72.5 s, so the record at 72.5 s supplies the
    // slot value.
    v.f().Pasma()->PosunKurzor(TPasmo::Dolni, 30.25);
    EXPECT_EQ(v.f().Box(1)->text(), QStringLiteral("30,25"));
    EXPECT_EQ(v.f().Box(2)->text(), QStringLiteral("4")); // slot 1 shows channel 3
}

TEST(CSVwork, PagingSplitsTheRecords) {
    Viewer v(PlantFile(10));
    v.f().RadioDelka()->setChecked(true);
    v.f().Strankovani()->setChecked(true);
    // Ten records at four per page give pages covering lengths 1–4, 5–8 and 9–10, so there are 3
    // pages.
    v.f().PocetHodnot()->setValue(4);
    v.f().Prekresli();
    EXPECT_EQ(v.f().PocetStran(), 3);
    EXPECT_EQ(v.f().TextStrany()->text(), QStringLiteral("1 z 3"));
    EXPECT_EQ(v.f().Pasma()->OsaX()->range().lower, 1.0);
    EXPECT_EQ(v.f().Pasma()->OsaX()->range().upper, 4.0);
    // NaStranu caps the page number at the last page.
    v.f().NaStranu(7); // beyond the last page: the last page
    EXPECT_EQ(v.f().Strana(), 3);
    EXPECT_EQ(v.f().Pasma()->OsaX()->range().lower, 9.0);
    EXPECT_EQ(v.f().Pasma()->OsaX()->range().upper, 10.0);
}

TEST(CSVwork, StatisticsExportReadsBack) {
    Viewer v;
    const auto file = v.dir / "stat.xlsx";
    // Row 1 holds a code, row 2 the headings from Název to Špičatost, and from row 6 there is one
    // row per column number.
    ASSERT_TRUE(v.f().ExportStatistiky(file));
    TWorkbook w;
    ASSERT_TRUE(w.Load(file));
    const TWorkbookSheet& s = w.Sheet(0);
    EXPECT_EQ(s.Cell("A1").Text, "ZVSTAT01");
    EXPECT_EQ(s.Cell("B2").Text, "Název");
    EXPECT_EQ(s.Cell("J2").Text, "Špičatost");
    // Columns 3 to 499 give 497 rows, rows 6 to 502. The name of a column number beyond the ten
    // channels falls back to channel 0.
    EXPECT_EQ(s.RowCount(), 502); // 497 data rows from row 6
    EXPECT_EQ(s.Cell("A6").AsNumber(), 3.0);
    EXPECT_EQ(s.Cell("B6").Text, "Kanál 3");
    EXPECT_DOUBLE_EQ(s.Cell("C6").AsNumber(), 3.0); // mean of 1..5
    EXPECT_DOUBLE_EQ(s.Cell("D7").AsNumber(), 5.0); // minimum of column 4
    EXPECT_DOUBLE_EQ(s.Cell("F6").AsNumber(), 2.5); // sample variance of 1..5
    EXPECT_EQ(s.Cell("A502").AsNumber(), 499.0);
    EXPECT_EQ(s.Cell("B502").Text, "Kanál 0"); // beyond the list: the first channel
}

TEST(CSVwork, ExportWithoutStatisticsHoldsHeadingsOnly) {
    struct Pripad {
        std::string soubor;
        int kanalu;
    } pripady[] = {{"", 10}, {"h\n", 10}, {PlantFile(1), 10}, {PlantFile(5), 0}};
    for (const Pripad& p : pripady) {
        Viewer v(p.soubor, p.kanalu);
        const auto file = v.dir / "stat.xlsx";
        ASSERT_TRUE(v.f().ExportStatistiky(file));
        TWorkbook w;
        ASSERT_TRUE(w.Load(file));
        EXPECT_EQ(w.Sheet(0).RowCount(), 2);
        EXPECT_EQ(w.Sheet(0).Cell("C2").Text, "Průměr");
    }
}

TEST(CSVwork, ExportNamesItsFileByAValidHeatIdOnly) {
    struct Pripad {
        const char* tavba;
        const char* navrh;
    } pripady[] = {{"H123", "H123.xlsx"}, {"../H123", ""}, {"a/b", ""}};
    for (const Pripad& p : pripady) {
        Viewer v;
        v.technologie.Meltage = p.tavba;
        QString slozka, jmeno;
        // Takes the place of the save dialog: it records the proposed folder and name and returns
        // a path without an extension.
        v.f().AskSaveFileName = [&](const QString& folder, const QString& name) {
            slozka = folder;
            jmeno = name;
            return QString::fromStdString((v.dir / "vystup").string()); // .xlsx is added
        };
        v.f().StatistikaExcel();
        EXPECT_EQ(jmeno, QString::fromUtf8(p.navrh));
        EXPECT_EQ(slozka.toStdString(), v.nastaveni.AdrTmp);
        EXPECT_TRUE(std::filesystem::exists(v.dir / "vystup.xlsx"));
    }
}

TEST(CSVwork, OkStoresTheSlotsAndAFileChangeReloads) {
    Viewer v;
    // Slot edits stay in the dialog until OkClick, while NactiSoubor sets FileNameCSV at once and
    // reloads the file (2 records).
    v.f().Slot(2).Kanal->setCurrentIndex(7);
    v.f().Slot(2).Barva->setCurrentIndex(12);
    v.f().Slot(2).Auto->setChecked(true);
    v.f().Slot(5).Aktivni->setChecked(false);
    v.dir.Write("other.csv", PlantFile(2));
    v.f().NactiSoubor(QString::fromStdString((v.dir / "other.csv").string()));
    EXPECT_EQ(v.nastaveni.FileNameCSV, (v.dir / "other.csv").string());
    EXPECT_EQ(v.f().FileCSV().pocet, 2);
    v.f().OkClick();
    EXPECT_EQ(v.nastaveni.GetKanal(2), 7);
    EXPECT_EQ(v.nastaveni.GetBarva(2), 12);
    EXPECT_TRUE(v.nastaveni.GetAutoKanal(2));
    EXPECT_FALSE(v.nastaveni.GetAktivKanal(5));
    // Slot 4 was not touched, so it keeps the active state that the fixture set.
    EXPECT_TRUE(v.nastaveni.GetAktivKanal(4));
}

} // namespace
