// The builds of the reader's quick scans, one per instruction set, and the
// choice of one.
#pragma once

#include "network/record_batch.hpp"
#include "network/token_index.hpp"

#include <span>

// What the reader runs for an instruction set: the token index, and the
// parser of sixteen records at once where the set has one (else null).
struct ScanBuild {
  const char* name;
  bool (*supported)();  // whether this processor has the instruction set
  ChunkIndex (*index)(const char* bytes, std::size_t length, bool spaceBefore,
                      std::uint16_t* starts);
  SixteenRecords sixteenRecords;
};

// Every build in this program, widest first; the last runs on any
// processor.
std::span<const ScanBuild> scanBuilds();

// The widest build this processor supports, which the reader uses from
// start-up.
const ScanBuild& widestScanBuild();

// Makes the reader use `build`, which this processor must support.
void useScanBuild(const ScanBuild& build);

// The build in use.
const ScanBuild& scanBuildInUse();
