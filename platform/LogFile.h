// The program's log file: message lines "{now} [code] text" from any thread, and the
// start and stop blocks written in a small tag language.
//
// Tags (case-insensitive; anything else in braces is written as it stands):
//   {/}          line break; every handed-over line also ends with one, so "{/}text" starts
//                with an empty line and "text{/}" is followed by one
//   {LNumOff}    no line numbers; lines are never numbered, the tag is accepted and dropped
//                (a handed-over line that prints nothing at all writes no line)
//   {*80*}       asterisks up to column 80
//   {@12}        the following text starts at column 12 (blanks fill the gap)
//   {80@}        the following text, to the end of its line, is right-aligned to column 80;
//                when it does not fit, one blank separates it from the text before
//   {App_name}, {App_ver}, {App_path}, {App_prm-}   program name, version, folder, parameters
//   {now}        local date and time "dd.mm.yyyy hh:mm:ss"
// Columns count characters (UTF-8 code points) from 1.
//
// Size limit: the file is opened in append mode. Its size is checked when it is opened and
// then, at the first write after each check interval (60,000 ms) has passed. A file that has
// reached the limit (1,048,576 bytes) is kept: it is renamed to "<name>.<n>.log" with the
// first free n from 1 upward, and writing goes on in a new, empty "<name>.log". No old file
// is ever deleted. The clocks are injectable so that tests need not wait.
//
// LogHlaseni's file writer is a function calling WriteMessage, installed by the application
// (SetLogFileSink) and removed again before the log file is destroyed. Writes never report
// through LogHlaseni (it calls this writer under its own lock); a failed open, write or
// rename is kept in LastError().
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What the App_ tags stand for.
struct TLogAppInfo {
    std::string Name;
    std::string Version;
    std::string Path; // the program's folder, as it should appear
    std::vector<std::string> Params;
};

struct TLogFileOptions {
    std::uintmax_t SizeLimit = 1048576;
    std::int64_t CheckIntervalMs = 60000;
    // Wall clock for {now}; monotonic milliseconds for the size-check interval.
    std::function<std::chrono::system_clock::time_point()> Now;
    std::function<std::int64_t()> TicksMs;
};

class TLogFile {
public:
    TLogFile(std::filesystem::path file, TLogAppInfo app, TLogFileOptions options = {});
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // "<program folder>/<program file name without extension>.log".
    static std::filesystem::path PathForProgram(const std::filesystem::path& programFile);

    // Opens the file for appending (creating it); false with LastError() on failure.
    bool Open();
    void Close();
    bool IsOpen() const;

    // One message line "{now} [code] text"; the text is written as it stands (no tags).
    void WriteMessage(int code, const std::string& text);
    // Lines in the tag language, expanded and written together (the start and stop blocks).
    void WriteBlock(const std::vector<std::string>& lines);

    // Expands the tags of one handed-over line; the result ends with a line break.
    std::string ExpandTags(const std::string& line) const;
    std::string FormatNow() const;

    const std::filesystem::path& File() const { return file_; }
    std::string LastError() const;

private:
    bool openLocked();
    void writeLocked(const std::string& text);
    void checkSizeLocked(bool force);
    void rollOverLocked();

    std::filesystem::path file_;
    TLogAppInfo app_;
    TLogFileOptions options_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::int64_t lastCheckMs_ = 0;
    std::string lastError_;
};
