// Each kind is drawn from its own stream of numbers: splitmix64 over the
// seed, reduced by remainders, so that no library's distributions (which
// differ between standard libraries) come in.
#include "practice/practice_network.hpp"

#include "flow/algorithms.hpp"
#include "flow/augment.hpp"
#include "flow/run.hpp"
#include "flow/search_state.hpp"
#include "network/network.hpp"
#include "network/network_input.hpp"
#include "network/network_value.hpp"
#include "network/reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <utility>

namespace {

constexpr std::array<std::string_view, 5> KindNames{"layered", "grid", "sparse", "bipartite",
                                                    "slow"};
// By difficulty: the largest capacity, and the chance in percent of each
// edge a shape may have.
constexpr std::array<std::int32_t, 3> MostCapacity{9, 20, 99};
constexpr std::array<std::uint64_t, 3> EdgeChance{35, 50, 70};

class Numbers {
 public:
  explicit Numbers(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
  }
  // From 0 to n - 1.
  std::int32_t below(std::int32_t n) {
    return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(n));
  }
  bool chance(std::uint64_t percent) { return next() % 100 < percent; }

 private:
  std::uint64_t state_;
};

// The edges as they are drawn, one between any two vertices.
class Drawing {
 public:
  Drawing(const PracticeRecipe& recipe, Numbers& numbers)
      : numbers_(numbers),
        most_(MostCapacity[static_cast<std::size_t>(recipe.difficulty - 1)]),
        chance_(EdgeChance[static_cast<std::size_t>(recipe.difficulty - 1)]) {}
  bool joined(std::int32_t a, std::int32_t b) const {
    return pairs_.contains({std::min(a, b), std::max(a, b)});
  }
  void add(std::int32_t tail, std::int32_t head) {
    if (tail != head && !joined(tail, head)) {
      pairs_.insert({std::min(tail, head), std::max(tail, head)});
      edges_.push_back({tail, head, 1 + numbers_.below(most_)});
    }
  }
  bool likely() { return numbers_.chance(chance_); }
  Numbers& numbers() { return numbers_; }
  std::size_t count() const { return edges_.size(); }
  std::vector<PracticeEdge> edges() && { return std::move(edges_); }

 private:
  Numbers& numbers_;
  std::int32_t most_;
  std::uint64_t chance_;
  std::set<std::pair<std::int32_t, std::int32_t>> pairs_;
  std::vector<PracticeEdge> edges_;
};

using Group = std::vector<std::int32_t>;

// Each vertex of `from` to some of `to`, each with one edge at least, and
// each of `to` reached at least once.
void joinGroups(Drawing& drawing, const Group& from, const Group& to) {
  std::vector<bool> reached(to.size(), false);
  for (const std::int32_t a : from) {
    bool any = false;
    for (std::size_t i = 0; i < to.size(); ++i) {
      if (drawing.likely()) {
        drawing.add(a, to[i]);
        reached[i] = any = true;
      }
    }
    if (!any) {
      const auto i =
          static_cast<std::size_t>(drawing.numbers().below(static_cast<std::int32_t>(to.size())));
      drawing.add(a, to[i]);
      reached[i] = true;
    }
  }
  for (std::size_t i = 0; i < to.size(); ++i) {
    if (!reached[i]) {
      drawing.add(from[static_cast<std::size_t>(
                      drawing.numbers().below(static_cast<std::int32_t>(from.size())))],
                  to[i]);
    }
  }
}

// Layers between the source and the sink, about as many as each is wide.
void drawLayered(Drawing& drawing, std::int32_t vertices) {
  const std::int32_t middle = vertices - 2;
  std::int32_t width = 1;
  while ((width + 1) * (width + 1) <= middle) {
    ++width;
  }
  std::vector<Group> layers{{1}};
  for (std::int32_t v = 2; v < vertices; ++v) {
    if (layers.size() == 1 || static_cast<std::int32_t>(layers.back().size()) == width) {
      layers.emplace_back();
    }
    layers.back().push_back(v);
  }
  layers.push_back({vertices});
  for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
    joinGroups(drawing, layers[i], layers[i + 1]);
  }
}

