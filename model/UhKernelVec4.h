// Four nodes at a time on 256-bit vectors: the vector operations of the time step's sweep
// (see UhKernelSweepBody.h). Included inside the unnamed namespace of a unit built with AVX2
// or wider, after <immintrin.h>, so that each such unit has a copy of its own.
struct Vec4 {
    using V = __m256d;
    using M = __m256d;
    using I = __m128i;
    // W is the group width that Groups, TailStart and UpdateNodes step by; a slice of n nodes
    // takes n / 4 full groups plus one overlapping tail group.
    static constexpr int W = 4;
    // All has one bit per lane as Bits reports them, so Nodes can drop the bits above lane 3 after
    // complementing a mask.
    static constexpr unsigned All = 0xF;

    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Set(double x) { return _mm256_set1_pd(x); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    // XOR with -0.0 flips only the sign bit, so +0 becomes -0 and the result matches unary minus
    // in Lane bit for bit.
    static V Neg(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
    static V Abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    // The ordered compares are false on a NaN lane, so a NaN enthalpy fails the Ge/Le range test
    // in Nodes and is reported; NotLe is unordered and true there.
    static M Lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static M Le(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static M Gt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static M Ge(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static M Eq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static M NotLe(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NLE_UQ); }
    static M And(M a, M b) { return _mm256_and_pd(a, b); }
    static M AndNot(M a, M b) { return _mm256_andnot_pd(a, b); }
    // blendv reads only each mask lane's sign bit; the compare masks are all ones or all zeros, so
    // yes is taken where the mask holds.
    static V Select(M m, V yes, V no) { return _mm256_blendv_pd(no, yes, m); }
    static unsigned Bits(M m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
    // Lanes whose index is below count: count 3 gives Bits 0b0111, count 0 gives no lanes, which
    // is the keep mask of a full group.
    static M First(int count) {
        return _mm256_cmp_pd(_mm256_set_pd(3.0, 2.0, 1.0, 0.0), _mm256_set1_pd(count), _CMP_LT_OQ);
    }
    static I Trunc(V x) { return _mm256_cvttpd_epi32(x); }
    static V ToDouble(I n) { return _mm256_cvtepi32_pd(n); }
    static I Plus(I n, int c) { return _mm_add_epi32(n, _mm_set1_epi32(c)); }
    static I Twice(I n) { return _mm_add_epi32(n, n); }
    // Spill and Fill are aligned: out needs 32-byte alignment, which the alignas(64) buffer in
    // Nodes gives.
    static void Spill(V v, double* out) { _mm256_store_pd(out, v); }
    static V Fill(const double* in) { return _mm256_load_pd(in); }
    using U = __m256i;
    static U AsBits(V x) { return _mm256_castpd_si256(x); }
    static V FromBits(U u) { return _mm256_castsi256_pd(u); }
    template <int S> static U ShiftRight(U u) { return _mm256_srli_epi64(u, S); }
    static U AndBits(U u, unsigned long long c) {
        return _mm256_and_si256(u, _mm256_set1_epi64x(static_cast<long long>(c)));
    }
    static U OrBits(U u, unsigned long long c) {
        return _mm256_or_si256(u, _mm256_set1_epi64x(static_cast<long long>(c)));
    }
    // Takes dwords 0, 2, 4, 6 of the 256-bit value; the repeated upper half is dropped by the
    // cast.
    static I Narrow(U u) { // the low halves of the four 64-bit lanes
        return _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(u, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    }
    static V Lookup(const double* p, I n) {
        alignas(16) int x[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(x), n);
        return _mm256_setr_pd(p[x[0]], p[x[1]], p[x[2]], p[x[3]]);
    }

    // a holds p[n], p[n+1] of lanes 0 and 2 and b those of lanes 1 and 3, so unpacklo gives p[n]
    // in lane order 0..3 and unpackhi gives p[n+1].
    static void Pairs(const double* p, I n, V& first, V& second) {
        alignas(16) int x[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(x), n);
        const V a = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + x[0])),
                                         _mm_loadu_pd(p + x[2]), 1);
        const V b = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + x[1])),
                                         _mm_loadu_pd(p + x[3]), 1);
        first = _mm256_unpacklo_pd(a, b);
        second = _mm256_unpackhi_pd(a, b);
    }
    // p[n .. n+3] of each lane (one entry beyond the three), transposed.
    static void Triples(const double* p, I n, V& a, V& b, V& c) {
        alignas(16) int x[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(x), n);
        const V w0 = _mm256_loadu_pd(p + x[0]), w1 = _mm256_loadu_pd(p + x[1]);
        const V w2 = _mm256_loadu_pd(p + x[2]), w3 = _mm256_loadu_pd(p + x[3]);
        // t0 and t2 carry entries 0 and 2 of each row, t1 entry 1; the 128-bit halves picked give
        // a = p[n], b = p[n+1], c = p[n+2] per lane, and entry 3 is unused.
        const V t0 = _mm256_unpacklo_pd(w0, w1), t1 = _mm256_unpackhi_pd(w0, w1);
        const V t2 = _mm256_unpacklo_pd(w2, w3), t3 = _mm256_unpackhi_pd(w2, w3);
        a = _mm256_permute2f128_pd(t0, t2, 0x20);
        b = _mm256_permute2f128_pd(t1, t3, 0x20);
        c = _mm256_permute2f128_pd(t0, t2, 0x31);
    }
};
