// Typed numbers in the dialogs of the program, against the model database of the demo case:
// Return in a field confirms the field and presses no button of any dialog; a text that is
// no number is refused by OK with its reason and the field focused, and neither the database
// nor the settings file changes; what the settings file holds reads back as written after a
// change of the separator; refusals give their limits exactly; the slab's element sizes
// show the decimals they need; a change of the separator reaches the open fields.
#include "app/UFBokNastav.h"
#include "app/UFBokVyp.h"
#include "app/UFBrama.h"
#include "app/UFCSVwork.h"
#include "app/UFMaterial.h"
#include "app/UFNastaveni.h"
#include "app/UFSekundarni.h"
#include "app/UFStroj.h"
#include "app/UFTechnologie.h"
#include "app/UFVypocet.h"
#include "app/UFxls.h"
#include "app/UMain.h"
#include "app/UPropertyTree.h"
#include "app/UfMould.h"
#include "results/UtGraphEditor.h"
#include "results/UtGraphEx.h"

#include "EditorTestSupport.h"
#include "platform/IniStore.h"
#include "platform/NumberText.h"
#include "support/Psani.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class TypedNumbersTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        main = std::make_unique<TMain>(*global);
        panel = InstallCalculationPanel(*main, *global);
    }
    void TearDown() override {
        if (panel)
            panel->StopAndWait();
        main.reset();
        EditorTest::TearDown();
    }
    // Exit and start again; `mezitim` runs while the program is not running.
    void Restart(const std::function<void()>& mezitim = {}) {
        panel = nullptr;
        main.reset();
        module.reset();
        global.reset();
        if (mezitim)
            mezitim();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        module = ConnectModelDatabase(*global);
        ASSERT_TRUE(module->Connected());
    }
    // What OK may change: the stored rows of the editors' tables and the settings file.
    std::vector<std::vector<std::map<std::string, TDbValue>>> Ulozeno() {
        std::vector<std::vector<std::map<std::string, TDbValue>>> s;
        for (const char* t : {"STROJ", "ROZMER", "TECHNOLOGIE", "TOCEL"}) {
            s.emplace_back();
            for (const TDbRow& r : Rows(t))
                s.back().push_back(r.Columns());
        }
        return s;
    }
    std::string Ini() { return ReadFileBytes(global->Storage().File()); }

    std::unique_ptr<TMain> main;
    TFBokVyp* panel = nullptr;
};

QPushButton* TlacitkoOk(QWidget* dialog) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&OK"))
            return b;
    return nullptr;
}

QString Duvod(QWidget* dialog) {
    const auto* line = dialog->findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"));
    return line && line->isVisible() ? line->text() : QString();
}

// ---------------------------------------------------------------- Return in a field

struct TOkno {
    const char* Nazev;
    std::function<std::unique_ptr<QDialog>(TDataGlobal&, TDMFIB*, TFBokVyp&, int& dotazy)> Otevri;
};

const TOkno kOkna[] = {
    {"calculation dialog",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp& p, int&) {
         return std::make_unique<TFVypocet>(p, g);
     }},
    {"workbook viewer",
     [](TDataGlobal&, TDMFIB*, TFBokVyp&, int& dotazy) {
         auto f = std::make_unique<TFxls>(',');
         f->AskOpenFileName = [&dotazy](const QString&) {
             ++dotazy;
             return QString();
         };
         return std::unique_ptr<QDialog>(std::move(f));
     }},
    {"measured-data viewer",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int& dotazy) {
         auto f = std::make_unique<TFCSVwork>(g.Setting, g.Channels, g.Technology);
         f->AskOpenFileName = [&dotazy](const QString&) {
             ++dotazy;
             return QString();
         };
         return std::unique_ptr<QDialog>(std::move(f));
     }},
    {"settings",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int&) { return std::make_unique<TFNastaveni>(g); }},
    {"slab", [](TDataGlobal& g, TDMFIB* m, TFBokVyp&,
                int&) { return std::make_unique<TFBrama>(g, m); }},
    {"machine",
     [](TDataGlobal& g, TDMFIB* m, TFBokVyp&, int&) {
         return std::make_unique<TFStroj>(g, m, [] { return false; });
     }},
    {"technology", [](TDataGlobal& g, TDMFIB* m, TFBokVyp&,
                      int&) { return std::make_unique<TFTechnologie>(g, m); }},
    {"mould",
     [](TDataGlobal& g, TDMFIB* m, TFBokVyp&, int&) {
         return std::make_unique<TFMould>(g, m, [] { return false; });
     }},
    {"secondary cooling", [](TDataGlobal& g, TDMFIB* m, TFBokVyp&,
                             int&) { return std::make_unique<TFSekundarni>(g, m); }},
    {"material",
     [](TDataGlobal& g, TDMFIB* m, TFBokVyp&, int&) {
         return std::make_unique<TFMaterial>(g, &m->Db(), [] { return true; });
     }},
    {"chart editor",
     [](TDataGlobal&, TDMFIB*, TFBokVyp&, int&) {
         auto* graf = new TGraphEx;
         graf->SetTitle(QStringLiteral("Graf"));
         graf->SetAxisRange(graf->XAxis(), 0.0, 100.0);
         auto editor = std::make_unique<TFGraphEditor>(*graf);
         // The chart goes with the editor, hidden in it.
         graf->setParent(editor.get());
         graf->hide();
         return std::unique_ptr<QDialog>(std::move(editor));
     }},
};