// Rows and columns between the source, which feeds the first column, and
// the sink, fed by the last; each vertex to the next along its row, and a
// column's edges down and the next column's up.
void drawGrid(Drawing& drawing, std::int32_t vertices) {
  const std::int32_t middle = vertices - 2;
  std::int32_t rows = 1;
  while ((rows + 1) * (rows + 1) <= middle) {
    ++rows;
  }
  const auto at = [&](std::int32_t row, std::int32_t column) {
    const std::int32_t v = 2 + column * rows + row;
    return v < vertices ? v : 0;
  };
  for (std::int32_t v = 2; v < vertices; ++v) {
    const std::int32_t row = (v - 2) % rows;
    const std::int32_t column = (v - 2) / rows;
    if (column == 0) {
      drawing.add(1, v);
    }
    if (const std::int32_t right = at(row, column + 1); right != 0) {
      drawing.add(v, right);
    } else {
      drawing.add(v, vertices);
    }
    if (const std::int32_t below = row + 1 < rows ? at(row + 1, column) : 0; below != 0) {
      if (column % 2 == 0) {
        drawing.add(v, below);
      } else {
        drawing.add(below, v);
      }
    }
  }
}

// A path from the source to the sink through some vertices, then edges
// between random vertices, none into the source or out of the sink.
void drawSparse(Drawing& drawing, std::int32_t vertices, std::int32_t difficulty) {
  Numbers& numbers = drawing.numbers();
  std::int32_t from = 1;
  for (std::int32_t v = 2; v < vertices; ++v) {
    if (numbers.chance(40)) {
      drawing.add(from, v);
      from = v;
    }
  }
  drawing.add(from, vertices);
  const auto wanted = static_cast<std::size_t>(vertices * (3 + difficulty) / 2);
  for (std::size_t tries = 0; tries < 50 * wanted && drawing.count() < wanted; ++tries) {
    const std::int32_t tail = 1 + numbers.below(vertices - 1);
    const std::int32_t head = 2 + numbers.below(vertices - 1);
    drawing.add(tail, head);
  }
}

// The source feeds a left half, a right half feeds the sink, and edges run
// from left to right.
void drawBipartite(Drawing& drawing, std::int32_t vertices) {
  const std::int32_t left = (vertices - 2) / 2;
  Group lefts;
  Group rights;
  for (std::int32_t v = 2; v < vertices; ++v) {
    (v < 2 + left ? lefts : rights).push_back(v);
  }
  joinGroups(drawing, {1}, lefts);
  joinGroups(drawing, lefts, rights);
  for (const std::int32_t v : rights) {
    drawing.add(v, vertices);
  }
}

// The augmentations the depth-first rule makes on the edges.
std::int64_t depthFirstAugmentations(const std::vector<PracticeEdge>& edges,
                                     std::int32_t vertices) {
  Network network{vertices, 1, vertices, {}};
  for (const PracticeEdge& edge : edges) {
    network.arcs.push_back({edge.tail, edge.head, edge.capacity});
  }
  RunObserver quiet;
  return algorithmNamed("depth-first")->solve(network, quiet).counts.augmentations;
}

constexpr int SlowCandidates = 24;

// By difficulty, the augmentations of the widest search that a practice
// network of the other kinds promises, of the first of at most
// `Candidates` drawn in turn that makes them; else the one that makes the
// most, which a small network may have to be.
constexpr std::array<std::int32_t, 3> LeastAugmentations{3, 5, 8};
constexpr int Candidates = 64;

// The augmentations the widest search makes on the edges, loaded into the
// tables as the file of the program's own format that practiceText writes.
std::int32_t widestAugmentations(const PracticeRecipe& recipe,
                                 const std::vector<PracticeEdge>& edges) {
  const std::string text = practiceText({recipe, edges, 0, "practice", ""}, false);
  NetworkInput input(text);
  if (loadNetwork(input, "practice")) {
    return 0;
  }
  traceOn = 0;
  return augmentUntilMaximal().augmentCount;
}

