// Typed numbers in the dialogs of the program, against the model database of the demo case:
// Return in a field confirms the field and presses no button of any dialog; a text that is
// no number is refused by OK with its reason and the field focused, and neither the database
// nor the settings file changes; what the settings file holds reads back as written after a
// change of the separator; refusals give their limits exactly; the slab's element sizes
// show the decimals they need; a change of the separator reaches the open fields. Every
// number field of a dialog is found by walking its widgets; the channel table takes no text.
#include "app/UFBokNastav.h"
#include "app/UFBokVyp.h"
#include "app/UFBrama.h"
#include "app/UFCSVwork.h"
#include "app/UFKanalyEd.h"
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
#include "results/UFNozzle.h"
#include "results/UFNozzleNew.h"
#include "results/UFProfil.h"
#include "results/UtGraphEx.h"

#include "EditorTestSupport.h"
#include "platform/IniStore.h"
#include "platform/NumberText.h"
#include "support/Psani.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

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
        for (const char* t : {"STROJ", "ROZMER", "TECHNOLOGIE", "TOCEL", "SEKUNDAR",
                              "KRYSTALIZATOR", "KANALY"}) {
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
    // Its OK takes what the number fields hold (a view without OK does not).
    bool OkCteCisla = true;
    // Its grids are fields too: they take no text.
    bool Mrizky = false;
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
     },
     false},
    {"measured-data viewer",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int& dotazy) {
         auto f = std::make_unique<TFCSVwork>(g.Setting, g.Channels, g.Technology);
         f->AskOpenFileName = [&dotazy](const QString&) {
             ++dotazy;
             return QString();
         };
         return std::unique_ptr<QDialog>(std::move(f));
     },
     false},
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
    {"nozzle experiment viewer",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int&) {
         return std::make_unique<TFNozzle>(g.Jets, g.SekudarniChlazeni, g.Setting,
                                           g.TemperatureFile.nw);
     }},
    {"nozzle type viewer, fixed scale",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int&) {
         g.Setting.AutoGrafHTC = false;
         return std::make_unique<TFNozzleNew>(g.Trysky, g.Setting, g.Slab.Width,
                                              g.TemperatureFile.nw);
     }},
    {"nozzle type viewer, automatic scale",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int&) {
         g.Setting.AutoGrafHTC = true;
         return std::make_unique<TFNozzleNew>(g.Trysky, g.Setting, g.Slab.Width,
                                              g.TemperatureFile.nw);
     }},
    {"channel table",
     [](TDataGlobal& g, TDMFIB*, TFBokVyp&, int&) {
         return std::make_unique<TFKanalyEd>(g.Channels, g.Setting.DecSepChar());
     },
     false, true},
};

// Every cell's text and check state, row by row.
QStringList Bunky(const QTableWidget* t) {
    QStringList b;
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* i = t->item(r, c);
            b << (i ? i->text() + QString::number(i->checkState()) : QString());
        }
    return b;
}

// Keys go where the user's keys go: to the widget of the window that has the focus.
void KlavesaDoFokusu(QWidget* okno, QWidget* jinak, Qt::Key klavesa, const QString& text = {}) {
    QWidget* cil = okno->focusWidget() ? okno->focusWidget() : jinak;
    QTest::sendKeyEvent(QTest::KeyAction::Click, cil, klavesa, text, Qt::NoModifier);
}

// Types into the current cell of the grid as the user does, and ends with Return.
void NapisDoMrizky(QTableWidget* t, const QString& text) {
    t->setFocus();
    for (QChar z : text)
        KlavesaDoFokusu(t->window(), t, Qt::Key_unknown, QString(z));
    KlavesaDoFokusu(t->window(), t, Qt::Key_Return);
}

// Shows the pages that hold the field, as the user does before typing into it.
void UkazPole(QWidget* pole) {
    for (QWidget* w = pole->parentWidget(); w; w = w->parentWidget())
        if (auto* stranky = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < stranky->count(); ++i)
                if (stranky->widget(i)->isAncestorOf(pole))
                    stranky->setCurrentIndex(i);
}

// The number fields a user can type into, found by walking the dialog's widgets.
QList<QAbstractSpinBox*> CiselnaPole(QWidget* dialog) {
    QList<QAbstractSpinBox*> pole;
    for (QAbstractSpinBox* s : dialog->findChildren<QAbstractSpinBox*>())
        if (s->isEnabled() && !s->isReadOnly())
            pole << s;
    return pole;
}

