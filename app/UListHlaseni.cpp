#include "app/UListHlaseni.h"

#include "model/UoDef.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {
const QColor kEvenRowColour(0xF0, 0xF0, 0xF0);

QString CasHlaseni(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}
} // namespace

TFListHlaseni::TFListHlaseni(QWidget* parent) : QWidget(parent), list_(new QTableWidget(this)) {
    setWindowTitle(QStringLiteral("Hlášení programu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setColumnCount(3);
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Čas"), QStringLiteral("Kód"), QStringLiteral("Hlášení")});
    // The time column fits a whole time stamp in the list's font.
    list_->setColumnWidth(0, std::max(ColumnTimeWidth, list_->fontMetrics().horizontalAdvance(
                                                           QStringLiteral("00.00.0000 00:00:00")) +
                                                           12));
    list_->setColumnWidth(1, ColumnCodeWidth);
    list_->setColumnWidth(2, ColumnTextWidth);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(18);
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);

    QPointer<TFListHlaseni> self(this);
    const std::vector<THeldMessage> held = ConnectMessageList([self](int code,
                                                                     const std::string& text) {
        // Taken when the message is logged, not when the GUI thread gets to it.
        QString time = CasHlaseni(std::chrono::system_clock::now());
        QString message = QString::fromStdString(text);
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self, time, code, message] {
                    if (self)
                        self->AddMessage(time, code, message);
                },
                Qt::QueuedConnection);
    });
    // The rows of the messages logged later are queued behind these.
    for (const THeldMessage& m : held)
        AddMessage(CasHlaseni(m.Time), m.Code, QString::fromStdString(m.Text));
}

TFListHlaseni::~TFListHlaseni() {
    SetMessageListSink(nullptr);
}

void TFListHlaseni::AddMessage(const QString& time, int code, const QString& text) {
    if (list_->rowCount() >= MaxRows)
        DropOldestRows(RowsDroppedAtOnce);
    int row = list_->rowCount();
    list_->insertRow(row);
    const QString cells[3] = {time, QString::number(code), text};
    for (int column = 0; column < 3; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (row % 2 == 0)
            item->setBackground(kEvenRowColour);
        list_->setItem(row, column, item);
    }
    list_->item(row, 2)->setToolTip(text);
    const int sirka = TextWidth(text);
    rowEntries_.push_back(rowsByWidth_.emplace(sirka, firstSerial_ + row));
    if (sirka > list_->columnWidth(2))
        list_->resizeRowToContents(row);
    ScrollToLast();
    emit MessageAdded(text);
}

void TFListHlaseni::FitTextColumn() {
    // What the viewport leaves (less when the vertical scroll bar shows), so that no
    // horizontal scroll bar covers the newest row.
    int width = list_->viewport()->width() - list_->columnWidth(0) - list_->columnWidth(1);
    list_->setColumnWidth(2, std::max(width, 0));
    FitLongRows(std::min(fittedWidth_, list_->columnWidth(2)));
    fittedWidth_ = list_->columnWidth(2);
}

// A row wraps when its text is wider than the column: only rows that wrapped at the old
// width or wrap at the new one change their height.
void TFListHlaseni::FitLongRows(int sirka) {
    for (auto it = rowsByWidth_.upper_bound(sirka); it != rowsByWidth_.end(); ++it)
        list_->resizeRowToContents(static_cast<int>(it->second - firstSerial_));
}

// The rows kept keep their heights and stripes; the view follows the newest row still.
void TFListHlaseni::DropOldestRows(int count) {
    count = std::min(count, list_->rowCount());
    list_->model()->removeRows(0, count);
    for (int i = 0; i < count; ++i) {
        rowsByWidth_.erase(rowEntries_.front());
        rowEntries_.pop_front();
    }
    firstSerial_ += count;
}

// The text on one line with the cell's margins.
int TFListHlaseni::TextWidth(const QString& text) const {
    return list_->fontMetrics().horizontalAdvance(text) + 8;
}

void TFListHlaseni::ScrollToLast() {
    if (list_->rowCount() == 0)
        return;
    list_->scrollToItem(list_->item(list_->rowCount() - 1, 0));
    // The scroll range of rows just inserted is laid out later: once more when it is.
    QTimer::singleShot(0, list_, [list = list_] { list->scrollToBottom(); });
}

bool TFListHlaseni::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == list_ || watched == list_->viewport()) && event->type() == QEvent::Resize) {
        FitTextColumn();
        ScrollToLast();
    }
    return QWidget::eventFilter(watched, event);
}
