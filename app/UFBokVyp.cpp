/*
 * Drives the calculation from the left-hand panel, which has step, print-interval and skip-count
 * fields, four switches, the Start, Změna and Stop buttons and six progress fields. The panel owns
 * a TVypocet and a TNotify through which the run reports back. Start saves the panel's options and
 * starts the run, Změna passes new options to a running solver, and the end arrives in Ukonceno,
 * which shows progress, re-enables Start and shows any error text. A demo replay reads channel
 * records from Demo.csv in the current folder and feeds one record per call into the model, before
 * or during a run.
 */
#include "app/UFBokVyp.h"

#include "app/UApplication.h"
#include "app/UFVypocet.h"
#include "app/UMain.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoZachytHlaseni.h"
#include "results/UtFormular.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {
// Message code under which every demo-replay problem is logged.
constexpr int KodDema = 890;
constexpr int KodPoli = 889; // a field of the panel that holds no number
// Channels fed from a demo line: tokens 2 to 488 give the channel of the same number.
constexpr int PosledniKanalDema = 488;

const char* const kProgressLabels[TFBokVyp::ProgressFieldCount] = {
    "Čas [s]",      "Trvání kroků [s]", "Pokles teplot [°C]",
    "Čas lití [s]", "Odlitá délka [m]", "Číslo výpočtu"};

// A bold button with the given background colour; when disabled its text turns grey.
QPushButton* barevneTlacitko(const QString& caption, const char* colour) {
    auto* button = new QPushButton(caption);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; font-weight: bold; "
                                         "padding: 4px; } QPushButton:disabled { color: gray; }")
                              .arg(QLatin1String(colour)));
    return button;
}

// Splits the text at line ends (CR LF, LF or CR).
std::vector<std::string> radky(const QString& text) {
    std::vector<std::string> lines;
    const QStringList parts = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    for (const QString& line : parts)
        lines.push_back(line.toStdString());
    // Trailing lines of only spaces or tabs are dropped, so a final line end yields no empty
    // record; blank lines in the middle stay.
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
        lines.pop_back();
    return lines;
}
} // namespace

