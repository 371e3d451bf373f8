// The token index of a chunk, one build per instruction set.
#pragma once

#include "processor/features.hpp"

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

// Writes to `starts` the offset of every byte among the `length` at
// `bytes` that starts a token (is not white space and follows white space,
// or begins the bytes after white space when `spaceBefore`), and counts
// the line feeds. Reads the bytes in groups of 64, so up to 63 past the
// end.
ChunkIndex indexTokensPortable(const char* bytes, std::size_t length, bool spaceBefore,
                               std::uint16_t* starts);
#if MAXFLOW_X86_PATHS
// With AVX2 and the bit instructions of its processors.
ChunkIndex indexTokensAvx2(const char* bytes, std::size_t length, bool spaceBefore,
                           std::uint16_t* starts);
// With AVX-512 (hasAvx512Bytes).
ChunkIndex indexTokensAvx512(const char* bytes, std::size_t length, bool spaceBefore,
                             std::uint16_t* starts);
#endif
