// Seeded random networks of several shapes, written as network files.
#include "testing/generator.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::int64_t between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(next() % span);
  }

 private:
  std::uint64_t state_;
};

void appendNumber(std::string& text, std::int64_t number) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  text.append(digits, result.ptr);
}

class RecordWriter {
 public:
  RecordWriter(const NetworkRecipe& recipe, Random& random) : recipe_(recipe), random_(random) {}
  void edge(std::int64_t tail, std::int64_t head) {
    edge(tail, head, random_.between(recipe_.minCapacity, recipe_.maxCapacity));
  }
  void edge(std::int64_t tail, std::int64_t head, std::int64_t amount) {
    body_ += "e ";
    appendNumber(body_, tail);
    body_ += ' ';
    appendNumber(body_, head);
    body_ += ' ';
    appendNumber(body_, amount);
    body_ += '\n';
    ++count_;
  }
  std::int64_t count() const { return count_; }
  const std::string& body() const { return body_; }

 private:
  const NetworkRecipe& recipe_;
  Random& random_;
  std::string body_;
  std::int64_t count_ = 0;
};

void writeDense(std::int32_t n, Random& random, RecordWriter& out) {
  for (std::int32_t a = 1; a <= n; ++a) {
    for (std::int32_t b = a + 1; b <= n; ++b) {
      if (random.next() % 2 == 0) {
        out.edge(a, b);
      } else {
        out.edge(b, a);
      }
    }
  }
}

void writeSparse(std::int32_t n, std::int64_t edges, Random& random, RecordWriter& out) {
  for (std::int64_t e = 0; e < edges; ++e) {
    out.edge(random.between(1, n), random.between(1, n));
  }
}

// Source 1, sink n, and the vertices between them in layers of `width`;
// each vertex has a few edges into the next layer.
void writeLayered(std::int32_t n, std::int32_t width, Random& random, RecordWriter& out) {
  const std::int32_t inner = std::max(n - 2, 0);
  const std::int32_t layers = std::max((inner + width - 1) / std::max(width, 1), 1);
  auto layerOf = [width](std::int32_t v) { return (v - 2) / width; };
  auto firstOf = [width](std::int32_t layer) { return 2 + layer * width; };
  for (std::int32_t v = 2; v < n; ++v) {
    if (layerOf(v) == 0) {
      out.edge(1, v);
    }
    const std::int32_t next = layerOf(v) + 1;
    if (next >= layers) {
      out.edge(v, n);
      continue;
    }
    const std::int32_t first = firstOf(next);
    const std::int32_t last = std::min(first + width - 1, n - 1);
    for (int e = 0; e < 3; ++e) {
      out.edge(v, random.between(first, last));
    }
  }
}

void writeBipartite(const NetworkRecipe& recipe, Random& random, RecordWriter& out) {
  const std::int32_t n = recipe.vertices;
  const std::int32_t firstHalfEnd = n / 2;  // vertices 2 to firstHalfEnd, then to n - 1
  if (firstHalfEnd < 2 || firstHalfEnd + 1 > n - 1) {
    return;
  }
  const std::int64_t ample = std::int64_t{recipe.maxCapacity} * 64;
  for (std::int32_t v = 2; v < n; ++v) {
    if (v <= firstHalfEnd) {
      out.edge(1, v, ample);
    } else {
      out.edge(v, n, ample);
    }
  }
  for (std::int64_t e = 0; e < recipe.edges; ++e) {
    out.edge(random.between(2, firstHalfEnd), random.between(firstHalfEnd + 1, n - 1));
  }
}

// The vertices not in a whole frame come first and stay isolated, so that
// the sink is the last vertex; the source is then the first vertex of the
// first frame, and generateNetwork names it.
std::int32_t writeFrames(const NetworkRecipe& recipe, Random& random, RecordWriter& out) {
  const std::int32_t side = std::max(recipe.layerWidth, 1);
  const std::int32_t frameSize = side * side;
  const std::int32_t frames = recipe.vertices / frameSize;
  const std::int32_t first = recipe.vertices - frames * frameSize + 1;
  const std::int64_t inFrame = std::int64_t{recipe.maxCapacity} * frameSize;
  auto vertex = [&](std::int32_t frame, std::int32_t cell) {
    return first + frame * frameSize + cell;
  };
  // Rows run right and left in turn, columns down and up, so that every
  // vertex of a frame of an even side reaches every other; the last frame
  // runs the other way round, so that its last corner, the sink, is
  // entered by its grid edges, as the source's corner leaves by them.
  auto gridEdge = [&](std::int32_t frame, std::int32_t a, std::int32_t b, bool forward) {
    forward = forward != (frame + 1 == frames);
    out.edge(forward ? a : b, forward ? b : a, inFrame);
  };
  std::vector<std::int32_t> order(static_cast<std::size_t>(frameSize));
  for (std::int32_t frame = 0; frame < frames; ++frame) {
    for (std::int32_t cell = 0; cell < frameSize; ++cell) {
      const std::int32_t row = cell / side;
      const std::int32_t column = cell % side;
      if (column + 1 < side) {
        gridEdge(frame, vertex(frame, cell), vertex(frame, cell + 1), row % 2 == 0);
      }
      if (row + 1 < side) {
        gridEdge(frame, vertex(frame, cell), vertex(frame, cell + side), column % 2 == 0);
      }
    }
    if (frame + 1 == frames) {
      break;
    }
    for (std::int32_t cell = 0; cell < frameSize; ++cell) {
      order[static_cast<std::size_t>(cell)] = cell;
    }
    for (std::int32_t cell = frameSize - 1; cell > 0; --cell) {
      std::swap(order[static_cast<std::size_t>(cell)],
                order[static_cast<std::size_t>(random.between(0, cell))]);
    }
    for (std::int32_t cell = 0; cell < frameSize; ++cell) {
      out.edge(vertex(frame, cell), vertex(frame + 1, order[static_cast<std::size_t>(cell)]));
    }
  }
  return first;
}

}  // namespace

std::string generateNetwork(const NetworkRecipe& recipe) {
  Random random(recipe.seed);
  RecordWriter out(recipe, random);
  const std::int32_t n = recipe.vertices;
  std::int32_t from = 1;
  switch (recipe.shape) {
    case NetworkShape::Dense:
      writeDense(n, random, out);
      break;
    case NetworkShape::Sparse:
      writeSparse(n, recipe.edges, random, out);
      break;
    case NetworkShape::Layered:
      writeLayered(n, recipe.layerWidth, random, out);
      break;
    case NetworkShape::Bipartite:
      writeBipartite(recipe, random, out);
      break;
    case NetworkShape::Frames:
      from = writeFrames(recipe, random, out);
      break;
  }
  std::string text = "Generated network\nseed ";
  appendNumber(text, static_cast<std::int64_t>(recipe.seed));
  text += "\nvertices edges ";
  appendNumber(text, n);
  text += ' ';
  appendNumber(text, out.count());
  text += "\nsource ";
  appendNumber(text, from);
  text += " ;\nsink ";
  appendNumber(text, n);
  text += " ;\n";
  text += out.body();
  return text;
}