// Reads the whole file as UTF-16: failing to open it or an odd byte count returns false with lines
// empty. A leading FE FF selects big-endian and is skipped, FF FE is skipped as little-endian, and
// with no mark little-endian is assumed.
bool ReadUtf16Lines(const std::string& file, std::vector<std::string>& lines) {
    lines.clear();
    QFile in(QString::fromStdString(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (bytes.size() % 2 != 0)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    bool bigEndian = false;
    qsizetype first = 0;
    if (count > 0 && data[0] == 0xFE && data[1] == 0xFF) {
        bigEndian = true;
        first = 1;
    } else if (count > 0 && data[0] == 0xFF && data[1] == 0xFE) {
        first = 1;
    }
    std::u16string units;
    units.reserve(static_cast<std::size_t>(count - first));
    for (qsizetype u = first; u < count; ++u) {
        // Builds each unit from its two bytes: little-endian bytes 41 00 give 0x0041, while
        // big-endian reads the pair the other way round.
        const unsigned char lo = data[2 * u + (bigEndian ? 1 : 0)];
        const unsigned char hi = data[2 * u + (bigEndian ? 0 : 1)];
        units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    lines = radky(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
    return true;
}

// ---------------------------------------------------------------- notification

// The main window's notification, which also keeps the text of an error end for the panel
// and lets an observer see the end on the results thread.
class TFBokVyp::TNotify : public TVypocetNotifyMain {
public:
    // The end callback holds a QPointer, so an end that arrives after the panel is gone does
    // nothing; otherwise the panel's handler runs inside RunGuarded.
    TNotify(TFBokVyp& panel, TMain& main)
        : TVypocetNotifyMain(&main,
                             [guard = QPointer<TFBokVyp>(&panel)](TEndReason reason) {
                                 if (guard)
                                     RunGuarded([&] { guard->Ukonceno(reason); });
                             }),
          panel_(panel) {}

    // The text is stored under the mutex before it is passed on, so Ukonceno can fetch it later
    // with TakeChyba; a later error replaces an earlier one.
    void ChybaVypoctu(const std::string& text) override {
        {
            std::lock_guard lock(mutex_);
            chyba_ = text;
        }
        TVypocetNotifyMain::ChybaVypoctu(text);
    }
    // EndObserver runs before the base class handles the end.
    void Ukonceno(TEndReason reason) override {
        if (panel_.EndObserver)
            panel_.EndObserver(reason);
        TVypocetNotifyMain::Ukonceno(reason);
    }
    // Returns the stored text and leaves it empty, so one error is shown only once.
    std::string TakeChyba() {
        std::lock_guard lock(mutex_);
        return std::exchange(chyba_, std::string());
    }

private:
    TFBokVyp& panel_;
    std::mutex mutex_;
    std::string chyba_;
};

// ---------------------------------------------------------------- panel

TPoleVypoctu NewPoleVypoctu(char decSep) {
    TPoleVypoctu p;
    p.Krok = NewFloatSpin(TPoleVypoctu::KrokOd, TPoleVypoctu::KrokDo, 0.1, 3, decSep);
    p.Krok->setObjectName(QStringLiteral("AdvSpinEditKrok"));
    NameField(p.Krok, QStringLiteral("Časový krok [s]"));
    p.Tisk = NewFloatSpin(TPoleVypoctu::TiskOd, TPoleVypoctu::TiskDo, 0.1, 1, decSep);
    p.Tisk->setObjectName(QStringLiteral("AdvSpinEditTisk"));
    NameField(p.Tisk, QStringLiteral("Čas tisku [s]"));
    return p;
}

TFBokVyp::TFBokVyp(TDataGlobal& global, TMain& main, QWidget* parent)
    : QWidget(parent), g_(global), main_(main) {
    setObjectName(QStringLiteral("FBokVyp"));
    // notify_ is made before vypocet_ because the calculation takes a reference to it.
    notify_ = std::make_unique<TNotify>(*this, main);
    vypocet_ = std::make_unique<TVypocet>(global, *notify_);
    ShowError = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Výpočet"), text);
    };
    buildControls();
    loadSwitches();
    // The hidden panel already carries the settings' step and interval: the dialog's Start
    // takes them from here.
    loadFloatEdits();
}

TFBokVyp::~TFBokVyp() {
    vypocet_.reset(); // stops and waits; the notification goes after it
}

void TFBokVyp::buildControls() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    auto* edits = new QFormLayout;
    const TPoleVypoctu pole = NewPoleVypoctu(g_.Setting.DecSepChar());
    krok_ = pole.Krok;
    // Starting values, replaced by the settings in loadFloatEdits at the end of the constructor
    // and whenever the panel is shown.
    krok_->setValue(0.7);
    tisk_ = pole.Tisk;
    tisk_->setValue(20.0);
    vynechani_ = NewIntSpin(0, 1000000);
    vynechani_->setObjectName(QStringLiteral("AdvSpinEditVynechani"));
    NameField(vynechani_, QStringLiteral("Počet vynechání"));
    edits->addRow(QStringLiteral("Časový krok [s]"), krok_);
    edits->addRow(QStringLiteral("Čas tisku [s]"), tisk_);
    edits->addRow(QStringLiteral("Počet vynechání"), vynechani_);
    layout->addLayout(edits);

    auto* parametry = new QGroupBox(QStringLiteral("Parametry"));
    auto* pLayout = new QVBoxLayout(parametry);
    stacionarni_ = new QCheckBox(QStringLiteral("&Stacionární"));
    okrajZapisovat_ = new QCheckBox(QStringLiteral("&Okraj zapisovat"));
    rEbin_ = new QCheckBox(QStringLiteral("&Rušení entalpie"));
    okrajNemenit_ = new QCheckBox(QStringLiteral("&Okraj neměnit"));
    for (QCheckBox* box : {stacionarni_, okrajZapisovat_, rEbin_, okrajNemenit_})
        pLayout->addWidget(box);
    layout->addWidget(parametry);

    auto* tlacitka = new QGroupBox(QStringLiteral("&Stuštění a zastavení výpočtu"));
    auto* tLayout = new QVBoxLayout(tlacitka);
    start_ = barevneTlacitko(QStringLiteral("&Start"), "lime");
    zmena_ = barevneTlacitko(QStringLiteral("&Změna"), "yellow");
    stop_ = barevneTlacitko(QStringLiteral("&Stop"), "red");
    for (QPushButton* b : {start_, zmena_, stop_})
        tLayout->addWidget(b);
    zmena_->setEnabled(false);
    stop_->setEnabled(false);
    connect(start_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { JvImgBtnStartClick(); }); });
    connect(zmena_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { JvImgBtnZmenaClick(); }); });
    connect(stop_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { JvImgBtnStopClick(); }); });
    layout->addWidget(tlacitka);

    auto* info = new QGroupBox(QStringLiteral("Informace o průběhu výpočtu"));
    auto* iLayout = new QFormLayout(info);
    for (int i = 0; i < ProgressFieldCount; ++i) {
        auto* field = new QLineEdit;
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight);
        // The whole fixed-width value is in view (15 characters).
        field->setMinimumWidth(
            field->fontMetrics().horizontalAdvance(QString(15, QLatin1Char('0'))) + 12);
        progress_[static_cast<std::size_t>(i)] = field;
        iLayout->addRow(QString::fromUtf8(kProgressLabels[i]), field);
    }
    layout->addWidget(info);
    layout->addStretch(1);

    // The demo replay is reached from the panel's context menu.
    demoAction_ = new QAction(QStringLiteral("&Demo"), this);
    connect(demoAction_, &QAction::triggered, this,
            [this] { RunGuarded([this] { JvImgBtn1Click(); }); });
    addAction(demoAction_);
    // The demo action appears only in the panel's context menu; no button is made for it.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFBokVyp::loadFloatEdits() {
    // The separator may have changed in the settings since the panel was built.
    krok_->SetDecSep(g_.Setting.DecSepChar());
    tisk_->SetDecSep(g_.Setting.DecSepChar());
    krok_->setValue(g_.Setting.VypKrok);
    tisk_->setValue(g_.Setting.VypTisk);
}

