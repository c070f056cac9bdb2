/*
 * A modal dialog for plant CSV files. The settings page names the file, picks time or length as
 * the X quantity, sets paging, and configures six channel slots, each with a channel, colour,
 * manual range, auto scale and active switch. The graph page draws the active slots over one X
 * axis. A cursor there fills one box with its position and the other boxes with each slot's value
 * at the next record. Loading runs on a worker with progress and computes statistics, which can be
 * exported as an XLSX workbook. Slot channels are written to the settings at each redraw, and
 * every slot choice on OK. The constructor loads the settings' file and draws once.
 */
#include "app/UFCSVwork.h"

#include "app/UApplication.h"
#include "app/UMain.h"
#include "app/UPrubehPrace.h"
#include "app/Udglobal.h"
#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "model/UoSetting.h"
#include "model/UoTechnology.h"
#include "model/UoZachytHlaseni.h"
#include "results/UtFormular.h"
#include "results/UtGrafPasma.h"
#include "results/UtGraphEx.h"
#include "results/UtSouborDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int KodExportu = 1182;
// Columns below this index get no statistics row.
constexpr int PrvniSloupecStatistiky = 3;
const char* const HintZavre = "Zavře panel zobrazení teplotní historie";

const char* const NadpisyStatistiky[] = {"#",       "Název",    "Průměr",        "Minimum",
                                         "Maximum", "Variace",  "Std. odchylka", "Prů. odchylka",
                                         "Sklon",   "Špičatost"};

// A plant file's record without a time (a line of its date only) holds time 0: it is left
// out of a date axis, which it would stretch over a century.
bool MaCas(const TFileCSV& csv, int r, bool delka) {
    return delka || csv.Zaznam || csv.Casy[static_cast<std::size_t>(r)] != 0.0;
}
} // namespace

// Indexed by a slot's colour setting; every read clamps the index to 0..15.
const std::array<TBarvaSlotu, 16> BarvySlotu = {{{"Černá", 0x000000},
                                                 {"Kaštanová", 0x800000},
                                                 {"Zelená", 0x008000},
                                                 {"Olivová", 0x808000},
                                                 {"Námořnická", 0x000080},
                                                 {"Purpurová", 0x800080},
                                                 {"Modrozelená", 0x008080},
                                                 {"Šedá", 0x808080},
                                                 {"Stříbrná", 0xC0C0C0},
                                                 {"Červená", 0xFF0000},
                                                 {"Limetková", 0x00FF00},
                                                 {"Žlutá", 0xFFFF00},
                                                 {"Modrá", 0x0000FF},
                                                 {"Fuchsiová", 0xFF00FF},
                                                 {"Azurová", 0x00FFFF},
                                                 {"Bílá", 0xFFFFFF}}};

TWorkbook StatistikaSesit(const TFileCSV& csv, bool maStatistiku, const TChannels& channels) {
    TWorkbook sesit;
    TWorkbookSheet& list = sesit.AddSheet("Sheet1");
    list.SetText(0, 0, "ZVSTAT01");
    // Row 0 holds the tag and row 1 the ten headers. Column 0 is the channel number, column 1 the
    // name, and columns 2 to 9 the eight values in header order.
    for (int i = 0; i < 10; ++i)
        list.SetText(1, i, NadpisyStatistiky[i]);
    // Without statistics or channels, the workbook holds only the two header rows.
    if (!maStatistiku || channels.NMaxKanaly() == 0)
        return sesit;
    for (int c = PrvniSloupecStatistiky; c < TFileCSV::Sloupcu; ++c) {
        const int row = c + 2; // row c + 3 counted from 1
        const std::size_t s = static_cast<std::size_t>(c);
        list.SetNumber(row, 0, c);
        // An index the channel list does not know takes the name of channel 0.
        list.SetText(row, 1, channels.GetItem(channels.IsValidIndex(c) ? c : 0).Nazev);
        const double hodnoty[] = {csv.Prumer[s],  csv.Min[s],          csv.Max[s],
                                  csv.Rozptyl[s], csv.SmerOdchylka[s], csv.PrumOdchylka[s],
                                  csv.Sklon[s],   csv.Spicatost[s]};
        for (int i = 0; i < 8; ++i)
            list.SetNumber(row, i + 2, hodnoty[i]);
    }
    return sesit;
}

