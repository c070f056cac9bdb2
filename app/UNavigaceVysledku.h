// Result-file navigation of the main window: opening a result file or a heat's result set
// (unpacked through TRozbalovani), the one way a result file is shown, stepping through
// the loaded set and the animation timer. The window hands in what it shows and redraws.
#pragma once

#include "app/UResultSet.h"

#include <QObject>

#include <functional>
#include <string>

class QTimer;
class QWidget;
class TDataGlobal;
class TRozbalovani;

class TNavigaceVysledku : public QObject {
    Q_OBJECT
public:
    // What the navigation asks of the window it serves.
    struct TOkno {
        QWidget* Rodic = nullptr;                     // progress dialogs open over it
        std::function<bool()> VypocetBezi;            // a calculation runs
        std::function<void()> ObnovPohledy;           // redraws every open view
        std::function<void()> ObnovPoKroku;           // every open view follows a step
        std::function<void()> ZmenaStavu;             // the set or the animation changed
        std::function<void()> NovaSada;               // another set was taken over
        std::function<void(const std::string&)> Info; // fills the browsing panel
        std::function<void()> ZmenaPripadu;           // a result was taken into the model
    };

    TNavigaceVysledku(TDataGlobal& global, TRozbalovani& rozbalovani, TOkno okno,
                      QObject* parent = nullptr);

    // A result file (*.DAT) or a heat archive (*.ZIP), whose set is unpacked into the
    // temporary folder; the file is shown and every open view redrawn.
    void OtevriSoubor(const std::string& name);
    // Opens a heat's result set: unpacked on a worker with a progress dialog over parent
    // (the window when none) and Storno, then shown at its last file (posledni) or its
    // first. The loaded set stays as it was when nothing was unpacked or the file to be
    // shown cannot be read. True when the file was shown.
    bool OtevriSadu(const std::string& archive, bool posledni, QWidget* parent = nullptr);
    // The one way a result file is shown: read (or taken as read ahead), the model set
    // from its channels with the boundary conditions and the mould's balance, the browsing
    // panel filled. Views are not redrawn. True when it was loaded.
    bool NactiVysledek(const std::string& name, const TPrectenyVysledek* precteny = nullptr);

    // The result set and its stepping; the chooser of a stored heat sets it.
    const TResultSet& Sada() const { return sada_; }
    void NastavSadu(TResultSet sada);
    void Prvni();
    void Predchozi();
    void Dalsi();
    void Posledni();

    // Starts or stops the animation timer (CasAnimace seconds).
    void Animace();
    void KrokAnimace();
    // Stops the animation (a calculation starts).
    void ZastavAnimaci();
    bool AnimaceBezi() const;
    QTimer* TimerAnimace() const { return timerAnimace_; }

private:
    void nactiZeSady(int index);
    bool vypocetBezi() const;

    TDataGlobal& global_;
    TRozbalovani& rozbalovani_;
    TOkno okno_;
    TResultSet sada_;
    QTimer* timerAnimace_ = nullptr;
};
