// Which vector instruction sets this processor has, for the fast paths
// chosen at run time.
#pragma once

// Whether the x86 builds of the fast paths are in this program: on x86-64,
// with a compiler that builds code for a chosen instruction set, and unless
// the build asks for the portable paths alone.
#if defined(__x86_64__) && defined(__GNUC__) && __has_include(<sys/platform/x86.h>) && \
    !defined(MAXFLOW_PORTABLE_ONLY)
#define MAXFLOW_X86_PATHS 1
#else
#define MAXFLOW_X86_PATHS 0
#endif

// Whether the WebAssembly build has its 128-bit vectors, which a module
// either uses throughout or not at all: the engine is built both ways.
#if defined(__wasm_simd128__)
#define MAXFLOW_WASM_SIMD 1
#else
#define MAXFLOW_WASM_SIMD 0
#endif

#include <cstddef>

// Every processor runs the portable builds.
inline bool anyProcessor() { return true; }

// The first of `builds`, each with its `supported` check, widest
// instruction set first and the last for any processor, that this
// processor runs.
template <typename Build, std::size_t Count>
const Build& firstSupported(const Build (&builds)[Count]) {
  for (const Build& build : builds) {
    if (build.supported()) {
      return build;
    }
  }
  return builds[Count - 1];
}

#if MAXFLOW_X86_PATHS
bool hasSse41();
bool hasAvx2();         // with BMI1, BMI2 and POPCNT, which every AVX2 processor has
bool hasAvx512Bytes();  // AVX-512 BW and VBMI2: bytes and words, and compress
#endif