// Length takes the value of the file's length column. A record file's time is used as it stands.
// Any other time becomes a date-time key for the axis.
double XZaznamu(const TFileCSV& csv, int r, bool delka) {
    const std::size_t i = static_cast<std::size_t>(r);
    if (delka)
        return csv.Hodnota(i, csv.SloupecDelky());
    return csv.Zaznam ? csv.Casy[i] : TGraphEx::DateTimeKey(csv.Casy[i]);
}

// Linear scan for the first record whose X is greater than x, or −1 when there is none. Example: X
// values 0, 10, 20 and x = 10 give record 2; x = 25 gives −1.
int ZaznamZa(const TFileCSV& csv, bool delka, double x) {
    for (int r = 0; r < csv.pocet; ++r)
        if (XZaznamu(csv, r, delka) > x)
            return r;
    return -1;
}

TFCSVwork::TFCSVwork(TSetting& setting, const TChannels& channels, const TTechnology& technology,
                     QWidget* parent)
    : QDialog(parent), Nastaveni(setting), Kanaly(channels), Technologie(technology),
      FileCSV_(std::make_unique<TFileCSV>()) {
    setWindowTitle(QStringLiteral("Práce s CSV databázovými soubory"));
    resize(960, 700);
    // The file choosers are held in replaceable functions; the dialogs open only through them.
    AskSaveFileName = [this](const QString& folder, const QString& name) {
        return SouborKUlozeni(this, QString(), QDir(folder).filePath(name),
                              QStringLiteral("XLSX (*.xlsx)"));
    };
    AskOpenFileName = [this](const QString& folder) {
        return SouborKOtevreni(this, QString(), folder, QStringLiteral("CSV (*.csv)"));
    };
    Stranky_ = new QTabWidget(this);
    Stranky_->setTabPosition(QTabWidget::South);
    Stranky_->addTab(BuildNastaveni(), QStringLiteral("&Nástavení"));
    Stranky_->addTab(BuildGrafy(), QStringLiteral("&Grafy"));
    auto* tabulka = new QTableWidget(2, 500);
    tabulka->verticalHeader()->setDefaultSectionSize(20);
    tabulka->verticalHeader()->setFixedWidth(40);
    Stranky_->addTab(tabulka, QStringLiteral("&Tabulka"));
    auto* statistika = new QWidget;
    (new QVBoxLayout(statistika))->addWidget(new QGroupBox(QStringLiteral("Kanal 1")));
    Stranky_->addTab(statistika, QStringLiteral("&Statistika"));
    (new QVBoxLayout(this))->addWidget(Stranky_);
    Stranky_->setCurrentIndex(0);
    // Only switching to the graph page redraws, so slot changes on the settings page show when the
    // graph is shown again.
    connect(Stranky_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            RunGuarded([this] { Prekresli(); });
    });
    // The file is loaded before the first drawing, because Prekresli reads FileCSV_.
    Nacti(Nastaveni.FileNameCSV);
    Prekresli();
}

TFCSVwork::~TFCSVwork() = default;

