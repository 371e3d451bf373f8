// The instruction sets of this processor, as the C library found them.
#include "processor/features.hpp"

#if MAXFLOW_X86_PATHS
// This C library's header spells bool as C does, which Clang refuses in C++.
#if defined(__clang__)
#define _Bool bool  // NOLINT(bugprone-reserved-identifier): the C library's own name
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif

// The C library has asked the processor already, at start-up: these read
// its answer. (The compiler's own query would ask again, and every question
// to the processor is slow in a virtual machine.)
bool hasSse41() { return CPU_FEATURE_ACTIVE(SSE4_1); }
bool hasAvx2() {
  return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) &&
         CPU_FEATURE_ACTIVE(POPCNT);
}
bool hasAvx512Bytes() {
  return hasAvx2() && CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
         CPU_FEATURE_ACTIVE(AVX512_VBMI2);
}
#endif
