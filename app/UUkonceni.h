// The exit sequence of the main window: the exit question, the exit without it (signals),
// and the ordered shut-down once confirmed: an unpacking goes Storno's way, a running
// calculation is stopped and its results work finished while the window stays open and
// says how many outputs are left, then the message list is freed and the program ends.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ICalculationPanel;
class QTimer;
class TRozbalovani;

// The exit question; during a run it says that the run will be stopped and saved.
QString ExitQuestion(bool calculationRunning);

class TUkonceni : public QObject {
    Q_OBJECT
public:
    // What the exit asks of the window it ends. Every hook but Vypocet must be set: the
    // exit calls them without a check (Vypocet may be empty or return null: no run).
    struct TOkno {
        std::function<bool()> Dotaz;                 // the exit question; true for Yes
        std::function<ICalculationPanel*()> Vypocet; // the calculation panel, or none
        std::function<void(const QString&)> Stav;    // the text of status panel 0
        std::function<void()> UvolniHlaseni;         // frees the message list
        std::function<void()> Zavri;                 // closes the window
    };

    TUkonceni(TRozbalovani& rozbalovani, TOkno okno, QObject* parent = nullptr);

    // "&Konec": the exit question, then the exit.
    void Konec();
    // The exit without the question (SIGTERM, SIGINT, SIGHUP).
    void KonecBezDotazu();
    // The window is being closed: asks when the exit is not confirmed yet. True when the
    // window may close now; false when it stays (No, or a stopped run is being finished).
    bool PovolZavreni();
    // True while a confirmed exit waits for a stopped run's results work.
    bool Dokoncuje() const { return dokoncuje_; }

signals:
    // The exit is confirmed: the application's message loop is to end.
    void Ukonceno();

private:
    void ukonci();
    bool zacniDokoncovani();
    void dokoncovani();
    ICalculationPanel* vypocet() const;

    TRozbalovani& rozbalovani_;
    TOkno okno_;
    bool potvrzeno_ = false;
    bool dokoncuje_ = false;
    QTimer* dokonceni_ = nullptr;
};