QWidget* TFCSVwork::BuildNastaveni() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* radek = new QHBoxLayout;
    auto* popis = new QLabel(QStringLiteral("&CSV soubor"));
    EditSouboru_ = new QLineEdit(QString::fromStdString(Nastaveni.FileNameCSV));
    popis->setBuddy(EditSouboru_);
    auto* vyber = NewButton(QStringLiteral("..."), QString());
    radek->addWidget(popis);
    radek->addWidget(EditSouboru_, 1);
    radek->addWidget(vyber);
    l->addLayout(radek);
    connect(EditSouboru_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field with the same name as the setting does not reload.
        if (EditSouboru_->text().toStdString() != Nastaveni.FileNameCSV)
            RunGuarded([this] { NactiSoubor(EditSouboru_->text()); });
    });
    connect(vyber, &QPushButton::clicked, this, [this] {
        const QString name = AskOpenFileName(QString::fromStdString(Nastaveni.AdrData));
        // An empty name means the chooser was cancelled.
        if (!name.isEmpty())
            RunGuarded([this, name] { NactiSoubor(name); });
    });

    auto* osa = new QGroupBox(QStringLiteral("Veličina osy &X"));
    auto* osaL = new QHBoxLayout(osa);
    RadioCas_ = new QRadioButton(QStringLiteral("Ča&s"));
    RadioDelka_ = new QRadioButton(QStringLiteral("&Délka"));
    RadioCas_->setChecked(true);
    osaL->addWidget(RadioCas_);
    osaL->addWidget(RadioDelka_);
    Strankovani_ = new QCheckBox(QStringLiteral("&Stránkování"));
    // Zero records per page turns paging off; see PocetStran.
    PocetHodnot_ = NewIntSpin(0, 1000000, QStringLiteral("&Počet hodnot"));
    PocetHodnot_->ProPohled();
    auto* pocetPopis = new QLabel(QStringLiteral("&Počet hodnot"));
    pocetPopis->setBuddy(PocetHodnot_);
    auto* volby = new QHBoxLayout;
    volby->addWidget(osa);
    volby->addWidget(Strankovani_);
    volby->addWidget(pocetPopis);
    volby->addWidget(PocetHodnot_);
    volby->addStretch(1);
    l->addLayout(volby);

    auto* sloty = new QGridLayout;
    for (int k = 1; k <= 6; ++k)
        sloty->addWidget(BuildSlot(k), (k - 1) / 3, (k - 1) % 3);
    l->addLayout(sloty);
    l->addStretch(1);

    ButtonStatistika_ =
        NewButton(QStringLiteral("&Statistika Excel"), QString::fromUtf8(HintZavre));
    connect(ButtonStatistika_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { StatistikaExcel(); }); });
    ButtonOK_ = AddOkStorno(l, this, QString::fromUtf8(HintZavre), QString(), [this] { OkClick(); },
                            {}, {ButtonStatistika_})
                    .Ok;
    return w;
}

QWidget* TFCSVwork::BuildSlot(int k) {
    auto* box = new QGroupBox(QStringLiteral("&%1. kanál").arg(k));
    auto* l = new QGridLayout(box);
    TSlotCSV& s = Sloty[static_cast<std::size_t>(k - 1)];
    s.Kanal = new QComboBox;
    for (int c = 0; c < Kanaly.NMaxKanaly(); ++c)
        s.Kanal->addItem(QString::fromStdString(Kanaly.GetItem(c).Nazev));
    const int kanal = Nastaveni.GetKanal(k);
    // A stored channel the list does not know leaves nothing selected (−1); KanalSlotu then draws
    // channel 0.
    s.Kanal->setCurrentIndex(Kanaly.IsValidIndex(kanal) ? kanal : -1);
    s.Barva = new QComboBox;
    for (const TBarvaSlotu& b : BarvySlotu) {
        QPixmap vzorek(12, 12);
        vzorek.fill(QColor::fromRgb(b.Rgb));
        s.Barva->addItem(QIcon(vzorek), QString::fromUtf8(b.Nazev));
    }
    s.Barva->setCurrentIndex(std::clamp(Nastaveni.GetBarva(k), 0, 15));
    s.Auto = new QCheckBox(QStringLiteral("&Auto měřítko"));
    s.Auto->setChecked(Nastaveni.GetAutoKanal(k));
    s.Aktivni = new QCheckBox(QStringLiteral("A&ktivní"));
    s.Aktivni->setChecked(Nastaveni.GetAktivKanal(k));
    const char sep = Nastaveni.DecSepChar();
    // The axis takes the values at the next redraw: a field holds what it shows.
    auto spin = [sep](double value) {
        TCisloPole* e = NewFloatSpin(-1e12, 1e12, 1.0, 1, sep);
        e->ProPohled();
        e->setValue(value);
        return e;
    };
    // Both limits are 0 for an unknown channel. Min ≥ max then makes PrekresliSlot scale the axis
    // automatically.
    const bool znamy = Kanaly.IsValidIndex(kanal);
    s.Minimum = spin(znamy ? Kanaly.GetItem(kanal).Minimum : 0.0);
    s.Maximum = spin(znamy ? Kanaly.GetItem(kanal).Maximum : 0.0);
    const std::pair<const char*, QWidget*> radky[] = {
        {"&Kanál", s.Kanal}, {"&Barva", s.Barva}, {"&Minimum", s.Minimum}, {"&Maximum", s.Maximum}};
    int row = 0;
    for (const auto& [text, widget] : radky) {
        auto* popis = new QLabel(QString::fromUtf8(text));
        popis->setBuddy(widget);
        l->addWidget(popis, row, 0);
        l->addWidget(widget, row++, 1);
    }
    l->addWidget(s.Auto, row, 0);
    l->addWidget(s.Aktivni, row, 1);
    return box;
}

