// The power of natural convection eight lanes at a time, as the AVX-512 sweeps compute it (the
// table look-ups by shuffles or by gathers), for the lane-by-lane comparison with one node:
// this unit is compiled with AVX-512 F, DQ and VL and called only where the processor has them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#if defined(__x86_64__)
#include "KernelVektory.h"

#include "model/UhKernel.h"

#include <immintrin.h>

namespace konti::testavx512 {
namespace {
#include "model/UhKernelFyzika.h"
#include "model/UhKernelVec8.h"
} // namespace
} // namespace konti::testavx512

namespace kerneltest {
void MocninaAvx512(const double* x, double* out, unsigned lanes, bool gather) {
    using namespace konti::testavx512;
    const konti::TMocninaTabulky t = konti::MocninaTabulky();
    if (gather)
        Vec8Gather::Store(out, Mocnina<Vec8Gather>(t, Vec8Gather::Load(x), lanes));
    else
        Vec8Shuffle::Store(out, Mocnina<Vec8Shuffle>(t, Vec8Shuffle::Load(x), lanes));
}
} // namespace kerneltest
#endif
