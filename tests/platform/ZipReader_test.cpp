/*
 * Tests TZipReader on archives that ziptest::WriteZip builds in a temporary folder for each test.
 * It checks listing members in archive order, reading one into a string, extracting into the "out"
 * folder, refusing member names with folder parts, and telling an archive by its signature rather
 * than its name. Each test writes H123.zip, opens a reader on it and checks each result, along
 * with the error text where a call fails.
 */
#include "platform/ZipReader.h"

#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static counter is shared by every test of the fixture; with the process id it gives
        // each test its own folder, even when several test processes run at once.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("zorvida_zip_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // "out" is made ahead of time as the extraction target; being empty, it never shows up in
        // filesUnder.
        fs::create_directories(dir / "out");
        archive = dir / "H123.zip";
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string readRaw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every regular file under the test folder, relative to it.
    std::vector<std::string> filesUnder() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file())
                out.push_back(fs::relative(e.path(), dir).generic_string());
        // Sorting makes the comparison independent of the order the directory walk returns entries
        // in.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir, archive;
};
} // namespace

TEST_F(ZipReaderTest, ListsMembersInArchiveOrderAndReadsThem) {
    ASSERT_TRUE(ziptest::WriteZip(
        archive, {{"H123.2.DAT", "dva"}, {"H123.1.DAT", "jedna"}, {"sub/H123.3.DAT", "tri"}}));
    TZipReader zip;
    std::string error;
    ASSERT_TRUE(zip.Open(archive, &error)) << error;
    EXPECT_EQ(zip.Members(),
              (std::vector<std::string>{"H123.2.DAT", "H123.1.DAT", "sub/H123.3.DAT"}));
    std::string content;
    ASSERT_TRUE(zip.Read("H123.1.DAT", content, &error)) << error;
    EXPECT_EQ(content, "jedna");
    // A missing member fails, and content must come back empty although it still held "jedna" from
    // the read before.
    EXPECT_FALSE(zip.Read("H123.9.DAT", content, &error));
    EXPECT_TRUE(content.empty());
}

TEST_F(ZipReaderTest, ExtractsAPlainMemberIntoTheFolder) {
    const std::string big(300000, 'x'); // more than one read of the inflater
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"H123.1.DAT", big}}));
    TZipReader zip;
    ASSERT_TRUE(zip.Open(archive));
    std::string error;
    ASSERT_TRUE(zip.Extract("H123.1.DAT", dir / "out", &error)) << error;
    EXPECT_EQ(readRaw(dir / "out" / "H123.1.DAT"), big);
}

TEST_F(ZipReaderTest, MembersWithFolderPartsAreNeverWrittenAnywhere) {
    // Each name would reach outside "out" or into a sub-folder, or is no plain name: a parent
    // step, a nested path, an absolute path, a backslash, the bare "..", and a trailing newline.
    const ziptest::TMembers hostile = {{"../x.1.DAT", "a"},   {"sub/x.2.DAT", "b"},
                                       {"/tmp/x.3.DAT", "c"}, {"..\\x.4.DAT", "d"},
                                       {"..", "e"},           {"x.5.DAT\n", "f"}};
    ASSERT_TRUE(ziptest::WriteZip(archive, hostile));
    TZipReader zip;
    ASSERT_TRUE(zip.Open(archive));
    for (const auto& [name, content] : hostile) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(zip.Extract(name, dir / "out", &error));
        EXPECT_FALSE(error.empty());
    }
    // Only the archive may remain, so nothing was written even inside "out".
    EXPECT_EQ(filesUnder(), (std::vector<std::string>{"H123.zip"}));
    // Checked by content as well, since a file of that name may already exist in /tmp.
    EXPECT_FALSE(fs::exists("/tmp/x.3.DAT") && readRaw("/tmp/x.3.DAT") == "c");
}

TEST_F(ZipReaderTest, PlainFileNames) {
    EXPECT_TRUE(TZipReader::IsPlainFileName("H123.1.DAT"));
    EXPECT_TRUE(TZipReader::IsPlainFileName("a..b.1.DAT"));
    // Empty and dot-only names, either kind of separator and a control character are all refused,
    // while ".." inside a longer name is accepted.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "tab\there"})
        EXPECT_FALSE(TZipReader::IsPlainFileName(bad)) << bad;
}

TEST_F(ZipReaderTest, AFileThatIsNoArchiveIsRefused) {
    std::ofstream(archive, std::ios::binary) << "    0    0    0\n";
    TZipReader zip;
    std::string error;
    EXPECT_FALSE(zip.Open(archive, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(zip.IsOpen());
    // A file that does not exist fails to open just as a non-archive does.
    EXPECT_FALSE(zip.Open(dir / "chybi.zip", &error));
    EXPECT_FALSE(TZipReader::IsZipFile(archive));
    EXPECT_FALSE(TZipReader::IsZipFile(dir / "chybi.zip"));
}

TEST_F(ZipReaderTest, SignatureTellsAnArchiveWhateverItsName) {
    const fs::path disguised = dir / "H123.1.DAT";
    ASSERT_TRUE(ziptest::WriteZip(disguised, {{"H123.1.DAT", "x"}}));
    EXPECT_TRUE(TZipReader::IsZipFile(disguised));
    const fs::path empty = dir / "prazdny.zip";
    // These 22 bytes are only an end-of-central-directory record, signature and 18 zero bytes;
    // IsZipFile must accept it although it holds no member.
    std::ofstream(empty, std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    EXPECT_TRUE(TZipReader::IsZipFile(empty));
}
