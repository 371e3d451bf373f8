// The quick path of the reader: the records of the common form, read
// through the token index without a look at each byte.
#pragma once

#include "network/chunk_scanner.hpp"
#include "network/record_store.hpp"

#include <cstdint>

// Reads up to `wanted` records from the scanner's position, each four plain
// tokens ending inside the chunk: a label, a tail and a head from 1 to
// `count` that differ, and a capacity other than 0 written in decimal with
// an optional minus sign. Hands them to `store` and returns how many there
// were; stops, consuming nothing more, at anything else, which is left to
// the careful path, so that what it notes costs this loop nothing. Where
// the build has a parser of sixteen records, they are taken sixteen at a
// time while all sixteen have the common form.
std::int32_t readRecordsQuickly(ChunkScanner& in, std::int32_t count, std::int32_t wanted,
                                RecordStore& store);
