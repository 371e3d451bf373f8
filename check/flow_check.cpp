// The checker: the flow file read line by line, its arcs found in the
// network, conservation, the value, and the widest augmenting path left or
// the cut that proves the flow maximum.
#include "check/flow_check.hpp"

#include "console/console.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/chunk_scanner.hpp"
#include "network/network.hpp"
#include "network/quote.hpp"
#include "network/reader.hpp"
#include "network/white_space.hpp"
#include "report/reports.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A longer line is refused: a flow line is short, and a file of any size
// is read in bounded memory.
constexpr std::size_t LineLimit = 4096;

// Thrown to refuse the flow file: the message, naming the file and line,
// and whether the line is well formed but its flow wrong for the network.
struct FlowFileRefusal {
  std::string message;
  bool wrongFlow = false;
};

// The flow file, a line at a time.
class FlowLines {
 public:
  FlowLines(int fd, std::string_view name) : in_(fd), name_(name) {}

  // The next line without its line feed, split into fields; false at the
  // end of the file.
  bool next(std::vector<std::string>& fields) {
    if (in_.peek() < 0) {
      return false;
    }
    ++line_;
    fields.clear();
    std::size_t length = 0;
    std::string field;
    for (int c = in_.peek(); c >= 0 && c != '\n'; c = in_.peek()) {
      if (++length > LineLimit) {
        refuse("a line of more than " + std::to_string(LineLimit) + " characters");
      }
      in_.advance();
      if (isSpace(c)) {
        if (!field.empty()) {
          fields.push_back(std::move(field));
          field.clear();
        }
      } else {
        field += static_cast<char>(c);
      }
    }
    if (!field.empty()) {
      fields.push_back(std::move(field));
    }
    if (in_.peek() == '\n') {
      in_.advance();
    }
    return true;
  }

  [[noreturn]] void refuse(const std::string& problem, bool wrongFlow = false) const {
    throw FlowFileRefusal{std::string(name_) + ":" + std::to_string(line_) + ": " + problem,
                          wrongFlow};
  }

 private:
  ChunkScanner in_;
  std::string_view name_;
  std::int64_t line_ = 0;
};

// A decimal integer from low to high making up the whole field, or the
// refusal that names `what`.
std::int64_t numberIn(const FlowLines& lines, const std::string& field, const char* what,
                      std::int64_t low, std::int64_t high) {
  const std::size_t from = field[0] == '-' || field[0] == '+' ? 1 : 0;
  // 18 digits hold every bound here and cannot overflow 64 bits.
  bool digits = from < field.size() && field.size() - from <= 18;
  std::int64_t magnitude = 0;
  for (std::size_t i = from; i < field.size() && digits; ++i) {
    digits = field[i] >= '0' && field[i] <= '9';
    magnitude = magnitude * 10 + (field[i] - '0');
  }
  const std::int64_t value = field[0] == '-' ? -magnitude : magnitude;
  if (!digits || value < low || value > high) {
    lines.refuse(std::string("expected ") + what + " (from " + std::to_string(low) + " to " +
                 std::to_string(high) + "), found " + quoted(field));
  }
  return value;
}

// The flow of every arc of the network, as the file gives it.
class GivenFlow {
 public:
  GivenFlow() {
    const auto arcs = inputArcs();
    if (arcs.empty()) {
      forEachEdge([this](std::int32_t a, std::int32_t b) { add(a, b, capacity[a][b]); });
    } else {
      for (const Arc& arc : arcs) {
        add(arc.tail, arc.head, arc.capacity);
      }
    }
  }

  // Gives the next arc from tail to head that the file has not named the
  // flow `amount`; `listed` is the capacity that the line gives, if any.
  void name(const FlowLines& lines, std::int64_t tail, std::int64_t head, std::int64_t amount,
            std::optional<std::int64_t> listed) {
    const std::string arc = std::to_string(tail) + " -> " + std::to_string(head);
    const auto found = arcsOf_.find(key(tail, head));
    if (found == arcsOf_.end()) {
      lines.refuse("the network has no arc " + arc, true);
    }
    Named& named = found->second;
    if (named.next == named.arcs.size()) {
      lines.refuse("a flow for the arc " + arc + " once more: the network has it " +
                       (named.arcs.size() == 1 ? std::string("once")
                                               : std::to_string(named.arcs.size()) + " times"),
                   true);
    }
    Flowing& flowing = arcs_[named.arcs[named.next++]];
    if (listed && *listed != flowing.capacity) {
      lines.refuse("the arc " + arc + " has the capacity " + std::to_string(flowing.capacity) +
                       " in the network, not " + std::to_string(*listed),
                   true);
    }
    if (amount < 0) {
      lines.refuse("the flow " + std::to_string(amount) + " on the arc " + arc + " is negative",
                   true);
    }
    if (amount > flowing.capacity) {
      lines.refuse("the flow " + std::to_string(amount) + " on the arc " + arc +
                       " is more than its capacity " + std::to_string(flowing.capacity),
                   true);
    }
    flowing.flow = static_cast<std::int32_t>(amount);
  }

