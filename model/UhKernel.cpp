#include "model/UhKernel.h"

#include <algorithm>
#include <limits>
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
constexpr int SpinLimit = 20000;
} // namespace

void TBarrier::ArriveAndWait() {
    const unsigned gen = generation_.load(std::memory_order_acquire);
    if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
        arrived_.store(0, std::memory_order_relaxed);
        generation_.store(gen + 1, std::memory_order_release);
        generation_.notify_all();
        return;
    }
    for (int s = 0; s < SpinLimit; ++s) {
        if (generation_.load(std::memory_order_acquire) != gen)
            return;
        Pause();
    }
    while (generation_.load(std::memory_order_acquire) == gen)
        generation_.wait(gen, std::memory_order_acquire);
}

} // namespace konti

// Geometric factors of one cell class (which of dx_i, dy_j, dz_k are halved).
struct TKontiKernel::TCoef {
    double Gx = 0;     // toward i+1: dy_j dz_k / dx; at the narrow side its face area dy_j dz_k
    double Gy = 0;     // toward j+1: dx_i dz_k / dy
    double GyFace = 0; // small- or large-radius face area dx_i dz_k
    double Gz = 0;     // toward k+1: dx_i dy_j / dz
    double ZAdv = 0;   // Gz v c: advective outflow toward k+1 per unit enthalpy
    double ZEnd = 0;   // -Gz(end) v at the last slice (Gz(end) = dx_i dy_j)
    double ZIn = 0;    // Gz(1) v at slice 0 (Gz(1) = dx_i dy_j)
    double V = 0;      // cell volume dx_i dy_j dz_k
};

// Per-thread slice range and flux carry-over buffers.
struct TKontiKernel::TThreadWork {
    int kBegin = 0, kEnd = 0;
    std::vector<double> zFlux; // per (j, i): flux that slice k-1 formed toward k
    std::vector<double> yFlux; // per i: flux that row j-1 formed toward j
    std::size_t bad = std::numeric_limits<std::size_t>::max();
    double badH = 0.0;
};

namespace {
constexpr std::size_t NoNode = std::numeric_limits<std::size_t>::max();

// Flux toward the next slice: conduction minus the upwind advective outflow.
inline double FluxDown(double Gz, double ZAdv, const double* lam, const double* dlam, double Tc,
                       double Td, double Hc) {
    return Gz * konti::Vodivost(lam, dlam, (Tc + Td) / 2.0) * (Td - Tc) - ZAdv * Hc;
}
} // namespace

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
    for (int t = 0; t < threads_; ++t) {
        auto w = std::make_unique<TThreadWork>();
        w->kBegin = static_cast<int>(static_cast<long long>(sit_.nz) * t / threads_);
        w->kEnd = static_cast<int>(static_cast<long long>(sit_.nz) * (t + 1) / threads_);
        w->zFlux.assign(plane_, 0.0);
        w->yFlux.assign(static_cast<std::size_t>(sit_.nw), 0.0);
        work_.push_back(std::move(w));
    }
    if (threads_ > 1) {
        start_ = std::make_unique<konti::TBarrier>(threads_);
        done_ = std::make_unique<konti::TBarrier>(threads_);
        for (int t = 1; t < threads_; ++t)
            workers_.emplace_back([this, t] { WorkerLoop(t); });
    }
}

TKontiKernel::~TKontiKernel() {
    if (!workers_.empty()) {
        quit_ = true;
        start_->ArriveAndWait();
        workers_.clear(); // joins
    }
}

void TKontiKernel::WorkerLoop(int t) {
    for (;;) {
        start_->ArriveAndWait();
        if (quit_)
            return;
        SweepChunk(t);
        done_->ArriveAndWait();
    }
}

void TKontiKernel::BuildCoefficients() {
    const double dx = sit_.dx(), dy = sit_.dy(), dz = sit_.dz;
    coef_.assign(2 * 2 * 3, TCoef{});
    for (int kh = 0; kh < 2; ++kh) {
        const double dzk = kh ? dz / 2.0 : dz;
        for (int jh = 0; jh < 2; ++jh) {
            const double dyj = jh ? dy / 2.0 : dy;
            for (int ic = 0; ic < 3; ++ic) {
                const double dxi = ic == 1 ? dx : dx / 2.0;
                TCoef& c = coef_[static_cast<std::size_t>((kh * 2 + jh) * 3 + ic)];
                c.Gx = ic == 2 ? dyj * dzk : dyj * dzk / dx;
                c.Gy = dxi * dzk / dy;
                c.GyFace = dxi * dzk;
                c.Gz = dxi * dyj / dz;
                c.V = dxi * dyj * dzk;
            }
        }
    }
    UpdateAdvection();
}

