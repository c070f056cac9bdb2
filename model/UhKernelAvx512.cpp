// The time step's sweep eight nodes at a time with AVX-512 (F, DQ, VL; this unit is compiled
// with those and run only where the processor has them), the table look-ups by loads and
// shuffles (UhKernelAvx512Gather.cpp: by gather instructions).
// GCC 12 warns inside its own AVX-512 intrinsics, which start from an undefined vector; the
// warning is kept for the same code in the other instruction sets' units.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#if defined(__x86_64__)
#include "model/UhKernelSweep.h"

#include <immintrin.h>

namespace konti::avx512 {
namespace {

#include "model/UhKernelVec8.h"

// The tail of a run with at most four nodes left takes one group of four.
#include "model/UhKernelVec4.h"

} // namespace
} // namespace konti::avx512

#define KONTI_ISA avx512
#define KONTI_VEC Vec8Shuffle
#define KONTI_VEC_HALF Vec4
#include "model/UhKernelSweepBody.h"
#endif
