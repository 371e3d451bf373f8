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

  // Reads the whole network into the store; throws a Refusal.
  void readNetwork();

  // What explains a failure to read: notes on what was read before it.
  std::string notes() const { return in_.notes(""); }

 private:
  NetworkHeader readHeader();
  EdgeRecord readRecord(std::int32_t count, std::int32_t record);
  void countTrailingTokens(std::int32_t records);

  TokenReader in_;
  Oddities& seen_;
  RecordStore& store_;
};

NetworkHeader Reader::readHeader() {
  in_.skipLine();
  in_.skipLine();
  NetworkHeader header{};
  in_.readingHeader(true);
  in_.readLabel({"the first label of the header", 0});
  in_.readLabel({"the second label of the header", 0});
  header.vertexCount = in_.readNumber({"the vertex count", 0}, 1, MaxVertexCount);
  header.records = in_.readNumber({"the edge count", 0}, Int32Min, Int32Max);
  in_.readingHeader(false);
  if (header.records <= 0 && seen_.sight(Oddity::NoRecords)) {
    seen_.describe(Oddity::NoRecords, in_.line(), noRecordsText(header.records));
  }
  in_.readLabel({"the label before the source", 0});
  header.source = in_.readNumber({"the source", 0}, 1, header.vertexCount);
  in_.readLabel({"the label after the source", 0});
  in_.readLabel({"the label before the sink", 0});
  header.sink = in_.readNumber({"the sink", 0}, 1, header.vertexCount);
  if (header.source == header.sink && seen_.sight(Oddity::SourceIsSink)) {
    seen_.describe(Oddity::SourceIsSink, in_.line(), sourceIsSinkText(header.sink));
  }
  in_.readLabel({"the label after the sink", 0});
  return header;
}

EdgeRecord Reader::readRecord(std::int32_t count, std::int32_t record) {
  in_.readLabel({"the label", record});
  EdgeRecord edge{};
  edge.tail = in_.readNumber({"the tail", record}, 1, count);
  edge.head = in_.readNumber({"the head", record}, 1, count);
  edge.amount = in_.readNumber({"the capacity", record}, LowestCapacity, Int32Max);
  return edge;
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
void Reader::readNetwork() {
  const NetworkHeader header = readHeader();
  store_.startNetwork(header);
  const bool quickly = !store_.wantsPlaces();
  for (std::int32_t record = 1; record <= header.records;) {
    if (quickly) {
      record += readRecordsQuickly(in_.scanner(), header.vertexCount, header.records - record + 1,
                                   store_);
    }
    if (record <= header.records) {
      const EdgeRecord edge = readRecord(header.vertexCount, record);
      if (!store_.storeRecord(edge, record, [this] { return in_.line(); })) {
        return;
      }
      ++record;
    }
  }
  countTrailingTokens(header.records);
}

// Reads the input again from its start into `store`; a file that changed
// since, and no longer reads, says nothing.
void readAgain(NetworkInput& input, std::string_view fileName, RecordStore& store) {
  if (!input.rewind()) {
    return;
  }
  Oddities unused;
  Reader again(input, fileName, unused, store);
  try {
    again.readNetwork();
  } catch (const Refusal&) {
  } catch (const UnreadableFile&) {
  }
}

}  // namespace

std::optional<std::string> loadNetwork(NetworkInput& input, std::string_view fileName) {
  keepLoadWarnings({});
  Oddities seen;
  TableStore tables;
  RecordWatch watch(tables, seen, !input.canRewind());
  Reader reader(input, fileName, seen, watch);
  try {
    reader.readNetwork();
  } catch (const Refusal& refusal) {
    return refusal.message;
  } catch (const UnreadableFile& failure) {
    return std::string(fileName) + ": cannot read the file: " + std::strerror(failure.error) +
           reader.notes();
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
