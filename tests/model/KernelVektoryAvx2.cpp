// The power of natural convection four lanes at a time, as the AVX2 sweep computes it, for the
// lane-by-lane comparison with one node: this unit is compiled with -mavx2 and called only
// where the processor has it.
#if defined(__x86_64__)
#include "KernelVektory.h"

#include "model/UhKernel.h"

#include <immintrin.h>

namespace konti::testavx2 {
namespace {
#include "model/UhKernelFyzika.h"
#include "model/UhKernelVec4.h"
} // namespace
} // namespace konti::testavx2

namespace kerneltest {
void MocninaAvx2(const double* x, double* out, unsigned lanes) {
    using O = konti::testavx2::Vec4;
    O::Store(out, konti::testavx2::Mocnina<O>(konti::MocninaTabulky(), O::Load(x), lanes));
}
} // namespace kerneltest
#endif