// Every field a key can reach: number fields, text fields that are no part of one, and the
// grids of a dialog whose grids take no text.
QList<QWidget*> Pole(QWidget* dialog, bool mrizky) {
    QList<QWidget*> pole;
    if (mrizky)
        for (QTableWidget* t : dialog->findChildren<QTableWidget*>())
            if (t->isEnabled() && t->editTriggers() == QAbstractItemView::NoEditTriggers)
                pole << t;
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
        const QList<QWidget*> pole = Pole(d, o.Mrizky);
        ASSERT_FALSE(pole.isEmpty());
        for (QWidget* p : pole)
            for (Qt::Key klavesa : {Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(p->metaObject()->className() + (" " + p->objectName().toStdString()));
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(p); spin && !spin->isReadOnly())
                    Napis(spin, QStringLiteral("1,6"));
                if (auto* mrizka = qobject_cast<QTableWidget*>(p)) {
                    const QStringList pred = Bunky(mrizka);
                    mrizka->setCurrentCell(1, 8);
                    NapisDoMrizky(mrizka, QStringLiteral("1,6"));
                    EXPECT_EQ(Bunky(mrizka), pred) << "the grid took the text";
                }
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
    {"nozzle surface temperature", "1,2,3", "Teplota povrchu [°C]: hodnota „1,2,3“ není číslo"},
    {"nozzle surface temperature", "1e999", "Teplota povrchu [°C]: hodnota „1e999“ není číslo"},
    {"nozzle surface temperature", "2e9",
     "Teplota povrchu [°C]: hodnota 2000000000,0 je mimo rozsah -1000000000,0 až 1000000000,0"},
    {"nozzle surface temperature", "abc", "Teplota povrchu [°C]: hodnota „abc“ není číslo"},
    {"nozzle surface temperature", "", "Teplota povrchu [°C]: hodnota „“ není číslo"},
    {"nozzle type scale", "1,2,3", "Max. alfa [W/m^2K]: hodnota „1,2,3“ není číslo"},
    {"nozzle type scale", "2e6",
     "Max. alfa [W/m^2K]: hodnota 2000000,0 je mimo rozsah 0,0 až 1000000,0"},
    {"nozzle type scale", "abc", "Max. alfa [W/m^2K]: hodnota „abc“ není číslo"},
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
    } else if (pole == "nozzle surface temperature") {
        auto* f = new TFNozzle(g.Jets, g.SekudarniChlazeni, g.Setting, g.TemperatureFile.nw);
        o.Okno.reset(f);
        f->Stranky()->setCurrentIndex(TFNozzle::Parametry);
        o.Pole = f->TeplotaPovrchu();
    } else if (pole == "nozzle type scale") {
        auto* f = new TFNozzleNew(g.Trysky, g.Setting, g.Slab.Width, g.TemperatureFile.nw);
        o.Okno.reset(f);
        if (f->AutomatickyBox()->isChecked())
            f->AutomatickyBox()->click();
        o.Pole = f->MaxAlfaEdit();
    } else {
        auto* f = new TFMaterial(g, &m->Db(), [] { return true; });
        o.Okno.reset(f);
        o.Pole = f->LatentniEdit();
    }
    return o;
}