QWidget* TFCSVwork::BuildGrafy() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    Graf_ = new TGraphEx;
    Graf_->SetDecSep(Nastaveni.DecSepChar());
    Pasma_ = new TGrafPasma(*Graf_, TGrafPasma::TSouhra::Vsechny);
    connect(Pasma_, &TGrafPasma::KurzorPosunut, this,
            [this](TPasmo, double x) { RunGuarded([this, x] { KurzorPosunut(x); }); });
    QCustomPlot* plot = Graf_->Plot();
    // The tracer follows slot 1's series without interpolating, so it sits on a data point.
    // Prekresli shows it only while slot 1 is active.
    Bod_ = new QCPItemTracer(plot);
    Bod_->setGraph(Pasma_->Series(1));
    Bod_->setInterpolating(false);
    Bod_->setStyle(QCPItemTracer::tsCircle);
    Bod_->setSize(9);
    Bod_->setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The page text is placed in ratio coordinates (1, 0) of the upper band, which is its
    // top-right corner, and may be drawn outside the band.
    TextStrany_ = new QCPItemText(plot);
    TextStrany_->setClipToAxisRect(false);
    TextStrany_->position->setAxisRect(Pasma_->Pasmo(TPasmo::Horni));
    TextStrany_->position->setType(QCPItemPosition::ptAxisRectRatio);
    TextStrany_->position->setCoords(1, 0);
    TextStrany_->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    BuildNavigator();
    l->addWidget(Graf_, 1);
    auto* panel = new QHBoxLayout;
    for (std::size_t i = 0; i < Boxy.size(); ++i) {
        Boxy[i] = new QLineEdit;
        panel->addWidget(Boxy[i]);
    }
    Boxy[1]->setReadOnly(true);
    l->addLayout(panel);
    return w;
}

void TFCSVwork::BuildNavigator() {
    QToolBar* bar = Graf_->ToolBar();
    bar->addSeparator();
    struct TKrok {
        QStyle::StandardPixmap Ikona;
        const char* Hint;
        int Krok;
    };
    // The large steps reach the first or last page because NaStranu clamps. Example: on page 3,
    // "První strana" asks for page 3 − 1000000, which becomes 1.
    const TKrok kroky[] = {{QStyle::SP_MediaSkipBackward, "První strana", -1000000},
                           {QStyle::SP_MediaSeekBackward, "Předchozí strana", -1},
                           {QStyle::SP_MediaSeekForward, "Další strana", 1},
                           {QStyle::SP_MediaSkipForward, "Poslední strana", 1000000}};
    for (const TKrok& krok : kroky) {
        QAction* a =
            bar->addAction(style()->standardIcon(krok.Ikona), QString::fromUtf8(krok.Hint));
        const int k = krok.Krok;
        connect(a, &QAction::triggered, this,
                [this, k] { RunGuarded([this, k] { NaStranu(Strana_ + k); }); });
    }
}

