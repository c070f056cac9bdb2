// The heat's archive: files moved in one after another, an entry replaced by a file of the
// same name, and a failing add that leaves the old archive and no temporary file behind.
#include "platform/ZipArchive.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("zorvida_zip_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::string ReadBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Files of the folder other than the archive and the named ones.
    std::vector<std::string> Leftovers(const std::vector<std::string>& expected) {
        std::vector<std::string> rest;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), n) == expected.end())
                rest.push_back(n);
        }
        return rest;
    }

    fs::path dir_;
};

TEST_F(ZipArchiveTest, FilesAreMovedIntoANewThenAnExistingArchive) {
    const fs::path zip = dir_ / "500001.zip";
    const std::string first(50000, 'a'), second = "  1523.5  999.9\n";
    ASSERT_TRUE(MoveToZip(zip, Write("500001.6.DAT", first)));
    ASSERT_TRUE(MoveToZip(zip, Write("500001.12.DAT", second)));

    EXPECT_FALSE(fs::exists(dir_ / "500001.6.DAT"));
    EXPECT_FALSE(fs::exists(dir_ / "500001.12.DAT"));
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(zip, names));
    EXPECT_EQ(names, (std::vector<std::string>{"500001.6.DAT", "500001.12.DAT"}));
    std::string content;
    ASSERT_TRUE(ziptest::ZipReadEntry(zip, "500001.6.DAT", content));
    EXPECT_EQ(content, first);
    ASSERT_TRUE(ziptest::ZipReadEntry(zip, "500001.12.DAT", content));
    EXPECT_EQ(content, second);
    // Deflated: 50000 equal bytes take far less room.
    EXPECT_LT(fs::file_size(zip), 5000u);
    EXPECT_TRUE(Leftovers({"500001.zip"}).empty());
}

TEST_F(ZipArchiveTest, AFileOfTheSameNameReplacesItsEntry) {
    const fs::path zip = dir_ / "h.zip";
    ASSERT_TRUE(MoveToZip(zip, Write("h.1.DAT", "old")));
    ASSERT_TRUE(MoveToZip(zip, Write("h.1.DAT", "new")));
    std::vector<std::string> names;
    ASSERT_TRUE(ziptest::ZipEntries(zip, names));
    EXPECT_EQ(names, std::vector<std::string>{"h.1.DAT"});
    std::string content;
    ASSERT_TRUE(ziptest::ZipReadEntry(zip, "h.1.DAT", content));
    EXPECT_EQ(content, "new");
}

TEST_F(ZipArchiveTest, AFailedAddLeavesTheOldArchiveAndTheFile) {
    const fs::path zip = dir_ / "h.zip";
    ASSERT_TRUE(MoveToZip(zip, Write("h.1.DAT", "one")));
    const std::string before = ReadBytes(zip);

    std::string error;
    EXPECT_FALSE(MoveToZip(zip, dir_ / "missing.DAT", &error));
    EXPECT_NE(error.find("missing.DAT"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(zip), before);

    // An archive that is not one: the add fails, the bytes and the result file stay.
    const fs::path broken = Write("broken.zip", "this is not a zip archive at all");
    const fs::path file = Write("h.2.DAT", "two");
    EXPECT_FALSE(MoveToZip(broken, file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(broken), "this is not a zip archive at all");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(Leftovers({"h.zip", "broken.zip", "h.2.DAT"}).empty());
}

TEST_F(ZipArchiveTest, AnArchiveInAMissingFolderFailsCleanly) {
    const fs::path file = Write("h.1.DAT", "x");
    std::string error;
    EXPECT_FALSE(MoveToZip(dir_ / "no" / "such" / "h.zip", file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::exists(file));
}

} // namespace