void TFBokVyp::NastavKrokATisk(double krok, double tisk) {
    krok_->setValue(krok);
    tisk_->setValue(tisk);
}

void TFBokVyp::loadSwitches() {
    const TSetting& s = g_.Setting;
    stacionarni_->setChecked(s.StacionarniKonec);
    okrajZapisovat_->setChecked(s.SaveOkrajYes);
    rEbin_->setChecked(s.RuseniEbin);
    okrajNemenit_->setChecked(s.OkrajNemenit);
    vynechani_->setValue(s.RedeniTisku);
}

// Reloads the fields and switches from the settings, so values typed but never started are
// discarded each time the panel is shown.
void TFBokVyp::FormShow() {
    loadFloatEdits();
    loadSwitches();
}

void TFBokVyp::showEvent(QShowEvent* event) {
    FormShow();
    QWidget::showEvent(event);
}

// Reads the fields as they stand, without range checks; platneVolby is the checked variant.
TVypocetVolby TFBokVyp::Volby() const {
    TVypocetVolby v;
    v.VypKrok = krok_->value();
    v.VypTisk = tisk_->value();
    v.RedeniTisku = vynechani_->value();
    v.StacionarniKonec = stacionarni_->isChecked();
    v.SaveOkrajYes = okrajZapisovat_->isChecked();
    v.RuseniEbin = rEbin_->isChecked();
    v.OkrajNemenit = okrajNemenit_->isChecked();
    return v;
}

