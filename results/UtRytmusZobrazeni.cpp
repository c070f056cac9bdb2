/*
 * A single-shot timer fires at the end of the gap. Zobraz stores the newest picture and shows it
 * at once when TRytmus allows.
 */
#include "results/UtRytmusZobrazeni.h"

TRytmusZobrazeni::TRytmusZobrazeni(QObject* parent) : QObject(parent) {
    Casovac.setSingleShot(true);
    connect(&Casovac, &QTimer::timeout, this, &TRytmusZobrazeni::KonecMezery);
}

void TRytmusZobrazeni::KonecMezery() {
    // The gap is measured on the view's clock, which a timer need not keep pace with.
    const std::chrono::milliseconds cekani = Rytmus.Cekani(Hodiny());
    if (cekani.count() > 0)
        Casovac.start(cekani);
    else
        ZobrazCekajici();
}

void TRytmusZobrazeni::Zobraz(std::function<void()> zobrazeni) {
    Cekajici = std::move(zobrazeni);
    const std::chrono::milliseconds cekani = Rytmus.Cekani(Hodiny());
    if (cekani.count() == 0) {
        ZobrazCekajici();
        return;
    }
    // A running timer is left alone, so a newer picture replaces the waiting one without pushing
    // the gap further out.
    if (!Casovac.isActive())
        Casovac.start(cekani);
}

void TRytmusZobrazeni::Zobrazeno() {
    Cekajici = nullptr;
    Casovac.stop();
    Rytmus.Zobrazeno(Hodiny());
}

void TRytmusZobrazeni::ZobrazCekajici() {
    // The picture is moved out and the gap restarted before it runs, so a call it makes back into
    // this object starts from a clean state.
    const std::function<void()> zobrazeni = std::move(Cekajici);
    Zobrazeno();
    if (zobrazeni)
        zobrazeni();
}
