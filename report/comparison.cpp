// Several algorithms on one network, side by side.
#include "report/comparison.hpp"

#include "flow/augment.hpp"
#include "flow/residual_graph.hpp"
#include "flow/search_state.hpp"
#include "network/network.hpp"
#include "network/network_value.hpp"
#include "report/json.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one algorithm did; a count that does not fit the algorithm is none.
struct Row {
  const Algorithm* algorithm;
  std::int64_t value;
  std::optional<std::int64_t> augmentations;
  std::optional<std::int64_t> phases;
  std::optional<std::int64_t> pushes;
  std::optional<std::int64_t> relabels;
  std::optional<std::int64_t> arcsExamined;
  double milliseconds;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The residual arcs out of each vertex, which a take of the widest search
// looks at: those the other algorithms' residual network has.
std::vector<std::int64_t> residualDegrees(const Network& network) {
  const ResidualGraph graph(network);
  std::vector<std::int64_t> degree(static_cast<std::size_t>(network.vertexCount) + 1, 0);
  for (std::int32_t v = 1; v <= network.vertexCount; ++v) {
    degree[static_cast<std::size_t>(v)] = graph.endArc(v) - graph.firstArc(v);
  }
  return degree;
}

// The arcs out of the vertices the last search took into its tree.
std::int64_t arcsOutOfTree(const std::vector<std::int64_t>& degree) {
  std::int64_t arcs = 0;
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    arcs += intree[v] != 0 ? degree[static_cast<std::size_t>(v)] : 0;
  }
  return arcs;
}

// The widest search on the loaded tables, which it leaves solved. Its
// arcs examined are counted as the other searches count theirs, after each
// search from the tree it took, at a cost of one pass over the vertices.
Row widestRow(const Network& network) {
  const std::vector<std::int64_t> degree = residualDegrees(network);
  std::int64_t arcs = 0;
  const auto start = std::chrono::steady_clock::now();
  const FlowResult result = augmentUntilMaximal(
      findWidestPath, [&](const FlowResult&) { arcs += arcsOutOfTree(degree); });
  const double milliseconds = millisecondsSince(start);
  arcs += arcsOutOfTree(degree);  // the last search, which found no path
  return {&widestAlgorithm(),
          result.totalFlow,
          result.augmentCount,
          std::nullopt,
          std::nullopt,
          std::nullopt,
          arcs,
          milliseconds};
}

Row rowOf(const Algorithm& algorithm, const Network& network) {
  RunObserver quiet;
  const auto start = std::chrono::steady_clock::now();
  const Run run = algorithm.solve(network, quiet);
  const double milliseconds = millisecondsSince(start);
  const WorkCounts& counts = run.counts;
  Row row{&algorithm,   run.value,    std::nullopt,        std::nullopt,
          std::nullopt, std::nullopt, counts.arcsExamined, milliseconds};
  if (algorithm.augmentsPaths) {
    row.augmentations = counts.augmentations;
    if (counts.phases > 0) {
      row.phases = counts.phases;
    }
  } else {
    row.phases = counts.phases;
    row.pushes = counts.pushes;
    row.relabels = counts.relabels;
  }
  return row;
}

std::string shown(const std::optional<std::int64_t>& count) {
  return count ? std::to_string(*count) : "-";
}

std::string inJson(const std::optional<std::int64_t>& count) {
  return count ? std::to_string(*count) : "null";
}

std::string millisecondsText(double milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", milliseconds);
  return text;
}

// `text` right-aligned in `width` columns.
void cell(TextOut& out, const std::string& text, std::size_t width) {
  for (std::size_t column = text.size(); column < width; ++column) {
    out << ' ';
  }
  out << "  " << text;
}

// After an empty line, as the result line, which it stands for.
void writeTable(TextOut& out, const std::vector<Row>& rows) {
  out << lineEnd
      << "algorithm     maximum flow  augmentations  phases  pushes  relabels  arcs examined"
         "  time (ms)"
      << lineEnd;
  for (const Row& row : rows) {
    std::string name = row.algorithm->name;
    name.resize(12, ' ');
    out << name;
    cell(out, std::to_string(row.value), 12);
    cell(out, shown(row.augmentations), 13);
    cell(out, shown(row.phases), 6);
    cell(out, shown(row.pushes), 6);
    cell(out, shown(row.relabels), 8);
    cell(out, shown(row.arcsExamined), 13);
    cell(out, millisecondsText(row.milliseconds), 9);
    out << lineEnd;
  }
}

void writeDocument(TextOut& out, const std::vector<Row>& rows) {
  out << "{\"vertices\": " << vertexCount << ", \"source\": " << source << ", \"sink\": " << sink
      << ", \"comparison\": [";
  const char* separator = "\n";
  for (const Row& row : rows) {
    out << separator << "{\"algorithm\": " << jsonString(row.algorithm->name)
        << ", \"maximum_flow\": " << row.value
        << ", \"augmentations\": " << inJson(row.augmentations)
        << ", \"phases\": " << inJson(row.phases) << ", \"pushes\": " << inJson(row.pushes)
        << ", \"relabels\": " << inJson(row.relabels)
        << ", \"arcs_examined\": " << inJson(row.arcsExamined)
        << ", \"milliseconds\": " << millisecondsText(row.milliseconds) << "}";
    separator = ",\n";
  }
  out << "]}\n";
}

}  // namespace

int compareAlgorithms(TextOut& out, std::span<const Algorithm* const> compared, bool json) {
  // Made before the widest search writes its flow; the others solve it.
  const Network network = loadedNetwork();
  std::vector<Row> rows;
  for (const Algorithm* algorithm : compared) {
    rows.push_back(algorithm->solve == nullptr ? widestRow(network) : rowOf(*algorithm, network));
  }
  if (json) {
    writeDocument(out, rows);
  } else {
    writeTable(out, rows);
  }
  for (const Row& row : rows) {
    if (row.value != rows.front().value) {
      writeErrorLine("maxflow: internal error: " + std::string(rows.front().algorithm->name) +
                     " finds a maximum flow of " + std::to_string(rows.front().value) + ", " +
                     row.algorithm->name + " one of " + std::to_string(row.value));
      return 1;
    }
  }
  return 0;
}