// ---------------------------------------------------------------- Start, Změna, Stop

void TFBokVyp::JvImgBtnStartClick() {
    // Start is offered only once the previous run and its results work have ended.
    if (runActive_ || vypocet_->Running() ||
        !polePlati({krok_, tisk_, vynechani_}, "Výpočet nezahájen: "))
        return;
    // The settings are saved before the start attempt, so they hold the panel's values even when
    // Start is refused.
    const TVypocetVolby volby = Volby();
    vypocet_->UlozNastaveni(volby);
    // A refusal (a step beyond the stability bound among them) has been logged by the
    // calculation; Start stays offered and nothing runs.
    TZachytHlaseni zachyt;
    // The capture object spans Start, and its Posledni() becomes the refusal text; a successful
    // start clears it.
    const bool ok = vypocet_->Start(volby);
    setOdmitnuti(ok ? std::string() : zachyt.Posledni());
    if (!ok)
        return;
    setRunning(true);
    // The settings took the panel's values: every view of the case shows what the run uses.
    main_.RefreshCase();
}

void TFBokVyp::JvImgBtnZmenaClick() {
    // Nothing reaches a solver that has ended; "Počet vynechání" is not taken.
    if (!runActive_ || !vypocet_->Running() || !polePlati({krok_, tisk_}, "Změna nepřijata: "))
        return;
    TZachytHlaseni zachyt;
    const bool ok = vypocet_->Zmena(Volby());
    setOdmitnuti(ok ? std::string() : zachyt.Posledni());
}

// Checks the fields in order and stops at the first one that holds no valid value; that field's
// logged message (code 889 with the prefix) becomes the refusal text.
bool TFBokVyp::polePlati(std::initializer_list<QAbstractSpinBox*> pole,
                         const std::string& prefix) {
    TZachytHlaseni zachyt;
    for (QAbstractSpinBox* p : pole)
        if (!FieldHoldsValue(this, p, KodPoli, prefix)) {
            setOdmitnuti(zachyt.Posledni());
            return false;
        }
    return true;
}

// Like Volby, but a field holding no value in its range falls back to the setting; e.g. a step
// typed out of range keeps the saved step.
TVypocetVolby TFBokVyp::platneVolby() const {
    TVypocetVolby v = Volby();
    if (!HoldsValueInRange(krok_))
        v.VypKrok = g_.Setting.VypKrok;
    if (!HoldsValueInRange(tisk_))
        v.VypTisk = g_.Setting.VypTisk;
    if (!HoldsValueInRange(vynechani_))
        v.RedeniTisku = g_.Setting.RedeniTisku;
    return v;
}

// Emitted for an empty text too, so listeners can clear an earlier refusal.
void TFBokVyp::setOdmitnuti(const std::string& text) {
    odmitnuti_ = QString::fromStdString(text);
    emit OdmitnutiChanged(odmitnuti_);
}

// Saves the checked options, disables Stop at once and asks the run to stop without waiting, then
// sleeps 100 ms and processes pending events; Start is re-enabled only by Ukonceno.
void TFBokVyp::JvImgBtnStopClick() {
    vypocet_->UlozNastaveni(platneVolby());
    stop_->setEnabled(false);
    emit ButtonStatesChanged();
    demo_ = false;
    vypocet_->Stop();
    QThread::msleep(100);
    QCoreApplication::processEvents();
}

// Keeps the buttons, the main window's running flag and the listeners in step; called with true
// after a successful Start and with false from Ukonceno.
void TFBokVyp::setRunning(bool running) {
    runActive_ = running;
    start_->setEnabled(!running);
    zmena_->setEnabled(running);
    stop_->setEnabled(running);
    main_.SetCalculationRunning(running);
    emit ButtonStatesChanged();
}

IKontiNotify& TFBokVyp::Notify() {
    return *notify_;
}

