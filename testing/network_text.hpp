// Network text for the tests: loading it, and random small networks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Loads a network from text through the program's reader (via an anonymous
// file); returns the refusal, or nothing when loaded.
std::optional<std::string> loadText(std::string_view text, std::string_view fileName = "net.txt");

// The same through the DIMACS reader.
std::optional<std::string> loadDimacsText(std::string_view text,
                                          std::string_view fileName = "net.max");

// loadText and loadDimacsText, read from memory as the page's engine reads.
std::optional<std::string> loadTextFromMemory(std::string_view text,
                                              std::string_view fileName = "net.txt");
std::optional<std::string> loadDimacsTextFromMemory(std::string_view text,
                                                    std::string_view fileName = "net.max");

// A random DIMACS network of up to `maxNodes` nodes, rich in opposite and
// parallel arcs, with its arcs as (tail, head, capacity) in input order;
// capacities up to 9, or with `wide` also large and near 2^31 - 1 (the
// parallel arcs of a pair within 2^31 - 1 together).
struct DimacsArc {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t capacity;
};
std::string randomDimacsNetwork(std::uint64_t seed, std::int32_t maxNodes,
                                std::vector<DimacsArc>& arcs, std::int32_t& nodes,
                                bool wide = false);

// Random small network text rich in ties, zero and negative capacities,
// self-loops and replaced pairs.
std::string randomSmallNetwork(std::uint64_t seed, std::int32_t maxVertices);
