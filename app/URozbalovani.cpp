#include "app/URozbalovani.h"

#include "model/UoDef.h"
#include "platform/HeldFolders.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <thread>

namespace fs = std::filesystem;

namespace {
constexpr int KodRozbaleni = 677;
// Message code of opening result files.
constexpr int KodNacteni = 1161;
// The progress bar's range; it never reaches its end, where the dialog would reset itself.
constexpr int Dilku = 1000;

// The set's file to be shown first, read on the unpacking's worker.
void PrectiZobrazeny(const TRozbalenaSada& sada, bool posledni, TRozbalovani::TVysledek& v) {
    const std::vector<std::string> soubory = sada.Soubory();
    v.Index = posledni ? static_cast<int>(soubory.size()) - 1 : 0;
    v.Precteny.Precteno = TTemperatureFile::ParseResultFile(
        soubory[static_cast<std::size_t>(v.Index)], v.Precteny.Soubor, v.Precteny.Chyba);
}

// Index of the file of that name in the set taken over; -1 when it did not get there.
int IndexJmena(const std::vector<std::string>& soubory, const fs::path& jmeno) {
    const auto it = std::find_if(soubory.begin(), soubory.end(), [&](const std::string& s) {
        return fs::path(s).filename() == jmeno;
    });
    return it == soubory.end() ? -1 : static_cast<int>(it - soubory.begin());
}
} // namespace

TRozbalovani::TRozbalovani(QObject* parent, THeldFolders* drzene)
    : QObject(parent),
      Rozbalit([](const fs::path& archive, const fs::path& adrTmp, const TRozbaleni& rizeni,
                  TRozbalenaSada& sada) { return RozbalSadu(archive, adrTmp, rizeni, sada); }),
      drzene_(drzene) {}

TRozbalovani::~TRozbalovani() = default;

bool TRozbalovani::Rozbal(QWidget* parent, const std::string& archive, const std::string& adrTmp,
                          bool posledni, TVysledek& vysledek) {
    if (bezi_) {
        LogHlaseni(KodRozbaleni, "Sada výsledků se již rozbaluje");
        return false;
    }
    struct TBeh {
        TRozbalovani* R;
        explicit TBeh(TRozbalovani* r) : R(r) {
            R->bezi_ = true;
            R->zrusit_ = false;
            emit R->BeziZmena(true);
        }
        ~TBeh() {
            R->bezi_ = false;
            emit R->BeziZmena(false);
        }
    } beh(this);
    // Held from now on, so that no other copy's start takes the set for a leftover.
    if (drzene_)
        drzene_->Hold(adrTmp);
    TRozbalenaSada sada;
    TVysledek novy;
    if (!rozbalNaPozadi(parent, archive, adrTmp, posledni, sada, novy))
        return false;
    if (zrusit_) {
        LogHlaseni(KodRozbaleni, "Rozbalení přerušeno, nic nevybaleno");
        return false;
    }
    const fs::path zobrazeny =
        fs::path(sada.Soubory()[static_cast<std::size_t>(novy.Index)]).filename();
    // A set whose file to be shown cannot be read is not taken over: the loaded set stays.
    if (!novy.Precteny.Precteno) {
        LogHlaseni(KodNacteni, "Sada " + archive + " nenačtena, zůstává načtená sada: chybný " +
                                   "výsledkový soubor " + zobrazeny.string() + ": " +
                                   novy.Precteny.Chyba);
        return false;
    }
    novy.Soubory = sada.Prevezmi(&sada_);
    novy.Index = IndexJmena(novy.Soubory, zobrazeny);
    if (novy.Index < 0) {
        novy.Index = 0;
        novy.Precteny = {};
        novy.Precteny.Chyba = "soubor nebyl vybalen";
    }
    vysledek = std::move(novy);
    return !vysledek.Soubory.empty();
}

// The worker unpacks and reads while the window waits in an event loop of its own with the
// progress dialog; the loop also ends when the application quits, which cancels the work.
bool TRozbalovani::rozbalNaPozadi(QWidget* parent, const std::string& archive,
                                  const std::string& adrTmp, bool posledni, TRozbalenaSada& sada,
                                  TVysledek& vysledek) {
    QProgressDialog prubeh(QStringLiteral("Rozbaluji sadu výsledků…"), QStringLiteral("Storno"), 0,
                           Dilku, parent);
    prubeh.setWindowTitle(QStringLiteral("Načtení sady výsledků"));
    // Wide enough for its title.
    prubeh.setMinimumWidth(360);
    prubeh.setWindowModality(Qt::WindowModal);
    prubeh.setMinimumDuration(300);
    connect(&prubeh, &QProgressDialog::canceled, this, [this] { zrusit_ = true; });
    std::atomic<std::uint64_t> hotovo{0}, celkem{0};
    std::atomic<bool> dokonceno{false};
    TRozbaleni rizeni;
    rizeni.Postup = [&](std::uint64_t h, std::uint64_t c) {
        hotovo = h;
        celkem = c;
        return !zrusit_.load();
    };
    bool ok = false;
    QEventLoop cekani;
    std::thread prace([&] {
        ok = Rozbalit(archive, adrTmp, rizeni, sada);
        if (ok && !zrusit_)
            PrectiZobrazeny(sada, posledni, vysledek);
        dokonceno = true;
        QMetaObject::invokeMethod(&cekani, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer obnova;
    connect(&obnova, &QTimer::timeout, &prubeh, [&] {
        const std::uint64_t c = celkem.load();
        const int dilky =
            c ? static_cast<int>(std::min<std::uint64_t>(Dilku * hotovo.load() / c, Dilku - 1)) : 0;
        prubeh.setValue(dilky);
        emit Prubeh(dilky * 100 / Dilku);
    });
    obnova.start(50);
    if (!dokonceno)
        cekani.exec();
    if (!dokonceno)
        zrusit_ = true;
    prace.join();
    if (ok)
        emit Prubeh(100);
    return ok;
}
