// The checker: the flow file read line by line, its arcs found in the
// network, conservation, the value, and the widest augmenting path left or
// the cut that proves the flow maximum.
#include "check/flow_check.hpp"

#include "console/console.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/chunk_scanner.hpp"
#include "network/decimal_field.hpp"
#include "network/limits.hpp"
#include "network/network.hpp"
#include "network/quote.hpp"
#include "network/reader.hpp"
#include "network/white_space.hpp"
#include "report/json.hpp"
#include "report/minimum_cut.hpp"
#include "report/reports.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Old DOS files end with this byte.
constexpr int EndOfDosFile = 0x1A;

// Thrown to refuse the flow file: the message, naming the file and line,
// and whether the line is well formed but its flow wrong for the network.
struct FlowFileRefusal {
  std::string message;
  bool wrongFlow = false;
};

// The flow file, a line at a time.
class FlowLines {
 public:
  FlowLines(NetworkInput& input, std::string_view name)
      : in_(input, CarriageReturns::EndLinesOnly), name_(name) {}

  // The next line without its line feed, split into fields; false at the
  // end of the file, which a last Ctrl-Z may mark.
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
      if (c == EndOfDosFile) {
        if (in_.peek() >= 0) {
          refuse("unexpected byte \\x1A (Ctrl-Z), which may only end the file");
        }
      } else if (isSpace(c) && c != '\r') {
        endField(fields, field);
      } else {
        field += static_cast<char>(c);
      }
    }
    endField(fields, field);
    if (in_.peek() == '\n') {
      in_.advance();
    }
    return true;
  }

  // Ends the field being read, if any; a carriage return that does not end
  // the line is kept in its field, and refused.
  void endField(std::vector<std::string>& fields, std::string& field) const {
    if (field.empty()) {
      return;
    }
    if (field.find('\r') != std::string::npos) {
      refuse("a carriage return inside the field " + quoted(field) + StrayCarriageReturn);
    }
    fields.push_back(std::move(field));
    field.clear();
  }

  [[noreturn]] void refuse(const std::string& problem, bool wrongFlow = false) const {
    refuseAt(line_, problem, wrongFlow);
  }
  [[noreturn]] void refuseAt(std::int64_t line, const std::string& problem,
                             bool wrongFlow = false) const {
    throw FlowFileRefusal{std::string(name_) + ":" + std::to_string(line) + ": " + problem,
                          wrongFlow};
  }
  std::int64_t line() const { return line_; }

 private:
  ChunkScanner in_;
  std::string_view name_;
  std::int64_t line_ = 0;
};

// A decimal integer from low to high making up the whole field, or the
// refusal that names `what`.
std::int64_t numberIn(const FlowLines& lines, const std::string& field, const char* what,
                      std::int64_t low, std::int64_t high) {
  const std::optional<std::int64_t> value = decimalField(field);
  if (!value || *value < low || *value > high) {
    lines.refuse(std::string("expected ") + what + " (from " + std::to_string(low) + " to " +
                 std::to_string(high) + "), found " + quoted(field));
  }
  return *value;
}

// The flow of a line: any 64-bit number, which the network then judges.
std::int64_t flowIn(const FlowLines& lines, const std::string& field) {
  const std::optional<std::int64_t> value = exactDecimalField(field);
  if (!value) {
    lines.refuse("expected the flow, a decimal number of at most 64 bits, found " + quoted(field));
  }
  return *value;
}

