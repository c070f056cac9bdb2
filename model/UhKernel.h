// Thermal kernel of the strand: one explicit time step of the finite-volume enthalpy
// method on the grid over half the strand width.
//
// Equation (volumetric enthalpy H in J/m³, temperature T in °C, H = Hv(T) from the
// material table):
//
//     dH/dt + v dH/dz = div(λ(T) grad T)
//
// with v the casting speed (m/s) along the strand, λ the conductivity (W/mK), and the
// face conditions
//   x = 0 (centre plane, i = 0):             symmetry, no flux;
//   x = half width (narrow side, i = nw-1):  q = h_Bok (Ta_Bok - T);
//   y = 0 (small-radius face, j = 0):        q = h_MalyR (Ta_MalyR - T);
//   y = thickness (large-radius face, nh-1): q = h_VelkyR (Ta_VelkyR - T);
//   z = 0 (meniscus):                        inflow v Hcast, slice 0 held at TCast;
//   z = end (slice nz-1):                    advective outflow v H, no conduction;
// where h = Φ / |Ta - T| for an imposed flux Φ > 0 (so that Φ is removed from a face hotter
// than its ambient), otherwise h = hrad(T, Ta) + max(α, hconv(T, Ta)).
//
// Vertex-centred cells: node (i, j, k) owns V = dx_i * dy_j * dz_k, halved at the two ends
// of every direction. Fluxes across cell faces use λ at the mean temperature of the two
// nodes; advection is first-order upwind. Per node, with R the sum of the six face fluxes
// (W, positive into the cell):
//
//     H' = H + R * (dt / V),   T' = T(H') from the table, guess T,
//
// clipped at TCast (T := TCast, H := Hcast); slice 0 is held at TCast.
//
// Field layout: one flat array per quantity, node (i, j, k) at (k * nh + j) * nw + i.
// The step reads the old field and writes the new one (double buffering), so the slices
// can be split over threads in chunks; every face flux is formed by the same expression
// from the same old values whichever thread forms it, and the six terms of a node are
// summed in a fixed order, so the field does not depend on the number of threads.
//
// The sweep of the slices (face fluxes, x and y fluxes, update, inverse) is compiled once per
// instruction set (UhKernelSweepBody.h): one node at a time, four with AVX2, eight with
// AVX-512 (its table look-ups by shuffles or by gathers). The kernel takes the fastest the
// processor has, once, and calls it for every chunk of slices; all make the same IEEE
// operations in the same order (no FMA), so all give the same bits.
#pragma once

#include "model/UhKernelSweep.h"
#include "model/UoDef.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <thread>
#include <vector>

// Grid of the strand: half width and thickness in m, slice spacing dz in m (the slab's
// step), node counts (each at least 2).
struct TKontiSit {
    int nw = 0, nh = 0, nz = 0;
    double HalfWidthM = 0.0, HeightM = 0.0, dz = 0.0;

    double dx() const { return HalfWidthM / (nw - 1); }
    double dy() const { return HeightM / (nh - 1); }
    std::size_t Pocet() const {
        return static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) *
               static_cast<std::size_t>(nz);
    }
    std::size_t Index(int i, int j, int k) const {
        return (static_cast<std::size_t>(k) * static_cast<std::size_t>(nh) +
                static_cast<std::size_t>(j)) *
                   static_cast<std::size_t>(nw) +
               static_cast<std::size_t>(i);
    }
};

// Face maps of the boundary conditions: coefficient α (W/m²K) and imposed flux (W/m²)
// per face [face][slice][node] (node i on the wide faces, j on the narrow side), and the
// ambient temperature per face and slice (°C). Larger arrays are accepted; the solver
// reads slices 0..nz-1 and nodes 0..nw-1 (0..nh-1 on the narrow side).
struct TKontiOkraje {
    tHTCProfile PoleAlfa;
    tHTCProfile PoleToku;
    std::array<T1Ddouble, SideCount> Tokoli;
};

