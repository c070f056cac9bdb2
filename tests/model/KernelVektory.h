// The sweep's power of natural convection on whole vectors (units compiled for AVX2 and
// AVX-512); call only where TKontiKernel::IsaSupported says the processor has the set.
#pragma once

namespace kerneltest {
// x and out hold 4 doubles; only the lanes of `lanes` are computed as wanted.
void MocninaAvx2(const double* x, double* out, unsigned lanes);
// x and out hold 8 doubles; the table look-ups by gathers or by shuffles.
void MocninaAvx512(const double* x, double* out, unsigned lanes, bool gather);
} // namespace kerneltest