// An end with no active run is ignored, e.g. a second end report after setRunning(false).
// Otherwise it clears demo mode, shows the final progress, frees the buttons and refreshes the
// views; only divergence and error ends show a message, using the stored error text or a generic
// one.
void TFBokVyp::Ukonceno(TEndReason reason) {
    if (!runActive_)
        return;
    demo_ = false; // the replay feeds its run only
    ShowProgress();
    setRunning(false);
    main_.RefreshViews();
    if (reason == TEndReason::Divergence || reason == TEndReason::Chyba) {
        std::string text = notify_->TakeChyba();
        if (text.empty())
            text = "Výpočet skončil chybou";
        if (ShowError)
            ShowError(QString::fromStdString(text));
    }
}

void TFBokVyp::ShowProgress() {
    // Values start from the global temperature field and are replaced by the solver's progress
    // when the results object reports a valid one; the calculation number always comes from the
    // field.
    vypocet_->PrevezmiVysledek();
    const TTemperatureFile& pole = g_.TemperatureFile;
    TProgressValues v;
    v.CasodStartu = pole.CasodStartu;
    v.Trvani = pole.Trvani;
    v.TeplotniRozdil = pole.TeplotniRozdil;
    v.AktualniCas = pole.AktualniCas;
    v.Odlitadelka = pole.Odlitadelka();
    v.cislovypoctu = pole.cislovypoctu;
    // Time and length are the solver's own, which may be ahead of the field shown while
    // the results work catches up.
    if (const TVysledky* vysledky = vypocet_->Vysledky()) {
        const TPostupResice r = vysledky->PostupResice();
        if (r.Platny) {
            v.CasodStartu = r.CasodStartu;
            v.Trvani = r.Trvani;
            v.TeplotniRozdil = r.TeplotniRozdil;
            v.AktualniCas = r.AktualniCas;
            v.Odlitadelka = r.Odlitadelka;
        }
    }
    const std::array<std::string, 6> texts = FormatProgressFields(v, g_.Setting.DecSepChar());
    for (std::size_t i = 0; i < texts.size(); ++i)
        progress_[i]->setText(QString::fromStdString(texts[i]));
}

// Stop is enabled only while a run is active, whatever the caller asks.
void TFBokVyp::SetStopEnabled(bool enabled) {
    stop_->setEnabled(enabled && runActive_);
    emit ButtonStatesChanged();
}

void TFBokVyp::SetStartEnabled(bool enabled) {
    // The steady-state message comes before the results work has ended; the end itself
    // enables Start.
    start_->setEnabled(enabled && !runActive_ && !vypocet_->Running());
    emit ButtonStatesChanged();
}

void TFBokVyp::StopAndWait() {
    demo_ = false;
    vypocet_->StopAndWait();
}

// Counts both the panel's own run and a calculation whose results work still goes on.
bool TFBokVyp::Bezi() const {
    return runActive_ || vypocet_->Running();
}

void TFBokVyp::Zastav() {
    demo_ = false;
    vypocet_->Stop();
}

// Zero when no results object exists.
int TFBokVyp::VystupuZbyva() const {
    const TVysledky* v = vypocet_->Vysledky();
    return v ? v->Zbyva() : 0;
}

// ---------------------------------------------------------------- demo replay

bool TFBokVyp::OpenDemo() {
    const std::filesystem::path file = std::filesystem::path(g_.Setting.AdrAktualni) / "Demo.csv";
    std::vector<std::string> lines;
    demoOpen_ = false;
    demoLines_.clear();
    demoNext_ = 0;
    if (!ReadUtf16Lines(file.string(), lines)) {
        LogHlaseni(KodDema, "Soubor " + file.string() + " nelze přečíst");
        return false;
    }
    // The header line names the channels and is read once.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find_first_not_of(" \t;") != std::string::npos)
            demoLines_.push_back(lines[i]);
    if (demoLines_.empty()) {
        LogHlaseni(KodDema, "Soubor " + file.string() + " neobsahuje žádný záznam kanálů");
        return false;
    }
    demoOpen_ = true;
    return true;
}

