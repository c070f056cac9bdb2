// Eight nodes at a time on 512-bit vectors: the vector operations of the time step's sweep
// (see UhKernelSweepBody.h), with the table look-ups by loads and shuffles (Vec8Shuffle) or by
// gather instructions (Vec8Gather); each AVX-512 unit takes one. Included inside the unnamed
// namespace of a unit built with AVX-512 F, DQ and VL, after <immintrin.h>, so that each such unit
// has a copy of its own.
struct Vec8Ops {
    using V = __m512d;
    using M = __mmask8;
    using I = __m256i;
    static constexpr int W = 8;
    static constexpr unsigned All = 0xFF;

    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V Set(double x) { return _mm512_set1_pd(x); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm512_div_pd(a, b); }
    static V Neg(V a) { return _mm512_xor_pd(a, _mm512_set1_pd(-0.0)); }
    static V Abs(V a) { return _mm512_andnot_pd(_mm512_set1_pd(-0.0), a); }
    static M Lt(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static M Le(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static M Gt(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static M Ge(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    static M Eq(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static M NotLe(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
    static M And(M a, M b) { return static_cast<M>(a & b); }
    static M AndNot(M a, M b) { return static_cast<M>(~a & b); }
    static V Select(M m, V yes, V no) { return _mm512_mask_blend_pd(m, no, yes); }
    static unsigned Bits(M m) { return m; }
    static M First(int count) { return static_cast<M>((1u << count) - 1u); }
    static I Trunc(V x) { return _mm512_cvttpd_epi32(x); }
    static V ToDouble(I n) { return _mm512_cvtepi32_pd(n); }
    static I Plus(I n, int c) { return _mm256_add_epi32(n, _mm256_set1_epi32(c)); }
    static I Twice(I n) { return _mm256_add_epi32(n, n); }
    static void Spill(V v, double* out) { _mm512_store_pd(out, v); }
    static V Fill(const double* in) { return _mm512_load_pd(in); }
    using U = __m512i;
    static U AsBits(V x) { return _mm512_castpd_si512(x); }
    static V FromBits(U u) { return _mm512_castsi512_pd(u); }
    template <int S> static U ShiftRight(U u) { return _mm512_srli_epi64(u, S); }
    static U AndBits(U u, unsigned long long c) {
        return _mm512_and_si512(u, _mm512_set1_epi64(static_cast<long long>(c)));
    }
    static U OrBits(U u, unsigned long long c) {
        return _mm512_or_si512(u, _mm512_set1_epi64(static_cast<long long>(c)));
    }
    static I Narrow(U u) { return _mm512_cvtepi64_epi32(u); }
};

// The table look-ups by loads of each lane's entries and shuffles.
struct Vec8Shuffle : Vec8Ops {
    static V Lookup(const double* p, I n) {
        alignas(32) int x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), n);
        return _mm512_setr_pd(p[x[0]], p[x[1]], p[x[2]], p[x[3]], p[x[4]], p[x[5]], p[x[6]],
                              p[x[7]]);
    }
    static __m256d Two(const double* p0, const double* p1) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p0)), _mm_loadu_pd(p1), 1);
    }
    static V Join(__m256d lo, __m256d hi) {
        return _mm512_insertf64x4(_mm512_castpd256_pd512(lo), hi, 1);
    }
    static void Pairs(const double* p, I n, V& first, V& second) {
        alignas(32) int x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), n);
        const V a = Join(Two(p + x[0], p + x[2]), Two(p + x[4], p + x[6]));
        const V b = Join(Two(p + x[1], p + x[3]), Two(p + x[5], p + x[7]));
        first = _mm512_unpacklo_pd(a, b);
        second = _mm512_unpackhi_pd(a, b);
    }
    // p[n .. n+3] of each lane (one entry beyond the three), transposed: rows 0|2, 1|3, 4|6,
    // 5|7 side by side, unpacked, and their 128-bit quarters picked in lane order.
    static void Triples(const double* p, I n, V& a, V& b, V& c) {
        alignas(32) int x[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), n);
        auto row = [&](int l) { return _mm256_loadu_pd(p + x[l]); };
        const V r02 = Join(row(0), row(2)), r13 = Join(row(1), row(3));
        const V r46 = Join(row(4), row(6)), r57 = Join(row(5), row(7));
        const V t0 = _mm512_unpacklo_pd(r02, r13), t1 = _mm512_unpackhi_pd(r02, r13);
        const V t2 = _mm512_unpacklo_pd(r46, r57), t3 = _mm512_unpackhi_pd(r46, r57);
        a = _mm512_shuffle_f64x2(t0, t2, 0x88);
        b = _mm512_shuffle_f64x2(t1, t3, 0x88);
        c = _mm512_shuffle_f64x2(t0, t2, 0xDD);
    }
};

// The table look-ups by gather instructions.
struct Vec8Gather : Vec8Ops {
    // p[n] per lane.
    static V Lookup(const double* p, I n) { return _mm512_i32gather_pd(n, p, 8); }
    // p[n], p[n+1] per lane.
    static void Pairs(const double* p, I n, V& first, V& second) {
        first = _mm512_i32gather_pd(n, p, 8);
        second = _mm512_i32gather_pd(n, p + 1, 8);
    }
    // p[n], p[n+1], p[n+2] per lane.
    static void Triples(const double* p, I n, V& a, V& b, V& c) {
        a = _mm512_i32gather_pd(n, p, 8);
        b = _mm512_i32gather_pd(n, p + 1, 8);
        c = _mm512_i32gather_pd(n, p + 2, 8);
    }
};
