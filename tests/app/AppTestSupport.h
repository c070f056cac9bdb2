// Small helpers of the app tests: temporary program folders, file text, event waits.
#pragma once

#include "model/UoDef.h"
#include "platform/AtomicFile.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace apptest {

// The shared helpers under the names the app tests know.
using TempFolder = ::TTempFolder;
using MessageCapture = ::TMessageCapture;

inline std::string ReadText(const std::filesystem::path& file) { return ReadFileBytes(file); }

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Position of the first line containing the text, or -1.
inline int FindLine(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos)
            return i;
    return -1;
}

// Processes events until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Posted messages to the main window, and the redraw of the views they queue, done.
template <class Main> void Drain(Main& main) {
    for (int n = 0; n < 2000; ++n) {
        QCoreApplication::processEvents();
        if (!main.RefreshPending())
            break;
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
}

// What a write of target cut off (or still under way) leaves beside it: the writer's
// marked temporary.
inline std::filesystem::path DocasnyZapisu(const std::filesystem::path& target) {
    std::string name =
        (target.parent_path() / MarkedTemplate(target.filename().string())).string();
    const int fd = CreateMarkedFile(name);
    EXPECT_GE(fd, 0) << name;
    ::close(fd);
    return name;
}

} // namespace apptest
