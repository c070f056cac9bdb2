// The time step's sweep four nodes at a time with AVX2 (this unit is compiled with -mavx2
// and run only where the processor has it).
#if defined(__x86_64__)
#include "model/UhKernelSweep.h"

#include <immintrin.h>

namespace konti::avx2 {
namespace {

#include "model/UhKernelVec4.h"

} // namespace
} // namespace konti::avx2

#define KONTI_ISA avx2
#define KONTI_VEC Vec4
#include "model/UhKernelSweepBody.h"
#endif