TEST_F(TypedNumbersTest, TextThatIsNoNumberIsRefusedByOkAndNothingIsStored) {
    module->SaveModel();
    const auto pred = Ulozeno();
    const double polomer = global->Stroj.Radius;
    const int nh = global->Slab.nh;
    const int animace = global->Setting.CasAnimace;
    const double krok = global->Setting.VypKrok;
    const double latentni = global->Material.Latentni();
    const double povrch = global->SekudarniChlazeni.RadiaceTpovrch;
    const double maxAlfa = global->Setting.MaxGrafHTC;
    global->Setting.AutoGrafHTC = false;
    global->SaveSettings();
    const std::string ini = Ini();
    for (const TOdmitnuti& r : kOdmitnuti) {
        SCOPED_TRACE(std::string(r.Pole) + ": " + r.Napsano);
        messages.Clear();
        TOtevrene o = Otevri(r.Pole, *global, module.get(), *panel);
        o.Okno->show();
        const QString napsano = QString::fromLatin1(r.Napsano);
        Napis(o.Pole, napsano);
        if (napsano.isEmpty()) {
            // Typing nothing over a selection leaves it: the old text is deleted instead.
            o.Pole->selectAll();
            QTest::keyClick(o.Pole, Qt::Key_Backspace);
        }
        // The mouse on OK takes the focus from the field first.
        QPushButton* ok = TlacitkoOk(o.Okno.get());
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_NE(o.Okno->result(), QDialog::Accepted);
        EXPECT_TRUE(o.Okno->isVisible());
        EXPECT_TRUE(Duvod(o.Okno.get()).contains(QString::fromUtf8(r.Duvod)))
            << Duvod(o.Okno.get()).toStdString();
        // A number out of range is shown as the field writes it; any other text as typed.
        if (QString::fromUtf8(r.Duvod).contains(QStringLiteral("není"))) {
            EXPECT_EQ(o.Pole->text(), napsano);
        }
        EXPECT_EQ(o.Okno->focusWidget(), o.Pole);
        o.Okno->hide();
    }
    module->SaveModel();
    global->SaveSettings();
    EXPECT_TRUE(Ulozeno() == pred);
    EXPECT_EQ(Ini(), ini);
    EXPECT_EQ(global->SekudarniChlazeni.RadiaceTpovrch, povrch);
    EXPECT_EQ(global->Setting.MaxGrafHTC, maxAlfa);
    EXPECT_EQ(global->Stroj.Radius, polomer);
    EXPECT_EQ(global->Slab.nh, nh);
    EXPECT_EQ(global->Setting.CasAnimace, animace);
    EXPECT_EQ(global->Setting.VypKrok, krok);
    EXPECT_EQ(global->Material.Latentni(), latentni);
}

// Every number field of every dialog with OK, found by walking the dialog: a text that is
// no number is refused by OK with the field's name and the field focused, and nothing is
// stored.
TEST_F(TypedNumbersTest, EveryNumberFieldOfEveryDialogRefusesTextThatIsNoNumber) {
    module->SaveModel();
    global->SaveSettings();
    const auto pred = Ulozeno();
    const std::string ini = Ini();
    const double povrch = global->SekudarniChlazeni.RadiaceTpovrch;
    const double voda = global->SekudarniChlazeni.RadiaceTokoli;
    const double maxAlfa = global->Setting.MaxGrafHTC;
    const bool automaticky = global->Setting.AutoGrafHTC;
    const QString napsano = QStringLiteral("1,2,3");
    for (const TOkno& o : kOkna) {
        if (!o.OkCteCisla)
            continue;
        SCOPED_TRACE(o.Nazev);
        int dotazy = 0;
        const auto pocet = CiselnaPole(o.Otevri(*global, module.get(), *panel, dotazy).get()).size();
        ASSERT_GT(pocet, 0);
        for (qsizetype i = 0; i < pocet; ++i) {
            std::unique_ptr<QDialog> okno = o.Otevri(*global, module.get(), *panel, dotazy);
            QDialog* d = okno.get();
            d->show();
            const QList<QAbstractSpinBox*> pole = CiselnaPole(d);
            ASSERT_EQ(pole.size(), pocet);
            QAbstractSpinBox* p = pole[i];
            const QString nazev = FieldName(p);
            SCOPED_TRACE(nazev.toStdString() + " " + p->objectName().toStdString());
            UkazPole(p);
            Napis(p, napsano);
            QPushButton* ok = TlacitkoOk(d);
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_NE(d->result(), QDialog::Accepted);
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(Duvod(d).contains(nazev + QStringLiteral(": hodnota „1,2,3“ není")))
                << Duvod(d).toStdString();
            EXPECT_EQ(p->text(), napsano);
            EXPECT_EQ(d->focusWidget(), p->focusProxy() ? p->focusProxy() : p);
            d->hide();
        }
        global->Setting.AutoGrafHTC = automaticky;
    }
    EXPECT_FALSE(panel->RunActive());
    module->SaveModel();
    global->SaveSettings();
    EXPECT_TRUE(Ulozeno() == pred);
    EXPECT_EQ(Ini(), ini);
    EXPECT_EQ(global->SekudarniChlazeni.RadiaceTpovrch, povrch);
    EXPECT_EQ(global->SekudarniChlazeni.RadiaceTokoli, voda);
    EXPECT_EQ(global->Setting.MaxGrafHTC, maxAlfa);
}