// Every field a key can reach: number fields, and text fields that are no part of one.
QList<QWidget*> Pole(QWidget* dialog) {
    QList<QWidget*> pole;
    for (QAbstractSpinBox* s : dialog->findChildren<QAbstractSpinBox*>())
        if (s->isEnabled())
            pole << s;
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (e->isEnabled() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            pole << e;
    return pole;
}

TEST_F(TypedNumbersTest, ReturnInAFieldConfirmsTheFieldAndPressesNoButton) {
    for (const TOkno& o : kOkna) {
        SCOPED_TRACE(o.Nazev);
        int dotazy = 0;
        std::unique_ptr<QDialog> okno = o.Otevri(*global, module.get(), *panel, dotazy);
        QDialog* d = okno.get();
        d->show();
        int stisknuto = 0;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::clicked, d, [&stisknuto] { ++stisknuto; });
        const QList<QWidget*> pole = Pole(d);
        ASSERT_FALSE(pole.isEmpty());
        for (QWidget* p : pole)
            for (Qt::Key klavesa : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(p->metaObject()->className() + (" " + p->objectName().toStdString()));
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(p); spin && !spin->isReadOnly())
                    Napis(spin, QStringLiteral("1,6"));
                QTest::keyClick(p, klavesa);
                EXPECT_EQ(stisknuto, 0);
                EXPECT_EQ(dotazy, 0);
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(d->result(), 0);
                stisknuto = 0;
                dotazy = 0;
            }
        EXPECT_FALSE(panel->RunActive());
        d->hide();
    }
}

// ---------------------------------------------------------------- text that is no number

struct TOdmitnuti {
    const char* Pole;
    const char* Napsano;
    const char* Duvod;
};

const TOdmitnuti kOdmitnuti[] = {
    {"machine radius", "1,2,3", "Poloměr R [mm]: hodnota „1,2,3“ není číslo"},
    {"machine radius", "1e999", "Poloměr R [mm]: hodnota „1e999“ není číslo"},
    {"slab nh", "2,5", "nh-počet uzlů: hodnota „2,5“ není celé číslo"},
    {"slab nh", "2.5", "nh-počet uzlů: hodnota „2.5“ není celé číslo"},
    {"settings animation", "1,2,3", "Prodleva animace: hodnota „1,2,3“ není celé číslo"},
    {"calculation step", "1,2,3", "Časový krok [s]: hodnota „1,2,3“ není číslo"},
    {"latent heat", "265000,25,5", "hodnota „265000,25,5“ není číslo"},
};

struct TOtevrene {
    std::unique_ptr<QDialog> Okno;
    QAbstractSpinBox* Pole = nullptr;
};

