// Fixtures for the solver's tests and benchmarks: material tables, face maps, and a
// literal one-thread implementation of the time step on nested vectors with 1-based
// indices, written straight from the description of the method, to check the fast kernel
// against and to time it by.
#pragma once

#include "model/UhKernel.h"
#include "model/UhKmodel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace konti_test {

// Constant conductivity lambda (W/mK) and volumetric heat capacity C (J/m³K), no latent
// heat: Hv(T) = C T.
inline TSolverMaterialTables ConstantTables(double lambda, double C) {
    TSolverMaterialTables t;
    const auto size = static_cast<std::size_t>(TSolverMaterialTables::Size);
    t.Kapacita.assign(size, C / 7000.0);
    t.Vodivost.assign(size, lambda);
    t.Hustota.assign(size, 7000.0);
    t.Hv.assign(size, 0.0);
    for (std::size_t n = 1; n < size - 1; ++n)
        t.Hv[n] = C * static_cast<double>(n);
    t.Hv[size - 1] = t.Hv[size - 2];
    return t;
}

// Steel-like tables: specific heat rising with temperature, latent heat 260 kJ/kg
// released linearly between solidus 1460 °C and liquidus 1510 °C, conductivity falling
// from 50 to 28 W/mK in the solid and 32 W/mK in the liquid, density 7400 kg/m³.
inline TSolverMaterialTables SteelTables() {
    TSolverMaterialTables t;
    const auto size = static_cast<std::size_t>(TSolverMaterialTables::Size);
    t.Kapacita.assign(size, 0.0);
    t.Vodivost.assign(size, 0.0);
    t.Hustota.assign(size, 7400.0);
    t.Hv.assign(size, 0.0);
    const double Ts = 1460.0, Tl = 1510.0, L = 260e3, rho = 7400.0;
    auto cp = [](double T) { return T < 1510.0 ? 460.0 + 0.16 * T : 800.0; };
    auto fl = [&](double T) { return T <= Ts ? 0.0 : (T >= Tl ? 1.0 : (T - Ts) / (Tl - Ts)); };
    double h = 0.0;
    for (std::size_t n = 1; n < size - 1; ++n) {
        const double T = static_cast<double>(n);
        h += 0.5 * (cp(T - 1.0) + cp(T)) + L * (fl(T) - fl(T - 1.0));
        t.Kapacita[n] = cp(T);
        t.Vodivost[n] = T < Tl ? 50.0 - 0.0147 * T : 32.0;
        t.Hv[n] = h * rho;
    }
    t.Kapacita[size - 1] = t.Kapacita[size - 2];
    t.Vodivost[size - 1] = t.Vodivost[size - 2];
    t.Hv[size - 1] = t.Hv[size - 2];
    t.Kapacita[0] = t.Kapacita[1];
    t.Vodivost[0] = t.Vodivost[1];
    return t;
}

// Face maps of the boundary object's shape ([nz + 1][n + 1]), every entry the same.
inline TKontiOkraje UniformFaces(const TKontiSit& s, double alfa, double tok, double Ta) {
    TKontiOkraje o;
    for (int f = 0; f < SideCount; ++f) {
        const auto nodes = static_cast<std::size_t>((f == Bok ? s.nh : s.nw) + 1);
        const auto slices = static_cast<std::size_t>(s.nz + 1);
        o.PoleAlfa[f].assign(slices, std::vector<double>(nodes, alfa));
        o.PoleToku[f].assign(slices, std::vector<double>(nodes, tok));
        o.Tokoli[f].assign(slices, Ta);
    }
    return o;
}

// A machine-like strand: imposed mould flux over the first 3 % of the slices, spray zones
// of decreasing α with a transverse pattern, then air (α = 0, radiation and convection).
inline TKontiOkraje MachineFaces(const TKontiSit& s) {
    TKontiOkraje o = UniformFaces(s, 0.0, 0.0, 30.0);
    const int mould = std::max(1, s.nz * 3 / 100), air = s.nz * 2 / 3;
    for (int f = 0; f < SideCount; ++f) {
        const int nodes = f == Bok ? s.nh : s.nw;
        for (int k = 0; k < s.nz; ++k) {
            for (int n = 0; n < nodes; ++n) {
                const auto kk = static_cast<std::size_t>(k), nn = static_cast<std::size_t>(n);
                if (k < mould) {
                    o.PoleToku[f][kk][nn] = 2.0e6 - 1.0e6 * k / mould;
                } else if (k < air) {
                    const double zone = 1500.0 * (air - k) / air + 150.0;
                    o.PoleAlfa[f][kk][nn] = zone * (0.75 + 0.25 * std::cos(0.7 * n + 0.3 * k));
                }
            }
            o.Tokoli[f][static_cast<std::size_t>(k)] = k < mould ? 35.0 : (k < air ? 25.0 : 40.0);
        }
    }
    return o;
}

