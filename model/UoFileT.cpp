/*
 * Implements the temperature field's storage and its evaluation: sizing, fallback surface
 * temperatures, the Tmin/Tmax search and the solidification results. Reset sizes every field to
 * the counts plus one and turns the segment end positions into slice indices in SegmentIZ.
 * ComputeTuhnuti runs fixed steps, each reading what the earlier ones wrote: fronts and times into
 * PoleTuhnuti and dosazeno_, maxima, heat per slice, heat per segment, shares, the constant and
 * the pyrometers. CountsFitField must hold first, because every later step indexes the arrays
 * unchecked.
 */
#include "model/UoFileT.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest integer (ties to even) within the int range; 0 for a non-number.
int RoundToInt(double value) {
    // A NaN or infinity is turned away before conversion, and the clamp keeps a huge value from
    // overflowing the int cast. Ties go to even only under the default rounding mode, e.g. 2.5
    // gives 2.
    if (!std::isfinite(value))
        return 0;
    double r = std::nearbyint(value);
    r = std::clamp(r, double(std::numeric_limits<int>::min()),
                   double(std::numeric_limits<int>::max()));
    return static_cast<int>(r);
}

// Slice of a position (mm below the meniscus), truncated towards zero; 0 without a step.
int TruncSlice(double positionMm, double dz) {
    // Written as !(dz > 0) so that a NaN step is caught along with zero and negative steps.
    if (!(dz > 0))
        return 0;
    double q = std::trunc(positionMm / dz);
    if (!std::isfinite(q))
        return 0;
    // The result lies in -1..1e9. Example with dz 100: 250 mm gives slice 2, -150 gives -1 and
    // -300 is clamped to -1.
    return static_cast<int>(std::clamp(q, -1.0, 1e9));
}

// The deeper of two fronts; a front never reached lies deeper than any reached one.
TPolohaFronty Hlubsi(TPolohaFronty a, TPolohaFronty b) {
    // When b is as deep as a, b is returned. A starting value of V(0) therefore turns unreached as
    // soon as any node is unreached.
    if (!a.Dosazena || !b.Dosazena)
        return TPolohaFronty::Nedosazena();
    return b.Poloha >= a.Poloha ? b : a;
}

} // namespace

// Negative counts become 0. The product is taken in size_t so that large counts do not overflow
// int.
void TPole3D::Resize(int n1, int n2, int n3) {
    n1_ = std::max(n1, 0);
    n2_ = std::max(n2, 0);
    n3_ = std::max(n3, 0);
    data_.assign(static_cast<std::size_t>(n1_) * n2_ * n3_, 0.0);
}

void TPole3D::Fill(double value) {
    std::fill(data_.begin(), data_.end(), value);
}

TTemperatureFile::TTemperatureFile(TFieldLimits limits) : Limits(limits) {
    // Starts with the range turned inside out, as the Tmin/Tmax search does.
    Tmax = Limits.Tminimalni;
    Tmin = Limits.Tmaximalni;
    // A 1x1x1 field keeps node (0, 0, 0) readable before the first Reset.
    PoleTeplot.Resize(1, 1, 1);
    PoleEntalpie.Resize(1, 1, 1);
    SizeTuhnuti(1, 1);
    EntalpieRezu.assign(1, 0.0);
    OdvedeneTeplo.assign(1, 0.0);
    // Zero segments still give MinSegmentTable entries.
    SizeSegmentTables(0);
}

void TTemperatureFile::SizeTuhnuti(int n1, int n2) {
    PoleTuhnuti.Resize(n1, n2, 3);
    // There are two flags per cross-section node, all 0, so a freshly sized field reports no front
    // reached even though its positions read 0.
    dosazeno_.assign(static_cast<std::size_t>(std::max(n1, 0)) * std::max(n2, 0) * 2, 0);
}

