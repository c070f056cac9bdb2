#include "model/UoPracovniAdresar.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// The folder with links and ".." resolved as far as it exists; no separator at the end.
fs::path SkutecnaSlozka(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(folder, ec), ec).lexically_normal();
    return p.has_filename() ? p : p.parent_path();
}
} // namespace

std::string DuvodTmpVDatech(const std::string& adrTmp, const std::string& adrData) {
    if (adrTmp.empty() || adrData.empty())
        return {};
    const fs::path vDatech = SkutecnaSlozka(adrTmp).lexically_relative(SkutecnaSlozka(adrData));
    if (vDatech.empty() || *vDatech.begin() == "..")
        return {};
    if (vDatech == ".")
        return "pracovní adresář \"" + adrTmp + "\" je datový adresář";
    return "pracovní adresář \"" + adrTmp + "\" leží v datovém adresáři \"" + adrData + "\"";
}
