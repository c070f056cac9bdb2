// What the preparation editors keep and refuse: OK with no edit leaves every stored row and
// settings key as it was, value for value, even where the value has more digits than the
// field shows, whatever its magnitude, also after a restart; columns the program does not
// write survive its exit; the material editor's OK survives a restart; values the calculation cannot
// run with are refused in the dialog with their reason and nothing is saved; the number
// fields take both decimal separators and keep a typed value out of range as typed.
#include "app/UEditorPrvky.h"
#include "app/UFBrama.h"
#include "app/UFKanalyEd.h"
#include "app/UFMaterial.h"
#include "app/UFNastaveni.h"
#include "app/UFSekundarni.h"
#include "app/UFStroj.h"
#include "app/UFTechnologie.h"
#include "app/UfMould.h"

#include "EditorTestSupport.h"
#include "support/MemoryDb.h"
#include "support/Psani.h"
#include "platform/IniStore.h"
#include "platform/NumberText.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {

const char* const kTabulky[] = {"TOCEL",    "SEKUNDAR",      "TECHNOLOGIE", "STROJ",
                                "SEGMENTY", "KRYSTALIZATOR", "ROZMER",      "KRYSTALIZATOR_ROZ"};

using TSnimek = std::map<std::string, std::vector<std::map<std::string, TDbValue>>>;

std::string Popis(const TDbValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, *d).ptr);
    }
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (const auto* t = std::get_if<std::string>(&v))
        return "'" + *t + "'";
    return "NULL";
}

class EditorValuesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TModelDb& db = module->Db();
        // Values with more digits than the fields show, and a high-alloy steel.
        ToMaterial& m = global->Material;
        m.SetPrvek(TPrvek::B, 0.0004);
        m.SetPrvek(TPrvek::N, 0.0055);
        m.SetPrvek(TPrvek::Cr, 17.5);
        m.SetPrvek(TPrvek::Ni, 9.25);
        m.SetPrvek(TPrvek::C, 0.0412);
        m.SetLatentni(271234.5678);
        ASSERT_TRUE(m.SaveToDB(db));
        m.SaveToIni(global->Storage());
        global->SaveSettings();

        TSekudarniChlazeni& s = global->SekudarniChlazeni;
        s.GetItem(1).SetPrutok(60.04);
        s.GetItem(1).SetTlakVoda(0.297);
        s.GetItem(1).SetKorekce(1.0375);
        s.GetItem(1).SetTlakVzduchu(0.1234);
        s.GetItem(0).SetPrutok(612.345);
        s.Tvody = 27.35;
        s.Tokoli = 41.125;
        ASSERT_TRUE(s.SaveToDB(db));

        TTechnology& t = global->Technology;
        t.TCast = 1553.37;
        t.Level = 123.456;
        t.CastSpeed = 0.987;
        t.OdlitaDelka = 12.3456;
        ASSERT_TRUE(t.SaveToDB(db, s));

        TStroj& st = global->Stroj;
        st.Radius = 10123.45;
        st.CrystHeight = 900.25;
        st.Angle = 89.99;
        st.Burning = 3000.125;
        ASSERT_TRUE(st.SaveToDB(db));

        TMould& k = global->Mould;
        k.TvVstupVr = 30.125;
        k.TvVystupVr = 36.555;
        k.PrutokVr = 4200.75;
        k.PrutokBokLv = 600.05;
        k.Amplituda = 3.25;
        k.Frekvence = 123.45;
        global->Mould.SaveToDB(db);

        TSlab& b = global->Slab;
        b.Width = 1530.25;
        ASSERT_TRUE(b.nodeyes ? b.ComputeSpacing() : b.ComputeNodes());
        ASSERT_TRUE(b.SaveToDB(db));
    }

    TSnimek Snimek() {
        TSnimek s;
        for (const char* t : kTabulky)
            for (const TDbRow& r : Rows(t))
                s[t].push_back(r.Columns());
        return s;
    }
    std::string Ini() { return ReadFileBytes(global->Storage().File()); }

    // Every column of every row, compared value for value.
    static void Stejne(const TSnimek& pred, const TSnimek& po) {
        for (const auto& [tabulka, radky] : pred) {
            const auto it = po.find(tabulka);
            ASSERT_NE(it, po.end()) << tabulka;
            ASSERT_EQ(it->second.size(), radky.size()) << tabulka;
            for (std::size_t r = 0; r < radky.size(); ++r)
                for (const auto& [sloupec, hodnota] : radky[r]) {
                    const auto h = it->second[r].find(sloupec);
                    ASSERT_NE(h, it->second[r].end()) << tabulka << "." << sloupec;
                    EXPECT_TRUE(h->second == hodnota)
                        << tabulka << " row " << r << " " << sloupec << ": " << Popis(hodnota)
                        << " became " << Popis(h->second);
                }
        }
    }

    static QLabel* Duvod(QWidget* dialog) {
        return dialog->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
    }
};

