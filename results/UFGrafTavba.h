// History of six chosen channels against the model time of each output while a calculation
// runs or a result set is stepped through. The chart has three bands, lower, middle and
// upper, each with a value axis on the left and one on the right; slot n of the settings
// draws its channel on the axis of its band and side. Every output or file shown appends
// one point per shown slot.
#pragma once

#include "results/UFGraf.h"
#include "results/UtGrafPasma.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <utility>

class QLineEdit;
class TChannels;
class TSetting;

// One slot of the chart as the settings and its channel define it.
struct TSlotTavby {
    int Slot = 0; // 1..6
    int Kanal = 0;
    bool Aktivni = false;
    QString TitulOsy; // "name [unit]"; a date channel says so in place of its unit
    // The channel holds a date and time (days since 30 Dec 1899): its axis is labelled in
    // dates and times and its points are keys of a date-time axis.
    bool Datum = false;
    QColor Barva;
    // Fixed axis range; none when the axis follows the data.
    std::optional<std::pair<double, double>> Rozsah;
};

std::array<TSlotTavby, PocetSlotu> SlotyTavby(const TSetting& setting, const TChannels& channels);

// The point a slot adds: the model time of the output (channel 1, s) and the channel's
// current value, which both a run and a result file set (a run leaves the filtered values
// alone). A front never reached has no value: its point is a gap in the curve.
struct TBodKanalu {
    double Cas = 0.0;
    double Hodnota = 0.0;
};
TBodKanalu BodKanalu(const TChannels& channels, int kanal);
// The point as the slot's axis draws it: a date as its date-time key.
TBodKanalu BodSlotu(const TChannels& channels, const TSlotTavby& slot);
// Tick labels of a date axis: day, month and the time of day on one line, so that they
// stay apart in a low band.
inline const QString FormatOsyData = QStringLiteral("dd.MM. hh:mm:ss");
// The channels hold an output or a result file: a time of the output or a model time.
// Before the first run or file both are 0.
bool MaVystup(const TChannels& channels);

// Texts of the edit fields: model time, cast length and the current value of each shown
// slot as its channel reads (a slot not shown has an empty field).
struct TTextyTavby {
    QString Cas;
    QString Delka;
    std::array<QString, PocetSlotu> Hodnoty;
};
TTextyTavby TextyTavby(const std::array<TSlotTavby, PocetSlotu>& sloty, const TChannels& channels,
                       char decSep);

// What the chart says while it has nothing to show (no slot shown, or no point yet); empty
// once it has something.
QString NapovedaTavby(const std::array<TSlotTavby, PocetSlotu>& sloty, bool maBody);

class TFGrafTavba : public TFGraf {
    Q_OBJECT
public:
    static constexpr int Druh = 11;

    // The collaborators belong to the caller and outlive the view. Builds the chart and,
    // when the channels hold an output or a file, adds the first point of every shown
    // slot; slot settings are read here only.
    TFGrafTavba(const TGrafKontext& kontext, const TSetting& setting, const TChannels& channels,
                QWidget* parent = nullptr);

    // Rewrites the edit fields and fits the axes to the points taken.
    void ReDraw() override;
    void NovyVystup() override { AddPoints(); }
    // A run starts: the points of earlier runs or files go.
    void NovaHistorie() override;

    QCPGraph* Series(int slot) const { return Pasma->Series(slot); }
    QCPAxis* OsaSlotu(int slot) const { return Pasma->OsaSlotu(slot); }
    QString TitulSlotu(int slot) const { return Pasma->TitulSlotu(slot); }
    const TSlotTavby& Slot(int slot) const { return Sloty[static_cast<std::size_t>(slot - 1)]; }
    QLineEdit* EditCas() const { return Edit1; }
    QLineEdit* EditDelka() const { return EditDelkaOdlitku; }
    QCPItemText* Napoveda() const { return Hint; }
    QLineEdit* EditSlotu(int slot) const { return Edity[static_cast<std::size_t>(slot - 1)]; }

    // Cursor of a band (lower: slot 1, middle: slot 3, upper: slot 5), on the time axis.
    QCPItemLine* Kurzor(TPasmo pasmo) const { return Pasma->Kurzor(pasmo); }
    double PolohaKurzoru(TPasmo pasmo) const { return Pasma->PolohaKurzoru(pasmo); }
    // Moves the cursor of a band to a time-axis key; the lower and middle cursors follow
    // every move, the upper one only its own.
    void PosunKurzor(TPasmo pasmo, double key) { Pasma->PosunKurzor(pasmo, key); }

private:
    const TChannels& Kanaly;
    std::array<TSlotTavby, PocetSlotu> Sloty;
    TGrafPasma* Pasma;
    QLineEdit* Edit1;
    QLineEdit* EditDelkaOdlitku;
    QCPItemText* Hint = nullptr;
    std::array<QLineEdit*, PocetSlotu> Edity{};

    void StyleSeries();
    void BuildEdits();
    void AddPoints();
    void Rescale();
    void WriteEdits();
    void ShowHint();
    bool MaBody() const;
};
