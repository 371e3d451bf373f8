// The grammar of a network file and its refusals, over the tokens of its
// chunks, into the store it is handed.
#include "network/reader.hpp"

#include "network/chunk_scanner.hpp"
#include "network/limits.hpp"
#include "network/network.hpp"
#include "network/oddities.hpp"
#include "network/quick_records.hpp"
#include "network/record_store.hpp"
#include "network/token_reader.hpp"
#include "network/white_space.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A network file from its first byte to its last record: two free lines,
// the header, the records, and nothing after them but what is counted.
class Reader {
 public:
  Reader(NetworkInput& input, std::string_view fileName, Oddities& seen, RecordStore& store)
      : in_(input, fileName, seen), seen_(seen), store_(store) {}

  // Reads the whole network into the store; false when it refuses the
  // file, with the refusal kept.
  bool readNetwork();

  const std::optional<std::string>& refusal() const { return in_.refusal(); }
  // What explains a failure to read: notes on what was read before it.
  std::string notes() const { return in_.notes(""); }

 private:
  std::optional<NetworkHeader> readHeader();
  bool readRecord(std::int32_t count, std::int32_t record, EdgeRecord& edge);
  void countTrailingTokens(std::int32_t records);

  TokenReader in_;
  Oddities& seen_;
  RecordStore& store_;
};

std::optional<NetworkHeader> Reader::readHeader() {
  in_.skipLine();
  in_.skipLine();
  NetworkHeader header{};
  in_.readingHeader(true);
  if (!in_.readLabel({"the first label of the header", 0}) ||
      !in_.readLabel({"the second label of the header", 0})) {
    return std::nullopt;
  }
  const auto vertices = in_.readNumber({"the vertex count", 0}, 1, MaxVertexCount);
  if (!vertices) {
    return std::nullopt;
  }
  header.vertexCount = *vertices;
  const auto records = in_.readNumber({"the edge count", 0}, Int32Min, Int32Max);
  if (!records) {
    return std::nullopt;
  }
  header.records = *records;
  in_.readingHeader(false);
  if (header.records <= 0 && seen_.sight(Oddity::NoRecords)) {
    seen_.describe(Oddity::NoRecords, in_.line(), noRecordsText(header.records));
  }
  if (!in_.readLabel({"the label before the source", 0})) {
    return std::nullopt;
  }
  const auto start = in_.readNumber({"the source", 0}, 1, header.vertexCount);
  if (!start || !in_.readLabel({"the label after the source", 0}) ||
      !in_.readLabel({"the label before the sink", 0})) {
    return std::nullopt;
  }
  header.source = *start;
  const auto end = in_.readNumber({"the sink", 0}, 1, header.vertexCount);
  if (!end) {
    return std::nullopt;
  }
  header.sink = *end;
  if (header.source == header.sink && seen_.sight(Oddity::SourceIsSink)) {
    seen_.describe(Oddity::SourceIsSink, in_.line(), sourceIsSinkText(header.sink));
  }
  if (!in_.readLabel({"the label after the sink", 0})) {
    return std::nullopt;
  }
  return header;
}

// False when it refused the record.
bool Reader::readRecord(std::int32_t count, std::int32_t record, EdgeRecord& edge) {
  if (!in_.readLabel({"the label", record})) {
    return false;
  }
  const auto tail = in_.readNumber({"the tail", record}, 1, count);
  if (!tail) {
    return false;
  }
  const auto head = in_.readNumber({"the head", record}, 1, count);
  if (!head) {
    return false;
  }
  const auto amount = in_.readNumber({"the capacity", record}, LowestCapacity, Int32Max);
  if (!amount) {
    return false;
  }
  edge = {*tail, *head, *amount};
  return true;
}

// Counts the tokens after the last record, which the header does not count
// and nothing reads.
void Reader::countTrailingTokens(std::int32_t records) {
  ChunkScanner& in = in_.scanner();
  in.skipSpace();
  if (in.peek() < 0) {
    return;
  }
  const std::int64_t line = in.line();
  std::int64_t tokens = 0;
  for (int c = in.peek(); c >= 0; c = in.peek()) {
    ++tokens;
    while (c >= 0 && !isSpace(c)) {
      in.advance();
      c = in.peek();
    }
    in.skipSpace();
  }
  seen_.sight(Oddity::TrailingText);
  seen_.describe(Oddity::TrailingText, line, trailingText(tokens, records));
}

// The records of the common form go by the quick path; the careful path
// reads the others, one at a time, with their places.
bool Reader::readNetwork() {
  const std::optional<NetworkHeader> read = readHeader();
  if (!read) {
    return false;
  }
  const NetworkHeader& header = *read;
  store_.startNetwork(header);
  const bool quickly = !store_.wantsPlaces();
  for (std::int32_t record = 1; record <= header.records;) {
    if (quickly) {
      record += readRecordsQuickly(in_.scanner(), header.vertexCount, header.records - record + 1,
                                   store_);
    }
    if (record <= header.records) {
      EdgeRecord edge{};
      if (!readRecord(header.vertexCount, record, edge)) {
        return false;
      }
      if (!store_.storeRecord(edge, record, [this] { return in_.line(); })) {
        return true;
      }
      ++record;
    }
  }
  countTrailingTokens(header.records);
  return true;
}

// Reads the input again from its start into `store`; a file that changed
// since, and no longer reads, says nothing.
void readAgain(NetworkInput& input, std::string_view fileName, RecordStore& store) {
  if (!input.rewind()) {
    return;
  }
  Oddities unused;
  Reader again(input, fileName, unused, store);
  again.readNetwork();
}

}  // namespace

std::optional<std::string> loadNetwork(NetworkInput& input, std::string_view fileName) {
  keepLoadWarnings({});
  Oddities seen;
  TableStore tables;
  RecordWatch watch(tables, seen, !input.canRewind());
  Reader reader(input, fileName, seen, watch);
  // A read that failed ended the reading as the end of the file would, so
  // it is what the loader says, whatever the reader made of the rest.
  const bool read = reader.readNetwork();
  if (input.error() != 0) {
    return std::string(fileName) + ": cannot read the file: " + std::strerror(input.error()) +
           reader.notes();
  }
  if (!read) {
    return reader.refusal();
  }
  watch.noteReplacedRecords(joinedPairCount(), [&input, fileName](RecordStore& store) {
    readAgain(input, fileName, store);
  });
  keepLoadWarnings(seen.warnings(fileName));
  return std::nullopt;
}

int openNetworkFile(const char* fileName) {
  const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}
