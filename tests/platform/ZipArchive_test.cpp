// The heat's archive: files moved in one after another, an entry replaced by a file of the
// same name, a failing add that leaves the old archive and no temporary file behind, and
// appends cut off at every stage (by fault injection and by kill -9) that the next open
// rolls back to the members completed before.
#include "platform/ZipArchive.h"
#include "support/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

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

// Large members are packed in rounds, each split into parts packed at once: the parts and
// rounds must join into one stream with the file's CRC, whatever the size: empty, several
// parts, exactly one round (the end then comes in a round of its own), more than one round.
TEST_F(ZipArchiveTest, MembersOfEverySizeReadBackWhole) {
    const fs::path zip = dir_ / "velke.zip";
    std::mt19937 random(3);
    std::uniform_int_distribution<int> teplota(8000, 15500);
    const std::size_t kolo = 8u << 20;
    std::vector<std::pair<std::string, std::string>> members;
    for (std::size_t size : {std::size_t{0}, std::size_t{1} << 20 | 3, kolo, kolo + 300000}) {
        std::string text;
        while (text.size() < size) {
            const int t = teplota(random);
            text += "  " + std::to_string(t / 10) + "." + std::to_string(t % 10);
        }
        text.resize(size);
        members.emplace_back("h." + std::to_string(members.size() + 1) + ".DAT", text);
        ASSERT_TRUE(MoveToZip(zip, Write(members.back().first, text)));
    }
    for (const auto& [name, text] : members) {
        std::string content;
        ASSERT_TRUE(ziptest::ZipReadEntry(zip, name, content)) << name;
        EXPECT_TRUE(content == text) << name << ": " << content.size() << " of " << text.size();
    }
    EXPECT_LT(fs::file_size(zip), (2 * kolo + (1u << 20)) / 2) << "packed, not stored";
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

// Bytes that deflate can hardly shrink, so that the member's data spans many offsets.
std::string Sum(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string text(n, '\0');
    for (char& ch : text)
        ch = static_cast<char>(gen() & 0xFF);
    return text;
}

// libzip's own consistency check of the whole archive.
bool Consistent(const fs::path& zip) {
    int code = 0;
    zip_t* za = zip_open(zip.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        return false;
    zip_discard(za);
    return true;
}

// An archive written by libzip (as by earlier versions of the program) is appended to in
// place: the earlier members keep their bytes, and libzip reads the result as consistent.
TEST_F(ZipArchiveTest, AnArchiveWrittenByLibzipIsAppendedInPlace) {
    const fs::path zip = dir_ / "h.zip";
    ASSERT_TRUE(ziptest::WriteZip(zip, {{"h.1.DAT", "one"}, {"h.2.DAT", std::string(9000, 'x')}}));
    const std::uint64_t before = fs::file_size(zip);
    ASSERT_TRUE(MoveToZip(zip, Write("h.3.DAT", Sum(5000, 3))));
    EXPECT_TRUE(Consistent(zip));
    EXPECT_GT(fs::file_size(zip), before + 5000);
    std::vector<std::string> names;
    ASSERT_TRUE(ZipEntries(zip, names));
    EXPECT_EQ(names, (std::vector<std::string>{"h.1.DAT", "h.2.DAT", "h.3.DAT"}));
    std::string content;
    ASSERT_TRUE(ziptest::ZipReadEntry(zip, "h.3.DAT", content));
    EXPECT_EQ(content, Sum(5000, 3));
    ASSERT_TRUE(ziptest::ZipReadEntry(zip, "h.2.DAT", content));
    EXPECT_EQ(content, std::string(9000, 'x'));
    EXPECT_TRUE(Leftovers({"h.zip"}).empty());
}

// An append cut off after any number of bytes (header, data, directory, end record) leaves
// its journal; the next open puts the archive back byte for byte, and the next append
// completes. Cut-offs while a new archive gets its first member leave it empty.
TEST_F(ZipArchiveTest, AnAppendCutOffAnywhereIsRolledBackByTheNextOpen) {
    const fs::path base = dir_ / "base.zip";
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(MoveToZip(base, Write("h." + std::to_string(n) + ".DAT", Sum(3000, n))));
    const std::string original = ReadBytes(base);
    const fs::path file = Write("h.4.DAT", Sum(20000, 4));
    const std::vector<std::string> earlier{"h.1.DAT", "h.2.DAT", "h.3.DAT"};

    // A cut of the given bytes into the append to a copy of base (or to a new archive);
    // true when the append was complete before the cut.
    auto cutAppend = [&](bool nova, std::uint64_t cut) {
        const fs::path zip = dir_ / "h.zip";
        fs::remove(zip);
        if (!nova)
            fs::copy_file(base, zip);
        const TZipPreruseni kill{cut};
        std::string error;
        if (AddToZip(zip, file, &error, &kill)) {
            EXPECT_TRUE(Consistent(zip));
            return true;
        }
        EXPECT_TRUE(fs::exists(ZurnalZip(zip))) << cut;
        EXPECT_TRUE(ObnovZip(zip, &error)) << error;
        EXPECT_FALSE(fs::exists(ZurnalZip(zip)));
        std::vector<std::string> names;
        EXPECT_TRUE(ZipEntries(zip, names));
        EXPECT_EQ(names, nova ? std::vector<std::string>{} : earlier) << cut;
        if (!nova) {
            EXPECT_EQ(ReadBytes(zip), original) << cut;
        }
        EXPECT_TRUE(AddToZip(zip, file, &error)) << error;
        std::string content;
        EXPECT_TRUE(ziptest::ZipReadEntry(zip, "h.4.DAT", content));
        EXPECT_EQ(content, Sum(20000, 4));
        return false;
    };
    // Every byte of the local header, then through the data in long strides, then every
    // few bytes of the rewritten header, the directory and the end record.
    std::uint64_t cut = 0;
    for (; cut < 40; ++cut)
        ASSERT_FALSE(cutAppend(false, cut));
    for (; cut < 20000; cut += 1499)
        ASSERT_FALSE(cutAppend(false, cut));
    while (!cutAppend(false, cut) && cut < 30000)
        cut += 7;
    EXPECT_LT(cut, 30000u); // the append completed within the bytes it needs
    for (std::uint64_t c : {0u, 1u, 31u, 5000u, 20100u})
        EXPECT_FALSE(cutAppend(true, c));
    EXPECT_TRUE(Leftovers({"base.zip", "h.zip", "h.4.DAT"}).empty());
}

// A process appending one member after another is killed (SIGKILL) at random moments; each
// time the archive opens with every member whose append had been reported complete.
TEST_F(ZipArchiveTest, AKilledAppenderLeavesEveryCompletedMember) {
    const fs::path zip = dir_ / "h.zip";
    std::mt19937 gen(18);
    int done = 0;
    for (int round = 0; round < 8; ++round) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipefd[0]);
            for (int n = done + 1;; ++n) {
                const fs::path f = dir_ / ("h." + std::to_string(n) + ".DAT");
                std::ofstream(f, std::ios::binary) << Sum(60000, static_cast<unsigned>(n));
                if (!MoveToZip(zip, f))
                    ::_exit(1);
                if (::write(pipefd[1], &n, sizeof n) != sizeof n)
                    ::_exit(1);
            }
        }
        ::close(pipefd[1]);
        // The kill comes at a random moment after the round's first append is complete, so
        // that every round appends something however slow the machine is.
        int first = 0;
        if (::read(pipefd[0], &first, sizeof first) == sizeof first)
            done = std::max(done, first);
        ::usleep(static_cast<useconds_t>(50000 + gen() % 350000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;
        int n = 0;
        while (::read(pipefd[0], &n, sizeof n) == sizeof n)
            done = std::max(done, n);
        ::close(pipefd[0]);

        std::string error;
        if (done == 0 && !fs::exists(zip))
            continue; // killed before the archive was created
        std::vector<std::string> names;
        ASSERT_TRUE(ZipEntries(zip, names, &error)) << "round " << round << ": " << error;
        ASSERT_GE(static_cast<int>(names.size()), done);
        for (int m = 1; m <= done; ++m)
            EXPECT_EQ(names[static_cast<std::size_t>(m - 1)], "h." + std::to_string(m) + ".DAT");
        EXPECT_TRUE(Consistent(zip));
        done = static_cast<int>(names.size()); // a member completed but not yet reported
        std::string content;
        if (!names.empty()) {
            ASSERT_TRUE(ziptest::ZipReadEntry(zip, names.back(), content));
            EXPECT_EQ(content.size(), 60000u);
        }
    }
    EXPECT_GT(done, 0);
}

} // namespace
