// The messages LogHlaseni hands to the message list while a test runs. Header-only and
// free of Qt and Firebird, so the tests of every layer can use it.
#pragma once

#include "model/UoDef.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Every message logged while it lives. Solver and loader threads log too, so the list is
// guarded. It starts and ends with a fresh "last message", since equal consecutive texts
// are dropped by the message routine.
class TMessageCapture {
public:
    using TMessage = std::pair<int, std::string>;

    TMessageCapture() {
        ResetPosledniHlaseni();
        SetMessageListSink([this](int code, const std::string& text) {
            std::lock_guard lock(mutex_);
            messages_.emplace_back(code, text);
        });
    }
    ~TMessageCapture() {
        SetMessageListSink(nullptr);
        ResetPosledniHlaseni();
    }
    TMessageCapture(const TMessageCapture&) = delete;
    TMessageCapture& operator=(const TMessageCapture&) = delete;

    std::vector<TMessage> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& m : Messages())
            codes.push_back(m.first);
        return codes;
    }
    // Messages with this code (and, when given, exactly this text).
    int Count(int code) const {
        return CountIf([code](const TMessage& m) { return m.first == code; });
    }
    int Count(int code, const std::string& text) const {
        return CountIf([&](const TMessage& m) { return m.first == code && m.second == text; });
    }
    bool HasCode(int code) const { return Count(code) > 0; }
    bool Has(int code, const std::string& text) const { return Count(code, text) > 0; }
    // A message with this code whose text contains part.
    bool HasPart(int code, const std::string& part) const {
        return CountIf([&](const TMessage& m) {
                   return m.first == code && m.second.find(part) != std::string::npos;
               }) > 0;
    }
    // A message of any code whose text contains part.
    bool Mentions(const std::string& part) const {
        return CountIf([&](const TMessage& m) { return m.second.find(part) != std::string::npos; }) >
               0;
    }

private:
    template <class Pred>
    int CountIf(Pred pred) const {
        const auto all = Messages();
        return static_cast<int>(std::count_if(all.begin(), all.end(), pred));
    }

    mutable std::mutex mutex_;
    std::vector<TMessage> messages_;
};
