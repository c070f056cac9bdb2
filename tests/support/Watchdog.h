// Ends the test program with a failure when the GUI thread has not come back in time, so a
// view that blocks on a read fails its test instead of hanging the run. Header-only and free
// of Qt, so the tests of every layer can use it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class TWatchdog {
public:
    TWatchdog(std::string what, std::chrono::seconds limit)
        : thread_([this, what = std::move(what), limit] {
              std::unique_lock lock(mutex_);
              if (cv_.wait_for(lock, limit, [this] { return done_; }))
                  return;
              std::fprintf(stderr, "FAILED: the GUI thread blocked: %s\n", what.c_str());
              std::_Exit(1);
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};
