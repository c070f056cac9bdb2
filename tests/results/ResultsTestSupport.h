// Small helpers of the result-view tests: a temporary folder, file contents, mouse
// events sent straight to a widget, and the messages logged while a test runs.
#pragma once

#include "model/UoDef.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace restest {

// A temporary folder with the Qt file names and the sorted listing the view tests ask for.
struct TempDir : TTempFolder {
    TempDir() : TTempFolder("results") {}
    QString File(const std::string& name) const {
        return QString::fromStdString((Path() / name).string());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline std::string ReadAll(const QString& file) { return ReadFileBytes(file.toStdString()); }

inline void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void Click(QWidget* w, QPointF pos) {
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

inline void Drag(QWidget* w, QPointF from, QPointF to) {
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace restest