// Of sparse and bipartite networks drawn in turn from the seed, the one on
// which the depth-first rule makes the most augmentations.
std::vector<PracticeEdge> drawSlow(const PracticeRecipe& recipe, Numbers& numbers) {
  std::vector<PracticeEdge> slowest;
  std::int64_t most = -1;
  for (int i = 0; i < SlowCandidates; ++i) {
    Drawing drawing(recipe, numbers);
    if (i % 2 == 0) {
      drawSparse(drawing, recipe.vertices, recipe.difficulty);
    } else {
      drawBipartite(drawing, recipe.vertices);
    }
    std::vector<PracticeEdge> edges = std::move(drawing).edges();
    if (const std::int64_t made = depthFirstAugmentations(edges, recipe.vertices); made > most) {
      most = made;
      slowest = std::move(edges);
    }
  }
  return slowest;
}

// One network of a kind other than slow, drawn from the stream.
std::vector<PracticeEdge> drawOne(const PracticeRecipe& recipe, Numbers& numbers) {
  Drawing drawing(recipe, numbers);
  switch (recipe.kind) {
    case PracticeKind::Layered:
      drawLayered(drawing, recipe.vertices);
      break;
    case PracticeKind::Grid:
      drawGrid(drawing, recipe.vertices);
      break;
    case PracticeKind::Bipartite:
      drawBipartite(drawing, recipe.vertices);
      break;
    case PracticeKind::Sparse:
    case PracticeKind::Slow:
      drawSparse(drawing, recipe.vertices, recipe.difficulty);
      break;
  }
  return std::move(drawing).edges();
}

// The first network drawn in turn that makes the augmentations its
// difficulty promises, or the one of the most; `made` is how many.
std::vector<PracticeEdge> drawPromised(const PracticeRecipe& recipe, Numbers& numbers,
                                       std::int32_t& made) {
  const std::int32_t least = LeastAugmentations[static_cast<std::size_t>(recipe.difficulty - 1)];
  std::vector<PracticeEdge> most;
  made = -1;
  for (int i = 0; i < Candidates && made < least; ++i) {
    std::vector<PracticeEdge> edges = drawOne(recipe, numbers);
    if (const std::int32_t augmentations = widestAugmentations(recipe, edges);
        augmentations > made) {
      made = augmentations;
      most = std::move(edges);
    }
  }
  return most;
}

