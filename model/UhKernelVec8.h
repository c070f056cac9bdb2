// Eight nodes at a time on 512-bit vectors: the vector operations of the time step's sweep
// (see UhKernelSweepBody.h) but the table look-ups, which each AVX-512 unit adds in a struct
// of its own. Included inside the unnamed namespace of a unit built with AVX-512 F, DQ and
// VL, after <immintrin.h>, so that each such unit has a copy of its own.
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
