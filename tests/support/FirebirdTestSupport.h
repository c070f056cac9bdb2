// Test helpers for the Firebird database code: a temporary folder per test, a new model
// database in it, and a capture of the logged messages.
#pragma once

#include "app/UdFbSchema.h"
#include "app/UdFirebirdDb.h"
#include "model/UoDef.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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