struct TEditorOk {
    const char* Nazev;
    std::function<void(TDataGlobal&, std::shared_ptr<TDMFIB>&)> Ok;
};

const TEditorOk kEditory[] = {
    {"material",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFMaterial f(g, &m->Db(), [&m] {
             m->MarkChanged("Material");
             return true;
         });
         f.OkClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"secondary cooling, circuit 2 shown",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFSekundarni f(g, m.get());
         f.Okruh(1)->click();
         f.Okruh(0)->click();
         f.Okruh(1)->click();
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"technology",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFTechnologie f(g, m.get());
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"machine",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFStroj f(g, m.get(), [] { return false; });
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"mould",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFMould f(g, m.get(), [] { return false; });
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"slab",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>& m) {
         TFBrama f(g, m.get());
         f.JvImgBtnOKClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"settings",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>&) {
         TFNastaveni f(g);
         f.OkClick();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
    {"channel table",
     [](TDataGlobal& g, std::shared_ptr<TDMFIB>&) {
         TFKanalyEd f(g.Channels, g.Setting.DecSepChar());
         f.ButtonOK()->click();
         ASSERT_EQ(f.result(), QDialog::Accepted);
     }},
};

TEST_F(EditorValuesTest, OkWithoutAnEditLeavesEveryRowAndSettingsKeyAsItWas) {
    const TSnimek pred = Snimek();
    const std::string ini = Ini();
    for (const TEditorOk& e : kEditory) {
        SCOPED_TRACE(e.Nazev);
        e.Ok(*global, module);
        module->SaveModel();
        Stejne(pred, Snimek());
        EXPECT_EQ(Ini(), ini);
    }
    EXPECT_EQ(global->Material.Prvek(TPrvek::B), 0.0004);
    EXPECT_EQ(global->SekudarniChlazeni.GetItem(1).GetTlakVoda(), 0.297);
}

// ---------------------------------------------------------------- stored magnitudes

// One stored value of an editor: sets it in the model and stores it, and reads it.
struct TUlozena {
    const char* Nazev;
    std::function<void(TDataGlobal&, TModelDb&, double)> Uloz;
    std::function<double(TDataGlobal&)> Cti;
};

const TUlozena kUlozene[] = {
    {"material B",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Material.SetPrvek(TPrvek::B, v);
         ASSERT_TRUE(g.Material.SaveToDB(db));
         g.Material.SaveToIni(g.Storage());
         g.SaveSettings();
     },
     [](TDataGlobal& g) { return g.Material.Prvek(TPrvek::B); }},
    {"secondary cooling correction of circuit 2",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.SekudarniChlazeni.GetItem(1).SetKorekce(v);
         ASSERT_TRUE(g.SekudarniChlazeni.SaveToDB(db));
     },
     [](TDataGlobal& g) { return g.SekudarniChlazeni.GetItem(1).GetKorekce(); }},
    {"technology cast length",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Technology.OdlitaDelka = v;
         ASSERT_TRUE(g.Technology.SaveToDB(db, g.SekudarniChlazeni));
     },
     [](TDataGlobal& g) { return g.Technology.OdlitaDelka; }},
    // The casting temperature must lie above the liquidus for OK: it is typed below.
    {"technology meniscus level",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Technology.Level = v;
         ASSERT_TRUE(g.Technology.SaveToDB(db, g.SekudarniChlazeni));
     },
     [](TDataGlobal& g) { return g.Technology.Level; }},
    {"technology casting speed",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Technology.CastSpeed = v;
         ASSERT_TRUE(g.Technology.SaveToDB(db, g.SekudarniChlazeni));
     },
     [](TDataGlobal& g) { return g.Technology.CastSpeed; }},
    {"machine torch position",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Stroj.Burning = v;
         ASSERT_TRUE(g.Stroj.SaveToDB(db));
     },
     [](TDataGlobal& g) { return g.Stroj.Burning; }},
    {"mould amplitude",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Mould.Amplituda = v;
         g.Mould.SaveToDB(db);
     },
     [](TDataGlobal& g) { return g.Mould.Amplituda; }},
    {"material O",
     [](TDataGlobal& g, TModelDb& db, double v) {
         g.Material.SetPrvek(TPrvek::O, v);
         ASSERT_TRUE(g.Material.SaveToDB(db));
         g.Material.SaveToIni(g.Storage());
         g.SaveSettings();
     },
     [](TDataGlobal& g) { return g.Material.Prvek(TPrvek::O); }},
};

