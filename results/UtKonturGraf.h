// A contour map on a result chart, seen from straight above: the grid's level bands
// filled in the colours of their levels, the iso-lines of the levels drawn over them, a
// coloured surface of the same data (a smooth palette of 32 steps over the data's range),
// a legend of the level values, and the three radio buttons on the chart's tool bar that
// choose what is shown: "&Pole" (the surface), "&Izočáry" (the contour), "&Oboje" (the
// surface with the iso-lines over it; the band fill would hide the surface).
#pragma once

#include "results/UtGraphEx.h"
#include "results/UtKontury.h"

#include <QObject>

#include <vector>

class QRadioButton;

class TKonturGraf : public QObject {
    Q_OBJECT
public:
    enum class TRezim { Pole, Izocary, Oboje };
    static constexpr int KrokuPalety = 32;
    // Samples of the band fill per grid step: up to 4, fewer on large grids so that the fill
    // stays near MaxVzorku samples (a redraw follows every result of a run).
    static constexpr int MaxJemnost = 4;
    static constexpr long long MaxVzorku = 250000;
    static int Jemnost(int nx, int ny);

    // Adds its series and the radio buttons to the chart; "&Izočáry" starts selected.
    explicit TKonturGraf(TGraphEx& graf);

    // The levels, ordered by value, each with its colour; the legend lists them.
    void SetUrovne(const std::vector<TUroven>& urovne);
    const std::vector<TUroven>& Urovne() const { return Serazene; }
    // What a grid shows at the given levels: the grid itself, its level bands and the
    // segments of each level's iso-line. Plain data, computed on any thread.
    struct TObsah {
        TMrizka Mrizka;
        TMrizka Pasma;
        std::vector<std::vector<TUsecka>> Cary;
    };
    static TObsah Spocitej(const TMrizka& mrizka, const std::vector<TUroven>& serazene);
    // Refills the bands, the lines and the surface from the grid and redraws; a grid with
    // fewer than two nodes either way leaves everything empty.
    void Naplnit(const TMrizka& mrizka);
    // The same from what Spocitej made of a grid at the levels shown now.
    void Naplnit(const TObsah& obsah);
    void SetRezim(TRezim rezim);
    TRezim Rezim() const { return RezimZobrazeni; }

    QCPColorMap* Pasma() const { return MapaPasem; }
    QCPColorMap* Plocha() const { return MapaPlochy; }
    const std::vector<QCPCurve*>& Cary() const { return Izocary; }
    QRadioButton* RadioPole() const { return Radio[0]; }
    QRadioButton* RadioIzo() const { return Radio[1]; }
    QRadioButton* RadioBoth() const { return Radio[2]; }

    // Legend text of a level value: whole units, no group separator (as every other
    // number of the program).
    static QString TextUrovne(double hodnota);

private:
    TGraphEx& Graf;
    std::vector<TUroven> Serazene;
    QCPColorMap* MapaPasem;
    QCPColorMap* MapaPlochy;
    std::vector<QCPCurve*> Izocary;
    std::vector<QCPBars*> Legenda;
    QRadioButton* Radio[3] = {};
    TRezim RezimZobrazeni = TRezim::Izocary;

    void BuildRadio();
    void PrebudujUrovne();
    void ZobrazRezim();
};
