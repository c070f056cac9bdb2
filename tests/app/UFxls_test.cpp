/*
 * Tests TFxls, a spreadsheet editor over a TWorkbook. The editor's model shows the current sheet
 * as 32 lettered columns, and its tab bar has one tab per sheet that picks which sheet the model
 * shows. Nacteni loads the file named in EditJmena. Zapsani writes the workbook back and calls
 * Confirm before it overwrites a file. Text typed through the model becomes a formula, number,
 * text or empty cell. The Xls helper gives each test a temporary folder and a Confirm hook that
 * answers without a dialog.
 */
#include "app/UFxls.h"

#include "tests/app/AppTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using apptest::MessageCapture;
using apptest::TempFolder;

// Two sheets "A" and "B" with a text, a number and a formula.
TWorkbook DvaListy() {
    // Sheet A gets text in A1, 1540.5 in A2 and the formula A2*2 in A3, with cells given as (row,
    // column). Sheet B gets only 7 at (4, 31), which is AF5, the last of the 32 columns shown.
    TWorkbook w;
    TWorkbookSheet& a = w.AddSheet("A");
    a.SetText(0, 0, "Teplota");
    a.SetNumber(1, 0, 1540.5);
    a.SetFormula(2, 0, "A2*2");
    w.AddSheet("B").SetNumber(4, 31, 7);
    return w;
}

// The form is built with ',' and shows 1540.5 as "1540,5", so expected display texts use a decimal
// comma.
struct Xls {
    TempFolder dir;
    TFxls form{','};
    int otazek = 0;
    bool odpoved = true;
    Xls() {
        // Each overwrite question adds to otazek and returns odpoved, so a test can refuse or
        // accept and count how often it was asked.
        form.Confirm = [this](const QString&) {
            ++otazek;
            return odpoved;
        };
    }
    // Reads the display text of the model, which follows whichever sheet tab is current.
    QString Bunka(int row, int col) {
        return form.Model()->data(form.Model()->index(row, col), Qt::DisplayRole).toString();
    }
    void Nacti(const std::filesystem::path& file) {
        form.EditJmena()->setText(QString::fromStdString(file.string()));
        // A failed load stops the calling test here, so no later check runs against the empty
        // default sheet.
        ASSERT_TRUE(form.Nacteni());
    }
};

TEST(Xls, HeadersAreColumnLettersAndRowNumbers) {
    Xls x;
    const TListModel* m = x.form.Model();
    EXPECT_EQ(m->columnCount(), 32);
    // Column letters run on past Z as two letters: index 25 is Z, 26 is AA and 31 is AF.
    const std::pair<int, const char*> sloupce[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {31, "AF"}};
    for (const auto& [i, pismena] : sloupce)
        EXPECT_EQ(m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(pismena));
    EXPECT_EQ(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("1"));
    // Before any load the form shows a single default sheet.
    EXPECT_EQ(x.form.Taby()->count(), 1);
    EXPECT_EQ(x.form.Taby()->tabText(0), QStringLiteral("Sheet1"));
}

TEST(Xls, TwoSheetsGiveTwoTabsAndTheTabChoosesTheSheet) {
    Xls x;
    ASSERT_TRUE(DvaListy().Save(x.dir / "dva.xlsx"));
    x.Nacti(x.dir / "dva.xlsx");
    ASSERT_EQ(x.form.Taby()->count(), 2);
    EXPECT_EQ(x.form.Taby()->tabText(1), QStringLiteral("B"));
    EXPECT_EQ(x.Bunka(0, 0), QStringLiteral("Teplota")); // sheet cell (0, 0) in the first cell
    EXPECT_EQ(x.Bunka(1, 0), QStringLiteral("1540,5"));
    // Switching the tab changes what the model shows: AF5 now holds "7", and A1 of sheet B is
    // empty.
    x.form.Taby()->setCurrentIndex(1);
    EXPECT_EQ(x.Bunka(4, 31), QStringLiteral("7"));
    EXPECT_EQ(x.Bunka(0, 0), QString());
}

TEST(Xls, MissingFileChangesNothingAndIsReported) {
    Xls x;
    ASSERT_TRUE(DvaListy().Save(x.dir / "dva.xlsx"));
    x.Nacti(x.dir / "dva.xlsx");
    MessageCapture log;
    x.form.EditJmena()->setText(QString::fromStdString((x.dir / "chybi.xlsx").string()));
    // The failed load logs code 1184 with the file name and keeps the tabs and cells of the
    // workbook already loaded.
    EXPECT_FALSE(x.form.Nacteni());
    EXPECT_TRUE(log.HasPart(1184, "chybi.xlsx"));
    EXPECT_EQ(x.form.Taby()->count(), 2);
    EXPECT_EQ(x.Bunka(0, 0), QStringLiteral("Teplota"));
}

