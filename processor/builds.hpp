// The builds of the program's vector kernels, one per instruction set, best
// first, and the one in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct ChunkIndex;   // the token index of a chunk, network/token_index.hpp
struct RecordBatch;  // sixteen parsed records, network/record_batch.hpp

// One build: its name, what the processor needs for it, and its kernels.
struct Build {
  const char* name;
  const char* needs;    // the instruction sets, for messages
  bool (*supported)();  // whether this processor has them
  // The table search's pass (flow/table_pass.cpp): takes k into the tree,
  // offers every vertex outside the tree the path through k (its residual
  // capacities are `row`, the row of k in the residual table), capped by
  // val[k], and returns the lowest-numbered vertex outside the tree with the
  // largest positive val, or 0 when there is none. During the passes intree
  // is not written: the vertices in the tree are marked in val instead (see
  // takeIntoTree), so that a pass reads one array less.
  std::int32_t (*tablePass)(std::int32_t k, const std::int32_t* row);
  // The token index of a chunk (network/token_index.hpp).
  ChunkIndex (*indexTokens)(const char* bytes, std::size_t length, bool spaceBefore,
                            std::uint16_t* starts);
  // The parser of sixteen records at once (network/record_batch.hpp), or
  // null where the build has none.
  bool (*sixteenRecords)(const char* chunk, const std::uint16_t* starts, std::int32_t count,
                         RecordBatch& batch);
};

// Every build in this program, best first; the last runs on any processor.
std::span<const Build> builds();

// The build of that name, or null.
const Build* buildNamed(std::string_view name);

// The best build this processor supports, chosen once at start-up, until
// useBuild chooses another.
const Build& buildInUse();

// Makes the program use `build`, which this processor must support.
void useBuild(const Build& build);
