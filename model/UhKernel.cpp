#include "model/UhKernel.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <fstream>
#include <limits>
#include <string>
#include <type_traits>

namespace konti {

namespace {
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
// How long a waiting thread spins before it sleeps: longer than the gap between two steps
// of a run (a worker that sleeps costs the next step a wake-up, tens of microseconds on a
// virtual machine), short enough that a pause of the run gives the cores back at once.
constexpr auto SpinTime = std::chrono::microseconds(300);

// Spins until ready() holds or SpinTime has passed; true if it holds.
template <class Ready> bool SpinUntil(Ready&& ready) {
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (;;) {
        for (int s = 0; s < 16; ++s) {
            if (ready())
                return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until)
            return ready();
    }
}
} // namespace

void TKrokBrana::Open(unsigned krok) {
    done_.store(0, std::memory_order_relaxed);
    claim_.store(static_cast<std::uint64_t>(krok) << 32, std::memory_order_release);
    generation_.store(krok, std::memory_order_release);
    generation_.notify_all();
}

unsigned TKrokBrana::AwaitOpen(unsigned seen) {
    if (!SpinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; }))
        generation_.wait(seen, std::memory_order_acquire);
    return generation_.load(std::memory_order_acquire);
}

int TKrokBrana::Claim(unsigned krok) {
    std::uint64_t c = claim_.load(std::memory_order_acquire);
    for (;;) {
        const auto next = static_cast<int>(c & 0xFFFFFFFFu);
        if ((c >> 32) != krok || next >= chunks_)
            return -1;
        if (claim_.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire))
            return next;
    }
}

void TKrokBrana::Done() {
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks_)
        done_.notify_one();
}

void TKrokBrana::AwaitDone() {
    int now = 0;
    SpinUntil([&] { return (now = done_.load(std::memory_order_acquire)) == chunks_; });
    while (now != chunks_) {
        done_.wait(now, std::memory_order_acquire);
        now = done_.load(std::memory_order_acquire);
    }
}

namespace {
struct TMocnina {
    std::array<double, 4096> dvojka{}; // 2^(p (e - 1023)) for the biased exponent e, else 0
    std::array<double, 128> stred{}, inverze{}, mocnina{}; // c, 1 / c, c^p
    TMocnina() {
        constexpr double p = MocninaExponent;
        for (int e = 1; e < 2047; ++e)
            dvojka[static_cast<std::size_t>(e)] = std::pow(2.0, p * (e - 1023));
        for (std::size_t k = 0; k < 128; ++k) {
            stred[k] = 1.0 + (static_cast<double>(k) + 0.5) / 128.0;
            inverze[k] = 1.0 / stred[k];
            mocnina[k] = std::pow(stred[k], p);
        }
    }
};
} // namespace

TMocninaTabulky MocninaTabulky() {
    static const TMocnina t;
    return {t.dvojka.data(), t.stred.data(), t.inverze.data(), t.mocnina.data()};
}

std::vector<double> Sklony(const std::vector<double>& Hv) {
    std::vector<double> r(Hv.size(), 0.0);
    for (std::size_t a = 0; a + 1 < Hv.size(); ++a) {
        const double d = Hv[a + 1] - Hv[a];
        r[a] = d == 0.0 ? 0.0 : 1.0 / d;
    }
    return r;
}

double TeplotaHledani(const double* Hv, const double* r, double H, double Tg, double Tminimalni) {
    if (H <= 0.0)
        return Tminimalni;
    const int i = IndexOdhadu(Tg);
    if (Hv[i] >= H) {
        for (int m = i; m >= 1; --m)
            if (Hv[m] < H)
                return m + (H - Hv[m]) * r[m];
        return i;
    }
    for (int m = i + 1; m <= TabulkaMax; ++m)
        if (H <= Hv[m])
            return (m - 1) + (H - Hv[m - 1]) * r[m - 1];
    return Tminimalni;
}

} // namespace konti