TOtevrene Otevri(const std::string& pole, TDataGlobal& g, TDMFIB* m, TFBokVyp& panel) {
    TOtevrene o;
    if (pole == "machine radius") {
        auto* f = new TFStroj(g, m, [] { return false; });
        o.Okno.reset(f);
        o.Pole = f->Rozmer(0);
    } else if (pole == "slab nh") {
        auto* f = new TFBrama(g, m);
        o.Okno.reset(f);
        f->Generace(0)->click();
        o.Pole = f->Nh();
    } else if (pole == "settings animation") {
        auto* f = new TFNastaveni(g);
        o.Okno.reset(f);
        o.Pole = f->SpinBox(QStringLiteral("AdvSpinEditAnimace"));
    } else if (pole == "calculation step") {
        auto* f = new TFVypocet(panel, g);
        o.Okno.reset(f);
        o.Pole = f->AdvSpinEditKrok();
    } else {
        auto* f = new TFMaterial(g, &m->Db(), [] { return true; });
        o.Okno.reset(f);
        o.Pole = f->LatentniEdit();
    }
    return o;
}

TEST_F(TypedNumbersTest, TextThatIsNoNumberIsRefusedByOkAndNothingIsStored) {
    module->SaveModel();
    global->SaveSettings();
    const auto pred = Ulozeno();
    const std::string ini = Ini();
    const double polomer = global->Stroj.Radius;
    const int nh = global->Slab.nh;
    const int animace = global->Setting.CasAnimace;
    const double krok = global->Setting.VypKrok;
    const double latentni = global->Material.Latentni();
    for (const TOdmitnuti& r : kOdmitnuti) {
        SCOPED_TRACE(std::string(r.Pole) + ": " + r.Napsano);
        messages.Clear();
        TOtevrene o = Otevri(r.Pole, *global, module.get(), *panel);
        o.Okno->show();
        const QString napsano = QString::fromLatin1(r.Napsano);
        Napis(o.Pole, napsano);
        // The mouse on OK takes the focus from the field first.
        QPushButton* ok = TlacitkoOk(o.Okno.get());
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_NE(o.Okno->result(), QDialog::Accepted);
        EXPECT_TRUE(o.Okno->isVisible());
        EXPECT_TRUE(Duvod(o.Okno.get()).contains(QString::fromUtf8(r.Duvod)))
            << Duvod(o.Okno.get()).toStdString();
        EXPECT_EQ(o.Pole->text(), napsano);
        EXPECT_EQ(o.Okno->focusWidget(), o.Pole);
        o.Okno->hide();
    }
    module->SaveModel();
    EXPECT_TRUE(Ulozeno() == pred);
    EXPECT_EQ(Ini(), ini);
    EXPECT_EQ(global->Stroj.Radius, polomer);
    EXPECT_EQ(global->Slab.nh, nh);
    EXPECT_EQ(global->Setting.CasAnimace, animace);
    EXPECT_EQ(global->Setting.VypKrok, krok);
    EXPECT_EQ(global->Material.Latentni(), latentni);
}

// The panel's Start refuses a step that is no number, says why and runs nothing.
TEST_F(TypedNumbersTest, ThePanelsStartRefusesAStepThatIsNoNumber) {
    const double krok = global->Setting.VypKrok;
    panel->show();
    Napis(panel->AdvSpinEditKrok(), QStringLiteral("1,6,"));
    panel->JvImgBtnStart()->click();
    EXPECT_FALSE(panel->RunActive());
    EXPECT_EQ(global->Setting.VypKrok, krok);
    EXPECT_TRUE(panel->Odmitnuti().contains(QStringLiteral("„1,6,“ není číslo")))
        << panel->Odmitnuti().toStdString();
    EXPECT_EQ(panel->AdvSpinEditKrok()->text(), QStringLiteral("1,6,"));
}

// The inspector's editor of a whole number refuses "2,5" where it was typed; nothing changes.
TEST_F(TypedNumbersTest, TheInspectorRefusesTextThatIsNoNumber) {
    TFBokNastav inspektor(*global);
    inspektor.Fill();
    TPropertyModel* model = inspektor.Model();
    const QModelIndex animace = model->Find({QStringLiteral("Parametry výpočtu"),
                                             QStringLiteral("Čas animace [s]")})
                                    .siblingAtColumn(TPropertyModel::ValueColumn);
    ASSERT_TRUE(animace.isValid());
    const int pred = global->Setting.CasAnimace;
    TPropertyDelegate delegat;
    QWidget drzak;
    for (const char* text : {"2,5", "1,2,3", "1e3"}) {
        SCOPED_TRACE(text);
        QWidget* editor = delegat.createEditor(&drzak, QStyleOptionViewItem(), animace);
        delegat.setEditorData(editor, animace);
        auto* pole = qobject_cast<QAbstractSpinBox*>(editor);
        ASSERT_NE(pole, nullptr);
        drzak.show();
        Napis(pole, QString::fromLatin1(text));
        delegat.setModelData(editor, model, animace);
        EXPECT_EQ(global->Setting.CasAnimace, pred);
        EXPECT_TRUE(model->LastRefusal().contains(QStringLiteral("není celé číslo")))
            << model->LastRefusal().toStdString();
        delete editor;
    }
}