  // What each vertex receives and sends.
  void balances(std::vector<std::int64_t>& in, std::vector<std::int64_t>& out) const {
    in.assign(static_cast<std::size_t>(vertexCount) + 1, 0);
    out.assign(static_cast<std::size_t>(vertexCount) + 1, 0);
    for (const Flowing& arc : arcs_) {
      out[static_cast<std::size_t>(arc.tail)] += arc.flow;
      in[static_cast<std::size_t>(arc.head)] += arc.flow;
    }
  }

  // Puts the flow into the flow table, a pair's arcs netted.
  void pushIntoTable() const {
    for (const Flowing& arc : arcs_) {
      if (arc.flow != 0 && arc.tail != arc.head) {
        pushFlow(arc.tail, arc.head, arc.flow);
      }
    }
  }

 private:
  struct Flowing {
    std::int32_t tail;
    std::int32_t head;
    std::int32_t capacity;
    std::int32_t flow = 0;
  };
  // The arcs of a pair in input order, and how many the file has named.
  struct Named {
    std::vector<std::size_t> arcs;
    std::size_t next = 0;
  };
  static std::int64_t key(std::int64_t tail, std::int64_t head) { return tail * MatrixSize + head; }
  void add(std::int32_t tail, std::int32_t head, std::int32_t arcCapacity) {
    arcsOf_[key(tail, head)].arcs.push_back(arcs_.size());
    arcs_.push_back({tail, head, arcCapacity});
  }

  std::vector<Flowing> arcs_;
  std::map<std::int64_t, Named> arcsOf_;
};

// The lines that --flows writes around its edge lines.
bool isReportText(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && ((fields[0] == "Edge" && fields[1] == "flows") ||
                                (fields[0] == "After" && fields[fields.size() - 2] == "is:"));
}

// Reads the file into `given`; returns the value line's value, if any.
std::optional<std::int64_t> readFlows(FlowLines& lines, GivenFlow& given) {
  constexpr std::int64_t Big = std::numeric_limits<std::int32_t>::max();
  std::optional<std::int64_t> value;
  std::vector<std::string> fields;
  while (lines.next(fields)) {
    if (fields.empty() || fields[0] == "c" || isReportText(fields)) {
      continue;
    }
    if (fields[0] == "s" && fields.size() == 2) {
      if (value) {
        lines.refuse("a second value line");
      }
      value = numberIn(lines, fields[1], "the value", 0, Big * MatrixSize);
    } else if (fields[0] == "f" && fields.size() == 4) {
      given.name(lines, numberIn(lines, fields[1], "the tail", 1, MaxVertexCount),
                 numberIn(lines, fields[2], "the head", 1, MaxVertexCount),
                 numberIn(lines, fields[3], "the flow", -Big, Big), std::nullopt);
    } else if (fields.size() == 4 && fields[0] != "f") {
      given.name(lines, numberIn(lines, fields[0], "the tail", 1, MaxVertexCount),
                 numberIn(lines, fields[1], "the head", 1, MaxVertexCount),
                 numberIn(lines, fields[3], "the flow", -Big, Big),
                 numberIn(lines, fields[2], "the capacity", 0, Big));
    } else {
      lines.refuse(
          "expected a flow line (f TAIL HEAD FLOW, or TAIL HEAD CAPACITY FLOW), "
          "found " +
          quoted(fields[0]));
    }
  }
  return value;
}

// What the check found.
struct Verdict {
  const char* kind;  // "maximum", "not maximum" or "not a flow"
  std::int64_t value = 0;
  std::string text;  // the answer in words
  // Of a maximum flow: the source side of the cut that proves it, and its
  // capacity.
  std::vector<std::int32_t> side;
  std::int64_t cut = 0;
};

std::string vertexList(const std::vector<std::int32_t>& vertices) {
  std::string text;
  for (const std::int32_t v : vertices) {
    text += text.empty() ? "" : " ";
    text += std::to_string(v);
  }
  return text;
}

