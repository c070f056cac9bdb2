#include "results/UtPozadi.h"

#include <QMetaObject>

#include <utility>

TPozadi::TPozadi(QObject* prijemce) : prijemce_(prijemce) {
    // One worker per view: a computation never runs beside an older one of the same view.
    fronta_.setMaxThreadCount(1);
}

TPozadi::~TPozadi() {
    ++stav_->Generace;
    fronta_.clear();
    fronta_.waitForDone();
}

void TPozadi::Spust(TVypocet vypocet) {
    const unsigned generace = ++stav_->Generace;
    ceka_ = true;
    // A request still waiting for the worker is superseded by this one.
    fronta_.clear();
    // The receiver outlives the worker: the destructor waits for it.
    fronta_.start([this, stav = stav_, generace, vypocet = std::move(vypocet)] {
        if (stav->Generace.load() != generace)
            return;
        TPouziti pouziti = vypocet();
        QMetaObject::invokeMethod(
            prijemce_,
            [this, stav, generace, pouziti = std::move(pouziti)] {
                // A newer request was made while this one was computed: its turn will come.
                if (stav->Generace.load() != generace)
                    return;
                ceka_ = false;
                if (pouziti)
                    pouziti();
            },
            Qt::QueuedConnection);
    });
}

void TPozadi::Zrus() {
    ++stav_->Generace;
    ceka_ = false;
    fronta_.clear();
}

void TPozadi::Dokonci() {
    fronta_.waitForDone();
}