namespace konti {

constexpr int TabulkaMax = TSolverMaterialTables::Size - 1; // 1601

// The tables of the power of natural convection (see TMocninaTabulky).
TMocninaTabulky MocninaTabulky();

// A face node and the inverse as the time step computes them (UhKernelFyzika.h), on one node.
// x^0.333 from tables and a short series (relative error below 1e-13), pow for zero,
// subnormal, negative and non-finite x.
double Mocnina0333(double x);
// Natural convection 0.84 (Ts - Ta)^0.333 for Ts >= Ta, else 0.
double AlfaKonvekce(double Ts, double Ta);
// Radiation ε(Ts) σ (Ts⁴ - Ta⁴) / (Ts - Ta) + 50 in W/m²K for Ts >= Ta (its limit at Ts = Ta),
// else 0.
double AlfaRadiace(double Ts, double Ta);
// Coefficient of a face node: q / |Ta - Ts| for an imposed flux q > 0 (0 at Ts = Ta), else
// radiation plus the larger of α and natural convection. mez, MezKonvekce of α as the step
// has it, lets the power be skipped where α is certainly the larger; the same bits either way.
double AlfaPovrchu(double Ts, double Ta, double q, double alfa, double mez = -INFINITY);

// Ts - Ta at or below which α is certainly larger than the convection coefficient, so
// AlfaPovrchu can skip the power; -inf when α gives no such range.
inline double MezKonvekce(double alfa) {
    if (!(alfa > 0.0) || !std::isfinite(alfa))
        return -INFINITY;
    return std::pow(alfa / 0.84, 1.0 / 0.333) * (1.0 - 1e-9);
}

// Guess temperature rounded to the nearest whole degree (ties to even), kept in the table.
inline int IndexOdhadu(double Tg) {
    if (!(Tg >= 0.0))
        return 0;
    if (Tg >= TabulkaMax)
        return TabulkaMax;
    // Adding and removing 1.5 * 2^52 rounds to an integer in the current (nearest-even) mode.
    return static_cast<int>((Tg + 0x1.8p52) - 0x1.8p52);
}

// Inverse of the enthalpy table with which a field starts (the kernel's SetEnthalpy, the
// model's GetTeplota): a linear search from the rounded guess, dividing by the interval. The
// step itself multiplies by the reciprocal slope (TeplotaSklon): within a few units in the
// last place of this.
inline double Teplota(const double* Hv, double H, double Tg, double Tminimalni) {
    if (H <= 0.0)
        return Tminimalni;
    const int i = IndexOdhadu(Tg);
    if (Hv[i] >= H) {
        for (int m = i; m >= 1; --m) {
            if (Hv[m] < H) {
                const double d = Hv[m + 1] - Hv[m];
                return d == 0.0 ? m : m + (H - Hv[m]) / d;
            }
        }
        return i;
    }
    for (int m = i + 1; m <= TabulkaMax; ++m) {
        if (H <= Hv[m]) {
            const double d = Hv[m] - Hv[m - 1];
            return d == 0.0 ? m : m + (H - Hv[m]) / d;
        }
    }
    return Tminimalni;
}

// Reciprocal slopes of the enthalpy table, r[a] = 1 / (Hv[a+1] - Hv[a]) (0 where flat),
// so that the inverse multiplies where it would divide.
std::vector<double> Sklony(const std::vector<double>& Hv);

// The inverse as the time step evaluates it: the search of Teplota, with the interval found,
// Hv[a] < H <= Hv[a+1], interpolated as a + (H - Hv[a]) r[a]. Equal to Teplota within a few
// units in the last place.
double TeplotaHledani(const double* Hv, const double* r, double H, double Tg, double Tminimalni);

// The inverse as the time step evaluates it on one node: the interval next to the rounded
// guess first, else TeplotaHledani; the same bits as TeplotaHledani.
double TeplotaSklon(const double* Hv, const double* r, double H, double Tg, double Tminimalni);

// Allocates on cache-line boundaries, so that a vector of eight doubles at a multiple of eight
// from the start lies on one line.
template <class T> struct TRadkoveZarovnani {
    using value_type = T;
    static constexpr std::align_val_t Radek{64};
    TRadkoveZarovnani() = default;
    template <class U> TRadkoveZarovnani(const TRadkoveZarovnani<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), Radek)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, Radek); }
    template <class U> bool operator==(const TRadkoveZarovnani<U>&) const { return true; }
};
using TPole = std::vector<double, TRadkoveZarovnani<double>>;

// Hand-over of a step between the caller and its workers, by chunks: the caller opens the
// step, every thread that gets to it claims chunks until none is left and marks each done,
// and the caller waits until all chunks are done, not for every worker: a worker that wakes
// after the others have taken all chunks holds nothing up, and finds the step over (a claim
// carries the step's number). A worker waits once per step. Each side spins a while, then
// sleeps, so that a waiting thread gives its core back.
class TKrokBrana {
public:
    explicit TKrokBrana(int chunks) : chunks_(chunks) {}
    void Open(unsigned krok);          // caller: starts step `krok` (1, 2, ...)
    unsigned AwaitOpen(unsigned seen); // worker: waits for a step after `seen`, returns it
    int Claim(unsigned krok);          // the next chunk of step `krok`, or -1
    void Done();                       // a claimed chunk is swept
    void AwaitDone();                  // caller: waits until every chunk of the step is done

private:
    const int chunks_;
    alignas(64) std::atomic<unsigned> generation_{0};
    alignas(64) std::atomic<std::uint64_t> claim_{0}; // the step's number, the next chunk
    alignas(64) std::atomic<int> done_{0};
};

} // namespace konti

// Instruction sets the time step is built for; Avx512Gather is AVX-512 with the table
// look-ups by gather instructions.
enum class TKontiIsa { Scalar, Avx2, Avx512, Avx512Gather };

// What one thread did in the profiled steps: seconds from the start of a step to its first
// chunk, sweeping, and from its last chunk to the end of the step; chunks and slices swept.
struct TKontiThreadStat {
    double startS = 0.0, busyS = 0.0, waitS = 0.0;
    long long chunks = 0, slices = 0;
};

