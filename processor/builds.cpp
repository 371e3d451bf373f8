// The list of builds and the choice of one.
#include "processor/builds.hpp"

#include "processor/features.hpp"
#include "processor/kernels.hpp"

namespace {

// Picks the vector kernels the program runs by trying a table from its top entry down to one whose
// check always passes. The order is the preference: a narrower build moved up would hide the wider
// ones below it. Callers share one pointer to the choice, which useBuild redirects.
constexpr Build Builds[] = {
#if MAXFLOW_X86_PATHS
    {"avx512", "AVX-512 F, BW and VBMI2 with AVX2", hasAvx512Bytes, passAvx512, indexTokensAvx512,
     parseSixteenRecordsAvx512},
    {"avx2", "AVX2 with BMI1, BMI2 and POPCNT", hasAvx2, passAvx2, indexTokensAvx2, nullptr},
    {"sse4.1", "SSE4.1", hasSse41, passSse41, indexTokensPortable, nullptr},
#endif
#if MAXFLOW_WASM_SIMD
    {"simd128", "WebAssembly's 128-bit vectors", anyProcessor, passSimd128, indexTokensPortable,
     nullptr},
#endif
    {"portable", "any processor", anyProcessor, passPortable, indexTokensPortable, nullptr},
};

const Build* inUse = &firstSupported(Builds);

}  // namespace

std::span<const Build> builds() { return Builds; }

// Names must match exactly, letter case included.
const Build* buildNamed(std::string_view name) {
  for (const Build& build : Builds) {
    if (name == build.name) {
      return &build;
    }
  }
  return nullptr;
}

const Build& buildInUse() { return *inUse; }

void useBuild(const Build& build) { inUse = &build; }
