// The tests' own DIMACS parser and Edmonds-Karp.
#include "testing/arc_network.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace {

// Reads DIMACS maximum-flow text into a list of arcs, finds the flow on a dense residual matrix
// and writes it out as solution lines. The parser cuts one cleaned copy of the text into lines and
// fields and returns nothing at the first line it refuses. The flow result keeps one entry per arc
// in input order, and solutionLines pairs arcs and flows by that index.
constexpr std::int64_t CapacityLimit = 2147483647;
constexpr std::size_t LongestLine = 4096;
constexpr std::int64_t MostNodes = 902;

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
      ++at;
    }
    const std::size_t from = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
      ++at;
    }
    // Blanks at the end of a line would otherwise add an empty field and spoil the field counts.
    if (at > from) {
      fields.push_back(line.substr(from, at - from));
    }
  }
  return fields;
}

// A decimal field from low to high.
std::optional<std::int64_t> number(std::string_view field, std::int64_t low, std::int64_t high) {
  bool negative = false;
  if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
    negative = field[0] == '-';
    field.remove_prefix(1);
  }
  if (field.empty()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // The cap at 2^40 keeps the next multiplication by ten from overflowing, however many digits
    // follow. It lies above every high limit passed here, so a capped value still fails the range
    // test, while leading zeros do no harm: 0007 reads as 7.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 40);
  }
  value = negative ? -value : value;
  if (value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

bool isComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == 'c';
}

bool holdsControlBytes(std::string_view line) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // control bytes.
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

// The text without the carriage returns that end its lines: each run of
// them before a line feed or at the end. The others stay, control bytes that
// refuse their line.
std::string withoutLineEndCarriageReturns(std::string_view raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size();) {
    // The index of the first byte from i on that is no carriage return, or the size. In
    // "a\r\r\nb\rc" the two before the line feed go and the one before c stays.
    const std::size_t run = std::min(raw.find_first_not_of('\r', i), raw.size());
    if (run == i) {
      text += raw[i++];
      continue;
    }
    if (run < raw.size() && raw[run] != '\n') {
      text.append(run - i, '\r');
    }
    i = run;
  }
  return text;
}

}  // namespace

std::optional<ArcNetwork> parseArcNetwork(std::string_view raw) {
  std::string text = withoutLineEndCarriageReturns(raw);
  if (!text.empty() && text.back() == '\x1A') {
    text.pop_back();
  }
  ArcNetwork network;
  bool problem = false;
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> parallel;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t leading = std::min(line.find_first_not_of(" \t"), line.size());
    // Tested ahead of the comment test, so more than 4096 leading blanks refuse even a comment,
    // whose length is otherwise free.
    if (leading > LongestLine) {
      return std::nullopt;
    }
    if (isComment(line)) {
      continue;
    }
    if (line.size() > LongestLine || holdsControlBytes(line)) {
      return std::nullopt;
    }
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.empty()) {
      continue;
    }
    const bool ends = network.source != 0 && network.sink != 0;
    if (fields[0] == "p" && fields.size() == 4 && fields[1] == "max" && !problem) {
      const auto nodes = number(fields[2], 1, MostNodes);
      if (!nodes || !number(fields[3], 0, CapacityLimit)) {
        return std::nullopt;
      }
      network.nodes = *nodes;
      problem = true;
    } else if (fields[0] == "n" && fields.size() == 3 && problem && network.arcs.empty()) {
      const auto id = number(fields[1], 1, network.nodes);
      // Any field but s picks the sink here; the next test refuses whatever is neither s nor t
      // before anything is stored, and a nonzero terminal means that end was already named.
      std::int64_t& terminal = fields[2] == "s" ? network.source : network.sink;
      if (!id || (fields[2] != "s" && fields[2] != "t") || terminal != 0) {
        return std::nullopt;
      }
      terminal = *id;
      if (network.source == network.sink) {
        return std::nullopt;
      }
    } else if (fields[0] == "a" && fields.size() == 4 && ends) {
      const auto tail = number(fields[1], 1, network.nodes);
      const auto head = number(fields[2], 1, network.nodes);
      const auto amount = number(fields[3], 0, CapacityLimit);
      if (!tail || !head || !amount) {
        return std::nullopt;
      }
      // Loops stay out of the sums, and opposite arcs have separate ones. Two arcs from 1 to 2 of
      // 2147483647 and 1 are refused together, though each passes alone.
      if (*tail != *head && (parallel[{*tail, *head}] += *amount) > CapacityLimit) {
        return std::nullopt;
      }
      network.arcs.push_back({*tail, *head, *amount});
    } else {
      return std::nullopt;
    }
  }
  if (!problem || network.source == 0 || network.sink == 0) {
    return std::nullopt;
  }
  return network;
}

