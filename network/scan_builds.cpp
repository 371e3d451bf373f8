// The builds of the reader's quick scans and the choice of one.
#include "network/scan_builds.hpp"

#include "processor/features.hpp"

namespace {

constexpr ScanBuild Builds[] = {
#if MAXFLOW_X86_PATHS
    {"avx512", hasAvx512Bytes, indexTokensAvx512, parseSixteenRecordsAvx512},
    {"avx2", hasAvx2, indexTokensAvx2, nullptr},
#endif
    {"portable", anyProcessor, indexTokensPortable, nullptr},
};

const ScanBuild* inUse = &firstSupported(Builds);

}  // namespace

std::span<const ScanBuild> scanBuilds() { return Builds; }

const ScanBuild& widestScanBuild() { return firstSupported(Builds); }

void useScanBuild(const ScanBuild& build) { inUse = &build; }

const ScanBuild& scanBuildInUse() { return *inUse; }
