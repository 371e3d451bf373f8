// Loading network text through the program's reader, and random small networks.
#include "testing/network_text.hpp"

#include "network/dimacs_reader.hpp"
#include "network/reader.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <random>

namespace {

using Loader = std::optional<std::string> (*)(int fd, std::string_view fileName);

std::optional<std::string> loadWith(Loader load, std::string_view text, std::string_view fileName) {
  const int fd = ::memfd_create("network", MFD_CLOEXEC);
  if (fd < 0) {
    return "cannot make an anonymous file";
  }
  std::optional<std::string> refusal;
  if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    refusal = "cannot write the anonymous file";
  } else {
    refusal = load(fd, fileName);
  }
  ::close(fd);
  return refusal;
}

}  // namespace

std::optional<std::string> loadText(std::string_view text, std::string_view fileName) {
  return loadWith(loadNetwork, text, fileName);
}

std::optional<std::string> loadDimacsText(std::string_view text, std::string_view fileName) {
  return loadWith([](int fd, std::string_view name) { return loadDimacsNetwork(fd, name, true); },
                  text, fileName);
}

std::string randomDimacsNetwork(std::uint64_t seed, std::int32_t maxNodes,
                                std::vector<DimacsArc>& arcs, std::int32_t& nodes) {
  std::mt19937_64 random(seed);
  auto pick = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  nodes = pick(2, maxNodes);
  const std::int32_t s = pick(1, nodes);
  std::int32_t t = pick(1, nodes - 1);
  t += t >= s ? 1 : 0;
  arcs.clear();
  const std::int32_t count = pick(0, 3 * nodes);
  for (std::int32_t a = 0; a < count; ++a) {
    const std::int32_t tail = pick(1, nodes);
    const std::int32_t head = pick(1, nodes);
    arcs.push_back({tail, head, pick(0, 9)});
    if (pick(0, 3) == 0) {  // the opposite arc, or a parallel one
      arcs.push_back(pick(0, 1) == 0 ? DimacsArc{head, tail, pick(1, 9)}
                                     : DimacsArc{tail, head, pick(1, 9)});
    }
  }
  std::string text = "c random\np max " + std::to_string(nodes) + " " +
                     std::to_string(arcs.size()) + "\nn " + std::to_string(s) + " s\nn " +
                     std::to_string(t) + " t\n";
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
  const std::int32_t n = pick(1, maxVertices);
  const std::int32_t records = pick(0, n * n);
  // Few distinct capacities make ties common; some are zero or negative.
  const std::int32_t widest = pick(1, 4) == 1 ? 2000000000 : pick(1, 6);
  std::string text = "random network\n\nV E " + std::to_string(n) + " " + std::to_string(records) +
                     "\ns " + std::to_string(pick(1, n)) + " .\nt " + std::to_string(pick(1, n)) +
                     " .\n";
  for (std::int32_t r = 0; r < records; ++r) {
    const std::int32_t c = pick(1, 5) == 1 ? pick(-widest, 0) : pick(1, widest);
    text += "e " + std::to_string(pick(1, n)) + " " + std::to_string(pick(1, n)) + " " +
            std::to_string(c) + "\n";
  }
  return text;
}