// Magnitudes far below and above what the fields show, and the ends of what they hold.
const double kVelikosti[] = {1e-300, 1e-50, 1e-12, 0.1, 123456.789012345, 1e15};

// Stored, the program started again, OK in every editor without an edit: every stored row
// and settings key is as it was, value for value.
TEST_F(EditorValuesTest, APlainOkAfterARestartKeepsEveryStoredMagnitude) {
    for (double velikost : kVelikosti) {
        SCOPED_TRACE(Popis(velikost));
        for (const TUlozena& u : kUlozene)
            ASSERT_NO_FATAL_FAILURE(u.Uloz(*global, module->Db(), velikost)) << u.Nazev;
        module.reset();
        global.reset();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        module = ConnectModelDatabase(*global);
        ASSERT_TRUE(module->Connected());
        for (const TUlozena& u : kUlozene)
            ASSERT_EQ(u.Cti(*global), velikost) << u.Nazev << " after the restart";
        const TSnimek pred = Snimek();
        const std::string ini = Ini();
        for (const TEditorOk& e : kEditory) {
            SCOPED_TRACE(e.Nazev);
            e.Ok(*global, module);
            module->SaveModel();
            global->SaveSettings();
            Stejne(pred, Snimek());
            EXPECT_EQ(Ini(), ini);
        }
        for (const TUlozena& u : kUlozene)
            EXPECT_EQ(u.Cti(*global), velikost) << u.Nazev;
    }
}

