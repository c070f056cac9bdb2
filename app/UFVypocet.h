// The calculation dialog "Spuštění výpočtu": Start, "Změna" and Stop acting through the
// calculation panel with the dialog's step and interval, which OK stores and the panel
// shows, and a chart of four temperature curves along the strand refreshed every 10 s
// while the calculation runs.
#pragma once

#include "results/UtFormular.h"

#include <QDialog>

#include <array>
#include <string>

class QCPGraph;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TDataGlobal;
class TFBokVyp;
class TGraphEx;

class TFVypocet : public QDialog {
    Q_OBJECT
public:
    TFVypocet(TFBokVyp& panel, TDataGlobal& global, QWidget* parent = nullptr);

    void ButtonVypocetClick();
    void JvImgBtnZmenaClick();
    void LbSpeedButtonStopClick();
    void ButtonOKClick();
    void ButtonStornoClick();
    // Redraws the four curves from the temperature field.
    void Timer1Timer();

    TCisloPole* AdvSpinEditKrok() const { return krok_; }
    TCisloPole* AdvSpinEditTisk() const { return tisk_; }
    QPushButton* ButtonVypocet() const { return start_; }
    QPushButton* JvImgBtnZmena() const { return zmena_; }
    QPushButton* LbSpeedButtonStop() const { return stop_; }
    QPushButton* ButtonOK() const { return ok_; }
    QPushButton* ButtonStorno() const { return storno_; }
    QTimer* Timer1() const { return timer_; }
    // Why the panel refused the latest Start or "Změna", whole (wrapped); hidden otherwise.
    QLabel* LabelHlaseni() const { return hlaseni_; }
    TGraphEx* Chart() const { return chart_; }
    // Series 1 to 4: centre plane at mid-thickness, small-radius face, large-radius face,
    // narrow side.
    QCPGraph* Series(int index) const { return series_.at(static_cast<std::size_t>(index)); }

private:
    void buildControls();
    void copyButtonStates();
    bool predejPanelu(const std::string& prefix);
    void showOdmitnuti(const QString& text);

    TFBokVyp& panel_;
    TDataGlobal& g_;
    TCisloPole* krok_ = nullptr;
    TCisloPole* tisk_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* zmena_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
    QLabel* hlaseni_ = nullptr;
    QLabel* duvod_ = nullptr; // the refusal line of the dialog's own fields
    QTimer* timer_ = nullptr;
    TGraphEx* chart_ = nullptr;
    std::array<QCPGraph*, 4> series_{};
};