// The file is read and its statistics computed on a thread of their own, with progress
// and Storno; a cancelled load leaves an empty reader.
void TFCSVwork::Nacti(const std::string& name) {
    // The file is read into a fresh reader. The current one is replaced only after the work ends,
    // and the channel count and text are taken before the work starts.
    auto csv = std::make_unique<TFileCSV>();
    csv->FileName = name;
    bool statistika = false;
    std::string odmitnuti;
    const int nMaxKanaly = Kanaly.NMaxKanaly();
    const QString text = QStringLiteral("Načítám soubor %1…").arg(QString::fromStdString(name));
    const bool dokonceno =
        PracujSPrubehem(isVisible() ? this : parentWidget(), text, [&](TPrubehPrace& prubeh) {
            TZachytHlaseni zachyt; // of the thread that reads
            // Passes the reader's done and total counts to the progress, whose answer tells the
            // reader whether to go on.
            auto hlas = [&prubeh](std::uint64_t h, std::uint64_t c) {
                return prubeh.Pokracuj(h, c);
            };
            // Statistics are computed only after a successful load. A failed load keeps the last
            // message logged on the worker as its refusal.
            if (csv->LoadFromFile(nMaxKanaly, hlas))
                statistika = csv->ComputeStatistika();
            else
                odmitnuti = zachyt.Posledni();
        });
    // A file refused is told in the window too, not only in the message list.
    ShowRefusal(this, dokonceno ? odmitnuti : std::string());
    MaStatistiku_ = dokonceno && statistika;
    // After a cancel, the dialog holds an empty reader rather than the file loaded before.
    FileCSV_ = dokonceno ? std::move(csv) : std::make_unique<TFileCSV>();
    if (!dokonceno)
        LogHlaseni(1180, "Načítání souboru " + name + " zrušeno");
}

void TFCSVwork::NactiSoubor(const QString& name) {
    // The name becomes the settings' file before loading, so a refused file is still kept as the
    // file name.
    EditSouboru_->setText(name);
    Nastaveni.FileNameCSV = name.toStdString();
    Nacti(Nastaveni.FileNameCSV);
    // Off the graph page, the redraw waits for the page switch.
    if (Stranky_->currentIndex() == 1)
        Prekresli();
}

bool TFCSVwork::Delkou() const {
    return RadioDelka_->isChecked();
}

bool TFCSVwork::CasemDne() const {
    // A time-of-day axis is used only for time on a file that is not a record file.
    return !Delkou() && !FileCSV_->Zaznam;
}

QColor TFCSVwork::BarvaSlotu(int k) const {
    const int i = std::clamp(Slot(k).Barva->currentIndex(), 0, 15);
    return QColor::fromRgb(BarvySlotu[static_cast<std::size_t>(i)].Rgb);
}

int TFCSVwork::KanalSlotu(int k) const {
    // An unselected channel (−1) becomes column 0, and one beyond the file's columns becomes the
    // last column.
    return std::clamp(Slot(k).Kanal->currentIndex(), 0, TFileCSV::Sloupcu - 1);
}

QString TFCSVwork::Cislo(double x) const {
    // Twelve significant digits, with the settings' decimal separator. Example: 1.5 with ',' shows
    // as "1,5".
    QString text = QString::number(x, 'g', 12);
    return text.replace(QLatin1Char('.'), QLatin1Char(Nastaveni.DecSepChar()));
}

QString TFCSVwork::TextPolohy(double x) const {
    // A date-time key shows in UTC as hh:mm:ss; any other X shows as a plain number.
    if (CasemDne())
        return QCPAxisTickerDateTime::keyToDateTime(x).toUTC().toString(QStringLiteral("hh:mm:ss"));
    return Cislo(x);
}