// A number typed into a field of the technology editor is stored as the double nearest its
// text, whatever its magnitude: every float field of the editor, found by walking it, with
// the magnitudes above and the casting temperature with texts above the liquidus; read
// back after a restart.
TEST_F(EditorValuesTest, ATypedNumberIsStoredAsTheDoubleNearestItsText) {
    const std::map<QString, std::function<double(TDataGlobal&)>> ulozene = {
        {QStringLiteral("Odlitá délka [m]"), [](TDataGlobal& g) { return g.Technology.OdlitaDelka; }},
        {QStringLiteral("Licí teplota [°C]"), [](TDataGlobal& g) { return g.Technology.TCast; }},
        {QStringLiteral("Výška hladiny [mm]"), [](TDataGlobal& g) { return g.Technology.Level; }},
        {QStringLiteral("Licí rychlost [m/min]"),
         [](TDataGlobal& g) { return g.Technology.CastSpeed; }},
    };
    const char* const texty[] = {"1e-300", "1e-50", "3,3e-50", "1e-12", "0,1", "0,7",
                                 "1,9999999999999998", "123,456789012345", "1541,12345678901",
                                 "1599,9999999999999"};
    int pole = 0;
    for (std::size_t i = 0;; ++i) {
        std::vector<TCisloPole*> cisla;
        {
            TFTechnologie f(*global, module.get());
            for (QDoubleSpinBox* d : f.findChildren<QDoubleSpinBox*>())
                if (auto* c = dynamic_cast<TCisloPole*>(d); c && !c->isReadOnly())
                    cisla.push_back(c);
        }
        if (i >= cisla.size())
            break;
        for (const char* text : texty) {
            auto okno = std::make_unique<TFTechnologie>(*global, module.get());
            TFTechnologie& f = *okno;
            f.show();
            std::vector<TCisloPole*> nove;
            for (QDoubleSpinBox* d : f.findChildren<QDoubleSpinBox*>())
                if (auto* c = dynamic_cast<TCisloPole*>(d); c && !c->isReadOnly())
                    nove.push_back(c);
            TCisloPole* c = nove[i];
            const QString nazev = FieldName(c);
            SCOPED_TRACE(nazev.toStdString() + ": " + text);
            ASSERT_TRUE(ulozene.count(nazev)) << "a float field nobody reads back";
            double cislo = 0;
            ASSERT_TRUE(ReadUserNumber(text, ',', cislo));
            if (cislo < c->Min() || cislo > c->Max())
                continue;
            // Typed over the field's text; half the texts confirmed by Return, the others by
            // the click on OK that takes the focus from the field.
            c->setFocus();
            c->selectAll();
            QTest::keyClicks(c, QString::fromLatin1(text));
            if (pole % 2 == 0)
                QTest::keyClick(c, Qt::Key_Return);
            QPushButton* ok = nullptr;
            for (QPushButton* b : f.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&OK"))
                    ok = b;
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            if (f.result() != QDialog::Accepted)
                continue; // refused for the calculation (a casting temperature below the liquidus)
            ++pole;
            okno.reset();
            module.reset();
            global.reset();
            global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
            module = ConnectModelDatabase(*global);
            ASSERT_TRUE(module->Connected());
            EXPECT_EQ(ulozene.at(nazev)(*global), cislo) << Popis(ulozene.at(nazev)(*global));
        }
    }
    EXPECT_GE(pole, 20);
}

// ---------------------------------------------------------------- columns kept at exit

// Every table the program rewrites at exit.
const char* const kPrepisovane[] = {"KANALY",   "KRYSTALIZATOR", "KRYSTALIZATOR_ROZ",
                                    "SEKUNDAR", "STROJ",         "SEGMENTY",
                                    "ROZMER",   "TECHNOLOGIE",   "TOCEL"};

using TSloupce = std::map<std::string, std::set<std::string>>;

// The columns the savers write, table by table, as the rows they hand over carry them.
TSloupce ZapisovaneSloupce(TDataGlobal& g) {
    TMemoryDb db;
    for (const TDbStep& krok : ModelSaveSteps(g))
        krok.Run(db);
    TSloupce zapisovane;
    for (const auto& [tabulka, radky] : db.tables)
        for (const TDbRow& r : radky)
            for (const auto& sloupec : r.Columns())
                zapisovane[tabulka].insert(sloupec.first);
    return zapisovane;
}

// A value of the column's type for the row with the given ID (SQL).
std::string HodnotaSloupce(const QSqlField& pole) {
    switch (pole.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return "ID + 0.375";
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return "ID + 100";
    default:
        return pole.length() < 8 ? "'Q'" : "'Poznámka uživatele ' || ID";
    }
}

// With the program stopped: every column no saver writes gets a value in the rows whose ID
// has the parity given, and NULL in the others; channel 6 loses its note (a column the
// program reads as empty text), channel 7 gets one, the machine record another ID. The
// names of the columns filled are added to vyplnene.
std::vector<std::string> Vyplneni(TFirebirdDb& db, const TSloupce& zapisovane, int parita,
                                  std::set<std::string>& vyplnene) {
    const QSqlDatabase spojeni = QSqlDatabase::database(db.ConnectionName(), false);
    std::vector<std::string> sql;
    for (const std::string tabulka : kPrepisovane) {
        const QSqlRecord sloupce = spojeni.record(QString::fromStdString(tabulka));
        for (int i = 0; i < sloupce.count(); ++i) {
            const std::string sloupec = sloupce.fieldName(i).toUpper().toStdString();
            if (zapisovane.at(tabulka).count(sloupec))
                continue;
            vyplnene.insert(tabulka + "." + sloupec);
            sql.push_back("UPDATE " + tabulka + " SET " + sloupec + " = IIF(MOD(ID, 2) = " +
                          std::to_string(parita) + ", " + HodnotaSloupce(sloupce.field(i)) +
                          ", NULL)");
        }
    }
    sql.push_back("UPDATE KANALY SET POZNAMKA = NULL WHERE ID = 6");
    sql.push_back("UPDATE KANALY SET POZNAMKA = 'Poznámka uživatele' WHERE ID = 7");
    sql.push_back("UPDATE STROJ SET ID = 3");
    return sql;
}

// Every row and column of the rewritten tables, read through a connection of its own.
TSnimek Vypis(TFirebirdDb& db) {
    TSnimek s;
    for (const char* tabulka : kPrepisovane) {
        TDbRows radky;
        std::string error;
        EXPECT_TRUE(db.SelectAll(tabulka, "ID", radky, error)) << error;
        for (const TDbRow& r : radky)
            s[tabulka].push_back(r.Columns());
    }
    return s;
}

// A layout of the row IDs, made by SQL with the program stopped (each key moved out of the
// way first, as the primary key is checked row by row).
struct TRozlozeniId {
    const char* Nazev;
    std::vector<std::string> Sql;
};

const TRozlozeniId kRozlozeniId[] = {
    {"IDs 1..n as the demo case has them", {}},
    {"one-row tables under ID 2",
     {"UPDATE KRYSTALIZATOR SET ID = 2", "UPDATE ROZMER SET ID = 2",
      "UPDATE TECHNOLOGIE SET ID = 2", "UPDATE TOCEL SET ID = 2"}},
    {"segments under IDs 1, 2, 5, 6, ... and one under 25 the machine does not read",
     {"UPDATE SEGMENTY SET ID = ID + 100 WHERE ID >= 3",
      "UPDATE SEGMENTY SET ID = ID - 98 WHERE ID >= 100",
      "INSERT INTO SEGMENTY (ID, NAZEV, IDSTROJ, KOTA_START, KOTA_END) "
      "VALUES (25, 'Mimo stroj', 7, 30000.5, 31000.25)"}},
    {"mould distribution under IDs in reverse order of (TYP, PORADI), one row of order 7",
     {"UPDATE KRYSTALIZATOR_ROZ SET ID = ID + 100", "UPDATE KRYSTALIZATOR_ROZ SET ID = 121 - ID",
      "INSERT INTO KRYSTALIZATOR_ROZ (ID, TYP, PORADI, Z, BOD0) VALUES (40, 2, 7, 812.5, 0.625)"}},
    {"circuits and channels under IDs with gaps",
     {"UPDATE SEKUNDAR SET ID = ID + 1000", "UPDATE SEKUNDAR SET ID = (ID - 1000) * 10",
      "UPDATE KANALY SET ID = ID + 100000", "UPDATE KANALY SET ID = (ID - 100000) * 3"}},
};

// Columns filled by SQL, the program started, OK in every editor without an edit, the
// program ended: the rewritten tables are as they were, value for value, NULL included,
// every row under the ID it had, whatever the layout of the IDs; rows the program does not
// read stay too.
TEST_F(EditorValuesTest, ColumnsTheProgramDoesNotWriteSurviveAPlainOkAndTheExit) {
    const TSloupce zapisovane = ZapisovaneSloupce(*global);
    for (const char* tabulka : kPrepisovane)
        ASSERT_TRUE(zapisovane.count(tabulka)) << tabulka << " is not written by any saver";
    const TFbConnection spojeni{global->Setting.FIBDatabase, global->Setting.FIBUser,
                                global->Setting.FIBPass};
    module.reset();
    global.reset();
    const std::filesystem::path databaze = spojeni.Database;
    const std::filesystem::path puvodni = folder.Path() / "puvodni.fdb";
    std::filesystem::copy_file(databaze, puvodni);
    std::set<std::string> vyplnene;
    for (const TRozlozeniId& rozlozeni : kRozlozeniId)
        for (int parita : {0, 1}) {
            SCOPED_TRACE(std::string(rozlozeni.Nazev) + ", values in the rows of ID parity " +
                         std::to_string(parita));
            std::filesystem::copy_file(puvodni, databaze,
                                       std::filesystem::copy_options::overwrite_existing);
            TSnimek pred;
            {
                TFirebirdDb db;
                std::string error;
                ASSERT_TRUE(db.Open(spojeni, error)) << error;
                ASSERT_TRUE(db.ExecuteScript(rozlozeni.Sql, error)) << error;
                ASSERT_TRUE(db.ExecuteScript(Vyplneni(db, zapisovane, parita, vyplnene), error))
                    << error;
                pred = Vypis(db);
            }
            global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
            module = ConnectModelDatabase(*global);
            ASSERT_TRUE(module->Connected());
            for (const TEditorOk& e : kEditory) {
                SCOPED_TRACE(e.Nazev);
                e.Ok(*global, module);
            }
            module.reset();
            global.reset();
            TFirebirdDb db;
            std::string error;
            ASSERT_TRUE(db.Open(spojeni, error)) << error;
            Stejne(pred, Vypis(db));
        }
    // The mould's and the channels' own columns are among those filled, and the machine
    // number of the segments.
    for (const char* sloupec : {"KANALY.VSTUP", "KANALY.KALIBRACE", "KRYSTALIZATOR.OZNACENI",
                                "KRYSTALIZATOR.DESKOVYYES", "KRYSTALIZATOR.IDPRASEK",
                                "KRYSTALIZATOR.HLADINA", "SEGMENTY.IDSTROJ"})
        EXPECT_TRUE(vyplnene.count(sloupec)) << sloupec;
}

TEST_F(EditorValuesTest, FieldsShowTheDigitsOfTheStoredValue) {
    TFSekundarni f(*global, module.get());
    f.Okruh(1)->click();
    EXPECT_EQ(f.Prutok()->text(), QStringLiteral("60,04"));
    EXPECT_EQ(f.TlakVody()->text(), QStringLiteral("0,297"));
    TFMaterial mat(*global, &module->Db());
    EXPECT_EQ(mat.PrvekEdit(TPrvek::B)->text(), QStringLiteral("0,0004"));
    EXPECT_EQ(mat.PrvekEdit(TPrvek::Cr)->text(), QStringLiteral("17,500"));
}

// One value the calculation cannot run with, set in an editor's field.
struct TOdmitnuti {
    const char* Editor;
    const char* Pole;
    double Hodnota;
    int Kod;
    const char* Duvod;
};

const TOdmitnuti kOdmitnuti[] = {
    {"technology", "casting temperature", 0.0, 149,
     "licí teplota musí být vyšší než teplota likvidu"},
    {"technology", "casting temperature at the liquidus", -1.0, 149,
     "licí teplota musí být vyšší než teplota likvidu"},
    {"technology", "meniscus level", 0.0, 149, "výška hladiny musí být kladná"},
    {"technology", "heat id a/b", 0.0, 1162, "obsahuje oddělovač složek"},
    {"technology", "heat id of 51 characters", 0.0, 1162, "má 51 znaků"},
    {"machine", "radius", 0.0, 152, "Poloměr R [mm] musí být kladný"},
    {"machine", "mould height", 0.0, 152, "Výška krystalizátoru [mm] musí být kladný"},
    {"machine", "angle", 0.0, 152, "Úhel [°] musí být kladný"},
    {"machine", "name", 0.0, 152, "stroj musí mít název"},
    {"mould", "water flow", 0.0, 558, "průtok vody musí být kladný"},
    {"mould", "outlet colder", 25.0, 558, "teplota vody na výstupu musí být vyšší než na vstupu"},
    {"mould", "amplitude", 0.0, 558, "amplituda oscilace musí být kladná"},
    {"mould", "frequency", 0.0, 558, "frekvence oscilace musí být kladná"},
    {"settings", "animation step", 0.0, 500, "prodleva animace musí být kladná"},
};

// Opens the editor, sets the field, presses OK; returns the dialog and the field.
struct TOtevreny {
    std::unique_ptr<QDialog> Dialog;
    QWidget* Pole = nullptr;
    std::function<void()> Ok;
};

TOtevreny Otevri(const TOdmitnuti& o, TDataGlobal& g, TDMFIB* m) {
    TOtevreny r;
    const std::string pole = o.Pole;
    const std::string editor = o.Editor;
    if (editor == "technology") {
        auto* f = new TFTechnologie(g, m);
        r.Dialog.reset(f);
        r.Ok = [f] { f->JvImgBtnOKClick(); };
        if (pole.starts_with("heat id")) {
            f->Tavba()->setText(pole == "heat id a/b" ? QStringLiteral("a/b") : QString(51, 'x'));
            r.Pole = f->Tavba();
            return r;
        }
        QDoubleSpinBox* s = pole == "meniscus level" ? f->Hladina() : f->LiciTeplota();
        s->setValue(o.Hodnota < 0 ? g.Material.GetTlikvidus() : o.Hodnota);
        r.Pole = s;
        r.Ok = [f] { f->JvImgBtnOKClick(); };
    } else if (editor == "machine") {
        auto* f = new TFStroj(g, m, [] { return false; });
        r.Dialog.reset(f);
        if (pole == "name") {
            QLineEdit* nazev = f->Nazev();
            nazev->clear();
            r.Pole = nazev;
        } else {
            const int i = pole == "radius" ? 0 : pole == "mould height" ? 1 : 6;
            f->Rozmer(i)->setValue(o.Hodnota);
            r.Pole = f->Rozmer(i);
        }
        r.Ok = [f] { f->JvImgBtnOKClick(); };
    } else if (editor == "mould") {
        auto* f = new TFMould(g, m, [] { return false; });
        r.Dialog.reset(f);
        QDoubleSpinBox* s = pole == "water flow"      ? f->Voda(1, 2)
                            : pole == "outlet colder" ? f->Voda(2, 1)
                            : pole == "amplitude"     ? f->Amplituda()
                                                      : f->Frekvence();
        s->setValue(o.Hodnota);
        r.Pole = s;
        r.Ok = [f] { f->JvImgBtnOKClick(); };
    } else {
        auto* f = new TFNastaveni(g);
        r.Dialog.reset(f);
        QSpinBox* s = f->SpinBox(QStringLiteral("AdvSpinEditAnimace"));
        s->setValue(static_cast<int>(o.Hodnota));
        r.Pole = s;
        r.Ok = [f] { f->OkClick(); };
    }
    return r;
}

TEST_F(EditorValuesTest, ValuesThatCannotRunAreRefusedInTheDialogAndNothingIsSaved) {
    const TSnimek pred = Snimek();
    const std::string ini = Ini();
    const TTechnology technologie = global->Technology;
    const TStroj stroj = global->Stroj;
    const TMould krystalizator = global->Mould;
    const int animace = global->Setting.CasAnimace;
    for (const TOdmitnuti& o : kOdmitnuti) {
        SCOPED_TRACE(std::string(o.Editor) + ": " + o.Pole);
        messages.Clear();
        ResetPosledniHlaseni();
        TOtevreny d = Otevri(o, *global, module.get());
        d.Dialog->show();
        d.Ok();
        EXPECT_NE(d.Dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(d.Dialog->isVisible());
        QLabel* duvod = Duvod(d.Dialog.get());
        ASSERT_NE(duvod, nullptr);
        EXPECT_TRUE(duvod->isVisible());
        EXPECT_TRUE(duvod->text().contains(QString::fromUtf8(o.Duvod)))
            << duvod->text().toStdString();
        ASSERT_EQ(messages.Count(o.Kod), 1);
        EXPECT_NE(messages.Messages().back().second.find(o.Duvod), std::string::npos);
        // The same refusal again is still shown in the dialog (the list shows it once).
        duvod->hide();
        d.Ok();
        EXPECT_TRUE(duvod->isVisible());
        EXPECT_TRUE(duvod->text().contains(QString::fromUtf8(o.Duvod)));
        // The field refused is the one shown, with the focus.
        EXPECT_TRUE(d.Pole->isVisibleTo(d.Dialog.get()));
        EXPECT_EQ(d.Dialog->focusWidget(), d.Pole->focusProxy() ? d.Pole->focusProxy() : d.Pole);
        d.Dialog->hide();
    }
    module->SaveModel();
    Stejne(pred, Snimek());
    EXPECT_EQ(Ini(), ini);
    EXPECT_EQ(global->Technology.TCast, technologie.TCast);
    EXPECT_EQ(global->Technology.Level, technologie.Level);
    EXPECT_EQ(global->Stroj.Radius, stroj.Radius);
    EXPECT_EQ(global->Stroj.Name, stroj.Name);
    EXPECT_EQ(global->Mould.PrutokMr, krystalizator.PrutokMr);
    EXPECT_EQ(global->Mould.Frekvence, krystalizator.Frekvence);
    EXPECT_EQ(global->Setting.CasAnimace, animace);
}


struct TPsani {
    const char* Text;
    char Oddelovac;
    double Hodnota; // what the field holds after the typing
    bool Odmitnuto; // refused by OK as out of range
};

const TPsani kPsani[] = {
    {"99999", ',', 99999.0, true},  {"-5", ',', -5.0, true},        {"1600.5", ',', 1600.5, true},
    {"1530,5", ',', 1530.5, false}, {"1530.5", ',', 1530.5, false}, {"1530.5", '.', 1530.5, false},
    {"1600", '.', 1600.0, false},
};

TEST_F(EditorValuesTest, TypedNumbersAreTakenAsMeantOrRefusedNeverChanged) {
    for (const TPsani& p : kPsani) {
        SCOPED_TRACE(std::string(p.Text) + " with '" + p.Oddelovac + "'");
        global->Setting.DecSep = std::string(1, p.Oddelovac);
        messages.Clear();
        ResetPosledniHlaseni();
        const double sirka = global->Slab.Width;
        TFBrama f(*global, module.get());
        f.show();
        Napis(f.Sirka(), QString::fromLatin1(p.Text));
        EXPECT_EQ(f.Sirka()->value(), p.Hodnota);
        f.JvImgBtnOKClick();
        if (p.Odmitnuto) {
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_TRUE(messages.HasCode(146));
            EXPECT_TRUE(Duvod(&f)->text().contains(QStringLiteral("mimo rozsah")))
                << Duvod(&f)->text().toStdString();
            EXPECT_EQ(global->Slab.Width, sirka);
        } else {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_EQ(global->Slab.Width, p.Hodnota);
        }
    }
}

TEST_F(EditorValuesTest, StepsStayWithinTheRangeAndATypedValueIsNotRewritten) {
    TFMould f(*global, module.get(), [] { return false; });
    f.show();
    QDoubleSpinBox* a = f.Amplituda();
    Napis(a, QStringLiteral("3,33"));
    EXPECT_EQ(a->value(), 3.33);
    EXPECT_EQ(a->text(), QStringLiteral("3,33"));
    Napis(a, QStringLiteral("1.2"));
    EXPECT_EQ(a->value(), 1.2);
    EXPECT_EQ(a->text(), QStringLiteral("1,2"));
    a->setValue(100);
    QTest::keyClick(a, Qt::Key_Up);
    EXPECT_EQ(a->value(), 100.0);
}

} // namespace
