// What lets a start recognise a killed program's leftovers and leave a running one's alone:
// the name and the mark of what the program makes for itself, and the folder locks.
#include "platform/AtomicFile.h"
#include "platform/FolderLock.h"
#include "platform/HeldFolders.h"
#include "platform/ZipArchive.h"

#include "support/TempFolder.h"
#include "support/UserXattrs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool CarriesTheMark(const fs::path& entry) {
    char value[64];
    return ::lgetxattr(entry.c_str(), "user.zorvida", value, sizeof value) >= 0;
}
} // namespace

// What the program makes for itself is known by its name and its mark together: the same
// names made by anyone else, and links to the program's own, are not its own.
TEST(MarkedTemporary, OnlyWhatTheProgramMadeIsItsOwn) {
    SKIP_WITHOUT_USER_XATTRS();
    TTempFolder folder;
    const auto vlastni = [&](const std::string& base, bool slozka) {
        std::string cesta = (folder.Path() / MarkedTemplate(base)).string();
        if (slozka) {
            EXPECT_TRUE(CreateMarkedFolder(cesta)) << cesta;
        } else {
            const int fd = CreateMarkedFile(cesta);
            EXPECT_GE(fd, 0) << cesta;
            ::close(fd);
        }
        return fs::path(cesta);
    };
    for (const char* base : {"H5.12.DAT", "E.BIN", "Zorvida.ini", "a.zorvida-b", "H5.zip.jrn"}) {
        const fs::path p = vlastni(base, false);
        EXPECT_EQ(p.filename().string().size(), std::string(base).size() + MarkedTail);
        EXPECT_EQ(MarkedBase(p), base) << p;
    }
    EXPECT_EQ(MarkedBase(vlastni(".sada", true)), ".sada");

    const char* cizi[] = {
        // The mark and six letters or digits, as users name their copies.
        "Zorvida.ini.zorvida-backup", "H5.CSV.zorvida-export", "H5.CSV.zorvida-copy01",
        "notes.zorvida-before", "photo.jpg.zorvida-2024ab", "E.BIN.zorvida-Ab12Cd",
        // Names no temporary of the program has.
        "E.BIN.tmpAb12Cd", "photos.zip.tmp000001", "E.BIN.zorvida-Ab12C", "E.BIN.zorvida-Ab12Cde",
        "E.BIN.zorvida-Ab-2Cd", "E.BIN.zorvida-12-Ab12Cd", "E.BIN.zorvidaAb12Cd",
        "E.BIN.ZORVIDA-Ab12Cd", "E.BIN.zorvida-Ab12Cd.bak", ".zorvida-Ab12Cd", "E.BIN"};
    for (const char* name : cizi) {
        std::ofstream(folder.Path() / name) << "cizi";
        EXPECT_EQ(MarkedBase(folder.Path() / name), "") << name;
    }
    for (const char* name : {".sada.zorvida-backup", ".sada.zorvida-Ab12Cd"}) {
        fs::create_directory(folder.Path() / name);
        EXPECT_EQ(MarkedBase(folder.Path() / name), "") << name;
    }
    // A name given by the program to something it did not make.
    const fs::path odkaz = folder.Path() / "E.BIN.zorvida-Link01";
    fs::create_symlink(vlastni("E.BIN", false), odkaz);
    EXPECT_EQ(MarkedBase(odkaz), "");
    EXPECT_EQ(MarkedBase(folder.Path() / "chybi.zorvida-Ab12Cd"), "");
}

TEST(MarkedTemporary, TheMarkIsThatOfTheProgram) {
    EXPECT_EQ(MarkedTemplate("E.BIN"), "E.BIN.zorvida-XXXXXX");
    EXPECT_EQ(MarkedTemplate("").size(), MarkedTail);
}

// A whole write leaves no temporary beside its file.
TEST(MarkedTemporary, AWholeWriteLeavesNothingBeside) {
    TTempFolder folder;
    ASSERT_TRUE(WriteFileAtomic(folder.Path() / "E.BIN", "obsah"));
    bool existuje = false;
    ASSERT_TRUE(CreateFileOnce(folder.Path() / "H5.CSV", "hlavicka\n", existuje));
    ASSERT_TRUE(CanCreateFilesIn(folder.Path()));
    std::vector<std::string> jmena;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        jmena.push_back(e.path().filename().string());
    std::sort(jmena.begin(), jmena.end());
    EXPECT_EQ(jmena, (std::vector<std::string>{"E.BIN", "H5.CSV"}));
}