TPolohaFronty TTemperatureFile::Fronta(int i, int j, int fronta) const {
    if (fronta < 0 || fronta > 1 || !PoleTuhnuti.Contains(i, j, fronta))
        return TPolohaFronty::Nedosazena();
    // Example: with Size2 5, node (1, 2) and fronta 1 give (5 + 2) * 2 + 1 = 15.
    const std::size_t n = (static_cast<std::size_t>(i) * PoleTuhnuti.Size2() + j) * 2 + fronta;
    // PoleTuhnuti is public and may be resized without SizeTuhnuti, so the flag index is checked
    // against dosazeno_ as well.
    if (n >= dosazeno_.size() || !dosazeno_[n])
        return TPolohaFronty::Nedosazena();
    return TPolohaFronty::V(PoleTuhnuti(i, j, fronta));
}

void TTemperatureFile::SetFronta(int i, int j, int fronta, TPolohaFronty poloha) {
    if (fronta < 0 || fronta > 1 || !PoleTuhnuti.Contains(i, j, fronta))
        return;
    const std::size_t n = (static_cast<std::size_t>(i) * PoleTuhnuti.Size2() + j) * 2 + fronta;
    if (n >= dosazeno_.size())
        return;
    // An unreached front stores NedosazenaPoloha, so anyone reading PoleTuhnuti directly still
    // sees a consistent position.
    PoleTuhnuti(i, j, fronta) = poloha.Dosazena ? poloha.Poloha : NedosazenaPoloha;
    dosazeno_[n] = poloha.Dosazena ? 1 : 0;
}

bool TTemperatureFile::CountsFitField() const {
    if (nw < 0 || nh < 0 || nz < 0)
        return false;
    auto fits = [&](const TPole3D& p) {
        // The sizes must be strictly greater than the counts, which matches the one extra entry
        // Reset allocates in each dimension.
        return p.Size1() > nw && p.Size2() > nh && p.Size3() > nz;
    };
    return fits(PoleTeplot) && fits(PoleEntalpie) && PoleTuhnuti.Size1() > nw &&
           PoleTuhnuti.Size2() > nh && PoleTuhnuti.Size3() >= 3 &&
           EntalpieRezu.size() > std::size_t(nz) && OdvedeneTeplo.size() > std::size_t(nz);
}

// ---------------------------------------------------------------- surface temperatures

double TTemperatureFile::GetTPovrchNahradni(int k) {
    // The fallback falls linearly: slice 0 gives 1300 and slice 23000 gives 800.
    return 1300.0 - (500.0 / 23000.0) * k;
}

double TTemperatureFile::FacePovrch(int i1, int j1, int i2, int j2, int k) const {
    // A node outside the allocated field counts as a failed read: the stand-in applies.
    if (!PoleTeplot.Contains(i1, j1, k) || !PoleTeplot.Contains(i2, j2, k))
        return GetTPovrchNahradni(k);
    double mean = (PoleTeplot(i1, j1, k) + PoleTeplot(i2, j2, k)) / 2.0;
    // A NaN mean, or one below the lower limit, counts as a failed read.
    if (!std::isfinite(mean) || mean < Limits.Tminimalni)
        return GetTPovrchNahradni(k);
    return mean;
}

double TTemperatureFile::GetTPovrchMalyR(int i, int k) const {
    return FacePovrch(i, 0, i + 1, 0, k);
}

double TTemperatureFile::GetTPovrchVelkyR(int i, int k) const {
    return FacePovrch(i, nh - 1, i + 1, nh - 1, k);
}

double TTemperatureFile::GetTPovrchBok(int j, int k) const {
    return FacePovrch(nw - 1, j, nw - 1, j + 1, k);
}

// ---------------------------------------------------------------- reset and cast length

void TTemperatureFile::SizeSegmentTables(int nSegmentu) {
    // The evaluation reads segment ends up to index NSegmentu+2.
    nSegmentu_ = std::max(nSegmentu, 0);
    // Example: 25 segments give max(20, 28) = 28 entries.
    std::size_t n = std::max(MinSegmentTable, nSegmentu_ + 3);
    SegmentIZ.assign(n, 0);
    OdvedeneTeploSegment.assign(n, 0.0);
    EntalpieSegmentu.assign(n, 0.0);
    PodilSolidus.assign(n, 0.0);
    PodilLikvidus.assign(n, 0.0);
}

int TTemperatureFile::ClampSlice(int k) const {
    return std::clamp(k, 0, std::max(nz - 1, 0));
}

