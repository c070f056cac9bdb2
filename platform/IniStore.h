// Path-based settings store over an INI file: a current path "INI\Section" selects
// the section, keys are read and written relative to it. Booleans and Doubles are
// stored as text; Doubles are written with the decimal separator set by SetDecSep and read
// with either separator, so that a file written before a change of it reads as written.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class TIniStore {
public:
    TIniStore() = default;
    explicit TIniStore(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file (UTF-8, or Windows-1250 for an old file). A missing file is an
    // empty store and not an error; false with error set when it cannot be read.
    bool Load(std::string* error = nullptr);
    // Writes the file atomically (temporary file, rename) with mode 0600.
    bool Save(std::string* error = nullptr) const;
    const std::filesystem::path& File() const { return file_; }

    // "INI\Section" (the "INI\" prefix is optional); selects the section for the keys.
    void SetPath(const std::string& path);
    void SetDecSep(char sep) { decSep_ = sep; }
    char DecSep() const { return decSep_; }

    bool HasKey(const std::string& key) const;
    std::string ReadString(const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& key, int def) const;
    double ReadFloat(const std::string& key, double def) const;
    // The key is there but holds no number that ReadFloat (ReadInteger) takes.
    bool HoldsNoFloat(const std::string& key) const;
    bool HoldsNoInteger(const std::string& key) const;
    // TRUE, YES, Y, A, ANO read True; FALSE, NO, N, NE read False (any case).
    bool ReadBoolean(const std::string& key, bool def) const;

    void WriteString(const std::string& key, const std::string& value);
    void WriteInteger(const std::string& key, int value);
    void WriteFloat(const std::string& key, double value);
    void WriteBoolean(const std::string& key, bool value);

    // Section names in file order; keys of a section in file order.
    std::vector<std::string> Sections() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const std::string* find(const std::string& key) const;
    Section& current();

    std::filesystem::path file_;
    std::vector<Section> sections_;
    std::string section_;
    char decSep_ = ',';
};
