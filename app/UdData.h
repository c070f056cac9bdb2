// The results-database module: its own connection, opened at start-up and closed at exit.
// Start-up goes on when it cannot connect.
#pragma once

#include "app/UdFirebirdDb.h"

#include <filesystem>

class TDMData {
public:
    // tmpDir: the temporary folder of the settings (lock folder of the embedded engine).
    explicit TDMData(std::filesystem::path tmpDir);
    ~TDMData();
    TDMData(const TDMData&) = delete;
    TDMData& operator=(const TDMData&) = delete;

    // (Re)connects with the results-database settings values; failures are logged only.
    void Connect(const TFbConnection& conn);
    void Disconnect();
    bool Connected() const { return connected_; }

private:
    std::filesystem::path tmpDir_;
    TFirebirdDb db_;
    bool connected_ = false;
};
