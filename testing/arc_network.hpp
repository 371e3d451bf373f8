// A DIMACS network read by a small parser of the tests' own, and its
// maximum flow by Edmonds-Karp, both in 64 bits and apart from the
// program's readers and tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ArcOfNetwork {
  std::int64_t tail;
  std::int64_t head;
  std::int64_t capacity;
};

struct ArcNetwork {
  std::int64_t nodes = 0;
  std::int64_t source = 0;
  std::int64_t sink = 0;
  std::vector<ArcOfNetwork> arcs;  // in input order, loops and all
};

// The network in `raw` by the format's rules as the program documents
// them, or nothing where they refuse it: comment lines start with c, empty
// lines anywhere, "p max NODES ARCS" (NODES up to 902) first, then "n ID s"
// and "n ID t", then "a TAIL HEAD CAPACITY" (capacities from 0 to
// 2^31 - 1, a pair's parallel arcs together too); fields decimal, of any
// length, separated by spaces and tabs; carriage returns dropped where they
// end a line (before its line feed, or at the end), any other refusing its
// line unless a comment; one Ctrl-Z at the very end, no line but a comment longer than 4096
// characters, no NUL byte outside comments. Stricter than the program on
// nothing it documents.
std::optional<ArcNetwork> parseArcNetwork(std::string_view raw);

// A flow by Edmonds-Karp over the arcs (opposite arcs apart, parallel ones
// summed, loops dropped), after at most `limit` augmentations: its value,
// the augmentations made, and the flow of every arc in input order (a
// pair's net flow shared among its arcs in input order).
struct ArcFlow {
  std::int64_t value = 0;
  std::int64_t augmentations = 0;
  std::vector<std::int64_t> flows;
};
ArcFlow edmondsKarp(const ArcNetwork& network, std::int64_t limit = INT64_MAX);

// The flow as the lines of a DIMACS solution, with its value line.
std::string solutionLines(const ArcNetwork& network, const ArcFlow& flow);
