// Work that grows with its input (reading a workbook or a measured-data file) runs on a
// thread of its own while a progress dialog with "Storno" shows how far it got; the window
// waits in an event loop of its own, so it keeps painting and answering.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class QWidget;

// What the work and the dialog share. The work asks Pokracuj at every step it reports.
struct TPrubehPrace {
    std::atomic<std::uint64_t> Hotovo{0};
    std::atomic<std::uint64_t> Celkem{0}; // 0 while not known
    std::atomic<bool> Zrusit{false};

    // Notes the progress; false once the work is to stop.
    bool Pokracuj(std::uint64_t hotovo, std::uint64_t celkem) {
        Hotovo = hotovo;
        Celkem = celkem;
        return !Zrusit.load();
    }
};

// For tests: when set, the worker calls it before the work, with the work's state (so that a
// test can hold the worker at a known point until the work is cancelled).
extern std::function<void(TPrubehPrace&)> ZacatekPrace;

// Runs prace on a thread of its own and waits for it. Storno, and the end of the program
// (a signal or the main window closed: every event loop of the GUI thread ends), set
// Zrusit; the work must then stop at its next question, and is waited for. Returns false
// when the work was cancelled.
bool PracujSPrubehem(QWidget* parent, const QString& text,
                     const std::function<void(TPrubehPrace&)>& prace);
