// Reads a zip archive: the names of its members and the content of one member, which can
// be written into a folder under its own plain name. Nothing is ever written outside that
// folder: a member whose name has a folder part is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

class TZipReader {
public:
    // A member larger than this is refused rather than read into memory.
    static constexpr std::uint64_t MaxMemberSize = std::uint64_t(1) << 30;

    TZipReader() = default;
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    // Opens the archive read-only and lists its members; false with a reason otherwise.
    bool Open(const std::filesystem::path& archive, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

    // Member names as stored, in archive order (folders end with "/").
    const std::vector<std::string>& Members() const { return members_; }

    // The uncompressed content of a member.
    bool Read(std::string_view member, std::string& content, std::string* error = nullptr) const;
    // Sizes of a member as its archive declares them (the unpacked size is checked while
    // unpacking: one byte more is a damaged member).
    struct TVelikost {
        std::uint64_t Rozbaleno = 0;
        std::uint64_t Zabaleno = 0;
    };
    bool Velikost(std::string_view member, TVelikost& velikost, std::string* error = nullptr) const;
    // Whether sizes unpack to more than pomer times their packed size; what unpacks to no
    // more than 1 MiB never does (small members pack unevenly).
    static bool NadPomer(const TVelikost& velikost, double pomer);
    // Streams the member into folder/<member> through a temporary file renamed once
    // complete; only a plain file name is accepted. dalsi, when given, is told the size of
    // every piece before it is written and stops the unpacking by returning false; a
    // stopped or failed member leaves no file behind.
    bool Extract(std::string_view member, const std::filesystem::path& folder,
                 std::string* error = nullptr,
                 const std::function<bool(std::size_t piece)>& dalsi = {}) const;

    // A name without folder part, "." or "..", or control characters.
    static bool IsPlainFileName(std::string_view name);
    // True when the file begins with a zip signature (a local header or an empty
    // archive's end record).
    static bool IsZipFile(const std::filesystem::path& file);

private:
    zip* archive_ = nullptr;
    std::vector<std::string> members_;
};