// The flow of every pair of the network from a tail to a head, as the
// file's lines give it. Solvers write parallel arcs one line each, in the
// network's order, or one line for them all: a pair's one line is held
// against the arcs' summed capacity, and each of several lines against its
// own arc's (the arc of the capacity it lists, in the lines of --flows).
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

  // Adds the flow `amount` of a line to its pair from tail to head;
  // `listed` is the capacity that the line gives, if any.
  void name(const FlowLines& lines, std::int64_t tail, std::int64_t head, std::int64_t amount,
            std::optional<std::int64_t> listed) {
    const std::string arc = std::to_string(tail) + " -> " + std::to_string(head);
    const auto found = pairs_.find(key(tail, head));
    if (found == pairs_.end()) {
      lines.refuse("the network has no arc " + arc, true);
    }
    Pair& pair = found->second;
    if (pair.lines == pair.arcs()) {
      lines.refuse(
          "a flow for the arc " + arc + " once more: the network has it " +
              (pair.arcs() == 1 ? std::string("once") : std::to_string(pair.arcs()) + " times"),
          true);
    }
    ++pair.lines;
    if (listed) {
      const auto unlisted = std::find(pair.unlisted.begin(), pair.unlisted.end(), *listed);
      if (unlisted == pair.unlisted.end()) {
        lines.refuse("the arc " + arc + " has the capacity " + capacityText(pair) +
                         " in the network, not " + std::to_string(*listed),
                     true);
      }
      pair.unlisted.erase(unlisted);
    }
    if (amount < 0) {
      lines.refuse("the flow " + std::to_string(amount) + " on the arc " + arc + " is negative",
                   true);
    }
    if (pair.lines == 2 && !pair.first.listed && pair.first.flow > pair.capacities[0]) {
      // A second line makes the first one its arc's own.
      lines.refuseAt(pair.first.line, ownArcProblem(pair, 0, pair.first.flow, arc), true);
    }
    const bool summed = pair.lines == 1 && !listed;
    const std::int64_t room = summed   ? pair.capacity
                              : listed ? *listed
                                       : pair.capacities[pair.lines - 1];
    if (amount > room) {
      lines.refuse(summed || listed ? "the flow " + std::to_string(amount) + " on the arc " + arc +
                                          " is more than its capacity " +
                                          (summed ? capacityText(pair) : std::to_string(room))
                                    : ownArcProblem(pair, pair.lines - 1, amount, arc),
                   true);
    }
    if (pair.lines == 1) {
      pair.first = {lines.line(), amount, listed.has_value()};
    }
    pair.flow += amount;
  }

  // What each vertex receives and sends.
  void balances(std::vector<std::int64_t>& in, std::vector<std::int64_t>& out) const {
    in.assign(static_cast<std::size_t>(vertexCount) + 1, 0);
    out.assign(static_cast<std::size_t>(vertexCount) + 1, 0);
    for (const auto& [pairKey, pair] : pairs_) {
      out[static_cast<std::size_t>(pair.tail)] += pair.flow;
      in[static_cast<std::size_t>(pair.head)] += pair.flow;
    }
  }

  // Puts the flow into the flow table, a pair's two directions netted.
  // Each pair's flow is within its summed capacity, which the reader keeps
  // within 32 bits. An arc to its own tail, which the reader dropped,
  // carries nothing anywhere.
  void pushIntoTable() const {
    for (const auto& [pairKey, pair] : pairs_) {
      if (pair.flow != 0 && pair.tail != pair.head) {
        pushFlow(pair.tail, pair.head, static_cast<std::int32_t>(pair.flow));
      }
    }
  }

 private:
  // The first line of a pair: where it is, its flow, and whether it lists
  // its arc's capacity.
  struct FirstLine {
    std::int64_t line = 0;
    std::int64_t flow = 0;
    bool listed = false;
  };
  // The arcs from a tail to a head: their capacities in the network's
  // order, those that no line has listed yet, their sum, and the lines and
  // flow that the file has given them.
  struct Pair {
    std::int32_t tail;
    std::int32_t head;
    std::vector<std::int64_t> capacities;
    std::vector<std::int64_t> unlisted;
    std::int64_t capacity = 0;
    std::size_t lines = 0;
    std::int64_t flow = 0;
    FirstLine first;
    std::size_t arcs() const { return capacities.size(); }
  };
  static std::int64_t key(std::int64_t tail, std::int64_t head) { return tail * MatrixSize + head; }
  static std::string capacityText(const Pair& pair) {
    std::string text = std::to_string(pair.capacity);
    if (pair.arcs() > 1) {
      text += " (its " + std::to_string(pair.arcs()) + " arcs summed)";
    }
    return text;
  }
  // The flow of line `own` of a pair given one line an arc, over that
  // arc's capacity.
  static std::string ownArcProblem(const Pair& pair, std::size_t own, std::int64_t amount,
                                   const std::string& arc) {
    return "the flow " + std::to_string(amount) + " on the arc " + arc + " is more than " +
           "the capacity " + std::to_string(pair.capacities[own]) + " of its arc " +
           std::to_string(own + 1) + " of " + std::to_string(pair.arcs()) +
           " (one line an arc, in the network's order)";
  }
  void add(std::int32_t tail, std::int32_t head, std::int32_t arcCapacity) {
    Pair& pair =
        pairs_.try_emplace(key(tail, head), Pair{tail, head, {}, {}, 0, 0, 0, {}}).first->second;
    pair.capacities.push_back(arcCapacity);
    pair.unlisted.push_back(arcCapacity);
    pair.capacity += arcCapacity;
  }

  std::map<std::int64_t, Pair> pairs_;
};

// The lines that --flows writes around its edge lines.
bool isReportText(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && ((fields[0] == "Edge" && fields[1] == "flows") ||
                                (fields[0] == "After" && fields[fields.size() - 2] == "is:"));
}