void TTemperatureFile::SetSegmentEnds(const std::vector<double>& segmentEnds, double hladina,
                                      double dz) {
    SegmentIZ[0] = 0;
    for (std::size_t s = 0; s < segmentEnds.size(); ++s) {
        // Example: an end at 1000 mm, level 100 and dz 100 give slice 9. Writing to s + 1 relies
        // on the tables having been sized from segmentEnds.size() beforehand, as Reset does.
        int k = dz > 0 ? RoundToInt((segmentEnds[s] - hladina) / dz) : 0;
        // A machine longer than the mesh ends its segments on the last slice.
        SegmentIZ[s + 1] = ClampSlice(k);
    }
}

void TTemperatureFile::Reset(const TFieldGeometry& grid, const std::vector<double>& segmentEnds,
                             double hladina) {
    Tmax = Limits.Tmaximalni;
    Tmin = Limits.Tminimalni;
    nw = std::max(grid.nw, 0);
    nh = std::max(grid.nh, 0);
    nz = std::max(grid.nz, 0);
    // One entry more than nz, as in the other fields.
    EntalpieRezu.assign(std::size_t(nz) + 1, 0.0);
    OdvedeneTeplo.assign(std::size_t(nz) + 1, 0.0);
    PoleEntalpie.Resize(nw + 1, nh + 1, nz + 1);
    PoleTeplot.Resize(nw + 1, nh + 1, nz + 1);
    SizeTuhnuti(nw + 1, nh + 1);
    SizeSegmentTables(static_cast<int>(segmentEnds.size()));
    SetSegmentEnds(segmentEnds, hladina, grid.dz);
    OdlitadelkaZmena = 0;
}

void TTemperatureFile::SetOdlitadelka(double value, double dz) {
    odlitadelka_ = value;
    // The value in m becomes mm. Example: 25 m with dz 100 gives MaxIZ 250.
    maxIZ_ = dz > 0 ? RoundToInt(value * 1000.0 / dz) : 0;
}

// ---------------------------------------------------------------- Tmin / Tmax

void TTemperatureFile::ComputeTminTmax() {
    // The range starts inside out so that the first node scanned sets both bounds.
    Tmax = Limits.Tminimalni;
    Tmin = Limits.Tmaximalni;
    if (CountsFitField())
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < nh; ++j)
                for (int i = 0; i < nw; ++i) {
                    double t = PoleTeplot(i, j, k);
                    if (t > Tmax)
                        Tmax = t;
                    if (t < Tmin)
                        Tmin = t;
                }
    // The full range is used when no node was scanned or the field is uniform.
    if (Tmin >= Tmax) {
        Tmax = Limits.Tmaximalni;
        Tmin = Limits.Tminimalni;
    }
    Tmin = std::max(Tmin, Limits.Tminimalni);
    Tmax = std::min(Tmax, Limits.Tmaximalni);
}

// ---------------------------------------------------------------- solidification

void TTemperatureFile::ComputeTuhnuti(const TFieldGeometry& grid, const TTuhnutiInputs& in) {
    if (!CountsFitField())
        return;
    // The order matters. ComputeMaxima reads the fronts, ComputeSegments reads OdvedeneTeplo and
    // ComputeKonstanta reads MetalurgickaDelka.
    ComputeFronts(grid.dz, in);
    ComputeMaxima();
    ComputeHeatRemoved(grid);
    ComputeSegments();
    ComputeShares(in.TSolidus, in.Tlikvidus);
    ComputeKonstanta(grid.Height, in.CastSpeed);
    ComputePyrometers(grid, in);
}

double TTemperatureFile::FrontPosition(int i, int j, int k, double limit, double dz) const {
    // Interpolates linearly between slices k-1 and k. Example: 1500 above, 1480 at k = 5, limit
    // 1490 and dz 100 give 10 * 100 / 20 + 400 = 450 mm. Equal temperatures give the upper slice.
    double above = PoleTeplot(i, j, k - 1);
    double dT = above - PoleTeplot(i, j, k);
    if (dT == 0.0)
        return (k - 1) * dz;
    return (above - limit) * dz / dT + (k - 1) * dz;
}

