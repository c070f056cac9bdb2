// The time step's sweep one node at a time: the path of processors without AVX2, and the one
// the vector paths are held to bit for bit.
#define KONTI_ISA scalar
#include "model/UhKernelSweepBody.h"