// ---------------------------------------------------------------- the settings file

TEST_F(TypedNumbersTest, TheSettingsFileReadsBackAsWrittenAfterASeparatorChange) {
    // The main window's message list would take the messages of the restarts.
    panel = nullptr;
    main.reset();
    apptest::MessageCapture hlaseni;
    {
        TFMaterial f(*global, &module->Db(), [this] {
            module->MarkChanged("Material");
            return true;
        });
        f.show();
        Napis(f.LatentniEdit(), QStringLiteral("265000,25"));
        f.OkClick();
        ASSERT_EQ(f.result(), QDialog::Accepted);
    }
    {
        TFNastaveni f(*global);
        f.LineEdit(QStringLiteral("AdvEditDes"))->setText(QStringLiteral("."));
        f.OkClick();
        ASSERT_EQ(f.result(), QDialog::Accepted);
    }
    ASSERT_NE(Ini().find("Latentni=265000,25"), std::string::npos) << "written with ','";
    ASSERT_NE(Ini().find("Oddelovac=."), std::string::npos);
    hlaseni.Clear();
    Restart();
    EXPECT_EQ(global->Setting.DecSep, ".");
    EXPECT_EQ(global->Material.Latentni(), 265000.25);
    EXPECT_FALSE(hlaseni.HasCode(802));

    // A value no reader takes falls back to its default, with the range checks' message.
    const auto soubor = global->Storage().File();
    hlaseni.Clear();
    Restart([&soubor] {
        TIniStore store(soubor);
        ASSERT_TRUE(store.Load());
        store.SetPath("INI\\MaterialCompound");
        store.WriteString("Latentni", "265000,25.5");
        store.SetPath("INI\\Evalue");
        store.WriteString("Krok", "0,2,5");
        ASSERT_TRUE(store.Save());
    });
    EXPECT_EQ(global->Material.Latentni(), ToMaterial().Latentni());
    EXPECT_EQ(global->Setting.VypKrok, TSetting::VychoziKrok);
    ASSERT_EQ(hlaseni.Count(802), 2);
    for (const auto& [kod, text] : hlaseni.Messages())
        if (kod == 802) {
            EXPECT_NE(text.find("není číslo, platí"), std::string::npos) << text;
        }
}

// ---------------------------------------------------------------- ranges and decimals

// The animation step has one range: the settings dialog takes what the inspector and the
// settings file take.
TEST_F(TypedNumbersTest, TheAnimationStepHasOneRange) {
    for (auto [text, prijato] : {std::pair{"3600", true}, std::pair{"3601", false}}) {
        SCOPED_TRACE(text);
        TFNastaveni f(*global);
        f.show();
        Napis(f.SpinBox(QStringLiteral("AdvSpinEditAnimace")), QString::fromLatin1(text));
        f.OkClick();
        EXPECT_EQ(f.result() == QDialog::Accepted, prijato) << Duvod(&f).toStdString();
        if (!prijato) {
            EXPECT_TRUE(Duvod(&f).contains(QStringLiteral("mimo rozsah 1 až 3600")));
        }
    }
    EXPECT_EQ(global->Setting.CasAnimace, 3600);
}