// Opens the file on first use. The index wraps, so with three records successive calls return
// records 1, 2, 3, 1 and so on.
bool TFBokVyp::nextDemoLine(std::string& line) {
    if (!demoOpen_ && !OpenDemo())
        return false;
    // After the last record the replay starts again with the first one, past the header.
    if (demoNext_ >= demoLines_.size())
        demoNext_ = 0;
    line = demoLines_[demoNext_++];
    return true;
}

void TFBokVyp::CtiDemo() {
    // A run whose solver has ended (its results work may still go) takes no more records:
    // the model keeps the case of the run.
    if (runActive_ && !solverBezi())
        return;
    std::string line;
    if (!nextDemoLine(line)) {
        demo_ = false;
        return;
    }
    // During a run the line reaches the solver as a "Změna" between its steps.
    if (runActive_) {
        // The callback captures the local line by reference, which holds only while CtiDemo is
        // still on the stack.
        vypocet_->ZmenaModelu(platneVolby(), [this, &line] { demoDoModelu(line); });
        main_.RefreshCase();
        return;
    }
    if (!demoDoModelu(line))
        return;
    // Outside a run the boundary is reallocated for the slab and recomputed, so the views show the
    // new channel values at once.
    g_.OkrajVypocet.Allocate(g_.Slab);
    g_.PrepocitejOkraj();
    main_.RefreshCase();
}

bool TFBokVyp::solverBezi() const {
    const TKontiModel* model = vypocet_->Model();
    return model && model->Bezi();
}

// Maps record token k to channel k+2, up to the smallest of record length plus 2, the channel
// count and 489; e.g. a record of 10 values with enough channels fills channels 2 to 11, and
// channels 0 and 1 are never set. The checked step and interval also go into the settings.
bool TFBokVyp::demoDoModelu(const std::string& line) {
    std::vector<double> values;
    std::string error;
    if (!TTemperatureFile::ParseChannelLine(line, values, error)) {
        LogHlaseni(KodDema, "Chybný řádek souboru Demo.csv: " + error);
        return false;
    }
    TChannels& kanaly = g_.Channels;
    const int n =
        std::min({static_cast<int>(values.size()) + 2, kanaly.NMaxKanaly(), PosledniKanalDema + 1});
    for (int c = 2; c < n; ++c)
        kanaly.GetItem(c).SetAktualni(values[static_cast<std::size_t>(c - 2)]);
    g_.Evalue.ChannelsToModel();
    const TVypocetVolby volby = platneVolby();
    g_.Setting.VypKrok = volby.VypKrok;
    g_.Setting.VypTisk = volby.VypTisk;
    return true;
}

// Refused while anything runs. The first record is loaded before Start so the run begins from it;
// a failed read or a refused Start clears demo mode.
void TFBokVyp::JvImgBtn1Click() {
    if (runActive_ || vypocet_->Running()) {
        LogHlaseni(KodDema, "Výpočet již běží, demo nelze spustit");
        return;
    }
    demo_ = true;
    CtiDemo();
    if (!demo_)
        return;
    JvImgBtnStartClick();
    if (!runActive_)
        demo_ = false;
}

// ---------------------------------------------------------------- main window

TFBokVyp* InstallCalculationPanel(TMain& main, TDataGlobal& global) {
    auto* panel = new TFBokVyp(global, main);
    main.SetCalculationPanel(panel, panel);
    QPointer<TFBokVyp> guard(panel);
    // The factory returns nullptr once the panel is gone, because TFVypocet takes the panel by
    // reference.
    main.RegisterModalForm(QStringLiteral("AVypocet"),
                           [guard, &global](QWidget* parent) -> QDialog* {
                               if (!guard)
                                   return nullptr;
                               return new TFVypocet(*guard, global, parent);
                           });
    return panel;
}
