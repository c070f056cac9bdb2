// The message list: one row per logged message (time, code, text). While it exists it is
// LogHlaseni's second output; rows are added on the GUI thread whatever thread logged. A text
// wider than its column wraps, its row as high as the lines it takes, so that the end of a
// message (a number the user needs) is never cut off. It opens with the messages logged
// before it existed (start-up), and keeps the newest MaxRows rows: a run of many hours logs
// far more, and the log file keeps them all.
#pragma once

#include <QWidget>

#include <deque>
#include <map>

class QTableWidget;

class TFListHlaseni : public QWidget {
    Q_OBJECT
public:
    explicit TFListHlaseni(QWidget* parent = nullptr);
    // Removes itself from LogHlaseni first, so later messages reach the log file only.
    ~TFListHlaseni() override;

    QTableWidget* List() const { return list_; }
    // Appends one row; GUI thread only (LogHlaseni's hook hops here by a queued call).
    void AddMessage(const QString& time, int code, const QString& text);
    // Column 2 takes the list's width minus columns 0 and 1 minus 8 pixels.
    void FitTextColumn();
    void ScrollToLast();

    // The newest rows kept; at the bound the oldest RowsDroppedAtOnce go in one step (an
    // even number, so that every row kept keeps its stripe).
    static constexpr int MaxRows = 5000;
    static constexpr int RowsDroppedAtOnce = 500;
    static_assert(RowsDroppedAtOnce % 2 == 0 && RowsDroppedAtOnce <= MaxRows);

    static constexpr int ColumnTimeWidth = 100;
    static constexpr int ColumnCodeWidth = 50;
    static constexpr int ColumnTextWidth = 620;

signals:
    // A row was added; the main window shows the text in status panel 0.
    void MessageAdded(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TRowsByWidth = std::multimap<int, long long>;

    // Fits the rows whose one-line text is wider than `sirka` (pixels of the text column).
    void FitLongRows(int sirka);
    int TextWidth(const QString& text) const;
    void DropOldestRows(int count);

    QTableWidget* list_;
    // Rows by the width of their text on one line, so that a change of the column's width
    // refits only the rows that wrap at either width. A row is known by its serial number
    // (its index plus the rows dropped before it), which a drop leaves as it is.
    TRowsByWidth rowsByWidth_;
    std::deque<TRowsByWidth::iterator> rowEntries_; // of each row, oldest first
    long long firstSerial_ = 0;
    int fittedWidth_ = 0;
};
