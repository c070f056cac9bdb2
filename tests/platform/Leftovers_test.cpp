// What lets a start recognise a killed program's leftovers and leave a running one's alone:
// the mark in the names of what the program makes for itself, and the folder locks.
#include "platform/AtomicFile.h"
#include "platform/FolderLock.h"
#include "platform/HeldFolders.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fs = std::filesystem;

TEST(AtomicTemporary, OnlyTheWritersOwnNamesGiveATarget) {
    const std::pair<const char*, const char*> pripady[] = {
        {"H5.12.DAT.zorvida-Ab12Cd", "H5.12.DAT"},
        {"E.BIN.zorvida-0aZ9xY", "E.BIN"},
        {"a.zorvida-b.zorvida-XXXXXX", "a.zorvida-b"},
        {".sada.zorvida-XXXXXX", ".sada"},
        // Names users and other programs give their files.
        {"E.BIN.tmpAb12Cd", ""},
        {"photos.zip.tmp000001", ""},
        {"E.BIN.zorvida-Ab12C", ""},
        {"E.BIN.zorvida-Ab12Cde", ""},
        {"E.BIN.zorvida-Ab-2Cd", ""},
        {"E.BIN.zorvida-12-Ab12Cd", ""},
        {"E.BIN.zorvidaAb12Cd", ""},
        {"E.BIN.ZORVIDA-Ab12Cd", ""},
        {"E.BIN.zorvida-Ab12Cd.bak", ""},
        {".zorvida-Ab12Cd", ""},
        {"E.BIN", ""},
    };
    for (const auto& [name, target] : pripady)
        EXPECT_EQ(AtomicTemporaryTarget(name), target) << name;
}

TEST(AtomicTemporary, TheMarkIsThatOfTheProgram) {
    EXPECT_EQ(MarkedTemplate("E.BIN"), "E.BIN.zorvida-XXXXXX");
    EXPECT_EQ(MarkedBase(MarkedTemplate("E.BIN")), "E.BIN");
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

// The folders a program writes into: held from the first write on, so that no other
// program's start gets them exclusively; a start gets exclusively only what nobody holds.
TEST(HeldFolders, AHeldFolderIsNeverFreeForAnotherStart) {
    TTempFolder prvni, druha;
    THeldFolders drzene;
    EXPECT_TRUE(drzene.HoldExclusive(prvni.Path()));
    EXPECT_FALSE(TFolderLock(prvni.Path()).Exclusive());
    drzene.Share();
    EXPECT_FALSE(TFolderLock(prvni.Path()).Exclusive());
    EXPECT_FALSE(drzene.HoldExclusive(prvni.Path())); // held already
    drzene.Hold(druha.Path());
    drzene.Hold(druha.Path() / ".." / druha.Path().filename());
    EXPECT_TRUE(drzene.Holds(druha.Path()));
    EXPECT_FALSE(TFolderLock(druha.Path()).Exclusive());
    drzene.Hold(druha.Path() / "chybi");
    EXPECT_FALSE(drzene.Holds(druha.Path() / "chybi"));
    // Held by another program, a folder is not this start's to clean.
    THeldFolders jiny;
    EXPECT_FALSE(jiny.HoldExclusive(druha.Path()));
    EXPECT_TRUE(jiny.Holds(druha.Path()));
}