// A decimal number, without the leading zero that a network file reads as
// octal.
bool parseNumber(std::string_view text, std::uint64_t& value) {
  if (text.size() > 1 && text.front() == '0') {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string_view practiceKindName(PracticeKind kind) {
  return KindNames[static_cast<std::size_t>(kind)];
}

ParsedRecipe parsePracticeRecipe(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    fields.push_back(text.substr(at, comma == std::string_view::npos ? comma : comma - at));
    if (comma == std::string_view::npos) {
      break;
    }
    at = comma + 1;
  }
  if (fields.size() < 3 || fields.size() > 4) {
    return {std::nullopt, "give KIND,VERTICES,SEED or KIND,VERTICES,SEED,DIFFICULTY"};
  }
  PracticeRecipe recipe;
  const auto* const kind = std::find(KindNames.begin(), KindNames.end(), fields[0]);
  if (kind == KindNames.end()) {
    return {std::nullopt, "no kind is named '" + std::string(fields[0]) +
                              "' (layered, grid, sparse, bipartite, slow)"};
  }
  recipe.kind = static_cast<PracticeKind>(kind - KindNames.begin());
  std::uint64_t vertices = 0;
  std::uint64_t difficulty = 2;
  if (!parseNumber(fields[1], vertices) || vertices < PracticeFewestVertices ||
      vertices > PracticeMostVertices) {
    return {std::nullopt, "the vertices are a whole number from " +
                              std::to_string(PracticeFewestVertices) + " to " +
                              std::to_string(PracticeMostVertices) + ", not '" +
                              std::string(fields[1]) + "'"};
  }
  if (!parseNumber(fields[2], recipe.seed)) {
    return {std::nullopt, "the seed is a whole number from 0 to 18446744073709551615, not '" +
                              std::string(fields[2]) + "'"};
  }
  if (fields.size() == 4 &&
      (!parseNumber(fields[3], difficulty) || difficulty < 1 || difficulty > 3)) {
    return {std::nullopt, "the difficulty is 1, 2 or 3, not '" + std::string(fields[3]) + "'"};
  }
  recipe.vertices = static_cast<std::int32_t>(vertices);
  recipe.difficulty = static_cast<std::int32_t>(difficulty);
  return {recipe, ""};
}

PracticeNetwork practiceNetwork(const PracticeRecipe& recipe) {
  Numbers numbers(recipe.seed);
  PracticeNetwork network{recipe, {}, 0, "", ""};
  if (recipe.kind == PracticeKind::Slow) {
    network.edges = drawSlow(recipe, numbers);
  } else {
    network.edges = drawPromised(recipe, numbers, network.augmentations);
  }
  const std::string made = recipeText(recipe);
  network.name = "Practice network " + made + " (maxflow --generate=" + made + ")";
  network.note = "difficulty " + std::to_string(recipe.difficulty) + ": capacities 1 to " +
                 std::to_string(MostCapacity[static_cast<std::size_t>(recipe.difficulty - 1)]) +
                 (recipe.kind == PracticeKind::Slow
                      ? "; of " + std::to_string(SlowCandidates) +
                            " drawn, the slowest for the depth-first rule"
                      : "; " + std::to_string(network.augmentations) + " widest augmentations");
  return network;
}

std::string recipeText(const PracticeRecipe& recipe) {
  return std::string(practiceKindName(recipe.kind)) + "," + std::to_string(recipe.vertices) + "," +
         std::to_string(recipe.seed) + "," + std::to_string(recipe.difficulty);
}

std::optional<PracticeRecipe> recipeOfFirstLine(std::string_view line) {
  constexpr std::string_view Head = "Practice network ";
  if (line.starts_with("c ")) {
    line.remove_prefix(2);
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
    line.remove_suffix(1);
  }
  const std::size_t space = line.find(' ', Head.size());
  if (!line.starts_with(Head) || space == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view recipe = line.substr(Head.size(), space - Head.size());
  if (line.substr(space) != " (maxflow --generate=" + std::string(recipe) + ")") {
    return std::nullopt;
  }
  return parsePracticeRecipe(recipe).recipe;
}

bool isLoaded(const PracticeNetwork& made) {
  if (vertexCount != made.recipe.vertices || source != 1 || sink != made.recipe.vertices) {
    return false;
  }
  std::set<std::array<std::int32_t, 3>> loaded;
  forEachEdge([&loaded](std::int32_t a, std::int32_t b) { loaded.insert({a, b, capacity[a][b]}); });
  std::set<std::array<std::int32_t, 3>> drawn;
  for (const PracticeEdge& edge : made.edges) {
    drawn.insert({edge.tail, edge.head, edge.capacity});
  }
  return loaded == drawn;
}

std::string practiceText(const PracticeNetwork& network, bool dimacs) {
  const std::int32_t vertices = network.recipe.vertices;
  std::string text;
  if (dimacs) {
    text = "c " + network.name + "\nc " + network.note + "\np max " + std::to_string(vertices) +
           " " + std::to_string(network.edges.size()) + "\nn 1 s\nn " + std::to_string(vertices) +
           " t\n";
  } else {
    text = network.name + "\n  " + network.note + "\nvertices edges " + std::to_string(vertices) +
           " " + std::to_string(network.edges.size()) + "\nsource 1 ;\nsink " +
           std::to_string(vertices) + " ;\n";
  }
  for (const PracticeEdge& edge : network.edges) {
    text += (dimacs ? "a " : "e ") + std::to_string(edge.tail) + " " + std::to_string(edge.head) +
            " " + std::to_string(edge.capacity) + "\n";
  }
  return text;
}
