// The physics of the time step, written once over a set of operations O on vectors of
// doubles (`Lane` below on one double; Vec4 for AVX2, Vec8 for AVX-512): the conductivity and
// conduction between nodes, the inverse of the enthalpy table, the radiation, natural
// convection and coefficient of a face node. Every operation is the same IEEE operation in
// the same order on every lane, so every O gives the bits of `Lane`.
//
// This file has no guard: a unit includes it inside an unnamed namespace of its own (the
// sweep once per instruction set, UhKernelFyzika.cpp for the rest of the program on one
// node), after model/UhKernel.h, so that no function compiled for one instruction set can be
// taken by the linker for a unit compiled for another.

// The vector operations on one double.
struct Lane {
    using V = double;
    using M = bool;
    using I = int;
    static constexpr int W = 1;
    static constexpr unsigned All = 1;

    static V Load(const double* p) { return *p; }
    static void Store(double* p, V v) { *p = v; }
    static V Set(double x) { return x; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
    static V Div(V a, V b) { return a / b; }
    static V Neg(V a) { return -a; }
    static V Abs(V a) { return __builtin_fabs(a); }
    static M Lt(V a, V b) { return a < b; }
    static M Le(V a, V b) { return a <= b; }
    static M Gt(V a, V b) { return a > b; }
    static M Ge(V a, V b) { return a >= b; }
    static M Eq(V a, V b) { return a == b; }
    static M NotLe(V a, V b) { return !(a <= b); }
    static M And(M a, M b) { return a && b; }
    static M AndNot(M a, M b) { return !a && b; }
    static V Select(M m, V yes, V no) { return m ? yes : no; }
    static unsigned Bits(M m) { return m ? 1u : 0u; }
    static M First(int count) { return count > 0; }
    static I Trunc(V x) { return static_cast<int>(x); }
    static V ToDouble(I n) { return n; }
    static I Plus(I n, int c) { return n + c; }
    static I Twice(I n) { return n + n; }
    static void Spill(V v, double* out) { *out = v; }
    static V Fill(const double* in) { return *in; }
    // The bits of a double as an unsigned integer, and back.
    using U = unsigned long long;
    static U AsBits(V x) { return __builtin_bit_cast(U, x); }
    static V FromBits(U u) { return __builtin_bit_cast(double, u); }
    template <int S> static U ShiftRight(U u) { return u >> S; }
    static U AndBits(U u, U c) { return u & c; }
    static U OrBits(U u, U c) { return u | c; }
    static I Narrow(U u) { return static_cast<int>(u); } // u below 2^31
    // p[n] per lane.
    static V Lookup(const double* p, I n) { return p[n]; }
    // p[n], p[n+1] per lane.
    static void Pairs(const double* p, I n, V& first, V& second) {
        first = p[n];
        second = p[n + 1];
    }
    // p[n], p[n+1], p[n+2] per lane.
    static void Triples(const double* p, I n, V& a, V& b, V& c) {
        a = p[n];
        b = p[n + 1];
        c = p[n + 2];
    }
};

// The tables and limits of the step, copied into each slice's arguments: a local copy cannot
// be changed by the stores of the sweep, so its members stay in registers.
struct TTabulky {
    const double* lam; // λ[n], λ[n+1] - λ[n] interleaved
    const double* Hv;
    const double* sklon;
    double TCast, Hcast, Tmin, HvMax;
};

// Conductivity at T, linear between whole degrees (λ and Δλ interleaved).
template <class O> inline typename O::V Vodivost(const double* lam, typename O::V T) {
    const typename O::I n = O::Trunc(T);
    typename O::V l, dl;
    O::Pairs(lam, O::Twice(n), l, dl);
    return O::Add(l, O::Mul(O::Sub(T, O::ToDouble(n)), dl));
}

// Conduction G λ(mean T) (Tb - Ta) from node a toward node b.
template <class O>
inline typename O::V Vedeni(typename O::V G, const double* lam, typename O::V Ta,
                            typename O::V Tb) {
    const typename O::V mean = O::Mul(O::Add(Ta, Tb), O::Set(0.5));
    return O::Mul(O::Mul(G, Vodivost<O>(lam, mean)), O::Sub(Tb, Ta));
}

// Flux toward the next slice: conduction minus the upwind advective outflow.
template <class O>
inline typename O::V TokDolu(typename O::V Gz, typename O::V ZAdv, const double* lam,
                             typename O::V Tc, typename O::V Td, typename O::V Hc) {
    return O::Sub(Vedeni<O>(Gz, lam, Tc, Td), O::Mul(ZAdv, Hc));
}

// The inverse of the enthalpy table: the interval next to the rounded guess (the old
// temperature) is checked first, and the lanes whose enthalpy is not there take the search.
template <class O>
inline typename O::V Teplota(const TTabulky& d, typename O::V H, typename O::V Tg) {
    using V = typename O::V;
    const V round = O::Set(0x1.8p52), one = O::Set(1.0), two = O::Set(2.0), zero = O::Set(0.0);
    const V g = O::Sub(O::Add(Tg, round), round); // nearest whole degree, ties to even
    const typename O::M inTable = O::And(O::Ge(g, two), O::Le(g, O::Set(TabulkaMax - 1)));
    const V gs = O::Select(inTable, g, two); // a safe index in every lane
    const typename O::I n = O::Plus(O::Trunc(gs), -1);
    V below, atG, above, rBelow, rAt;
    O::Triples(d.Hv, n, below, atG, above);
    O::Pairs(d.sklon, n, rBelow, rAt);
    const typename O::M down = O::Ge(atG, H); // interval g-1 .. g, else g .. g+1
    const V a = O::Sub(gs, O::Select(down, one, zero));
    const V lo = O::Select(down, below, atG);
    const V hi = O::Select(down, atG, above);
    const V slope = O::Select(down, rBelow, rAt);
    const typename O::M found =
        O::And(O::And(inTable, O::Gt(H, zero)), O::And(O::Lt(lo, H), O::Le(H, hi)));
    V T = O::Add(a, O::Mul(O::Sub(H, lo), slope));
    const unsigned hits = O::Bits(found);
    if (hits != O::All) [[unlikely]] {
        alignas(64) double t[O::W], h[O::W], tg[O::W];
        O::Spill(T, t);
        O::Spill(H, h);
        O::Spill(Tg, tg);
        for (int l = 0; l < O::W; ++l)
            if (!(hits >> l & 1u))
                t[l] = TeplotaHledani(d.Hv, d.sklon, h[l], tg[l], d.Tmin);
        T = O::Fill(t);
    }
    return T;
}

// x^0.333 without pow, which costs more than the rest of a face node: with x = m 2^e,
// m in [1, 2), 2^(0.333 e) and c^0.333 for c the middle of one of 128 parts of [1, 2) come
// from tables, and (m / c)^0.333 from its series to the fourth power (|m/c - 1| < 1/256:
// relative error below 1e-13). Zero, subnormal, negative and non-finite x go to pow. Only the
// lanes of `lanes` are wanted.
template <class O>
inline typename O::V Mocnina(const TMocninaTabulky& t, typename O::V x, unsigned lanes) {
    using V = typename O::V;
    const typename O::U bits = O::AsBits(x);
    const typename O::I e = O::Narrow(O::template ShiftRight<52>(bits)); // with the sign
    const V ed = O::ToDouble(e);
    const typename O::I k = O::Narrow(O::AndBits(O::template ShiftRight<45>(bits), 127));
    const V m =
        O::FromBits(O::OrBits(O::AndBits(bits, 0x000FFFFFFFFFFFFFULL), 0x3FF0000000000000ULL));
    const V u = O::Mul(O::Sub(m, O::Lookup(t.stred, k)), O::Lookup(t.inverze, k));
    constexpr double p = MocninaExponent;
    const V one = O::Set(1.0);
    V rada = O::Add(one, O::Mul(O::Set((p - 3.0) / 4.0), u));
    rada = O::Add(one, O::Mul(O::Mul(O::Set((p - 2.0) / 3.0), u), rada));
    rada = O::Add(one, O::Mul(O::Mul(O::Set((p - 1.0) / 2.0), u), rada));
    rada = O::Add(one, O::Mul(O::Mul(O::Set(p), u), rada));
    V r = O::Mul(O::Mul(O::Lookup(t.dvojka, e), O::Lookup(t.mocnina, k)), rada);
    const typename O::M table = O::And(O::Ge(ed, one), O::Le(ed, O::Set(2046.0)));
    if (const unsigned odd = lanes & ~O::Bits(table) & O::All) [[unlikely]] {
        alignas(64) double v[O::W], xs[O::W];
        O::Spill(r, v);
        O::Spill(x, xs);
        for (int l = 0; l < O::W; ++l)
            if (odd >> l & 1u)
                v[l] = __builtin_pow(xs[l], p);
        r = O::Fill(v);
    }
    return r;
}

// Radiation coefficient ε σ (Ts⁴ - Ta⁴) / (Ts - Ta) + 50 in W/m²K for Ts >= Ta, 0 below, with
// the emissivity ε(Ts) of the strand's surface. With a = (Ts + 273.15) / 100 and
// b = (Ta + 273.15) / 100 the quotient is (a⁴ - b⁴) / (100 (a - b)) = (a² + b²)(a + b) / 100:
// no division, and at Ts = Ta it is the limit 4 a³ / 100, so the coefficient is continuous
// from the cooling side.
template <class O> inline typename O::V Radiace(typename O::V Ts, typename O::V Ta) {
    using V = typename O::V;
    const V hundredth = O::Set(0.01), kelvin = O::Set(273.15);
    const V a = O::Mul(O::Add(Ts, kelvin), hundredth);
    const V b = O::Mul(O::Add(Ta, kelvin), hundredth);
    const V eps = O::Sub(O::Add(O::Set(0.78828571429), O::Mul(O::Set(3.375e-4), Ts)),
                         O::Mul(O::Mul(O::Set(4.017857143e-7), Ts), Ts));
    const V quotient = O::Mul(O::Mul(O::Add(O::Mul(a, a), O::Mul(b, b)), O::Add(a, b)), hundredth);
    const V hrad = O::Add(O::Mul(O::Mul(eps, O::Set(5.67)), quotient), O::Set(50.0));
    return O::Select(O::Lt(Ts, Ta), O::Set(0.0), hrad);
}

// Natural convection 0.84 (Ts - Ta)^0.333 for Ts >= Ta, 0 below; the power only for the lanes
// of `lanes`.
template <class O>
inline typename O::V Konvekce(const TMocninaTabulky& moc, typename O::V Ts, typename O::V Ta,
                              unsigned lanes) {
    const typename O::M warmer = O::Ge(Ts, Ta);
    const typename O::V hpow =
        O::Mul(O::Set(0.84), Mocnina<O>(moc, O::Sub(Ts, Ta), lanes & O::Bits(warmer)));
    return O::Select(warmer, hpow, O::Set(0.0));
}

// Coefficient of face nodes: h = q / |Ta - Ts| for an imposed flux q > 0 (0 at Ts = Ta, where
// the flux term h (Ta - Ts) is 0 for any finite h), otherwise radiation plus the larger of α
// and natural convection; the power of the convection only for the lanes that need it
// (Ts - Ta above MezKonvekce of α).
template <class O>
inline typename O::V AlfaPovrchu(const TMocninaTabulky& moc, typename O::V Ts, typename O::V Ta,
                                 typename O::V q, typename O::V alfa, typename O::V mez) {
    using V = typename O::V;
    const V zero = O::Set(0.0);
    const typename O::M imposed = O::Gt(q, zero);
    const unsigned anyImposed = O::Bits(imposed);
    V hq = zero;
    if (anyImposed) {
        const V dT = O::Abs(O::Sub(Ta, Ts));
        const typename O::M same = O::Eq(dT, zero);
        hq = O::Select(same, zero, O::Div(q, O::Select(same, O::Set(1.0), dT)));
    }
    const V hrad = Radiace<O>(Ts, Ta);
    V conv = alfa;
    const typename O::M power = O::AndNot(imposed, O::NotLe(O::Sub(Ts, Ta), mez));
    if (const unsigned lanes = O::Bits(power)) {
        const V hconv = Konvekce<O>(moc, Ts, Ta, lanes);
        conv = O::Select(power, O::Select(O::Gt(alfa, hconv), alfa, hconv), alfa);
    }
    const V h = O::Add(hrad, conv);
    return anyImposed ? O::Select(imposed, hq, h) : h;
}