// FNV-1a over the bytes of the field, folded to 32 bits (exact in a double counter).
inline std::uint32_t FieldHash(std::span<const double> T, std::span<const double> H) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](std::span<const double> a) {
        for (double x : a) {
            unsigned char b[sizeof x];
            std::memcpy(b, &x, sizeof x);
            for (unsigned char c : b)
                h = (h ^ c) * 1099511628211ULL;
        }
    };
    mix(T);
    mix(H);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// The time step as described, on [i][j][k] with i = 1..nw, j = 1..nh, k = 1..nz, updated in
// place: each node forms its fluxes toward i+1, j+1, k+1 from not yet updated neighbours
// and takes the fluxes from i-1, j-1, k-1 as the negatives of what those nodes formed.
class TKontiReference {
public:
    TKontiReference(const TKontiSit& s, const TSolverMaterialTables& tables, double TCast,
                    double castSpeed, double Tminimalni, const TKontiOkraje& o,
                    std::span<const double> Hflat)
        : nw(s.nw), nh(s.nh), nz(s.nz), lambda(tables.Vodivost), Hv(tables.Hv), TCast(TCast),
          Tmin(Tminimalni) {
        v = castSpeed / 60.0;
        const int n = static_cast<int>(std::trunc(TCast));
        Hcast = Hv[n] + (TCast - n) * (Hv[n + 1] - Hv[n]);
        Geometry(s);
        Faces(o);
        T = H = Cube(0.0);
        for (int k = 1; k <= nz; ++k)
            for (int j = 1; j <= nh; ++j)
                for (int i = 1; i <= nw; ++i) {
                    H[i][j][k] = Hflat[s.Index(i - 1, j - 1, k - 1)];
                    T[i][j][k] = GetTeplota(H[i][j][k], TCast);
                }
    }

    void Step(double dt) {
        T2Ddouble FzPrev(nw + 2, std::vector<double>(nh + 2, 0.0));
        std::vector<double> FyPrev(nw + 2, 0.0);
        for (int i = 1; i <= nw; ++i)
            for (int j = 1; j <= nh; ++j) {
                T[i][j][1] = TCast;
                FzPrev[i][j] = -(Gz[i][j][1] * v * Hcast); // so that its negative is the inflow
            }
        for (int k = 1; k <= nz; ++k)
            for (int j = 1; j <= nh; ++j) {
                double FxPrev = 0.0;
                for (int i = 1; i <= nw; ++i)
                    Node(i, j, k, dt, FxPrev, FyPrev[i], FzPrev[i][j]);
            }
    }

    void Flatten(const TKontiSit& s, std::vector<double>& Tflat, std::vector<double>& Hflat) const {
        Tflat.assign(s.Pocet(), 0.0);
        Hflat.assign(s.Pocet(), 0.0);
        for (int k = 1; k <= nz; ++k)
            for (int j = 1; j <= nh; ++j)
                for (int i = 1; i <= nw; ++i) {
                    Tflat[s.Index(i - 1, j - 1, k - 1)] = T[i][j][k];
                    Hflat[s.Index(i - 1, j - 1, k - 1)] = H[i][j][k];
                }
    }

private:
    T3Ddouble Cube(double x) const {
        return T3Ddouble(nw + 2, T2Ddouble(nh + 2, std::vector<double>(nz + 2, x)));
    }

    void Geometry(const TKontiSit& s) {
        const double dx = s.HalfWidthM / (nw - 1), dy = s.HeightM / (nh - 1), dz = s.dz;
        std::vector<double> dxi(nw + 2, dx), dyj(nh + 2, dy), dzk(nz + 2, dz), c(nz + 2, dz);
        dxi[1] = dxi[nw] = dx / 2.0;
        dyj[1] = dyj[nh] = dy / 2.0;
        dzk[1] = dzk[nz] = dz / 2.0;
        c[1] = c[nz + 1] = 1.0;
        cz = c;
        Gx = Gy = Gz = V = Cube(0.0);
        for (int i = 1; i <= nw; ++i)
            for (int k = 1; k <= nz; ++k) {
                for (int j = 1; j <= nh; ++j) {
                    Gx[i][j][k] = i < nw ? dyj[j] * dzk[k] / dx : dyj[j] * dzk[k];
                    V[i][j][k] = dxi[i] * dyj[j] * dzk[k];
                }
                for (int j = 0; j <= nh; ++j)
                    Gy[i][j][k] = (j >= 1 && j < nh) ? dxi[i] * dzk[k] / dy : dxi[i] * dzk[k];
            }
        for (int i = 1; i <= nw; ++i)
            for (int j = 1; j <= nh; ++j)
                for (int k = 1; k <= nz + 1; ++k)
                    Gz[i][j][k] = dxi[i] * dyj[j] / c[k];
    }

