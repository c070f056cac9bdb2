/*
 * Writes the program's log through one append-mode descriptor guarded by a mutex. WriteMessage and
 * WriteBlock each take the lock, run the interval-limited size check and hand one complete string
 * to writeLocked, so their output never interleaves. WriteBlock first expands each line with
 * ExpandTags, which feeds copied characters and tag results into a TLineBuilder that tracks the
 * current column and settles right alignment only once the line is complete. The size check may
 * roll the file over, renaming it and reopening a fresh file under the same name. Failed opens,
 * writes and renames are kept in lastError_ rather than reported.
 */
#include "platform/LogFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Counts characters from byte offset from by skipping UTF-8 continuation bytes (10xxxxxx); "aé" is
// three bytes but two characters.
std::size_t codePoints(const std::string& s, std::size_t from) {
    std::size_t n = 0;
    for (std::size_t i = from; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A whole decimal number of at most four digits (columns), or -1.
int column(const std::string& digits) {
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(digits);
}

// Builds the expanded text of one handed-over line, keeping track of the current column.
class TLineBuilder {
public:
    void Append(const std::string& text) { out_ += text; }
    std::size_t Column() const { return codePoints(out_, lineStart_); }
    // Pads with c until the line holds col characters; "{*80*}" after 5 characters appends 75
    // asterisks, and nothing when the line is already that long.
    void FillTo(std::size_t col, char c) {
        if (Column() < col)
            out_.append(col - Column(), c);
    }
    // Only one right alignment is pending per line: an earlier one is settled first, then the
    // current byte offset is remembered as the place where blanks go once the line's full width is
    // known.
    void AlignRightTo(std::size_t col) {
        applyAlign();
        alignPos_ = out_.size();
        alignCol_ = col;
    }
    void EndLine() {
        applyAlign();
        out_ += '\n';
        lineStart_ = out_.size();
    }
    // The expanded text; a line made only of tags that print nothing gives no line at all.
    std::string Finish() {
        if (out_.empty() && alignPos_ == std::string::npos)
            return {};
        EndLine();
        return out_;
    }

private:
    // Inserts blanks at the remembered offset so the whole line reaches alignCol_: "abc" + {10@} +
    // "xy" is five wide, so five blanks go after "abc". A line already too wide gets one
    // separating blank, but none when the aligned text starts the line.
    void applyAlign() {
        if (alignPos_ == std::string::npos)
            return;
        std::size_t width = codePoints(out_, lineStart_);
        std::size_t pad = width < alignCol_ ? alignCol_ - width : 0;
        if (pad == 0 && alignPos_ > lineStart_)
            pad = 1;
        out_.insert(alignPos_, pad, ' ');
        alignPos_ = std::string::npos;
    }

    std::string out_;
    std::size_t lineStart_ = 0;
    std::size_t alignPos_ = std::string::npos;
    std::size_t alignCol_ = 0;
};

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& p : parts)
        s += (s.empty() ? "" : " ") + p;
    return s;
}
} // namespace

// Missing clocks are replaced by the real ones, so later code calls Now and TicksMs without
// checking them.
TLogFile::TLogFile(std::filesystem::path file, TLogAppInfo app, TLogFileOptions options)
    : file_(std::move(file)), app_(std::move(app)), options_(std::move(options)) {
    if (!options_.Now)
        options_.Now = [] { return std::chrono::system_clock::now(); };
    if (!options_.TicksMs)
        options_.TicksMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

TLogFile::~TLogFile() {
    Close();
}

// For "/opt/app/prog.bin" this gives "/opt/app/prog.log".
std::filesystem::path TLogFile::PathForProgram(const std::filesystem::path& programFile) {
    return programFile.parent_path() / (programFile.stem().string() + ".log");
}

// A file already over the limit is rolled over at once by the forced check; fd_ is read again
// because a rollover that fails to reopen leaves the file closed.
bool TLogFile::Open() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0)
        return true;
    if (!openLocked())
        return false;
    checkSizeLocked(true);
    return fd_ >= 0;
}

