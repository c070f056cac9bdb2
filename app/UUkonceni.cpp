#include "app/UUkonceni.h"

#include "app/UResultPage.h"
#include "app/URozbalovani.h"
#include "model/UoDef.h"

#include <QTimer>

QString ExitQuestion(bool calculationRunning) {
    QString text = QStringLiteral("Opravdu chcete skončit?");
    if (calculationRunning)
        text += QStringLiteral("\n\nVýpočet právě běží: bude zastaven a jeho dosavadní "
                               "výsledky budou uloženy.");
    return text;
}

TUkonceni::TUkonceni(TRozbalovani& rozbalovani, TOkno okno, QObject* parent)
    : QObject(parent), rozbalovani_(rozbalovani), okno_(std::move(okno)) {}

ICalculationPanel* TUkonceni::vypocet() const {
    return okno_.Vypocet ? okno_.Vypocet() : nullptr;
}

void TUkonceni::Konec() {
    if (!okno_.Dotaz())
        return;
    LogHlaseni(1, "Konec programu");
    potvrzeno_ = true;
    ukonci();
}

void TUkonceni::KonecBezDotazu() {
    // An unpacking goes Storno's way, so that the program can end at once.
    rozbalovani_.Zrus();
    potvrzeno_ = true;
    if (!dokoncuje_)
        ukonci();
}

bool TUkonceni::PovolZavreni() {
    // An unpacking goes Storno's way whatever the answer.
    rozbalovani_.Zrus();
    if (!potvrzeno_) {
        if (!okno_.Dotaz())
            return false;
        potvrzeno_ = true;
        ukonci();
    }
    // The window stays while the results work of a stopped run finishes.
    return !dokoncuje_;
}

// The exit once confirmed: a running calculation is stopped first and its results work
// finished while the window stays open and says how many outputs are left.
void TUkonceni::ukonci() {
    if (zacniDokoncovani())
        return;
    okno_.UvolniHlaseni();
    emit Ukonceno();
}

bool TUkonceni::zacniDokoncovani() {
    ICalculationPanel* calculation = vypocet();
    if (!calculation || !calculation->Bezi())
        return false;
    if (!dokoncuje_) {
        dokoncuje_ = true;
        calculation->Zastav();
        dokonceni_ = new QTimer(this);
        connect(dokonceni_, &QTimer::timeout, this, [this] { dokoncovani(); });
        dokonceni_->start(100);
    }
    dokoncovani();
    return true;
}

void TUkonceni::dokoncovani() {
    ICalculationPanel* calculation = vypocet();
    if (calculation && calculation->Bezi()) {
        const int zbyva = calculation->VystupuZbyva();
        okno_.Stav(QStringLiteral("Dokončuji ukládání výsledků… (zbývá výstupů: %1)").arg(zbyva));
        return;
    }
    dokonceni_->stop();
    dokonceni_->deleteLater();
    dokonceni_ = nullptr;
    dokoncuje_ = false;
    okno_.UvolniHlaseni();
    emit Ukonceno();
    okno_.Zavri();
}