// A file the program has finished carries nothing that tells it from a user's file, so a
// copy of it that keeps its attributes is never taken for a leftover; whatever writes it.
TEST(MarkedTemporary, AFinishedFileCarriesNoMark) {
    SKIP_WITHOUT_USER_XATTRS();
    TTempFolder folder;
    struct TZapis {
        const char* Soubor;
        std::function<bool(const fs::path&)> Zapis;
    };
    const TZapis zapisy[] = {
        {"Zorvida.ini", [](const fs::path& p) { return WriteFileAtomic(p, "[INI]\n", 0600); }},
        {"H5.CSV",
         [](const fs::path& p) {
             bool existuje = false;
             return CreateFileOnce(p, "a;b;\n", existuje);
         }},
        {"H5.zip",
         [&](const fs::path& p) {
             const fs::path dat = folder.Path() / "H5.1.DAT";
             return WriteFileAtomic(dat, "vysledek") && MoveToZip(p, dat);
         }},
        {"E.BIN", [](const fs::path& p) { return WriteFileAtomic(p, std::string(12, '\0')); }},
    };
    for (const TZapis& z : zapisy) {
        const fs::path p = folder.Path() / z.Soubor;
        ASSERT_TRUE(z.Zapis(p)) << p;
        EXPECT_FALSE(CarriesTheMark(p)) << p;
    }
    // A folder made for the program alone is marked under the program's name, and nothing
    // stays beside it.
    std::string sada = (folder.Path() / MarkedTemplate(".sada")).string();
    ASSERT_TRUE(CreateMarkedFolder(sada));
    EXPECT_EQ(MarkedBase(sada), ".sada");
    std::size_t slozek = 0;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        slozek += e.is_directory();
    EXPECT_EQ(slozek, 1u);
}

// A finished file an earlier version left marked loses the mark; the program's
// temporaries and what is no plain file keep what they have.
TEST(MarkedTemporary, AnEarlierVersionsFinishedFileLosesTheMark) {
    SKIP_WITHOUT_USER_XATTRS();
    TTempFolder folder;
    const auto oznaceny = [&](const std::string& base) {
        std::string cesta = (folder.Path() / MarkedTemplate(base)).string();
        const int fd = CreateMarkedFile(cesta);
        EXPECT_GE(fd, 0) << cesta;
        ::close(fd);
        return fs::path(cesta);
    };
    const fs::path archiv = folder.Path() / "500001.zip";
    fs::rename(oznaceny("500001.zip"), archiv); // as an earlier version finished it
    ASSERT_TRUE(CarriesTheMark(archiv));
    EXPECT_TRUE(UnmarkFinished(archiv));
    EXPECT_FALSE(CarriesTheMark(archiv));
    EXPECT_FALSE(UnmarkFinished(archiv));
    const fs::path docasny = oznaceny("E.BIN");
    EXPECT_FALSE(UnmarkFinished(docasny));
    EXPECT_TRUE(CarriesTheMark(docasny));
    std::string sada = (folder.Path() / MarkedTemplate(".sada")).string();
    ASSERT_TRUE(CreateMarkedFolder(sada));
    const fs::path slozka = folder.Path() / "slozka";
    fs::rename(sada, slozka);
    EXPECT_FALSE(UnmarkFinished(slozka));
    EXPECT_TRUE(CarriesTheMark(slozka));
}

// Where the folder keeps the mark, the program says nothing about it; a folder where no
// file can be made is not one that refuses marks.
TEST(MarkedTemporary, AFolderThatKeepsMarksIsNotReported) {
    TTempFolder folder;
    EXPECT_EQ(FolderRefusesMarks(folder.Path()), !TempFolderKeepsUserXattrs());
    EXPECT_FALSE(FolderRefusesMarks(folder.Path() / "chybi"));
    EXPECT_TRUE(fs::is_empty(folder.Path()));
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

// The folders a program writes into: held while it writes there, so that no other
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