// Geometric factors of one slice class (see konti::TRezGeo), owned.
struct TKontiKernel::TRez {
    konti::TPole Gx, Gy, Gz, ZAdv, ZEnd, ZIn;
    konti::TPole V;   // cell volume dx_i dy_j dz_k
    konti::TPole dtV; // dt / V of the current step
    konti::TPole faceArea;

    konti::TRezGeo Geo() const {
        return {Gx.data(),   Gy.data(),  Gz.data(),  ZAdv.data(),
                ZEnd.data(), ZIn.data(), dtV.data(), faceArea.data()};
    }
};

// Per-thread flux buffers, and the thread's figures while profiling.
struct alignas(64) TKontiKernel::TThreadWork {
    konti::TKontiBuffers buf;
    // The buffers, each with a cache line of padding either side, so that no two threads
    // write to the same line.
    konti::TPole store;
    TKontiThreadStat stat;
    bool started = false; // in the current step
    Clock::time_point lastEnd;

    void Allocate(std::size_t plane, std::size_t nw, std::size_t nh) {
        constexpr std::size_t pad = 8; // a cache line
        auto lines = [](std::size_t n) { return (n + pad - 1) / pad * pad; };
        const std::size_t lead = lines(nw); // of the yFlux row before the first
        const std::size_t sizes[] = {plane, lead + plane, plane, plane, nw, nw, nh, nh};
        std::size_t total = 0;
        for (std::size_t n : sizes)
            total += lines(n) + 2 * pad;
        store.assign(total, 0.0);
        double* p = store.data();
        double** into[] = {&buf.zFlux,
                           &buf.yFlux,
                           &buf.xTo,
                           &buf.xFrom,
                           &buf.faceFlux[MalyR],
                           &buf.faceFlux[VelkyR],
                           &buf.faceFlux[Bok],
                           &buf.sideT};
        for (std::size_t b = 0; b < std::size(sizes); ++b) {
            *into[b] = p + pad;
            p += lines(sizes[b]) + 2 * pad;
        }
        buf.yFlux += lead; // row -1: the small-radius face
    }
};

namespace {
// Chunks of decreasing size: each takes a share of the slices left, so the threads start on
// long runs and end the step on short ones, and a thread that finishes its chunk late holds
// the step up by little. The smallest chunk stays long enough that the interface fluxes a
// chunk forms again at its first slice cost little.
constexpr int ShareDivisor = 3; // a chunk takes 1 / (ShareDivisor x threads) of what is left
constexpr int MinChunk = 4;     // slices

} // namespace

std::vector<int> TKontiKernel::ChunkStarts(int nz, int threads) {
    std::vector<int> starts{0};
    if (threads == 1) {
        starts.push_back(nz);
        return starts;
    }
    for (int k = 0; k < nz;) {
        const int left = nz - k;
        const int size = std::min(left, std::max(MinChunk, left / (ShareDivisor * threads)));
        k += size;
        starts.push_back(k);
    }
    return starts;
}

