// Loading network text through the program's reader, and random small networks.
#include "testing/network_text.hpp"

#include "network/dimacs_reader.hpp"
#include "network/reader.hpp"
#include "testing/memory_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>

namespace {

using Loader = std::optional<std::string> (*)(NetworkInput& input, std::string_view fileName);

// Puts the text in a memory file, hands that to the loader and closes it once the loader has
// returned. A file that cannot be made comes back as a refusal, so a test sees a failed load.
std::optional<std::string> loadWith(Loader load, std::string_view text, std::string_view fileName) {
  const int fd = memoryFileWith(text);
  if (fd < 0) {
    return "cannot make a file in memory";
  }
  NetworkInput input(fd);
  std::optional<std::string> refusal = load(input, fileName);
  ::close(fd);
  return refusal;
}

}  // namespace

std::optional<std::string> loadText(std::string_view text, std::string_view fileName) {
  return loadWith(loadNetwork, text, fileName);
}

// The lambda fixes the third argument of loadDimacsNetwork to true, as loadDimacsTextFromMemory
// does, and having no captures it converts to the plain function pointer Loader.
std::optional<std::string> loadDimacsText(std::string_view text, std::string_view fileName) {
  return loadWith([](NetworkInput& input,
                     std::string_view name) { return loadDimacsNetwork(input, name, true); },
                  text, fileName);
}

std::optional<std::string> loadTextFromMemory(std::string_view text, std::string_view fileName) {
  NetworkInput input(text);
  return loadNetwork(input, fileName);
}

std::optional<std::string> loadDimacsTextFromMemory(std::string_view text,
                                                    std::string_view fileName) {
  NetworkInput input(text);
  return loadDimacsNetwork(input, fileName, true);
}

// Fills arcs and nodes and returns the same network as text. One generator makes all the choices,
// so an added or dropped pick changes everything drawn after it for the same seed. maxNodes must
// be at least 2, since the source and the sink differ.
std::string randomDimacsNetwork(std::uint64_t seed, std::int32_t maxNodes,
                                std::vector<DimacsArc>& arcs, std::int32_t& nodes, bool wide) {
  std::mt19937_64 random(seed);
  auto pick = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  constexpr std::int32_t Most = 2147483647;
  // Small, large, or near the largest capacity, when wide.
  auto capacity = [&](std::int32_t low) {
    if (!wide) {
      return pick(low, 9);
    }
    switch (pick(0, 2)) {
      case 0:
        return pick(low, 9);
      case 1:
        return pick(std::max(low, 1000000), Most);
      default:
        return Most - pick(0, 9);
    }
  };
  nodes = pick(2, maxNodes);
  const std::int32_t s = pick(1, nodes);
  // Draws from one number fewer and steps over s, so that t differs from s and the other nodes are
  // equally likely: with 5 nodes and s = 3, draws of 1, 2, 3, 4 give 1, 2, 4, 5.
  std::int32_t t = pick(1, nodes - 1);
  t += t >= s ? 1 : 0;
  arcs.clear();
  // The parallel arcs of a pair carry at most the largest capacity
  // together, which the reader asks of them.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> summed;
  // Cuts an amount to the room left in its ordered pair: after 2147483640 from 2 to 3, an arc of 9
  // is entered as 7 and the next one as 0. Loops are neither cut nor summed.
  auto add = [&](std::int32_t from, std::int32_t to, std::int32_t amount) {
    std::int64_t& sum = summed[{from, to}];
    amount =
        from == to ? amount : static_cast<std::int32_t>(std::min<std::int64_t>(amount, Most - sum));
    sum += from == to ? 0 : amount;
    arcs.push_back({from, to, amount});
  };
  const std::int32_t count = pick(0, 3 * nodes);
  for (std::int32_t a = 0; a < count; ++a) {
    const std::int32_t tail = pick(1, nodes);
    const std::int32_t head = pick(1, nodes);
    add(tail, head, capacity(0));
    if (pick(0, 3) == 0) {  // the opposite arc, or a parallel one
      if (pick(0, 1) == 0) {
        add(head, tail, capacity(1));
      } else {
        add(tail, head, capacity(1));
      }
    }
  }
  // Written after the arcs are drawn, since the extra arcs leave their number unknown until now.
  std::string text = "c random\np max " + std::to_string(nodes) + " " +
                     std::to_string(arcs.size()) + "\nn " + std::to_string(s) + " s\nn " +
                     std::to_string(t) + " t\n";
  // About one line in six ends in a carriage return and a line feed, so the reader meets both line
  // ends in one text.
  for (const DimacsArc& arc : arcs) {
    text += "a " + std::to_string(arc.tail) + " " + std::to_string(arc.head) + " " +
            std::to_string(arc.capacity) + (pick(0, 5) == 0 ? "\r\n" : "\n");
  }
  return text;
}

std::string randomSmallNetwork(std::uint64_t seed, std::int32_t maxVertices) {
  std::mt19937_64 random(seed);
  auto pick = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  // A single vertex is allowed, and s and t are drawn independently below, so they may be the same
  // vertex.
  const std::int32_t n = pick(1, maxVertices);
  const std::int32_t records = pick(0, n * n);
  // Few distinct capacities make ties common; some are zero or negative.
  const std::int32_t widest = pick(1, 4) == 1 ? 2000000000 : pick(1, 6);
  std::string text = "random network\n\nV E " + std::to_string(n) + " " + std::to_string(records) +
                     "\ns " + std::to_string(pick(1, n)) + " .\nt " + std::to_string(pick(1, n)) +
                     " .\n";
  for (std::int32_t r = 0; r < records; ++r) {
    // About one record in five is drawn from -widest to 0, the others from 1 to widest.
    const std::int32_t c = pick(1, 5) == 1 ? pick(-widest, 0) : pick(1, widest);
    text += "e " + std::to_string(pick(1, n)) + " " + std::to_string(pick(1, n)) + " " +
            std::to_string(c) + "\n";
  }
  return text;
}