void TTemperatureFile::ComputeFronts(double dz, const TTuhnutiInputs& in) {
    for (int j = 0; j < nh; ++j)
        for (int i = 0; i < nw; ++i) {
            // Slice 0 is never examined.
            int kL = -1, kS = -1;
            // Starting at k = 1 keeps k-1 valid. The solidus is only sought once the liquidus was
            // found, possibly on the same slice, so a reached solidus implies a reached liquidus.
            for (int k = 1; k < nz; ++k) {
                double t = PoleTeplot(i, j, k);
                if (kL < 0 && t < in.Tlikvidus)
                    kL = k;
                if (kL >= 0 && t < in.TSolidus) {
                    kS = k;
                    break;
                }
            }
            const TPolohaFronty likvidus =
                kL < 0 ? TPolohaFronty::Nedosazena()
                       : TPolohaFronty::V(FrontPosition(i, j, kL, in.Tlikvidus, dz));
            const TPolohaFronty solidus =
                kS < 0 ? TPolohaFronty::Nedosazena()
                       : TPolohaFronty::V(FrontPosition(i, j, kS, in.TSolidus, dz));
            SetFronta(i, j, FrontaSolidu, solidus);
            SetFronta(i, j, FrontaLikvidu, likvidus);
            // A node that never solidifies in the strand has no solidification time: the
            // number written for its solidus is no position to count from.
            const double zS = PoleTuhnuti(i, j, 0), zL = PoleTuhnuti(i, j, 1);
            double v = in.CastSpeed;
            PoleTuhnuti(i, j, 2) =
                v > 0.1 && solidus.Dosazena ? ((zS - zL) / 1000.0) / (v / 60.0) : 0.0;
        }
}

void TTemperatureFile::ComputeMaxima() {
    // The section is solid (liquid-free) only where every node reached the front: one
    // node that never did leaves the section without a metallurgical length (pool),
    // whatever depth the other nodes reached.
    CasTuhnutiMax = 0;
    // Starting from a reached 0 lets a single unreached node make the result unreached through
    // Hlubsi.
    TPolohaFronty delka = TPolohaFronty::V(0), pool = TPolohaFronty::V(0);
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j) {
            CasTuhnutiMax = std::max(CasTuhnutiMax, PoleTuhnuti(i, j, 2));
            delka = Hlubsi(delka, Fronta(i, j, FrontaSolidu));
            pool = Hlubsi(pool, Fronta(i, j, FrontaLikvidu));
        }
    MetalurgickaDelka = delka.Poloha;
    MetalurgickaDelkaDosazena = delka.Dosazena;
    MetalurgickyPool = pool.Poloha;
    MetalurgickyPoolDosazen = pool.Dosazena;
}

void TTemperatureFile::ComputeHeatRemoved(const TFieldGeometry& grid) {
    for (int k = 0; k < nz; ++k) {
        double sum = 0;
        for (int i = 0; i < nw; ++i)
            for (int j = 0; j < nh; ++j)
                sum += grid.dw * grid.dh * grid.dz * PoleEntalpie(i, j, k) / 1e9;
        EntalpieRezu[k] = sum;
    }
    // The last slice has no neighbour below it and is not written here. A rise in enthalpy is
    // clipped to 0.
    for (int k = 0; k + 1 < nz; ++k) {
        // Both halves of the width.
        double q = 2.0 * (EntalpieRezu[k] - EntalpieRezu[k + 1]);
        OdvedeneTeplo[k] = q < 0 ? 0.0 : q;
    }
}

void TTemperatureFile::ComputeSegments() {
    // This reads SegmentIZ up to index nSegmentu_ + 2, which is inside the nSegmentu_ + 3 entries
    // sized. Unused entries stay 0, so those segments sum an empty range.
    for (int s = 0; s <= nSegmentu_ + 1; ++s) {
        int a = ClampSlice(SegmentIZ[s]);
        int b = ClampSlice(SegmentIZ[s + 1]);
        // A segment owns its slices up to, not including, its end slice, which
        // belongs to the next segment: every slice is counted once.
        double sum = 0;
        for (int k = a; k < b; ++k)
            sum += OdvedeneTeplo[k];
        OdvedeneTeploSegment[s] = sum;
        EntalpieSegmentu[s] = EntalpieRezu[a];
    }
}

