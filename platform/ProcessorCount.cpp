#include "platform/ProcessorCount.h"

#include "platform/NumberText.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr long long VychoziPerioda = 100000; // µs, the kernel's default period

std::vector<std::string> Slova(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> slova;
    for (std::string s; in >> s;)
        slova.push_back(s);
    return slova;
}

std::vector<std::string> Radky(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> radky;
    for (std::string line; std::getline(in, line);)
        radky.push_back(line);
    return radky;
}

// The whole file; empty when it cannot be read.
std::string CtiSoubor(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole processors for a quota over a period, a started one counted whole.
std::optional<int> Procesory(long long kvota, long long perioda) {
    if (kvota <= 0 || perioda <= 0)
        return std::nullopt;
    const long long n = (kvota + perioda - 1) / perioda;
    return static_cast<int>(std::clamp<long long>(n, 1, 1 << 20));
}

bool Osmickova(char c) {
    return c >= '0' && c <= '7';
}

// A path of mountinfo with its octal escapes ("\040" for a blank) decoded.
std::string Dekoduj(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && Osmickova(s[i + 1]) && Osmickova(s[i + 2]) &&
            Osmickova(s[i + 3])) {
            out.push_back(static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) |
                                            (s[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool MaPolozku(const std::string& seznam, const std::string& polozka) {
    std::istringstream in(seznam);
    for (std::string p; std::getline(in, p, ',');)
        if (p == polozka)
            return true;
    return false;
}

// One hierarchy: its mount point, the group path its root stands for, and the group of the
// process in it.
struct THierarchie {
    fs::path Pripojeni;
    std::string Koren;
    std::string Skupina;
    bool Nalezena = false;
};

// The group of the process in the v2 hierarchy ("0::path") or in the v1 one that holds the
// cpu controller ("n:cpu,cpuacct:path").
void SkupinyProcesu(const std::string& procCgroup, THierarchie& v2, THierarchie& v1) {
    for (const std::string& line : Radky(procCgroup)) {
        const std::size_t a = line.find(':');
        const std::size_t b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos)
            continue;
        const std::string id = line.substr(0, a), radice = line.substr(a + 1, b - a - 1);
        if (id == "0" && radice.empty())
            v2.Skupina = line.substr(b + 1);
        else if (MaPolozku(radice, "cpu"))
            v1.Skupina = line.substr(b + 1);
    }
}

// Mount points from mountinfo: "id parent dev root point options [optional...] - type
// source super-options".
void Pripojeni(const std::string& mountInfo, THierarchie& v2, THierarchie& v1) {
    for (const std::string& line : Radky(mountInfo)) {
        const std::vector<std::string> w = Slova(line);
        const auto pomlcka = std::find(w.begin(), w.end(), "-");
        if (pomlcka == w.end() || pomlcka - w.begin() < 6 || w.end() - pomlcka < 2)
            continue;
        const std::string typ = *(pomlcka + 1);
        const std::string volby = w.end() - pomlcka >= 4 ? *(pomlcka + 3) : std::string();
        THierarchie* h = nullptr;
        if (typ == "cgroup2" && !v2.Nalezena)
            h = &v2;
        else if (typ == "cgroup" && !v1.Nalezena && MaPolozku(volby, "cpu"))
            h = &v1;
        if (!h)
            continue;
        h->Koren = Dekoduj(w[3]);
        h->Pripojeni = Dekoduj(w[4]);
        h->Nalezena = true;
    }
}

std::optional<int> Mensi(std::optional<int> a, std::optional<int> b) {
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

// The smallest quota of the group and its parents up to the mount point.
template <class F>
std::optional<int> NejmensiKvota(const THierarchie& h, const fs::path& root, F kvotaSlozky) {
    if (!h.Nalezena || h.Skupina.empty())
        return std::nullopt;
    // The root of the mount stands for a group: the process's group lies below it.
    std::string relativni = h.Skupina;
    if (h.Koren != "/" && relativni.compare(0, h.Koren.size(), h.Koren) == 0)
        relativni = relativni.substr(h.Koren.size());
    fs::path slozka = root / h.Pripojeni.relative_path();
    std::optional<int> nejmensi = kvotaSlozky(slozka);
    for (const fs::path& cast : fs::path(relativni).relative_path().lexically_normal()) {
        if (cast.empty() || cast == "." || cast == "..")
            break; // no group below the mount point
        slozka /= cast;
        nejmensi = Mensi(nejmensi, kvotaSlozky(slozka));
    }
    return nejmensi;
}
} // namespace

std::optional<int> QuotaFromCpuMax(const std::string& text) {
    const std::vector<std::string> w = Slova(text);
    long long kvota = 0, perioda = VychoziPerioda;
    if (w.empty() || w.size() > 2 || !ReadInteger(w[0], kvota) ||
        (w.size() == 2 && !ReadInteger(w[1], perioda)))
        return std::nullopt; // "max" among them
    return Procesory(kvota, perioda);
}

std::optional<int> QuotaFromCfs(const std::string& quota, const std::string& period) {
    long long kvota = 0, perioda = 0;
    if (!ReadInteger(quota, kvota) || !ReadInteger(period, perioda))
        return std::nullopt;
    return Procesory(kvota, perioda); // -1: no limit
}

std::optional<int> CgroupProcessorQuota(const std::string& procCgroup, const std::string& mountInfo,
                                        const fs::path& root) {
    THierarchie v2, v1;
    SkupinyProcesu(procCgroup, v2, v1);
    Pripojeni(mountInfo, v2, v1);
    const std::optional<int> kvota2 = NejmensiKvota(
        v2, root, [](const fs::path& d) { return QuotaFromCpuMax(CtiSoubor(d / "cpu.max")); });
    const std::optional<int> kvota1 = NejmensiKvota(v1, root, [](const fs::path& d) {
        return QuotaFromCfs(CtiSoubor(d / "cpu.cfs_quota_us"), CtiSoubor(d / "cpu.cfs_period_us"));
    });
    return Mensi(kvota2, kvota1);
}

int AffinityProcessorCount() {
    // The mask grows with the processors the kernel knows; a set too small is refused.
    for (int procesoru = CPU_SETSIZE; procesoru <= (1 << 16); procesoru *= 2) {
        cpu_set_t* mnozina = CPU_ALLOC(procesoru);
        if (!mnozina)
            break;
        const std::size_t velikost = CPU_ALLOC_SIZE(procesoru);
        CPU_ZERO_S(velikost, mnozina);
        const int r = sched_getaffinity(0, velikost, mnozina);
        const int n = r == 0 ? CPU_COUNT_S(velikost, mnozina) : 0;
        CPU_FREE(mnozina);
        if (r == 0)
            return std::max(1, n);
        if (errno != EINVAL)
            break;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int UsableProcessorCount() {
    const int afinita = AffinityProcessorCount();
    const std::optional<int> kvota =
        CgroupProcessorQuota(CtiSoubor("/proc/self/cgroup"), CtiSoubor("/proc/self/mountinfo"));
    return kvota ? std::clamp(*kvota, 1, afinita) : afinita;
}
