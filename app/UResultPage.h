// What the main window knows of the result views on its right pager and of the
// calculation panel on its left pager.
#pragma once

#include "results/UtResultView.h"

class QWidget;

// One open result page: its view kind (1 to 12), the page widget and the view on it.
struct TPanelList {
    int Kind = 0;
    QWidget* Page = nullptr;
    IResultView* View = nullptr;
    // A newer output or file than the view shows: it is redrawn once it is shown.
    bool Zastaraly = false;
};

// The calculation panel, as the main window's message handlers and the shut-down use it.
class ICalculationPanel {
public:
    virtual ~ICalculationPanel() = default;
    // Fills the six progress fields from the temperature field.
    virtual void ShowProgress() = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    // Enables Start only once the previous run has fully ended.
    virtual void SetStartEnabled(bool enabled) = 0;
    virtual bool DemoActive() const = 0;
    // Reads the next line of the demo file into the channels.
    virtual void CtiDemo() = 0;
    // Sets the stop flag and waits until the solver and every results thread have ended;
    // returns at once when nothing runs.
    virtual void StopAndWait() = 0;
    // A run or its results work is under way.
    virtual bool Bezi() const { return false; }
    // Sets the stop flag without waiting.
    virtual void Zastav() {}
    // Outputs handed over whose results work has not ended yet.
    virtual int VystupuZbyva() const { return 0; }
};