void TFCSVwork::Prekresli() {
    UkazBoxy();
    // Every full redraw starts on page 1.
    Strana_ = 1;
    for (int k = 1; k <= 6; ++k) {
        if (Slot(k).Aktivni->isChecked())
            PrekresliSlot(k);
        else
            Pasma_->Series(k)->setVisible(false);
    }
    Bod_->setVisible(Slot(1).Aktivni->isChecked());
    NastavOsuX();
    Graf_->Replot();
}

void TFCSVwork::UkazBoxy() {
    for (int k = 1; k <= 6; ++k) {
        // Box k+1 belongs to slot k, and Box 1 is the cursor position. Text is white on dark
        // colours (lightness below 128), for example on black.
        QLineEdit* box = Box(k + 1);
        box->setVisible(Slot(k).Aktivni->isChecked());
        const QColor barva = BarvaSlotu(k);
        box->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                               .arg(barva.name(), barva.lightness() < 128 ? "white" : "black"));
    }
}

void TFCSVwork::PrekresliSlot(int k) {
    const int kanal = KanalSlotu(k);
    // The slot's channel reaches the settings at each drawing, not only on OK.
    Nastaveni.SetKanal(k, kanal);
    QCPGraph* serie = Pasma_->Series(k);
    serie->setVisible(true);
    serie->data()->clear();
    const bool delka = Delkou();
    QVector<double> x, y;
    for (int r = 0; r < FileCSV_->pocet; ++r) {
        if (!MaCas(*FileCSV_, r, delka))
            continue;
        x.append(XZaznamu(*FileCSV_, r, delka));
        y.append(FileCSV_->Hodnota(static_cast<std::size_t>(r), kanal));
    }
    // The series is replaced whole; false lets the graph sort the points by X.
    serie->setData(x, y, false);
    const TChannel& c = Kanaly.GetItem(Kanaly.IsValidIndex(kanal) ? kanal : 0);
    Pasma_->StylSlotu(k, QString::fromStdString(c.Nazev + " [" + c.Jednotka + "]"), BarvaSlotu(k));
    const double od = Slot(k).Minimum->value();
    const double po = Slot(k).Maximum->value();
    // The manual range is used only when auto is off and min < max; otherwise the axis fits the
    // visible data.
    if (Slot(k).Auto->isChecked() || od >= po)
        Pasma_->OsaSlotu(k)->rescale(true);
    else
        Pasma_->OsaSlotu(k)->setRange(od, po);
}

int TFCSVwork::PocetStran() const {
    const int naStranu = PocetHodnot_->value();
    if (!Strankovani_->isChecked() || naStranu <= 0 || FileCSV_->pocet == 0)
        return 1;
    // Ceiling division. Example: 2500 records at 1000 per page give 3 pages. Paging off, zero per
    // page or an empty file give 1.
    return (FileCSV_->pocet + naStranu - 1) / naStranu;
}

void TFCSVwork::NaStranu(int strana) {
    Strana_ = std::clamp(strana, 1, PocetStran());
    NastavOsuX();
    Graf_->Replot();
}

