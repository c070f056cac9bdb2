/*
 * Tests a log writer that adds timestamped message lines and tagged header and footer blocks to a
 * file, moves a full file aside into numbered copies, and keeps lines whole when several threads
 * write at once. Each fixture test works in its own temporary folder. It uses a fixed wall clock
 * and a millisecond tick count that the test sets by hand, so timestamps compare against one
 * constant text and the test decides when the size check falls due. The helpers read the file back
 * whole and split it into lines for comparison.
 */
#include "platform/LogFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {
fs::path makeTempDir() {
    // The static counter together with the process id gives each fixture its own folder, within
    // one run and across test processes running at the same time.
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("zorvida_log_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
    return dir;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// 5 March 2024 07:08:09 local time.
std::chrono::system_clock::time_point fixedTime() {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from zero, so 124 and 2 mean 2024 and March.
    tm.tm_year = 124;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 7;
    tm.tm_min = 8;
    tm.tm_sec = 9;
    // A value of -1 lets mktime settle daylight saving, so the instant is 07:08:09 local time and
    // renders as kNow.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}
// The expected rendering of fixedTime() is 19 characters long, and the column arithmetic in the
// cases below relies on that length.
const std::string kNow = "05.03.2024 07:08:09";

class LogFileTest : public ::testing::Test {
protected:
    // Removing the whole folder also deletes any numbered copies left by roll-over.
    void TearDown() override { fs::remove_all(dir); }

    TLogFileOptions fakeClocks() {
        TLogFileOptions o;
        o.Now = [] { return fixedTime(); };
        // The lambda reads ticks on every call, so assigning ticks later in a test changes what
        // the log sees from then on.
        o.TicksMs = [this] { return ticks.load(); };
        return o;
    }
    TLogAppInfo app{"zorvida", "1.2.3", "/opt/zorvida/", {"-a", "b"}};
    // file is built from dir, so dir must stay declared above it for the member initialisation
    // order to work.
    fs::path dir = makeTempDir();
    fs::path file = dir / "zorvida.log";
    std::atomic<std::int64_t> ticks{0};
};

// As the tag cases show, {/} is an empty line, {*80*} is 80 stars, {@12} starts text at column 12
// and {80@} pads so the following text ends at column 80.
const std::vector<std::string> kStartBlock = {
    "{/}{LNumOff}{*80*}", ">>>> Start {App_name}  v {App_ver}{80@}{now}", "{@12}From : {App_path}",
    "{@12}Prms : {App_prm-}{/}"};
const std::vector<std::string> kStopBlock = {"{LNumOff}", "<<<< Stop  {App_name}{80@}{now}",
                                             "{*80*}{/}"};
} // namespace

TEST(LogFilePath, LiesBesideTheProgramWithItsName) {
    EXPECT_EQ(TLogFile::PathForProgram("/opt/zorvida/bin/zorvida"), "/opt/zorvida/bin/zorvida.log");
    EXPECT_EQ(TLogFile::PathForProgram("/opt/Zorvida.exe"), "/opt/Zorvida.log");
}

TEST_F(LogFileTest, TagsExpandToTheirColumns) {
    TLogFile log(file, app, fakeClocks());
    struct Case {
        std::string line, expected;
    };
    // Worked examples: in "ab{@12}c", 9 blanks after two characters put c at column 12. In
    // "ab{80@}{now}", 80 - 2 - 19 = 59 blanks make the timestamp end at column 80. {LNumOff}
    // expands to nothing, not even a newline, and unknown tags or unclosed braces stay as written.
    const Case cases[] = {
        {"{*80*}", std::string(80, '*') + "\n"},
        {"{@12}From : x", std::string(11, ' ') + "From : x\n"},
        {"ab{@12}c", "ab" + std::string(9, ' ') + "c\n"},
        {"ab{80@}{now}", "ab" + std::string(80 - 2 - kNow.size(), ' ') + kNow + "\n"},
        {"{App_name}|{App_ver}|{App_path}|{App_prm-}", "zorvida|1.2.3|/opt/zorvida/|-a b\n"},
        {"{/}x", "\nx\n"},
        {"x{/}", "x\n\n"},
        {"{LNumOff}", ""},
        {"{unknown} {80", "{unknown} {80\n"},
        // Columns count characters, not bytes; text too long for the column keeps one blank.
        {"čč{@4}x", "čč x\n"},
        {std::string(79, 'a') + "{80@}zz", std::string(79, 'a') + " zz\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log.ExpandTags(c.line), c.expected) << c.line;
}

TEST_F(LogFileTest, StartBlockIsAppendedToAnExistingFile) {
    // The old content must survive, and the start block's leading {/} puts an empty line after it.
    std::ofstream(file) << "stary radek\n";
    TLogFile log(file, app, fakeClocks());
    ASSERT_TRUE(log.Open()) << log.LastError();
    log.WriteBlock(kStartBlock);
    log.WriteMessage(2, "Start programu");
    log.WriteBlock(kStopBlock);
    log.Close();

    std::vector<std::string> l = lines(readAll(file));
    const std::string stars(80, '*');
    const std::string start = ">>>> Start zorvida  v 1.2.3";
    const std::string stop = "<<<< Stop  zorvida";
    // The message line is kNow, then the code in brackets, then the text. The final empty entry
    // comes from the stop block's closing {/}.
    const std::vector<std::string> expected = {
        "stary radek",
        "",
        stars,
        start + std::string(80 - start.size() - kNow.size(), ' ') + kNow,
        "           From : /opt/zorvida/",
        "           Prms : -a b",
        "",
        kNow + " [2] Start programu",
        stop + std::string(80 - stop.size() - kNow.size(), ' ') + kNow,
        stars,
        ""};
    EXPECT_EQ(l, expected);
}

TEST_F(LogFileTest, MessageTextIsWrittenAsItStands) {
    TLogFile log(file, app, fakeClocks());
    ASSERT_TRUE(log.Open());
    log.WriteMessage(801, "Adresár {now} neexistuje {/}");
    log.Close();
    EXPECT_EQ(readAll(file), kNow + " [801] Adresár {now} neexistuje {/}\n");
}

TEST_F(LogFileTest, FullFileIsKeptAndWritingGoesOnInANewOne) {
    TLogFile log(file, app, fakeClocks());
    ASSERT_TRUE(log.Open());
    const std::string text(1000, 'x');
    // 1048576 bytes is the size at which the file counts as full. The loop stops at the first
    // write that reaches it.
    while (fs::file_size(file) < 1048576)
        log.WriteMessage(1, text);
    const auto fullSize = fs::file_size(file);

    // Below 60000 ms the size is not checked, so this line still goes into the full file.
    ticks = 59999; // not yet time to look at the size
    log.WriteMessage(1, "before");
    EXPECT_FALSE(fs::exists(dir / "zorvida.1.log"));
    EXPECT_GT(fs::file_size(file), fullSize);

    // The check is now due: the full file becomes zorvida.1.log before "after" is written, so
    // "after" opens the new file.
    ticks = 60000;
    log.WriteMessage(1, "after");
    ASSERT_TRUE(fs::exists(dir / "zorvida.1.log"));
    std::string kept = readAll(dir / "zorvida.1.log");
    EXPECT_NE(kept.find("before"), std::string::npos);
    EXPECT_EQ(kept.find("after"), std::string::npos);
    EXPECT_EQ(readAll(file), kNow + " [1] after\n");

    // A second roll-over takes the next free number and keeps both old files.
    while (fs::file_size(file) < 1048576)
        log.WriteMessage(1, text);
    // Another 60000 ms have passed since the previous check, so the size is looked at again.
    ticks = 120000;
    log.WriteMessage(1, "third");
    EXPECT_TRUE(fs::exists(dir / "zorvida.1.log"));
    EXPECT_TRUE(fs::exists(dir / "zorvida.2.log"));
    EXPECT_EQ(readAll(file), kNow + " [1] third\n");
}

TEST_F(LogFileTest, FileJustBelowTheLimitIsKept) {
    TLogFileOptions o = fakeClocks();
    TLogFile log(file, app, o);
    ASSERT_TRUE(log.Open());
    const std::string line = kNow + " [1] ";
    // Worked example: the prefix is 24 characters, so 1048550 letters plus the newline end the
    // file at exactly 1048575 bytes.
    std::string text(1048575 - line.size() - 1, 'y'); // file ends one byte below the limit
    log.WriteMessage(1, text);
    ASSERT_EQ(fs::file_size(file), 1048575u);
    // The check is due, yet a file one byte under the limit is not moved.
    ticks = 60000;
    log.WriteMessage(1, "z");
    EXPECT_FALSE(fs::exists(dir / "zorvida.1.log"));
}

TEST_F(LogFileTest, OversizedFileIsRolledOverWhenOpened) {
    // The ticks are still zero, so the move seen below happens when the file is opened, not at a
    // timed check.
    std::ofstream(file) << std::string(1048576, 'o');
    TLogFile log(file, app, fakeClocks());
    ASSERT_TRUE(log.Open());
    log.WriteMessage(5, "novy");
    EXPECT_EQ(fs::file_size(dir / "zorvida.1.log"), 1048576u);
    EXPECT_EQ(readAll(file), kNow + " [5] novy\n");
}

TEST_F(LogFileTest, LinesFromSeveralThreadsAreNeverTorn) {
    TLogFile log(file, app, fakeClocks());
    ASSERT_TRUE(log.Open());
    constexpr int kThreads = 6, kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i)
                log.WriteMessage(t, "vlakno " + std::to_string(t) + " radek " + std::to_string(i) +
                                        " " + std::string(200, 'a' + t));
        });
    for (auto& th : threads)
        th.join();
    log.Close();

    // regex_match must cover the whole line, so any interleaving breaks either the fields or the
    // run of 200 letters.
    const std::regex pattern(
        R"(05\.03\.2024 07:08:09 \[(\d)\] vlakno (\d) radek (\d+) ([a-z]{200}))");
    std::set<std::string> seen;
    for (const std::string& l : lines(readAll(file))) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, pattern)) << l.substr(0, 80);
        // The code and the thread number in the text must agree, and the fill letter must belong
        // to that thread.
        EXPECT_EQ(m[1], m[2]);
        EXPECT_EQ(m[4].str(), std::string(200, static_cast<char>('a' + std::stoi(m[1]))));
        seen.insert(m[2].str() + ":" + m[3].str());
    }
    // Every pair of thread and line number must appear: 6 × 400 = 2400, with none lost.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}

TEST_F(LogFileTest, UnopenableFileReportsAnError) {
    // The folder "missing" is never created, so opening must fail.
    TLogFile log(dir / "missing" / "x.log", app, fakeClocks());
    EXPECT_FALSE(log.Open());
    EXPECT_FALSE(log.LastError().empty());
    log.WriteMessage(1, "nikam"); // dropped, no crash
    EXPECT_FALSE(log.IsOpen());
}