// The nozzle viewers' OK takes a number as typed, all its digits, and it is stored so.
TEST_F(TypedNumbersTest, TheNozzleViewersKeepANumberAsTyped) {
    struct {
        const char* Okno;
        const char* Napsano;
        double Hodnota;
        const char* VSouboru; // the settings file's line, if the value is kept there
    } const pripady[] = {
        {"experiment", "987,65", 987.65, nullptr},
        {"experiment", "2,5e2", 250.0, nullptr},
        {"type", "1234,56", 1234.56, "MaxGrafHTC=1234,56"},
        {"type", "1e6", 1e6, "MaxGrafHTC=1e+06"},
    };
    global->Setting.AutoGrafHTC = false;
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.Okno) + ": " + p.Napsano);
        std::unique_ptr<QDialog> okno;
        QAbstractSpinBox* pole = nullptr;
        std::function<double()> ulozeno;
        if (std::string(p.Okno) == "experiment") {
            auto* f = new TFNozzle(global->Jets, global->SekudarniChlazeni, global->Setting,
                                   global->TemperatureFile.nw);
            okno.reset(f);
            f->Stranky()->setCurrentIndex(TFNozzle::Parametry);
            pole = f->TeplotaPovrchu();
            ulozeno = [this] { return global->SekudarniChlazeni.RadiaceTpovrch; };
        } else {
            auto* f = new TFNozzleNew(global->Trysky, global->Setting, global->Slab.Width,
                                      global->TemperatureFile.nw);
            okno.reset(f);
            pole = f->MaxAlfaEdit();
            ulozeno = [this] { return global->Setting.MaxGrafHTC; };
        }
        okno->show();
        Napis(pole, QString::fromLatin1(p.Napsano));
        QTest::mouseClick(TlacitkoOk(okno.get()), Qt::LeftButton);
        ASSERT_EQ(okno->result(), QDialog::Accepted) << Duvod(okno.get()).toStdString();
        EXPECT_EQ(ulozeno(), p.Hodnota);
        if (p.VSouboru) {
            global->SaveSettings();
            EXPECT_NE(Ini().find(p.VSouboru), std::string::npos) << Ini();
        }
    }
}

