// The frame every docked result view is built on: its kind (caption, messages, close
// code), the OK button that asks the main window to close the page, the chart with its
// tool bar, the footer of the kind, the JPEG picture button, and the ReDraw contract.
#pragma once

#include "results/UtFormular.h"
#include "results/UtGrafKontext.h"
#include "results/UtGrafKonvence.h"
#include "results/UtGraphEx.h"
#include "results/UtResultView.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// Close codes: a view of kind k asks for its page to be closed with WM_ZAVRIPANEL + k - 1.
constexpr int WM_ZAVRIPANEL = 1126;
constexpr int PocetDruhuPanelu = 12;

struct TDruhPanelu {
    int Kind;
    const char* FormClass;
    const char* Caption;
    int OpenCode; // 0: nothing is logged on opening
    const char* OpenText;
    int CloseCode; // 0: the view has no OK button
    const char* CloseText;
    bool Chart; // the frame builds a 2-D chart with its tool bar
};

// The row of a kind 1..12; throws std::out_of_range for any other number.
const TDruhPanelu& DruhPanelu(int kind);
constexpr int ZavriPanelKod(int kind) {
    return WM_ZAVRIPANEL + kind - 1;
}

class TFGraf : public QWidget, public IResultView {
    Q_OBJECT
public:
    // kontext belongs to the main window, which refreshes it before every ReDraw and keeps
    // it alive while views exist. Logs the kind's opening message, if it has one.
    TFGraf(int kind, const TGrafKontext& kontext, QWidget* parent = nullptr);

    // Rebuilds the view completely from the model. Called by the main window after a
    // result file is opened, after each output and at the end of a calculation, and after
    // each step of a result set; the derived view calls it once at the end of its
    // constructor. Never called by the frame itself.
    void ReDraw() override = 0;

    int Kind() const { return Druh.Kind; }
    int ZavriKod() const { return ZavriPanelKod(Druh.Kind); }
    const TGrafKontext& Kontext() const { return *Kon; }

    TGraphEx* Chart() const { return Graf; }    // null for views without a 2-D chart
    QVBoxLayout* Telo() const { return TeloL; } // the view's own widgets, below the chart
    QHBoxLayout* BottomPanel() const { return Panel; }
    QPushButton* OkButton() const { return Ok; } // null for the kind without OK

    // Footer of this kind's chart, built by the report formatters (see PatickaGrafu).
    QStringList Paticka(const QString& casTuhnuti = {}) const;
    double DelkaOdlitku() const { return ::DelkaOdlitku(Kind(), Kontext()); }
    // Clears the chart's footer and adds the lines, top to bottom.
    void SetPaticka(const QStringList& lines);

    // The "Ulož obr." button of the picture views; picture gives the image to save.
    QPushButton* AddSavePictureButton(std::function<QImage()> picture);
    // Asks for the file name (the save dialog by default; empty when cancelled) and saves
    // the picture as JPEG of quality 80. False when cancelled or not written.
    bool SavePicture();
    void SetPictureNameQuery(std::function<QString()> query) { DotazNaJmeno = std::move(query); }

    // Connects the close request; always queued, so that the receiver may free the view.
    template <class Slot>
    QMetaObject::Connection ConnectZavriPanel(const QObject* receiver, Slot slot) {
        return connect(this, &TFGraf::ZavriPanel, receiver, std::move(slot), Qt::QueuedConnection);
    }

public slots:
    // OK: logs the kind's closing message, hides the view, asks for the page to be closed.
    void OkClick();

signals:
    // Close request with the kind's code. Connect it queued (ConnectZavriPanel does): the
    // receiver frees the view, which must not happen inside the view's own handler.
    void ZavriPanel(int code);

private:
    const TDruhPanelu& Druh;
    const TGrafKontext* Kon;
    TGraphEx* Graf = nullptr;
    QVBoxLayout* TeloL = nullptr;
    QHBoxLayout* Panel = nullptr;
    QPushButton* Ok = nullptr;
    std::function<QImage()> Obrazek;
    std::function<QString()> DotazNaJmeno;

    QString AskPictureName();
};
