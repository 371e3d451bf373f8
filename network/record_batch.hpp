// The common form of sixteen edge records at once, parsed with vectors.
#pragma once

#include <cstdint>

// Sixteen edge records as parsed: tails, heads and capacities, and where
// the last capacity ends in the chunk.
struct RecordBatch {
  alignas(64) std::int32_t tail[16];
  alignas(64) std::int32_t head[16];
  alignas(64) std::int32_t amount[16];
  std::int32_t end;
};

// The parser of sixteen records (processor/kernels.hpp) takes the records
// whose tokens start at chunk + starts[0] to chunk + starts[63], followed by
// a token at chunk + starts[64], each in the form most files have
// throughout: a label of at most 4096 characters, a tail and a head of one
// to three decimal digits from 1 to count, different from each other, and a
// capacity of one to eight decimal digits other than 0, none with a leading
// 0, each followed by one white-space byte. It returns whether all sixteen
// have that form, and then fills `batch`; anything else is for the
// record-by-record path. The chunk must be readable 8 bytes past its last
// token start.