void TKontiKernel::UpdateAdvection() {
    const double dx = sit_.dx(), dy = sit_.dy();
    for (int kh = 0; kh < 2; ++kh)
        for (int jh = 0; jh < 2; ++jh)
            for (int ic = 0; ic < 3; ++ic) {
                const double dxi = ic == 1 ? dx : dx / 2.0;
                const double dyj = jh ? dy / 2.0 : dy;
                const double area = dxi * dyj / 1.0; // Gz at the two ends, where c = 1
                TCoef& c = coef_[static_cast<std::size_t>((kh * 2 + jh) * 3 + ic)];
                c.ZAdv = c.Gz * v_ * sit_.dz;
                c.ZEnd = -area * v_;
                c.ZIn = area * v_;
            }
}

void TKontiKernel::SetMaterial(const TSolverMaterialTables& tables) {
    lambda_ = tables.Vodivost;
    Hv_ = tables.Hv;
    dLambda_.assign(lambda_.size(), 0.0);
    for (std::size_t n = 0; n + 1 < lambda_.size(); ++n)
        dLambda_[n] = lambda_[n + 1] - lambda_[n];
    HvMax_ = Hv_.back();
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

bool TKontiKernel::Step(double dt) {
    dt_ = dt;
    std::fill(T_.begin(), T_.begin() + static_cast<std::ptrdiff_t>(plane_), TCast_);
    for (auto& w : work_)
        w->bad = NoNode;
    if (threads_ > 1) {
        start_->ArriveAndWait();
        SweepChunk(0);
        done_->ArriveAndWait();
    } else {
        SweepChunk(0);
    }
    for (const auto& w : work_) {
        if (w->bad != NoNode) {
            const std::size_t n = w->bad;
            const auto nw = static_cast<std::size_t>(sit_.nw);
            divergence_ = {true, static_cast<int>(n % nw), static_cast<int>(n / nw % sit_.nh),
                           static_cast<int>(n / plane_), w->badH};
            return false;
        }
    }
    divergence_ = {};
    T_.swap(Tnew_);
    H_.swap(Hnew_);
    return true;
}

void TKontiKernel::InterfaceFluxes(TThreadWork& w, int k) {
    const int nw = sit_.nw, nh = sit_.nh;
    if (k == 0) {
        // Inflow at casting enthalpy, stored negated as if formed by a slice above.
        for (int j = 0; j < nh; ++j) {
            const TCoef* c = &coef_[static_cast<std::size_t>((2 + (j == 0 || j == nh - 1)) * 3)];
            for (int i = 0; i < nw; ++i) {
                const int ic = i == 0 ? 0 : (i == nw - 1 ? 2 : 1);
                w.zFlux[static_cast<std::size_t>(j * nw + i)] = -(c[ic].ZIn * Hcast_);
            }
        }
        return;
    }
    const int kPrev = k - 1;
    const int kh = (kPrev == 0 || kPrev == sit_.nz - 1) ? 1 : 0;
    for (int j = 0; j < nh; ++j) {
        const TCoef* c = &coef_[static_cast<std::size_t>((kh * 2 + (j == 0 || j == nh - 1)) * 3)];
        for (int i = 0; i < nw; ++i) {
            const int ic = i == 0 ? 0 : (i == nw - 1 ? 2 : 1);
            const std::size_t n = sit_.Index(i, j, kPrev);
            w.zFlux[static_cast<std::size_t>(j * nw + i)] =
                FluxDown(c[ic].Gz, c[ic].ZAdv, lambda_.data(), dLambda_.data(), T_[n],
                         T_[n + plane_], H_[n]);
        }
    }
}

void TKontiKernel::SweepChunk(int t) {
    TThreadWork& w = *work_[static_cast<std::size_t>(t)];
    if (w.kBegin >= w.kEnd)
        return;
    InterfaceFluxes(w, w.kBegin);
    const int nh = sit_.nh, nz = sit_.nz;
    for (int k = w.kBegin; k < w.kEnd; ++k) {
        const bool last = k == nz - 1;
        for (int j = 0; j < nh; ++j) {
            const int kind = j == 0 ? 0 : (j == nh - 1 ? 2 : 1);
            if (last) {
                if (kind == 0)
                    SweepRow<0, true>(w, k, j);
                else if (kind == 1)
                    SweepRow<1, true>(w, k, j);
                else
                    SweepRow<2, true>(w, k, j);
            } else {
                if (kind == 0)
                    SweepRow<0, false>(w, k, j);
                else if (kind == 1)
                    SweepRow<1, false>(w, k, j);
                else
                    SweepRow<2, false>(w, k, j);
            }
        }
    }
}

// One row (fixed j, k) of the step: JKind 0 = small-radius face row, 1 = inner row,
// 2 = large-radius face row.
template <int JKind, bool LastSlice> void TKontiKernel::SweepRow(TThreadWork& w, int k, int j) {
    const int nw = sit_.nw;
    const std::size_t plane = plane_;
    const std::size_t n0 = sit_.Index(0, j, k);
    const int kh = (k == 0 || k == sit_.nz - 1) ? 1 : 0;
    const TCoef* c = &coef_[static_cast<std::size_t>((kh * 2 + (JKind != 1)) * 3)];
    const bool firstSlice = k == 0;

    const double* __restrict To = T_.data();
    const double* __restrict Ho = H_.data();
    double* __restrict Tn = Tnew_.data();
    double* __restrict Hn = Hnew_.data();
    const double* lam = lambda_.data();
    const double* dlam = dLambda_.data();
    const double* Hv = Hv_.data();
    double* __restrict zf = w.zFlux.data() + static_cast<std::size_t>(j * nw);
    double* __restrict yf = w.yFlux.data();
    const double dt = dt_, HvMax = HvMax_, TCast = TCast_, Hcast = Hcast_, Tmin = Tminimalni_;

    const std::size_t wide = static_cast<std::size_t>(k * nw);
    const double* aMR = alfa_[MalyR].data() + wide;
    const double* qMR = tok_[MalyR].data() + wide;
    const double* mMR = mez_[MalyR].data() + wide;
    const double* aVR = alfa_[VelkyR].data() + wide;
    const double* qVR = tok_[VelkyR].data() + wide;
    const double* mVR = mez_[VelkyR].data() + wide;
    const std::size_t side = static_cast<std::size_t>(k * sit_.nh + j);
    const double aB = alfa_[Bok][side], qB = tok_[Bok][side], mB = mez_[Bok][side];
    const double TaMR = tokoli_[MalyR][static_cast<std::size_t>(k)];
    const double TaVR = tokoli_[VelkyR][static_cast<std::size_t>(k)];
    const double TaB = tokoli_[Bok][static_cast<std::size_t>(k)];

    double fxPrev = 0.0;
    auto node = [&](auto kind, int i) {
        constexpr int IKind = decltype(kind)::value;
        const TCoef& cc = c[IKind];
        const std::size_t n = n0 + static_cast<std::size_t>(i);
        const double Tc = To[n], Hc = Ho[n];

        const double fxFrom = IKind == 0 ? 0.0 : -fxPrev;
        double fxTo;
        if constexpr (IKind == 2) {
            fxTo = cc.Gx * konti::AlfaPovrchuRychle(Tc, TaB, qB, aB, mB) * (TaB - Tc);
        } else {
            const double Tr = To[n + 1];
            fxTo = cc.Gx * konti::Vodivost(lam, dlam, (Tc + Tr) / 2.0) * (Tr - Tc);
        }
        fxPrev = fxTo;

        double fyFrom, fyTo;
        if constexpr (JKind == 0)
            fyFrom = cc.GyFace * konti::AlfaPovrchuRychle(Tc, TaMR, qMR[i], aMR[i], mMR[i]) *
                     (TaMR - Tc);
        else
            fyFrom = -yf[i];
        if constexpr (JKind == 2) {
            fyTo = cc.GyFace * konti::AlfaPovrchuRychle(Tc, TaVR, qVR[i], aVR[i], mVR[i]) *
                   (TaVR - Tc);
        } else {
            const double Tu = To[n + static_cast<std::size_t>(nw)];
            fyTo = cc.Gy * konti::Vodivost(lam, dlam, (Tc + Tu) / 2.0) * (Tu - Tc);
            yf[i] = fyTo;
        }

        const double fzFrom = -zf[i];
        double fzTo;
        if constexpr (LastSlice) {
            fzTo = cc.ZEnd * Hc;
        } else {
            fzTo = FluxDown(cc.Gz, cc.ZAdv, lam, dlam, Tc, To[n + plane], Hc);
            zf[i] = fzTo;
        }

        const double R = fxFrom + fxTo + fyFrom + fyTo + fzFrom + fzTo;
        double Hnew = Hc + R * dt / cc.V;
        if (!(Hnew >= 0.0 && Hnew <= HvMax)) [[unlikely]] {
            if (w.bad == NoNode) {
                w.bad = n;
                w.badH = Hnew;
            }
        }
        double Tnew = konti::TeplotaRychle(Hv, Hnew, Tc, Tmin);
        if (Tnew > TCast) {
            Tnew = TCast;
            Hnew = Hcast;
        }
        if (firstSlice)
            Tnew = TCast;
        Tn[n] = Tnew;
        Hn[n] = Hnew;
    };

    node(std::integral_constant<int, 0>{}, 0);
    for (int i = 1; i < nw - 1; ++i)
        node(std::integral_constant<int, 1>{}, i);
    node(std::integral_constant<int, 2>{}, nw - 1);
}