// A refused casting temperature is told the liquidus with the decimals that refuse it.
TEST_F(TypedNumbersTest, ARefusalGivesTheLimitWithTheDecimalsItNeeds) {
    // A carbon content whose liquidus lies just above its value rounded to one decimal.
    ToMaterial& m = global->Material;
    double likvidus = 0;
    for (double c = 0.100; c < 0.300; c += 0.001) {
        m.SetPrvek(TPrvek::C, c);
        likvidus = m.GetTlikvidus();
        if (likvidus - std::nearbyint(likvidus * 10) / 10 > 0.02)
            break;
    }
    const double zaokrouhleny = std::nearbyint(likvidus * 10) / 10;
    ASSERT_GT(likvidus - zaokrouhleny, 0.02);
    const double napsano = std::nearbyint((zaokrouhleny + 0.01) * 100) / 100;
    ASSERT_LT(napsano, likvidus);
    TFTechnologie f(*global, module.get());
    f.show();
    Napis(f.LiciTeplota(), QString::fromStdString(FormatFixed(napsano, 0, 2, ',')));
    f.JvImgBtnOKClick();
    ASSERT_NE(f.result(), QDialog::Accepted);
    const QString duvod = Duvod(&f);
    const int od = duvod.indexOf(QStringLiteral("likvidu oceli (")) + 15;
    const QString mez = duvod.mid(od, duvod.indexOf(QStringLiteral(" °C)")) - od);
    double ukazana = 0;
    ASSERT_TRUE(ReadUserNumber(mez.toStdString(), ',', ukazana)) << duvod.toStdString();
    EXPECT_GT(ukazana, napsano) << duvod.toStdString();
}

// Element sizes that divide the slab show the decimals they need and keep every digit.
TEST_F(TypedNumbersTest, TheSlabsElementSizesShowTheDecimalsTheyNeed) {
    global->Slab.nodeyes = true;
    TFBrama f(*global, module.get());
    f.show();
    Napis(f.Nh(), QStringLiteral("25"));
    ASSERT_EQ(f.Kopie().nh, 25);
    const double dh = f.Kopie().dh;
    ASSERT_NE(dh, std::nearbyint(dh * 1000) / 1000) << "a spacing with more digits";
    EXPECT_EQ(f.Dh()->text().toStdString(), FormatFixed(dh, 0, 3, ','));
    EXPECT_EQ(f.Dh()->value(), dh);
    f.JvImgBtnOKClick();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(global->Slab.nh, 25);
    EXPECT_EQ(global->Slab.dh, dh);
}

// The settings dialog's new separator reaches the calculation panel at once.
TEST_F(TypedNumbersTest, ASeparatorChangeReachesTheOpenFields) {
    ASSERT_EQ(global->Setting.DecSep, ",");
    panel->show();
    ASSERT_TRUE(panel->AdvSpinEditKrok()->text().contains(QLatin1Char(',')));
    main->ShowModalForm([this](QWidget* parent) -> QDialog* {
        auto* f = new TFNastaveni(*global, parent);
        f->LineEdit(QStringLiteral("AdvEditDes"))->setText(QStringLiteral("."));
        QTimer::singleShot(0, f, [f] { f->OkClick(); });
        return f;
    });
    EXPECT_EQ(global->Setting.DecSep, ".");
    EXPECT_TRUE(panel->AdvSpinEditKrok()->text().contains(QLatin1Char('.')))
        << panel->AdvSpinEditKrok()->text().toStdString();
    EXPECT_TRUE(panel->AdvSpinEditTisk()->text().contains(QLatin1Char('.')));
}

} // namespace

namespace {

// The spreadsheet viewer makes a number of a typed text exactly when a number field takes
// it, and the same number.
TEST(TypedNumbersViewer, TheWorkbookViewerReadsTypedNumbersAsTheFieldsDo) {
    for (char sep : {',', '.'})
        for (const char* text : {"1,2,3", "2,5", "2.5", "1e999", "1e3", " 1", "1 000", "-0",
                                 "nan", "inf", "1.000,5", "0x10"}) {
            SCOPED_TRACE(std::string(text) + " with '" + sep + "'");
            TCisloPole pole(-1e9, 1e9, 1, sep);
            pole.show();
            Napis(&pole, QString::fromLatin1(text));
            const TWorkbookCell bunka = TListModel::BunkaZTextu(QString::fromLatin1(text), sep);
            EXPECT_EQ(bunka.Kind == TCellKind::Number, ProcNeniCislo(&pole).isEmpty());
            if (bunka.Kind == TCellKind::Number) {
                EXPECT_EQ(bunka.AsNumber(), pole.value());
            }
        }
}

} // namespace
