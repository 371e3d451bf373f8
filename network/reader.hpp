// Reading a network file into the tables.
#pragma once

#include "network/network_input.hpp"
#include "network/oddities.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Loads the network from `input`, filling the counts,
// `capacity` and zeroing `flow` over the network's vertices.
// Returns the message that refuses a malformed or unreadable file, naming
// `fileName` and the line, with a note on every line that a skip of the
// first two lines did not take whole; returns nothing when the network was
// loaded.
std::optional<std::string> loadNetwork(NetworkInput& input, std::string_view fileName);

// Opens a network file for reading; a directory counts as a file that cannot
// be opened. Returns the descriptor, or -1 with errno saying why (EISDIR
// for a directory).
int openNetworkFile(const char* fileName);
