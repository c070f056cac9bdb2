// Test helpers for the Firebird database code: a temporary folder per test, a new model
// database in it, and a capture of the logged messages.
#pragma once

#include "app/UdFbSchema.h"
#include "app/UdFirebirdDb.h"
#include "model/UoDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// A folder under the system temporary folder, removed with everything in it.
class TTempFolder {
public:
    TTempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("zorvida-db-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every message logged while it lives.
class TMessageCapture {
public:
    TMessageCapture() {
        ResetPosledniHlaseni();
        SetMessageListSink(
            [this](int code, const std::string& text) { messages_.emplace_back(code, text); });
    }
    ~TMessageCapture() { SetMessageListSink(nullptr); }
    TMessageCapture(const TMessageCapture&) = delete;
    TMessageCapture& operator=(const TMessageCapture&) = delete;

    const std::vector<std::pair<int, std::string>>& Messages() const { return messages_; }
    bool Has(int code, const std::string& text) const {
        return std::find(messages_.begin(), messages_.end(), std::make_pair(code, text)) !=
               messages_.end();
    }
    bool HasCode(int code) const {
        return std::any_of(messages_.begin(), messages_.end(),
                           [code](const auto& m) { return m.first == code; });
    }
    bool Mentions(const std::string& part) const {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const auto& m) { return m.second.find(part) != std::string::npos; });
    }

private:
    std::vector<std::pair<int, std::string>> messages_;
};

// The embedded engine's lock folder of the whole test process: it must outlive the
// per-test folders, so it is set before any module sets one of its own.
inline void UseProcessLockFolder() {
    static TTempFolder folder;
    EnsureFirebirdLockFolder(folder.Path());
}

// Creates a new model database (embedded engine) in folder; fails the test when it cannot.
inline TFbConnection NewModelDatabase(const std::filesystem::path& folder,
                                      const std::string& name = "model.fdb") {
    UseProcessLockFolder();
    TFbConnection conn{(folder / name).string(), "SYSDBA", ""};
    std::string error;
    EXPECT_TRUE(CreateFirebirdDatabase(conn, SplitSqlScript(ModelSchemaScript()), error)) << error;
    return conn;
}