// Reads the file into `given`; returns the value line's value, if any.
std::optional<std::int64_t> readFlows(FlowLines& lines, GivenFlow& given) {
  std::optional<std::int64_t> value;
  std::vector<std::string> fields;
  while (lines.next(fields)) {
    if (fields.empty() || fields[0][0] == 'c' || isReportText(fields)) {
      continue;
    }
    if (fields[0] == "p" && fields.size() >= 2 && fields[1] == "max") {
      lines.refuse("this looks like a network (p max), not a flow");
    }
    if (fields[0] == "s" && fields.size() == 2) {
      if (value) {
        lines.refuse("a second value line");
      }
      value = numberIn(lines, fields[1], "the value", 0, std::int64_t{Int32Max} * MatrixSize);
    } else if (fields[0] == "f" && fields.size() == 4) {
      given.name(lines, numberIn(lines, fields[1], "the tail", 1, MaxVertexCount),
                 numberIn(lines, fields[2], "the head", 1, MaxVertexCount),
                 flowIn(lines, fields[3]), std::nullopt);
    } else if (fields.size() == 4 && fields[0] != "f") {
      given.name(lines, numberIn(lines, fields[0], "the tail", 1, MaxVertexCount),
                 numberIn(lines, fields[1], "the head", 1, MaxVertexCount),
                 flowIn(lines, fields[3]), numberIn(lines, fields[2], "the capacity", 0, Int32Max));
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
  const char* kind = "not a flow";  // or "maximum", "not maximum"
  std::int64_t value = 0;
  std::string text;  // the answer in words
  // Of a maximum flow: the cut that proves it.
  MinimumCut cut;
};

std::string vertexList(std::span<const std::int32_t> vertices) {
  std::string text;
  for (const std::int32_t v : vertices) {
    text += text.empty() ? "" : " ";
    text += std::to_string(v);
  }
  return text;
}

// Thrown when the search leaves no augmenting path but its cut is not the
// flow's value: the program cannot prove what it would say.
struct BrokenProof {
  std::string message;
};

// Conservation, then the value line, then the widest augmenting path, then
// the cut, which proves the flow maximum only where its capacity is the
// flow's value.
Verdict judge(const GivenFlow& given, std::optional<std::int64_t> valueLine) {
  std::vector<std::int64_t> in;
  std::vector<std::int64_t> out;
  given.balances(in, out);
  Verdict verdict{"not a flow", 0, "", {}};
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
    verdict.text = std::to_string(val[sink]) + " more along " + vertexList(pathFromSource());
    return verdict;
  }
  verdict.kind = "maximum";
  verdict.cut = minimumCutOf(intree);
  if (const auto fault = cutFault(verdict.cut, verdict.value)) {
    throw BrokenProof{*fault};
  }
  verdict.text = verdict.cut.exists
                     ? "the cut of capacity " + std::to_string(verdict.cut.capacity) + " around " +
                           vertexList(verdict.cut.sourceSide) + " proves it"
                     : "the source is also the sink";
  return verdict;
}

void writeVerdict(TextOut& out, const Verdict& verdict, bool json) {
  const std::string_view kind = verdict.kind;
  if (json) {
    out << "{\"verdict\": \"" << kind << "\"";
    if (kind != "not a flow" || verdict.text.rfind("the value line", 0) == 0) {
      out << ", \"value\": " << verdict.value;
    }
    if (kind == "not a flow") {
      out << ", \"fault\": " << jsonString(verdict.text);
    } else if (kind == "not maximum") {
      out << ", \"amount\": " << val[sink] << ", \"path\": ";
      writeJsonIntegers(out, pathFromSource());
    } else if (verdict.cut.exists) {
      out << ", \"cut\": ";
      writeJsonCut(out, verdict.cut);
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
  NetworkInput input(fd);
  const auto unreadable = [&] {
    out.flush();
    err << "maxflow: " << name << ": cannot read the file: " << std::strerror(input.error())
        << lineEnd;
    return 1;
  };
  try {
    FlowLines lines(input, name);
    valueLine = readFlows(lines, given);
  } catch (const FlowFileRefusal& refusal) {
    // A read that failed ends the lines as the end of the file would.
    if (input.error() != 0) {
      return unreadable();
    }
    if (refusal.wrongFlow && json) {
      writeVerdict(out, {"not a flow", 0, refusal.message, {}}, true);
    } else {
      out.flush();
      err << "maxflow: " << refusal.message << lineEnd;
    }
    return refusal.wrongFlow ? 3 : 1;
  }
  if (input.error() != 0) {
    return unreadable();
  }
  Verdict verdict;
  try {
    verdict = judge(given, valueLine);
  } catch (const BrokenProof& broken) {
    out.flush();
    err << "maxflow: internal error: " << broken.message << lineEnd;
    return 1;
  }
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
