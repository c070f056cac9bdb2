// Shows the new pictures of a 3-D surface in the pace of TRytmus: a surface drawn by
// software OpenGL costs the GUI thread a whole frame at each new picture, so during a run,
// whose outputs come many times a second, it shows at most one picture per gap, the
// newest one asked for; a picture that waits is replaced by a newer one.
#pragma once

#include "results/UtRytmus.h"

#include <QObject>
#include <QTimer>

#include <functional>

class TRytmusZobrazeni : public QObject {
public:
    // A few pictures a second: enough to follow a run, a small share of the GUI thread.
    static constexpr std::chrono::milliseconds Odstup{500};

    explicit TRytmusZobrazeni(QObject* parent = nullptr);

    // Shows the picture now when the gap since the last one has passed, else when it has.
    void Zobraz(std::function<void()> zobrazeni);
    // A picture was shown directly (a user's choice): any waiting one is older, so it is
    // dropped, and the gap starts now.
    void Zobrazeno();
    bool Ceka() const { return static_cast<bool>(Cekajici); }
    // Shows the waiting picture at once (tests, and the end of the gap).
    void ZobrazCekajici();
    // The clock the pace is measured on (tests give their own).
    void SetHodiny(std::function<TRytmus::TCas()> hodiny) { Hodiny = std::move(hodiny); }

private:
    TRytmus Rytmus{Odstup};
    QTimer Casovac;
    std::function<void()> Cekajici;
    std::function<TRytmus::TCas()> Hodiny = [] { return TRytmus::THodiny::now(); };

    void KonecMezery();
};
