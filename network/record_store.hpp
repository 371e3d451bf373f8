// The place the records of a network file go, which the reader is handed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

// What the head of a network file gives: the vertices, the records that
// follow, the source and the sink.
struct NetworkHeader {
  std::int32_t vertexCount;
  std::int32_t records;
  std::int32_t source;
  std::int32_t sink;
};

// An edge record as read: tail, head and capacity.
struct EdgeRecord {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t amount;
};

// A record and its line.
struct RecordPlace {
  std::int32_t record = 0;
  std::int64_t line = 0;
};

using LineOf = std::function<std::int64_t()>;

class RecordStore {
 public:
  virtual ~RecordStore() = default;
  // The header was read; the records follow.
  virtual void startNetwork(const NetworkHeader& header) = 0;
  // Records of the common form that the quick path read: between two
  // different vertices, of a capacity other than 0, in file order. Their
  // places are not counted.
  virtual void storeRecords(std::span<const EdgeRecord> records) = 0;
  // Record number `record`, which the careful path read; `line` counts its
  // line, which only a store that needs it asks for: counting lines reads
  // the file up to the record. Returns false when the store needs no more
  // records.
  virtual bool storeRecord(const EdgeRecord& edge, std::int32_t record, const LineOf& line) = 0;
  // Whether every record must come with its place, through the careful
  // path.
  virtual bool wantsPlaces() const { return false; }
};

// The store of a load: the counts and the capacity table of
// network/network.hpp, each record written both ways.
class TableStore final : public RecordStore {
 public:
  void startNetwork(const NetworkHeader& header) override;
  void storeRecords(std::span<const EdgeRecord> records) override;
  bool storeRecord(const EdgeRecord& edge, std::int32_t record, const LineOf& line) override;
};