bool TLogFile::openLocked() {
    // O_APPEND puts every write at the current end of the file; O_CLOEXEC keeps the descriptor out
    // of programs started with exec.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        lastError_ = "nelze otevřít " + file_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void TLogFile::Close() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool TLogFile::IsOpen() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

std::string TLogFile::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::string TLogFile::FormatNow() const {
    std::time_t t = std::chrono::system_clock::to_time_t(options_.Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string TLogFile::ExpandTags(const std::string& line) const {
    TLineBuilder b;
    std::size_t i = 0;
    while (i < line.size()) {
        // Only a '{' with a later '}' can start a tag; any other byte, including a '{' that is
        // never closed, is copied as it stands.
        std::size_t close = line[i] == '{' ? line.find('}', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            b.Append(std::string(1, line[i++]));
            continue;
        }
        const std::string tag = line.substr(i + 1, close - i - 1);
        const std::string low = lower(tag);
        const bool stars = tag.size() > 2 && tag.front() == '*' && tag.back() == '*';
        const bool at = tag.size() > 1 && tag.front() == '@';
        const bool right = tag.size() > 1 && tag.back() == '@';
        // The first matching test wins. {@n} fills to n-1 because columns count from 1, which is
        // why {@0} is no tag; {*n*} fills through column n itself.
        if (low == "/")
            b.EndLine();
        else if (low == "lnumoff")
            ;
        else if (low == "now")
            b.Append(FormatNow());
        else if (low == "app_name")
            b.Append(app_.Name);
        else if (low == "app_ver")
            b.Append(app_.Version);
        else if (low == "app_path")
            b.Append(app_.Path);
        else if (low == "app_prm-")
            b.Append(joined(app_.Params));
        else if (stars && column(tag.substr(1, tag.size() - 2)) >= 0)
            b.FillTo(static_cast<std::size_t>(column(tag.substr(1, tag.size() - 2))), '*');
        else if (at && column(tag.substr(1)) > 0)
            b.FillTo(static_cast<std::size_t>(column(tag.substr(1)) - 1), ' ');
        else if (right && column(tag.substr(0, tag.size() - 1)) >= 0)
            b.AlignRightTo(static_cast<std::size_t>(column(tag.substr(0, tag.size() - 1))));
        else {
            // An unknown tag copies only its '{' and rescans from the next character, so a tag
            // inside it still expands: "{x{now}" gives "{x" and the time.
            b.Append("{");
            ++i;
            continue;
        }
        i = close + 1;
    }
    return b.Finish();
}

void TLogFile::WriteMessage(int code, const std::string& text) {
    std::lock_guard lock(mutex_);
    checkSizeLocked(false);
    writeLocked(FormatNow() + " [" + std::to_string(code) + "] " + text + "\n");
}

void TLogFile::WriteBlock(const std::vector<std::string>& lines) {
    // Expansion runs before the lock is taken; the whole block then goes out in one locked write,
    // so no message from another thread lands inside it.
    std::string text;
    for (const std::string& line : lines)
        text += ExpandTags(line);
    std::lock_guard lock(mutex_);
    checkSizeLocked(false);
    writeLocked(text);
}

void TLogFile::writeLocked(const std::string& text) {
    // Text written while the file is closed is dropped without an error.
    if (fd_ < 0)
        return;
    const char* p = text.data();
    std::size_t left = text.size();
    // Loops because write may store only part of the text; an interrupted call is retried, while a
    // zero or failing one records the error and drops the rest.
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            lastError_ = "nelze zapsat do " + file_.string() + ": " + std::strerror(errno);
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void TLogFile::checkSizeLocked(bool force) {
    if (fd_ < 0)
        return;
    const std::int64_t now = options_.TicksMs();
    // Between checks only the clock is read: with a 60,000 ms interval and the last check at 1,000
    // ms, writes before 61,000 ms skip fstat.
    if (!force && now - lastCheckMs_ < options_.CheckIntervalMs)
        return;
    lastCheckMs_ = now;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) >= options_.SizeLimit)
        rollOverLocked();
}

// Keeps the full file under the first free numbered name and goes on in a new one.
void TLogFile::rollOverLocked() {
    std::error_code ec;
    std::filesystem::path kept;
    // Probes prog.1.log, prog.2.log and so on, taking the first that does not exist; with 1 and 2
    // present the full file becomes prog.3.log.
    for (int n = 1;; ++n) {
        kept = file_.parent_path() /
               (file_.stem().string() + "." + std::to_string(n) + file_.extension().string());
        if (!std::filesystem::exists(kept, ec))
            break;
    }
    // Renaming leaves the open descriptor on the renamed file, so the rename comes first; if it
    // fails the descriptor stays open and writing goes on in the full file.
    std::filesystem::rename(file_, kept, ec);
    if (ec) {
        lastError_ = "nelze přejmenovat " + file_.string() + ": " + ec.message();
        return;
    }
    ::close(fd_);
    fd_ = -1;
    // A failed reopen leaves fd_ at -1, so later writes are dropped until Open succeeds again.
    openLocked();
}