    void Faces(const TKontiOkraje& o) {
        for (int f = 0; f < SideCount; ++f) {
            const int nodes = f == Bok ? nh : nw;
            alfa[f] = tok[f] = T2Ddouble(nz + 2, std::vector<double>(nodes + 2, 0.0));
            Ta[f].assign(nz + 2, 0.0);
            for (int k = 1; k <= nz; ++k) {
                Ta[f][k] = o.Tokoli[f][k - 1];
                for (int n = 1; n <= nodes; ++n) {
                    alfa[f][k][n] = o.PoleAlfa[f][k - 1][n - 1];
                    tok[f][k][n] = o.PoleToku[f][k - 1][n - 1];
                }
            }
        }
    }

    double Lambda(double T) const {
        const int n = static_cast<int>(std::trunc(T));
        return lambda[n] + (T - n) * (lambda[n + 1] - lambda[n]);
    }

    double GetTeplota(double h, double Tg) const {
        if (h <= 0.0)
            return Tmin;
        int i = static_cast<int>(std::nearbyint(Tg));
        if (Hv[i] >= h) {
            for (int m = i; m >= 1; --m)
                if (Hv[m] < h) {
                    const double d = Hv[m + 1] - Hv[m];
                    return d == 0.0 ? m : m + (h - Hv[m]) / d;
                }
            return i;
        }
        for (int m = i + 1; m <= 1601; ++m)
            if (h <= Hv[m]) {
                const double d = Hv[m] - Hv[m - 1];
                return d == 0.0 ? m : m + (h - Hv[m]) / d;
            }
        return Tmin;
    }

    static double Alfa(double Ts, double Tokoli, double q, double a) {
        if (q > 0.0) {
            const double d = std::fabs(Tokoli - Ts);
            return d == 0.0 ? 0.0 : q / d;
        }
        const double hconv = TKontiModel::GetAlfaKonvekce(Ts, Tokoli);
        return TKontiModel::GetAlfaRadiace(Ts, Tokoli) + (a > hconv ? a : hconv);
    }

    void Node(int i, int j, int k, double dt, double& FxPrev, double& FyPrev, double& FzPrev) {
        const double Tc = T[i][j][k], Hc = H[i][j][k];
        const double xFrom = i == 1 ? 0.0 : -FxPrev;
        const double xTo =
            i < nw ? Gx[i][j][k] * Lambda((Tc + T[i + 1][j][k]) / 2.0) * (T[i + 1][j][k] - Tc)
                   : Gx[i][j][k] * Alfa(Tc, Ta[Bok][k], tok[Bok][k][j], alfa[Bok][k][j]) *
                         (Ta[Bok][k] - Tc);
        const double yFrom =
            j == 1 ? Gy[i][0][k] * Alfa(Tc, Ta[MalyR][k], tok[MalyR][k][i], alfa[MalyR][k][i]) *
                         (Ta[MalyR][k] - Tc)
                   : -FyPrev;
        const double yTo =
            j < nh ? Gy[i][j][k] * Lambda((Tc + T[i][j + 1][k]) / 2.0) * (T[i][j + 1][k] - Tc)
                   : Gy[i][nh][k] * Alfa(Tc, Ta[VelkyR][k], tok[VelkyR][k][i], alfa[VelkyR][k][i]) *
                         (Ta[VelkyR][k] - Tc);
        const double zFrom = -FzPrev;
        const double zTo =
            k < nz ? Gz[i][j][k + 1] * Lambda((Tc + T[i][j][k + 1]) / 2.0) * (T[i][j][k + 1] - Tc) -
                         Gz[i][j][k + 1] * v * cz[k + 1] * Hc
                   : -Gz[i][j][nz + 1] * v * Hc;
        FxPrev = xTo;
        FyPrev = yTo;
        FzPrev = zTo;
        const double R = xFrom + xTo + yFrom + yTo + zFrom + zTo;
        double Hn = Hc + R * dt / V[i][j][k];
        double Tn = GetTeplota(Hn, Tc);
        if (Tn > TCast) {
            Tn = TCast;
            Hn = Hcast;
        }
        if (k == 1)
            Tn = TCast;
        T[i][j][k] = Tn;
        H[i][j][k] = Hn;
    }

    int nw, nh, nz;
    std::vector<double> lambda, Hv, cz;
    double TCast, Tmin, v = 0.0, Hcast = 0.0;
    T3Ddouble T, H, Gx, Gy, Gz, V;
    std::array<T2Ddouble, SideCount> alfa, tok;
    std::array<std::vector<double>, SideCount> Ta;
};

// Parameters of a run on the grid s, on two solver threads.
inline TKontiParametry Params(const TKontiSit& s, double TCast, double speed, double krok,
                              double tisk) {
    TKontiParametry p;
    p.HalfWidthM = s.HalfWidthM;
    p.HeightM = s.HeightM;
    p.dz = s.dz;
    p.LengthM = s.dz * s.nz;
    p.nw = s.nw;
    p.nh = s.nh;
    p.nz = s.nz;
    p.TCast = TCast;
    p.CastSpeed = speed;
    p.VypKrok = krok;
    p.VypTisk = tisk;
    p.Vlakna = 2;
    return p;
}

} // namespace konti_test