namespace {

konti::TKontiSweep SweepOf(TKontiIsa isa) {
#if defined(__x86_64__)
    if (isa == TKontiIsa::Avx512Gather)
        return konti::avx512g::Sweep;
    if (isa == TKontiIsa::Avx512)
        return konti::avx512::Sweep;
    if (isa == TKontiIsa::Avx2)
        return konti::avx2::Sweep;
#endif
    (void)isa;
    return konti::scalar::Sweep;
}

// Whether gather instructions are quick here: on an Intel processor that the kernel reports
// not affected by gather data sampling (where it is affected, the microcode fix makes every
// gather several times slower). Anywhere else, or where the kernel does not say, no.
bool RychleGathery() {
#if defined(__x86_64__)
    static const bool rychle = [] {
        if (!__builtin_cpu_is("intel"))
            return false;
        std::ifstream in("/sys/devices/system/cpu/vulnerabilities/gather_data_sampling");
        std::string stav;
        std::getline(in, stav);
        return stav == "Not affected";
    }();
    return rychle;
#else
    return false;
#endif
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
} // namespace

bool TKontiKernel::IsaSupported(TKontiIsa isa) {
    switch (isa) {
    case TKontiIsa::Scalar:
        return true;
#if defined(__x86_64__)
    case TKontiIsa::Avx2:
        return __builtin_cpu_supports("avx2");
    case TKontiIsa::Avx512:
    case TKontiIsa::Avx512Gather:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl");
#endif
    default:
        return false;
    }
}

TKontiIsa TKontiKernel::BestIsa() {
    if (IsaSupported(TKontiIsa::Avx512))
        return RychleGathery() ? TKontiIsa::Avx512Gather : TKontiIsa::Avx512;
    return IsaSupported(TKontiIsa::Avx2) ? TKontiIsa::Avx2 : TKontiIsa::Scalar;
}

bool TKontiKernel::SetIsa(TKontiIsa isa) {
    if (!IsaSupported(isa))
        return false;
    isa_ = isa;
    sweep_ = SweepOf(isa);
    return true;
}

void TKontiKernel::SetProfiling(bool on) {
    profiling_ = on;
}

std::vector<TKontiThreadStat> TKontiKernel::TakeThreadStats() {
    std::vector<TKontiThreadStat> stats;
    for (auto& w : work_) {
        stats.push_back(w->stat);
        w->stat = {};
    }
    return stats;
}

TKontiKernel::TKontiKernel(const TKontiSit& sit, int threads)
    : sit_(sit), threads_(std::clamp(threads, 1, std::max(1, sit.nz))),
      plane_(static_cast<std::size_t>(sit.nw) * static_cast<std::size_t>(sit.nh)) {
    const std::size_t n = sit_.Pocet();
    T_.assign(n, 0.0);
    H_.assign(n, 0.0);
    Tnew_.assign(n, 0.0);
    Hnew_.assign(n, 0.0);
    for (int f = 0; f < SideCount; ++f) {
        const std::size_t nodes = static_cast<std::size_t>(f == Bok ? sit_.nh : sit_.nw);
        const std::size_t count = nodes * static_cast<std::size_t>(sit_.nz);
        alfa_[f].assign(count, 0.0);
        tok_[f].assign(count, 0.0);
        mez_[f].assign(count, -INFINITY);
        tokoli_[f].assign(static_cast<std::size_t>(sit_.nz), 0.0);
    }
    BuildCoefficients();
    SetIsa(BestIsa());
    chunkStart_ = ChunkStarts(sit_.nz, threads_);
    chunks_ = static_cast<int>(chunkStart_.size()) - 1;
    chunkBad_.assign(static_cast<std::size_t>(chunks_), {});
    brana_ = std::make_unique<konti::TKrokBrana>(chunks_);
    const auto nw = static_cast<std::size_t>(sit_.nw);
    for (int t = 0; t < threads_; ++t) {
        auto w = std::make_unique<TThreadWork>();
        w->Allocate(plane_, nw, static_cast<std::size_t>(sit_.nh));
        work_.push_back(std::move(w));
    }
    for (int t = 1; t < threads_; ++t)
        workers_.emplace_back([this, t] { WorkerLoop(t); });
}

TKontiKernel::~TKontiKernel() {
    if (!workers_.empty()) {
        quit_.store(true, std::memory_order_relaxed); // published by Open
        brana_->Open(cisloKroku_ + 1);
        workers_.clear(); // joins
    }
}

void TKontiKernel::WorkerLoop(int t) {
    for (unsigned krok = 0;;) {
        krok = brana_->AwaitOpen(krok);
        if (quit_.load(std::memory_order_relaxed))
            return;
        SweepChunks(t, krok);
    }
}

void TKontiKernel::BuildCoefficients() {
    const double dx = sit_.dx(), dy = sit_.dy(), dz = sit_.dz;
    const int nw = sit_.nw, nh = sit_.nh;
    rezy_.assign(2, TRez{});
    for (int kh = 0; kh < 2; ++kh) {
        const double dzk = kh ? dz / 2.0 : dz;
        bokPlocha_[static_cast<std::size_t>(kh)].assign(static_cast<std::size_t>(nh), 0.0);
        TRez& c = rezy_[static_cast<std::size_t>(kh)];
        for (auto* a : {&c.Gx, &c.Gy, &c.Gz, &c.ZAdv, &c.ZEnd, &c.ZIn, &c.V, &c.dtV})
            a->assign(plane_, 0.0);
        c.faceArea.assign(static_cast<std::size_t>(nw), 0.0);
        for (int j = 0; j < nh; ++j) {
            const double dyj = (j == 0 || j == nh - 1) ? dy / 2.0 : dy;
            bokPlocha_[static_cast<std::size_t>(kh)][static_cast<std::size_t>(j)] = dyj * dzk;
            for (int i = 0; i < nw; ++i) {
                const double dxi = (i == 0 || i == nw - 1) ? dx / 2.0 : dx;
                const auto p = static_cast<std::size_t>(j * nw + i);
                c.Gx[p] = dyj * dzk / dx;
                c.Gy[p] = dxi * dzk / dy;
                c.Gz[p] = dxi * dyj / dz;
                c.V[p] = dxi * dyj * dzk;
                c.faceArea[static_cast<std::size_t>(i)] = dxi * dzk;
            }
        }
    }
    UpdateAdvection();
}

void TKontiKernel::UpdateAdvection() {
    const double dx = sit_.dx(), dy = sit_.dy();
    const int nw = sit_.nw, nh = sit_.nh;
    for (TRez& c : rezy_)
        for (int j = 0; j < nh; ++j) {
            const double dyj = (j == 0 || j == nh - 1) ? dy / 2.0 : dy;
            for (int i = 0; i < nw; ++i) {
                const double dxi = (i == 0 || i == nw - 1) ? dx / 2.0 : dx;
                const auto p = static_cast<std::size_t>(j * nw + i);
                const double area = dxi * dyj / 1.0; // Gz at the two ends, where c = 1
                c.ZAdv[p] = c.Gz[p] * v_ * sit_.dz;
                c.ZEnd[p] = -area * v_;
                c.ZIn[p] = area * v_;
            }
        }
}

void TKontiKernel::UpdateStep(double dt) {
    if (dt == dt_)
        return;
    dt_ = dt;
    for (TRez& c : rezy_)
        for (std::size_t p = 0; p < c.V.size(); ++p)
            c.dtV[p] = dt / c.V[p];
}

void TKontiKernel::SetMaterial(const TSolverMaterialTables& tables) {
    const std::vector<double>& lam = tables.Vodivost;
    vodivost_.assign(2 * lam.size(), 0.0);
    for (std::size_t n = 0; n < lam.size(); ++n) {
        vodivost_[2 * n] = lam[n];
        vodivost_[2 * n + 1] = n + 1 < lam.size() ? lam[n + 1] - lam[n] : 0.0;
    }
    Hv_ = tables.Hv;
    sklon_ = konti::Sklony(Hv_);
    HvMax_ = Hv_.back();
    Hv_.push_back(HvMax_); // for the four-entry windows of the inverse at Hv[1600]
}

void TKontiKernel::SetCasting(double TCast, double Hcast, double v) {
    TCast_ = TCast;
    Hcast_ = Hcast;
    v_ = v;
    UpdateAdvection();
}

void TKontiKernel::SetFaces(const TKontiOkraje& okraje) {
    for (int f = 0; f < SideCount; ++f) {
        const int nodes = f == Bok ? sit_.nh : sit_.nw;
        for (int k = 0; k < sit_.nz; ++k) {
            const auto& a = okraje.PoleAlfa[f][static_cast<std::size_t>(k)];
            const auto& q = okraje.PoleToku[f][static_cast<std::size_t>(k)];
            for (int n = 0; n < nodes; ++n) {
                const std::size_t at = static_cast<std::size_t>(k * nodes + n);
                alfa_[f][at] = a[static_cast<std::size_t>(n)];
                tok_[f][at] = q[static_cast<std::size_t>(n)];
                mez_[f][at] = konti::MezKonvekce(alfa_[f][at]);
            }
            tokoli_[f][static_cast<std::size_t>(k)] = okraje.Tokoli[f][static_cast<std::size_t>(k)];
        }
    }
}

void TKontiKernel::SetEnthalpy(std::span<const double> H, double Tg) {
    std::copy(H.begin(), H.end(), H_.begin());
    for (std::size_t n = 0; n < H_.size(); ++n)
        T_[n] = konti::Teplota(Hv_.data(), H_[n], Tg, Tminimalni_);
}

// The step's data for the sweep; the fields change places after every step.
void TKontiKernel::FillKrok() {
    konti::TKontiKrok& d = krok_;
    d.nw = sit_.nw;
    d.nh = sit_.nh;
    d.nz = sit_.nz;
    d.plane = plane_;
    d.T = T_.data();
    d.H = H_.data();
    d.Tn = Tnew_.data();
    d.Hn = Hnew_.data();
    d.lam = vodivost_.data();
    d.Hv = Hv_.data();
    d.sklon = sklon_.data();
    d.TCast = TCast_;
    d.Hcast = Hcast_;
    d.Tmin = Tminimalni_;
    d.HvMax = HvMax_;
    for (std::size_t c = 0; c < rezy_.size(); ++c)
        d.rezy[c] = rezy_[c].Geo();
    for (std::size_t kh = 0; kh < 2; ++kh)
        d.bokPlocha[kh] = bokPlocha_[kh].data();
    d.moc = konti::MocninaTabulky();
    for (int f = 0; f < SideCount; ++f) {
        d.alfa[f] = alfa_[f].data();
        d.tok[f] = tok_[f].data();
        d.mez[f] = mez_[f].data();
        d.tokoli[f] = tokoli_[f].data();
    }
}

bool TKontiKernel::Step(double dt) {
    UpdateStep(dt);
    std::fill(T_.begin(), T_.begin() + static_cast<std::ptrdiff_t>(plane_), TCast_);
    FillKrok();
    if (profiling_)
        stepStart_ = Clock::now();
    brana_->Open(++cisloKroku_);
    SweepChunks(0, cisloKroku_);
    brana_->AwaitDone();
    if (profiling_) {
        const Clock::time_point end = Clock::now();
        for (auto& w : work_)
            if (w->started) {
                w->stat.waitS += Seconds(end - w->lastEnd);
                w->started = false;
            }
    }
    for (const auto& [bad] : chunkBad_) { // the first in sweep order
        if (bad.node != konti::TKontiVybocen::Zadny) {
            const std::size_t n = bad.node;
            const auto nw = static_cast<std::size_t>(sit_.nw);
            divergence_ = {true, static_cast<int>(n % nw), static_cast<int>(n / nw % sit_.nh),
                           static_cast<int>(n / plane_), bad.H};
            return false;
        }
    }
    divergence_ = {};
    T_.swap(Tnew_);
    H_.swap(Hnew_);
    return true;
}

// Claims chunks of slices until none is left: a thread that has lost its core for a while
// holds up only its current chunk, and one that comes late finds none. Which thread sweeps a
// chunk does not change the field. Nothing but the thread's own buffers is touched before a
// claim succeeds: a late thread's claim fails while the caller prepares the next step.
void TKontiKernel::SweepChunks(int t, unsigned krok) {
    TThreadWork& w = *work_[static_cast<std::size_t>(t)];
    for (int c; (c = brana_->Claim(krok)) >= 0; brana_->Done()) {
        const int kBegin = chunkStart_[static_cast<std::size_t>(c)];
        const int kEnd = chunkStart_[static_cast<std::size_t>(c) + 1];
        const Clock::time_point begin = profiling_ ? Clock::now() : Clock::time_point{};
        chunkBad_[static_cast<std::size_t>(c)].first = sweep_(krok_, w.buf, kBegin, kEnd);
        if (profiling_) {
            w.lastEnd = Clock::now();
            if (!w.started)
                w.stat.startS += Seconds(begin - stepStart_);
            w.started = true;
            w.stat.busyS += Seconds(w.lastEnd - begin);
            w.stat.chunks += 1;
            w.stat.slices += kEnd - kBegin;
        }
    }
}
