/*
 * Runs the work on a std::thread while the GUI thread waits in a local event loop. Every 50 ms a
 * timer copies the shared counters into the dialog and turns a pressed Storno into Zrusit. When
 * the work finishes, the worker quits the loop through a queued call; the thread is then joined
 * and the outcome read from Zrusit.
 */
#include "app/UPrubehPrace.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace {
constexpr int Dilku = 1000;

// With a known size, progress is scaled to 1000 steps: 1000 done of 4000 shows 250. Hotovo is
// clamped to Celkem, so the bar never runs past its end.
void Ukaz(QProgressDialog& dialog, const QString& text, const TPrubehPrace& stav) {
    const std::uint64_t celkem = stav.Celkem.load();
    const std::uint64_t hotovo = stav.Hotovo.load();
    if (celkem == 0) {
        // The size is not known yet: a moving bar and the count so far.
        dialog.setRange(0, 0);
        dialog.setLabelText(QStringLiteral("%1 (%2)").arg(text, QString::number(hotovo)));
        return;
    }
    dialog.setRange(0, Dilku);
    dialog.setLabelText(text);
    dialog.setValue(static_cast<int>(Dilku * std::min(hotovo, celkem) / celkem));
}
} // namespace

std::function<void(TPrubehPrace&)> ZacatekPrace;

bool PracujSPrubehem(QWidget* parent, const QString& text,
                     const std::function<void(TPrubehPrace&)>& prace) {
    QProgressDialog dialog(text, QStringLiteral("Storno"), 0, Dilku, parent);
    dialog.setWindowTitle(QStringLiteral("Načítání"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    TPrubehPrace stav;
    std::atomic<bool> hotovo{false};
    QEventLoop cekani;
    // ZacatekPrace is copied when the thread starts. Everything else is captured by reference,
    // which holds because the thread is joined before these locals end.
    std::thread vlakno([&, zacatek = ZacatekPrace] {
        if (zacatek)
            zacatek(stav);
        prace(stav);
        hotovo = true;
        // Queued, so the quit runs on the GUI thread once its loop is running.
        QMetaObject::invokeMethod(&cekani, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer obnova;
    QObject::connect(&obnova, &QTimer::timeout, &dialog, [&] {
        if (dialog.wasCanceled())
            stav.Zrusit = true;
        Ukaz(dialog, text, stav);
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { stav.Zrusit = true; });
    obnova.start(50);
    // The loop ends when the work is done, or at once when the program is ending.
    cekani.exec();
    // If the loop ended before the work did, Zrusit is set so the worker stops at its next
    // question, and join then waits for it.
    if (!hotovo.load())
        stav.Zrusit = true;
    vlakno.join();
    return !stav.Zrusit.load();
}
