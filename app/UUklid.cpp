#include "app/UUklid.h"

#include "app/UResultSet.h"
#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "model/UoJmenoVysledku.h"
#include "platform/AtomicFile.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr int KodUklidu = 677;

using TPozustatek = std::function<bool(const fs::directory_entry& e)>;

// A plain file, not a link: the program makes no links.
bool Soubor(const fs::directory_entry& e) {
    std::error_code ec;
    return e.symlink_status(ec).type() == fs::file_type::regular;
}

bool KonciNa(const std::string& name, const std::string& pripona) {
    return name.size() > pripona.size() &&
           name.compare(name.size() - pripona.size(), pripona.size(), pripona) == 0;
}

// A temporary of a cut write of a heat's file in the data folder: a result file
// "<heat>.<n>.DAT", the record file "<heat>.CSV", the archive "<heat>.zip" or its journal.
bool DocasnySouborTavby(const fs::directory_entry& e) {
    const std::string cil = AtomicTemporaryTarget(e.path().filename().string());
    if (!Soubor(e) || cil.empty())
        return false;
    std::string_view heat;
    int n = 0;
    const std::string zip = ".zip";
    return RozdelJmenoVysledku(cil, heat, n) || KonciNa(cil, NazevZaznamu("", "").string()) ||
           KonciNa(cil, zip) || KonciNa(cil, ZurnalZip(zip).string());
}

// A temporary of a cut write of the restart file.
bool DocasnyEbin(const fs::directory_entry& e) {
    return Soubor(e) &&
           AtomicTemporaryTarget(e.path().filename().string()) == NazevEbin("").filename().string();
}

// A staging folder of an unpacking that never ended.
bool SlozkaRozbaleni(const fs::directory_entry& e) {
    std::error_code ec;
    return e.symlink_status(ec).type() == fs::file_type::directory &&
           JeSlozkaRozbaleni(e.path().filename().string());
}

// Removes the folder's entries that are such leftovers; how many.
int Odstran(const fs::path& folder, const std::vector<TPozustatek>& druhy) {
    std::vector<fs::path> pozustatky;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (std::any_of(druhy.begin(), druhy.end(), [&](const TPozustatek& je) { return je(e); }))
            pozustatky.push_back(e.path());
    int pocet = 0;
    for (const fs::path& p : pozustatky)
        if (fs::remove_all(p, ec) > 0)
            ++pocet;
    return pocet;
}

bool StejnaSlozka(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}
} // namespace

TUklid::TUklid(const fs::path& programFolder, const fs::path& adrData, const fs::path& adrTmp) {
    std::vector<fs::path> drzene, volne; // held by this program; of them, held by no other
    const auto mezi = [](const std::vector<fs::path>& slozky, const fs::path& folder) {
        return std::any_of(slozky.begin(), slozky.end(),
                           [&](const fs::path& f) { return StejnaSlozka(f, folder); });
    };
    for (const fs::path& folder : {programFolder, adrData, adrTmp}) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec) || mezi(drzene, folder))
            continue;
        zamky_.emplace_back(folder);
        drzene.push_back(folder);
        if (zamky_.back().Exclusive())
            volne.push_back(folder);
    }
    const auto volna = [&](const fs::path& folder) { return mezi(volne, folder); };
    int pocet = 0;
    if (volna(adrData))
        pocet += Odstran(adrData, {DocasnySouborTavby});
    if (volna(adrTmp))
        pocet += Odstran(adrTmp, {DocasnyEbin, SlozkaRozbaleni});
    if (volna(programFolder))
        pocet += UklidZaznamSady(ZaznamSady(programFolder), volna);
    for (TFolderLock& zamek : zamky_)
        zamek.Share();
    if (pocet > 0)
        LogHlaseni(KodUklidu,
                   "Odstraněny pozůstatky přerušeného běhu programu: " + std::to_string(pocet));
}
