// The builds of the reader's quick scans and the choice of one.
#include "network/scan_builds.hpp"

#include <iterator>

namespace {

bool anyProcessor() { return true; }

constexpr ScanBuild Builds[] = {
#if MAXFLOW_X86_PATHS
    {"avx512", hasAvx512Bytes, indexTokensAvx512, parseSixteenRecordsAvx512},
    {"avx2", hasAvx2, indexTokensAvx2, nullptr},
#endif
    {"portable", anyProcessor, indexTokensPortable, nullptr},
};

const ScanBuild& findWidestSupported() {
  for (const ScanBuild& build : Builds) {
    if (build.supported()) {
      return build;
    }
  }
  return Builds[std::size(Builds) - 1];
}

const ScanBuild* inUse = &findWidestSupported();

}  // namespace

std::span<const ScanBuild> scanBuilds() { return Builds; }

const ScanBuild& widestScanBuild() { return findWidestSupported(); }

void useScanBuild(const ScanBuild& build) { inUse = &build; }

const ScanBuild& scanBuildInUse() { return *inUse; }
