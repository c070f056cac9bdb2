// The channel table "Editace kanálů": the program's channel list in a grid, one row per
// channel under a header row. The grid takes no edits (cells can be selected and copied):
// the channels are edited and stored in the database browser. OK and Storno close it.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;
class TChannels;

// The text of column col (0..21) for channel i, as the grid shows it: integers in
// decimal, other numbers in the general format (up to 15 significant digits), "Od" and
// "Do" with two decimals, all with the display separator; column 13 (a check box) is empty.
QString TextKanalu(const TChannels& channels, int i, int col, char decSep);

class TFKanalyEd : public QDialog {
    Q_OBJECT
public:
    static constexpr int PocetSloupcu = 22;

    TFKanalyEd(const TChannels& channels, char decSep, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return Grid_; }
    QPushButton* ButtonOK() const { return ButtonOK_; }
    QPushButton* ButtonStorno() const { return ButtonStorno_; }

private:
    QTableWidget* Grid_;
    QPushButton* ButtonOK_ = nullptr;
    QPushButton* ButtonStorno_ = nullptr;
};
