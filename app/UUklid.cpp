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
// A folder where the program's leftovers cannot be told; follows the file routines' 1160-1164.
constexpr int KodBezZnacek = 1165;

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
// running program holds; how many. The finished files an earlier version left marked lose
// the mark, so that no copy of them looks like a leftover.
int Odstran(const fs::path& folder, bool sady) {
    std::vector<fs::path> pozustatky;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (DocasnySoubor(e) || (sady && OpustenaSada(e.path())))
            pozustatky.push_back(e.path());
        else
            UnmarkFinished(e.path());
    int pocet = 0;
    for (const fs::path& p : pozustatky)
        if (fs::remove_all(p, ec) > 0)
            ++pocet;
    return pocet;
}
} // namespace

void OhlasSlozkyBezZnacek(const std::vector<fs::path>& folders, const fs::path& adrTmp,
                          const std::function<bool(const fs::path&)>& odmitaZnacky) {
    std::vector<fs::path> ohlasene;
    std::error_code ec;
    for (const fs::path& folder : folders) {
        if (folder.empty() || !fs::is_directory(folder, ec) ||
            std::any_of(ohlasene.begin(), ohlasene.end(),
                        [&](const fs::path& f) { return Stejna(f, folder); }))
            continue;
        ohlasene.push_back(folder);
        if (!odmitaZnacky(folder))
            continue;
        const std::string zbude =
            Stejna(folder, adrTmp)
                ? "dočasné soubory a rozbalená sada výsledků načítané tavby (u ukázkové tavby "
                  "asi 230 MB)"
                : "dočasné soubory přerušených zápisů";
        LogHlaseni(KodBezZnacek, "Adresář " + folder.string() +
                                     " neuchovává značky dočasných souborů (rozšířené "
                                     "atributy): po násilném ukončení programu v něm zůstanou " +
                                     zbude + ", které další start neodstraní");
    }
}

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
    OhlasSlozkyBezZnacek({programFolder, adrData, adrTmp}, adrTmp, FolderRefusesMarks);
}
