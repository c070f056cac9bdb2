// What lets a start recognise a killed program's leftovers and leave a running one's alone:
// the names of AtomicFile's temporaries and the folder lock.
#include "platform/AtomicFile.h"
#include "platform/FolderLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

TEST(AtomicTemporary, OnlyTheWritersOwnNamesGiveATarget) {
    const std::pair<const char*, const char*> pripady[] = {
        {"H5.12.DAT.tmpAb12Cd", "H5.12.DAT"},
        {"E.BIN.tmp0aZ9xY", "E.BIN"},
        {"a.tmp.tmpXXXXXX", "a.tmp"},
        {"E.BIN.tmp", ""},
        {"E.BIN.tmpAb12C", ""},
        {"E.BIN.tmpAb12Cde", ""},
        {"E.BIN.tmpAb-2Cd", ""},
        {"E.BIN.TMPAb12Cd", ""},
        {".tmpAb12Cd", ""},
        {"E.BIN", ""},
    };
    for (const auto& [name, target] : pripady)
        EXPECT_EQ(AtomicTemporaryTarget(name), target) << name;
}

// The lock of a running program: exclusive only while no other holds the folder, shared
// once it runs, so a second start never gets it exclusively; free again when it has gone.
TEST(FolderLock, ASecondHolderNeverGetsTheFolderExclusively) {
    TTempFolder folder;
    std::optional<TFolderLock> prvni(std::in_place, folder.Path());
    ASSERT_TRUE(prvni->Exclusive());
    EXPECT_FALSE(TFolderLock(folder.Path()).Exclusive());
    prvni->Share();
    EXPECT_FALSE(prvni->Exclusive());
    TFolderLock druhy(folder.Path());
    EXPECT_FALSE(druhy.Exclusive());
    druhy.Share(); // running beside the first
    // A lock moved keeps holding.
    std::optional<TFolderLock> presunuty(std::in_place, std::move(*prvni));
    prvni.reset();
    EXPECT_FALSE(TFolderLock(folder.Path()).Exclusive());
    presunuty.reset();
    EXPECT_FALSE(TFolderLock(folder.Path()).Exclusive()); // the second still runs
    EXPECT_FALSE(TFolderLock(folder.Path() / "chybi").Exclusive());
}

TEST(FolderLock, AFolderNobodyHoldsAnyMoreIsFree) {
    TTempFolder folder;
    {
        TFolderLock drive(folder.Path());
        drive.Share();
    }
    EXPECT_TRUE(TFolderLock(folder.Path()).Exclusive());
}
