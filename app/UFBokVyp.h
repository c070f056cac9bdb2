// The calculation panel of the main window's left page "Výpočet": the solver's time step,
// output interval, result-file spacing and four switches, Start, "Změna" and Stop of the
// calculation, the six progress values, and the replay of the demo channel record.
#pragma once

#include "app/UResultPage.h"
#include "app/UVypocet.h"
#include "results/UtFormular.h"

#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDataGlobal;
class TMain;

class TFBokVyp : public QWidget, public ICalculationPanel {
    Q_OBJECT
public:
    // The panel drives its own calculation; the main window receives its window messages.
    TFBokVyp(TDataGlobal& global, TMain& main, QWidget* parent = nullptr);
    // Stops a running calculation and waits for it.
    ~TFBokVyp() override;

    // The controls loaded from the settings again (every show of the panel).
    void FormShow();
    void JvImgBtnStartClick();
    void JvImgBtnZmenaClick();
    void JvImgBtnStopClick();
    // Demo start: the next line of the demo file into the model, then a start.
    void JvImgBtn1Click();
    // Reads "Demo.csv" of the program folder; false, with a message, when it cannot.
    bool OpenDemo();

    // ICalculationPanel
    void ShowProgress() override;
    void SetStopEnabled(bool enabled) override;
    void SetStartEnabled(bool enabled) override;
    bool DemoActive() const override { return demo_; }
    void CtiDemo() override;
    void StopAndWait() override;
    bool Bezi() const override;
    void Zastav() override;
    int VystupuZbyva() const override;

    // The values of the controls.
    TVypocetVolby Volby() const;
    // The values of the controls, the setting's value standing for a number field that holds
    // no number within its range.
    TVypocetVolby PlatneVolby() const { return platneVolby(); }
    // The step and interval confirmed in the calculation dialog: the panel shows them, and
    // its Start, "Změna" and Stop take them.
    void NastavKrokATisk(double krok, double tisk);
    TVypocet& Vypocet() { return *vypocet_; }
    // What the results work of a run tells (the main window's messages and the end).
    IKontiNotify& Notify();
    // The run and all its results work have ended (queued from the results thread): the
    // last field is shown, an error end shows its message, Start is offered again.
    void Ukonceno(TEndReason reason);
    // True from a start until its run and its results work have ended.
    bool RunActive() const { return runActive_; }

    TCisloPole* AdvSpinEditKrok() const { return krok_; }
    TCisloPole* AdvSpinEditTisk() const { return tisk_; }
    TCelePole* AdvSpinEditVynechani() const { return vynechani_; }
    QCheckBox* CheckBoxStacionarni() const { return stacionarni_; }
    QCheckBox* CheckBoxOkrajZapisovat() const { return okrajZapisovat_; }
    QCheckBox* CheckBoxREbin() const { return rEbin_; }
    QCheckBox* CheckBoxOkrajNemenit() const { return okrajNemenit_; }
    QPushButton* JvImgBtnStart() const { return start_; }
    QPushButton* JvImgBtnZmena() const { return zmena_; }
    QPushButton* JvImgBtnStop() const { return stop_; }
    QAction* DemoAction() const { return demoAction_; }
    static constexpr int ProgressFieldCount = 6;
    QLineEdit* ProgressField(int index) const {
        return progress_.at(static_cast<std::size_t>(index));
    }

    // Shows the message of a run that ended by an error; replaceable for tests.
    std::function<void(const QString& text)> ShowError;
    // Called on the results thread as a run ends, after all its results work.
    std::function<void(TEndReason reason)> EndObserver;

    // The demo lines after the header, as read by OpenDemo, and the next one to feed.
    const std::vector<std::string>& DemoLines() const { return demoLines_; }

    // What refused the latest Start or "Změna" (the last message they logged); empty when
    // it was taken.
    const QString& Odmitnuti() const { return odmitnuti_; }

signals:
    // The enabled states of Start, "Změna" or Stop have changed.
    void ButtonStatesChanged();
    // Start or "Změna" was refused (the text says why) or taken (empty text).
    void OdmitnutiChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TNotify;

    void buildControls();
    void loadFloatEdits();
    void loadSwitches();
    void setRunning(bool running);
    void setOdmitnuti(const std::string& text);
    // The fields hold numbers within their ranges; the first that does not is refused with
    // its reason and focused.
    bool polePlati(std::initializer_list<QAbstractSpinBox*> pole, const std::string& prefix);
    // The values of the controls, a number field that holds none (or none in its range)
    // giving the setting's value instead: what Stop and the demo keep.
    TVypocetVolby platneVolby() const;
    bool nextDemoLine(std::string& line);
    // The solver of the run is still stepping.
    bool solverBezi() const;
    // The line's channels into the channel list and the model; false, with a message, for a
    // line that is no channel record.
    bool demoDoModelu(const std::string& line);

    TDataGlobal& g_;
    TMain& main_;
    std::unique_ptr<TNotify> notify_; // outlives vypocet_
    std::unique_ptr<TVypocet> vypocet_;
    bool runActive_ = false;
    QString odmitnuti_;
    bool demo_ = false;
    bool demoOpen_ = false;
    std::vector<std::string> demoLines_;
    std::size_t demoNext_ = 0;

    TCisloPole* krok_ = nullptr;
    TCisloPole* tisk_ = nullptr;
    TCelePole* vynechani_ = nullptr;
    QCheckBox* stacionarni_ = nullptr;
    QCheckBox* okrajZapisovat_ = nullptr;
    QCheckBox* rEbin_ = nullptr;
    QCheckBox* okrajNemenit_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* zmena_ = nullptr;
    QPushButton* stop_ = nullptr;
    QAction* demoAction_ = nullptr;
    std::array<QLineEdit*, ProgressFieldCount> progress_{};
};

// Lines of a UTF-16 text file (little endian unless a byte-order mark says otherwise) as
// UTF-8, without line ends; false when the file cannot be read or is not UTF-16.
bool ReadUtf16Lines(const std::string& file, std::vector<std::string>& lines);

// The time step and output interval fields of the calculation panel and of its dialog.
// They keep what was typed; Start, "Změna" and OK refuse a text that is no number within
// the range. The step field takes every step the stability refusal can name.
struct TPoleVypoctu {
    static constexpr double KrokOd = TKontiModel::NejmensiKrok, KrokDo = 2.0; // s
    static constexpr double TiskOd = 10.0, TiskDo = 1000.0;                    // s
    TCisloPole* Krok = nullptr;
    TCisloPole* Tisk = nullptr;
};
TPoleVypoctu NewPoleVypoctu(char decSep);

// Creates the calculation panel on the main window's page "Výpočet" and binds the action
// "&Výpočet" (F5) to the calculation dialog.
TFBokVyp* InstallCalculationPanel(TMain& main, TDataGlobal& global);