TEST(Xls, ReadThenWriteKeepsTheWorkbookAndOverwritingAsks) {
    Xls x;
    const TWorkbook puvodni = DvaListy();
    ASSERT_TRUE(puvodni.Save(x.dir / "dva.xlsx"));
    x.Nacti(x.dir / "dva.xlsx");
    const std::string pred = x.dir.Read("dva.xlsx");
    x.odpoved = false;
    // Writing over the loaded file asks exactly once; after a refusal the file's bytes are
    // unchanged.
    EXPECT_FALSE(x.form.Zapsani()); // over its source: asked, refused
    EXPECT_EQ(x.otazek, 1);
    EXPECT_EQ(x.dir.Read("dva.xlsx"), pred);
    x.odpoved = true;
    EXPECT_TRUE(x.form.Zapsani());
    TWorkbook zpet;
    ASSERT_TRUE(zpet.Load(x.dir / "dva.xlsx"));
    EXPECT_EQ(zpet.SheetCount(), 2);
    EXPECT_EQ(zpet.Sheet(0).Cell("A1"), puvodni.Sheet(0).Cell("A1"));
    EXPECT_EQ(zpet.Sheet(0).Cell("A2"), puvodni.Sheet(0).Cell("A2"));
    EXPECT_EQ(zpet.Sheet(0).Cell("A3").Kind, TCellKind::Formula);
    // The formula is stored without its leading '='.
    EXPECT_EQ(zpet.Sheet(0).Cell("A3").Text, "A2*2");
    EXPECT_EQ(zpet.Sheet(1).Cell(4, 31).AsNumber(), 7.0);
}

TEST(Xls, TypedValuesReachTheWorkbook) {
    struct Pripad {
        const char* text;
        TCellKind kind;
        double number;
        const char* stored;
    } pripady[] = {{"=A1+1", TCellKind::Formula, 0, "A1+1"},
                   {" 2,5 ", TCellKind::Number, 2.5, ""},
                   {"-3.25", TCellKind::Number, -3.25, ""},
                   {"ocel 11", TCellKind::Text, 0, "ocel 11"},
                   {"", TCellKind::Empty, 0, ""}};
    Xls x;
    for (const Pripad& p : pripady) {
        ASSERT_TRUE(x.form.Model()->setData(x.form.Model()->index(2, 1), QString::fromUtf8(p.text),
                                            Qt::EditRole));
        const TWorkbookCell& c = x.form.Workbook().Sheet(0).Cell("B3");
        EXPECT_EQ(c.Kind, p.kind) << p.text;
        if (p.kind == TCellKind::Number)
            EXPECT_EQ(c.Number, p.number) << p.text;
        else
            EXPECT_EQ(c.Text, p.stored) << p.text;
    }
    x.form.Model()->setData(x.form.Model()->index(0, 0), QStringLiteral("=B1*2"), Qt::EditRole);
    x.form.Grid()->setCurrentIndex(x.form.Model()->index(0, 0));
    // Selecting a cell shows its address in LabelBunky and its formula with the '=' restored in
    // EditBunky.
    EXPECT_EQ(x.form.LabelBunky()->text(), QStringLiteral("A1"));
    EXPECT_EQ(x.form.EditBunky()->text(), QStringLiteral("=B1*2"));
    // Written under a ".xls" name the workbook goes to ".xlsx" and reads back.
    x.form.EditJmena()->setText(QString::fromStdString((x.dir / "novy.xls").string()));
    ASSERT_TRUE(x.form.Zapsani());
    // No file is written under the ".xls" name itself.
    EXPECT_FALSE(std::filesystem::exists(x.dir / "novy.xls"));
    TWorkbook zpet;
    ASSERT_TRUE(zpet.Load(x.dir / "novy.xlsx"));
    EXPECT_EQ(zpet.Sheet(0).Cell("A1").Text, "B1*2");
}

} // namespace

// A sheet whose two cells lie in opposite corners of the largest sheet opens at once:
// the grid shows its first cell, and the far one is kept for writing back.
TEST(Xls, TwoCornerWorkbookOpensAndDatesShowAsDates) {
    Xls x;
    TWorkbook rohy;
    TWorkbookSheet& s = rohy.AddSheet("Rohy");
    s.SetText(0, 0, "levý horní");
    s.SetCell(1, 0, TWorkbookCell::FromDate(40158.34375, "dd.mm.yyyy hh:mm"));
    // (1048575, 16383) are the last row and column of an xlsx sheet, so the workbook spans its
    // whole area with just two cells.
    s.SetNumber(1048575, 16383, 2.5);
    ASSERT_TRUE(rohy.Save(x.dir / "rohy.xlsx"));
    x.Nacti(x.dir / "rohy.xlsx");
    EXPECT_EQ(x.Bunka(0, 0), QStringLiteral("levý horní"));
    EXPECT_EQ(x.Bunka(1, 0), QStringLiteral("11.12.2009 8:15:00"));
    // The loaded workbook equals the one saved, so the far corner cell is kept even though the
    // grid shows only the first cells.
    EXPECT_EQ(x.form.Workbook(), rohy);

    EXPECT_TRUE(x.form.Zapsani());
    TWorkbook zpet;
    ASSERT_TRUE(zpet.Load(x.dir / "rohy.xlsx"));
    EXPECT_EQ(zpet, rohy);
}
