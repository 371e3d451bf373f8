// The kernels of every build, each defined beside the code that calls it:
// the table search's passes in flow/table_pass.cpp, the token indexes in
// network/token_index.cpp, the record parser in network/record_batch.cpp.
#pragma once

#include "processor/features.hpp"

#include <cstddef>
#include <cstdint>

struct ChunkIndex;
struct RecordBatch;

std::int32_t passPortable(std::int32_t k, const std::int32_t* row);
ChunkIndex indexTokensPortable(const char* bytes, std::size_t length, bool spaceBefore,
                               std::uint16_t* starts);

#if MAXFLOW_WASM_SIMD
std::int32_t passSimd128(std::int32_t k, const std::int32_t* row);
#endif

#if MAXFLOW_X86_PATHS
std::int32_t passSse41(std::int32_t k, const std::int32_t* row);
std::int32_t passAvx2(std::int32_t k, const std::int32_t* row);
std::int32_t passAvx512(std::int32_t k, const std::int32_t* row);
ChunkIndex indexTokensAvx2(const char* bytes, std::size_t length, bool spaceBefore,
                           std::uint16_t* starts);
ChunkIndex indexTokensAvx512(const char* bytes, std::size_t length, bool spaceBefore,
                             std::uint16_t* starts);
bool parseSixteenRecordsAvx512(const char* chunk, const std::uint16_t* starts, std::int32_t count,
                               RecordBatch& batch);
#endif
