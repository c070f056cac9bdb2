/*
 * Builds the settings inspector, a tree view over a property model whose rows are bound by lambdas
 * to fields of the global data. Fill runs the fill steps in a fixed order, each adding one
 * category. vazba, cislo and cele make a property whose getter reads the field and whose setter
 * stores the new value, then runs an optional check that can put back the old value and return the
 * reason. InstallBokNastav swaps the panel into the left pager, fills it, and has every case
 * refresh re-read the displayed values.
 */
#include "app/UFBokNastav.h"

#include "app/UFBokVyp.h"
#include "app/UFNastaveni.h"
#include "app/UFSchema.h"
#include "app/UMain.h"
#include "app/UPropertyTree.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"

#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {
// Overloads that turn a bound field into the QVariant the model shows; the atomic overload reads
// the current value through Get and reuses the plain ones.
QVariant hodnota(double v) {
    return v;
}
QVariant hodnota(int v) {
    return v;
}
QVariant hodnota(bool v) {
    return v;
}
QVariant hodnota(const std::string& v) {
    return QString::fromStdString(v);
}
template <class T> QVariant hodnota(const TAtomicValue<T>& v) {
    return hodnota(v.Get());
}

// Overloads that write an edited QVariant back into a field through Qt's conversions; a value that
// does not convert gives zero, false or an empty text.
void uloz(double& f, const QVariant& v) {
    f = v.toDouble();
}
void uloz(int& f, const QVariant& v) {
    f = v.toInt();
}
void uloz(bool& f, const QVariant& v) {
    f = v.toBool();
}
void uloz(std::string& f, const QVariant& v) {
    f = v.toString().toStdString();
}
void uloz(TAtomicValue<double>& f, const QVariant& v) {
    f = v.toDouble();
}
void uloz(TAtomicValue<bool>& f, const QVariant& v) {
    f = v.toBool();
}

// Runs after a value is stored: why the value cannot stand (the field is then put back),
// empty when it stands.
using TPotom = std::function<QString()>;

// Binds a property to a field by reference, so the field must outlive the model. The setter keeps
// the previous value, stores the new one, then calls potom; a non-empty reason restores the old
// value and goes back to the model, e.g. a slab width whose mesh cannot be computed reverts to the
// earlier width.
template <class T>
TProperty vazba(const char* name, TPropertyKind kind, T& field, TPotom potom = {}) {
    TProperty p;
    p.Name = QString::fromUtf8(name);
    p.Kind = kind;
    p.Get = [&field] { return hodnota(field); };
    p.Set = [&field, potom = std::move(potom)](const QVariant& v) -> QString {
        const T old = field;
        uloz(field, v);
        if (potom) {
            if (QString why = potom(); !why.isEmpty()) {
                field = old;
                return why;
            }
        }
        return {};
    };
    return p;
}

// Min, Max and Decimals are only stored on the property for the model and its delegate; vazba's
// setter itself checks nothing but potom.
template <class T>
TProperty cislo(const char* name, T& field, double min, double max, int decimals,
                TPotom potom = {}) {
    TProperty p = vazba(name, TPropertyKind::Real, field, std::move(potom));
    p.Min = min;
    p.Max = max;
    p.Decimals = decimals;
    return p;
}

TProperty cele(const char* name, int& field, int min, int max, TPotom potom = {}) {
    TProperty p = vazba(name, TPropertyKind::Integer, field, std::move(potom));
    p.Min = min;
    p.Max = max;
    return p;
}

// Lets a property be edited during a calculation; properties not passed through here keep
// BlockedWhileRunning as TProperty sets it by default.
TProperty volne(TProperty p) {
    p.BlockedWhileRunning = false;
    return p;
}

// Plates of the mould: caption and the inlet, outlet and flow fields.
struct TDeska {
    const char* Nazev;
    double TMould::*Vstup;
    double TMould::*Vystup;
    double TMould::*Prutok;
};
const TDeska kDesky[] = {
    {"Chladící deska 1 (r)", &TMould::TvVstupMr, &TMould::TvVystupMr, &TMould::PrutokMr},
    {"Chladící deska 2 (R)", &TMould::TvVstupVr, &TMould::TvVystupVr, &TMould::PrutokVr},
    {"Chladící deska 3 (L)", &TMould::TvVstupBokLv, &TMould::TvVystupBokLv, &TMould::PrutokBokLv},
    {"Chladící deska 4 (P)", &TMould::TvVstupBokPr, &TMould::TvVystupBokPr, &TMould::PrutokBokPr}};

