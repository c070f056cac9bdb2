/*
 * Opens result files (*.DAT) and unpacked heat archives (*.ZIP), steps through the unpacked set
 * and animates that stepping with a timer. It reaches the window only through the callbacks in
 * okno_, and checks each one before calling it: ZmenaStavu after the set or the timer changes,
 * ZmenaPripadu when a file is taken into the model, Info to show the file, and ObnovPohledy or
 * ObnovPoKroku to redraw. Unpacking is left to the shared TRozbalovani. No file is opened or
 * stepped to while a calculation runs.
 */
#include "app/UNavigaceVysledku.h"

#include "app/UApplication.h"
#include "app/URozbalovani.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "platform/ZipReader.h"

#include <QTimer>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {
// Message code of opening result files.
constexpr int KodNacteni = 1161;

// Converts byte by byte; the cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string upper(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}
} // namespace

TNavigaceVysledku::TNavigaceVysledku(TDataGlobal& global, TRozbalovani& rozbalovani, TOkno okno,
                                     QObject* parent)
    : QObject(parent), global_(global), rozbalovani_(rozbalovani), okno_(std::move(okno)),
      timerAnimace_(new QTimer(this)) {
    // This interval holds only until Animace sets one from the settings.
    timerAnimace_->setInterval(5000);
    connect(timerAnimace_, &QTimer::timeout, this,
            [this] { RunGuarded([this] { KrokAnimace(); }); });
}

bool TNavigaceVysledku::vypocetBezi() const {
    // A window without a VypocetBezi callback counts as never calculating.
    return okno_.VypocetBezi && okno_.VypocetBezi();
}

void TNavigaceVysledku::OtevriSoubor(const std::string& name) {
    // Nothing is opened during a run or an unpack, so the shared model is not reloaded under them.
    if (vypocetBezi() || rozbalovani_.Bezi())
        return;
    // The extension is compared in capitals, so "a.zip" and "A.Zip" both open as archives.
    const std::string pripona = upper(std::filesystem::path(name).extension().string());
    if (pripona == ".ZIP") {
        if (OtevriSadu(name, false, okno_.Rodic) && okno_.ObnovPohledy)
            okno_.ObnovPohledy();
        return;
    }
    if (pripona != ".DAT") {
        LogHlaseni(KodNacteni,
                   "Soubor " + name + " není výsledkový soubor (*.DAT) ani archiv (*.ZIP)");
        return;
    }
    // A single file ends set mode; ZmenaStavu lets the window update the stepping actions before
    // the read.
    sada_.FileSetLoaded = false;
    if (okno_.ZmenaStavu)
        okno_.ZmenaStavu();
    if (NactiVysledek(name) && okno_.ObnovPohledy)
        okno_.ObnovPohledy();
}

bool TNavigaceVysledku::OtevriSadu(const std::string& archive, bool posledni, QWidget* parent) {
    if (vypocetBezi())
        return false;
    TRozbalovani::TVysledek rozbalena;
    // The dialog parent falls back to the window's when none is given.
    if (!rozbalovani_.Rozbal(parent ? parent : okno_.Rodic, archive, global_.Setting.AdrTmp,
                             posledni, rozbalena))
        return false;
    TResultSet sada;
    sada.FileSetLoaded = true;
    sada.FileSet = std::move(rozbalena.Soubory);
    sada.FileSetIndex = rozbalena.Index;
    const std::string shown = sada.FileSet[static_cast<std::size_t>(sada.FileSetIndex)];
    NastavSadu(std::move(sada));
    // Hands over the content the unpacker already read, so the shown file is not read a second
    // time.
    return NactiVysledek(shown, &rozbalena.Precteny);
}

bool TNavigaceVysledku::NactiVysledek(const std::string& name, const TPrectenyVysledek* precteny) {
    // An archive is never read as a result file, whatever its name.
    if (TZipReader::IsZipFile(name)) {
        LogHlaseni(KodNacteni, "Soubor " + name + " je archiv, ne výsledkový soubor");
        return false;
    }
    // The name is kept even if the read fails, so Info shows the file that failed.
    SouborVysledku = name;
    if (precteny && !precteny->Precteno) {
        LogHlaseni(KodNacteni, "Chybný výsledkový soubor " + name + ": " + precteny->Chyba);
        if (okno_.Info)
            okno_.Info(SouborVysledku);
        return false;
    }
    TTemperatureFile& pole = global_.TemperatureFile;
    pole.FileName = name;
    // The record's grade is loaded from the model database before the enthalpies are
    // rebuilt with its properties; the boundary step hands the mould's balance and maps over
    // to the shared mould.
    TEvalueModel model = global_.EvalueModel();
    model.Db = global_.Evalue.Db();
    const bool nacteno = pole.LoadFromFile(
        model, [this] { global_.PrepocitejOkraj(); }, precteny ? &precteny->Soubor : nullptr);
    if (nacteno && okno_.ZmenaPripadu)
        okno_.ZmenaPripadu();
    if (okno_.Info)
        okno_.Info(SouborVysledku);
    return nacteno;
}

void TNavigaceVysledku::NastavSadu(TResultSet sada) {
    sada_ = std::move(sada);
    if (okno_.NovaSada)
        okno_.NovaSada();
    if (okno_.ZmenaStavu)
        okno_.ZmenaStavu();
}

void TNavigaceVysledku::nactiZeSady(int index) {
    // An index outside the set does nothing; with 3 files, index 3 or -1 is ignored.
    if (vypocetBezi() || index < 0 || index >= sada_.FileSetSize())
        return;
    sada_.FileSetIndex = index;
    // A file that cannot be read is reported by the reader; the index has moved anyway.
    NactiVysledek(sada_.FileSet[static_cast<std::size_t>(index)]);
    if (okno_.ObnovPoKroku)
        okno_.ObnovPoKroku();
}

void TNavigaceVysledku::Prvni() {
    nactiZeSady(sada_.Prvni());
}

void TNavigaceVysledku::Predchozi() {
    nactiZeSady(sada_.Predchozi());
}

void TNavigaceVysledku::Dalsi() {
    nactiZeSady(sada_.Dalsi());
}

void TNavigaceVysledku::Posledni() {
    nactiZeSady(sada_.Posledni());
}

void TNavigaceVysledku::Animace() {
    // The same action toggles the timer: a running animation stops even during a calculation, but
    // a new one starts only outside one.
    if (timerAnimace_->isActive()) {
        timerAnimace_->stop();
    } else if (!vypocetBezi()) {
        // CasAnimace is in seconds: 0 becomes 1 s (1000 ms), and values above MaxCasAnimace are
        // cut down to it.
        const int krok = std::clamp(global_.Setting.CasAnimace, 1, TSetting::MaxCasAnimace);
        timerAnimace_->setInterval(krok * 1000);
        timerAnimace_->start();
    }
    if (okno_.ZmenaStavu)
        okno_.ZmenaStavu();
}

void TNavigaceVysledku::KrokAnimace() {
    // During a run a tick reads nothing, but the timer is not stopped here.
    if (!vypocetBezi())
        nactiZeSady(sada_.Tick());
}

void TNavigaceVysledku::ZastavAnimaci() {
    // Unlike Animace, this does not call ZmenaStavu, so the window's action states are not
    // refreshed here.
    timerAnimace_->stop();
}

bool TNavigaceVysledku::AnimaceBezi() const {
    return timerAnimace_->isActive();
}
