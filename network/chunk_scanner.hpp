// The reader's first stage: chunks of the file, its token index, its lines.
#pragma once

#include "network/network_input.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The file is read in chunks of this size, whatever its length.
inline constexpr std::size_t ReadChunkSize = 64 * 1024;

// How far past the end of a chunk the quick scans of the reader may read.
inline constexpr std::size_t ChunkPadding = 64;

// What the reading does with carriage returns: the program's own format
// drops every one; DIMACS and flow files drop those that end a line (just
// before a line feed, or at the end of the file) and keep the others as
// bytes of the line, which their readers refuse, since dropping them would
// join the digits on either side.
enum class CarriageReturns { Dropped, EndLinesOnly };

// The reading of one file, from its first byte to where the reader stops.
// The carriage returns of each chunk are removed as it is read, as
// `carriageReturns` says. The chunk and its index are static: one scanner
// is in use at a time.
class ChunkScanner {
 public:
  explicit ChunkScanner(NetworkInput& input,
                        CarriageReturns carriageReturns = CarriageReturns::Dropped);

  // The byte at the position, as an unsigned byte, or -1 at the end of the
  // file.
  int peek() {
    if (pos_ == end_ && !refill()) {
      return -1;
    }
    return static_cast<unsigned char>(*pos_);
  }
  // Moves past the byte that peek returned.
  void advance() { ++pos_; }
  // Moves past white space, up to the next token or the end of the file.
  void skipSpace();

  // The line of the position. Lines are counted only when a message needs
  // them, so each call must come at or after the position of the last.
  std::int64_t line() { return lineAt(pos_); }
  // The last line of a file that has ended: a final line feed starts none.
  std::int64_t lastLine();

  // The bytes of the current chunk from the position on, padded so that a
  // quick scan may read ChunkPadding bytes past their end.
  static const char* chunk();
  const char* position() const { return pos_; }
  const char* chunkEnd() const { return end_; }
  // Whether the position is inside a token, neither at its start nor at
  // white space.
  bool insideToken();
  // The offsets in chunk() of the tokens that start at or after the
  // position.
  std::span<const std::uint16_t> tokenStartsAhead();
  // The rest of the token at the position as far as this chunk holds it,
  // at most `limit` bytes, without moving.
  std::string_view restOfToken(std::size_t limit) const;
  // Whether the file read so far has a carriage return and no line feed.
  bool carriageReturnsOnly() const { return sawCarriageReturn_ && !sawLineFeed_; }
  // Moves forward to p in the chunk, past `tokens` of tokenStartsAhead().
  void moveTo(const char* p, std::size_t tokens) {
    pos_ = p;
    nextToken_ += static_cast<std::int32_t>(tokens);
  }

 private:
  std::int64_t lineAt(const char* p);
  void indexTokens();
  bool refill();
  std::size_t readChunk();
  char* dropLineEndCarriageReturns(const char* last);

  NetworkInput& input_;
  CarriageReturns carriageReturns_;
  // Carriage returns that ended the last chunk, not yet known to end a line.
  std::size_t pendingCarriageReturns_ = 0;
  const char* pos_;
  const char* end_;
  bool endOfFile_ = false;
  bool sawCarriageReturn_ = false;
  bool sawLineFeed_ = false;

  std::int32_t tokenCount_ = 0;
  std::int32_t nextToken_ = 0;  // no earlier entry lies at or after pos_
  bool spaceBeforeChunk_ = true;

  // linesBefore_ counts the line feeds before countedTo_, which only moves
  // forward.
  std::int64_t linesBefore_ = 0;
  const char* countedTo_;
  bool endedWithLineFeed_ = false;   // the last byte read so far is a line feed
  std::int64_t chunkLineFeeds_ = 0;  // in the whole chunk, counted with the index
};