ArcFlow edmondsKarp(const ArcNetwork& network, std::int64_t limit) {
  // Vertices count from 1, so row and column 0 stay unused. Source and sink must differ, as the
  // parser ensures.
  const auto n = static_cast<std::size_t>(network.nodes) + 1;
  std::vector<std::int64_t> residual(n * n, 0);
  auto at = [&residual, n](std::int64_t a, std::int64_t b) -> std::int64_t& {
    return residual[static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b)];
  };
  for (const ArcOfNetwork& arc : network.arcs) {
    if (arc.tail != arc.head) {
      at(arc.tail, arc.head) += arc.capacity;
    }
  }
  const std::vector<std::int64_t> capacities = residual;
  ArcFlow flow;
  const std::int64_t s = network.source;
  const std::int64_t t = network.sink;
  while (flow.augmentations < limit) {
    // 0 marks a vertex not yet reached, since ids start at 1; the source is its own predecessor,
    // so the search does not enter it again.
    std::vector<std::int64_t> from(n, 0);
    from[static_cast<std::size_t>(s)] = s;
    std::deque<std::int64_t> queue{s};
    while (!queue.empty() && from[static_cast<std::size_t>(t)] == 0) {
      const std::int64_t a = queue.front();
      queue.pop_front();
      for (std::int64_t b = 1; b < static_cast<std::int64_t>(n); ++b) {
        if (from[static_cast<std::size_t>(b)] == 0 && at(a, b) > 0) {
          from[static_cast<std::size_t>(b)] = a;
          queue.push_back(b);
        }
      }
    }
    if (from[static_cast<std::size_t>(t)] == 0) {
      break;
    }
    std::int64_t amount = INT64_MAX;
    for (std::int64_t v = t; v != s; v = from[static_cast<std::size_t>(v)]) {
      amount = std::min(amount, at(from[static_cast<std::size_t>(v)], v));
    }
    for (std::int64_t v = t; v != s; v = from[static_cast<std::size_t>(v)]) {
      at(from[static_cast<std::size_t>(v)], v) -= amount;
      // The room gained the other way lets a later path cancel this flow.
      at(v, from[static_cast<std::size_t>(v)]) += amount;
    }
    flow.value += amount;
    ++flow.augmentations;
  }
  // The net flow of a pair from a to b is what a to b lost of its
  // capacity; it goes to the arcs from a to b, each up to its capacity.
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> left;
  for (const ArcOfNetwork& arc : network.arcs) {
    std::int64_t carried = 0;
    if (arc.tail != arc.head) {
      const std::size_t pair =
          static_cast<std::size_t>(arc.tail) * n + static_cast<std::size_t>(arc.head);
      // Only the first arc of a pair sets the remainder; later ones find what it left. With arcs
      // of 5 and 3 and a net flow of 6, they carry 5 and 1. The maximum with 0 covers a pair whose
      // net flow runs the other way, where the residual grew beyond the capacity.
      auto [entry, isNew] = left.try_emplace(
          {arc.tail, arc.head}, std::max<std::int64_t>(capacities[pair] - residual[pair], 0));
      carried = std::min(entry->second, arc.capacity);
      entry->second -= carried;
    }
    // Loops get 0, which keeps the flows in step with the arcs.
    flow.flows.push_back(carried);
  }
  return flow;
}

std::string solutionLines(const ArcNetwork& network, const ArcFlow& flow) {
  std::string text = "s " + std::to_string(flow.value) + "\n";
  for (std::size_t i = 0; i < network.arcs.size(); ++i) {
    const ArcOfNetwork& arc = network.arcs[i];
    if (arc.tail != arc.head) {
      text += "f " + std::to_string(arc.tail) + " " + std::to_string(arc.head) + " " +
              std::to_string(flow.flows[i]) + "\n";
    }
  }
  return text;
}
