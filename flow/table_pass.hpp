// The pass of the table search, one build per instruction set.
#pragma once

#include <cstdint>
#include <span>

// One build of the table search's pass for an instruction set. A pass
// takes k into the tree, offers every vertex outside the tree the path
// through k (its residual capacities are `row`, the row of k in the
// residual table), capped by val[k], and returns the lowest-numbered vertex
// outside the tree with the largest positive val, or 0 when there is none.
// During the passes intree is not written: the vertices in the tree are
// marked in val instead (see takeIntoTree), so that a pass reads one array
// less.
struct TablePass {
  const char* name;
  bool (*supported)();  // whether this processor has the instruction set
  std::int32_t (*pass)(std::int32_t k, const std::int32_t* row);
};

// Every build of the pass in this program, widest instruction set first;
// the last one runs on any processor.
std::span<const TablePass> tablePasses();

// The widest pass this processor supports, which the search uses from
// start-up.
const TablePass& widestSupportedPass();

// Makes the search use `pass`, which this processor must support.
void useTablePass(const TablePass& pass);

// One pass of the search from k with the pass in use.
std::int32_t tablePass(std::int32_t k, const std::int32_t* row);