struct TPolozkaSlozeni {
    const char* Nazev;
    TPrvek Prvek;
};
// Composition rows in display order; each binds through ToMaterial's Prvek and SetPrvek by element
// rather than by a field reference.
const TPolozkaSlozeni kSlozeni[] = {{"C  [wt%]", TPrvek::C}, {"Si", TPrvek::Si}, {"Mn", TPrvek::Mn},
                                    {"P", TPrvek::P},        {"S", TPrvek::S},   {"Cr", TPrvek::Cr},
                                    {"Ni", TPrvek::Ni},      {"Mo", TPrvek::Mo}, {"Cu", TPrvek::Cu},
                                    {"Al", TPrvek::Al},      {"N", TPrvek::N},   {"Nb", TPrvek::Nb},
                                    {"Ti", TPrvek::Ti},      {"V", TPrvek::V},   {"Ca", TPrvek::Ca},
                                    {"B", TPrvek::B},        {"O", TPrvek::O},   {"H", TPrvek::H}};

// Upper limit shared by the plate flow rows and the secondary-cooling circuit rows.
constexpr double MaxPrutok = 100000;
} // namespace

TFBokNastav::TFBokNastav(TDataGlobal& global, QWidget* parent) : QWidget(parent), g_(global) {
    setObjectName(QStringLiteral("FBokNastav"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    // A fixed 80-pixel band above the tree, left empty by this constructor.
    top->setFixedHeight(80);
    layout->addWidget(top);
    model_ = new TPropertyModel(this);
    // Both hooks are asked when needed: the separator follows later changes to the settings, and
    // the running query gives false while CalculationRunning is still unset.
    model_->DecSep = [this] { return g_.Setting.DecSepChar(); };
    model_->CalculationRunning = [this] { return CalculationRunning && CalculationRunning(); };
    // Re-emitted as Edited so InstallBokNastav can attach afterEdit to the panel rather than to
    // the model.
    connect(model_, &TPropertyModel::PropertyEdited, this, [this] { emit Edited(); });
    inspector_ = new QTreeView(this);
    inspector_->setObjectName(QStringLiteral("JvInspector"));
    inspector_->setModel(model_);
    inspector_->setItemDelegate(new TPropertyDelegate(inspector_));
    inspector_->setUniformRowHeights(true);
    inspector_->setIndentation(10);
    inspector_->setAlternatingRowColors(false);
    // Every trigger opens the editor, so a single click on a value starts editing it.
    inspector_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    inspector_->header()->setStretchLastSection(true);
    layout->addWidget(inspector_, 1);
    resize(PanelWidth, 600);
}

void TFBokNastav::Fill() {
    // The categories appear in the order of these calls.
    model_->Clear();
    fillParametry();
    fillAdresare();
    fillSoubory();
    fillBrama();
    fillStroj();
    fillTechnologie();
    fillPrimarni();
    fillSekundarni();
    fillMaterial();
    fillVypocet();
    inspector_->expandAll();
    // The names are read whole (never below 100 pixels); the values take the rest.
    inspector_->resizeColumnToContents(TPropertyModel::NameColumn);
    inspector_->setColumnWidth(TPropertyModel::NameColumn,
                               std::max(100, inspector_->columnWidth(TPropertyModel::NameColumn)));
}

void TFBokNastav::fillParametry() {
    TSetting& s = g_.Setting;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Parametry"));
    using K = TPropertyKind;
    // The calculation panel switches these two during a run as well.
    model_->AddProperty(c, volne(vazba("Stacionární", K::Boolean, s.StacionarniKonec)));
    model_->AddProperty(c, vazba("Okraj zapiš", K::Boolean, s.OkrajZapisovat));
    model_->AddProperty(c, volne(vazba("Omezené zobr.", K::Boolean, s.OmezeneZobrazeni)));
    model_->AddProperty(c, vazba("Rušení entalpie", K::Boolean, s.RuseniEbin));
    model_->AddProperty(c, volne(vazba("Konst. okraj", K::Boolean, s.OkrajNemenit)));
}

void TFBokNastav::fillAdresare() {
    TSetting& s = g_.Setting;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Adresáře"));
    TProperty sep = volne(vazba("Des.oddělovač", TPropertyKind::Choice, s.DecSep));
    sep.Choices = {QStringLiteral(","), QStringLiteral(".")};
    model_->AddProperty(c, sep);
    // Readers join names onto the current folder directly.
    model_->AddProperty(c, vazba("Aktuální", TPropertyKind::Text, s.AdrAktualni, [&s] {
                            if (!s.AdrAktualni.empty() && s.AdrAktualni.back() != '/')
                                s.AdrAktualni += '/';
                            return QString();
                        }));
    addTexts(c, {{"Datový", &TSetting::AdrData},
                 {"Tmp", &TSetting::AdrTmp},
                 {"Materiály", &TSetting::AdrMaterial},
                 {"Archív", &TSetting::AdrArchiv}});
}

void TFBokNastav::fillSoubory() {
    const QModelIndex c = model_->AddCategory(QStringLiteral("Soubory"));
    addTexts(c, {{"Trysky", &TSetting::SouborJet},
                 {"Ostřik", &TSetting::SouborOStrik},
                 {"Válce", &TSetting::SouborValce},
                 {"Kanály", &TSetting::SouborKanaly},
                 {"Stroj", &TSetting::SouborStroj}});
}

// Pointers to members bind each text setting to its field in g_.Setting by reference; no check
// follows the store.
void TFBokNastav::addTexts(
    const QModelIndex& category,
    std::initializer_list<std::pair<const char*, std::string TSetting::*>> items) {
    for (const auto& [name, member] : items)
        model_->AddProperty(category, vazba(name, TPropertyKind::Text, g_.Setting.*member));
}

void TFBokNastav::fillBrama() {
    TSlab& slab = g_.Slab;
    // A new size or way of meshing recomputes the mesh; a size that gives no mesh stays out.
    auto sit = [this, &slab] {
        if (!slab.ComputeGrid())
            return QStringLiteral("síť bramy nelze vytvořit");
        PoleNaSitBramy(g_);
        return QString();
    };
    const QModelIndex c = model_->AddCategory(QStringLiteral("Brama"));
    model_->AddProperty(c, cislo("w-šírka bramy [mm]", slab.Width, 100, 4000, 1, sit));
    model_->AddProperty(c, cislo("h-výška bramy [mm]", slab.Height, 50, 1000, 1, sit));
    model_->AddProperty(c, vazba("Počtem uzlů", TPropertyKind::Boolean, slab.nodeyes, sit));
}

void TFBokNastav::fillStroj() {
    TStroj& stroj = g_.Stroj;
    const TTechnology& tech = g_.Technology;
    // Reads both machine fields and the technology level after the store, so editing either
    // crystalliser value checks the whole relation; e.g. height 800 against a level of 900 refuses
    // the height and keeps the old one.
    auto krystalizator = [&stroj, &tech] {
        if (stroj.UppCrystPart > stroj.CrystHeight || tech.Level > stroj.CrystHeight)
            return QStringLiteral("horní část i hladina musí ležet v krystalizátoru");
        return QString();
    };
    const QModelIndex c = model_->AddCategory(QStringLiteral("Popis stroje"));
    model_->AddProperty(c, volne(vazba("Název stroje", TPropertyKind::Text, stroj.Name)));
    model_->AddProperty(
        c, cislo("Výška krystalizátoru [mm]", stroj.CrystHeight, 100, 3000, 1, krystalizator));
    model_->AddProperty(
        c, cislo("Horní část krystalizátoru [mm]", stroj.UppCrystPart, 0, 3000, 1, krystalizator));
    model_->AddProperty(c, cislo("Poloměr R [mm]", stroj.Radius, 1000, 50000, 1));
    model_->AddProperty(c, cislo("Zakřivená část [mm]", stroj.CurvePart, 0, 50000, 1));
    model_->AddProperty(c, cislo("Rovná část [mm]", stroj.StraightPart, 0, 100000, 1));
    model_->AddProperty(c, cislo("Volná část [mm]", stroj.Burning, 0, 20000, 1));
    // The strand number stays editable during a run, like the machine name.
    model_->AddProperty(c, volne(cele("Proud číslo", stroj.Strand, 1, 99)));
}

void TFBokNastav::fillTechnologie() {
    TTechnology& t = g_.Technology;
    const TStroj& stroj = g_.Stroj;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Technologie lití"));
    model_->AddProperty(c, cele("Tavba", t.NuMeltage, 0, INT_MAX));
    // The heat id names the result files.
    model_->AddProperty(c, vazba("Tavba", TPropertyKind::Text, t.Meltage, [&t] {
                            // DuvodIdTavby gives an empty text for an acceptable id; otherwise its
                            // reason is prefixed and the old id put back.
                            const std::string duvod = DuvodIdTavby(t.Meltage);
                            return duvod.empty() ? QString()
                                                 : QStringLiteral("označení tavby ") +
                                                       QString::fromStdString(duvod);
                        }));
    model_->AddProperty(c, cele("Sekvence", t.Sekvence, 0, INT_MAX));
    model_->AddProperty(c, cele("Pořadí", t.PoradivSekvenci, 0, INT_MAX));
    model_->AddProperty(c, cislo("Licí teplota [°C]", t.TCast, 1300, 1800, 1));
    // The level is checked only against the crystalliser height here; the machine rows check the
    // upper part.
    model_->AddProperty(c, cislo("Hladina [mm]", t.Level, 0, 3000, 1, [&t, &stroj] {
                            return t.Level > stroj.CrystHeight
                                       ? QStringLiteral("hladina musí ležet v krystalizátoru")
                                       : QString();
                        }));
    model_->AddProperty(c, cislo("Licí rychlost [m/min]", t.CastSpeed, 0.05, 10, 2));
    model_->AddProperty(c, vazba("Pravá strana", TPropertyKind::Boolean, t.PravaYes));
}

void TFBokNastav::fillPrimarni() {
    TMould& m = g_.Mould;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Primární chlazení"));
    // Each plate becomes a sub-category under primary cooling, with its three rows bound through
    // the plate's member pointers.
    for (const TDeska& d : kDesky) {
        const QModelIndex deska = model_->AddCategory(QString::fromUtf8(d.Nazev), c);
        model_->AddProperty(deska, cislo("Teplota na vstupu [°C]", m.*d.Vstup, 0, 100, 1));
        model_->AddProperty(deska, cislo("Teplota na výstupu [°C]", m.*d.Vystup, 0, 100, 1));
        model_->AddProperty(deska, cislo("Průtok vody [l/s]", m.*d.Prutok, 0, MaxPrutok, 1));
    }
}

void TFBokNastav::fillSekundarni() {
    TSekudarniChlazeni& s = g_.SekudarniChlazeni;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Sekundární chlazení"));
    model_->AddProperty(c, cislo("T vody [°C]", s.Tvody, 0, 100, 1));
    model_->AddProperty(c, cislo("T okolí [°C]", s.Tokoli, -50, 100, 1));
    for (int i = 0; i < TSekudarniChlazeni::PocetOkruhu; ++i) {
        TProperty p;
        // Circuits 1 to 9 get a space after the dot and later ones do not, e.g. "9. [l/min]" and
        // "10.[l/min]".
        p.Name = i < 9 ? QStringLiteral("%1. [l/min]").arg(i + 1)
                       : QStringLiteral("%1.[l/min]").arg(i + 1);
        p.Kind = TPropertyKind::Real;
        p.Min = 0;
        p.Max = MaxPrutok;
        p.Decimals = 1;
        // Through the circuit's own accessors; a circuit the list lacks stays empty.
        p.Get = [&s, i] {
            return i < s.OkruhuVSeznamu() ? QVariant(s.GetItem(i).GetPrutok()) : QVariant();
        };
        // A circuit beyond the list is refused with a reason; nothing was stored, so nothing needs
        // putting back.
        p.Set = [&s, i](const QVariant& v) {
            if (i >= s.OkruhuVSeznamu())
                return QStringLiteral("okruh není v seznamu");
            s.GetItem(i).SetPrutok(v.toDouble());
            return QString();
        };
        model_->AddProperty(c, p);
    }
}

void TFBokNastav::fillMaterial() {
    ToMaterial& m = g_.Material;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Materiál"));
    for (const char* name : {"Název", "Popis"}) {
        TProperty p;
        p.Name = QString::fromUtf8(name);
        p.Get = [&m] { return QString::fromStdString(m.Nazev()); };
        p.Set = [&m](const QVariant& v) {
            m.SetNazev(v.toString().toStdString());
            return QString();
        };
        model_->AddProperty(c, volne(p));
    }
    // The IDS tables are switched by loading them, not by hand: shown only.
    TProperty ids;
    ids.Name = QStringLiteral("IDS");
    ids.Kind = TPropertyKind::Boolean;
    ids.Get = [&m] { return m.IDSYes(); };
    // No Set is given, so this row only shows the value.
    model_->AddProperty(c, ids);
    TProperty soubor;
    soubor.Name = QStringLiteral("Soubor");
    soubor.Get = [&m] { return QString::fromStdString(m.FileName()); };
    soubor.Set = [&m](const QVariant& v) {
        m.SetFileName(v.toString().toStdString());
        return QString();
    };
    model_->AddProperty(c, soubor);
    // Each element row carries a maximum of 100 and four decimals; Min keeps the property's
    // default.
    for (const TPolozkaSlozeni& e : kSlozeni) {
        TProperty p;
        p.Name = QString::fromUtf8(e.Nazev);
        p.Kind = TPropertyKind::Real;
        p.Max = 100;
        p.Decimals = 4;
        // e is captured by value, so each lambda keeps its own element after the loop moves on.
        p.Get = [&m, e] { return m.Prvek(e.Prvek); };
        p.Set = [&m, e](const QVariant& v) {
            m.SetPrvek(e.Prvek, v.toDouble());
            return QString();
        };
        model_->AddProperty(c, p);
    }
}

void TFBokNastav::fillVypocet() {
    TSetting& s = g_.Setting;
    const QModelIndex c = model_->AddCategory(QStringLiteral("Parametry výpočtu"));
    // The ranges of the calculation panel's fields.
    model_->AddProperty(c, cislo("Časový krok [s]", s.VypKrok, TPoleVypoctu::KrokOd,
                                 TPoleVypoctu::KrokDo, 3));
    model_->AddProperty(c, cislo("Čas tisku [s]", s.VypTisk, TPoleVypoctu::TiskOd,
                                 TPoleVypoctu::TiskDo, 1));
    model_->AddProperty(c,
                        volne(cele("Čas animace [s]", s.CasAnimace, 1, TSetting::MaxCasAnimace)));
}

// Replaces the widget of the tab captioned "Nastavení" at the same index and deletes the old
// widget; without such a tab the panel is not inserted.
TFBokNastav* InstallBokNastav(TMain& main, TDataGlobal& global, std::function<void()> afterEdit) {
    auto* panel = new TFBokNastav(global);
    // Captures main by reference, so main must outlive the panel.
    panel->CalculationRunning = [&main] { return main.CalculationRunning(); };
    QTabWidget* pager = main.LeftPager();
    for (int i = 0; i < pager->count(); ++i) {
        if (pager->tabText(i) != QStringLiteral("Nastavení"))
            continue;
        QWidget* old = pager->widget(i);
        pager->removeTab(i);
        pager->insertTab(i, panel, QStringLiteral("Nastavení"));
        delete old;
        break;
    }
    // Filled after embedding, once the panel sits in the pager.
    panel->Fill();
    // The guard turns the case-view callback into a no-op once the panel has been deleted.
    QPointer<TFBokNastav> guard(panel);
    main.AddCaseView([guard] {
        if (guard)
            guard->Model()->RefreshValues();
    });
    // Connected with the panel as context, so afterEdit is dropped together with the panel.
    if (afterEdit)
        QObject::connect(panel, &TFBokNastav::Edited, panel, std::move(afterEdit));
    return panel;
}

void InstallSettingsForms(TMain& main, TDataGlobal& global) {
    InstallNastaveni(main, global);
    // The schema is guarded as well: an edit after the schema page is gone refreshes nothing.
    QPointer<TFSchema> schema = InstallSchema(main, global);
    InstallBokNastav(main, global, [schema] {
        if (schema)
            schema->Refresh();
    });
}
