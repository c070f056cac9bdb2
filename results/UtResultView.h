// The refresh contract of a result view docked on a page of the main window: every open
// view is redrawn, in page order, after a result file is opened, after each output of
// the solver, at the end of a run and after each step through a result set.
#pragma once

class IResultView {
public:
    virtual ~IResultView() = default;
    // Rebuilds the view completely from the model objects.
    virtual void ReDraw() = 0;
    // Takes what the view keeps of every output or opened result (a point of a history),
    // without drawing: called for every open view, shown or not, however many outputs come
    // before the next redraw.
    virtual void NovyVystup() {}
    // A run starts: what the view kept of earlier outputs or files belongs to another
    // history and goes.
    virtual void NovaHistorie() {}
};
