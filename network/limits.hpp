// The limits of the numbers the readers take and the tables hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

inline constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// The lowest capacity of the program's own format: -2147483648 has no
// mirror in 32 bits.
inline constexpr std::int32_t LowestCapacity = -Int32Max;

// A line of a DIMACS network or of a flow file, but for a comment, holds at
// most this many characters, so that a file of any size, or an endless
// stream, is read in bounded memory and time.
inline constexpr std::size_t LineLimit = 4096;