// The channel table takes no text in any cell and no click on a check box; its OK closes it
// and stores nothing, and it says where the channels are edited.
TEST_F(TypedNumbersTest, TheChannelTableTakesNoEdits) {
    module->SaveModel();
    global->SaveSettings();
    const auto pred = Ulozeno();
    const std::string ini = Ini();
    QStringList bunky;
    {
        TFKanalyEd f(global->Channels, ',');
        f.show();
        QTableWidget* g = f.Grid();
        ASSERT_GT(g->rowCount(), 5);
        bunky = Bunky(g);
        // Every column of the first channels, of channel 5 and of the last one.
        for (int r : {0, 1, 5, g->rowCount() - 1})
            for (int c = 0; c < g->columnCount(); ++c) {
                g->setCurrentCell(r, c);
                NapisDoMrizky(g, r == 1 ? QStringLiteral("1,2,3") : QStringLiteral("abc"));
                KlavesaDoFokusu(&f, g, Qt::Key_F2);
                NapisDoMrizky(g, QStringLiteral("7"));
                KlavesaDoFokusu(&f, g, Qt::Key_Space, QStringLiteral(" "));
                const QRect bunka = g->visualItemRect(g->item(r, c));
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, bunka.center());
                NapisDoMrizky(g, QStringLiteral("9"));
            }
        EXPECT_EQ(Bunky(g), bunky);
        const auto* kde = f.findChild<QLabel*>(QStringLiteral("kdeSeUpravuji"));
        ASSERT_NE(kde, nullptr);
        EXPECT_TRUE(kde->isVisible());
        EXPECT_TRUE(kde->text().contains(QStringLiteral("v tabulce KANALY")))
            << kde->text().toStdString();
        f.ButtonOK()->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    TFKanalyEd znovu(global->Channels, ',');
    EXPECT_EQ(Bunky(znovu.Grid()), bunky);
    module->SaveModel();
    global->SaveSettings();
    EXPECT_TRUE(Ulozeno() == pred);
    EXPECT_EQ(Ini(), ini);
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

// Every number field of the calculation panel and of the calculation dialog, found by walking
// them: a number below or above the field's range and a text that is no number stay as
// typed when the field is left (never the nearest end of the range); the panel's Start and
// the dialog's OK and Start refuse them with the field's name and the field focused, nothing
// runs and no setting changes.
TEST_F(TypedNumbersTest, ThePanelAndTheCalculationDialogKeepATypedNumberOrRefuseIt) {
    global->SaveSettings();
    const std::string ini = Ini();
    const double krok = global->Setting.VypKrok, tisk = global->Setting.VypTisk;
    const int redeni = global->Setting.RedeniTisku;
    main->show();
    main->LeftPager()->setCurrentWidget(panel);
    struct TOknoVypoctu {
        const char* Nazev;
        std::function<QWidget*()> Otevri;
        std::function<void(QWidget*)> Potvrd; // Start or OK
        std::function<QString(QWidget*)> Duvod;
    };
    std::unique_ptr<TFVypocet> dialog;
    const TOknoVypoctu okna[] = {
        {"panel, Start", [this] { return static_cast<QWidget*>(panel); },
         [this](QWidget*) { QTest::mouseClick(panel->JvImgBtnStart(), Qt::LeftButton); },
         [this](QWidget*) { return panel->Odmitnuti(); }},
        {"calculation dialog, OK",
         [&] {
             dialog = std::make_unique<TFVypocet>(*panel, *global, main.get());
             dialog->show();
             return static_cast<QWidget*>(dialog.get());
         },
         [](QWidget* d) { QTest::mouseClick(TlacitkoOk(d), Qt::LeftButton); },
         [](QWidget* d) { return Duvod(d); }},
        {"calculation dialog, Start",
         [&] {
             dialog = std::make_unique<TFVypocet>(*panel, *global, main.get());
             dialog->show();
             return static_cast<QWidget*>(dialog.get());
         },
         [&](QWidget*) { QTest::mouseClick(dialog->ButtonVypocet(), Qt::LeftButton); },
         [](QWidget* d) { return Duvod(d); }},
    };
    for (const TOknoVypoctu& o : okna) {
        SCOPED_TRACE(o.Nazev);
        const QList<QAbstractSpinBox*> pole = CiselnaPole(o.Otevri());
        ASSERT_GE(pole.size(), 2);
        for (qsizetype i = 0; i < pole.size(); ++i) {
            QWidget* okno = o.Otevri();
            panel->FormShow(); // the panel's fields hold the settings again
            QAbstractSpinBox* p = CiselnaPole(okno)[i];
            const QString nazev = FieldName(p);
            ASSERT_FALSE(nazev.isEmpty());
            double od = 0, po = 0;
            if (auto* f = dynamic_cast<TCisloPole*>(p)) {
                od = f->Min();
                po = f->Max();
            } else if (auto* f = dynamic_cast<TCelePole*>(p)) {
                od = f->Min();
                po = f->Max();
            }
            // Below the range (half its lower end, or one below a whole-number field's) and
            // above it.
            const bool cele = dynamic_cast<TCelePole*>(p) != nullptr;
            const double pod = cele ? od - 1 : od / 2, nad = cele ? po + 1 : po * 2;
            for (const double* cislo : {&pod, &nad, static_cast<const double*>(nullptr)}) {
                const QString napsano =
                    cislo ? (cele ? QString::number(static_cast<long long>(*cislo))
                                  : QString::fromStdString(FormatFixed(*cislo, 0, 5, ',')))
                          : QStringLiteral("1,2,3");
                SCOPED_TRACE(nazev.toStdString() + ": " + napsano.toStdString());
                if (cele && cislo && *cislo < 0)
                    continue; // a sign is no part of a whole number of this field
                Napis(p, napsano);
                QTest::keyClick(p, Qt::Key_Tab);
                double ukazano = 0;
                if (cislo) {
                    ASSERT_TRUE(ReadUserNumber(p->text().toStdString(), ',', ukazano))
                        << p->text().toStdString();
                    EXPECT_EQ(ukazano, *cislo) << "the field holds what was typed";
                    EXPECT_FALSE(p->text().contains(QLatin1Char('.')));
                } else {
                    EXPECT_EQ(p->text(), napsano);
                }
                o.Potvrd(okno);
                EXPECT_FALSE(panel->RunActive());
                EXPECT_TRUE(o.Duvod(okno).contains(nazev + QStringLiteral(": hodnota")))
                    << o.Duvod(okno).toStdString();
                EXPECT_EQ(okno->focusWidget(), p->focusProxy() ? p->focusProxy() : p);
                EXPECT_EQ(global->Setting.VypKrok, krok);
                EXPECT_EQ(global->Setting.VypTisk, tisk);
                EXPECT_EQ(global->Setting.RedeniTisku, redeni);
            }
            if (dialog)
                dialog->hide();
        }
    }
    // Stop keeps no refused value either.
    panel->JvImgBtnStopClick();
    EXPECT_EQ(global->Setting.VypKrok, krok);
    EXPECT_EQ(global->Setting.VypTisk, tisk);
    global->SaveSettings();
    EXPECT_EQ(Ini(), ini);
}

// The demo case at the technology editor's largest casting speed can be computed: the step
// that Start's refusal names is taken by the step field, and the run starts and makes an
// output.
TEST_F(TypedNumbersTest, TheStepARefusalNamesCanBeTypedAndRuns) {
    {
        TFTechnologie f(*global, module.get());
        f.show();
        auto* rychlost = dynamic_cast<TCisloPole*>(f.Rychlost());
        ASSERT_NE(rychlost, nullptr);
        Napis(rychlost, QString::fromStdString(FormatFixed(rychlost->Max(), 0, 2, ',')));
        f.JvImgBtnOKClick();
        ASSERT_EQ(f.result(), QDialog::Accepted) << Duvod(&f).toStdString();
    }
    ASSERT_EQ(global->Technology.CastSpeed, 2.0);
    main->show();
    main->LeftPager()->setCurrentWidget(panel);
    Napis(panel->AdvSpinEditTisk(), QStringLiteral("10"));
    Napis(panel->AdvSpinEditKrok(), QStringLiteral("2"));
    QTest::mouseClick(panel->JvImgBtnStart(), Qt::LeftButton);
    ASSERT_FALSE(panel->RunActive());
    const QString prefix = QStringLiteral("Největší stabilní časový krok je ");
    const QString duvod = panel->Odmitnuti();
    ASSERT_TRUE(duvod.startsWith(prefix)) << duvod.toStdString();
    const QString nejvetsi =
        duvod.mid(prefix.size(), duvod.indexOf(QStringLiteral(" s"), prefix.size()) - prefix.size());
    double krok = 0;
    ASSERT_TRUE(ReadUserNumber(nejvetsi.toStdString(), ',', krok)) << duvod.toStdString();
    // Beyond the reach of a field that went no lower than 0,2 s.
    EXPECT_LT(krok, 0.2);
    Napis(panel->AdvSpinEditKrok(), nejvetsi);
    EXPECT_EQ(panel->AdvSpinEditKrok()->text(), nejvetsi);
    QTest::mouseClick(panel->JvImgBtnStart(), Qt::LeftButton);
    ASSERT_TRUE(panel->RunActive()) << panel->Odmitnuti().toStdString();
    EXPECT_TRUE(panel->Odmitnuti().isEmpty());
    EXPECT_EQ(global->Setting.VypKrok, krok);
    EXPECT_TRUE(apptest::WaitFor(
        [this] {
            panel->ShowProgress();
            return global->TemperatureFile.AktualniCas >= 10.0;
        },
        300000))
        << "no output";
    panel->StopAndWait();
    ASSERT_TRUE(apptest::WaitFor([this] { return !panel->RunActive(); }, 60000));
    EXPECT_TRUE(ReadUserNumber(panel->ProgressField(3)->text().toStdString(), ',', krok));
    EXPECT_GE(krok, 10.0);
}

// ---------------------------------------------------------------- what a field puts in force

// A field whose change acts on a view at once (a chart's scale, a section) acts with a
// confirmed number only: the partial numbers on the way to a typed text change nothing, and
// neither does a text that is refused. Ticking "Automaticky" keeps the scale last confirmed,
// and OK stores nothing that was refused.
TEST_F(TypedNumbersTest, AViewTakesOnlyAConfirmedNumberFromItsFields) {
    global->Setting.AutoGrafHTC = false;
    global->SaveSettings();
    const std::string ini = Ini();
    const double maxAlfa = global->Setting.MaxGrafHTC;
    TGrafKontext kontext;
    FillGrafKontext(kontext, *global);
    struct TOtevreny {
        std::unique_ptr<QWidget> Okno;
        QAbstractSpinBox* Pole = nullptr;
        std::function<double()> Plati;    // what the view has in force
        QAbstractButton* Automaticky = nullptr;
        QPushButton* Ok = nullptr;
    };
    const auto osa = [](TGraphEx* g) { return g->YAxis()->range().upper; };
    struct TPripad {
        const char* Okno;
        const char* Napsano;
        std::function<TOtevreny()> Otevri;
        std::optional<double> PoReturn; // in force after Return; none: the text is refused
    };
    const auto typ = [&] {
        auto* f = new TFNozzleNew(global->Trysky, global->Setting, global->Slab.Width,
                                  global->TemperatureFile.nw);
        TOtevreny o{std::unique_ptr<QWidget>(f), f->MaxAlfaEdit(),
                    [f, osa] {
                        if (!f->Automaticky()) {
                            EXPECT_EQ(osa(f->GrafTeploty()), f->MaxAlfa());
                        }
                        return f->MaxAlfa();
                    },
                    f->AutomatickyBox(), TlacitkoOk(f)};
        return o;
    };
    const auto experiment = [&] {
        auto* f = new TFNozzle(global->Jets, global->SekudarniChlazeni, global->Setting,
                               global->TemperatureFile.nw);
        f->Stranky()->setCurrentIndex(TFNozzle::Parametry);
        f->Automaticky()->click();
        f->PrepocetClick();
        TOtevreny o{std::unique_ptr<QWidget>(f), f->MaxAlfa(),
                    [f, osa] { return osa(f->GrafTeploty()); }, f->Automaticky(), TlacitkoOk(f)};
        return o;
    };
    const auto profil = [&] {
        auto* f = new TFProfil(global->TemperatureFile, global->Slab, kontext);
        TOtevreny o{std::unique_ptr<QWidget>(f), f->EditRez(),
                    [f] { return static_cast<double>(f->Rez().k); }};
        return o;
    };
    const TPripad pripady[] = {
        {"nozzle type viewer", "2e6", typ, std::nullopt},
        {"nozzle type viewer", "1,2,3", typ, std::nullopt},
        {"nozzle type viewer", "2500", typ, 2500.0},
        {"nozzle experiment viewer", "2e6", experiment, std::nullopt},
        {"nozzle experiment viewer", "1,2,3", experiment, std::nullopt},
        {"temperature profile section", "1500", profil,
         TFProfil::VolbaRezu(1500.0, global->Slab.dz, global->TemperatureFile.nz).k},
    };
    ASSERT_GT(TFProfil::VolbaRezu(1500.0, global->Slab.dz, global->TemperatureFile.nz).k, 0);
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(std::string(p.Okno) + ": " + p.Napsano);
        TOtevreny o = p.Otevri();
        o.Okno->show();
        const double pred = o.Plati();
        o.Pole->setFocus();
        o.Pole->selectAll();
        const QString napsano = QString::fromLatin1(p.Napsano);
        for (qsizetype n = 0; n < napsano.size(); ++n) {
            QTest::keyClicks(o.Pole, napsano.mid(n, 1));
            EXPECT_EQ(o.Plati(), pred) << "after " << napsano.left(n + 1).toStdString();
        }
        QTest::keyClick(o.Pole, Qt::Key_Return);
        EXPECT_EQ(o.Plati(), p.PoReturn.value_or(pred));
        if (o.Automaticky && !p.PoReturn) {
            QTest::mouseClick(o.Automaticky, Qt::LeftButton);
            EXPECT_EQ(o.Plati(), pred);
            QTest::mouseClick(o.Ok, Qt::LeftButton);
            EXPECT_EQ(global->Setting.MaxGrafHTC, maxAlfa);
            global->SaveSettings();
            EXPECT_EQ(Ini(), ini);
        }
        global->Setting.AutoGrafHTC = false;
    }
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