void TFCSVwork::NastavOsuX() {
    const bool delka = Delkou();
    Pasma_->SetOsaXCasem(CasemDne());
    Pasma_->OsaX()->setLabel(delka              ? QStringLiteral("Délka [m]")
                             : FileCSV_->Zaznam ? QStringLiteral("Čas [s]")
                                                : QStringLiteral("Čas [h:m:s]"));
    // The page is clamped again because the page count can change with the paging fields since the
    // last drawing.
    Strana_ = std::clamp(Strana_, 1, PocetStran());
    TextStrany_->setText(QStringLiteral("%1 z %2").arg(Strana_).arg(PocetStran()));
    int prvni = 0, posledni = FileCSV_->pocet - 1;
    if (PocetStran() > 1) {
        // Example: page 2 at 1000 per page covers records 1000..1999, with the last record clamped
        // to the file's last.
        prvni = (Strana_ - 1) * PocetHodnot_->value();
        posledni = std::min(posledni, prvni + PocetHodnot_->value() - 1);
    }
    double od = std::numeric_limits<double>::max(), po = std::numeric_limits<double>::lowest();
    for (int r = prvni; r <= posledni; ++r) {
        if (!MaCas(*FileCSV_, r, delka))
            continue;
        od = std::min(od, XZaznamu(*FileCSV_, r, delka));
        po = std::max(po, XZaznamu(*FileCSV_, r, delka));
    }
    // With no drawable record on the page, the axis keeps its range.
    if (od > po)
        return;
    // A single X value is widened by 1 on each side so the axis has a span.
    if (od == po) {
        od -= 1;
        po += 1;
    }
    Pasma_->OsaX()->setRange(od, po);
}

void TFCSVwork::KurzorPosunut(double x) {
    Box(1)->setText(TextPolohy(x));
    const bool delka = Delkou();
    Bod_->setGraphKey(x);
    // The boxes take the first record after the cursor, and are filled even for inactive slots
    // whose boxes are hidden. Past the last record, they keep their old values.
    const int r = ZaznamZa(*FileCSV_, delka, x);
    if (r < 0)
        return;
    for (int k = 1; k <= 6; ++k) {
        const double v = FileCSV_->Hodnota(static_cast<std::size_t>(r), KanalSlotu(k));
        Box(k + 1)->setText(Cislo(v));
    }
}

void TFCSVwork::StatistikaExcel() {
    // The heat id names the file only when it may: no folder part, no "..".
    const std::string& tavba = Technologie.Meltage;
    // With no valid heat id there is no suggested name, only the folder.
    const QString navrh =
        PlatneIdTavby(tavba) ? QString::fromStdString(tavba) + QStringLiteral(".xlsx") : QString();
    QString name = AskSaveFileName(QString::fromStdString(Nastaveni.AdrTmp), navrh);
    if (name.isEmpty())
        return;
    // A name typed without a suffix gets ".xlsx" appended.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xlsx");
    ExportStatistiky(name.toStdString());
}

bool TFCSVwork::ExportStatistiky(const std::filesystem::path& file) {
    std::string error;
    // Success and failure are each logged under KodExportu, the failure with the file and the
    // error text.
    if (!StatistikaSesit(*FileCSV_, MaStatistiku_, Kanaly).Save(file, &error)) {
        LogHlaseni(KodExportu, "Chyba zápisu statistiky do " + file.string() + ": " + error);
        return false;
    }
    LogHlaseni(KodExportu, "Statistika zapsána do " + file.string());
    return true;
}

void TFCSVwork::OkClick() {
    // The loaded data is released before the slot choices are stored.
    FileCSV_ = std::make_unique<TFileCSV>();
    MaStatistiku_ = false;
    for (int k = 1; k <= 6; ++k) {
        Nastaveni.SetBarva(k, std::clamp(Slot(k).Barva->currentIndex(), 0, 15));
        // An unselected channel is stored as 0, and the colour is clamped to the table.
        Nastaveni.SetKanal(k, std::max(Slot(k).Kanal->currentIndex(), 0));
        Nastaveni.SetAutoKanal(k, Slot(k).Auto->isChecked());
        Nastaveni.SetAktivKanal(k, Slot(k).Aktivni->isChecked());
    }
    accept();
}

void InstallCSVwork(TMain& main, TDataGlobal& global) {
    // Each opening creates a new dialog on the global settings, channels and technology, with the
    // given parent.
    main.RegisterModalForm(QStringLiteral("ACSVwork"), [&global](QWidget* parent) -> QDialog* {
        return new TFCSVwork(global.Setting, global.Channels, global.Technology, parent);
    });
}
