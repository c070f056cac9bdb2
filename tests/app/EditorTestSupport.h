// The preparation editors' tests: a program folder with the model database of the demo
// casting case, the global data module loaded from it, and readers of its rows.
#pragma once

#include "AppTestSupport.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "support/FirebirdTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseProcessLockFolder();
        global = std::make_unique<TDataGlobal>(folder.Path(), "zorvida");
        module = ConnectModelDatabase(*global);
        ASSERT_TRUE(module->Connected());
    }
    void TearDown() override {
        module.reset();
        global.reset();
    }
    // The rows of a table as stored now, in ID order.
    TDbRows Rows(const std::string& table) {
        TDbRows rows;
        std::string error;
        EXPECT_TRUE(module->Db().SelectAll(table, "ID", rows, error)) << error;
        return rows;
    }

    apptest::TempFolder folder;
    std::unique_ptr<TDataGlobal> global;
    std::shared_ptr<TDMFIB> module;
    apptest::MessageCapture messages;
};