// A node whose enthalpy left the table in the last step.
struct TKontiDivergence {
    bool Nastala = false;
    int i = 0, j = 0, k = 0;
    double H = 0.0;
};

class TKontiKernel {
public:
    // threads: worker count including the caller (at least 1, at most nz).
    TKontiKernel(const TKontiSit& sit, int threads);
    ~TKontiKernel();
    TKontiKernel(const TKontiKernel&) = delete;
    TKontiKernel& operator=(const TKontiKernel&) = delete;

    const TKontiSit& Sit() const { return sit_; }
    int Threads() const { return threads_; }
    int Chunks() const { return chunks_; } // chunks of slices per step
    // The first slice of each chunk and nz after the last: one chunk for one thread, else
    // chunks that shrink from a share of the slices left to a few slices.
    static std::vector<int> ChunkStarts(int nz, int threads);

    // Copies λ and Hv (tables of TSolverMaterialTables::Size entries, checked by the caller).
    void SetMaterial(const TSolverMaterialTables& tables);
    // Casting temperature (clip and slice 0), its enthalpy and the casting speed in m/s.
    void SetCasting(double TCast, double Hcast, double v);
    void SetTminimalni(double Tminimalni) { Tminimalni_ = Tminimalni; }
    // Face maps (shapes checked by the caller).
    void SetFaces(const TKontiOkraje& okraje);
    // Enthalpy of every node; temperatures by the inverse with the guess Tg.
    void SetEnthalpy(std::span<const double> H, double Tg);
    // The instruction set of the step: BestIsa (the default) or another; all give the same
    // bits. False, and no change, where the processor lacks it.
    bool SetIsa(TKontiIsa isa);
    TKontiIsa Isa() const { return isa_; }
    static bool IsaSupported(TKontiIsa isa);
    // The widest the processor has; on AVX-512 the gathers only where they are known to be
    // quick (an Intel processor not affected by gather data sampling, whose microcode fix
    // slows every gather).
    static TKontiIsa BestIsa();

    // Per-thread figures of the steps made while profiling is on (off by default; on, it
    // reads the clock twice per chunk). TakeThreadStats returns them and starts afresh.
    void SetProfiling(bool on);
    std::vector<TKontiThreadStat> TakeThreadStats();

    // One step of dt seconds. False when a node's enthalpy left the table (below 0,
    // above Hv[1601] or not a number); the field then stays as before the step.
    bool Step(double dt);
    const TKontiDivergence& Divergence() const { return divergence_; }

    std::span<const double> T() const { return T_; }
    std::span<const double> H() const { return H_; }

private:
    struct TRez; // geometric factors of one slice class, per node
    struct TThreadWork;
    using Clock = std::chrono::steady_clock;

    void BuildCoefficients();
    void UpdateAdvection();
    void UpdateStep(double dt);
    void FillKrok();
    void SweepChunks(int t, unsigned krok);
    void WorkerLoop(int t);

    TKontiSit sit_;
    int threads_;
    std::size_t plane_;
    TKontiIsa isa_ = TKontiIsa::Scalar;
    konti::TKontiSweep sweep_ = nullptr;
    konti::TKontiKrok krok_; // the step's data for the sweep, set before each step

    konti::TPole T_, H_, Tnew_, Hnew_;
    std::vector<double> vodivost_;   // λ[n] and λ[n+1] - λ[n] interleaved
    std::vector<double> Hv_, sklon_; // Hv (one spare entry at the end) and its Sklony
    double HvMax_ = 0.0;
    double TCast_ = 0.0, Hcast_ = 0.0, v_ = 0.0, Tminimalni_ = 0.0, dt_ = -1.0;

    // Faces: [0] MalyR, [1] VelkyR indexed k * nw + i; [2] Bok indexed k * nh + j.
    std::array<std::vector<double>, SideCount> alfa_, tok_, mez_, tokoli_;

    // [kHalf]: slices whose dz_k is halved (the first and the last) or not.
    std::vector<TRez> rezy_;
    // [kHalf]: narrow-side face area dy_j dz_k per j.
    std::array<std::vector<double>, 2> bokPlocha_;

    std::vector<std::unique_ptr<TThreadWork>> work_;
    // The slices are swept in chunks claimed in turn by the threads; the first diverging node
    // (if any) and its enthalpy per chunk, each on a cache line of its own (the chunks of one
    // step end on different threads).
    struct alignas(64) TChunkBad {
        konti::TKontiVybocen first;
    };
    int chunks_ = 1;
    std::vector<int> chunkStart_; // chunk c is slices chunkStart_[c] .. chunkStart_[c + 1] - 1
    unsigned cisloKroku_ = 0;     // of the last step opened
    std::vector<TChunkBad> chunkBad_;
    bool profiling_ = false;
    Clock::time_point stepStart_;
    std::unique_ptr<konti::TKrokBrana> brana_;
    std::vector<std::jthread> workers_;
    std::atomic<bool> quit_{false}; // read by workers that may come late to a step
    TKontiDivergence divergence_;
};
