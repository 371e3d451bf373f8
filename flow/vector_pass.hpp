#pragma once

#include <cstdint>
#include <span>

// One build of the untraced search's pass for an instruction set. A pass
// takes k into the tree, offers every vertex outside the tree the path
// through k, capped by val[k], and returns the lowest-numbered vertex
// outside the tree with the largest positive val, or 0 when there is none.
// During the passes intree is not written: the vertices in the tree are
// marked in val instead (see takeIntoTree), so that a pass reads one array
// less.
struct VectorPass {
  const char* name;
  bool (*supported)();  // whether this processor has the instruction set
  std::int32_t (*pass)(std::int32_t k);
};

// Every build of the pass in this program, widest instruction set first;
// the last one runs on any processor.
std::span<const VectorPass> vectorPasses();

// The widest pass this processor supports, which the search uses from
// start-up.
const VectorPass& widestSupportedPass();

// Makes the search use `pass`, which this processor must support.
void useVectorPass(const VectorPass& pass);

// One pass of the search from k with the pass in use.
std::int32_t vectorPass(std::int32_t k);