// Conservation, then the value line, then the widest augmenting path, then
// the cut.
Verdict judge(const GivenFlow& given, std::optional<std::int64_t> valueLine) {
  std::vector<std::int64_t> in;
  std::vector<std::int64_t> out;
  given.balances(in, out);
  Verdict verdict{"not a flow", 0, "", {}, 0};
  std::int32_t first = 0;
  std::int64_t broken = 0;
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    const auto i = static_cast<std::size_t>(v);
    if (v != source && v != sink && in[i] != out[i]) {
      first = first == 0 ? v : first;
      ++broken;
    }
  }
  if (first != 0) {
    const auto i = static_cast<std::size_t>(first);
    verdict.text = "vertex " + std::to_string(first) + " receives " + std::to_string(in[i]) +
                   " and sends " + std::to_string(out[i]);
    if (broken > 1) {
      verdict.text += "; " + std::to_string(broken) +
                      " vertices in all do not send what they "
                      "receive";
    }
    return verdict;
  }
  const auto s = static_cast<std::size_t>(source);
  verdict.value = out[s] - in[s];
  if (valueLine && *valueLine != verdict.value) {
    verdict.text = "the value line says " + std::to_string(*valueLine) + ", but the source sends " +
                   std::to_string(verdict.value);
    return verdict;
  }
  given.pushIntoTable();
  traceOn = 0;
  if (findWidestPath(source, sink) != 0) {
    verdict.kind = "not maximum";
    const auto path = pathFromSource();
    verdict.text =
        std::to_string(val[sink]) + " more along " + vertexList({path.begin(), path.end()});
    return verdict;
  }
  verdict.kind = "maximum";
  if (source == sink) {
    verdict.text = "the source is also the sink";
    return verdict;
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (onSourceSide(intree, v)) {
      verdict.side.push_back(v);
    }
  }
  forEachEdge([&verdict](std::int32_t a, std::int32_t b) {
    verdict.cut += isCutEdge(intree, a, b) ? capacity[a][b] : 0;
  });
  verdict.text = "the cut of capacity " + std::to_string(verdict.cut) + " around " +
                 vertexList(verdict.side) + " proves it";
  return verdict;
}

// `text` as a JSON string.
std::string jsonText(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
    }
    json += c;
  }
  return json + "\"";
}

void writeVerdict(TextOut& out, const Verdict& verdict, bool json) {
  const std::string_view kind = verdict.kind;
  if (json) {
    out << "{\"verdict\": \"" << kind << "\"";
    if (kind != "not a flow" || verdict.text.rfind("the value line", 0) == 0) {
      out << ", \"value\": " << verdict.value;
    }
    if (kind == "not a flow") {
      out << ", \"fault\": " << jsonText(verdict.text);
    } else if (kind == "not maximum") {
      out << ", \"amount\": " << val[sink] << ", \"path\": ";
      writeJsonIntegers(out, pathFromSource());
    } else if (source != sink) {
      out << ", \"cut\": {\"source_side\": ";
      writeJsonIntegers(out, verdict.side);
      out << ", \"capacity\": " << verdict.cut << "}";
    }
    out << "}\n";
    return;
  }
  if (kind == "not a flow") {
    out << "not a flow: " << verdict.text << "\n";
  } else if (kind == "not maximum") {
    out << "a flow of value " << verdict.value << ", not maximum: " << verdict.text << "\n";
  } else {
    out << "a maximum flow of value " << verdict.value << ": " << verdict.text << "\n";
  }
}

}  // namespace

int checkFlows(int fd, std::string_view name, bool json, TextOut& out, TextOut& err) {
  GivenFlow given;
  std::optional<std::int64_t> valueLine;
  try {
    FlowLines lines(fd, name);
    valueLine = readFlows(lines, given);
  } catch (const FlowFileRefusal& refusal) {
    if (refusal.wrongFlow && json) {
      writeVerdict(out, {"not a flow", 0, refusal.message, {}, 0}, true);
    } else {
      out.flush();
      err << "maxflow: " << refusal.message << lineEnd;
    }
    return refusal.wrongFlow ? 3 : 1;
  } catch (const UnreadableFile& failure) {
    out.flush();
    err << "maxflow: " << name << ": cannot read the file: " << std::strerror(failure.error)
        << lineEnd;
    return 1;
  }
  const Verdict verdict = judge(given, valueLine);
  writeVerdict(out, verdict, json);
  return std::string_view(verdict.kind) == "maximum" ? 0 : 3;
}

int checkFlowFile(const char* path, bool json) {
  if (std::string_view(path) == "-") {
    return checkFlows(STDIN_FILENO, "standard input", json, standardOutput, standardError);
  }
  const int fd = openNetworkFile(path);
  if (fd < 0) {
    writeProblem(path, std::strerror(errno));
    return 1;
  }
  const int status = checkFlows(fd, path, json, standardOutput, standardError);
  ::close(fd);
  return status;
}
