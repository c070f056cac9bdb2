// A load or import an editor refuses is told in the editor itself, in its refusal line, as
// the message list has it: the editor's fields, unchanged, never read as an import. A load
// that succeeds afterwards hides the line again.
#include "app/UFCSVwork.h"
#include "app/UFMaterial.h"
#include "app/UFSekundarni.h"
#include "app/UFStroj.h"
#include "app/UFxls.h"

#include "EditorTestSupport.h"
#include "support/XlsxTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <fstream>
#include <functional>
#include <memory>

namespace {

// Fixture for the refusal cases; the using declarations make the inherited folder, global and
// module public, so the case lambdas, which only get an EditorLoadRefusalsTest&, can reach them.
class EditorLoadRefusalsTest : public EditorTest {
public:
    // For the cases of the table, which open the editors.
    using EditorTest::folder;
    using EditorTest::global;
    using EditorTest::module;

    // A machine workbook whose strand cell holds this number.
    std::string StrojovySesit(const char* proud) {
        // Row 3 carries the name as inline text, rows 4 to 10 each put 850 in column B, and row 11
        // holds the strand value given, so only that cell differs between workbooks.
        std::string rows =
            R"(<row r="3"><c r="B3" t="inlineStr"><is><t>Kontilití 3</t></is></c></row>)";
        for (int r = 4; r <= 10; ++r)
            rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) +
                    "\"><v>850</v></c></row>";
        // The text is pasted into <v> as it stands, so it has to be something the cell can hold as
        // a number, such as "1e10".
        rows += std::string(R"(<row r="11"><c r="B11"><v>)") + proud + "</v></c></row>";
        // The file name includes the value, so each value gets its own workbook in the temporary
        // folder.
        const auto soubor = folder.Path() / (std::string("stroj_") + proud + ".xlsx");
        // EXPECT rather than ASSERT because the function returns a value; if the write fails, the
        // path is still returned and the load that follows fails on its own.
        EXPECT_TRUE(xlsxtest::WriteXlsx(soubor, {{"Stroj", rows}}));
        return soubor.string();
    }
    // The editor's refusal line; null when it is hidden.
    static const QLabel* Radek(const QWidget& editor) {
        // Checks visibility relative to the editor, so this works even though the editor is never
        // shown; a missing label and a hidden one both give null.
        const auto* line = editor.findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
        return line && line->isVisibleTo(&editor) ? line : nullptr;
    }
};

// One case of the table: its trace name, the text the refusal must contain, and the steps that
// open the editor and run the load.
struct TPripad {
    const char* Nazev;
    const char* Duvod; // part of the message the load logs
    // Opens the editor and runs the refused load; then, when it has one, a load that
    // succeeds (`dobre` is called after the check of the refusal).
    std::function<std::unique_ptr<QWidget>(EditorLoadRefusalsTest&, std::function<void()>&)> Spust;
};

TEST_F(EditorLoadRefusalsTest, ARefusedLoadIsToldInTheEditorWhileItHolds) {
    const TPripad pripady[] = {
        {"machine workbook with a bad strand cell", "neobsahuje celé číslo od 1 do 10",
         [](EditorLoadRefusalsTest& t, std::function<void()>& dobre) {
             // The setting is written before the editor is built and the button pressed, so the
             // click reads this workbook.
             t.global->Setting.SouborStroj = t.StrojovySesit("1e10");
             auto f = std::make_unique<TFStroj>(*t.global, t.module.get(),
                                                [] { return false; });
             f->JvImgBtnXlsClick();
             // The follow-up keeps a raw pointer; it is only called inside the loop, while the
             // unique_ptr returned by this case still owns the editor.
             TFStroj* editor = f.get();
             const std::string dobry =
                 std::string(ZORVIDA_TEST_DATA) + "/workbooks/openpyxl_stroj.xlsx";
             dobre = [&t, editor, dobry] {
                 t.global->Setting.SouborStroj = dobry;
                 editor->JvImgBtnXlsClick();
             };
             return f;
         }},
        {"missing machine workbook", "chybí",
         [](EditorLoadRefusalsTest& t, std::function<void()>&) {
             t.global->Setting.SouborStroj = (t.folder.Path() / "chybí.xls").string();
             auto f = std::make_unique<TFStroj>(*t.global, t.module.get(),
                                                [] { return false; });
             f->JvImgBtnXlsClick();
             return f;
         }},
        {"missing grade file", "IDS",
         [](EditorLoadRefusalsTest& t, std::function<void()>&) {
             auto f = std::make_unique<TFMaterial>(*t.global, &t.module->Db());
             f->SouborZmenen(QString::fromStdString((t.folder.Path() / "chybí.um").string()));
             return f;
         }},
        {"cooling curve that does not exist", "chladicí křivka neexistuje",
         [](EditorLoadRefusalsTest& t, std::function<void()>& dobre) {
             auto f = std::make_unique<TFSekundarni>(*t.global, t.module.get());
             // Remembers the curve the editor opened with, so the follow-up can restore it and
             // load successfully.
             const int platna = f->ChladiciKrivka()->value();
             f->ChladiciKrivka()->setValue(987);
             f->ButtonKrivkaClick();
             TFSekundarni* editor = f.get();
             dobre = [editor, platna] {
                 editor->ChladiciKrivka()->setValue(platna);
                 editor->ButtonKrivkaClick();
             };
             return f;
         }},
        {"missing workbook of the workbook window", "chybí.xlsx",
         [](EditorLoadRefusalsTest& t, std::function<void()>&) {
             auto f = std::make_unique<TFxls>(',');
             f->EditJmena()->setText(
                 QString::fromStdString((t.folder.Path() / "chybí.xlsx").string()));
             f->Nacteni();
             return f;
         }},
        {"measured-data file with a bad date", "Chybné datum nebo čas",
         [](EditorLoadRefusalsTest& t, std::function<void()>&) {
             TDataGlobal& g = *t.global;
             const auto soubor = t.folder.Path() / "chybne.csv";
             // The temporary ofstream is flushed and closed at the end of this statement, before
             // NactiSoubor reads the file.
             std::ofstream(soubor) << "Datum;Cas;K1\nxx.yy.zzzz;aa:bb:cc;1\n";
             auto f = std::make_unique<TFCSVwork>(g.Setting, g.Channels, g.Technology);
             f->NactiSoubor(QString::fromStdString(soubor.string()));
             return f;
         }},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        // Cleared for each case, so Mentions only sees what this case logged.
        messages.Clear();
        std::function<void()> dobre;
        const std::unique_ptr<QWidget> editor = p.Spust(*this, dobre);
        // An ASSERT inside the loop returns from the whole test, so the cases after a failed one
        // are not run.
        ASSERT_TRUE(messages.Mentions(p.Duvod)) << "the load is refused";
        const QLabel* radek = Radek(*editor);
        ASSERT_NE(radek, nullptr) << "the editor tells nothing";
        EXPECT_TRUE(radek->text().contains(QString::fromUtf8(p.Duvod)))
            << radek->text().toStdString();
        // The whole line must appear in the message list, not just the expected reason.
        EXPECT_TRUE(messages.Mentions(radek->text().toStdString()))
            << "the editor tells what the message list has";
        // Empty for cases with no follow-up load, which then only check the refusal.
        if (dobre) {
            dobre();
            // The follow-up runs on the same editor, so a line left over from the refusal would
            // still be found here.
            EXPECT_EQ(Radek(*editor), nullptr) << "a refusal that no longer holds is still shown";
        }
    }
}

} // namespace