double TTemperatureFile::Share(int k, double limit) const {
    // Divided by the number of cells it sums.
    if (nw < 2 || nh < 2)
        return 0.0;
    // Each cell with corners at or above the limit weighs 0, 0.25, 0.5, 0.5 or 1 for 0 to 4 such
    // corners. Example: a 3x3 node grid has 4 cells.
    int cells = (nw - 1) * (nh - 1);
    static constexpr double weight[5] = {0.0, 0.25, 0.5, 0.5, 1.0};
    double sum = 0;
    for (int i = 0; i + 1 < nw; ++i)
        for (int j = 0; j + 1 < nh; ++j) {
            int corners = (PoleTeplot(i, j, k) >= limit) + (PoleTeplot(i + 1, j, k) >= limit) +
                          (PoleTeplot(i, j + 1, k) >= limit) +
                          (PoleTeplot(i + 1, j + 1, k) >= limit);
            sum += weight[corners];
        }
    return std::min(sum / cells * 100.0, 100.0);
}

void TTemperatureFile::ComputeShares(double TS, double TL) {
    for (std::size_t w = 0; w < SegmentIZ.size(); ++w) {
        int k = SegmentIZ[w];
        // Slice 0 and entries beyond the machine's segments give a share of 0.
        PodilSolidus[w] = k <= 0 ? 0.0 : Share(ClampSlice(k), TS);
    }
    for (std::size_t w = 0; w < SegmentIZ.size(); ++w) {
        int k = SegmentIZ[w];
        PodilLikvidus[w] = k <= 0 ? 0.0 : Share(ClampSlice(k), TL);
    }
}

void TTemperatureFile::ComputeKonstanta(double height, double v) {
    // Half the thickness over the root of the full solidification time in minutes;
    // a speed that makes the root fail gives 0, as does a length never reached.
    KonstantaTuhnuti = 0;
    if (!MetalurgickaDelkaDosazena || !(MetalurgickaDelka > 0) || !(v > 0))
        return;
    // The length in m over the speed in m/min gives minutes, and half the height is divided by
    // their root.
    double k = height / (2.0 * std::sqrt((MetalurgickaDelka / 1000.0) / v));
    KonstantaTuhnuti = std::isfinite(k) ? k : 0.0;
}

double TTemperatureFile::MeanOfFour(int i0, int i1, int k) const {
    if (nw < 1 || nh < 1 || nz < 1)
        return 0.0;
    // Positions beyond the mesh read its nearest slices and nodes.
    i0 = std::clamp(i0, 0, nw - 1);
    i1 = std::clamp(i1, 0, nw - 1);
    // k0 is capped at nz-2 so that k1 = k0 + 1 exists. With nz = 1 both are 0.
    int k0 = std::clamp(k, 0, std::max(nz - 2, 0));
    int k1 = std::min(k0 + 1, nz - 1);
    return (PoleTeplot(i0, 0, k0) + PoleTeplot(i0, 0, k1) + PoleTeplot(i1, 0, k0) +
            PoleTeplot(i1, 0, k1)) /
           4.0;
}

void TTemperatureFile::ComputePyrometers(const TFieldGeometry& grid, const TTuhnutiInputs& in) {
    VypocetPyrometr1 = MeanOfFour(0, 1, TruncSlice(in.PolohaPyr1, grid.dz));
    VypocetPyrometr2 = MeanOfFour(0, 1, TruncSlice(in.PolohaPyr2, grid.dz));
    // These are the node indices 200 and 60 mm across the width. They are at least 1, so r - 1
    // never falls below 0.
    int r1 = std::max(1, TruncSlice(200.0, grid.dw));
    int r2 = std::max(1, TruncSlice(60.0, grid.dw));
    VypocetPyrometr1a = MeanOfFour(r1 - 1, r1, TruncSlice(14725.0 - in.Level, grid.dz));
    VypocetPyrometr2a = MeanOfFour(r2 - 1, r2, TruncSlice(18625.0 - in.Level, grid.dz));
}
