// The chart of six channel slots in three stacked bands: lower, middle and upper, each
// with a value axis on the left and one on the right, all sharing the bottom axis of the
// lower band. Slot n draws on the axis of its band and side (1, 2 lower; 3, 4 middle;
// 5, 6 upper). Each band has a vertical cursor that follows the mouse; moving one cursor
// moves the cursors that follow it, once, without a repaint in between.
#pragma once

#include "results/UtGraphEx.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>

constexpr int PocetSlotu = 6;

enum class TPasmo { Dolni, Stredni, Horni };
// Band of a slot (1, 2 lower; 3, 4 middle; 5, 6 upper) and whether its axis is the left one.
TPasmo PasmoSlotu(int slot);
bool LevaOsaSlotu(int slot);

class TGrafPasma : public QObject {
    Q_OBJECT
public:
    // Which cursors a moved cursor takes along: the other two, or only the lower and the
    // middle one (the upper cursor then moves only by itself).
    enum class TSouhra { Vsechny, DolniAStredni };

    // Builds the bands, series, cursors and band lines on graf, which owns them.
    TGrafPasma(TGraphEx& graf, TSouhra souhra);

    TGraphEx& Graf() const { return Graf_; }
    QCPAxisRect* Pasmo(TPasmo pasmo) const { return Pasma[static_cast<std::size_t>(pasmo)]; }
    // The shared bottom axis (the lower band's); the other bands follow its range.
    QCPAxis* OsaX() const;
    QCPGraph* Series(int slot) const { return Serie[static_cast<std::size_t>(slot - 1)]; }
    QCPAxis* OsaSlotu(int slot) const { return Osy[static_cast<std::size_t>(slot - 1)]; }

    // Axis title, colours of the axis, its labels and the series.
    void StylSlotu(int slot, const QString& titul, const QColor& barva);
    // The whole title of a slot's axis; the axis shows it shortened ("…") to the height of
    // its band, so that the titles of the bands stand apart and within the chart.
    QString TitulSlotu(int slot) const;
    // Bottom axes as times of day "hh:mm:ss" (keys from TGraphEx::DateTimeKey) or as plain
    // numbers.
    void SetOsaXCasem(bool casem);
    // Bottom axes as spans of seconds "hh:mm:ss", the hours going on past a day.
    void SetOsaXTrvanim();

    QCPItemLine* Kurzor(TPasmo pasmo) const { return Kurzory[static_cast<std::size_t>(pasmo)]; }
    double PolohaKurzoru(TPasmo pasmo) const;
    // Moves a band's cursor and the cursors that follow it, then tells KurzorPosunut once.
    // A move asked while one is going on is ignored.
    void PosunKurzor(TPasmo pasmo, double key);

signals:
    void KurzorPosunut(TPasmo pasmo, double key);

private:
    TGraphEx& Graf_;
    TSouhra Souhra;
    std::array<QCPAxisRect*, 3> Pasma{};
    std::array<QCPGraph*, PocetSlotu> Serie{};
    std::array<QCPAxis*, PocetSlotu> Osy{};
    std::array<QCPItemLine*, 3> Kurzory{};
    bool Posouva = false;

    void BuildBands();
    void BuildSeries();
    void BuildCursors();
    static void NastavKurzor(QCPItemLine* kurzor, double key);
    void MouseMove(QMouseEvent* event);
    void ZkratTituly();
};
