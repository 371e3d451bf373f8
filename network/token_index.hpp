// The token index of a chunk, one build per instruction set.
#pragma once

#include <cstddef>
#include <cstdint>

// The token starts and line feeds that the index found in a chunk.
struct ChunkIndex {
  std::int32_t count = 0;
  std::int64_t lineFeeds = 0;
};

// How many entries past the last start an index may write: the widest
// build writes 32 at a time.
inline constexpr std::size_t TokenStartsSlack = 32;

// The builds of the index (processor/kernels.hpp) write to `starts` the
// offset of every byte among the `length` at `bytes` that starts a token
// (is not white space and follows white space, or begins the bytes after
// white space when `spaceBefore`), and count the line feeds. They read the
// bytes in groups of 64, so up to 63 past the end.
