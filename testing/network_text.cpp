// Loading network text through the program's reader, and random small networks.
#include "testing/network_text.hpp"

#include "network/reader.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <random>

std::optional<std::string> loadText(std::string_view text, std::string_view fileName) {
  const int fd = ::memfd_create("network", MFD_CLOEXEC);
  if (fd < 0) {
    return "cannot make an anonymous file";
  }
  std::optional<std::string> refusal;
  if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    refusal = "cannot write the anonymous file";
  } else {
    refusal = loadNetwork(fd, fileName);
  }
  ::close(fd);
  return refusal;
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
