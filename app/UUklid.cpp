#include "app/UUklid.h"

#include "app/UResultSet.h"
#include "model/UoDef.h"
#include "platform/AtomicFile.h"
#include "platform/HeldFolders.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int KodUklidu = 677;

// A temporary of a cut write: a plain file the program made and marked.
bool DocasnySoubor(const fs::directory_entry& e) {
    std::error_code ec;
    return e.symlink_status(ec).type() == fs::file_type::regular && !MarkedBase(e.path()).empty();
}

bool Stejna(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// Removes the folder's marked temporaries and, when asked, the unpacked sets that no
// running program holds; how many.
int Odstran(const fs::path& folder, bool sady) {
    std::vector<fs::path> pozustatky;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (DocasnySoubor(e) || (sady && OpustenaSada(e.path())))
            pozustatky.push_back(e.path());
    int pocet = 0;
    for (const fs::path& p : pozustatky)
        if (fs::remove_all(p, ec) > 0)
            ++pocet;
    return pocet;
}
} // namespace

void UklidPozustatky(THeldFolders& drzene, const fs::path& programFolder, const fs::path& adrData,
                     const fs::path& adrTmp, const std::vector<fs::path>& slozkyDatabazi) {
    std::vector<fs::path> slozky = {programFolder, adrData, adrTmp};
    slozky.insert(slozky.end(), slozkyDatabazi.begin(), slozkyDatabazi.end());
    std::vector<fs::path> volne; // held by no other program
    for (const fs::path& folder : slozky)
        if (drzene.HoldExclusive(folder))
            volne.push_back(folder);
    const auto volna = [&](const fs::path& folder) {
        return std::any_of(volne.begin(), volne.end(),
                           [&](const fs::path& f) { return Stejna(f, folder); });
    };
    int pocet = 0;
    for (const fs::path& folder : volne)
        pocet += Odstran(folder, Stejna(folder, adrTmp));
    if (volna(programFolder))
        pocet += UklidZaznamSady(ZaznamSady(programFolder), volna);
    drzene.Share();
    if (pocet > 0)
        LogHlaseni(KodUklidu,
                   "Odstraněny pozůstatky přerušeného běhu programu: " + std::to_string(pocet));
}
