// Network text for the tests: loading it, and random small networks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Loads a network from text through the program's reader (via an anonymous
// file); returns the refusal, or nothing when loaded.
std::optional<std::string> loadText(std::string_view text, std::string_view fileName = "net.txt");

// Random small network text rich in ties, zero and negative capacities,
// self-loops and replaced pairs.
std::string randomSmallNetwork(std::uint64_t seed, std::int32_t maxVertices);
